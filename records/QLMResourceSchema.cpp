/*
 * Reads and writes record fields for the concrete schemas, swapping the 16-bit id in a linked
 * field for the name of the record it points to. Both directions search the links first and leave
 * other fields to CPResourceStructure, so a schema has to call Link before such a field is used.
 * The free functions convert between Pascal strings, month flags, id lists and plain text.
 */
#include "records/QLMResourceSchema.h"

#include "core/CPPString.h"
#include "storage/CPResourceSet.h"

#include <algorithm>
#include <cstring>

QLMResourceSchema::QLMResourceSchema(CPResourceSet* set, std::span<const CPSchemaField> fields, int16_t nameList,
                                     int32_t readSize, InitProc init)
    : CPResourceStructure(set, int16_t(fields.size()), fields, nameList, readSize, init)
{
}

// Adds without replacing: if a field is linked twice, the searches stop at the first link.
void QLMResourceSchema::Link(int16_t field, CPResourceSet* linked) { fLinks.emplace_back(field, linked); }

CPResourceSet* QLMResourceSchema::LinkedSet(int16_t field) const
{
    for (const auto& [f, set] : fLinks)
        if (f == field)
            return set;
    return nullptr;
}

uint32_t QLMResourceSchema::GetRecordFieldBytes(ResID id, const void* local, int16_t field,
                                                std::span<unsigned char> out, bool raw)
{
    for (const auto& [f, set] : fLinks) {
        if (f != field)
            continue;
        Str255 name;
        CPLinkedName(set, QLMGetShort(local, OffsetOf(field)), name);
        return QLMPutText(out, CPPStringView(name));
    }
    return CPResourceStructure::GetRecordFieldBytes(id, local, field, out, raw);
}

bool QLMResourceSchema::SetRecordFieldBytes(ResID id, void* local, int16_t field, std::span<const unsigned char> value)
{
    for (const auto& [f, set] : fLinks) {
        if (f != field)
            continue;
        Str255 name;
        CPSetPString(name, QLMValueText(value));
        QLMSetShort(local, OffsetOf(field), CPLinkedId(set, name));
        return true;
    }
    return CPResourceStructure::SetRecordFieldBytes(id, local, field, value);
}

// The length byte is limited to the bytes present: four bytes starting with 10 give three
// characters. The result points into value and must not outlive it.
std::string_view QLMValueText(std::span<const unsigned char> value)
{
    if (value.empty())
        return {};
    size_t n = std::min<size_t>(value[0], value.size() - 1);
    return {reinterpret_cast<const char*>(value.data() + 1), n};
}

uint32_t QLMPutText(std::span<unsigned char> out, std::string_view text)
{
    if (out.empty())
        return 0;
    // The smallest limit wins: 300 characters into 256 bytes are cut to 255, and into 10 bytes to
    // 9. The result counts the length byte too, so empty text returns 1.
    size_t n = std::min({text.size(), size_t(255), out.size() - 1});
    out[0] = uint8_t(n);
    std::memcpy(out.data() + 1, text.data(), n);
    return uint32_t(n + 1);
}

std::string QLMMonthText(const bool (&months)[12])
{
    std::string s;
    for (bool m : months)
        s += m ? 'O' : 'N';
    return s;
}

void QLMMonthsOfText(std::string_view text, bool (&months)[12])
{
    for (size_t i = 0; i < 12; ++i)
        months[i] = i < text.size() && text[i] != 'N';
}

std::string QLMNamesOfIds(CPResourceSet* set, std::span<const ResID> ids)
{
    std::string s;
    for (size_t i = 0; i < ids.size(); ++i) {
        if (!set || ids[i] == 0 || !set->HasResource(ids[i]))
            continue;
        Str255 name;
        set->GetResourceName(ids[i], name);
        // Depends on the position, not on what was written: if the first id is skipped, the text
        // starts with a comma, as in ",B".
        if (i > 0)
            s += ',';
        s += CPPStringView(name);
        if (s.size() >= 255) {
            s.resize(255);
            break;
        }
    }
    return s;
}

std::vector<ResID> QLMIdsOfNames(CPResourceSet* set, std::string_view text)
{
    std::vector<ResID> ids;
    size_t start = 0;
    // Runs at least once, and the piece after the last comma ends the loop. "A,,B" yields "A", ""
    // and "B".
    for (;;) {
        size_t comma = text.find(',', start);
        std::string_view piece = text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
        Str255 name;
        CPSetPString(name, piece);
        // An id of 0 means no match, and the piece is dropped; order and duplicates are kept.
        if (ResID id = CPLinkedId(set, name))
            ids.push_back(id);
        if (comma == std::string_view::npos)
            break;
        start = comma + 1;
    }
    return ids;
}

// Copied bytewise, because an offset in a packed record need not be aligned for a 16-bit read.
int16_t QLMGetShort(const void* record, int32_t offset)
{
    int16_t v;
    std::memcpy(&v, static_cast<const unsigned char*>(record) + offset, 2);
    return v;
}

void QLMSetShort(void* record, int32_t offset, int16_t value)
{
    std::memcpy(static_cast<unsigned char*>(record) + offset, &value, 2);
}
