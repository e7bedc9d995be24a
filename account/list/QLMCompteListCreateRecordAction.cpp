/*
 * Turns the first selected row of the register into a reusable record, either predefined or
 * automatic, with undo and redo. Each DoChanges reads the source row, asks for a name, fills a
 * record held as a member, and hands its bytes to AddAndEdit. The base class reaches the right set
 * and bytes through GetRecordSet and GetRecord, so AddAndEdit, Undo and Redo serve both kinds of
 * action. The member record and the chosen name must outlive DoChanges, because Redo adds the
 * record again from them.
 */
#include "account/list/QLMCompteListCreateRecordAction.h"

#include "account/QLMCompteStrings.h"
#include "account/list/QLMCompteList.h"
#include "core/CPAlerts.h"
#include "core/CPPlatformUtils.h"
#include "records/CPRecordDates.h"
#include "records/Operation.h"
#include "records/OperationAuto.h"
#include "storage/CPResourceSet.h"

#include <cmath>
#include <cstring>

namespace {

constexpr int16_t kMoisOfOwnDate = -2;
constexpr uint8_t kUnitWeeks = 4;
constexpr uint8_t kUnitMonths = 5;

// Keeps the sign that AmountText drops: -12.5 gives 0, while 12.5 and 0 both give 1.
uint8_t DebCredOf(double amount) { return amount < 0 ? 0 : 1; }

} // namespace

QLMCompteListCreateRecordAction::QLMCompteListCreateRecordAction(int16_t undoIndex, int16_t redoIndex,
                                                                 QLMCompteList& list)
    : QLMCompteAction(kQLMListActionsUndoList, undoIndex, kQLMListActionsUndoList, redoIndex, list.GetCompte()),
      fList(list)
{
}

bool QLMCompteListCreateRecordAction::GetFirstSelectedRow(ListDataItem& out) const
{
    QLMCompteListViewLink* view = fList.GetListView();
    if (!view)
        return false;
    std::vector<uint32_t> selected;
    view->GetSelectedRows(selected);
    // Row numbers start at 1, so 0 is refused, as is a number past the end of the list; GetRow is
    // then called only with a row that exists.
    if (selected.empty() || selected.front() < 1 || selected.front() > fList.CountRows())
        return false;
    out = fList.GetRow(selected.front());
    return true;
}

bool QLMCompteListCreateRecordAction::AskName(int16_t question, ConstStringPtr proposed)
{
    Str255 answer;
    // The first byte of a Pascal string is its length, hence the +1: a label of 4 characters
    // copies 5 bytes. The copy is needed because the prompt writes its answer over the proposed
    // text, which belongs to the caller.
    std::memcpy(answer, proposed, size_t(proposed[0]) + 1);
    if (!CPAskTextFromList(kQLMDialogTextsList, question, answer) || answer[0] == 0)
        return false;
    // Reached only with a non-empty answer, so a cancelled prompt leaves the previous name as it
    // was.
    std::memcpy(fName, answer, size_t(answer[0]) + 1);
    return true;
}

StringPtr QLMCompteListCreateRecordAction::AmountText(double amount, StringPtr out) const
{
    const QLMCompteGroup* group = GetCompte().GetGroup();
    // The text carries the magnitude only and the direction goes to debCred: -12.5 is written as
    // 12.5 with debCred 0. Without a group, the amount gets 2 decimals and no thousands separator.
    return CPNumberToPString(out, group ? group->GetDecimals() : 2, group && group->UsesThousandsSeparator(),
                             std::fabs(amount));
}

bool QLMCompteListCreateRecordAction::AddAndEdit(void* record, int32_t size)
{
    CPResourceSet* set = GetRecordSet();
    if (!set)
        return false;
    // The ID is kept so that Undo can find the record again.
    fCreated = set->NewUniqueId();
    set->AddResource(fCreated, fName, record, size);
    // The dialog edits a copy: a cancelled one leaves the record as added.
    std::vector<unsigned char> edited(static_cast<unsigned char*>(record),
                                      static_cast<unsigned char*>(record) + size);
    Str255 name;
    std::memcpy(name, fName, size_t(fName[0]) + 1);
    if (set->RunEditDialog(name, edited.data(), uint32_t(size))) {
        // The buffer passed in is the subclass's member record. Copying the edits back into it, as
        // well as writing them to the set, is what makes a later Redo add the edited values.
        std::memcpy(record, edited.data(), size_t(size));
        set->WriteResource(fCreated, record, size);
    }
    return true;
}

bool QLMCompteListCreateRecordAction::Undo()
{
    CPResourceSet* set = GetRecordSet();
    // Refuses when nothing was added yet or when the record has since left the set, so the index
    // lookup below works on an ID that is present.
    if (!set || fCreated == 0 || !set->HasResource(fCreated))
        return false;
    set->DeleteResourceAt(fCreated, set->GetIndexOfId(fCreated));
    return true;
}

bool QLMCompteListCreateRecordAction::Redo()
{
    CPResourceSet* set = GetRecordSet();
    if (!set)
        return false;
    int32_t size = 0;
    void* record = GetRecord(size);
    // The record comes back under a fresh ID, not its former one. Storing it in fCreated lets the
    // next Undo delete this new copy.
    fCreated = set->NewUniqueId();
    set->AddResource(fCreated, fName, record, size);
    return true;
}

// ---------------------------------------------------------------------------

QLMCompteListPredefinirAction::QLMCompteListPredefinirAction(QLMCompteList& list)
    : QLMCompteListCreateRecordAction(35, 34, list)
{
    InitOpPredefinie(fOpPredefinie, 0);
    InitSousOpPredefinie(fSousOpPredefinie);
}

CPResourceSet* QLMCompteListPredefinirAction::GetRecordSet()
{
    // Depends on fKind, as GetRecord does, and both must test it the same way: otherwise the bytes
    // of one record type would land in the set of the other.
    return fKind == kListRowOperation ? GetCompte().GetOpPredsSet() : GetCompte().GetSsOpPredsSet();
}

void* QLMCompteListPredefinirAction::GetRecord(int32_t& outSize)
{
    if (fKind == kListRowOperation) {
        outSize = int32_t(sizeof(fOpPredefinie));
        return &fOpPredefinie;
    }
    outSize = int32_t(sizeof(fSousOpPredefinie));
    return &fSousOpPredefinie;
}

bool QLMCompteListPredefinirAction::DoChanges()
{
    ListDataItem row;
    if (!GetFirstSelectedRow(row))
        return false;
    QLMCompte& compte = GetCompte();
    Str255 text;
    if (ListRowType(row) == kListRowOperation) {
        Operation op;
        compte.ReadOperation(ListRowFirst(row), op);
        // Asked before any field is filled, so cancelling leaves the member record untouched and
        // adds nothing.
        if (!AskName(kQLMAskNomOpPredefinie, op.Text(Operation::libelle)))
            return false;
        OpPredefinie& r = fOpPredefinie;
        const double montant = op.Get(Operation::montant);
        r.SetText(OpPredefinie::libelle, op.Text(Operation::libelle));
        r.Set(OpPredefinie::debCred, DebCredOf(montant));
        // Answering no here does not cancel the action; it only stores 0. The amount is copied
        // below in both cases.
        r.Set(OpPredefinie::askForMontant, CPAskYesNoFromList(kQLMDialogTextsList, kQLMAskMontantPredefini) ? 1 : 0);
        r.SetText(OpPredefinie::montant, AmountText(montant, text));
        r.Set(OpPredefinie::fictive, 0);
        r.Set(OpPredefinie::tva, op.Get(Operation::tva));
        r.Set(OpPredefinie::mode, op.Get(Operation::mode));
        r.Set(OpPredefinie::categorie, op.Get(Operation::categorie));
        r.Set(OpPredefinie::tiers, op.Get(Operation::tiers));
        r.Set(OpPredefinie::affaire, op.Get(Operation::affaire));
        r.Set(OpPredefinie::affectation, op.Get(Operation::affectation));
        r.Set(OpPredefinie::askForDate, 1);
        r.Set(OpPredefinie::date, op.Get(Operation::date));
        const uint8_t status = op.Get(Operation::status);
        // A cleared operation yields a template with status kOpEngage, so that operations made
        // from it do not start out cleared; other statuses are copied as they are.
        r.Set(OpPredefinie::status, status == kOpPointe ? uint8_t(kOpEngage) : status);
        // The operation's own month is not copied: the fixed marker replaces it. The sub-operation
        // branch below does copy its month.
        r.Set(OpPredefinie::mois, kMoisOfOwnDate);
        r.Set(OpPredefinie::sousOpsID, 0);
    } else if (ListRowType(row) == kListRowSousOperation) {
        SousOperation s;
        compte.ReadSousOperation(ListRowFirst(row), s);
        if (!AskName(kQLMAskNomSousOpPredefinie, s.Text(SousOperation::libelle)))
            return false;
        SousOpPredefinie& r = fSousOpPredefinie;
        const double montant = s.Get(SousOperation::montant);
        r.SetText(SousOpPredefinie::libelle, s.Text(SousOperation::libelle));
        r.Set(SousOpPredefinie::debCred, DebCredOf(montant));
        r.Set(SousOpPredefinie::askForMontant,
              CPAskYesNoFromList(kQLMDialogTextsList, kQLMAskMontantSousOpPredefini) ? 1 : 0);
        r.SetText(SousOpPredefinie::montant, AmountText(montant, text));
        r.Set(SousOpPredefinie::tva, s.Get(SousOperation::tva));
        // Fields about the parent operation are set to 0 here and for opAffectation, since only
        // the sub-operation's own values are taken.
        r.Set(SousOpPredefinie::opCategorie, 0);
        r.Set(SousOpPredefinie::categorie, s.Get(SousOperation::categorie));
        r.Set(SousOpPredefinie::opAffectation, 0);
        r.Set(SousOpPredefinie::affectation, s.Get(SousOperation::affectation));
        r.Set(SousOpPredefinie::tiers, s.Get(SousOperation::tiers));
        r.Set(SousOpPredefinie::affaire, s.Get(SousOperation::affaire));
        r.Set(SousOpPredefinie::mois, s.Get(SousOperation::mois));
    } else {
        // Rows of other types end here, before a name is asked or a record added.
        return false;
    }
    // Must be set before GetRecord and AddAndEdit, which pick the record and its set from it. Undo
    // and Redo rely on the same value later.
    fKind = ListRowType(row);
    int32_t size = 0;
    void* record = GetRecord(size);
    return AddAndEdit(record, size);
}

// ---------------------------------------------------------------------------

QLMCompteListAutomatiserAction::QLMCompteListAutomatiserAction(QLMCompteList& list)
    : QLMCompteListCreateRecordAction(37, 36, list)
{
    InitOperationAuto(fOperationAuto, 0);
}

CPResourceSet* QLMCompteListAutomatiserAction::GetRecordSet() { return GetCompte().GetOpAutosSet(); }

void* QLMCompteListAutomatiserAction::GetRecord(int32_t& outSize)
{
    outSize = int32_t(sizeof(fOperationAuto));
    return &fOperationAuto;
}

bool QLMCompteListAutomatiserAction::DoChanges()
{
    ListDataItem row;
    // Unlike the predefined action, this one accepts operations only; a selected sub-operation row
    // makes it return false.
    if (!GetFirstSelectedRow(row) || ListRowType(row) != kListRowOperation)
        return false;
    Operation op;
    GetCompte().ReadOperation(ListRowFirst(row), op);
    if (!AskName(kQLMAskNomOpAuto, op.Text(Operation::libelle)))
        return false;
    OperationAuto& r = fOperationAuto;
    const double montant = op.Get(Operation::montant);
    Str255 text;
    // The source operation already covers its own date, so the next one falls a month later: 15
    // March gives 15 April.
    r.Set(OperationAuto::next, CPDateAdd(op.Get(Operation::date), 1, kUnitMonths));
    r.Set(OperationAuto::periode, 1);
    r.Set(OperationAuto::periodeUnit, kUnitMonths);
    // These three fields go together: early creation is switched on, with a lead of 2 in units of
    // weeks. They are starting values that the edit dialog can still change.
    r.Set(OperationAuto::createBefore, 1);
    r.Set(OperationAuto::before, 2);
    r.Set(OperationAuto::beforeUnit, kUnitWeeks);
    r.SetText(OperationAuto::libelle, op.Text(Operation::libelle));
    r.Set(OperationAuto::debCred, DebCredOf(montant));
    r.SetText(OperationAuto::montant, AmountText(montant, text));
    r.Set(OperationAuto::tva, op.Get(Operation::tva));
    r.Set(OperationAuto::mode, op.Get(Operation::mode));
    r.Set(OperationAuto::categorie, op.Get(Operation::categorie));
    r.Set(OperationAuto::tiers, op.Get(Operation::tiers));
    r.Set(OperationAuto::affaire, op.Get(Operation::affaire));
    r.Set(OperationAuto::affectation, op.Get(Operation::affectation));
    r.Set(OperationAuto::mois, kMoisOfOwnDate);
    int32_t size = 0;
    void* record = GetRecord(size);
    // GetRecord returned the member itself, so edits accepted in the dialog end up in
    // fOperationAuto.
    return AddAndEdit(record, size);
}
