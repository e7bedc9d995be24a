// The detail windows the accounts open on their own: the operations a
// selection mask finds, and the cleared operations of one statement, each
// in a detail list of its own window.
#pragma once

#include "account/QLMCompteServices.h"

class QLMDetailWindows : public QLMCompteDetailWindows {
public:
    // A register strip's amount: its sums, totals, balances or the
    // operations the register shows, in a window that goes with the account.
    QLMCompteModuleLink* OpenAmountDetail(QLMCompte& compte, const QLMAmountDetailRequest& request) override;
    std::unique_ptr<QLMDetailCriteria> BuildCriteria(QLMCompte& compte, const QLMSelectionMask& mask) override;
    // The windows are detail lists, not modules of the account: both answer null.
    QLMCompteModuleLink* OpenSelectionDetail(QLMCompte& compte, std::unique_ptr<QLMDetailCriteria> criteria,
                                             const QLMSelectionMask& mask, ConstStringPtr name) override;
    QLMCompteModuleLink* OpenReleveDetail(QLMCompte& compte, ConstStringPtr releve) override;
};
