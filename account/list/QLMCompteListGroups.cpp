// Grouping of the operation list: group rows by the primary key, date
// ranges relative to today, collapsed groups and their remembered states.
#include "account/list/QLMCompteList.h"

#include "core/CPDate.h"
#include "core/CPPString.h"
#include "core/CPStringLists.h"
#include "core/CPUnicode.h"
#include "records/CPRecordDates.h"
#include "storage/CPResourceSet.h"

#include <algorithm>
#include <cstring>
#include <unordered_set>

namespace {

// In this range and in kRangeNextYears the year counts as well as the range: DateClassOf stores
// it, so 2019 and 2020 make two groups, and the titles at positions 1 and 14 show it in place of
// ^1.
constexpr uint8_t kRangePastYears = 1;
constexpr uint8_t kRangeNextYears = 14;

// The titles of the date ranges, by range.
constexpr const char* kRangeTitles[] = {
    "Sans date", "Année ^1", "Année précédente", "Cette année", "Ces derniers mois", "Le dernier mois",
    "Ces derniers jours", "Hier", "Aujourd'hui", "Demain", "Les prochains jours", "Le prochain mois",
    "Les prochains mois", "L'an prochain", "Année ^1",
};

// Ties a sort key to the record set that names its values.
struct GroupIdKey {
    uint8_t key;
    QLMRecordSetKind set;
};
// SameGroup takes a key's presence here to mean that operations are compared by record ID, and
// GetGroupTitle takes the title from the set. A key added here also needs its case in IdOf, or
// each operation gives 0 and all of them look alike, and its number in KeyGroups, or GroupRows
// does nothing.
constexpr GroupIdKey kIdKeys[] = {
    {kClassementCategorie, QLMRecordSetKind::kCategories}, {kClassementMode, QLMRecordSetKind::kModes},
    {kClassementTva, QLMRecordSetKind::kTauxTVA},          {kClassementVirement, QLMRecordSetKind::kVirements},
    {kClassementTiers, QLMRecordSetKind::kTiers},          {kClassementAffaire, QLMRecordSetKind::kAffaires},
    {kClassementAffectation, QLMRecordSetKind::kAffectations}, {kClassementTitre, QLMRecordSetKind::kTitres},
};

// Null means that the key does not group by record ID; callers use that as a test before they call
// IdOf.
const GroupIdKey* FindIdKey(uint8_t key)
{
    for (const GroupIdKey& k : kIdKeys)
        if (k.key == key)
            return &k;
    return nullptr;
}

// An ID of 0 stands for an operation without such a record. Those operations compare equal in
// SameGroup, so neighbours without a record share one group, which GetGroupTitle titles with the
// set's undefined label.
ResID IdOf(const Operation& op, uint8_t key)
{
    switch (key) {
    case kClassementCategorie: return op.Get(Operation::categorie);
    case kClassementMode: return op.Get(Operation::mode);
    case kClassementTva: return op.Get(Operation::tva);
    case kClassementVirement: return op.Get(Operation::virementId);
    case kClassementTiers: return op.Get(Operation::tiers);
    case kClassementAffaire: return op.Get(Operation::affaire);
    case kClassementAffectation: return op.Get(Operation::affectation);
    case kClassementTitre: return op.Get(Operation::titre);
    default: return 0;
    }
}

// The first n characters of a stored text, as a Pascal string.
void Prefix(ConstStringPtr text, uint8_t n, StringPtr out)
{
    // The first byte is the length, so out needs n + 1 bytes. With n = 3, "1234567" becomes "123",
    // while "12" keeps its length of 2.
    out[0] = text[0] < n ? text[0] : n;
    std::memcpy(out + 1, text + 1, out[0]);
}

} // namespace

bool QLMCompteList::IsDateKey(uint8_t key)
{
    return key == kClassementDate || key == kClassementDatePointe || key == kClassementCreation ||
           key == kClassementModification;
}

// Any key that is not one of the three named here gets the operation's own date, so callers test
// IsDateKey first.
CPDate QLMCompteList::KeyDate(const Operation& op, uint8_t key)
{
    switch (key) {
    case kClassementDatePointe: return GetOperationPointeDate(op);
    case kClassementCreation: return op.Get(Operation::header).Get(CompteDataHeader::creation);
    case kClassementModification: return op.Get(Operation::header).Get(CompteDataHeader::modification);
    default: return op.Get(Operation::date);
    }
}

// The keys by which the list can be cut into groups. For any other key GroupRows returns without
// touching the rows and CanKeepGroups is false.
bool QLMCompteList::KeyGroups(uint8_t key)
{
    switch (key) {
    case 0: case 1: case 2: case 4: case 5: case 6: case 8: case 9: case 10: case 13: case 14: case 15: case 16:
    case 20: case 21: case 22: case 23: case 24: return true;
    default: return false;
    }
}

// Tells whether two operations belong under one group row. It is asked only of neighbours in sort
// order, so equal values that the sort leaves apart make separate groups. The date keys go through
// the cache of DateClassOf and depend on the day held in fRangesToday.
bool QLMCompteList::SameGroup(uint8_t key, const Operation& a, const Operation& b)
{
    if (IsDateKey(key)) {
        return DateClassOf(KeyDate(a, key)) == DateClassOf(KeyDate(b, key));
    }
    if (FindIdKey(key))
        return IdOf(a, key) == IdOf(b, key);
    switch (key) {
    // Cheque numbers group by their first three characters: "1234567" and "1239999" fall together
    // under "123", and a shorter number is compared whole.
    case kClassementNoCheque: {
        Str255 pa, pb;
        Prefix(a.Text(Operation::noCheque), 3, pa);
        Prefix(b.Text(Operation::noCheque), 3, pb);
        return CPEqualPStrings(pa, pb, false);
    }
    // The month alone is not enough, since March of two different years would merge. The year is
    // derived from the operation's date, so that both month and year must agree.
    case kClassementMois: {
        const int16_t ma = a.Get(Operation::mois), mb = b.Get(Operation::mois);
        return ma == mb && YearOfNearestMonth(ma, a.Get(Operation::date)) == YearOfNearestMonth(mb, b.Get(Operation::date));
    }
    case kClassementStatus: return a.Get(Operation::status) == b.Get(Operation::status);
    case kClassementReleve: return CPEqualPStrings(a.Text(Operation::releve), b.Text(Operation::releve), false);
    case kClassementMontant2: return a.Get(Operation::deviseOrigine) == b.Get(Operation::deviseOrigine);
    // No value is compared: the whole list comes under a single group.
    case kClassementCompte: return true;
    default: return false;
    }
}

// Keeps the range found for each date, as many operations share a date. The entries hold only for
// fRangesToday, so RefreshDateClasses has to run before a new grouping.
QLMCompteList::DateClass QLMCompteList::DateClassOf(CPDate date)
{
    auto found = fRanges.find(date);
    if (found != fRanges.end())
        return found->second;
    DateClass made;
    made.range = GetRelativeDateClassAt(date, fRangesToday);
    // The year is filled in only for the two ranges told apart by it. Set for the others, it would
    // split a range such as the last few days in two when it spans New Year.
    if (made.range == kRangePastYears || made.range == kRangeNextYears)
        made.year = CPGetYear(date);
    fRanges.emplace(date, made);
    return made;
}

void QLMCompteList::RefreshDateClasses()
{
    // Today read once for the whole walk.
    const CPDate today = GetToday();
    // The ranges are relative to today, so a change of day voids every entry. Between two calls,
    // rows put in or taken out are compared by the same day as the groups already made.
    if (today != fRangesToday) {
        fRanges.clear();
        fRangesToday = today;
    }
}

// Looks up the remembered state of the group op falls in. The true given to MakeGroupPref is not
// the answer: the state comes from the entry found, and a group without an entry is shown
// expanded.
bool QLMCompteList::KeptExtended(const Operation& op)
{
    const QLMCompteListGroupPref wanted = MakeGroupPref(op, true);
    for (uint32_t p = 1; p <= fGroupPrefs.GetCount(); ++p) {
        QLMCompteListGroupPref entry;
        fGroupPrefs.GetItem(p, entry);
        if (OperationGroupValuesEqual(entry, wanted))
            return entry.Get(QLMCompteListGroupPref::extended) != 0;
    }
    return true;
}

// Tells whether rows can be put in or taken out one at a time without grouping afresh.
// InsertGroupedOperation and RemoveGroupedOperation look only at fRows, hence the demand that
// fHidden be empty; after ExpandAllGroupsQuietly that can hold even while some group rows are
// still flagged collapsed.
bool QLMCompteList::CanKeepGroups() const
{
    return fGrouped && !fBulk && fHidden.GetCount() == 0 && fRows.GetCount() > 0 &&
           KeyGroups(fPrefs.Get(QLMCompteListPrefs::classement1));
}

// Finds the nearest operation strictly above index, passing over group and sub-operation rows.
// Rows count from 1 and index may lie past the end: with 5 rows and index 9 the search starts at
// row 5. On false opId is left as it was.
bool QLMCompteList::PreviousOperationRow(uint32_t index, uint32_t& opId) const
{
    for (uint32_t i = std::min(index, fRows.GetCount() + 1); i > 1; --i) {
        const ListDataItem row = GetRow(i - 1);
        if (ListRowType(row) == kListRowOperation) {
            opId = ListRowFirst(row);
            return true;
        }
    }
    return false;
}

// A group row carries the ID of its group's first operation. Title, kept state and hidden block
// are all found through that ID, so the row must be made again whenever another operation becomes
// the first.
ListDataItem QLMCompteList::MakeGroupRow(uint32_t opId, bool extended)
{
    ListDataItem group = MakeListRow(kListRowGroup, opId, 0);
    SetListRowFlag(group, extended);
    return group;
}

void QLMCompteList::RemoveGroupedOperation(uint32_t index)
{
    // The sub-operation rows go while the operation's row is still at index; after both removals
    // index is the row that followed them.
    RemoveSousRows(index);
    fRows.RemoveItemAt(index);
    if (index < 2 || GetRowType(index - 1) != kListRowGroup)
        return; // not its group's first
    const ListDataItem above = GetRow(index - 1);
    // The group lives on with a new first operation. Its row still names the removed one, so it is
    // replaced, with its expanded or collapsed flag carried over.
    if (GetRowType(index) == kListRowOperation) {
        fRows.SetItem(index - 1, MakeGroupRow(ListRowFirst(GetRow(index)), ListRowFlag(above)));
        return;
    }
    // Its group emptied: the groups on either side are one when alike.
    fRows.RemoveItemAt(index - 1);
    // With the emptied group's row gone, index - 1 is the next group's row. In G1 op1 G2 op2 G3
    // op3, removing op2 takes G2 away, and when op1 and op3 are alike G3 goes too, leaving op1 and
    // op3 under G1.
    uint32_t previous = 0;
    const uint8_t key = fPrefs.Get(QLMCompteListPrefs::classement1);
    if (GetRowType(index - 1) == kListRowGroup && PreviousOperationRow(index - 1, previous) &&
        SameGroup(key, GetOperation(previous), GetOperation(ListRowFirst(GetRow(index - 1)))))
        fRows.RemoveItemAt(index - 1);
}

// Puts the operation at its place in the sort order and mends the group rows around it. Returns
// the row where the operation ends up, one below the insertion point when a group row stands above
// it.
uint32_t QLMCompteList::InsertGroupedOperation(uint32_t opId)
{
    const ListDataItem row = MakeListRow(kListRowOperation, opId, 0);
    const uint32_t at = LowerBound(row);
    const uint8_t key = fPrefs.Get(QLMCompteListPrefs::classement1);
    const Operation& op = GetOperation(opId);
    uint32_t previous = 0;
    const bool withPrevious = PreviousOperationRow(at, previous) && SameGroup(key, GetOperation(previous), op);
    const uint8_t type = GetRowType(at);
    // Tried first: when at is the next group's row, inserting there still leaves the operation at
    // the end of the group above, and no group row changes.
    if (withPrevious) {
        fRows.InsertItemAt(at, row);
        return at;
    }
    if (type == kListRowGroup) {
        const ListDataItem next = GetRow(at);
        if (SameGroup(key, op, GetOperation(ListRowFirst(next)))) {
            // The first of the next group.
            fRows.SetItem(at, MakeGroupRow(opId, ListRowFlag(next)));
            fRows.InsertItemAt(at + 1, row);
            return at + 1;
        }
    } else if (type == kListRowOperation) {
        // Amid a group it is no part of: the group's rest heads a group of its own.
        bool extended = true;
        // The rest of the split group takes the state of the nearest group row above, which is the
        // group it is being cut from.
        for (uint32_t i = at; i > 1; --i)
            if (GetRowType(i - 1) == kListRowGroup) {
                extended = ListRowFlag(GetRow(i - 1));
                break;
            }
        // This row goes in before the new operation's two, which then push it down. The order from
        // at on becomes new group, new operation, group of the rest, rest.
        fRows.InsertItemAt(at, MakeGroupRow(ListRowFirst(GetRow(at)), extended));
    }
    fRows.InsertItemAt(at, MakeGroupRow(opId, KeptExtended(op)));
    fRows.InsertItemAt(at + 1, row);
    return at + 1;
}

void QLMCompteList::CheckKeptGroups()
{
    // A group's state other than the kept one (groups shown all at once, a
    // collapsed group's first operation) is what only a new grouping gives.
    if (fRows.GetCount() == 0) {
        fGrouped = false;
        return;
    }
    // One difference is enough to group the whole list afresh. The walk must end there, since the
    // rows it was going through have been replaced.
    for (uint32_t i = 1; i <= fRows.GetCount(); ++i) {
        const ListDataItem row = GetRow(i);
        if (ListRowType(row) == kListRowGroup && ListRowFlag(row) != KeptExtended(GetOperation(ListRowFirst(row)))) {
            // Ungrouping has to come first: GroupRows empties fHidden and reads only fRows, so the
            // rows of collapsed groups would be lost without it.
            UngroupRows();
            GroupRows();
            return;
        }
    }
}

// Describes a group by the value one of its operations has for the primary key, not by the
// operation's ID, so the entry still matches once the group's first operation has changed.
QLMCompteListGroupPref QLMCompteList::MakeGroupPref(const Operation& op, bool extended)
{
    QLMCompteListGroupPref pref;
    MakeOperationGroupValueAt(pref, fPrefs.Get(QLMCompteListPrefs::classement1), extended, op, GetToday());
    return pref;
}

// Replaces the entry of the same group or adds one. KeptExtended stops at the first match, so a
// second entry for a group would go unread.
void QLMCompteList::RecordGroupPref(const QLMCompteListGroupPref& pref)
{
    for (uint32_t i = 1; i <= fGroupPrefs.GetCount(); ++i) {
        QLMCompteListGroupPref entry;
        fGroupPrefs.GetItem(i, entry);
        if (OperationGroupValuesEqual(entry, pref)) {
            fGroupPrefs.SetItem(i, pref);
            return;
        }
    }
    fGroupPrefs.AddItem(pref);
}

// Copies the selected rows themselves and not their positions, which grouping and ungrouping
// shift.
void QLMCompteList::SaveSelection(std::vector<ListDataItem>& out) const
{
    out.clear();
    if (!fView)
        return;
    std::vector<uint32_t> selected;
    fView->GetSelectedRows(selected);
    for (uint32_t i : selected)
        if (i >= 1 && i <= fRows.GetCount())
            out.push_back(GetRow(i));
}

void QLMCompteList::RestoreSelection(const std::vector<ListDataItem>& rows)
{
    if (!fView)
        return;
    // A set of keys lets one pass over the rows find the selection, without comparing each row
    // with each saved one. Rows without a key are left out, and those now inside a collapsed group
    // are not in fRows, so they drop out of the selection.
    std::unordered_set<uint64_t> wanted;
    for (const ListDataItem& row : rows)
        if (const uint64_t key = ListDataItemKey(row))
            wanted.insert(key);
    std::vector<uint32_t> selected;
    for (uint32_t i = 1; i <= fRows.GetCount() && !wanted.empty(); ++i)
        if (wanted.count(ListDataItemKey(GetRow(i))))
            selected.push_back(i);
    fView->SelectRows(selected);
}

// Goes once through the sorted rows, starts a group row wherever an operation differs from the one
// before, and diverts the rows of collapsed groups to fHidden. It empties fHidden at the start, so
// collapsed groups must have been undone by UngroupRows first.
void QLMCompteList::GroupRows()
{
    const uint8_t key = fPrefs.Get(QLMCompteListPrefs::classement1);
    if (!KeyGroups(key) || fRows.GetCount() == 0)
        return;
    RefreshDateClasses();
    std::vector<ListDataItem> selection;
    SaveSelection(selection);
    CPStackArrayLoad load(fRows);
    fHidden.RemoveAllItems();
    const std::vector<ListDataItem> current = CopyRows();
    std::vector<ListDataItem> rows;
    rows.reserve(current.size() + 16);
    const Operation* previous = nullptr;
    // For the date keys each operation's range is found once.
    const bool dated = IsDateKey(key);
    DateClass previousDate;
    bool collapsed = false;
    for (const ListDataItem& row : current) {
        const uint8_t type = ListRowType(row);
        // Earlier group rows are dropped, as the walk makes them anew.
        if (type == kListRowGroup)
            continue;
        if (type == kListRowOperation) {
            const Operation& op = GetOperation(ListRowFirst(row));
            bool same = previous != nullptr;
            if (dated) {
                const DateClass date = DateClassOf(KeyDate(op, key));
                same = same && date == previousDate;
                previousDate = date;
            } else {
                same = same && SameGroup(key, *previous, op);
            }
            // collapsed holds until the next group row, so sub-operation rows follow their
            // operation into fHidden. The group row itself stays in the list, and a copy of it
            // opens its block in fHidden, which is how FindGroupCopy finds the rows again.
            if (!same) {
                const bool extended = KeptExtended(op);
                ListDataItem group = MakeListRow(kListRowGroup, ListRowFirst(row), 0);
                SetListRowFlag(group, extended);
                rows.push_back(group);
                collapsed = !extended;
                if (collapsed)
                    fHidden.AddItem(group);
            }
            previous = &op;
        }
        if (collapsed && type != kListRowNone)
            fHidden.AddItem(row);
        else
            rows.push_back(row);
    }
    ReplaceRows(rows);
    fGrouped = true;
    RestoreSelection(selection);
}

// Drops the group rows and puts the rows of each collapsed group back where its group row stood,
// which restores the sort order.
void QLMCompteList::UngroupRows()
{
    if (!fGrouped)
        return;
    std::vector<ListDataItem> selection;
    SaveSelection(selection);
    CPStackArrayLoad load(fRows);
    std::vector<ListDataItem> rows;
    rows.reserve(fRows.GetCount() + fHidden.GetCount());
    for (const ListDataItem& row : CopyRows()) {
        if (ListRowType(row) != kListRowGroup) {
            rows.push_back(row);
            continue;
        }
        // The rows of an expanded group are already in fRows and are copied by the walk itself. A
        // group flagged collapsed whose rows are back in the list has no block in fHidden, and
        // nothing is added twice.
        if (!ListRowFlag(row))
            CopyHiddenBlock(ListRowFirst(row), rows);
    }
    // Emptied only after the walk, as CopyHiddenBlock reads from it.
    fHidden.RemoveAllItems();
    ReplaceRows(rows);
    fGrouped = false;
    RestoreSelection(selection);
}

// Returns the setting as it was, so a caller can put it back. The rows are touched only when the
// setting changes, and during a bulk change switching on records the preference without grouping.
bool QLMCompteList::SetDisplayGroups(bool on)
{
    const bool previous = fPrefs.Get(QLMCompteListPrefs::displayGroups) != 0;
    if (on && !previous && !fBulk)
        GroupRows();
    else if (!on && previous)
        UngroupRows();
    fPrefs.Set(QLMCompteListPrefs::displayGroups, on ? 1 : 0);
    return previous;
}

// fHidden is a run of blocks, each a copy of a group row followed by its rows. In G7 op7 op9 G12
// op12, asking for 7 gives op7 and op9. Rows are appended to out without clearing it, which
// UngroupRows relies on.
void QLMCompteList::CopyHiddenBlock(uint32_t groupOp, std::vector<ListDataItem>& out) const
{
    uint32_t at = 0;
    if (!FindGroupCopy(groupOp, at))
        return;
    for (uint32_t h = at + 1; h <= fHidden.GetCount(); ++h) {
        ListDataItem hidden;
        fHidden.GetItem(h, hidden);
        if (ListRowType(hidden) == kListRowGroup)
            break;
        out.push_back(hidden);
    }
}

// Moves a block out of fHidden to just below the group row at index. The copy of the group row
// goes too, so a second call for the same group finds nothing and does nothing.
void QLMCompteList::TakeHiddenBlock(uint32_t groupOp, uint32_t index)
{
    uint32_t at = 0;
    if (!FindGroupCopy(groupOp, at))
        return;
    fHidden.RemoveItemAt(at);
    // at does not advance: each removal brings the next hidden row to the same place. index does,
    // so the rows keep their order.
    while (at <= fHidden.GetCount()) {
        ListDataItem hidden;
        fHidden.GetItem(at, hidden);
        if (ListRowType(hidden) == kListRowGroup)
            break;
        fHidden.RemoveItemAt(at);
        fRows.InsertItemAt(++index, hidden);
    }
}

// Blocks are matched by the ID of the group's first operation, so a group row in fRows and its
// copy in fHidden must carry the same one. On false out is not written.
bool QLMCompteList::FindGroupCopy(uint32_t opId, uint32_t& out) const
{
    for (uint32_t h = 1; h <= fHidden.GetCount(); ++h) {
        ListDataItem hidden;
        fHidden.GetItem(h, hidden);
        if (ListRowType(hidden) == kListRowGroup && ListRowFirst(hidden) == opId) {
            out = h;
            return true;
        }
    }
    return false;
}

// With record set, the group row's flag and the remembered state change as well. Without it the
// rows come back but the group still counts as collapsed.
void QLMCompteList::ExpandGroup(uint32_t index, bool record)
{
    ListDataItem row = GetRow(index);
    if (ListRowType(row) != kListRowGroup || ListRowFlag(row))
        return;
    CPStackArrayLoad load(fRows);
    if (record) {
        SetListRowFlag(row, true);
        fRows.SetItem(index, row);
    }
    TakeHiddenBlock(ListRowFirst(row), index);
    // The block is back by now, so the row below the group is its first operation, from which the
    // kept entry is made.
    if (record && GetRowType(index + 1) == kListRowOperation)
        RecordGroupPref(MakeGroupPref(GetOperation(ListRowFirst(GetRow(index + 1))), true));
}

// With record unset, a group already flagged collapsed is accepted too: ApplyKeptGroupStates needs
// this to hide rows that were brought back without changing the flag.
void QLMCompteList::CollapseGroup(uint32_t index, bool record)
{
    ListDataItem row = GetRow(index);
    if (ListRowType(row) != kListRowGroup || (record && !ListRowFlag(row)))
        return;
    CPStackArrayLoad load(fRows);
    if (record) {
        SetListRowFlag(row, false);
        fRows.SetItem(index, row);
        // Done before the loop below, while the group's first operation is still in the next row.
        if (GetRowType(index + 1) == kListRowOperation)
            RecordGroupPref(MakeGroupPref(GetOperation(ListRowFirst(GetRow(index + 1))), false));
    }
    // The copy goes in ahead of the rows, as it marks where their block begins. Blocks may lie in
    // any order, since they are found by ID.
    fHidden.AddItem(row);
    // The row to take is always the one at index + 1, since each removal draws the next one up.
    // The next group row or the end of the list stops it.
    while (index + 1 <= fRows.GetCount() && GetRowType(index + 1) != kListRowGroup) {
        fHidden.AddItem(GetRow(index + 1));
        fRows.RemoveItemAt(index + 1);
    }
}

// The title is made from the group's first operation, which stands for the others. A group of
// cheques therefore shows the full number of that operation, though only three characters decide
// the grouping.
StringPtr QLMCompteList::GetGroupTitle(const ListDataItem& row, StringPtr out)
{
    out[0] = 0;
    if (ListRowType(row) != kListRowGroup)
        return out;
    const Operation& op = GetOperation(ListRowFirst(row));
    const uint8_t key = fPrefs.Get(QLMCompteListPrefs::classement1);
    Str255 part;
    if (IsDateKey(key)) {
        const CPDate date = KeyDate(op, key);
        const uint8_t range = GetRelativeDateClassAt(date, GetToday());
        if (range < std::size(kRangeTitles)) {
            CPUTF8StringToPString(kRangeTitles[range], out);
            CPReplaceParam(out, '1', CPNumToPString(CPGetYear(date), part));
        }
        return out;
    }
    if (const GroupIdKey* idKey = FindIdKey(key)) {
        const ResID id = IdOf(op, key);
        if (id == 0) {
            // Without a record there is no name to fetch, so the set gives its own label for the
            // undefined case.
            if (CPResourceSet* set = GetCompte().GetKindSet(idKey->set))
                set->GetUndefinedLabel(out);
        } else {
            GetCompte().GetRecordName(idKey->set, id, out);
        }
        return out;
    }
    switch (key) {
    case kClassementNoCheque: CPCopyPString(op.Text(Operation::noCheque), out); break;
    case kClassementMois: {
        const int16_t month = op.Get(Operation::mois);
        CPGetMonthName(month, out);
        CPNumToPString(YearOfNearestMonth(month, op.Get(Operation::date)), part);
        CPSetPString(out, std::string(CPPStringView(out)) + " " + std::string(CPPStringView(part)));
        break;
    }
    case kClassementStatus: {
        const uint8_t status = op.Get(Operation::status);
        CPGetIndString(350, status == kOpPrevu ? 22 : (status == kOpEngage ? 25 : 28), out);
        break;
    }
    case kClassementReleve:
        CPGetIndString(399, 10, part);
        CPSetPString(out, std::string(CPPStringView(part)) + " " + std::string(CPPStringView(op.Text(Operation::releve))));
        break;
    case kClassementMontant2: {
        const DeviseCode code = op.Get(Operation::deviseOrigine);
        // The length is given as four bytes, so no terminating zero is needed in the code.
        CPSetPString(out, std::string_view(reinterpret_cast<const char*>(code.code), 4));
        break;
    }
    default: break;
    }
    return out;
}

// Both sums come out positive or zero: amounts of -30, 100 and -20 give expenses of 50 and incomes
// of 100. Sub-operation rows are skipped, or they would be added on top of their operation's own
// amount.
void QLMCompteList::GetGroupTotals(uint32_t index, double& expenses, double& incomes)
{
    expenses = incomes = 0.0;
    const ListDataItem group = GetRow(index);
    if (ListRowType(group) != kListRowGroup)
        return;
    auto add = [&](const ListDataItem& row) {
        if (ListRowType(row) != kListRowOperation)
            return;
        const double montant = GetOperation(ListRowFirst(row)).Get(Operation::montant);
        if (montant < 0)
            expenses -= montant;
        else
            incomes += montant;
    };
    // An expanded group's rows follow it in the list; those of a collapsed group are read from
    // fHidden, so its totals show without opening it.
    if (ListRowFlag(group)) {
        for (uint32_t i = index + 1; i <= fRows.GetCount() && GetRowType(i) != kListRowGroup; ++i)
            add(GetRow(i));
        return;
    }
    std::vector<ListDataItem> hidden;
    CopyHiddenBlock(ListRowFirst(group), hidden);
    for (const ListDataItem& row : hidden)
        add(row);
}

// Brings all hidden rows back while the group rows stay flagged collapsed, so that
// ApplyKeptGroupStates can later hide the same groups again.
void QLMCompteList::ExpandAllGroupsQuietly()
{
    CPStackArrayLoad load(fRows);
    // Goes from the bottom up, so that the rows put in below a group do not shift the ones still
    // to be visited.
    for (uint32_t i = fRows.GetCount(); i >= 1; --i) {
        const ListDataItem row = GetRow(i);
        if (ListRowType(row) == kListRowGroup && !ListRowFlag(row))
            TakeHiddenBlock(ListRowFirst(row), i);
    }
}

// Needs the rows of collapsed groups to be in fRows. The states are recorded in a first pass,
// while every group's first operation can still be read from the row below it.
void QLMCompteList::ApplyKeptGroupStates()
{
    for (uint32_t i = 1; i <= fRows.GetCount(); ++i) {
        const ListDataItem row = GetRow(i);
        if (ListRowType(row) == kListRowGroup && GetRowType(i + 1) == kListRowOperation)
            RecordGroupPref(MakeGroupPref(GetOperation(ListRowFirst(GetRow(i + 1))), ListRowFlag(row)));
    }
    // The count is read anew at each turn because CollapseGroup shortens the list. It removes only
    // rows below i, so the next turn lands on the following group.
    for (uint32_t i = 1; i <= fRows.GetCount(); ++i) {
        const ListDataItem row = GetRow(i);
        if (ListRowType(row) == kListRowGroup && !ListRowFlag(row))
            CollapseGroup(i, false);
    }
}
