// The account's categories ('CATE', order 1001 in 'HIER'): sorted by kind
// (income, expense, savings, then kind 0) and name, coloured from the
// group's colours; a deletion first clears the category everywhere. The
// sub-sets show the categories of one kind each.
#pragma once

#include "documents/QLMCompteReferencedSet.h"
#include "storage/CPSubResourceSet.h"

class QLMCompteCategoriesSet : public QLMCompteReferencedSet_T<Categorie, QLMCompteResourceKind::kCategorie> {
public:
    QLMCompteCategoriesSet(QLMCompte* compte, CPResourceStorage* storage, CPResourceSet* indexes);

    StringPtr GetItemsLabel(StringPtr outLabel) override;
    bool CanAdd() override { return true; }
    StringPtr GetDefaultName(StringPtr outName) override;
    bool GetResourceColor(ResID id, CPRGBColor& outColor) override;
    // Then 'CPTE' 15 with the account.
    void AddRecord(ResID id, StringPtr name, const Categorie& record, int16_t* outPosition = nullptr) override;
    bool RunRecordEditDialog(StringPtr name, Categorie& record) override;
    int16_t CompareRecords(ConstStringPtr nameA, const Categorie& a, ConstStringPtr nameB, const Categorie& b) override;
};

// The categories of one kind (1 expense, 2 income, 3 savings).
template <uint8_t Kind>
class QLMCompteCategoriesOfKindSet : public CPSubResourceSet_T<Categorie> {
public:
    explicit QLMCompteCategoriesOfKindSet(CPResourceSet* categories) : CPSubResourceSet_T<Categorie>(categories) {}
    bool IsMemberRecord(ConstStringPtr, const Categorie& record) override
    {
        return record.Get(Categorie::type) == Kind;
    }
};

using QLMCompteDepensesCategoriesSet = QLMCompteCategoriesOfKindSet<1>;
using QLMCompteRecettesCategoriesSet = QLMCompteCategoriesOfKindSet<2>;
using QLMCompteEpargneCategoriesSet = QLMCompteCategoriesOfKindSet<3>;
