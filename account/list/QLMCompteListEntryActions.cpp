/*
 * Enters and copies operations for the account's list. Each action takes its subject from the
 * recorded rows or from its constructor, lets dialogs complete the records, and adds them through
 * the action's own Add and Change methods. A copied operation is added first; its note, enclosure
 * and sub-operations follow, because each of them needs the id that the add gives back. The
 * transfer comes last, on a fresh reading of the copy.
 */
#include "account/list/QLMCompteListEntryActions.h"

#include "account/QLMCompteEditActions.h"
#include "account/QLMSmallNoteHandler.h"
#include "account/list/QLMCompteList.h"
#include "account/list/QLMCompteListFactory.h"
#include "account/list/QLMListRow.h"
#include "core/CPAlerts.h"
#include "core/CPDate.h"
#include "core/CPPString.h"
#include "core/CPStringLists.h"

#include <vector>

namespace {

constexpr int16_t kQuestionsList = 353;
constexpr int16_t kMonthsQuestion = 99;

// Looked up again at each use. It may be null, and the two copy methods treat that like a
// cancelled dialog.
QLMCompteDialogs* Dialogs() { return QLMGetCompteDialogs(); }

// The month moved forward by d months, 1 to 12.
int16_t MoveMonth(int16_t month, int16_t d)
{
    // One subtraction is enough for a month of 1 to 12, since the caller's shift is 0 to 11:
    // November moved by 3 gives 14, then 2; December moved by 11 gives 23, then 11.
    int16_t moved = int16_t(month + d);
    if (moved > 12)
        moved = int16_t(moved - 12);
    // A sum of 12 passes the test above unchanged, so 0 is reached only when month and shift add
    // up to 0.
    return moved == 0 ? 12 : moved;
}

// The first place of the former month's name in the label, ignoring case and
// accents, takes the new month's name.
void RenameMonth(SousOperation& s, int16_t former, int16_t month)
{
    Str255 label;
    Str255 oldName;
    Str255 newName;
    CPCopyPString(s.Text(SousOperation::libelle), label);
    CPGetMonthName(former, oldName);
    CPGetMonthName(month, newName);
    // Places count from 1, and 0 means that the label doesn't hold the name; it is then left as it
    // is.
    const int16_t at = CPFindInPString(label, oldName, false);
    if (at == 0)
        return;
    // With "Loyer mars" and the former name "mars", the place is 7: the first 6 characters are
    // kept, the new name is added, and the copy resumes at 7 - 1 + 4 = 10, here the end of the
    // label. Element 0 of a Pascal string is its length.
    const std::string_view text = CPPStringView(label);
    std::string renamed(text.substr(0, size_t(at - 1)));
    renamed += CPPStringView(newName);
    renamed += text.substr(size_t(at - 1 + oldName[0]));
    // The new name can be longer than the former one, so the result is cut to 99 characters.
    s.SetText(SousOperation::libelle, std::string_view(renamed).substr(0, std::min<size_t>(renamed.size(), 99)));
}

} // namespace

// ---- New operations

QLMCompteListAddOperationsAction::QLMCompteListAddOperationsAction(QLMCompteList& list, bool titres,
                                                                   ResID predefinie)
    : QLMCompteListAction(QLMGetListActionTexts("QLMCompteListAddOperationsAction"), list), fTitres(titres),
      fPredefinie(predefinie)
{
}

bool QLMCompteListAddOperationsAction::DoChanges() { return QLMEnterOperations(*this, fTitres, fPredefinie); }

// ---- New sub-operations

QLMCompteListAddSsOperationAction::QLMCompteListAddSsOperationAction(QLMCompteList& list, ResID preset)
    : QLMCompteListAction(QLMGetListActionTexts("QLMCompteListAddSsOperationAction"), list), fPreset(preset)
{
}

bool QLMCompteListAddSsOperationAction::DoChanges()
{
    // Only the first recorded row counts, however many are selected; with none there is nothing to
    // add to.
    if (GetRecordedRows().GetCount() == 0)
        return false;
    ListDataItem row;
    GetRecordedRows().GetItem(1, row);
    // These three row types lead to an operation that can receive sub-operations. Any other type
    // ends the action with no change.
    const uint8_t type = ListRowType(row);
    if (type != kListRowOperation && type != kListRowSousOperation && type != kListRowRemainder)
        return false;
    const uint32_t opId = ListRowOperation(row);
    // Zero means that nothing was entered, and the VAT offer below is then skipped.
    if (QLMEnterSousOperations(*this, opId, false, fPreset) == 0)
        return false;
    // Made once, after the sub-operations are in. Whatever comes of the offer, the action reports
    // a change.
    QLMOfferSousOperationsTva(*this, opId);
    return true;
}

// ---- Copies

QLMCompteListDuplicateAction::QLMCompteListDuplicateAction(QLMCompteList& list)
    : QLMCompteListAction(QLMGetListActionTexts("QLMCompteListDuplicateAction"), list)
{
}

bool QLMCompteListDuplicateAction::DoChanges()
{
    // A sub-operation of an operation copied whole is not copied again.
    std::vector<ListDataItem> rows;
    // This relies on an operation's row coming before those of its sub-operations. With operation
    // 12, its sub-operation 1, then sub-operation 4 of operation 15, two rows are kept: 12, and
    // sub-operation 4.
    uint32_t lastOperation = 0;
    for (uint32_t i = 1; i <= GetRecordedRows().GetCount(); ++i) {
        ListDataItem row;
        GetRecordedRows().GetItem(i, row);
        const uint8_t type = ListRowType(row);
        if (type == kListRowOperation) {
            lastOperation = ListRowFirst(row);
            rows.push_back(row);
        } else if (type == kListRowSousOperation && ListRowSecond(row) != lastOperation) {
            rows.push_back(row);
        }
    }
    bool copied = false;
    for (const ListDataItem& row : rows) {
        const bool done = ListRowType(row) == kListRowOperation ? DuplicateOperation(ListRowFirst(row))
                                                                : DuplicateSousOperation(ListRowSecond(row), ListRowFirst(row));
        // A cancel ends the whole run but keeps the copies already made: stopping at the third of
        // five leaves two, and the action still returns true.
        if (!done)
            break;
        copied = true;
    }
    return copied;
}

bool QLMCompteListDuplicateAction::DuplicateSousOperation(uint32_t opId, uint32_t sousOpId)
{
    QLMCompte& compte = GetCompte();
    Operation op;
    compte.ReadOperation(opId, op);
    SousOperation copy;
    compte.ReadSousOperation(sousOpId, copy);
    copy.Set(SousOperation::note, 0); // the original's stays its own
    if (!Dialogs() || !Dialogs()->RunSousOperationDialog(compte, QLMSousOperationDialogMode{true, true, 0}, op, copy))
        return false;
    // The add fills in the new id, which the note needs as its destination; the note therefore
    // can't be copied earlier.
    uint32_t newId = 0;
    AddSousOperation(opId, copy, newId, false);
    CopyNote(opId, sousOpId, opId, newId);
    return true;
}

bool QLMCompteListDuplicateAction::DuplicateOperation(uint32_t opId)
{
    QLMCompte& compte = GetCompte();
    Operation original;
    compte.ReadOperation(opId, original);
    // The draft lives inside the run, and copy is a reference to it, so what the dialog changes
    // there is what gets added below.
    QLMOperationDialogRun run;
    run.isDuplicate = true;
    Operation& copy = run.operation;
    copy = original;
    const CPDate today = CPGetCurrentDate();
    // The header is changed apart and must be set back for the copy to lose the original's data
    // id.
    CompteDataHeader header = copy.Get(Operation::header);
    header.Set(CompteDataHeader::dataID, 0);
    copy.Set(Operation::header, header);
    copy.Set(Operation::date, today);
    copy.Set(Operation::mois, CPGetMonth(today));
    // No sub-operation exists under the copy yet, so their count and totals start at zero;
    // CopySousOperations adds them further down.
    copy.Set(Operation::sousOpsNbr, 0);
    copy.Set(Operation::montantSousOp, 0.0);
    copy.Set(Operation::montantTvaSousOp, 0.0);
    // The piece, cheque and statement references, the transfer's ids and keys, the note and the
    // enclosure belong to the original. Note and enclosure are given to the copy again below, as
    // its own.
    copy.SetText(Operation::noPiece, std::string_view(""));
    copy.SetText(Operation::noCheque, std::string_view(""));
    copy.SetText(Operation::releve, std::string_view(""));
    copy.Set(Operation::virementId, 0);
    copy.Set(Operation::virementKey, 0);
    copy.Set(Operation::virementTargetKey, 0);
    copy.Set(Operation::note, 0);
    copy.Set(Operation::pj, 0);
    // A copy of a cleared operation starts as kOpEngage; any other status is kept.
    if (copy.Get(Operation::status) == kOpPointe)
        copy.Set(Operation::status, kOpEngage);
    // Read with the original's id, since the copy has none before it is added.
    run.multipleTva = compte.GetTVALines(opId, run.tvaLines);
    if (!Dialogs() || !Dialogs()->RunOperationDialog(compte, run))
        return false;
    uint32_t copyId = 0;
    AddOperation(copy, copyId);
    // Reached only once the dialog is confirmed, so a cancel applies no such move.
    QLMApplyChequierMove(compte, run);
    CopyNote(opId, 0, copyId, 0);
    CPFileSpec enclosure;
    // The file is found through the original and attached to the copy anew, instead of reusing the
    // enclosure value cleared above.
    if (compte.ResolveOperationEnclosure(opId, enclosure, false, nullptr, nullptr, 0))
        compte.SetOperationEnclosure(copyId, enclosure);
    CopySousOperations(original, copyId);
    // Read again because the steps since the add, CopyNote among them, write to the stored record.
    // Changing it from the older draft would lose the note's id.
    Operation made;
    compte.ReadOperation(copyId, made);
    if (compte.UpdateVirement(copyId, made, true, false, true, true))
        ChangeOperation(copyId, made, true);
    return true;
}

void QLMCompteListDuplicateAction::CopyNote(uint32_t opId, uint32_t sousOpId, uint32_t copyOpId,
                                            uint32_t copySousOpId)
{
    QLMCompte& compte = GetCompte();
    // The kind follows the original while the branch below follows the copy, so callers must give
    // both sub-operation ids or leave both at 0.
    const OSType kind = sousOpId ? kQLMNoteSousOperation : kQLMNoteOperation;
    QLMSmallNoteText note;
    QLMSmallNoteInfos infos;
    if (!compte.GetNote(kind, opId, sousOpId, note, infos))
        return;
    // The account stores the note and writes its id into the record itself:
    // the record goes back as it was, then takes the id through the action.
    if (copySousOpId != 0) {
        SousOperation before, after;
        compte.ReadSousOperation(copySousOpId, before);
        compte.SetNote(kind, copyOpId, copySousOpId, note, infos);
        compte.ReadSousOperation(copySousOpId, after);
        // This goes through the account and not the action, so that the action's single change
        // leads from the record without the note's id to the record with it.
        compte.ChangeSousOperation(copyOpId, before, copySousOpId);
        ChangeSousOperation(copyOpId, after, copySousOpId, false);
    } else {
        Operation before, after;
        compte.ReadOperation(copyOpId, before);
        compte.SetNote(kind, copyOpId, 0, note, infos);
        compte.ReadOperation(copyOpId, after);
        compte.ChangeOperation(copyOpId, before);
        ChangeOperation(copyOpId, after, false);
    }
}

void QLMCompteListDuplicateAction::CopySousOperations(const Operation& original, uint32_t copyId)
{
    QLMCompte& compte = GetCompte();
    Operation copy;
    compte.ReadOperation(copyId, copy);
    // The remainder keeps the sign in C++, hence the added 12: from November to February, 2 - 11
    // is -9, which becomes 3. The copy's month is read from the account because the dialog may
    // have changed it.
    const int16_t shift = int16_t(((copy.Get(Operation::mois) - original.Get(Operation::mois)) % 12 + 12) % 12);
    // Gathered first: adding moves the walk.
    std::vector<SousOperation> subs;
    SousOperation s;
    uint32_t position = 0;
    for (bool more = compte.GetFirstSousOperation(original, s, position); more;
         more = compte.GetNextSousOperation(original, s, position))
        subs.push_back(s);
    // The question comes last in the test, so it is asked only if there are sub-operations and the
    // month differs. One answer holds for all of them.
    const bool moveMonths =
        !subs.empty() && shift != 0 && CPAskYesNoFromList(kQuestionsList, kMonthsQuestion);
    for (SousOperation& sub : subs) {
        // The original's note and enclosure values are dropped, and no CopyNote follows here,
        // unlike in DuplicateSousOperation.
        sub.Set(SousOperation::note, 0);
        sub.Set(SousOperation::pj, 0);
        if (moveMonths) {
            const int16_t former = sub.Get(SousOperation::mois);
            const int16_t month = MoveMonth(former, shift);
            sub.Set(SousOperation::mois, month);
            // The label needs the former month as well, which is why it was read before the field
            // was overwritten.
            RenameMonth(sub, former, month);
        }
        uint32_t id = 0;
        AddSousOperation(copyId, sub, id, false);
    }
}
