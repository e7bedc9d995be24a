// The operations of the group's accounts, one of the group's modules.
#pragma once

#include "analyses/QLMCompteDetail.h"

class QLMUserPreferences;

class QLMUserDetail : public QLMSearchDetail, public CPLifeDependant {
public:
    QLMUserDetail(QLMUserPreferences& group, void* printOwnerParent, CPModelObject* container,
                  QLMDetailFilter* filter, DeviseCode reference, DeviseCode display, uint8_t mode,
                  CPResourceSet* pageSetups, bool ownsFilter);
    ~QLMUserDetail() override;

    QLMUserPreferences& GetUserGroup() const { return fUser; }

protected:
    CPResourceSet* GetSelectionsSet() override;
    bool RunMaskDialog(QLMSelectionMask& mask) override;
    void SearchInNewDetail(const QLMSelectionMask& mask) override;
    QLMDetailFilter* MakeSearchFilter(const QLMSelectionMask& mask) override;

private:
    QLMUserPreferences& fUser;
};

// A group detail: in the main currency under the group's model object, or
// under the module's in the currencies given.
QLMUserDetail* NewUserDetail(QLMUserPreferences& group, QLMDetailFilter* filter, uint8_t mode,
                             CPResourceSet* pageSetups, bool ownsFilter);
QLMUserDetail* NewUserDetail(QLMUserPreferences& group, QLMModule& module, QLMDetailFilter* filter,
                             DeviseCode reference, DeviseCode display, uint8_t mode, CPResourceSet* pageSetups,
                             bool ownsFilter);

// The group's search in a new detail: its mask dialog "Détail global" on the
// mask or, with the option key, one of its stored selections.
void QLMSearchUserOperations(QLMUserPreferences& group, const QLMSelectionMask& mask);
