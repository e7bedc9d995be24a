// The schemas of the business records an account keeps: its third parties,
// deals and VAT rates, as its exchange file and its SQL script write them.
#pragma once

#include "records/QLMResourceSchema.h"

#include <memory>

class QLMExternIDStore;

// The short form, over an account's own third parties: the directory and the
// person and company identifiers (fields 46 to 48) read as empty texts, and
// writes of fields 45 to 48 change nothing. The full form, over the
// company's, also reads and writes them through its outside directories and
// its identifiers set.
class QLMTiersDataStructure : public QLMResourceSchema {
public:
    explicit QLMTiersDataStructure(CPResourceSet* set);
    QLMTiersDataStructure(CPResourceSet* set, CPResourceSet* externLinks, std::unique_ptr<QLMExternIDStore> ids);
    ~QLMTiersDataStructure() override;

protected:
    uint32_t GetRecordFieldBytes(ResID id, const void* local, int16_t field, std::span<unsigned char> out,
                                 bool raw) override;
    bool SetRecordFieldBytes(ResID id, void* local, int16_t field, std::span<const unsigned char> value) override;

private:
    bool IsFullForm() const { return fIds != nullptr; }

    CPResourceSet* fExternLinks = nullptr;  // not owned
    std::unique_ptr<QLMExternIDStore> fIds; // null in the short form
};

class QLMAffaireDataStructure : public QLMResourceSchema {
public:
    explicit QLMAffaireDataStructure(CPResourceSet* set);
};

class QLMTauxTVADataStructure : public QLMResourceSchema {
public:
    explicit QLMTauxTVADataStructure(CPResourceSet* set);
};
