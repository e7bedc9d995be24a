// The account's resource sets as the entry dialogs' combos and choosers see
// them; a set the account does not keep shows no record.
#pragma once

#include "ui/CPMenuResourceSet.h"

#include <memory>

class CPResourceSet;

class QLMEmptyMenuSet : public CPMenuResourceSet {
public:
    int32_t CountResources() const override { return 0; }
    StringPtr GetNameAtIndex(int32_t, StringPtr out) const override;
    bool HasResource(int16_t) const override { return false; }
    int32_t GetIndexOfId(int16_t) const override { return 0; }
    int16_t GetIdAtIndex(int32_t) const override { return 0; }
    StringPtr GetResourceName(int16_t, StringPtr out) const override;
    bool CanAdd() const override { return false; }
    bool CanModify() const override { return false; }
    bool CanSort() const override { return false; }
    StringPtr GetTypeLabel(StringPtr out) const override;
    StringPtr GetLabel3(StringPtr out) const override;
    bool AddResourceWithDialog(ConstStringPtr, int16_t, int16_t&) override { return false; }
    void EditResourceWithDialog(int16_t, ConstStringPtr) override {}
    bool ChooseResources(ConstStringPtr, int16_t, bool, int16_t&) override { return false; }
};

// The face of a set, or of no set.
std::unique_ptr<CPMenuResourceSet> QLMMakeMenuSet(CPResourceSet* set);
// The face of the group's accounts set: each account under the name the group
// shows it by, its file's extension left out.
std::unique_ptr<CPMenuResourceSet> QLMMakeComptesMenuSet(CPResourceSet* comptes);

// A new record added through the set's own dialog under the set's default name; nothing without a set.
void QLMAddWithDialog(CPResourceSet* set);
