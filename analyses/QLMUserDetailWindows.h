// The group's detail windows, installed by the entry: the group details of a
// search, and the filters and details of the group tables' "Total" cells.
#pragma once

#include "group/QLMUserServices.h"

class QLMUserDetailWindows : public QLMUserDetails {
public:
    bool BuildSelection(QLMUserPreferences& group, const QLMSelectionMask& mask,
                        std::vector<unsigned char>& criteria) override;
    bool ReadSelection(QLMUserPreferences& group, const std::vector<unsigned char>& stored,
                       QLMSelectionMask& mask) override;
    // A group detail over the accounts of the kind, in the main currency.
    bool OpenUserDetail(QLMUserPreferences& group, bool detail, int16_t kind,
                        const std::vector<unsigned char>& criteria, ConstStringPtr title) override;
    CPCellViewer* MakeAmountFilter(QLMUserPreferences& group, const QLMAmountDetailRequest& request) override;
    CPCellViewer* MakeTresorFilter(QLMUserPreferences& group, int16_t states, CPDate first, CPDate last) override;
    CPCellViewer* MakeRecordFilter(QLMUserPreferences& group, QLMUserRecordDetail kind, ResID id) override;
    bool NewUserDetail(QLMUserPreferences& group, CPCellViewer* filter, CPModelObject* container,
                       const QLMAmountDetailRequest& request) override;
};
