/*
 * Runs the dialogs that enter, edit and delete operations and sub-operations, and stores what they
 * return through the action. An operation is stored before its sub-operations, since they attach
 * to its id, and is read back afterwards because adding them changes it. Once the dialogs end, VAT
 * lines and the transfer counterpart are brought into line. Cheque numbers and security quotes are
 * written straight to the account and its sets, not through the action.
 */
#include "account/QLMCompteEditActions.h"

#include "core/CPAlerts.h"
#include "core/CPMoney.h"
#include "core/CPPString.h"
#include "core/CPStringLists.h"
#include "storage/CPResourceSet.h"

#include <cmath>

#include <vector>

namespace {

constexpr int16_t kNewList = 408;
constexpr int16_t kDeleteList = 406;
constexpr int16_t kTvaQuestionList = 629;
constexpr int16_t kTvaQuestionItem = 22;
constexpr int16_t kConfirmList = 353;
constexpr int16_t kConfirmItem = 53;

QLMCompteDialogs* Dialogs() { return QLMGetCompteDialogs(); }

// The entry and the edit give every run of the dialog leave to go on to
// sub-operations: its "Sous-opération" button is enabled by it.
bool RunOperationDialog(QLMCompte& compte, QLMOperationDialogRun& run)
{
    // Serves both ways: set going in, and on return it tells whether the user asked for
    // sub-operations. It therefore has to be set again before each run.
    run.wantsSousOperations = true;
    // Without installed dialogs this reads as a cancel.
    return Dialogs() && Dialogs()->RunOperationDialog(compte, run);
}

// Sub-operations by hand or from a predefined operation; whether any was added.
bool AddRequestedSousOperations(QLMCompteAction& action, const QLMOperationDialogRun& run, bool follows,
                                bool predefinedFollows)
{
    QLMCompte& compte = action.GetCompte();
    // Entry by hand takes precedence over a predefined operation.
    if (run.byHand)
        return QLMEnterSousOperations(action, run.operationId, follows) > 0;
    CPResourceSet* lists = compte.GetPredSsOpsSet();
    CPArray_T<int16_t> ids;
    if (!lists || run.predefinie == 0 || !lists->ReadArrayResource(run.predefinie, ids))
        return false;
    return compte.MakeSousOperationsFromPredefinies(action, run.operationId, ids, predefinedFollows);
}

// The VAT lines of the dialog, then the counterpart of a transfer.
void Finish(QLMCompteAction& action, uint32_t id, const QLMTVALines& lines)
{
    QLMCompte& compte = action.GetCompte();
    Operation op;
    // Applied before the operation is read, so that the transfer update works on the record with
    // its VAT lines in place.
    if (lines.GetCount() > 0)
        action.ApplyTVALines(id, lines);
    compte.ReadOperation(id, op);
    // True means that op itself was altered and has to be stored again.
    if (compte.UpdateVirement(id, op, true, false, true, true))
        action.ChangeOperation(id, op, true);
}

} // namespace

void QLMApplyChequierMove(QLMCompte& compte, QLMOperationDialogRun& run)
{
    const ResID book = run.chequier;
    // Cleared at once, because the same run goes back into the dialog and the cheque number must
    // not be used twice.
    run.chequier = 0;
    if (book == 0)
        return;
    Str255 number;
    CPCopyPString(run.operation.Text(Operation::noCheque), number);
    if (run.restartChequier)
        compte.RestartChequier(book, number);
    else
        compte.UseChequeNumber(book, number, false);
    run.restartChequier = false;
}

bool QLMConfirmDeletion()
{
    Str255 text;
    return CPAskOkCancel(CPGetIndString(kConfirmList, kConfirmItem, text));
}

// Sub-operations go first, then the counterpart if asked for, and the operation last, while its id
// still serves the earlier steps. The op passed in must be the stored record, as the walk and the
// transfer both read from it.
void QLMDeleteOperationWhole(QLMCompteAction& action, uint32_t operationId, const Operation& op, bool counterpart)
{
    QLMCompte& compte = action.GetCompte();
    // Gathered first: deleting moves the walk.
    std::vector<uint32_t> subs;
    SousOperation s;
    uint32_t sp = 0;
    for (bool more = compte.GetFirstSousOperation(op, s, sp); more; more = compte.GetNextSousOperation(op, s, sp))
        subs.push_back(sp);
    for (uint32_t sub : subs)
        action.DeleteSousOperation(operationId, sub, true);
    if (counterpart)
        compte.DeleteVirement(operationId, op, true, true);
    action.DeleteOperation(operationId);
}

// Repeats the dialog until it is cancelled and returns how many were added. Each round proposes
// what is left to split: for an operation of 100 with 60 already split it offers 40.
int32_t QLMEnterSousOperations(QLMCompteAction& action, uint32_t operationId, bool follows, ResID predefinie)
{
    QLMCompte& compte = action.GetCompte();
    QLMCompteDialogs* dialogs = Dialogs();
    int32_t added = 0;
    while (dialogs) {
        Operation op;
        // Read again each round, so that the remainder counts the sub-operation just added.
        compte.ReadOperation(operationId, op);
        SousOperation s;
        InitSousOperationFromOperation(s, op);
        s.Set(SousOperation::montant, op.Get(Operation::montant) - op.Get(Operation::montantSousOp));
        s.Set(SousOperation::montantTva, op.Get(Operation::montantTva) - op.Get(Operation::montantTvaSousOp));
        QLMSousOperationDialogMode mode;
        // The predefined sub-operation goes to the first entry only.
        mode.predefinie = added == 0 ? predefinie : 0;
        if (!dialogs->RunSousOperationDialog(compte, mode, op, s))
            break;
        uint32_t id = 0;
        action.AddSousOperation(operationId, s, id, follows);
        ++added;
    }
    return added;
}

// Asks only when the operation has no VAT rate set, its amount is fully split and its VAT differs
// from that of its parts. With 120 split into 70 and 50, and VAT of 20 against 19.50 in the parts,
// a yes sets 19.50.
void QLMOfferSousOperationsTva(QLMCompteAction& action, uint32_t operationId)
{
    QLMCompte& compte = action.GetCompte();
    Operation op;
    compte.ReadOperation(operationId, op);
    if (op.Get(Operation::tva) != 0 ||
        !CPAmountIsZero(op.Get(Operation::montant) - op.Get(Operation::montantSousOp)) ||
        CPAmountIsZero(op.Get(Operation::montantTva) - op.Get(Operation::montantTvaSousOp)))
        return;
    if (!CPAskYesNoFromList(kTvaQuestionList, kTvaQuestionItem))
        return;
    op.Set(Operation::montantTva, op.Get(Operation::montantTvaSousOp));
    action.ChangeOperation(operationId, op, false);
}

// ---- Adding operations ----

namespace {

constexpr int16_t kQuestionsList = 353;
constexpr int16_t kCashQuestion = 85;
constexpr int16_t kQuoteQuestion = 86;
constexpr int16_t kTextsList = 437;
constexpr int16_t kCashSuffix = 9;

// The quote of a purchase (the sale quote follows it in proportion) or of a
// sale; a zero quantity gives no price and a zero divisor makes both quotes the price.
void OfferQuoteUpdate(QLMCompte& compte, const Operation& op)
{
    CPResourceSet* titres = compte.GetTitresSet();
    const double quantity = op.Get(Operation::quantity);
    const double montant = op.Get(Operation::montant);
    if (!titres || CPAmountIsZero(quantity) || CPAmountIsZero(montant))
        return;
    const ResID id = op.Get(Operation::titre);
    Titre titre;
    if (!titres->TryReadResource(id, &titre, sizeof(titre)))
        return;
    // Taken without sign, since the amount of a sale is negative: -1500 for 10 gives 150.
    const double price = std::fabs(montant / quantity);
    const bool purchase = montant > 0;
    const double quote = titre.Get(purchase ? Titre::coursAchat : Titre::coursVente);
    const double other = titre.Get(purchase ? Titre::coursVente : Titre::coursAchat);
    // No question when the quote already equals the price.
    if (CPAmountIsZero(price - quote))
        return;
    Str255 name;
    Str255 question;
    titres->GetResourceName(id, name);
    CPReplaceCaretParams(CPGetIndString(kQuestionsList, kQuoteQuestion, question), name, nullptr);
    if (!CPAskYesNo(question))
        return;
    // Keeps the ratio between the two quotes: purchase 100, sale 98 and a new price of 110 give a
    // sale quote of 107.80. When the quotes are equal, or the one traded at is zero, both become
    // 110.
    const double follows = CPAmountIsZero(quote) || CPAmountIsZero(quote - other) ? price : price * other / quote;
    titre.Set(purchase ? Titre::coursVente : Titre::coursAchat, follows);
    titre.Set(purchase ? Titre::coursAchat : Titre::coursVente, price);
    titres->WriteResource(id, &titre, sizeof(titre));
}

// An account holding only securities operations answers false, and then no cash operation is
// offered.
bool HoldsCashOperation(QLMCompte& compte)
{
    Operation op;
    uint32_t position = 0;
    for (bool more = compte.GetFirstOperation(op, position); more; more = compte.GetNextOperation(op, position))
        if (op.Get(Operation::isATitre) == 0)
            return true;
    return false;
}

// The cash operation of a securities operation without transfer, when asked for.
bool OfferCashOperation(QLMCompteAction& action, const Operation& op)
{
    QLMCompte& compte = action.GetCompte();
    // A transfer already has its other side, so it gets no cash operation.
    if (op.Get(Operation::virementId) != 0 || !HoldsCashOperation(compte) ||
        !CPAskYesNoFromList(kQuestionsList, kCashQuestion))
        return false;
    // Starts as a full copy, so date and mode carry over; then the securities fields are cleared
    // and the amounts reversed. A purchase of 1500 becomes a cash operation of -1500.
    Operation cash = op;
    CPPString label(op.Text(Operation::libelle));
    label.Append(CPPString(kTextsList, kCashSuffix));
    cash.SetText(Operation::libelle, label.View());
    cash.Set(Operation::isATitre, 0);
    cash.Set(Operation::titre, 0);
    cash.Set(Operation::quantity, 0.0);
    cash.Set(Operation::montant, -op.Get(Operation::montant));
    cash.Set(Operation::montantTva, -op.Get(Operation::montantTva));
    uint32_t id = 0;
    action.AddOperation(cash, id);
    return true;
}

} // namespace

// Each turn of the outer loop enters one operation, until the user cancels. True means that at
// least one was stored, even if a later dialog was cancelled.
bool QLMEnterOperations(QLMCompteAction& action, bool titres, ResID predefinie)
{
    QLMCompte& compte = action.GetCompte();
    bool added = false;
    for (;;) {
        QLMOperationDialogRun run;
        InitOperationForCompte(run.operation, compte, titres);
        run.startPredefinie = predefinie;
        // The predefined operation fills only the first entry; the next ones start blank.
        predefinie = 0;
        bool validated = RunOperationDialog(compte, run);
        // A date the lock refuses: the same record again.
        while (validated && !action.CanAddOperation(run.operation, true))
            validated = RunOperationDialog(compte, run);
        if (!validated)
            break;
        // Fills in run.operationId, which all the following steps use.
        action.AddOperation(run.operation, run.operationId);
        QLMApplyChequierMove(compte, run);
        added = true;
        bool stop = false;
        while (run.wantsSousOperations) {
            if (AddRequestedSousOperations(action, run, true, true))
                QLMOfferSousOperationsTva(action, run.operationId);
            // Sub-operations have changed the stored record; without this read the next change
            // would write the old values back over it.
            compte.ReadOperation(run.operationId, run.operation);
            run.isNew = false;
            if (!RunOperationDialog(compte, run)) {
                // The operation is already stored, so cancelling here ends the entry without
                // removing it, and the closing steps below still run.
                stop = true;
                break;
            }
            action.ChangeOperation(run.operationId, run.operation, true);
            QLMApplyChequierMove(compte, run);
        }
        Finish(action, run.operationId, run.tvaLines);
        Operation op;
        // Read once more because Finish can change it, and the cash question depends on its
        // transfer id.
        compte.ReadOperation(run.operationId, op);
        // The quote is proposed only when no cash operation was made.
        if (op.Get(Operation::isATitre) != 0 && !OfferCashOperation(action, op))
            OfferQuoteUpdate(compte, op);
        if (stop)
            break;
    }
    return added;
}

QLMCompteAddOperationsAction::QLMCompteAddOperationsAction(QLMCompte& compte, bool titres)
    : QLMCompteAction(kNewList, 2, kNewList, 1, compte), fTitres(titres)
{
}

bool QLMCompteAddOperationsAction::DoChanges() { return QLMEnterOperations(*this, fTitres, 0); }

QLMCompteAddSsOperationAction::QLMCompteAddSsOperationAction(QLMCompte& compte, uint32_t operationId)
    : QLMCompteAction(kNewList, 4, kNewList, 3, compte), fOperationId(operationId)
{
}

bool QLMCompteAddSsOperationAction::DoChanges()
{
    // With nothing added there is no change to report and the VAT question is skipped.
    if (QLMEnterSousOperations(*this, fOperationId, false) == 0)
        return false;
    QLMOfferSousOperationsTva(*this, fOperationId);
    return true;
}

// ---- Editing ----

QLMCompteEditOperationAction::QLMCompteEditOperationAction(QLMCompte& compte, uint32_t operationId,
                                                           int16_t& navigation)
    : QLMCompteAction(kNewList, 6, kNewList, 5, compte), fOperationId(operationId), fNavigation(navigation)
{
}

// Each accepted dialog is stored at once, and the loop goes on while sub-operations are asked for.
// Cancelling a later round keeps what earlier rounds stored, and the VAT and transfer steps run
// once at the end.
bool QLMCompteEditOperationAction::DoChanges()
{
    QLMCompte& compte = GetCompte();
    Operation before;
    compte.ReadOperation(fOperationId, before);
    QLMOperationDialogRun run;
    run.isNew = false;
    run.operationId = fOperationId;
    run.operation = before;
    QLMTVALines lines;
    const bool hasLines = compte.GetTVALines(fOperationId, lines);
    run.multipleTva = hasLines;
    if (hasLines)
        run.tvaLines = lines;
    run.navigation = fNavigation;
    run.hasNavigation = true;
    bool changed = false;
    while (RunOperationDialog(compte, run)) {
        // Handed back to the caller through the reference, even when the change itself is then
        // refused.
        fNavigation = run.navigation;
        // On refusal the dialog opens again with the values as the user left them.
        if (!CanChangeOperation(before, run.operation, true))
            continue;
        ChangeOperation(fOperationId, run.operation, true);
        QLMApplyChequierMove(compte, run);
        changed = true;
        if (!run.wantsSousOperations)
            break;
        if (AddRequestedSousOperations(*this, run, true, false))
            QLMOfferSousOperationsTva(*this, fOperationId);
        compte.ReadOperation(fOperationId, run.operation);
        // The next check has to compare with what is stored now, not with the record as it was
        // first opened.
        before = run.operation;
    }
    // When the dialog has switched multiple VAT off, an empty list is passed and no lines are
    // applied.
    if (changed)
        Finish(*this, fOperationId, run.multipleTva ? run.tvaLines : QLMTVALines());
    return changed;
}

QLMCompteEditSsOperationAction::QLMCompteEditSsOperationAction(QLMCompte& compte, uint32_t operationId,
                                                               uint32_t sousOperationId)
    : QLMCompteAction(kNewList, 8, kNewList, 7, compte), fOperationId(operationId), fSousOperationId(sousOperationId)
{
}

bool QLMCompteEditSsOperationAction::DoChanges()
{
    QLMCompte& compte = GetCompte();
    Operation op;
    compte.ReadOperation(fOperationId, op);
    SousOperation s;
    compte.ReadSousOperation(fSousOperationId, s);
    // The dialog edits s in place; a cancel leaves the stored record alone.
    if (!Dialogs() || !Dialogs()->RunSousOperationDialog(compte, QLMSousOperationDialogMode{false, false, 0}, op, s))
        return false;
    ChangeSousOperation(fOperationId, s, fSousOperationId, false);
    return true;
}

// ---- Deleting ----

QLMCompteDeleteOperationAction::QLMCompteDeleteOperationAction(QLMCompte& compte, uint32_t operationId)
    : QLMCompteAction(kDeleteList, 3, kDeleteList, 2, compte), fOperationId(operationId)
{
}

// The question comes before the bracket, so a refusal opens no group of changes. Unlike deletion
// from a detail list, this also removes the counterpart of a transfer.
bool QLMCompteDeleteOperationAction::DoChanges()
{
    if (!QLMConfirmDeletion())
        return false;
    QLMCompte& compte = GetCompte();
    QLMCompteChangesBracket bracket(compte);
    Operation op;
    compte.ReadOperation(fOperationId, op);
    if (!CanDeleteOperation(op, true))
        return false;
    QLMDeleteOperationWhole(*this, fOperationId, op, true);
    return true;
}

QLMCompteDeleteSousOperationAction::QLMCompteDeleteSousOperationAction(QLMCompte& compte, uint32_t operationId,
                                                                       uint32_t sousOperationId)
    : QLMCompteAction(kDeleteList, 3, kDeleteList, 2, compte), fOperationId(operationId),
      fSousOperationId(sousOperationId)
{
}

// Deletes one sub-operation and leaves its operation in place.
bool QLMCompteDeleteSousOperationAction::DoChanges()
{
    if (!QLMConfirmDeletion())
        return false;
    QLMCompteChangesBracket bracket(GetCompte());
    DeleteSousOperation(fOperationId, fSousOperationId, true);
    return true;
}
