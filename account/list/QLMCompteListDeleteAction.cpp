/*
 * Deletes the recorded rows of the register in three passes over the same list. The first only
 * looks for cleared operations, and a single one stops everything before the user is asked to
 * confirm. The second deletes whole operations, and the third the sub-operations whose parent was
 * not deleted. Deleted rows are forgotten along the way, so the loops must allow for the list
 * shrinking under them.
 */
#include "account/list/QLMCompteListDeleteAction.h"

#include "account/QLMCompteEditActions.h"
#include "account/QLMCompteStrings.h"
#include "account/list/QLMListRow.h"
#include "core/CPAlerts.h"

#include <set>

namespace {

constexpr int16_t kClearedNotDeleted = 52; // list 353

} // namespace

QLMCompteListDeleteAction::QLMCompteListDeleteAction(QLMCompteList& list)
    : QLMCompteListAction(kQLMListEditsUndoList, 3, kQLMListEditsUndoList, 2, list)
{
}

bool QLMCompteListDeleteAction::DoChanges()
{
    QLMCompte& compte = GetCompte();
    const CPArray_T<ListDataItem>& rows = GetRecordedRows();
    auto rowAt = [&rows](uint32_t i) {
        ListDataItem row;
        rows.GetItem(i, row);
        return row;
    };
    for (uint32_t i = 1; i <= rows.GetCount(); ++i) {
        const ListDataItem row = rowAt(i);
        if (ListRowType(row) != kListRowOperation)
            continue;
        Operation op;
        compte.ReadOperation(ListRowFirst(row), op);
        if (op.Get(Operation::status) == kOpPointe) {
            CPShowAlertFromList(kQLMDialogTextsList, kClearedNotDeleted);
            return false;
        }
    }
    if (!QLMConfirmDeletion())
        return false;

    QLMCompteChangesBracket bracket(compte);
    bool deleted = false;
    std::set<uint32_t> gone;
    // The index advances only past rows that stay: after a removal, the next row moves into
    // position i.
    for (uint32_t i = 1; i <= rows.GetCount();) {
        const ListDataItem row = rowAt(i);
        if (ListRowType(row) != kListRowOperation) {
            ++i;
            continue;
        }
        const uint32_t opId = ListRowFirst(row);
        Operation op;
        compte.ReadOperation(opId, op);
        if (!CanDeleteOperation(op, true)) {
            ++i;
            continue;
        }
        // Its kept sub-operation rows go with it.
        for (uint32_t j = rows.GetCount(); j > i; --j) {
            // Walking from the end keeps removals from shifting rows still to be checked:
            // forgetting row 7 leaves rows up to 6 in place.
            const ListDataItem later = rowAt(j);
            if (ListRowType(later) == kListRowSousOperation && ListRowSecond(later) == opId)
                ForgetRecordedRow(j);
        }
        QLMDeleteOperationWhole(*this, opId, op, true);
        ForgetRecordedRow(i);
        gone.insert(opId);
        deleted = true;
    }
    // The sub-operations kept alone, of operations that stay.
    for (uint32_t i = 1; i <= rows.GetCount();) {
        const ListDataItem row = rowAt(i);
        // Sub-operations listed ahead of their deleted parent are still recorded; gone keeps them
        // from being deleted a second time.
        if (ListRowType(row) != kListRowSousOperation || gone.count(ListRowSecond(row))) {
            ++i;
            continue;
        }
        DeleteSousOperation(ListRowSecond(row), ListRowFirst(row), false);
        ForgetRecordedRow(i);
        deleted = true;
    }
    return deleted;
}
