/*
 * Applies one change to many operations as a single undoable action. Each action asks its
 * question, reads the records by id, writes through the methods of the base action and answers
 * whether anything changed. The ids are fixed before the first write, so rewriting or deleting a
 * record cannot disturb a walk. The changes are made inside a bracket on the account.
 */
#include "account/QLMCompteDetailActions.h"

#include "account/QLMCompteEditActions.h"
#include "core/CPAlerts.h"
#include "core/CPDate.h"
#include "core/CPPlatformUtils.h"
#include "core/CPStringLists.h"
#include "records/CPRecordHeader.h"
#include "storage/CPResourceSet.h"

#include <set>
#include <utility>
#include <vector>

namespace {

constexpr int16_t kDateList = 408;
constexpr CPDate kOneDay = 86400;

// Without the Option key held as the command starts, the question of list 408.
bool Confirm(int16_t item)
{
    if (CPGetCurrentKeyModifiers() & kCPOptionKey)
        return true;
    Str255 text;
    return CPAskOkCancel(CPGetIndString(kDateList, item, text));
}

// After each step of the walk, position is the id of the operation just read.
std::vector<uint32_t> OperationIds(QLMCompte& compte)
{
    std::vector<uint32_t> ids;
    Operation op;
    uint32_t position = 0;
    for (bool more = compte.GetFirstOperation(op, position); more; more = compte.GetNextOperation(op, position))
        ids.push_back(position);
    return ids;
}

// A row can still name a record that has since been deleted, so liveness is tested again just
// before each deletion.
template <class R>
bool IsLive(const R& r)
{
    const CompteDataHeader h = r.Get(R::header);
    return !h.Get(CompteDataHeader::deleted) && h.Get(CompteDataHeader::dataID) != 0;
}

} // namespace

// Keeps its own copy of the rows, so DoChanges does not depend on the caller's array.
QLMCompteDeleteDetailItemsAction::QLMCompteDeleteDetailItemsAction(QLMCompte& compte,
                                                                   const CPArray_T<QLMDetailRowIds>& rows, bool confirm)
    : QLMCompteAction(406, 3, 406, 2, compte), fConfirm(confirm)
{
    for (uint32_t i = 1; i <= rows.GetCount(); ++i) {
        QLMDetailRowIds row;
        rows.GetItem(i, row);
        fRows.AddItem(row);
    }
}

bool QLMCompteDeleteDetailItemsAction::DoChanges()
{
    if (fConfirm && !QLMConfirmDeletion())
        return false;
    QLMCompte& compte = GetCompte();
    QLMCompteChangesBracket bracket(compte);
    // The amount row and the VAT row of one record delete it once.
    std::set<std::pair<uint32_t, uint32_t>> seen;
    std::vector<QLMDetailRowIds> sousRows, opRows;
    for (uint32_t i = 1; i <= fRows.GetCount(); ++i) {
        QLMDetailRowIds row;
        fRows.GetItem(i, row);
        const bool sous = row.kind == kQLMDetailSsOpMontant || row.kind == kQLMDetailSsOpTva;
        const bool operation = row.kind == kQLMDetailOpMontant || row.kind == kQLMDetailOpTva;
        // An operation is keyed with 0 as its second id: kinds 3 and 4 of operation 12 both give
        // (12, 0), and the second insert fails. Rows of any other kind are dropped here.
        if (!(sous || operation) || !seen.insert({row.operationId, sous ? row.sousOperationId : 0}).second)
            continue;
        (sous ? sousRows : opRows).push_back(row);
    }
    // A sub-operation whose operation goes too is deleted with it, so that
    // Undo attaches it to the operation made again.
    std::set<uint32_t> deletedOperations;
    for (const QLMDetailRowIds& row : opRows)
        deletedOperations.insert(row.operationId);
    bool changed = false;
    for (const QLMDetailRowIds& row : sousRows) {
        if (deletedOperations.count(row.operationId))
            continue;
        SousOperation s;
        compte.ReadSousOperation(row.sousOperationId, s);
        if (!IsLive(s))
            continue;
        DeleteSousOperation(row.operationId, row.sousOperationId, false);
        changed = true;
    }
    for (const QLMDetailRowIds& row : opRows) {
        Operation op;
        compte.ReadOperation(row.operationId, op);
        // A refused operation is passed over and the rest go on.
        if (!IsLive(op) || !CanDeleteOperation(op, true))
            continue;
        // With false, the counterpart of a transfer is not deleted along with it.
        QLMDeleteOperationWhole(*this, row.operationId, op, false);
        changed = true;
    }
    return changed;
}

QLMCompteAdjustDatesPointageAction::QLMCompteAdjustDatesPointageAction(QLMCompte& compte)
    : QLMCompteAction(kDateList, 11, kDateList, 10, compte)
{
}

// Works in two passes: the first finds the latest cleared date, the second moves uncleared
// operations past it. With nothing cleared there is no date to measure from, and nothing changes.
bool QLMCompteAdjustDatesPointageAction::DoChanges()
{
    QLMCompte& compte = GetCompte();
    const CPDate now = CPGetCurrentDate();
    QLMCompteChangesBracket bracket(compte);
    if (!Confirm(9))
        return false;
    CPDate last = 0;
    bool any = false;
    for (uint32_t id : OperationIds(compte)) {
        Operation op;
        compte.ReadOperation(id, op);
        // The flag lets the first cleared operation set last whatever its date.
        if (op.Get(Operation::status) == kOpPointe && (!any || GetOperationPointeDate(op) > last)) {
            last = GetOperationPointeDate(op);
            any = true;
        }
    }
    if (!any)
        return false;
    CPResourceSet* modes = compte.GetModesSet();
    bool changed = false;
    for (uint32_t id : OperationIds(compte)) {
        Operation op;
        compte.ReadOperation(id, op);
        bool marked = false;
        // A planned operation that is already due cannot have been cleared yet, so it goes to
        // tomorrow.
        if (op.Get(Operation::status) == kOpPrevu && CPCompareDates(GetOperationPointeDate(op), now, false) <= 0) {
            op.Set(Operation::datePointe, CPDate(now + kOneDay));
            marked = true;
        }
        if (op.Get(Operation::status) != kOpPointe && CPCompareDates(GetOperationPointeDate(op), last, false) <= 0) {
            Mode mode;
            const double montant = op.Get(Operation::montant);
            bool deferred = false;
            if (op.Get(Operation::mode) != 0 && modes &&
                modes->TryReadResource(op.Get(Operation::mode), &mode, sizeof(mode)) && montant != 0.0) {
                // The sign picks the rule, which is why an amount of zero never gets this far.
                const ModeTypeInfo rule = mode.Get(montant < 0 ? Mode::debitModeType : Mode::creditModeType);
                if (rule.Get(ModeTypeInfo::Enabled) && rule.Get(ModeTypeInfo::ModeType) == 2) {
                    // Type 2 is the deferred mode. The date is computed from the last cleared one:
                    // 12 March with stop day 20 and month day 5 gives 5 April. It replaces a move
                    // to tomorrow made above.
                    op.Set(Operation::datePointe, compte.ComputeModeDate(last, rule));
                    deferred = true;
                }
            }
            if (deferred)
                marked = true;
            else if (!marked) {
                // An operation already moved to tomorrow keeps that date; the others go to the day
                // after the last cleared one, 12 March giving 13 March.
                op.Set(Operation::datePointe, CPDate(last + kOneDay));
                marked = true;
            }
        }
        // Written once, after both adjustments, so each operation is changed a single time.
        if (marked) {
            ChangeOperation(id, op, true);
            changed = true;
        }
    }
    return changed;
}

QLMCompteAdjustOpPrevuesAction::QLMCompteAdjustOpPrevuesAction(QLMCompte& compte)
    : QLMCompteAction(kDateList, 16, kDateList, 15, compte)
{
}

// Moves the operation's own date to tomorrow for planned operations whose date is not after now;
// the reconciliation date is not set here.
bool QLMCompteAdjustOpPrevuesAction::DoChanges()
{
    QLMCompte& compte = GetCompte();
    QLMCompteChangesBracket bracket(compte);
    const CPDate now = CPGetCurrentDate();
    if (!Confirm(14))
        return false;
    bool changed = false;
    for (uint32_t id : OperationIds(compte)) {
        Operation op;
        compte.ReadOperation(id, op);
        if (op.Get(Operation::status) != kOpPrevu || CPCompareDates(op.Get(Operation::date), now, true) > 0)
            continue;
        op.Set(Operation::date, CPDate(now + kOneDay));
        ChangeOperation(id, op, true);
        changed = true;
    }
    return changed;
}
