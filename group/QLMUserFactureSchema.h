// The fields of a sales document and of its lines as the group's exchange
// files carry them, taken from the stored record layouts: the header, the
// two addresses and the extra texts of a document, and every field of a
// line, each named by its layout name. The block header (dates and id) is
// left out: an imported document gets its own. Secret fields never travel.
#pragma once

#include "group/QLMUserFacture.h"
#include "storage/CPRecordSchema.h"

#include <string>
#include <vector>

class QLMLayoutRecordSchema : public CPRecordSchema {
public:
    int16_t GetFieldCount() override { return int16_t(fFields.size()); }
    StringPtr GetFieldName(int16_t field, StringPtr out) override;
    void GetFieldInfo(int16_t field, OSType& code, OSType& type, int32_t& offset, int32_t& size) override;
    StringPtr GetFieldText(const void* record, int16_t field, StringPtr out, bool raw) override;
    // A figure that is no number raises kCPErrBadFieldText, the field and
    // the text kept for the message.
    void SetFieldFromText(void* record, int16_t field, StringPtr text) override;

    // The last figure refused: its field's name and its text.
    const std::string& GetRefusedField() const { return fRefusedField; }
    const std::string& GetRefusedText() const { return fRefusedText; }

protected:
    struct Field {
        std::string name;
        int part = 0; // which record of the object
        uint16_t offset = 0;
        uint16_t size = 0;
        CPFieldType type = CPFieldType::kByte;
        bool isUnsigned = false;
    };
    // Adds the fields of a layout, nested records flattened as "outer.inner".
    void AddLayout(const CPRecordLayout& layout, int part, const std::string& prefix, uint16_t base,
                   const char* skipped = nullptr);
    // The bytes of a record of the object.
    virtual unsigned char* PartBytes(void* object, int part) = 0;
    const unsigned char* PartBytes(const void* object, int part)
    {
        return PartBytes(const_cast<void*>(object), part);
    }
    // A field that is not in a record: index into fFields beyond the layouts.
    virtual void GetOutsideText(const void*, const Field&, std::string&) {}
    virtual void SetOutsideText(void*, const Field&, std::string_view) {}

    std::vector<Field> fFields;

private:
    std::string fRefusedField;
    std::string fRefusedText;
};

// Over a QLMUserFacture. Its "Nombre lignes" field sizes the line array with
// empty lines when set.
class QLMUserFactureSchema : public QLMLayoutRecordSchema {
public:
    QLMUserFactureSchema();

protected:
    unsigned char* PartBytes(void* object, int part) override;
    void GetOutsideText(const void* object, const Field& field, std::string& out) override;
    void SetOutsideText(void* object, const Field& field, std::string_view text) override;
};

// Over a LigneFacture.
class QLMLigneFactureSchema : public QLMLayoutRecordSchema {
public:
    QLMLigneFactureSchema();

protected:
    unsigned char* PartBytes(void* object, int part) override;
};
