// 'PBDG': the group's budget items, each a header (its colour) followed by
// its monthly amounts, in one tree with the categories placed under them
// (kept in 'HIER' 1003); id 0 stands for the categories under no budget
// item. 'PBDX': each budget item's extras (monthly formulas and notes) under
// the item's id and name, kept in line with the budget items.
#pragma once

#include "group/CPResourceSetArray_T.h"
#include "group/QLMUserResourceSet.h"

class QLMUserPostesSet : public CPResourceSetArray_T<Poste, BudgetItem, CPHierarchicResourceSet>,
                         public QLMUserSetLink {
public:
    QLMUserPostesSet(QLMUserPreferences* group, CPResourceStorage* storage, CPResourceSet* indexes);
    ~QLMUserPostesSet() override;
    // Under the title, as the closing saves it.
    void SaveIndexOrder() override;

    StringPtr GetItemsLabel(StringPtr outLabel) override;
    StringPtr GetDefaultName(StringPtr outName) override;
    StringPtr GetResourceName(ResID id, StringPtr outName) override;
    bool CanDelete(ResID id) override { return id != 0; }
    bool GetResourceColor(ResID id, CPRGBColor& outColor) override;
    bool RunEditDialog(StringPtr name, void* record, uint32_t count) override;
};

class QLMUserPostesExtraSet : public CPResourceSetArray_T<PosteExtra, PosteExtraItem, CPResourceSet>,
                              public CPListener {
public:
    QLMUserPostesExtraSet(CPResourceStorage* storage, CPResourceSet* postes);
    ~QLMUserPostesExtraSet() override;

    bool WantsUniqueNames() override { return false; }
    void ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t subCode, void* data) override;
    // Deletes the extras of vanished budget items and renames the others like their items.
    void Synchronize();

private:
    CPResourceSet* fPostes; // not owned
};
