/*
 * Moves dragged sub-operations under another operation: each is read, deleted from its present
 * operation and added to the target as a new record, and rows that are not sub-operations or
 * already belong to the target are passed over.
 */
#include "account/list/QLMCompteListMoveSousOpsAction.h"

#include "account/QLMCompteStrings.h"
#include "account/list/QLMListRow.h"

QLMCompteListMoveSousOpsAction::QLMCompteListMoveSousOpsAction(QLMCompteList& list,
                                                               const std::vector<ListDataItem>& rows, uint32_t target)
    : QLMCompteListAction(kQLMListEditsUndoList, 13, kQLMListEditsUndoList, 12, list), fRows(rows), fTarget(target)
{
}

bool QLMCompteListMoveSousOpsAction::DoChanges()
{
    QLMCompte& compte = GetCompte();
    bool moved = false;
    for (const ListDataItem& row : fRows) {
        if (ListRowType(row) != kListRowSousOperation || ListRowSecond(row) == fTarget)
            continue;
        SousOperation sousOp;
        compte.ReadSousOperation(ListRowFirst(row), sousOp);
        // The deletion comes after the read, since the local copy is what the target receives.
        DeleteSousOperation(ListRowSecond(row), ListRowFirst(row), false);
        uint32_t newId = 0;
        AddSousOperation(fTarget, sousOp, newId, false);
        moved = true;
    }
    return moved;
}
