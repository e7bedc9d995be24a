// The schemas of the reference records: account references, colours,
// currencies, categories, allocations, budget headings, payment modes, the
// name-only sets, cheque books and securities.
#pragma once

#include "records/CPRecordLayout.h"
#include "records/QLMResourceSchema.h"
#include "records/QLMSchemaServices.h"

// The colour record of the group's colours: three 16-bit components.
struct QLMColorRecord : CPRecordBytes<6> {
    static constexpr CPField<uint16_t> red{0};
    static constexpr CPField<uint16_t> green{2};
    static constexpr CPField<uint16_t> blue{4};
};

class QLMUserCompteDataStructure : public QLMResourceSchema {
public:
    explicit QLMUserCompteDataStructure(CPResourceSet* set);
};

class QLMColorDataStructure : public QLMResourceSchema {
public:
    explicit QLMColorDataStructure(CPResourceSet* set);
};

class QLMDeviseDataStructure : public QLMResourceSchema {
public:
    explicit QLMDeviseDataStructure(CPResourceSet* set);
    // Rate and base with 5 decimals.
    StringPtr GetFieldText(const void* record, int16_t field, StringPtr out, bool raw) override;
};

class QLMCategorieDataStructure : public QLMResourceSchema {
public:
    // group: the open group document that keeps headings and families (may be null).
    QLMCategorieDataStructure(CPResourceSet* set, QLMCategoryGroup* group);

protected:
    uint32_t GetRecordFieldBytes(ResID id, const void* local, int16_t field, std::span<unsigned char> out,
                                 bool raw) override;
    bool SetRecordFieldBytes(ResID id, void* local, int16_t field, std::span<const unsigned char> value) override;

private:
    QLMCategoryGroup* fGroup; // not owned
};

class QLMAffectationDataStructure : public QLMResourceSchema {
public:
    explicit QLMAffectationDataStructure(CPResourceSet* set);
};

class QLMPosteDataStructure : public QLMResourceSchema {
public:
    explicit QLMPosteDataStructure(CPResourceSet* set);
};

// The payment modes of the group: no card fields, no cheque book nor transfer.
class QLMUserModeDataStructure : public QLMResourceSchema {
public:
    explicit QLMUserModeDataStructure(CPResourceSet* set);

protected:
    QLMUserModeDataStructure(CPResourceSet* set, std::span<const CPSchemaField> fields);
    uint32_t GetRecordFieldBytes(ResID id, const void* local, int16_t field, std::span<unsigned char> out,
                                 bool raw) override;
    bool SetRecordFieldBytes(ResID id, void* local, int16_t field, std::span<const unsigned char> value) override;
};

// The payment modes of an account: the cheque book and the transfer
// destination by name, or "À la saisie".
class QLMModeDataStructure : public QLMUserModeDataStructure {
public:
    QLMModeDataStructure(CPResourceSet* set, CPResourceSet* chequiers, CPResourceSet* destinations);

protected:
    uint32_t GetRecordFieldBytes(ResID id, const void* local, int16_t field, std::span<unsigned char> out,
                                 bool raw) override;
    bool SetRecordFieldBytes(ResID id, void* local, int16_t field, std::span<const unsigned char> value) override;

private:
    CPResourceSet* fChequiers;    // not owned
    CPResourceSet* fTargets; // not owned
};

class QLMDicoDataStructure : public QLMResourceSchema {
public:
    explicit QLMDicoDataStructure(CPResourceSet* set);
};

class QLMDestinationDataStructure : public QLMResourceSchema {
public:
    explicit QLMDestinationDataStructure(CPResourceSet* set);
};

class QLMFilterSetDataStructure : public QLMResourceSchema {
public:
    explicit QLMFilterSetDataStructure(CPResourceSet* set);
};

class QLMChequierDataStructure : public QLMResourceSchema {
public:
    explicit QLMChequierDataStructure(CPResourceSet* set);

protected:
    uint32_t GetRecordFieldBytes(ResID id, const void* local, int16_t field, std::span<unsigned char> out,
                                 bool raw) override;
    bool SetRecordFieldBytes(ResID id, void* local, int16_t field, std::span<const unsigned char> value) override;
};

class QLMTitreDataStructure : public QLMResourceSchema {
public:
    // withoutSplits leaves field 10 out.
    explicit QLMTitreDataStructure(CPResourceSet* set, bool withoutSplits = false);

protected:
    uint32_t GetRecordFieldBytes(ResID id, const void* local, int16_t field, std::span<unsigned char> out,
                                 bool raw) override;
    bool SetRecordFieldBytes(ResID id, void* local, int16_t field, std::span<const unsigned char> value) override;
};
