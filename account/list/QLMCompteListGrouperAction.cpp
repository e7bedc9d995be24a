/*
 * Merges the selected operations into one that holds them as sub-operations. The selection is
 * first summed and checked, then a dialog settles the label, date and mode. After that the records
 * change inside one bracket: the others are turned into parts and deleted, the receiving operation
 * is changed or created, and the parts are added under it. Parts must be collected before the
 * deletion, since they are read from the account.
 */
#include "account/list/QLMCompteListGrouperAction.h"

#include "account/QLMCompteEditActions.h"
#include "account/QLMCompteServices.h"
#include "account/QLMCompteStrings.h"
#include "account/list/QLMCompteList.h"
#include "core/CPAlerts.h"
#include "core/CPMoney.h"
#include "core/CPPString.h"
#include "core/CPPlatformUtils.h"
#include "core/CPStringLists.h"
#include "records/CPRecordDates.h"

#include <string>
#include <vector>

namespace {

constexpr int16_t kMixedPointage = 49; // list 353
constexpr int16_t kGroupLabel = 50;    // list 353: "Groupement d'opérations"

// The clearing date the account estimates for a date and mode, or the date.
CPDate EstimatedPointe(QLMCompte& compte, CPDate date, ResID mode, double total)
{
    // Mode 0 stands for no mode and has no estimate. The third argument carries the sign: a total
    // of -50 passes 0, while 0 or 50 passes 1.
    CPDate estimated = 0;
    if (mode != 0 && compte.GetModeDate(date, mode, total < 0 ? 0 : 1, estimated) && estimated != 0)
        return estimated;
    return date;
}

} // namespace

// The sums add to what the object already holds, so gather into a fresh one. An empty selection
// beeps and returns false, which assures the caller of at least one id.
bool QLMGatheredOperations::Gather(const QLMCompteListAction& action)
{
    ids = action.GetRecordedOperations();
    if (ids.empty()) {
        CPBeep();
        return false;
    }
    for (uint32_t id : ids) {
        Operation op;
        action.GetCompte().ReadOperation(id, op);
        const double amount = op.Get(Operation::montant);
        montant += amount;
        montantTva += op.Get(Operation::montantTva);
        const int16_t mois = op.Get(Operation::mois);
        // Months are summed as a running count, year * 12 + month, so that an average can cross
        // the end of a year. The year is the one that puts the month nearest to the operation's
        // date.
        months += int64_t(YearOfNearestMonth(mois, op.Get(Operation::date))) * 12 + mois;
        const bool cleared = op.Get(Operation::status) == kOpPointe;
        // Both flags can end up true; that is how DoChanges recognises a mixed selection.
        someCleared = someCleared || cleared;
        someNotCleared = someNotCleared || !cleared;
        someExpense = someExpense || amount < 0;
    }
    return true;
}

int16_t QLMGatheredOperations::MeanMonth() const
{
    if (ids.empty())
        return 0;
    // December 2023 counts 24288 and February 2024 counts 24290; their mean, 24289, gives January.
    // Division drops any fraction, so two neighbouring months give the earlier one.
    const int64_t mean = months / int64_t(ids.size());
    // Taking 1 off before the remainder and adding it after keeps December at 12: 24288 gives 11,
    // then 12, where a plain remainder would give 0.
    return int16_t((mean - 1) % 12 + 1);
}

void QLMCollectAsSousOperations(QLMCompte& compte, const Operation& op, bool vat, std::vector<SousOperation>& out)
{
    const std::string label(op.TextView(Operation::libelle));
    // What the sub-operations leave uncovered becomes a part of its own, so the parts add up to
    // the whole operation: 100 with sub-operations of 60 and 30 gives 10, 60 and 30. One that is
    // fully split gives no extra part.
    const double uncovered = op.Get(Operation::montant) - op.Get(Operation::montantSousOp);
    const double uncoveredVat = op.Get(Operation::montantTva) - op.Get(Operation::montantTvaSousOp);
    // With vat set, a VAT remainder alone is enough to make a part, even if its amount is zero.
    if (!CPAmountIsZero(uncovered) || (vat && !CPAmountIsZero(uncoveredVat))) {
        SousOperation part;
        InitSousOperationFromOperation(part, op);
        part.SetText(SousOperation::libelle, std::string_view(label));
        part.Set(SousOperation::montant, uncovered);
        part.Set(SousOperation::montantTva, uncoveredVat);
        out.push_back(part);
    }
    SousOperation s;
    uint32_t position = 0;
    for (bool more = compte.GetFirstSousOperation(op, s, position); more;
         more = compte.GetNextSousOperation(op, s, position)) {
        SousOperation copy = s;
        // The operation disappears afterwards, so its label goes in front of each sub-operation's:
        // "Courses" and "Pain" give "Courses/Pain".
        copy.SetText(SousOperation::libelle, std::string_view(label + "/" + std::string(s.TextView(SousOperation::libelle))));
        out.push_back(copy);
    }
}

void QLMDeleteGathered(QLMCompteAction& action, const std::vector<uint32_t>& ids)
{
    // The ids must leave out the receiving operation. Each record is read just before its
    // deletion, so it is passed as it then stands.
    for (uint32_t id : ids) {
        Operation op;
        action.GetCompte().ReadOperation(id, op);
        QLMDeleteOperationWhole(action, id, op, false);
    }
}

// ---------------------------------------------------------------------------

QLMCompteListGrouperAction::QLMCompteListGrouperAction(QLMCompteList& list)
    : QLMCompteListAction(kQLMListActionsUndoList, 39, kQLMListActionsUndoList, 38, list)
{
}

bool QLMCompteListGrouperAction::DoChanges()
{
    QLMCompte& compte = GetCompte();
    QLMGatheredOperations gathered;
    if (!gathered.Gather(*this))
        return false;
    Str255 libelle;
    GetAppListString(kQLMDialogTextsList, kGroupLabel, libelle);
    CPDate date = GetList().GetToday();
    std::vector<Operation> ops(gathered.ids.size());
    for (size_t i = 0; i < ops.size(); ++i)
        compte.ReadOperation(gathered.ids[i], ops[i]);
    // The mode they share, none when they differ; an operation with
    // sub-operations proposes its own label, mode and date instead.
    ResID mode = ops.front().Get(Operation::mode);
    // Once the mode falls to 0 it stays there: modes 3, 5, 3 give 0 at the second, and the third
    // differs from 0 as well.
    for (const Operation& op : ops)
        if (op.Get(Operation::mode) != mode)
            mode = 0;
    int32_t withSousOps = 0;
    uint32_t receiver = 0;
    for (size_t i = 0; i < ops.size(); ++i) {
        // When several have sub-operations, the last one's label, mode and date are proposed.
        if (ops[i].Get(Operation::sousOpsNbr) <= 0)
            continue;
        CPCopyPString(ops[i].Text(Operation::libelle), libelle);
        mode = ops[i].Get(Operation::mode);
        date = ops[i].Get(Operation::date);
        receiver = gathered.ids[i];
        ++withSousOps;
    }
    // Refused before the dialog opens and before any record changes. Past this point the
    // operations are all cleared or all not cleared.
    if (gathered.someCleared && gathered.someNotCleared) {
        CPShowAlertFromList(kQLMDialogTextsList, kMixedPointage);
        return false;
    }
    QLMCompteDialogs* dialogs = QLMGetCompteDialogs();
    if (!dialogs || !dialogs->RunGrouperDialog(compte, libelle, date, mode))
        return false;
    // Only a single operation with sub-operations can receive the others. With none or several, 0
    // asks for a new operation and all the selected ones become parts.
    if (withSousOps != 1)
        receiver = 0;

    bool changed = false;
    {
        // The inner block ends the bracket before the list is searched for the row below.
        QLMCompteChangesBracket bracket(compte);
        std::vector<uint32_t> others;
        std::vector<SousOperation> parts;
        for (uint32_t id : gathered.ids) {
            // The receiver keeps its record and its own sub-operations, so it is neither collected
            // nor deleted.
            if (id == receiver)
                continue;
            Operation op;
            compte.ReadOperation(id, op);
            QLMCollectAsSousOperations(compte, op, true, parts);
            others.push_back(id);
        }
        QLMDeleteGathered(*this, others);
        changed = !others.empty();

        Operation op;
        if (receiver != 0)
            compte.ReadOperation(receiver, op);
        else
            InitOperationForCompte(op, compte, false);
        op.SetText(Operation::libelle, libelle);
        op.Set(Operation::date, date);
        op.Set(Operation::mode, mode);
        // The gathered totals already include the receiver's own amount, so they replace it and
        // are not added to it.
        op.Set(Operation::montant, gathered.montant);
        op.Set(Operation::montantTva, gathered.montantTva);
        // A receiver keeps its status and month. A new operation takes the status its members
        // share and their mean month.
        if (receiver == 0) {
            op.Set(Operation::status, uint8_t(gathered.someNotCleared ? kOpEngage : kOpPointe));
            op.Set(Operation::mois, gathered.MeanMonth());
        }
        // A receiver already cleared keeps its clearing date; in the other cases the date is
        // estimated from the date and mode chosen in the dialog.
        if (op.Get(Operation::status) != kOpPointe || receiver == 0)
            op.Set(Operation::datePointe, EstimatedPointe(compte, date, mode, gathered.montant));
        // In the second case the add fills receiver with the new id, which the sub-operations and
        // the row search below depend on.
        if (receiver != 0)
            ChangeOperation(receiver, op, true);
        else
            AddOperation(op, receiver);
        // A new operation is made again by Redo: its sub-operations follow it.
        const bool follows = withSousOps != 1;
        for (SousOperation& part : parts) {
            uint32_t added = 0;
            AddSousOperation(receiver, part, added, follows);
            changed = true;
        }
    }
    uint32_t row = 0;
    // There may be no view, or the operation may have no row in the list; the selection is then
    // left alone and the grouping stands.
    if (QLMCompteListViewLink* view = GetList().GetListView(); view && GetList().FindOperationRow(receiver, row)) {
        view->SelectRows({row});
        view->ScrollToRow(row);
    }
    return changed;
}
