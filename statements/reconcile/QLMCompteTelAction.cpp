/*
 * Changes the downloaded lines and the account's operations together, as actions that can be
 * undone. An action copies both selections when it is built, and DoChanges runs the subclass's
 * DoTel on those copies. Operation edits go through the QLMCompteAction calls, while line
 * removals, marks and the pointed sum are logged as they happen, so that a DoTel that returns
 * false or throws has them taken back. Undo plays that log backwards and Redo finds the lines
 * again by id. The module's card mode (consulting, pointing or neither) decides which dates and
 * statuses are written and whether a line leaves the list.
 */
#include "statements/reconcile/QLMCompteTelAction.h"

#include "account/QLMCompteEditActions.h"
#include "account/QLMDocTemplateChooser.h"
#include "core/CPAlerts.h"
#include "core/CPFileUtils.h"
#include "core/CPMoney.h"
#include "core/CPPString.h"
#include "core/CPPlatformUtils.h"
#include "core/CPStringLists.h"
#include "core/CPUnicode.h"
#include "documents/QLM3Compte.h"
#include "documents/QLMCompteModesSet.h"
#include "records/CategorieRecords.h"
#include "statements/reconcile/QLMCompteTel.h"

#include <cmath>

namespace {

// The undo and redo texts sit in pairs, redo first: 1 and 2 for adding, 3 and 4 for deleting, 5
// and 6 for pointing, 7 and 8 for dating. The constructors pass the undo index before the redo
// index.
constexpr int16_t kTextsList = 410;
constexpr int16_t kAlertList = 353;
enum : int16_t {
    kSumsDiffer = 17,
    kSumDiffersFromLine = 18,
    kChangeFromLines = 19,
    kChangeFromLine = 20,
    kPiecesDiffer = 21,
    kAlreadyAdded = 98,
};
// The label of an error pair, before the operation's.
constexpr const char* kErrorLabel = "Erreur de règlement sur ";
// Amounts are doubles, so sums such as 0.1 + 0.2 miss 0.3 by a tiny error; anything closer than
// this counts as the same amount.
constexpr double kSame = 0.0001;
// Applies to the whole label, prefix included, so a long operation label loses its end.
constexpr int16_t kLabelLength = 99;

bool Equal(double a, double b) { return a - b > -kSame && a - b < kSame; }

// An amount within the tolerance of zero has no sign here, so a zero on either side gives false.
bool SameSign(double a, double b) { return (a < -kSame && b < -kSame) || (a > kSame && b > kSame); }

// The VAT lines of the dialog, then the counterpart of a transfer.
void FinishEntry(QLMCompteAction& action, uint32_t id, const QLMTVALines& lines)
{
    // The order matters: the VAT lines are applied to the stored operation first, and the
    // operation is read afterwards so that the write for the transfer does not put back values
    // from before them.
    QLMCompte& compte = action.GetCompte();
    if (lines.GetCount() > 0)
        action.ApplyTVALines(id, lines);
    Operation op;
    compte.ReadOperation(id, op);
    if (compte.UpdateVirement(id, op, true, false, true, true))
        action.ChangeOperation(id, op, true);
}

// With no dialogs installed this returns false, which the callers treat exactly as a cancelled
// dialog.
bool RunEntryDialog(QLMCompte& compte, QLMOperationDialogRun& run)
{
    QLMCompteDialogs* dialogs = QLMGetCompteDialogs();
    return dialogs && dialogs->RunOperationDialog(compte, run);
}

// The card of the outstanding mode when it is one of the card modes.
bool ValidCard(QLMCompteTel& module, ResID& out)
{
    // out receives the stored mode even when the result is false, so callers must test the result
    // before using it.
    QLMCompteInternetPrefs prefs;
    module.ReadInternetPrefs(prefs);
    out = prefs.Get(QLMCompteInternetPrefs::encoursMode);
    return out != 0 && module.GetCartes().HasResource(out);
}

// The date that the outstanding card's mode gives for this date, or the date itself when the mode
// gives none.
CPDate DeferredDate(QLMCompteTel& module, CPDate date)
{
    QLMCompteInternetPrefs prefs;
    module.ReadInternetPrefs(prefs);
    CPDate out = 0;
    if (module.GetTelCompte().GetModeDate(date, prefs.Get(QLMCompteInternetPrefs::encoursMode), 0, out))
        return out;
    return date;
}

} // namespace

// ---------------------------------------------------------------- base

QLMCompteTelAction::QLMCompteTelAction(int16_t undoList, int16_t undoIndex, int16_t redoList, int16_t redoIndex,
                                       QLMCompteTel& module)
    : QLMCompteAction(undoList, undoIndex, redoList, redoIndex, module.GetTelCompte()), fModule(module)
{
    // Copies, not references: DoTel removes lines from the module while it loops over these, and
    // Undo needs them to select the same lines again.
    for (int32_t i : module.GetSelectedLineIndexes())
        fSelectedLines.push_back(module.GetShownLines()[size_t(i)]);
    for (int32_t j : module.GetSelectedRowIndexes())
        fSelectedRows.push_back(module.GetRows()[size_t(j)]);
}

// A false result and an exception both roll back the line changes already made, so a half-done run
// leaves neither missing lines nor a wrong pointed sum. A DoTel that stops early but wants to keep
// its work must therefore return true.
bool QLMCompteTelAction::DoChanges()
{
    bool done = false;
    try {
        done = DoTel();
    } catch (...) {
        UndoLineChanges();
        throw;
    }
    if (!done)
        UndoLineChanges();
    return done;
}

void QLMCompteTelAction::UndoLineChanges()
{
    // Last change first, so that each recorded index is used on the list as it stood just after
    // that change.
    for (auto it = fLineChanges.rbegin(); it != fLineChanges.rend(); ++it) {
        if (it->kind == 1)
            fModule.RestoreTelLine(it->index);
        else
            fModule.SetMarkedAdded(it->index, false);
    }
    // Unlike Undo, this empties the log and zeroes the sum: the action did not take place, so
    // nothing may be left to replay.
    fLineChanges.clear();
    fModule.AddToPointedSum(-fPointedChange);
    fPointedChange = 0;
}

// Adds up what this action contributed, so that undo can subtract one total and leave alone what
// other actions put in the module's sum.
void QLMCompteTelAction::ChangePointedSum(double amount)
{
    fModule.AddToPointedSum(amount);
    fPointedChange += amount;
}

void QLMCompteTelAction::RemoveLine(const QLMInternetDataItem& line)
{
    // Both keys are kept because they serve different ways: the index for putting the line back,
    // the id for finding it again in Redo.
    fLineChanges.push_back({1, fModule.RemoveTelLine(line), line.id});
}

void QLMCompteTelAction::MarkLineAdded(const QLMInternetDataItem& line)
{
    const int32_t index = fModule.SetMarkedAddedById(line, true);
    fModule.NotifyLinesChanged();
    fLineChanges.push_back({2, index, line.id});
}

// The log and fPointedChange are kept, since Redo needs them. The line selection is emptied before
// the list changes and set again at the end.
bool QLMCompteTelAction::Undo()
{
    fModule.SelectLineIndexes({});
    for (auto it = fLineChanges.rbegin(); it != fLineChanges.rend(); ++it) {
        if (it->kind == 1)
            fModule.RestoreTelLine(it->index);
        else
            fModule.SetMarkedAdded(it->index, false);
    }
    fModule.AddToPointedSum(-fPointedChange);
    const bool undone = QLMCompteAction::Undo();
    // The selections come back last, because the rows can only be matched once the base class has
    // restored the operations.
    fModule.SelectLines(fSelectedLines);
    fModule.SelectRows(fSelectedRows);
    return undone;
}

bool QLMCompteTelAction::Redo()
{
    // By id: the places in the shown lines move as each line comes back.
    for (QLMCompteTelActionItem& change : fLineChanges) {
        // Positions are 1-based and 0 means that no line has this id any more; such a change is
        // passed over and the others are still redone.
        const int32_t position = fModule.FindLinePosition(change.lineId);
        if (position == 0)
            continue;
        // A copy, because the removal below edits the list it was read from.
        const QLMInternetDataItem line = fModule.GetLines()[size_t(position - 1)];
        // The index is refreshed because the next Undo will use it, and the line may not be
        // removed from the same place as the first time.
        if (change.kind == 1)
            change.index = fModule.RemoveTelLine(line);
        else
            fModule.SetMarkedAdded(position, true);
    }
    fModule.AddToPointedSum(fPointedChange);
    return QLMCompteAction::Redo();
}

// ---------------------------------------------------------------- add

QLMInternetAddDataAction::QLMInternetAddDataAction(QLMCompteTel& module, bool direct)
    : QLMCompteTelAction(kTextsList, 2, kTextsList, 1, module), fDirect(direct)
{
}

// Works on an operation that is already stored under run.operationId. Each turn adds
// sub-operations, by hand or from a predefined list, then shows the dialog again, and the loop
// goes on while the dialog leaves wantsSousOperations set. False means that the dialog shown again
// was cancelled; the operation and its sub-operations stay.
bool QLMInternetAddDataAction::EnterSousOperations(QLMOperationDialogRun& run)
{
    QLMCompte& compte = GetCompte();
    while (run.wantsSousOperations) {
        bool added = false;
        if (run.byHand) {
            added = QLMEnterSousOperations(*this, run.operationId, true) > 0;
        } else if (CPResourceSet* lists = compte.GetPredSsOpsSet(); lists && run.predefinie != 0) {
            CPArray_T<int16_t> ids;
            if (lists->ReadArrayResource(run.predefinie, ids))
                added = compte.MakeSousOperationsFromPredefinies(*this, run.operationId, ids, true);
        }
        if (added)
            QLMOfferSousOperationsTva(*this, run.operationId);
        // Entering sub-operations can change the stored operation, so the dialog must start from
        // the stored state rather than from the copy in run.
        compte.ReadOperation(run.operationId, run.operation);
        run.isNew = false;
        // The operation shown again may go on to more sub-operations.
        run.wantsSousOperations = true;
        if (!RunEntryDialog(compte, run))
            return false;
        ChangeOperation(run.operationId, run.operation, true);
        QLMApplyChequierMove(compte, run);
    }
    return true;
}

// Makes one operation per selected line, in order. Outside the card modes the line's own date is
// used; consulting uses the card's deferred date and ends with status 1; pointing uses the debit
// line's date and ends with status 2.
bool QLMInternetAddDataAction::DoTel()
{
    QLMCompteTel& module = GetModule();
    QLM3Compte& compte = module.GetTelCompte();
    if (GetSelectedLines().empty())
        return false;
    QLMCompteInternetPrefs prefs;
    module.ReadInternetPrefs(prefs);
    const bool consulting = module.IsConsultingOutstanding();
    const bool pointing = module.IsPointingOutstanding();
    ResID card = 0;
    const bool validCard = ValidCard(module, card);
    bool added = false;
    for (const QLMInternetDataItem& line : GetSelectedLines()) {
        QLMOperationDialogRun run;
        InitOperation(run.operation);
        module.MakeOperationFromLine(line, run.operation);
        Operation& op = run.operation;
        if (!consulting && !pointing) {
            op.Set(Operation::datePointe, line.date);
            if (prefs.Get(QLMCompteInternetPrefs::defaultActionPointer))
                op.Set(Operation::status, uint8_t(2));
        } else if (consulting) {
            // This only warns: the line is still turned into an operation after the alert.
            if (line.markedAdded) {
                Str255 text;
                CPGetIndString(kAlertList, kAlreadyAdded, text);
                CPReplaceParam(text, '1', line.label);
                CPShowAlert(text);
            }
            op.Set(Operation::datePointe, DeferredDate(module, line.date));
            if (validCard)
                op.Set(Operation::mode, card);
        } else {
            op.Set(Operation::datePointe, module.GetDebitLineDate());
            op.Set(Operation::status, uint8_t(2));
            if (validCard)
                op.Set(Operation::mode, card);
        }
        // The dialog's "Sous-opération" is enabled by this leave, which the steps after it take.
        run.wantsSousOperations = true;
        // A cancel stops the run but keeps the lines handled before it. With three lines and a
        // cancel on the third, added is true and the first two stay; a cancel on the first returns
        // false.
        if (!fDirect && !RunEntryDialog(compte, run))
            return added;
        // Set again after the dialog because op refers to run.operation, which the dialog may have
        // edited, and a card mode imposes its status.
        if (consulting)
            op.Set(Operation::status, uint8_t(1));
        else if (pointing)
            op.Set(Operation::status, uint8_t(2));
        AddOperation(op, run.operationId);
        QLMApplyChequierMove(compte, run);
        added = true;
        // A cancel among the sub-operations ends the whole run: the operation just added is
        // completed and kept, its line stays in the list, and the lines after it are not handled.
        if (!fDirect && !EnterSousOperations(run)) {
            FinishEntry(*this, run.operationId, run.tvaLines);
            return true;
        }
        FinishEntry(*this, run.operationId, run.tvaLines);
        // Read back because the VAT lines, the sub-operations and the transfer may have altered
        // the operation since it was added.
        Operation stored;
        compte.ReadOperation(run.operationId, stored);
        if (consulting) {
            Mode mode;
            // The line is removed for a valid card without a separate statement. With releveSepare
            // set, or without a valid card, it stays and is marked as added. A mode that cannot be
            // read counts as not separate.
            const bool separate = validCard && module.GetCartes().TryReadResource(card, &mode, sizeof mode) &&
                                  mode.Get(Mode::releveSepare);
            if (validCard && !separate)
                RemoveLine(line);
            else
                MarkLineAdded(line);
        } else if (pointing) {
            // The sign is reversed, so a purchase of -25.40 raises the pointed sum by 25.40.
            ChangePointedSum(-stored.Get(Operation::montant));
            RemoveLine(line);
        } else if (stored.Get(Operation::status) == 2 || prefs.Get(QLMCompteInternetPrefs::deleteAfterDater)) {
            RemoveLine(line);
        }
    }
    return true;
}

// ---------------------------------------------------------------- delete

QLMInternetDeleteDataAction::QLMInternetDeleteDataAction(QLMCompteTel& module)
    : QLMCompteTelAction(kTextsList, 4, kTextsList, 3, module)
{
}

// The lines go first and the search runs on what is left, so a deleted line cannot be proposed as
// the next match.
bool QLMInternetDeleteDataAction::DoTel()
{
    if (GetSelectedLines().empty())
        return false;
    for (const QLMInternetDataItem& line : GetSelectedLines())
        RemoveLine(line);
    GetModule().FindFirstMatch(true);
    return true;
}

// ---------------------------------------------------------------- validate

QLMInternetValidateAction::QLMInternetValidateAction(int16_t undoIndex, int16_t redoIndex, QLMCompteTel& module,
                                                     Mode mode)
    : QLMCompteTelAction(kTextsList, undoIndex, kTextsList, redoIndex, module), fMode(mode)
{
}

// The four pointing variants share the same menu texts and DoTel; they differ only in how a gap
// between one line and one operation is settled.
QLMInternetPointerAction::QLMInternetPointerAction(QLMCompteTel& module)
    : QLMInternetValidateAction(6, 5, module, kPointer)
{
}
QLMInternetPointerWithFraisAction::QLMInternetPointerWithFraisAction(QLMCompteTel& module)
    : QLMInternetValidateAction(6, 5, module, kFrais)
{
}
QLMInternetPointerWithAcompteAction::QLMInternetPointerWithAcompteAction(QLMCompteTel& module)
    : QLMInternetValidateAction(6, 5, module, kAcompte)
{
}
QLMInternetPointerWithErreurAction::QLMInternetPointerWithErreurAction(QLMCompteTel& module)
    : QLMInternetValidateAction(6, 5, module, kErreur)
{
}
QLMInternetDaterAction::QLMInternetDaterAction(QLMCompteTel& module) : QLMInternetValidateAction(8, 7, module, kDater)
{
}

// Settles a difference between a single line and a single operation, as fMode asks. False abandons
// the action. The frais, acompte and erreur modes do it by adding or splitting operations and
// leave both flags alone; plain pointing and dating set the flags for DoTel to apply.
bool QLMInternetValidateAction::OneLineOneOperation(const QLMInternetDataItem& line, double lines, double operations,
                                                    bool& changeAmount, bool& changePiece)
{
    QLMCompteTel& module = GetModule();
    QLM3Compte& compte = module.GetTelCompte();
    const double difference = lines - operations;
    Operation selected;
    const uint32_t selectedPosition = module.PositionOfRow(GetSelectedRows().front(), &selected);
    if (selectedPosition == 0)
        return false;
    const uint8_t newStatus = module.IsConsultingOutstanding() ? 1 : 2;
    switch (fMode) {
    // Adds a pair that cancels out, so the account's total does not move. For a line of -52.30 and
    // an operation of -50.00, the error entry is -2.30 and makes up the line's amount with the
    // operation, while the counterpart of +2.30 keeps status 0.
    case kErreur: {
        if (!SameSign(lines, operations)) {
            CPBeep();
            return false;
        }
        Operation error;
        InitOperation(error);
        // The prefix is UTF-8 in the source and is converted before being joined to the
        // operation's text, so the length limit applies to the converted form.
        Str255 prefix;
        CPUTF8StringToPString(kErrorLabel, prefix);
        std::string label = std::string(CPPStringView(prefix)) + std::string(selected.TextView(Operation::libelle));
        if (label.size() > size_t(kLabelLength))
            label.resize(kLabelLength);
        error.SetText(Operation::libelle, label);
        error.Set(Operation::montant, difference);
        error.Set(Operation::status, newStatus);
        error.Set(Operation::date, line.date);
        error.Set(Operation::datePointe, line.date);
        error.Set(Operation::mois, CPGetMonth(line.date));
        error.Set(Operation::tiers, selected.Get(Operation::tiers));
        // Copied before AddOperation receives the error entry, so it starts from the values set
        // here; only the amount and the status then differ.
        Operation counterpart = error;
        uint32_t id = 0;
        AddOperation(error, id);
        counterpart.Set(Operation::montant, -difference);
        counterpart.Set(Operation::status, uint8_t(0));
        AddOperation(counterpart, id);
        return true;
    }
    // A part payment must have the operation's sign and be strictly smaller in size: a line of -40
    // against an operation of -100 passes, -120 against -100 beeps. DoTel reads the operation
    // again afterwards, so it works on the result of the split.
    case kAcompte: {
        const bool debits = lines < -kSame && operations < -kSame && lines > operations + kSame;
        const bool credits = lines > kSame && operations > kSame && lines < operations - kSame;
        if (!debits && !credits) {
            CPBeep();
            return false;
        }
        uint32_t rest = 0;
        return SplitOperation(selectedPosition, 0, nullptr, 0, 0, lines, rest);
    }
    // The difference becomes an operation of its own, offered in the dialog: a line of 97.50
    // against an operation of 100.00 proposes -2.50. Cancelling adds nothing and abandons the
    // pointing too.
    case kFrais: {
        if (!SameSign(lines, operations)) {
            CPBeep();
            return false;
        }
        QLMOperationDialogRun run;
        InitOperation(run.operation);
        run.operation.Set(Operation::montant, difference);
        run.operation.Set(Operation::status, newStatus);
        run.operation.Set(Operation::date, line.date);
        run.operation.Set(Operation::datePointe, line.date);
        run.operation.Set(Operation::mois, CPGetMonth(line.date));
        if (!RunEntryDialog(compte, run))
            return false;
        AddOperation(run.operation, run.operationId);
        QLMApplyChequierMove(compte, run);
        FinishEntry(*this, run.operationId, run.tvaLines);
        return true;
    }
    case kDater:
    case kPointer:
        // Refusing the new amount abandons the action, whereas answering no about the piece number
        // below only keeps the operation's own number. That question is skipped while pointing an
        // outstanding.
        if (!CPAskOkCancelFromList(kAlertList, kChangeFromLine))
            return false;
        changeAmount = true;
        if (!module.IsPointingOutstanding() &&
            CPPStringView(selected.Text(Operation::noCheque)) != CPPStringView(line.reference))
            changePiece = CPAskYesNoFromList(kAlertList, kPiecesDiffer);
        return true;
    }
    return false;
}

// Compares the two totals, settles any difference, then writes the operations and lastly the
// lines. The questions and refusals come before the writing loop, so declining leaves the selected
// operations as they were.
bool QLMInternetValidateAction::DoTel()
{
    QLMCompteTel& module = GetModule();
    QLM3Compte& compte = module.GetTelCompte();
    QLMCompteInternetPrefs prefs;
    module.ReadInternetPrefs(prefs);
    const size_t nL = GetSelectedLines().size();
    const size_t nO = GetSelectedRows().size();
    if (nL == 0 || nO == 0)
        return false;
    const int16_t decimals = module.QLMCompteTelBase::GetDecimals();
    double lines = 0;
    for (const QLMInternetDataItem& line : GetSelectedLines())
        lines += line.amount;
    double operations = 0;
    for (const QLMStdListData& row : GetSelectedRows()) {
        Operation op;
        // One selected operation that no longer exists refuses the whole action, since the total
        // would be wrong without it.
        if (module.PositionOfRow(row, &op) == 0)
            return false;
        operations += op.Get(Operation::montant);
    }
    // Summing doubles leaves tiny remainders, so both totals are brought to the account's decimals
    // before they are compared.
    lines = CPRoundToDecimals(decimals, lines);
    operations = CPRoundToDecimals(decimals, operations);
    const QLMInternetDataItem& first = GetSelectedLines().front();
    bool changeAmount = false;
    bool changePiece = false;
    // Unequal totals can only be settled onto one operation. Several operations are refused,
    // whether against one line or several. Several lines against one operation offer their total
    // as its amount: 30.00 and 20.50 against 50.00 give 50.50. One line against one operation
    // depends on the mode.
    if (!Equal(lines, operations)) {
        if (nL >= 2 && nO >= 2) {
            CPShowAlertFromList(kAlertList, kSumsDiffer);
            return false;
        }
        if (nO >= 2) {
            CPShowAlertFromList(kAlertList, kSumDiffersFromLine);
            return false;
        }
        if (nL >= 2) {
            if (!CPAskOkCancelFromList(kAlertList, kChangeFromLines))
                return false;
            changeAmount = true;
        } else if (!OneLineOneOperation(first, lines, operations, changeAmount, changePiece)) {
            return false;
        }
    }
    const bool consulting = module.IsConsultingOutstanding();
    const bool pointing = module.IsPointingOutstanding();
    for (const QLMStdListData& row : GetSelectedRows()) {
        Operation op;
        // Looked up again rather than kept from the first loop, because settling the difference
        // may have added or split operations in between.
        const uint32_t position = module.PositionOfRow(row, &op);
        if (position == 0)
            continue;
        if (fMode != kDater) {
            if (pointing) {
                op.Set(Operation::datePointe, module.GetDebitLineDate());
                ChangePointedSum(-op.Get(Operation::montant));
            } else if (!consulting) {
                op.Set(Operation::datePointe, first.date);
            }
            op.Set(Operation::status, uint8_t(2));
        } else if (consulting) {
            op.Set(Operation::datePointe, DeferredDate(module, first.date));
        } else if (!pointing) {
            op.Set(Operation::datePointe, first.date);
        }
        // Set only when a single operation is selected, so the lines' total is never written to
        // several operations.
        if (changeAmount) {
            op.Set(Operation::montant, lines);
            const ResID tva = op.Get(Operation::tva);
            // The net amount is rounded and the VAT takes the remainder, so the two add up to the
            // total. For 100.00 with a computed VAT of 16.6667, the net rounds to 83.33 and the
            // VAT becomes 16.67.
            if (CPResourceSet* rates = compte.GetTauxTVASet(); tva != 0 && rates && rates->HasResource(tva))
                op.Set(Operation::montantTva,
                       lines - CPRoundToDecimals(decimals, lines - compte.ComputeTva(tva, false, lines)));
        }
        if (changePiece)
            op.SetText(Operation::noCheque, CPPStringView(first.reference));
        op.SetText(Operation::releve, std::string_view("@"));
        ChangeOperation(position, op, true);
    }
    // Dated lines may stay in the list, where a search from the start could stop on them again;
    // the search then goes on from the selection. Once the lines are removed, it can start from
    // the top.
    if (fMode != kDater || prefs.Get(QLMCompteInternetPrefs::deleteAfterDater)) {
        for (const QLMInternetDataItem& line : GetSelectedLines())
            RemoveLine(line);
        module.FindFirstMatch(true);
    } else {
        module.FindNextMatchFromSelection(true);
    }
    return true;
}

// ---------------------------------------------------------------- shows

QLMInternetShowNoteAction::QLMInternetShowNoteAction(QLMCompteTel& module) : QLMCompteTelAction(0, 0, 0, 0, module) {}

bool QLMInternetShowNoteAction::DoTel()
{
    QLM3Compte& compte = GetModule().GetTelCompte();
    for (const QLMStdListData& row : GetSelectedRows()) {
        const uint32_t position = GetModule().PositionOfRow(row);
        if (position == 0)
            continue;
        // A row of kind 2 is a sub-operation: the position is that of the operation holding it,
        // and the sub-operation's id picks the note.
        if (row.kind == 2)
            compte.ShowSousOperationNote(position, row.subOperationId);
        else
            compte.ShowOperationNote(position);
    }
    // Showing changes nothing, so the action reports that nothing was done, even when notes were
    // shown.
    return false;
}

QLMInternetShowEnclosureAction::QLMInternetShowEnclosureAction(QLMCompteTel& module, bool open)
    : QLMCompteTelAction(0, 0, 0, 0, module), fOpen(open)
{
}

// Gathers the files of all the selected rows first, so that they are opened or revealed in a
// single call. Rows whose operation is gone or whose enclosure cannot be resolved are left out,
// and the list may reach that call empty.
bool QLMInternetShowEnclosureAction::DoTel()
{
    QLM3Compte& compte = GetModule().GetTelCompte();
    std::vector<CPFileSpec> files;
    for (const QLMStdListData& row : GetSelectedRows()) {
        CPFileSpec file;
        const uint32_t position = GetModule().PositionOfRow(row);
        if (position == 0)
            continue;
        const bool found = row.kind == 2 ? compte.ResolveSousOperationEnclosure(position, row.subOperationId, file,
                                                                               false, nullptr, nullptr, 0)
                                         : compte.ResolveOperationEnclosure(position, file, false, nullptr, nullptr,
                                                                            0);
        if (found)
            files.push_back(file);
    }
    if (fOpen)
        QLMOpenDocumentsOrSay(files);
    else
        QLMRevealOrSayWhere(files);
    return false;
}
