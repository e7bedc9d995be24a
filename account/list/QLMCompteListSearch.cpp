// What the operation list admits: masks ("Montrer..."), the quick search,
// find ("Atteindre...", "Suivant"), and single operations hidden or shown.
#include "account/list/QLMCompteList.h"

#include "account/selection/QLMSelectionMaskEngine.h"
#include "core/CPAlerts.h"
#include "core/CPDate.h"
#include "core/CPMoney.h"
#include "core/CPPString.h"
#include "core/CPUnicode.h"
#include "core/CPPlatformUtils.h"
#include "core/CPStringLists.h"
#include "records/CPRecordDates.h"
#include "storage/CPResourceSet.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_set>

namespace {

constexpr int16_t kDialogTitles = 271;
constexpr int16_t kFindTitle = 14;
constexpr int16_t kMaskTitle = 16;
constexpr size_t kSearchLength = 32;
// Amounts are doubles, so equality is decided by handing their difference to CPAmountIsZero
// instead of using ==.
bool Same(double a, double b) { return CPAmountIsZero(a - b); }

void CopyMask(const QLMSelectionMask& from, QLMSelectionMask& to) { QLMSelectionMask::Copy(from, to); }

// The criteria of a mask for the account, freed when it ends; null when they cannot be built.
class StoredSelection {
public:
    StoredSelection(const QLMSelectionMask& mask, QLMCompte& compte)
    {
        if (!QLMSelectionMaskEngine::BuildRudavaRelection(mask, fHandle, CPNativeDataFormat(), compte))
            fHandle = nullptr;
    }
    ~StoredSelection() { CPDisposeHandle(fHandle); }
    // A copy would hold the same handle and dispose of it a second time.
    StoredSelection(const StoredSelection&) = delete;
    StoredSelection& operator=(const StoredSelection&) = delete;
    Handle Get() const { return fHandle; }

private:
    Handle fHandle = nullptr;
};

bool Matches(QLMCompte& compte, const Operation& op, Handle selection)
{
    return QLMSelectionMaskEngine::MatchOperation(compte, op, selection, CPNativeDataFormat());
}

// Gives 0 for a missing set, an empty name or a name the set does not hold, so callers must treat
// 0 as "nothing found" and never compare it with a record's field.
ResID FindName(CPResourceSet* set, ConstStringPtr name)
{
    return set && name[0] && set->HasNamedResource(name) ? set->GetIdOfName(name) : 0;
}

bool Contains(ConstStringPtr text, ConstStringPtr pattern) { return CPFindInPString(text, pattern, false) != 0; }

// The range test comes before the name lookup, so a record whose month is outside 1 to 12 matches
// no text. The whole name has to be equal; a part of it is not enough.
bool MonthNamed(int16_t month, ConstStringPtr text)
{
    if (month < 1 || month > 12)
        return false;
    Str255 name;
    CPGetMonthName(month, name);
    return CPEqualPStrings(name, text, true);
}

} // namespace

// Rebuilds the rows for the current mask, from the whole account or from the operations now
// listed, depending on the mask's mode. For a list of 3 and 5 and a mask matching 5 and 9: all
// gives 5, 9; add gives 3, 5, 9; narrow gives 5; remove gives 3. The flag built is only ever
// cleared here, so the caller sets it to true beforehand. When the criteria cannot be built, the
// rows, totals and stored operations stay as they were.
void QLMCompteList::BuildMaskRows(std::vector<ListDataItem>& rows, Totals& totals, bool& built)
{
    QLMCompte& compte = GetCompte();
    StoredSelection selection(fMask.Get(), compte);
    if (!selection.Get()) {
        built = false;
        return;
    }
    int16_t kind = fMask.Get().Get(QLMSelectionMask::selectionMode);
    // A mode outside the known range counts as a plain mask over the whole account.
    if (kind < kListMaskAll || kind > kListMaskRemove)
        kind = kListMaskAll;
    // The listed ids are copied out first, in row order and counted from 1; group rows are passed
    // over.
    std::vector<uint32_t> listed;
    for (uint32_t i = 1; i <= fRows.GetCount(); ++i) {
        const ListDataItem row = GetRow(i);
        if (ListRowType(row) == kListRowOperation)
            listed.push_back(ListRowFirst(row));
    }
    // The kept operations gather in a map of their own, so that fOps stays whole while
    // GetOperation is still called for the listed ones.
    std::unordered_map<uint32_t, Operation> keep;
    // The one place where an operation is let in, which keeps the stored copy, the row and the
    // totals in step.
    auto admit = [&](uint32_t id, const Operation& op) {
        keep[id] = op;
        rows.push_back(MakeListRow(kListRowOperation, id, 0));
        totals.Add(op);
    };
    if (kind == kListMaskAll || kind == kListMaskAdd) {
        std::unordered_set<uint32_t> present;
        // In add mode the listed operations stay without being tested, and their ids go into
        // present so that the walk over the account cannot list them twice. In the plain mode
        // present stays empty and bars nothing.
        if (kind == kListMaskAdd)
            for (uint32_t id : listed) {
                admit(id, GetOperation(id));
                present.insert(id);
            }
        Operation op;
        uint32_t id = 0;
        for (bool more = compte.GetFirstOperation(op, id); more; more = compte.GetNextOperation(op, id))
            if (!present.count(id) && Matches(compte, op, selection.Get()))
                admit(id, op);
    } else {
        for (uint32_t id : listed) {
            const Operation op = GetOperation(id);
            // One comparison serves both modes: narrowing keeps the operations that match,
            // removing keeps those that do not.
            if (Matches(compte, op, selection.Get()) == (kind == kListMaskNarrow))
                admit(id, op);
        }
    }
    fOps = std::move(keep);
    fMaskKind = kind;
}

// Reads the typed text once as a date, a number and a name, then tests every operation of the
// account against all these readings; one hit is enough. The walk does not start from the listed
// rows, so a second search does not narrow the first.
void QLMCompteList::BuildSearchRows(std::vector<ListDataItem>& rows, Totals& totals)
{
    QLMCompte& compte = GetCompte();
    ConstStringPtr text = fSearchText;
    const std::string_view t = CPPStringView(text);
    const bool digit = std::any_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; });
    // A typed sign makes the comparison of the main amount strict: "50" finds both 50 and -50,
    // while "-50" finds only -50.
    const bool sign = t.find('-') != std::string_view::npos || t.find('+') != std::string_view::npos;
    CPDate date = 0;
    // Without a slash the text is not tried as a date, so "12" is read only as a number or as
    // text.
    const bool hasDate = digit && t.find('/') != std::string_view::npos && CPPStringToDate(text, date, false);
    double number = 0.0;
    const bool hasNumber = digit && CPPStringToNumber(text, number);
    // Names are looked up once, before the walk, and each operation is then compared by id. These
    // criteria therefore need the full name, unlike the text fields, where a part is enough.
    const ResID categorie = FindName(compte.GetCategoriesSet(), text);
    const ResID affectation = FindName(compte.GetAffectationsSet(), text);
    const ResID mode = FindName(compte.GetModesSet(), text);
    const ResID tva = FindName(compte.GetTauxTVASet(), text);
    const ResID affaire = FindName(compte.GetAffairesSet(), text);
    const ResID tiers = FindName(compte.GetTiersSet(), text);
    // The test for 0 matters: without it, a text that names nothing would match every record whose
    // field is 0.
    auto is = [](ResID found, int16_t value) { return found != 0 && found == value; };

    auto admits = [&](const Operation& op) {
        using O = Operation;
        const double montant = op.Get(O::montant), montantTva = op.Get(O::montantTva);
        if (hasDate && (RecordCompareDays(op.Get(O::date), date) == 0 ||
                        (op.Get(O::datePointe) && RecordCompareDays(op.Get(O::datePointe), date) == 0)))
            return true;
        if (hasNumber && (sign ? Same(montant, number) : Same(std::fabs(montant), std::fabs(number))))
            return true;
        if (is(categorie, op.Get(O::categorie)) || is(affectation, op.Get(O::affectation)) ||
            is(mode, op.Get(O::mode)))
            return true;
        // The tax and the amount without tax are compared with their sign, even when none was
        // typed. An operation of 120 with 20 of tax is found by "120", "20" and "100".
        if (Contains(op.Text(O::noPiece), text) ||
            (hasNumber && (Same(montantTva, number) || Same(montant - montantTva, number))))
            return true;
        if (is(tva, op.Get(O::tva)) || is(tiers, op.Get(O::tiers)) || is(affaire, op.Get(O::affaire)))
            return true;
        if (Contains(op.Text(O::libelle), text) || Contains(op.Text(O::noCheque), text) ||
            MonthNamed(op.Get(O::mois), text))
            return true;
        // Sub-operations are read only when the operation's own fields have all failed. A match in
        // one of them admits the whole operation.
        if (op.Get(O::sousOpsNbr) < 1)
            return false;
        using S = SousOperation;
        SousOperation s;
        uint32_t number16 = 0;
        for (bool more = compte.GetFirstSousOperation(op, s, number16); more;
             more = compte.GetNextSousOperation(op, s, number16)) {
            const double sm = s.Get(S::montant), st = s.Get(S::montantTva);
            if ((hasNumber && (Same(sm, number) || Same(st, number) || Same(sm - st, number))) ||
                is(categorie, s.Get(S::categorie)) || is(affectation, s.Get(S::affectation)) ||
                is(tva, s.Get(S::tva)) || is(tiers, s.Get(S::tiers)) || is(affaire, s.Get(S::affaire)) ||
                Contains(s.Text(S::libelle), text) || MonthNamed(s.Get(S::mois), text))
                return true;
        }
        return false;
    };

    // The old operations can go first here, since this walk reads each one from the account.
    fOps.clear();
    Operation op;
    uint32_t id = 0;
    for (bool more = compte.GetFirstOperation(op, id); more; more = compte.GetNextOperation(op, id))
        if (admits(op))
            AppendSorted(rows, id, op, totals);
}

void QLMCompteList::SetMask(const QLMSelectionMask& mask)
{
    fAllShown = false;
    CopyMask(mask, fMask.Get());
    LoadOperations();
}

// Puts a stored selection in force. The mask is read into a local holder, so an unknown id or a
// failed read returns false and leaves the present mask and list alone.
bool QLMCompteList::ApplySelection(ResID id)
{
    CPResourceSet* set = GetCompte().GetSelectionsSet();
    if (!set || id == 0 || !set->HasResource(id))
        return false;
    QLMSelectionMaskHolder mask;
    if (!set->TryReadResource(id, &mask.Get(), int32_t(sizeof(QLMSelectionMask))))
        return false;
    SetMask(mask.Get());
    return true;
}

// The mask is copied out in both cases; the result only tells whether the list is restricted or
// shows everything. The cast is harmless to constness, as Copy takes its source as const.
bool QLMCompteList::GetMask(QLMSelectionMask& out) const
{
    QLMSelectionMask::Init(out);
    CopyMask(const_cast<QLMSelectionMaskHolder&>(fMask).Get(), out);
    return !fAllShown;
}

void QLMCompteList::ShowAll()
{
    fAllShown = true;
    LoadOperations();
}

// An empty text shows all operations again. Any other is cut to its first 32 bytes and marked
// pending before the reload.
void QLMCompteList::SetSearchText(ConstStringPtr text)
{
    if (text[0]) {
        CPSetPString(fSearchText, CPPStringView(text).substr(0, kSearchLength));
        fSearchPending = true;
    } else {
        fAllShown = true;
    }
    LoadOperations();
    if (fView)
        fView->Refresh();
}

// Takes the operation out of the list by the same path as a deletion, without deleting it from the
// account here. The copy is made before the row goes, and fAllShown is cleared because the list is
// no longer complete.
void QLMCompteList::HideOperation(uint32_t opId)
{
    uint32_t index = 0;
    if (!FindOperationRow(opId, index))
        return;
    const Operation op = GetOperation(opId);
    OperationDeleted(opId, op);
    fAllShown = false;
}

void QLMCompteList::UnhideOperation(uint32_t opId, bool expand)
{
    uint32_t index = 0;
    if (!FindOperationRow(opId, index)) {
        Operation op;
        GetCompte().ReadOperation(opId, op);
        OperationAdded(opId, op);
    }
    // The row is looked up again because adding the operation gives it a position not known
    // before; if it still has no row, nothing is expanded.
    if (expand && FindOperationRow(opId, index))
        SetOperationExpanded(index, true);
}

// Tries the least intrusive way first: the existing row, then opening the collapsed group that
// holds it, and only then asking whether to show everything. Returns false when the operation
// still has no row, for instance after a "no".
bool QLMCompteList::ShowOperation(uint32_t opId)
{
    uint32_t index = 0;
    if (!FindOperationRow(opId, index)) {
        // Inside a collapsed group: its group opens (and stays open).
        bool inCollapsed = false;
        uint32_t groupOp = 0;
        // A group row comes before its operations, so the last group passed is the owner. With
        // group 7, operations 7 and 8, group 12, operation 13, looking for 13 ends with groupOp at
        // 12.
        for (uint32_t h = 1; h <= fHidden.GetCount(); ++h) {
            ListDataItem hidden;
            fHidden.GetItem(h, hidden);
            if (ListRowType(hidden) == kListRowGroup)
                groupOp = ListRowFirst(hidden);
            else if (ListRowType(hidden) == kListRowOperation && ListRowFirst(hidden) == opId) {
                inCollapsed = true;
                break;
            }
        }
        uint32_t group = 0;
        if (inCollapsed && FindGroupRow(groupOp, group)) {
            ExpandGroup(group, true);
        } else {
            Str255 question;
            CPUTF8StringToPString("L'opération est masquée, souhaitez-vous afficher toutes les opérations ?",
                                  question);
            if (CPAskYesNo(question))
                ShowAll();
        }
    }
    // Opening a group or reloading moves rows, so the index is taken afresh before selecting.
    if (!FindOperationRow(opId, index))
        return false;
    SelectAlone(index);
    return true;
}

// Line goes into NextOperationRow as the position reached and comes back as the row of op, which
// is what SelectAlone needs. The beep covers both a mask that cannot be built and a search without
// a match; the selection then stays.
void QLMCompteList::FindNext(uint32_t start, bool fromFirst)
{
    QLMCompte& compte = GetCompte();
    StoredSelection selection(fFindMask.Get(), compte);
    if (selection.Get()) {
        Operation op;
        uint32_t opId = 0, line = fromFirst ? 0 : start;
        while (NextOperationRow(op, opId, line)) {
            if (Matches(compte, op, selection.Get())) {
                SelectAlone(line);
                return;
            }
        }
    }
    CPBeep();
}

// The find mask is kept apart from the list's own mask, so finding moves the selection without
// changing which operations are listed. Setting fFindActive is what allows FindAgain to work.
void QLMCompteList::SetFindMask(const QLMSelectionMask& mask)
{
    CopyMask(mask, fFindMask.Get());
    fFindActive = true;
    FindNext(0, true);
}

void QLMCompteList::FindAgain()
{
    if (!fFindActive || !fView)
        return;
    std::vector<uint32_t> selected;
    fView->GetSelectedRows(selected);
    // The search resumes from the first entry of the selection; with nothing selected it does
    // nothing and gives no beep.
    if (!selected.empty())
        FindNext(selected.front(), false);
}

void QLMCompteList::EditMask()
{
    QLMCompteDialogs* dialogs = QLMGetCompteDialogs();
    QLMSelectionMaskHolder copy;
    // The dialog edits a copy, so cancelling leaves the mask in force untouched.
    CopyMask(fMask.Get(), copy.Get());
    Str255 title;
    CPGetIndString(kDialogTitles, kMaskTitle, title);
    if (!dialogs || !dialogs->RunSelectionMaskDialog(GetCompte(), title, copy.Get(), kQLMSearchMaskOptions))
        return;
    SetMask(copy.Get());
}

void QLMCompteList::Find()
{
    QLMCompteDialogs* dialogs = QLMGetCompteDialogs();
    QLMSelectionMaskHolder copy;
    CopyMask(fFindMask.Get(), copy.Get());
    Str255 title;
    CPGetIndString(kDialogTitles, kFindTitle, title);
    if (!dialogs || !dialogs->RunSelectionMaskDialog(GetCompte(), title, copy.Get(), kQLMSearchMaskOptions))
        return;
    // Reached only when the dialog is confirmed; the criteria are then stored and searched from
    // the top of the list.
    SetFindMask(copy.Get());
}
