// The group's operations by allocation and month: every account the group
// analyses ('bilan' set), amounts in the main currency, each account's
// allocation counted under the group's allocation of the same name (0 for
// none, or a name the group lacks).
#pragma once

#include "group/QLMUserOperationTotalizer_T.h"

class QLMUserAffectationsTotaux : public QLMUserModuleOperationTotalizer_T<QLMOperationResTimeTotalizer> {
public:
    static constexpr uint8_t kModuleKind = 5;

    // Listens to the group and its allocations; the totals are complete on return.
    explicit QLMUserAffectationsTotaux(QLMUserPreferences& group);
    ~QLMUserAffectationsTotaux() override;

    ResID GetOperationResource(QLMCompte& compte, const Operation& op) override;
    ResID GetSousOperationResource(QLMCompte& compte, const Operation& op, const SousOperation& sousOp) override;

    CPResourceSet* GetAffectationsSet() const { return fAffectations; }

private:
    CPResourceSet* fAffectations;
};
