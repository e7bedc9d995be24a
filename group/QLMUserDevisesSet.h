// 'DEVI': the group's currencies, named by their four-character code, in the
// user's order (kept in 'HIER' 1005); id 1 is the main currency, which is
// never deleted and alone shows a colour. The monies set shows the same
// records by their full names, for pop-ups, while lookups keep the codes.
#pragma once

#include "group/QLMUserResourceSet.h"
#include "storage/CPSubResourceSet.h"

class QLMUserDevisesSet : public QLMUserSortableSet_T<Devise> {
public:
    static constexpr ResID kMainDeviseId = 1;
    static constexpr CPRGBColor kMainDeviseColor{0xDD6B, 0x08C2, 0x06A2};

    QLMUserDevisesSet(QLMUserPreferences* group, CPResourceStorage* storage, CPResourceSet* indexes);
    bool CanDelete(ResID id) override { return id != kMainDeviseId; }
    bool GetResourceColor(ResID id, CPRGBColor& outColor) override;
    bool RunRecordEditDialog(StringPtr name, Devise& record) override;
};

class QLMUserMonnaiesSet : public CPSubResourceSet_T<Devise> {
public:
    explicit QLMUserMonnaiesSet(CPResourceSet* devises) : CPSubResourceSet_T<Devise>(devises) {}
    bool IsMemberRecord(ConstStringPtr, const Devise&) override { return true; }
    // The currency's full name, not its code.
    StringPtr GetResourceName(ResID id, StringPtr outName) override;
    StringPtr GetNameAtIndex(int16_t position, StringPtr outName) override;
};
