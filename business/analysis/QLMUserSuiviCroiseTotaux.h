// The totals of a cross table: the operations of the group's accounts that
// take part in its analyses (module kind 5), converted into the main
// currency, by the group's row resource and column resource of the names
// the operation's own records bear (0 when none or no namesake), within a
// range of months. A name changed on either side builds them anew.
#pragma once

#include "group/QLMUserOperationTotalizer_T.h"

class QLMUserResourceHandler;

class QLMUserSuiviCroiseTotaux : public QLMUserModuleOperationTotalizer_T<QLMOperation2ResTotalizer> {
public:
    static constexpr uint8_t kAccountsKind = 5;

    // Not computed: the owner gives the range of months, which walks the accounts.
    QLMUserSuiviCroiseTotaux(QLMUserPreferences& group, QLMUserResourceHandler& rows,
                             QLMUserResourceHandler& columns);

    // The range of months; the first one given walks the accounts.
    void SetMonths(uint16_t firstMonth, uint16_t firstYear, uint16_t lastMonth, uint16_t lastYear);
    // Before a range is given nothing is walked (nothing would count).
    void Recompute() override;

    ResID GetOperationResource1(QLMCompte& compte, const Operation& op) override;
    ResID GetOperationResource2(QLMCompte& compte, const Operation& op) override;
    ResID GetSousOperationResource1(QLMCompte& compte, const Operation& op, const SousOperation& sousOp) override;
    ResID GetSousOperationResource2(QLMCompte& compte, const Operation& op, const SousOperation& sousOp) override;

private:
    ResID GroupIdOf(QLMUserResourceHandler& handler, QLMCompte& compte, ResID compteId);

    QLMUserResourceHandler& fRows;
    QLMUserResourceHandler& fColumns;
    bool fHasMonths = false;
};
