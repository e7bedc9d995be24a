/*
 * Builds a zero-amount operation, already cleared, that carries the next number of a cheque book.
 * The steps run from what can be refused without trace to what leaves one: lock date, payment
 * mode, number, then the operation itself. Each refusal returns false before AddOperation is
 * reached.
 */
#include "account/list/QLMCompteListChequeAnnuleAction.h"

#include "account/QLMCompteServices.h"
#include "account/QLMCompteStrings.h"
#include "account/QLMModeWithChequierSet.h"
#include "account/list/QLMCompteList.h"
#include "core/CPAlerts.h"
#include "core/CPStringLists.h"
#include "records/Operation.h"

QLMCompteListChequeAnnuleAction::QLMCompteListChequeAnnuleAction(QLMCompteList& list)
    : QLMCompteAction(kQLMListActionsUndoList, 43, kQLMListActionsUndoList, 42, list.GetCompte())
{
}

bool QLMCompteListChequeAnnuleAction::DoChanges()
{
    QLMCompte& compte = GetCompte();
    Operation op;
    InitOperationForCompte(op, compte, false);
    // Today may be under the lock date: asked before a cheque number is used up.
    if (!CanAddOperation(op, true))
        return false;

    ResID mode = 0;
    {
        CPResourceSet* modes = compte.GetModesSet();
        if (!modes) {
            CPShowAlertFromList(kQLMSplitList, kQLMNoChequierMode);
            return false;
        }
        // Narrows the account's modes to those with a cheque book. None gives the alert, a single
        // one is taken without asking, and several bring up the chooser.
        QLMModeWithChequierSet withChequier(modes);
        const int16_t count = withChequier.CountResources();
        if (count == 0) {
            CPShowAlertFromList(kQLMSplitList, kQLMNoChequierMode);
            return false;
        }
        if (count == 1) {
            mode = withChequier.GetIdAtIndex(1);
        } else {
            Str255 prompt;
            GetAppListString(kQLMSplitList, kQLMChooseModePrompt, prompt);
            QLMCompteDialogs* dialogs = QLMGetCompteDialogs();
            // The chooser's answer is checked against the narrowed set, so a mode without a cheque
            // book cannot get through.
            if (!dialogs || !dialogs->ChooseResource(compte, prompt, withChequier, mode) ||
                !withChequier.HasResource(mode))
                return false;
        }
    }

    ResID chequier = 0;
    Str255 number = {0};
    if (!compte.GetModeChequeNumber(mode, chequier, number) || number[0] == 0)
        return false;
    // A finished book gives no number that it holds.
    if (!compte.UseChequeNumber(chequier, number, false))
        return false;

    Str255 libelle;
    op.SetText(Operation::libelle, GetAppListString(kQLMContactList, kQLMChequeAnnuleLabel, libelle));
    op.Set(Operation::fictive, 1);
    op.Set(Operation::mode, mode);
    op.SetText(Operation::noCheque, number);
    op.Set(Operation::status, kOpPointe);
    // The clearing date is the operation's own date, so the cheque counts as cleared on the day it
    // is recorded.
    op.Set(Operation::datePointe, op.Get(Operation::date));
    // Written explicitly, whatever InitOperationForCompte put there: a cancelled cheque carries no
    // category, allocation, amount or VAT.
    op.Set(Operation::categorie, 0);
    op.Set(Operation::affectation, 0);
    op.Set(Operation::montant, 0.0);
    op.Set(Operation::montantTva, 0.0);
    uint32_t id = 0;
    AddOperation(op, id);
    return true;
}
