/*
 * Settles or reconciles the kept operations that are not yet cleared. Both actions gather those
 * operations with their total, let a dialog decide the details, then change the operations one by
 * one, each in its own changes bracket and only if the lock allows it. An amount changed in the
 * dialog applies only when a single operation is concerned, and its VAT follows through a shared
 * helper. Settling goes on to write the payment file, update the counter and send notices, in that
 * order. Reconciling takes its date and statement from the list's settings, which the dialog
 * fills.
 */
#include "account/list/QLMCompteListReglerAction.h"

#include "account/QLMCompteServices.h"
#include "account/QLMCompteStrings.h"
#include "account/list/QLMCompteList.h"
#include "account/list/QLMCompteListAcompteAction.h"
#include "core/CPMoney.h"
#include "core/CPPString.h"
#include "storage/CPResourceSet.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

// The kept operation rows whose operation is not cleared, with the sum of their amounts.
struct Uncleared {
    // The ids keep the order of the recorded operations; total is the plain sum of their signed
    // amounts.
    std::vector<uint32_t> ids;
    double total = 0;
    ResID firstMode = 0;
    CPDate firstPointe = 0;
};

Uncleared GatherUncleared(const QLMCompteListAction& action)
{
    Uncleared out;
    for (uint32_t id : action.GetRecordedOperations()) {
        Operation op;
        action.GetCompte().ReadOperation(id, op);
        if (op.Get(Operation::status) == kOpPointe)
            continue;
        // Relies on the id being pushed at the end of the loop: the list is empty only for the
        // first uncleared operation, even when that one has no date to give.
        if (out.ids.empty())
            out.firstPointe = GetOperationPointeDate(op);
        // The first mode that is set, which need not belong to the first operation: modes 0, 4 and
        // 7 give 4.
        if (out.firstMode == 0)
            out.firstMode = op.Get(Operation::mode);
        out.total += op.Get(Operation::montant);
        out.ids.push_back(id);
    }
    return out;
}

// The amount replaced: the VAT follows at the operation's rate when the
// account holds that rate, else it stays as it was.
void SetAmount(QLMCompte& compte, Operation& op, double amount)
{
    op.Set(Operation::montant, amount);
    const ResID tva = op.Get(Operation::tva);
    CPResourceSet* rates = compte.GetTauxTVASet();
    if (tva != 0 && rates && rates->HasResource(tva))
        op.Set(Operation::montantTva, compte.ComputeTva(tva, false, amount));
}

} // namespace

// ---------------------------------------------------------------------------

QLMCompteListReglerAction::QLMCompteListReglerAction(QLMCompteList& list)
    : QLMCompteListAction(kQLMListActionsUndoList, 33, kQLMListActionsUndoList, 32, list)
{
}

// The settle dialog receives the action as a QLMReglementChecks, whose private overrides lead here
// and to the notices check.
bool QLMCompteListReglerAction::CheckPaymentFile(int16_t kind)
{
    return GetList().CheckTeletransmission(GetRecordedRows(), kind, true);
}

bool QLMCompteListReglerAction::CheckPaymentNotices() { return GetList().CheckReglementEmails(GetRecordedRows(), true); }

void QLMCompteListReglerAction::WritePaymentFile(const QLMReglementRun& run)
{
    QLMCompteList& list = GetList();
    const CPArray_T<ListDataItem>& rows = GetRecordedRows();
    // The rows are the recorded ones, not just those settled in this run. A kind outside 1 to 3
    // writes nothing.
    switch (run.fileKind) {
    case 1: list.WriteVirementsFile(run.file, rows, run.number, run.datePointe); break;
    case 2: list.WritePrelevementsFile(run.file, rows, run.number, run.datePointe, run.sequence); break;
    // Bills of exchange are presented today and fall due on the settlement date.
    case 3: list.WriteLCRFile(run.file, rows, run.number, list.GetToday(), run.datePointe); break;
    default: break;
    }
}

void QLMCompteListReglerAction::SendPaymentNotices() { GetList().SendReglementEmails(GetRecordedRows()); }

bool QLMCompteListReglerAction::DoChanges()
{
    QLMCompte& compte = GetCompte();
    // With only cleared operations the dialog still runs: it shows what settling is, and nothing is counted.
    const Uncleared settled = GatherUncleared(*this);
    QLMReglementRun run;
    // Only the figure shown is capped, at 32767; the loop below still goes through every id.
    run.count = int16_t(std::min<size_t>(settled.ids.size(), INT16_MAX));
    run.total = settled.total;
    run.mode = settled.firstMode;
    QLMCompteDialogs* dialogs = QLMGetCompteDialogs();
    if (!dialogs || !dialogs->RunReglementDialog(GetList(), *this, run))
        return false;
    // No clearing date estimated: the operation clears on the settlement date.
    if (run.datePointe == 0)
        run.datePointe = run.date;
    const CPDate pointe = run.datePointe;
    // The amount and the part payment are used for one operation only; with several, each keeps
    // its own amount.
    const bool single = settled.ids.size() == 1;

    bool changed = false;
    // Amounts wait here until the payment file is written, since the counter is to show only
    // settlements that stand.
    std::vector<double> counted;
    for (uint32_t id : settled.ids) {
        QLMCompteChangesBracket bracket(compte);
        Operation op;
        compte.ReadOperation(id, op);
        // Applied twice: to a copy for the lock question, then to the record that is stored.
        auto settle = [&](Operation& record) {
            record.Set(Operation::datePointe, pointe);
            record.Set(Operation::status, uint8_t(kOpEngage));
            record.Set(Operation::mode, run.mode);
            record.SetText(Operation::noCheque, run.number);
        };
        // The copy leaves op as stored, which the check needs as its before state and the split
        // needs as its source.
        Operation after = op;
        settle(after);
        // The lock date is asked before anything is split.
        if (!CanChangeOperation(op, after, true))
            continue;
        // The amount is rewritten only when it differs from the total, so a plain settlement
        // leaves the VAT untouched.
        if (single && !run.acompte) {
            if (!CPAmountsEqual(run.amount, settled.total))
                SetAmount(compte, op, run.amount);
        } else if (single) {
            if (!QLMCanSplitOperation(op)) {
                QLMRefuseSplit();
            } else {
                uint32_t rest = 0;
                if (!SplitOperation(id, 0, nullptr, 0, 0, run.amount, rest))
                    return false;
                // The split has altered the stored operation. Without this second read, the old
                // record would be written back over it with its former amount.
                compte.ReadOperation(id, op);
            }
        }
        settle(op);
        ChangeOperation(id, op, true);
        // Taken after any change or split, so a part payment counts for the part and not for the
        // original amount.
        counted.push_back(op.Get(Operation::montant));
        changed = true;
    }
    // A file that cannot be written raises: Do takes the settlement back,
    // and the counter never showed it.
    if (run.fileWanted && run.fileKind >= 1 && run.fileKind <= 3)
        WritePaymentFile(run);
    for (double amount : counted)
        GetList().AddToReglementCounter(amount);
    if (run.notices)
        SendPaymentNotices();
    return changed;
}

// ---------------------------------------------------------------------------

QLMCompteListPointerAction::QLMCompteListPointerAction(QLMCompteList& list)
    : QLMCompteListAction(kQLMListActionsUndoList, 30, kQLMListActionsUndoList, 29, list)
{
}

bool QLMCompteListPointerAction::DoChanges()
{
    QLMCompte& compte = GetCompte();
    // Despite the variable's name, these are the operations still to be cleared.
    const Uncleared cleared = GatherUncleared(*this);
    // Unlike settling, reconciling has nothing to show without such operations and ends before the
    // dialog.
    if (cleared.ids.empty())
        return false;
    // Starts at the total and may come back changed from the dialog; the comparison in the loop
    // tells whether it was.
    double amount = cleared.total;
    QLMCompteDialogs* dialogs = QLMGetCompteDialogs();
    if (!dialogs || !dialogs->RunPointageDialog(GetList(), cleared.firstPointe, int32_t(cleared.ids.size()), amount,
                                                cleared.total))
        return false;
    // The dialog left its choices in the list's settings.
    const QLMCompteListPrefs& prefs = GetList().GetListPrefs();
    const CPDate date = prefs.Get(QLMCompteListPrefs::pointageDate);
    const bool hide = prefs.Get(QLMCompteListPrefs::pointageRemoveOp) != 0;
    Str255 releve;
    CPSetPString(releve, prefs.TextView(QLMCompteListPrefs::pointageReleve));

    bool changed = false;
    for (uint32_t id : cleared.ids) {
        QLMCompteChangesBracket bracket(compte);
        Operation op;
        compte.ReadOperation(id, op);
        // Kept before any edit, because the lock check compares the two states.
        const Operation before = op;
        // For one operation of 99.90 with 100.00 entered, the operation takes 100.00. With several
        // there is no telling which one should absorb a difference, so none is altered.
        if (cleared.ids.size() == 1 && !CPAmountsEqual(amount, cleared.total))
            SetAmount(compte, op, amount);
        // Without a statement date, each operation clears on its own date.
        op.Set(Operation::datePointe, date != 0 ? date : op.Get(Operation::date));
        op.Set(Operation::status, uint8_t(kOpPointe));
        op.SetText(Operation::releve, releve);
        if (!CanChangeOperation(before, op, true))
            continue;
        ChangeOperation(id, op, true);
        changed = true;
        // Reached only after the change went through, so an operation refused by the lock stays
        // visible.
        if (hide)
            GetList().HideOperation(id);
    }
    return changed;
}
