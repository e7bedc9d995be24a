#include "account/QLMCompteEditActions.h"

#include "core/CPAlerts.h"
#include "core/CPMoney.h"
#include "core/CPStringLists.h"
#include "storage/CPResourceSet.h"

#include <vector>

namespace {

constexpr int16_t kNewList = 408;
constexpr int16_t kDeleteList = 406;
constexpr int16_t kTvaQuestionList = 629;
constexpr int16_t kTvaQuestionItem = 22;
constexpr int16_t kConfirmList = 353;
constexpr int16_t kConfirmItem = 53;

QLMCompteDialogs* Dialogs() { return QLMGetCompteDialogs(); }

bool RunOperationDialog(QLMCompte& compte, QLMOperationDialogRun& run)
{
    return Dialogs() && Dialogs()->RunOperationDialog(compte, run);
}

// Sub-operations by hand or from a predefined operation; whether any was added.
bool AddRequestedSousOperations(QLMCompteAction& action, const QLMOperationDialogRun& run, bool follows,
                                bool predefinedFollows)
{
    QLMCompte& compte = action.GetCompte();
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
    if (lines.GetCount() > 0)
        action.ApplyTVALines(id, lines);
    compte.ReadOperation(id, op);
    if (compte.UpdateVirement(id, op, true, false, true, true))
        action.ChangeOperation(id, op, true);
}

} // namespace

void QLMApplyChequierMove(QLMCompte& compte, QLMOperationDialogRun& run)
{
    const ResID book = run.chequier;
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

int32_t QLMEnterSousOperations(QLMCompteAction& action, uint32_t operationId, bool follows)
{
    QLMCompte& compte = action.GetCompte();
    QLMCompteDialogs* dialogs = Dialogs();
    int32_t added = 0;
    while (dialogs) {
        Operation op;
        compte.ReadOperation(operationId, op);
        SousOperation s;
        InitSousOperationFromOperation(s, op);
        s.Set(SousOperation::montant, op.Get(Operation::montant) - op.Get(Operation::montantSousOp));
        s.Set(SousOperation::montantTva, op.Get(Operation::montantTva) - op.Get(Operation::montantTvaSousOp));
        if (!dialogs->RunSousOperationDialog(compte, true, op, s))
            break;
        uint32_t id = 0;
        action.AddSousOperation(operationId, s, id, follows);
        ++added;
    }
    return added;
}

void QLMOfferSousOperationsTva(QLMCompte& compte, uint32_t operationId)
{
    Operation op;
    compte.ReadOperation(operationId, op);
    if (op.Get(Operation::tva) != 0 ||
        !CPAmountIsZero(op.Get(Operation::montant) - op.Get(Operation::montantSousOp)) ||
        CPAmountIsZero(op.Get(Operation::montantTva) - op.Get(Operation::montantTvaSousOp)))
        return;
    if (!CPAskYesNoFromList(kTvaQuestionList, kTvaQuestionItem))
        return;
    op.Set(Operation::montantTva, op.Get(Operation::montantTvaSousOp));
    compte.ChangeOperation(operationId, op);
}

// ---- Adding operations ----

QLMCompteAddOperationsAction::QLMCompteAddOperationsAction(QLMCompte& compte, bool titres)
    : QLMCompteAction(kNewList, 2, kNewList, 1, compte), fTitres(titres)
{
}

bool QLMCompteAddOperationsAction::DoChanges()
{
    QLMCompte& compte = GetCompte();
    bool added = false;
    for (;;) {
        QLMOperationDialogRun run;
        InitOperationForCompte(run.operation, compte, fTitres);
        if (!RunOperationDialog(compte, run))
            break;
        AddOperation(run.operation, run.operationId);
        QLMApplyChequierMove(compte, run);
        added = true;
        bool stop = false;
        while (run.wantsSousOperations) {
            if (AddRequestedSousOperations(*this, run, true, true))
                QLMOfferSousOperationsTva(compte, run.operationId);
            compte.ReadOperation(run.operationId, run.operation);
            run.isNew = false;
            run.wantsSousOperations = false;
            if (!RunOperationDialog(compte, run)) {
                stop = true;
                break;
            }
            ChangeOperation(run.operationId, run.operation, true);
            QLMApplyChequierMove(compte, run);
        }
        Finish(*this, run.operationId, run.tvaLines);
        if (stop)
            break;
    }
    return added;
}

QLMCompteAddSsOperationAction::QLMCompteAddSsOperationAction(QLMCompte& compte, uint32_t operationId)
    : QLMCompteAction(kNewList, 4, kNewList, 3, compte), fOperationId(operationId)
{
}

bool QLMCompteAddSsOperationAction::DoChanges()
{
    if (QLMEnterSousOperations(*this, fOperationId, false) == 0)
        return false;
    QLMOfferSousOperationsTva(GetCompte(), fOperationId);
    return true;
}

// ---- Editing ----

QLMCompteEditOperationAction::QLMCompteEditOperationAction(QLMCompte& compte, uint32_t operationId,
                                                           int16_t& navigation)
    : QLMCompteAction(kNewList, 6, kNewList, 5, compte), fOperationId(operationId), fNavigation(navigation)
{
}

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
        fNavigation = run.navigation;
        if (!CanChangeOperation(before, run.operation, true))
            continue;
        ChangeOperation(fOperationId, run.operation, true);
        QLMApplyChequierMove(compte, run);
        changed = true;
        if (!run.wantsSousOperations)
            break;
        if (AddRequestedSousOperations(*this, run, true, false))
            QLMOfferSousOperationsTva(compte, fOperationId);
        compte.ReadOperation(fOperationId, run.operation);
        before = run.operation;
        run.wantsSousOperations = false;
    }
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
    if (!Dialogs() || !Dialogs()->RunSousOperationDialog(compte, false, op, s))
        return false;
    ChangeSousOperation(fOperationId, s, fSousOperationId, false);
    return true;
}

// ---- Deleting ----

QLMCompteDeleteOperationAction::QLMCompteDeleteOperationAction(QLMCompte& compte, uint32_t operationId)
    : QLMCompteAction(kDeleteList, 3, kDeleteList, 2, compte), fOperationId(operationId)
{
}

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
    // Gathered first: deleting moves the walk.
    std::vector<uint32_t> subs;
    SousOperation s;
    uint32_t sp = 0;
    for (bool more = compte.GetFirstSousOperation(op, s, sp); more; more = compte.GetNextSousOperation(op, s, sp))
        subs.push_back(sp);
    for (uint32_t sub : subs)
        DeleteSousOperation(fOperationId, sub, true);
    compte.DeleteVirement(fOperationId, op, true, true);
    DeleteOperation(fOperationId);
    return true;
}

QLMCompteDeleteSousOperationAction::QLMCompteDeleteSousOperationAction(QLMCompte& compte, uint32_t operationId,
                                                                       uint32_t sousOperationId)
    : QLMCompteAction(kDeleteList, 3, kDeleteList, 2, compte), fOperationId(operationId),
      fSousOperationId(sousOperationId)
{
}

bool QLMCompteDeleteSousOperationAction::DoChanges()
{
    if (!QLMConfirmDeletion())
        return false;
    QLMCompteChangesBracket bracket(GetCompte());
    DeleteSousOperation(fOperationId, fSousOperationId, true);
    return true;
}
