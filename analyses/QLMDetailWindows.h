// The detail windows the accounts open on their own: the operations a
// selection mask finds, and the cleared operations of one statement, each
// an account detail (a module of the account) in a window of its own; and
// the filters and details of the group tables' account cells.
#pragma once

#include "account/QLMCompteServices.h"

class QLMDetailWindows : public QLMCompteDetailWindows {
public:
    // A register strip's amount: its sums, totals, balances or the
    // operations the register shows, in a window that goes with the account.
    QLMCompteModuleLink* OpenAmountDetail(QLMCompte& compte, const QLMAmountDetailRequest& request) override;
    std::unique_ptr<QLMDetailCriteria> BuildCriteria(QLMCompte& compte, const QLMSelectionMask& mask) override;
    QLMCompteModuleLink* OpenSelectionDetail(QLMCompte& compte, std::unique_ptr<QLMDetailCriteria> criteria,
                                             const QLMSelectionMask& mask, ConstStringPtr name) override;
    QLMCompteModuleLink* OpenReleveDetail(QLMCompte& compte, ConstStringPtr releve) override;
    // Each operation whole, both signs, every VAT part.
    CPCellViewer* MakeAmountFilter(QLMCompte& compte, const QLMAmountDetailRequest& request) override;
    QLMCompteModuleLink* NewCompteDetail(QLMCompte& compte, CPCellViewer* filter, CPModelObject* container,
                                         const QLMAmountDetailRequest& request) override;
};
