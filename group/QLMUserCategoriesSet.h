// 'CATE': the group's categories, in the user's order (kept in 'HIER' 1001),
// sorted by kind (any kind above 3, then income, expense, savings, kind 0
// last) and name. A category in use is not deleted; deleting one first lets
// the group remove its unused namesakes from the open accounts. The budget
// items and the families hold the categories in their trees and check them
// after every addition and deletion, or once after a run of changes. Three
// live views show one kind each.
#pragma once

#include "group/QLMUserResourceSet.h"
#include "storage/CPSubResourceSet.h"

class QLMUserCategoriesSet : public QLMUserSortableSet_T<Categorie> {
public:
    QLMUserCategoriesSet(QLMUserPreferences* group, CPResourceStorage* storage, CPResourceSet* indexes);

    bool CanAdd() override { return true; }
    bool CanDelete(ResID id) override;
    void DeleteResourceAt(ResID id, int16_t position) override;
    void AddRecord(ResID id, StringPtr name, const Categorie& record, int16_t* outPosition = nullptr) override;
    bool GetResourceColor(ResID id, CPRGBColor& outColor) override;
    bool RunRecordEditDialog(StringPtr name, Categorie& record) override;
    int16_t CompareRecords(ConstStringPtr nameA, const Categorie& a, ConstStringPtr nameB,
                           const Categorie& b) override;
    // The sort rank of a kind: income 1, expense 2, savings 3, none 4, any other 0.
    static int16_t KindRank(uint8_t kind);

    // A run of changes refreshes the budget items' and families' trees once, at its end.
    void BroadcastBeginChanges() override;
    void BroadcastEndChanges() override;

private:
    void CheckLinkedIndexes();
    int fRunDepth = 0;
    bool fIndexesOutdated = false;
};

// The categories of one kind (1 expense, 2 income, 3 savings).
class QLMUserCategoriesKindSet : public CPSubResourceSet_T<Categorie> {
public:
    QLMUserCategoriesKindSet(CPResourceSet* categories, uint8_t kind, QLMUserSetLabels labels);
    bool IsMemberRecord(ConstStringPtr, const Categorie& record) override;
    StringPtr GetItemsLabel(StringPtr outLabel) override;
    StringPtr GetDefaultName(StringPtr outName) override;

private:
    uint8_t fKind;
    QLMUserSetLabels fLabels; // in the categories' texts list
};

class QLMUserDepensesCategoriesSet : public QLMUserCategoriesKindSet {
public:
    explicit QLMUserDepensesCategoriesSet(CPResourceSet* categories) : QLMUserCategoriesKindSet(categories, 1, {6, 7}) {}
};
class QLMUserRecettesCategoriesSet : public QLMUserCategoriesKindSet {
public:
    explicit QLMUserRecettesCategoriesSet(CPResourceSet* categories) : QLMUserCategoriesKindSet(categories, 2, {8, 9}) {}
};
class QLMUserEpargneCategoriesSet : public QLMUserCategoriesKindSet {
public:
    explicit QLMUserEpargneCategoriesSet(CPResourceSet* categories) : QLMUserCategoriesKindSet(categories, 3, {10, 11}) {}
};
