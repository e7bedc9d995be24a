// The schemas of operations and sub-operations, over the record bytes: one
// numbering of 23 fields, link fields shown by name and creating the linked
// record when a name is new, the month and the status by their texts.
#pragma once

#include "records/QLMSchemaServices.h"
#include "storage/CPDataStructure.h"

#include <span>

class QLMOpSchema : public CPDataStructure {
public:
    uint32_t GetFieldBytes(const void* record, int16_t field, std::span<unsigned char> out, bool raw) override;
    bool SetFieldBytes(void* record, int16_t field, std::span<const unsigned char> value) override;
    StringPtr GetFieldText(const void* record, int16_t field, StringPtr out, bool raw) override;
    StringPtr SetFieldFromText(void* record, int16_t field, StringPtr text) override;

    struct LinkField {
        int16_t field;
        QLMRecordSetKind set;
    };

protected:
    QLMOpSchema(QLMCompteSets* account, std::span<const CPSchemaField> fields, int32_t recordSize,
                std::span<const LinkField> links, bool withStatus);

    bool FindLink(int16_t field, QLMRecordSetKind& outSet) const;

    QLMCompteSets* fAccount; // not owned
    std::span<const LinkField> fLinks;
    bool fWithStatus;
};

class QLMOpDataStructure : public QLMOpSchema {
public:
    explicit QLMOpDataStructure(QLMCompteSets* account);
};

// The same, field 11 named like field 4 ("No pièce").
class QLMOpData207Structure : public QLMOpDataStructure {
public:
    using QLMOpDataStructure::QLMOpDataStructure;
    StringPtr GetFieldName(int16_t field, StringPtr out) override;
};

class QLMSousOpDataStructure : public QLMOpSchema {
public:
    explicit QLMSousOpDataStructure(QLMCompteSets* account);
};

// The operation's fields shared with its sub-operations, and as field 15 the
// part of the amount not spread over sub-operations.
class QLMOpCompDataStructure : public QLMOpSchema {
public:
    explicit QLMOpCompDataStructure(QLMCompteSets* account);

    uint32_t GetFieldBytes(const void* record, int16_t field, std::span<unsigned char> out, bool raw) override;
    bool SetFieldBytes(void* record, int16_t field, std::span<const unsigned char> value) override;
    StringPtr GetFieldText(const void* record, int16_t field, StringPtr out, bool raw) override;
};
