// The register's gathering of the kept operations into one: grouped as
// sub-operations of one operation, and what the deposit shares of it (the
// kept operations' totals, their mean month, their parts as sub-operations).
#pragma once

#include "account/list/QLMCompteListAction.h"

#include <vector>

// The operation rows of the kept rows, with their totals.
struct QLMGatheredOperations {
    std::vector<uint32_t> ids;
    double montant = 0;
    double montantTva = 0;
    // Sum of year x 12 + month, the year that of the month nearest the date.
    int64_t months = 0;
    bool someCleared = false;
    bool someNotCleared = false;
    bool someExpense = false;

    // False, after a beep, when no kept row is an operation row: nothing is
    // asked then.
    bool Gather(const QLMCompteListAction& action);
    // The mean month, 1 to 12; none without operations.
    int16_t MeanMonth() const;
};

// The sub-operations that stand for op in the operation receiving it: the
// part its own sub-operations leave uncovered (its VAT too when vat is
// set), then a copy of each of them labelled "operation/sub-operation".
void QLMCollectAsSousOperations(QLMCompte& compte, const Operation& op, bool vat, std::vector<SousOperation>& out);

// Deletes each operation with its sub-operations through the action. Run
// before the receiving operation is added, so that Redo deletes them before
// it makes that operation again.
void QLMDeleteGathered(QLMCompteAction& action, const std::vector<uint32_t>& ids);

class QLMCompteListGrouperAction : public QLMCompteListAction {
public:
    explicit QLMCompteListGrouperAction(QLMCompteList& list);

protected:
    bool DoChanges() override;
};
