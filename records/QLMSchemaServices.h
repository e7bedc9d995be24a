// What the record schemas ask of the documents: the account's sets that
// operation fields link to, and the group's budget headings and families of
// categories.
#pragma once

#include "core/CPTypes.h"
#include "records/QLMRecordServices.h"

class CPResourceSet;

class QLMCompteSets {
public:
    virtual ~QLMCompteSets() = default;
    // The set of that kind, null when the account has none.
    virtual CPResourceSet* GetRecordSet(QLMRecordSetKind kind) = 0;
};

class QLMCategoryGroup {
public:
    virtual ~QLMCategoryGroup() = default;
    virtual bool GetCategoriePoste(ConstStringPtr categoryName, ResID& outHeading) = 0;
    virtual bool SetCategoriePoste(ConstStringPtr categoryName, ConstStringPtr headingName, bool create) = 0;
    virtual bool GetCategorieFamily(ConstStringPtr categoryName, ResID& outFamily) = 0;
    virtual bool SetCategorieFamily(ConstStringPtr categoryName, ConstStringPtr familyName, bool create) = 0;
    virtual CPResourceSet* GetPostesSet() = 0;
    virtual CPResourceSet* GetFamiliesSet() = 0;
};
