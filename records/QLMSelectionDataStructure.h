// The schemas of saved selections and of filters, over the selection mask:
// id lists read as names, the month flags as twelve letters, and for a
// filter the sheet that holds it.
#pragma once

#include "records/QLMResourceSchema.h"

struct QLMSelectionMask;

struct QLMSelectionSets {
    CPResourceSet* categories = nullptr;
    CPResourceSet* affectations = nullptr;
    CPResourceSet* modes = nullptr;
    CPResourceSet* tauxTVA = nullptr;
    CPResourceSet* tiers = nullptr;
    CPResourceSet* affaires = nullptr;
};

class QLMSelectionDataStructure : public QLMResourceSchema {
public:
    QLMSelectionDataStructure(CPResourceSet* set, const QLMSelectionSets& sets);

    uint32_t GetFieldBytes(const void* record, int16_t field, std::span<unsigned char> out, bool raw) override;
    bool SetFieldBytes(void* record, int16_t field, std::span<const unsigned char> value) override;

protected:
    QLMSelectionDataStructure(CPResourceSet* set, const QLMSelectionSets& sets, std::span<const CPSchemaField> fields);

private:
    uint32_t GetMaskField(const QLMSelectionMask& mask, int16_t field, std::span<unsigned char> out, bool raw);
    bool SetMaskField(QLMSelectionMask& mask, int16_t field, std::span<const unsigned char> value);
    CPResourceSet* ListSet(int16_t field) const;

    QLMSelectionSets fSets;
};

class QLMFilterDataStructure : public QLMSelectionDataStructure {
public:
    // sheets: the filter sheets, whose linked set is the filters set.
    QLMFilterDataStructure(CPResourceSet* set, CPResourceSet* sheets, const QLMSelectionSets& sets);

    StringPtr GetFieldName(int16_t field, StringPtr out) override;
    uint32_t GetFieldBytes(const void* record, int16_t field, std::span<unsigned char> out, bool raw) override;
    bool SetFieldBytes(void* record, int16_t field, std::span<const unsigned char> value) override;

private:
    CPResourceSet* fSheets; // not owned
};
