/*
 * Splits the rows by account into one delete action each and runs these as a single command. Do
 * notes in fDone the actions that succeeded. Undo and Redo work on those alone, Undo from the last
 * to the first.
 */
#include "analyses/QLMDetailDeleteAction.h"

#include "account/QLMCompteEditActions.h"

#include <map>

QLMDetailDeleteAction::QLMDetailDeleteAction(const std::vector<DetailItem>& rows) : CPAction(406, 3, 406, 2)
{
    // The map is sorted by pointer, which can differ from run to run; this vector keeps the
    // accounts in the order the rows first name them.
    std::vector<QLMCompte*> order;
    std::map<QLMCompte*, CPArray_T<QLMDetailRowIds>> byCompte;
    for (const DetailItem& row : rows) {
        if (!row.compte || row.kind < kDetailOperation || row.kind > kDetailSousOperationTva)
            continue;
        auto [at, added] = byCompte.try_emplace(row.compte);
        if (added)
            order.push_back(row.compte);
        at->second.AddItem(QLMDetailRowIds{uint8_t(row.kind), row.operation, row.sousOperation});
    }
    for (QLMCompte* compte : order)
        fActions.push_back(std::make_unique<QLMCompteDeleteDetailItemsAction>(*compte, byCompte[compte], false));
}

bool QLMDetailDeleteAction::Do()
{
    // Tested in this order, a selection without records asks no question.
    if (fActions.empty() || !QLMConfirmDeletion())
        return false;
    fDone.clear();
    try {
        for (auto& action : fActions)
            if (action->Do())
                fDone.push_back(action.get());
    } catch (...) {
        // What the accounts before the failure deleted comes back.
        for (auto it = fDone.rbegin(); it != fDone.rend(); ++it)
            (*it)->Undo();
        fDone.clear();
        throw;
    }
    return !fDone.empty();
}

bool QLMDetailDeleteAction::Undo()
{
    bool any = false;
    // The call stands before "|| any" so that it still runs once an earlier action has succeeded.
    for (auto it = fDone.rbegin(); it != fDone.rend(); ++it)
        any = (*it)->Undo() || any;
    return any;
}

bool QLMDetailDeleteAction::Redo()
{
    bool any = false;
    for (QLMCompteDeleteDetailItemsAction* action : fDone)
        any = action->Redo() || any;
    return any;
}
