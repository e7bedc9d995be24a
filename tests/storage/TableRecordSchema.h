// A resource schema driven by a table of fields (code, type, offset, size,
// display name), for the exchange-format tests: records are read and
// written through the bound set, field 1 is the resource name. It knows the
// text forms of 'pstr', 'enum', 'shrt', 'bool' and 'date'; a 'link' field
// reads empty and stores nothing.
#pragma once

#include "core/CPDate.h"
#include "core/CPPString.h"
#include "core/CPStringLists.h"
#include "storage/CPRecordSchema.h"
#include "storage/CPResourceSet.h"

#include <cstring>
#include <string>
#include <vector>

// Places one field in the record's bytes; offset counts from the start of the record. For a 'pstr'
// field, size includes the length byte, so 21 leaves room for 20 characters.
struct TableField {
    OSType code;
    OSType type;
    int32_t offset;
    int32_t size;
    std::string name; // Mac Roman
};

// The record pointer passed to the text methods points to a ResID, not to the record's bytes.
// These are fetched from the set at each call, so nothing is cached and the set must outlive the
// schema.
class TableRecordSchema : public CPRecordSchema {
public:
    TableRecordSchema(CPResourceSet& set, std::vector<TableField> fields) : fSet(set), fFields(std::move(fields)) {}

    // One more than the table, for the name in field 1.
    int16_t GetFieldCount() override { return int16_t(fFields.size() + 1); }
    StringPtr GetFieldName(int16_t field, StringPtr out) override
    {
        return CPSetPString(out, field == 1 ? std::string_view("Nom") : std::string_view(Field(field).name));
    }
    void GetFieldInfo(int16_t field, OSType& code, OSType& type, int32_t& offset, int32_t& size) override
    {
        if (field == 1) {
            // The offset of -1 marks a field that lies outside the record's bytes: the name
            // belongs to the resource itself.
            code = CPFourCC("name"), type = CPFourCC("pstr"), offset = -1, size = 256;
            return;
        }
        const TableField& f = Field(field);
        // A 'link' is presented to callers as 'pstr', while the table keeps the real type that the
        // text methods test.
        code = f.code, type = f.type == CPFourCC("link") ? CPFourCC("pstr") : f.type, offset = f.offset,
        size = f.size;
    }
    StringPtr GetFieldText(const void* record, int16_t field, StringPtr out, bool) override
    {
        ResID id = *static_cast<const ResID*>(record);
        // Leaves an empty text for types that no branch below handles, 'link' among them.
        out[0] = 0;
        if (field == 1)
            return fSet.GetResourceName(id, out);
        std::vector<unsigned char> bytes = Read(id);
        const TableField& f = Field(field);
        const unsigned char* at = bytes.data() + f.offset;
        if (f.type == CPFourCC("pstr")) {
            // The stored length is capped at size - 1, so a large length byte cannot pull in the
            // bytes of the next field.
            CPSetPString(out, std::string_view(reinterpret_cast<const char*>(at + 1), std::min<int>(at[0], f.size - 1)));
        } else if (f.type == CPFourCC("enum")) {
            CPNumToPString(at[0], out);
        } else if (f.type == CPFourCC("shrt")) {
            int16_t v;
            // Copied rather than read through a cast pointer, since the address inside the byte
            // vector need not be aligned for the type.
            std::memcpy(&v, at, 2);
            CPNumToPString(v, out);
        } else if (f.type == CPFourCC("bool")) {
            CPGetIndString(257, at[0] ? 1 : 2, out);
        } else if (f.type == CPFourCC("date")) {
            CPDate d;
            std::memcpy(&d, at, 4);
            CPDateToPString(d, out);
        }
        return out;
    }
    void SetFieldFromText(void* record, int16_t field, StringPtr text) override
    {
        ResID id = *static_cast<const ResID*>(record);
        if (field == 1) {
            fSet.SetResourceName(id, text);
            return;
        }
        // The whole record is read, one field changed and the whole written back, which keeps the
        // other fields.
        std::vector<unsigned char> bytes = Read(id);
        const TableField& f = Field(field);
        unsigned char* at = bytes.data() + f.offset;
        if (f.type == CPFourCC("pstr")) {
            // Longer text is cut: 30 characters into a field of size 21 store 20. Bytes after the
            // new text keep their old content.
            uint8_t n = std::min<int>(text[0], f.size - 1);
            at[0] = n;
            std::memcpy(at + 1, text + 1, n);
        } else if (f.type == CPFourCC("enum")) {
            // Keeps the low 8 bits: 300 is stored as 44.
            at[0] = uint8_t(CPPStringToInt(text));
        } else if (f.type == CPFourCC("shrt")) {
            auto v = int16_t(CPPStringToInt(text));
            std::memcpy(at, &v, 2);
        } else if (f.type == CPFourCC("bool")) {
            // The comparison is exact: empty text and "Non" store 0, any other text, "non"
            // included, stores 1.
            at[0] = text[0] != 0 && CPPStringView(text) != "Non";
        } else if (f.type == CPFourCC("date")) {
            CPDate d = 0;
            CPPStringToDate(text, d, false);
            std::memcpy(at, &d, 4);
        } else {
            // Leaves before the write, so setting a 'link' does not touch the resource.
            return;
        }
        fSet.WriteResource(id, bytes.data(), int32_t(bytes.size()));
    }
    CPResourceSet* GetResourceSet() override { return &fSet; }

private:
    // Table entry 0 is field 2. Field 1 must be handled by the caller beforehand: here it would
    // become a huge index, and at() throws.
    const TableField& Field(int16_t field) const { return fFields.at(size_t(field - 2)); }
    std::vector<unsigned char> Read(ResID id)
    {
        // Sized to the full record and zeroed, so bytes the set does not fill read as 0 and a
        // write back has the full length.
        std::vector<unsigned char> bytes(size_t(fSet.GetRecordSize()), 0);
        fSet.ReadResource(id, bytes.data(), int32_t(bytes.size()));
        return bytes;
    }

    CPResourceSet& fSet;
    std::vector<TableField> fFields;
};

// The fields 2 to 16 of the account payment-mode record (98 bytes).
inline std::vector<TableField> ModeFields()
{
    // The array of 5 admits just four characters and the terminator, so short codes are padded
    // with a space. In the names, "D\x8E" "bit" is split because b is a hex digit and would be
    // taken into the escape. Field numbers follow the order of the rows, not the offsets: the
    // first row, at offset 22, is field 2.
    auto c = [](const char (&s)[5]) { return CPFourCC(s); };
    return {
        {c("type"), c("enum"), 22, 1, "Type"},
        {c("chq "), c("link"), 2, 256, "Ch\x8Equier"},
        {c("vir "), c("link"), 6, 256, "Virement"},
        {c("deb "), c("enum"), 11, 1, "D\x8E" "bit"},
        {c("deb1"), c("shrt"), 12, 2, "D\x8E" "bit/Date1"},
        {c("deb2"), c("shrt"), 14, 2, "D\x8E" "bit/Date2"},
        {c("crd "), c("enum"), 17, 1, "Cr\x8E" "dit"},
        {c("crd1"), c("shrt"), 18, 2, "Cr\x8E" "dit/Date1"},
        {c("crd2"), c("shrt"), 20, 2, "Cr\x8E" "dit/Date2"},
        {c("ncrt"), c("pstr"), 24, 21, "No carte"},
        {c("ecrt"), c("date"), 46, 8, "Date d'expiration"},
        {c("tcrt"), c("pstr"), 50, 31, "Titulaire carte"},
        {c("acrt"), c("pstr"), 82, 15, "No d'appel carte"},
        {c("rsep"), c("bool"), 23, 1, "Relev\x8E s\x8Epar\x8E"},
        {c("colr"), c("shrt"), 8, 2, "Couleur"},
    };
}
