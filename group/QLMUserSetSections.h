// The group's shared sets as the exchange files carry them: each block's
// four-character tag, the group's set and the field schema bound to it
// (and to the sets it consults).
#pragma once

#include "core/CPTypes.h"
#include "storage/CPDataStructure.h"
#include "storage/CPDataStructureRecordSchema.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class CPResourceSet;
class QLMUserPreferences;

// A schema as an exchange file carries it: every field under its display
// name, or only the fields chosen, in their order, those without a name
// under their code. A figure refused while reading is kept with its field's name.
class QLMExchangeForm : public CPDataStructureRecordSchema {
public:
    explicit QLMExchangeForm(CPDataStructure& schema);
    QLMExchangeForm(CPDataStructure& schema, std::vector<int16_t> fields);
    // The fields that keep a value: all but the placeholders.
    static std::vector<int16_t> StoredFields(CPDataStructure& schema);

    int16_t GetFieldCount() override { return int16_t(fFields.size()); }
    StringPtr GetFieldName(int16_t field, StringPtr out) override;
    void GetFieldInfo(int16_t field, OSType& code, OSType& type, int32_t& offset, int32_t& size) override;
    StringPtr GetFieldText(const void* record, int16_t field, StringPtr out, bool raw) override;
    void SetFieldFromText(void* record, int16_t field, StringPtr text) override;
    bool SetFieldFromWrittenText(void* record, int16_t field, StringPtr text) override;
    bool FindFieldByName(ConstStringPtr name, int16_t& outField) override;

    const std::string& GetRefusedField() const { return fRefusedField; }
    const std::string& GetRefusedText() const { return fRefusedText; }

private:
    int16_t Underlying(int16_t field) const;
    // The field and text that the file's value was refused for.
    void NoteRefused(int16_t field, ConstStringPtr text);

    CPDataStructure& fSchema; // not owned
    std::vector<int16_t> fFields;
    // Each name's first field, made at the first search: an element is then
    // found without reading every field's name from its string list.
    std::unordered_map<std::string, int16_t> fByName;
    bool fByNameMade = false;
    bool fCodesForNameless;
    std::string fRefusedField;
    std::string fRefusedText;
};

struct QLMUserSetSection {
    ResType type = 0;
    CPResourceSet* set = nullptr;
    std::unique_ptr<CPDataStructure> schema; // null: a set or schema the group does not keep
    std::unique_ptr<QLMExchangeForm> form;
};

// The eighteen blocks of the transfer file, in their written order.
extern const ResType kQLMUserSetSectionTypes[18];

// False when the tag names no set block; 'CPTE' is the accounts set.
bool QLMMakeUserSetSection(QLMUserPreferences& group, ResType type, QLMUserSetSection& out);
