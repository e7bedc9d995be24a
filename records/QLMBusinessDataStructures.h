// The schemas of the company's other business records: families of
// categories, articles, VAT returns, fixed assets and outside directories.
#pragma once

#include "records/QLMResourceSchema.h"

class QLMCatFamilyDataStructure : public QLMResourceSchema {
public:
    explicit QLMCatFamilyDataStructure(CPResourceSet* set);
};

// Its VAT rate and category hold ids, shown and written as the linked
// record's name; raw, the id. A name no record carries stores 0.
class QLMArticleDataStructure : public QLMResourceSchema {
public:
    QLMArticleDataStructure(CPResourceSet* articles, CPResourceSet* categories, CPResourceSet* rates);

    StringPtr SetFieldFromText(void* record, int16_t field, StringPtr text) override;

protected:
    uint32_t GetRecordFieldBytes(ResID id, const void* local, int16_t field, std::span<unsigned char> out,
                                 bool raw) override;

private:
    CPResourceSet* SetOfLink(int16_t field) const;

    CPResourceSet* fCategories; // not owned
    CPResourceSet* fRates;      // not owned
};

// Fields 9 and 18 keep nothing; 16 to 18 have no display name.
class QLMDeclarationTVADataStructure : public QLMResourceSchema {
public:
    explicit QLMDeclarationTVADataStructure(CPResourceSet* set);
};

// The purchase date and amount share the code 'acha': a lookup by code
// finds the date.
class QLMImmobilisationDataStructure : public QLMResourceSchema {
public:
    explicit QLMImmobilisationDataStructure(CPResourceSet* set);
};

// The stored password is no field: nothing that goes through the schema sees it.
class QLMExternLinkDataStructure : public QLMResourceSchema {
public:
    explicit QLMExternLinkDataStructure(CPResourceSet* set);
};
