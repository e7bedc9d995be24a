// The group's operations by category and allocation over a range of months
// (the owner sets it with SetPeriod): every account the group analyses,
// amounts in the main currency, each account's category and allocation
// counted under the group's records of the same names (0 for none, or a
// name the group lacks).
#pragma once

#include "group/QLMUserOperationTotalizer_T.h"

class QLMUserBilanCroiseTotaux : public QLMUserModuleOperationTotalizer_T<QLMOperation2ResTotalizer> {
public:
    static constexpr uint8_t kModuleKind = 5;

    // Listens to the group, its categories and allocations; computed by SetPeriod.
    explicit QLMUserBilanCroiseTotaux(QLMUserPreferences& group);
    ~QLMUserBilanCroiseTotaux() override;

    ResID GetOperationResource1(QLMCompte& compte, const Operation& op) override;
    ResID GetOperationResource2(QLMCompte& compte, const Operation& op) override;
    ResID GetSousOperationResource1(QLMCompte& compte, const Operation& op, const SousOperation& sousOp) override;
    ResID GetSousOperationResource2(QLMCompte& compte, const Operation& op, const SousOperation& sousOp) override;

    CPResourceSet* GetCategoriesSet() const { return fCategories; }
    CPResourceSet* GetAffectationsSet() const { return fAffectations; }

    // Walks the accounts once built: no range is set while it is built, and
    // every operation would be refused, so the first walk is SetPeriod's.
    void Recompute() override;

private:
    CPResourceSet* fCategories;
    CPResourceSet* fAffectations;
    bool fBuilt = false;
};
