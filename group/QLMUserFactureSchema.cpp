/*
 * Presents stored records as a flat list of numbered text fields, for reading and for writing. The
 * constructors walk the record layouts once and note each field's name, part, offset, size and
 * type; field numbers are positions in that list counted from 1, so the order of the AddLayout
 * calls decides them. A conversion then asks PartBytes for the right record of the object, steps
 * to the offset and switches on the type. The line count of a document lies in no record and goes
 * through the outside-text methods instead.
 */
#include "group/QLMUserFactureSchema.h"

#include "core/CPException.h"
#include "core/CPPString.h"
#include "storage/CPDataStructure.h"

#include <algorithm>
#include <charconv>
#include <cstring>

namespace {

// Negative, so that it cannot be taken for one of the part numbers, which start at 0.
constexpr int kOutside = -1;
const char* const kLineCountName = "Nombre lignes";

// Reads as far as the digits go: " 12abc" gives 12, while an empty text, a leading plus sign or a
// figure beyond 64 bits gives 0.
int64_t ParseInteger(std::string_view text)
{
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    int64_t value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

} // namespace

// Calls itself for nested records, passing the name so far as prefix and the record's position as
// base. The skipped name is not passed down, so it applies to the outermost layout only.
void QLMLayoutRecordSchema::AddLayout(const CPRecordLayout& layout, int part, const std::string& prefix,
                                      uint16_t base, const char* skipped)
{
    for (const CPFieldDesc& f : layout.fields) {
        if (f.secret || f.type == CPFieldType::kRaw || (skipped && std::strcmp(f.name, skipped) == 0))
            continue;
        for (uint16_t i = 0; i < f.count; ++i) {
            std::string name = prefix + f.name;
            if (f.count > 1)
                name += "." + std::to_string(i + 1);
            // Elements of an array lie one size apart: with base 100, offset 10, size 2 and count
            // 3 they land at 110, 112 and 114, and their names end in ".1", ".2" and ".3". An
            // array of records is named like "outer.2.inner".
            const uint16_t offset = uint16_t(base + f.offset + i * f.size);
            if (f.type == CPFieldType::kRecord) {
                if (f.nested)
                    AddLayout(*f.nested, part, name + ".", offset);
                continue;
            }
            fFields.push_back({name, part, offset, f.size, f.type, f.isUnsigned});
        }
    }
}

StringPtr QLMLayoutRecordSchema::GetFieldName(int16_t field, StringPtr out)
{
    // Emptied first, so a number out of range gives an empty name.
    out[0] = 0;
    if (field >= 1 && size_t(field) <= fFields.size())
        CPSetPString(out, fFields[size_t(field - 1)].name);
    return out;
}

void QLMLayoutRecordSchema::GetFieldInfo(int16_t field, OSType& code, OSType& type, int32_t& offset, int32_t& size)
{
    code = type = kCPFieldUndefined;
    offset = size = 0;
    if (field < 1 || size_t(field) > fFields.size())
        return;
    const Field& f = fFields[size_t(field - 1)];
    code = 0;
    type = f.type == CPFieldType::kText ? kCPFieldPStr : f.type == CPFieldType::kDate ? kCPFieldDate : kCPFieldNum;
    // Counted from the start of the field's own part, not of the whole object: the same field of
    // the two addresses reports the same offset.
    offset = f.offset;
    size = f.size;
}

StringPtr QLMLayoutRecordSchema::GetFieldText(const void* record, int16_t field, StringPtr out, bool)
{
    out[0] = 0;
    if (field < 1 || size_t(field) > fFields.size())
        return out;
    const Field& f = fFields[size_t(field - 1)];
    std::string text;
    if (f.part == kOutside) {
        GetOutsideText(record, f, text);
        return CPSetPString(out, text);
    }
    const unsigned char* p = PartBytes(record, f.part) + f.offset;
    // Ample for the longest case, a double, whose shortest exact form takes at most 24 characters.
    char digits[40];
    auto number = [&](auto value) {
        auto end = std::to_chars(digits, digits + sizeof(digits), value).ptr;
        text.assign(digits, end);
    };
    switch (f.type) {
    case CPFieldType::kByte: number(int(p[0])); break;
    case CPFieldType::kShort: {
        int16_t v;
        // Copied rather than read through a cast pointer, as nothing here ensures that the offset
        // is aligned for the type.
        std::memcpy(&v, p, 2);
        number(int(v));
        break;
    }
    case CPFieldType::kLong: {
        uint32_t v;
        std::memcpy(&v, p, 4);
        // The same four bytes read two ways: all bits set is 4294967295 when unsigned and -1
        // otherwise.
        if (f.isUnsigned)
            number(v);
        else
            number(int32_t(v));
        break;
    }
    case CPFieldType::kDate: {
        uint32_t v;
        std::memcpy(&v, p, 4);
        number(v);
        break;
    }
    case CPFieldType::kDouble: {
        double v;
        std::memcpy(&v, p, 8);
        number(v);
        break;
    }
    // The first byte is the length. It is capped at the field's size less one, so a damaged length
    // cannot make the copy run past the field.
    case CPFieldType::kText: text.assign(reinterpret_cast<const char*>(p + 1), std::min<size_t>(p[0], f.size - 1u)); break;
    // Four bytes, last character first, as every exchange text has them.
    case CPFieldType::kDevise: text = {char(p[3]), char(p[2]), char(p[1]), char(p[0])}; break;
    default: break;
    }
    return CPSetPString(out, text);
}

void QLMLayoutRecordSchema::SetFieldFromText(void* record, int16_t field, StringPtr textIn)
{
    if (field < 1 || size_t(field) > fFields.size())
        return;
    const Field& f = fFields[size_t(field - 1)];
    const std::string_view text = CPPStringView(textIn);
    if (f.part == kOutside) {
        SetOutsideText(record, f, text);
        return;
    }
    unsigned char* p = PartBytes(record, f.part) + f.offset;
    switch (f.type) {
    case CPFieldType::kByte: p[0] = uint8_t(ParseInteger(text)); break;
    case CPFieldType::kShort: {
        const int16_t v = int16_t(ParseInteger(text));
        std::memcpy(p, &v, 2);
        break;
    }
    case CPFieldType::kLong:
    case CPFieldType::kDate: {
        // Going through 64 bits lets one conversion serve signed and unsigned fields: "-1" and
        // "4294967295" store the same four bytes.
        const uint32_t v = uint32_t(ParseInteger(text));
        std::memcpy(p, &v, 4);
        break;
    }
    case CPFieldType::kDouble: {
        std::string_view digits = text;
        while (!digits.empty() && digits.front() == ' ')
            digits.remove_prefix(1);
        while (!digits.empty() && digits.back() == ' ')
            digits.remove_suffix(1);
        double v = 0;
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), v);
        // Unlike the whole numbers, a double must be used up to its last character: "12,5" stops
        // at the comma and is refused, and so is an empty text. The field and text are noted
        // before the throw, and the record keeps its former value.
        if (error != std::errc() || end != digits.data() + digits.size()) {
            fRefusedField = f.name;
            fRefusedText = std::string(text);
            CPThrowCode(kCPErrBadFieldText);
        }
        std::memcpy(p, &v, 8);
        break;
    }
    case CPFieldType::kText: {
        // One byte of the field is taken by the length, so a field of 32 bytes keeps 31 characters
        // and the rest is cut.
        const size_t n = std::min<size_t>(text.size(), f.size - 1u);
        p[0] = uint8_t(n);
        std::memcpy(p + 1, text.data(), n);
        break;
    }
    case CPFieldType::kDevise:
        // The mirror of the reading order, with short texts padded by spaces: "EUR" puts E in byte
        // 3, U in byte 2, R in byte 1 and a space in byte 0.
        for (size_t i = 0; i < 4; ++i)
            p[3 - i] = i < text.size() ? uint8_t(text[i]) : ' ';
        break;
    default: break;
    }
}

QLMUserFactureSchema::QLMUserFactureSchema()
{
    // The part numbers given here must agree with the switch in PartBytes. The prefixes keep the
    // two addresses apart, since both come from one layout and would otherwise yield the same
    // names.
    AddLayout(kFactureHeaderLayout, 0, "", 0, "header");
    AddLayout(kFactureAddressLayout, 1, "client.", 0);
    AddLayout(kFactureAddressLayout, 2, "livraison.", 0);
    AddLayout(kFactureExtraLayout, 3, "extra.", 0);
    fFields.push_back({kLineCountName, kOutside, 0, 0, CPFieldType::kLong});
}

unsigned char* QLMUserFactureSchema::PartBytes(void* object, int part)
{
    auto& f = *static_cast<QLMUserFacture*>(object);
    switch (part) {
    case 1: return reinterpret_cast<unsigned char*>(&f.client);
    case 2: return reinterpret_cast<unsigned char*>(&f.livraison);
    case 3: return reinterpret_cast<unsigned char*>(&f.extra);
    default: return reinterpret_cast<unsigned char*>(&f.header);
    }
}

void QLMUserFactureSchema::GetOutsideText(const void* object, const Field&, std::string& out)
{
    out = std::to_string(static_cast<const QLMUserFacture*>(object)->lignes.size());
}

void QLMUserFactureSchema::SetOutsideText(void* object, const Field&, std::string_view text)
{
    // A document holds at most what a 16-bit count says.
    const int64_t n = std::clamp<int64_t>(ParseInteger(text), 0, 32767);
    auto& f = *static_cast<QLMUserFacture*>(object);
    // Replaces the whole array, even when the count is unchanged, so the count has to be set
    // before any line is filled in.
    LigneFacture empty;
    InitLigneFacture(empty);
    f.lignes.assign(size_t(n), empty);
}

QLMLigneFactureSchema::QLMLigneFactureSchema() { AddLayout(kLigneFactureLayout, 0, "", 0, "header"); }

unsigned char* QLMLigneFactureSchema::PartBytes(void* object, int)
{
    // The object is itself the one record, so the part number plays no role.
    return static_cast<unsigned char*>(object);
}
