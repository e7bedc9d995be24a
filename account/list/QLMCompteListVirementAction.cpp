#include "account/list/QLMCompteListVirementAction.h"

#include "account/QLMCompteServices.h"
#include "account/QLMCompteStrings.h"
#include "account/list/QLMListRow.h"
#include "core/CPPlatformUtils.h"

QLMCompteListVirementAction::QLMCompteListVirementAction(QLMCompteList& list)
    : QLMCompteListAction(kQLMListActionsUndoList, 5, kQLMListActionsUndoList, 4, list)
{
}

bool QLMCompteListVirementAction::DoChanges()
{
    bool keepAmount = (CPGetCurrentKeyModifiers() & kCPOptionKey) != 0;
    bool keepLink = true;
    QLMCompteDialogs* dialogs = QLMGetCompteDialogs();
    if (!dialogs || !dialogs->RunVirementOptionsDialog(keepAmount, keepLink))
        return false;
    QLMCompte& compte = GetCompte();
    ResID destination = 0;
    if (!compte.ChooseDestination(destination, true) || destination == 0)
        return false;

    QLMCompteChangesBracket bracket(compte);
    bool changed = false;
    for (uint32_t id : GetRecordedOperations()) {
        Operation op;
        compte.ReadOperation(id, op);
        const Operation before = op;
        op.Set(Operation::virementId, destination);
        op.Set(Operation::virementKey, 0);
        if (!CanChangeOperation(before, op, true))
            continue;
        // Kept as they are, the amounts go over unchanged in sign.
        if (compte.UpdateVirement(id, op, !keepAmount, false, true, true) && keepLink) {
            ChangeOperation(id, op, true);
            changed = true;
        }
    }
    return changed;
}
