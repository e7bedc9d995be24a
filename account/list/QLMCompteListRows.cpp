// The rows of the operation list: their order, their building from the
// account, the sub-operation rows, their upkeep and their kept copy.
#include "account/list/QLMCompteList.h"

#include "account/QLMCompteTotaux.h"
#include "core/CPDate.h"
#include "core/CPHandle.h"
#include "core/CPMoney.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>
#include <vector>

namespace {

// Amounts are doubles, and a sum such as 0.1 + 0.2 is not exactly 0.3, so the difference goes to
// CPAmountIsZero and is not compared with ==.
bool SameAmount(double a, double b) { return CPAmountIsZero(a - b); }

// Tells whether the sub-operations account for the whole operation, VAT included. When they do
// not, an expanded operation shows a remainder row.
bool SumsCover(const Operation& op, double montant, double tva)
{
    return SameAmount(montant, op.Get(Operation::montant)) && SameAmount(tva, op.Get(Operation::montantTva));
}

// Reduces a comparison to -1, 0 or 1, so callers can negate it for a descending order without
// overflow.
int Sign(int value) { return value < 0 ? -1 : (value > 0 ? 1 : 0); }

uint32_t DataId(const Operation& op) { return op.Get(Operation::header).Get(CompteDataHeader::dataID); }

} // namespace

// The VAT totals take the amount without VAT and the VAT apart: 120 with 20 of VAT adds 100 and
// 20. An amount of zero is filed with the negative ones.
void QLMCompteList::Totals::Add(const Operation& op)
{
    const double montant = op.Get(Operation::montant);
    amounts.Add(op.Get(Operation::status), montant > 0.0, montant);
    vat.Add(montant - op.Get(Operation::montantTva), op.Get(Operation::montantTva));
}

// Reads through fOps, so the account is asked once per operation. The reference stays valid while
// other operations are added to the map, but not once this entry is erased. Callbacks that receive
// a newer record must store it in fOps, or the rows go on showing the old one.
const Operation& QLMCompteList::GetOperation(uint32_t opId)
{
    auto found = fOps.find(opId);
    if (found != fOps.end())
        return found->second;
    Operation op;
    GetCompte().ReadOperation(opId, op);
    return fOps.emplace(opId, op).first->second;
}

// Rows of one operation stay together: a group row first, then by type, then by id among rows of
// the same type. Rows of different operations follow their operations' records, so a sub-operation
// row sorts where its owner does. Types outside 1 to 4 have no record and are ordered by type
// alone.
int QLMCompteList::CompareRows(const ListDataItem& a, const ListDataItem& b)
{
    const uint8_t ta = ListRowType(a), tb = ListRowType(b);
    if (ta < 1 || ta > 4 || tb < 1 || tb > 4)
        return ta < tb ? -1 : (ta > tb ? 1 : 0);
    const uint32_t opA = ListRowOperation(a), opB = ListRowOperation(b);
    if (opA == opB) {
        if (ta == kListRowGroup || tb == kListRowGroup)
            return ta == tb ? 0 : (ta == kListRowGroup ? -1 : 1);
        if (ta == tb) {
            const uint32_t fa = ListRowFirst(a), fb = ListRowFirst(b);
            return fa < fb ? -1 : (fa > fb ? 1 : 0);
        }
        return ta < tb ? -1 : 1;
    }
    return CompareRecords(GetOperation(opA), GetOperation(opB));
}

// The two chosen keys come first, each with its own direction. Date and then dataID settle ties,
// always ascending, so two distinct operations keep a fixed order whatever the preferences.
int QLMCompteList::CompareRecords(const Operation& recA, const Operation& recB)
{
    QLMCompte& compte = GetCompte();
    int c = Sign(CompareOperations(compte, recA, compte, recB, fPrefs.Get(QLMCompteListPrefs::classement1)));
    if (c)
        return fPrefs.Get(QLMCompteListPrefs::ascendant1) ? c : -c;
    c = Sign(CompareOperations(compte, recA, compte, recB, fPrefs.Get(QLMCompteListPrefs::classement2)));
    if (c)
        return fPrefs.Get(QLMCompteListPrefs::ascendant2) ? c : -c;
    c = Sign(CompareOperations(compte, recA, compte, recB, kClassementDate));
    if (c)
        return c;
    const uint32_t sa = DataId(recA), sb = DataId(recB);
    return sa < sb ? -1 : (sa > sb ? 1 : 0);
}

void QLMCompteList::SortRows(std::vector<ListDataItem>& rows)
{
    // Each row's record looked up once, and the keys that order by a date's
    // day turned into numbers first: taking a date apart twice a comparison
    // made the sort the rebuild's main cost. The comparisons read the
    // records only for the other keys.
    const uint8_t key1 = fPrefs.Get(QLMCompteListPrefs::classement1);
    const uint8_t key2 = fPrefs.Get(QLMCompteListPrefs::classement2);
    const bool ascending1 = fPrefs.Get(QLMCompteListPrefs::ascendant1) != 0;
    const bool ascending2 = fPrefs.Get(QLMCompteListPrefs::ascendant2) != 0;
    const bool day1 = IsDateKey(key1), day2 = IsDateKey(key2);
    std::unordered_map<CPDate, int32_t> days;
    // Year 2000, month 3, day 15 becomes 20000315, so comparing the numbers compares the days and
    // ignores any time in the date. Each distinct date is taken apart once.
    auto dayOf = [&days](CPDate date) {
        auto found = days.find(date);
        if (found == days.end()) {
            const CPDateParts parts = CPGetDateParts(date);
            found = days.emplace(date, int32_t(parts.year) * 10000 + parts.month * 100 + parts.day).first;
        }
        return found->second;
    };
    struct Keyed {
        ListDataItem row;
        // Points into fOps. Later GetOperation calls may grow the map, but an unordered_map keeps
        // its elements in place when it does, so pointers taken earlier in the loop stay good.
        const Operation* op;
        int32_t first, second, day;
        uint32_t id; // unsigned, as the records keep it
    };
    std::vector<Keyed> keyed;
    keyed.reserve(rows.size());
    for (const ListDataItem& row : rows) {
        const uint8_t type = ListRowType(row);
        Keyed k{row, type >= 1 && type <= 4 ? &GetOperation(ListRowOperation(row)) : nullptr, 0, 0, 0, 0};
        if (k.op) {
            k.first = day1 ? dayOf(KeyDate(*k.op, key1)) : 0;
            k.second = day2 ? dayOf(KeyDate(*k.op, key2)) : 0;
            k.day = dayOf(k.op->Get(Operation::date));
            k.id = DataId(*k.op);
        }
        keyed.push_back(k);
    }
    QLMCompte& compte = GetCompte();
    auto compare = [&compte](bool byDay, int32_t a, int32_t b, const Operation& recA, const Operation& recB,
                             uint8_t key) {
        return byDay ? (a < b ? -1 : (a > b ? 1 : 0)) : Sign(CompareOperations(compte, recA, compte, recB, key));
    };
    std::stable_sort(keyed.begin(), keyed.end(), [&](const Keyed& a, const Keyed& b) {
        // Equal pointers mean the same fOps entry, hence rows of one operation, which only
        // CompareRows can order. It also takes the rows that have no record.
        if (!a.op || !b.op || a.op == b.op)
            return CompareRows(a.row, b.row) < 0;
        // The order of CompareRecords.
        int c = compare(day1, a.first, b.first, *a.op, *b.op, key1);
        if (c)
            return (ascending1 ? c : -c) < 0;
        c = compare(day2, a.second, b.second, *a.op, *b.op, key2);
        if (c)
            return (ascending2 ? c : -c) < 0;
        if (a.day != b.day)
            return a.day < b.day;
        return a.id < b.id;
    });
    for (size_t i = 0; i < rows.size(); ++i)
        rows[i] = keyed[i].row;
}

// The set of listed operations describes the rows being replaced, so it is dropped here. A caller
// that knows it still holds must save it and put it back, as RemoveDeletedRows does.
void QLMCompteList::ReplaceRows(const std::vector<ListDataItem>& rows)
{
    fBulkListed.reset();
    CPStackArrayLoad load(fRows);
    fRows.RemoveAllItems();
    if (!rows.empty())
        fRows.AppendItems(uint32_t(rows.size()), rows.data());
}

// Binary search over indexes from 1, for the first row not sorting before the given one. With 4
// rows, if only row 4 and the rows before it sort earlier, lo goes 1, 4, 5 and the result is 5,
// one past the end. The rows must already be in CompareRows order.
uint32_t QLMCompteList::LowerBound(const ListDataItem& row)
{
    uint32_t lo = 1, hi = fRows.GetCount() + 1;
    while (lo < hi) {
        const uint32_t mid = lo + (hi - lo) / 2;
        if (CompareRows(GetRow(mid), row) < 0)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

// The comparison reads the new row's record through fOps, so the caller must store the current
// record there first; a stale one would put the row in the wrong place.
void QLMCompteList::InsertSorted(const ListDataItem& row)
{
    fRows.InsertItemAt(LowerBound(row), row);
}

// Only appends, despite the order its name suggests: LoadOperations sorts the rows once they are
// all collected.
void QLMCompteList::AppendSorted(std::vector<ListDataItem>& rows, uint32_t opId, const Operation& op, Totals& totals)
{
    fOps[opId] = op;
    rows.push_back(MakeListRow(kListRowOperation, opId, 0));
    totals.Add(op);
}

std::vector<ListDataItem> QLMCompteList::CopyRows() const
{
    std::vector<ListDataItem> rows(fRows.GetCount());
    if (!rows.empty())
        fRows.CopyItemsTo(rows.data());
    return rows;
}

ListDataItem QLMCompteList::GetRow(uint32_t index) const
{
    ListDataItem row;
    // Read straight from the rows' bytes: the passes over every row (grouping,
    // date classes) made the array's checked, locked copy a large share of
    // their cost. A bad index still raises as the array does.
    const Handle handle = fRows.GetHandle();
    if (index >= 1 && index <= fRows.GetCount() && handle)
        std::memcpy(row.Bytes(), *handle + size_t(index - 1) * sizeof(ListDataItem), sizeof(ListDataItem));
    else
        fRows.GetItem(index, row);
    return row;
}

// Gives kListRowNone outside the list, so callers can probe the row after the last one without a
// bounds check.
uint8_t QLMCompteList::GetRowType(uint32_t index) const
{
    return index >= 1 && index <= fRows.GetCount() ? ListRowType(GetRow(index)) : uint8_t(kListRowNone);
}

// Totals and count are set before the message goes out, so whoever receives kCmodLoaded finds them
// up to date.
void QLMCompteList::FinishRebuild(const Totals& totals, int64_t count)
{
    if (fView)
        fView->Refresh();
    SetAmounts(totals.amounts);
    SetVATTotals(totals.vat);
    SetOperationCount(count);
    BroadcastMessage(kQLMCompteModuleMessage, kCmodLoaded, nullptr);
}

// Picks one source: a pending search, which is used once, else the whole account, else the mask.
// The rows are collected apart, sorted, and put in place in one go; grouping comes last because it
// works on the sorted list.
void QLMCompteList::LoadOperations()
{
    CPStackArrayLoad load(fRows);
    Totals totals;
    std::vector<ListDataItem> rows;
    bool built = true;
    if (fSearchPending) {
        fSearchPending = false;
        BuildSearchRows(rows, totals);
    } else if (fAllShown) {
        fOps.clear();
        QLMCompte& compte = GetCompte();
        fOps.reserve(size_t(compte.GetOperationCount()));
        Operation op;
        uint32_t id = 0;
        for (bool more = compte.GetFirstOperation(op, id); more; more = compte.GetNextOperation(op, id))
            AppendSorted(rows, id, op, totals);
    } else {
        BuildMaskRows(rows, totals, built);
    }
    if (!built) {
        FinishRebuild(totals, 0);
        return;
    }
    UngroupRows();
    fHidden.RemoveAllItems();
    SortRows(rows);
    ReplaceRows(rows);
    // During a bulk the grouping is only noted in fGroupedBeforeBulk, and the rows stay ungrouped
    // for now.
    if (fPrefs.Get(QLMCompteListPrefs::displayGroups)) {
        if (fBulk)
            fGroupedBeforeBulk = true;
        else
            GroupRows();
    }
    FinishRebuild(totals, int64_t(rows.size()));
}

void QLMCompteList::ClearOperations()
{
    fBulkListed.reset();
    {
        CPStackArrayLoad load(fRows);
        fRows.RemoveAllItems();
        fHidden.RemoveAllItems();
        fGrouped = false;
    }
    QLMCompteModule::ClearOperations();
}

// Also decides fAllShown, which makes the next LoadOperations walk the whole account instead of
// building from the mask.
void QLMCompteList::SetOperationCount(int64_t count)
{
    fAllShown = count == GetCompte().GetOperationCount();
    QLMCompteModule::SetOperationCount(count);
}

// An operation waiting in fBulkDeleted counts as gone although its rows are still in the array.
// When fBulkListed exists, it answers for unlisted operations without a scan.
bool QLMCompteList::FindOperationRow(uint32_t opId, uint32_t& out) const
{
    // Read in place, under one lock: a copy of every row per look-up made
    // large imports and their Undo quadratic in memory traffic.
    if (fBulkDeleted.count(opId) || (fBulkListed && !fBulkListed->count(opId)))
        return false;
    // The rows' bytes compared in one tight loop (type byte, then the id at
    // byte 2), as ListDataItemsEqual would: a look-up through the array's
    // match callback per row was most of a replay's cost over a long register.
    const uint32_t count = fRows.GetCount();
    const Handle handle = fRows.GetHandle();
    if (count == 0 || !handle)
        return false;
    CPHandleLock lock(handle);
    const uint8_t* row = reinterpret_cast<const uint8_t*>(*handle);
    for (uint32_t i = 1; i <= count; ++i, row += sizeof(ListDataItem)) {
        // Copied out because an id at byte 2 of a row need not be aligned for a direct read.
        uint32_t id;
        std::memcpy(&id, row + 2, 4);
        if (id == opId && row[0] == kListRowOperation) {
            out = i;
            return true;
        }
    }
    return false;
}

bool QLMCompteList::FindGroupRow(uint32_t opId, uint32_t& out) const
{
    for (uint32_t i = 1; i <= fRows.GetCount(); ++i) {
        const ListDataItem row = GetRow(i);
        if (ListRowType(row) == kListRowGroup && ListRowFirst(row) == opId) {
            out = i;
            return true;
        }
    }
    return false;
}

// Walks back from any row to the nearest operation row at or above it, so a sub-operation or
// remainder row leads to its owner. An index past the end starts from the last row; index 0 finds
// nothing.
bool QLMCompteList::FindOwnerRow(uint32_t index, uint32_t& out) const
{
    if (fRows.GetCount() == 0)
        return false;
    for (uint32_t i = std::min(index, fRows.GetCount()); i >= 1; --i) {
        if (ListRowType(GetRow(i)) == kListRowOperation) {
            out = i;
            return true;
        }
    }
    return false;
}

// Fills row, op and opId for types 1 to 4. The sub-operation outputs are optional and are written
// only for a sub-operation row, so callers must not read them after any other type.
bool QLMCompteList::GetRowInfo(uint32_t index, ListDataItem& row, Operation& op, uint32_t& opId,
                               SousOperation* sousOp, uint32_t* sousOpId)
{
    if (index < 1 || index > fRows.GetCount())
        return false;
    row = GetRow(index);
    const uint8_t type = ListRowType(row);
    if (type < 1 || type > 4)
        return false;
    opId = ListRowOperation(row);
    op = GetOperation(opId);
    if (type == kListRowSousOperation) {
        if (sousOp)
            GetCompte().ReadSousOperation(ListRowFirst(row), *sousOp);
        if (sousOpId)
            *sousOpId = ListRowFirst(row);
    }
    return true;
}

bool QLMCompteList::FirstOperationRow(Operation& op, uint32_t& opId, uint32_t& line)
{
    line = 0;
    return NextOperationRow(op, opId, line);
}

// The line is a cursor: the search starts on the row after it, which is why FirstOperationRow sets
// it to 0. At the end it keeps its last value and false is returned.
bool QLMCompteList::NextOperationRow(Operation& op, uint32_t& opId, uint32_t& line)
{
    for (uint32_t i = line + 1; i <= fRows.GetCount(); ++i) {
        const ListDataItem row = GetRow(i);
        if (ListRowType(row) == kListRowOperation) {
            opId = ListRowFirst(row);
            op = GetOperation(opId);
            line = i;
            return true;
        }
    }
    return false;
}

double QLMCompteList::GetRowAmount(uint32_t index)
{
    const ListDataItem row = GetRow(index);
    switch (ListRowType(row)) {
    case kListRowOperation: return GetOperation(ListRowFirst(row)).Get(Operation::montant);
    case kListRowSousOperation: {
        SousOperation s;
        GetCompte().ReadSousOperation(ListRowFirst(row), s);
        return s.Get(SousOperation::montant);
    }
    // A remainder row has 0 as its first id and carries its operation in the second. An operation
    // of 100 whose sub-operations total 70 gives 30.
    case kListRowRemainder: {
        const Operation& op = GetOperation(ListRowSecond(row));
        return op.Get(Operation::montant) - op.Get(Operation::montantSousOp);
    }
    case kListRowGroup: {
        double expenses = 0.0, incomes = 0.0;
        GetGroupTotals(index, expenses, incomes);
        return incomes - expenses;
    }
    default: return 0.0;
    }
}

ExtMontant QLMCompteList::GetSelectionSum()
{
    ExtMontant sum;
    if (!fView)
        return sum;
    std::vector<uint32_t> selected;
    fView->GetSelectedRows(selected);
    // A collapsed group counts for its own total, since its operations are not among the rows; an
    // expanded one is skipped.
    for (uint32_t index : selected) {
        const ListDataItem row = GetRow(index);
        if (ListRowType(row) == kListRowGroup && ListRowFlag(row))
            continue; // its operations are counted one by one
        sum.AddSigned(GetRowAmount(index));
    }
    return sum;
}

int32_t QLMCompteList::CountSelectedOperations() const
{
    if (!fView)
        return 0;
    std::vector<uint32_t> selected;
    fView->GetSelectedRows(selected);
    return int32_t(std::count_if(selected.begin(), selected.end(),
                                 [this](uint32_t i) { return GetRowType(i) == kListRowOperation; }));
}

// The next row is always at index + 1, because each removal pulls the following rows up by one.
// Stops at the first row that is neither a sub-operation nor a remainder.
void QLMCompteList::RemoveSousRows(uint32_t index)
{
    while (index + 1 <= fRows.GetCount()) {
        const uint8_t type = GetRowType(index + 1);
        if (type != kListRowSousOperation && type != kListRowRemainder)
            break;
        fRows.RemoveItemAt(index + 1);
    }
}

// Adds one row per stored sub-operation under the given row, then a remainder if they do not cover
// the operation: 100 split into 60 and 30 gives two rows and a remainder. The expanded flag is
// left to the caller, and existing sub-rows must be removed first or they would appear twice.
void QLMCompteList::InsertSousRows(uint32_t index, uint32_t opId)
{
    const Operation& op = GetOperation(opId);
    if (op.Get(Operation::sousOpsNbr) <= 0)
        return;
    QLMCompte& compte = GetCompte();
    SousOperation s;
    uint32_t number = 0, at = index;
    double montant = 0.0, tva = 0.0;
    for (bool more = compte.GetFirstSousOperation(op, s, number); more;
         more = compte.GetNextSousOperation(op, s, number)) {
        fRows.InsertItemAt(++at, MakeListRow(kListRowSousOperation, number, opId));
        montant += s.Get(SousOperation::montant);
        tva += s.Get(SousOperation::montantTva);
    }
    if (!SumsCover(GetOperation(opId), montant, tva))
        fRows.InsertItemAt(++at, MakeListRow(kListRowRemainder, 0, opId));
}

// Accepts any row of the operation and returns whether it was expanded before. An expanded
// operation is collapsed first even when asked to expand, so its sub-rows are rebuilt from the
// account and not doubled.
bool QLMCompteList::SetOperationExpanded(uint32_t index, bool expand)
{
    uint32_t owner = 0;
    if (!FindOwnerRow(index, owner))
        return false;
    CPStackArrayLoad load(fRows);
    ListDataItem row = GetRow(owner);
    const bool was = ListRowFlag(row);
    if (was) {
        RemoveSousRows(owner);
        SetListRowFlag(row, false);
        fRows.SetItem(owner, row);
    }
    if (expand) {
        SetListRowFlag(row, true);
        fRows.SetItem(owner, row);
        InsertSousRows(owner, ListRowFirst(row));
    }
    return was;
}

// Clears every sub-row, then goes over the operations again to set the flag and add fresh
// sub-rows. Both passes run from the end, so a removal or insertion shifts only rows already
// handled.
void QLMCompteList::SetAllExpanded(bool expand)
{
    CPStackArrayLoad load(fRows);
    for (uint32_t i = fRows.GetCount(); i >= 1; --i) {
        const uint8_t type = GetRowType(i);
        if (type == kListRowSousOperation || type == kListRowRemainder)
            fRows.RemoveItemAt(i);
    }
    for (uint32_t i = fRows.GetCount(); i >= 1; --i) {
        ListDataItem row = GetRow(i);
        if (ListRowType(row) != kListRowOperation)
            continue;
        SetListRowFlag(row, expand);
        fRows.SetItem(i, row);
        if (expand)
            InsertSousRows(i, ListRowFirst(row));
    }
}

// A sign of 1.0 counts the operation in and -1.0 takes it out. A changed operation needs both: the
// previous record out, the new one in.
void QLMCompteList::AddVAT(const Operation& op, double sign)
{
    const double tva = op.Get(Operation::montantTva);
    fVAT.Add(sign * (op.Get(Operation::montant) - tva), sign * tva);
}

void QLMCompteList::SelectAlone(uint32_t index)
{
    if (!fView)
        return;
    fView->SelectRows({index});
    fView->ScrollToRow(index);
}

// Relies on FindOperationRow, which hides operations still in fBulkDeleted; the id must have left
// that set or nothing is removed.
void QLMCompteList::RemoveOperationRows(uint32_t opId)
{
    uint32_t index = 0;
    while (FindOperationRow(opId, index)) {
        RemoveSousRows(index);
        fRows.RemoveItemAt(index);
    }
}

// Built on first use from the operation rows, without those already marked deleted. From then on
// the callbacks keep it in step until ReplaceRows or ClearOperations drops it.
const std::unordered_set<uint32_t>& QLMCompteList::BulkListed() const
{
    if (!fBulkListed) {
        fBulkListed.emplace();
        for (const ListDataItem& row : CopyRows())
            if (ListRowType(row) == kListRowOperation && !fBulkDeleted.count(ListRowFirst(row)))
                fBulkListed->insert(ListRowFirst(row));
    }
    return *fBulkListed;
}

namespace {
// Below this many deletions in a batch a pass over the rows for each costs
// less than the set of listed operations and one pass for all.
constexpr size_t kFewDeletions = 32;
} // namespace

// Takes the operation out of the totals at once but leaves its rows for RemoveDeletedRows. The set
// of listed operations is built once 32 deletions are waiting; before that each one scans the
// rows. An unlisted operation only loses its cached record, and the base class is not told.
void QLMCompteList::DeleteRowsLater(uint32_t id, const Operation& op)
{
    uint32_t index = 0;
    if (fBulkDeleted.size() >= kFewDeletions)
        BulkListed();
    const bool listed = fBulkListed ? fBulkListed->erase(id) > 0 : FindOperationRow(id, index);
    if (!listed) {
        fOps.erase(id);
        return;
    }
    // Its record stays until its rows leave.
    fBulkDeleted.insert(id);
    AddVAT(op, -1.0);
    QLMCompteModule::OperationDeleted(id, op);
}

// Must run before anything that inserts rows or relies on their positions. Few deletions are
// removed one by one; otherwise all the rows are filtered in a single pass.
void QLMCompteList::RemoveDeletedRows()
{
    if (fBulkDeleted.empty())
        return;
    CPStackArrayLoad load(fRows);
    if (!fBulkListed && fBulkDeleted.size() < kFewDeletions) {
        const std::unordered_set<uint32_t> deleted = std::move(fBulkDeleted);
        // Emptied before the loop, since FindOperationRow reports ids in this set as absent and
        // their rows would stay.
        fBulkDeleted.clear();
        for (const uint32_t id : deleted) {
            RemoveOperationRows(id);
            fOps.erase(id);
        }
        return;
    }
    std::vector<ListDataItem> kept;
    kept.reserve(fRows.GetCount());
    // Carries the decision from an operation row to the sub-rows under it. If 7 is deleted, its
    // row, its sub-operations and its remainder go, and the row of 9 switches the flag off again.
    // Any other type of row, such as a group, ends the run too.
    bool dropping = false;
    for (const ListDataItem& row : CopyRows()) {
        const uint8_t type = ListRowType(row);
        // An operation's sub-operation and remainder rows follow it.
        if (type == kListRowOperation)
            dropping = fBulkDeleted.count(ListRowFirst(row)) > 0;
        else if (type != kListRowSousOperation && type != kListRowRemainder)
            dropping = false;
        if (!dropping)
            kept.push_back(row);
    }
    for (const uint32_t id : fBulkDeleted)
        fOps.erase(id);
    fBulkDeleted.clear();
    // The operations listed stay those listed.
    std::optional<std::unordered_set<uint32_t>> listed = std::move(fBulkListed);
    ReplaceRows(kept);
    fBulkListed = std::move(listed);
}

void QLMCompteList::OperationAdded(uint32_t id, const Operation& op)
{
    RemoveDeletedRows();
    CPStackArrayLoad load(fRows);
    uint32_t index = 0;
    // In a bulk the row is only inserted in order and counted: no regrouping and no change of
    // selection.
    if (fBulk) {
        fOps[id] = op;
        InsertSorted(MakeListRow(kListRowOperation, id, 0));
        if (fBulkListed)
            fBulkListed->insert(id);
        AddVAT(op, 1.0);
    } else if (CanKeepGroups() && !FindOperationRow(id, index)) {
        RefreshDateClasses();
        fOps[id] = op;
        index = InsertGroupedOperation(id);
        AddVAT(op, 1.0);
        CheckKeptGroups();
        if (FindOperationRow(id, index))
            SelectAlone(index);
    } else if (!FindOperationRow(id, index)) {
        const bool grouped = fGrouped;
        // InsertSorted needs the plain sorted order, so the groups are undone before the insertion
        // and made again after it.
        UngroupRows();
        fOps[id] = op;
        InsertSorted(MakeListRow(kListRowOperation, id, 0));
        AddVAT(op, 1.0);
        if (grouped)
            GroupRows();
        // Looked up again, because grouping may have moved the row since it was inserted.
        if (FindOperationRow(id, index))
            SelectAlone(index);
    } else {
        return; // listed already: counted already
    }
    QLMCompteModule::OperationAdded(id, op);
}

// Takes the rows out under the previous record and puts one back under the new one, since the
// change may alter the place in the order or the group. The expanded state is noted before removal
// and restored afterwards.
void QLMCompteList::OperationChanged(uint32_t id, const Operation& previous, const Operation& op)
{
    RemoveDeletedRows();
    CPStackArrayLoad load(fRows);
    uint32_t index = 0;
    if (CanKeepGroups() && FindOperationRow(id, index)) {
        RefreshDateClasses();
        bool expanded = false;
        do {
            expanded = ListRowFlag(GetRow(index)) || expanded;
            RemoveGroupedOperation(index);
            AddVAT(previous, -1.0);
        } while (FindOperationRow(id, index));
        // Replaced only after the old rows have left and before the new row is placed, which is
        // compared by this record.
        fOps[id] = op;
        index = InsertGroupedOperation(id);
        AddVAT(op, 1.0);
        if (expanded)
            SetOperationExpanded(index, true);
        CheckKeptGroups();
        if (FindOperationRow(id, index))
            SelectAlone(index);
        QLMCompteModule::OperationChanged(id, previous, op);
        return;
    }
    const bool grouped = fGrouped;
    UngroupRows();
    bool listed = false, expanded = false;
    while (FindOperationRow(id, index)) {
        listed = true;
        expanded = ListRowFlag(GetRow(index)) || expanded;
        RemoveSousRows(index);
        fRows.RemoveItemAt(index);
        AddVAT(previous, -1.0);
    }
    // An operation the list does not show (masked, hidden) stays out of it.
    if (listed) {
        fOps[id] = op;
        InsertSorted(MakeListRow(kListRowOperation, id, 0));
        AddVAT(op, 1.0);
        if (expanded && FindOperationRow(id, index))
            SetOperationExpanded(index, true);
    }
    // The grouping is restored even for an operation that is not listed, as it was undone above in
    // order to search.
    if (grouped && !fBulk)
        GroupRows();
    if (!listed)
        return;
    if (!fBulk && FindOperationRow(id, index))
        SelectAlone(index);
    QLMCompteModule::OperationChanged(id, previous, op);
}

void QLMCompteList::OperationDeleted(uint32_t id, const Operation& op)
{
    CPStackArrayLoad load(fRows);
    uint32_t index = 0;
    if (CanKeepGroups() && FindOperationRow(id, index)) {
        RefreshDateClasses();
        // The selection as a regrouping leaves it: the rows it held that
        // remain, without group rows.
        std::vector<ListDataItem> selection;
        SaveSelection(selection);
        std::erase_if(selection, [](const ListDataItem& row) { return ListRowType(row) == kListRowGroup; });
        do
            RemoveGroupedOperation(index);
        while (FindOperationRow(id, index));
        AddVAT(op, -1.0);
        fOps.erase(id);
        CheckKeptGroups();
        RestoreSelection(selection);
        QLMCompteModule::OperationDeleted(id, op);
        return;
    }
    // Deletions in a bulk are put aside, which is why this method does not begin with
    // RemoveDeletedRows as the other callbacks do.
    if (fBulk && !fGrouped) {
        DeleteRowsLater(id, op);
        return;
    }
    RemoveDeletedRows();
    const bool grouped = fGrouped;
    UngroupRows();
    // Asked before the rows go, since afterwards nothing tells whether the operation had been
    // counted.
    const bool listed = FindOperationRow(id, index);
    RemoveOperationRows(id);
    if (listed)
        AddVAT(op, -1.0);
    fOps.erase(id);
    if (grouped && !fBulk)
        GroupRows();
    if (listed)
        QLMCompteModule::OperationDeleted(id, op);
}

void QLMCompteList::SousOperationAdded(uint32_t opId, const Operation& op, uint32_t number,
                                       const SousOperation& sousOp)
{
    RemoveDeletedRows();
    fOps[opId] = op; // read after the write
    uint32_t index = 0;
    if (!FindOperationRow(opId, index))
        return;
    // An expanded operation gets the one new row. A collapsed one is opened, which reads all its
    // sub-operations from the account, the new one included.
    if (ListRowFlag(GetRow(index)))
        InsertSousRow(index, number, op);
    else
        SetOperationExpanded(index, true);
    QLMCompteModule::SousOperationAdded(opId, op, number, sousOp);
}

// Expects an expanded operation's row and a record that already counts the new sub-operation in
// its number and sums.
void QLMCompteList::InsertSousRow(uint32_t index, uint32_t number, const Operation& op)
{
    // One row for one addition: rebuilding every row of the operation made
    // an import of many sub-operations quadratic.
    CPStackArrayLoad load(fRows);
    const uint32_t count = fRows.GetCount();
    const auto isSous = [&](uint32_t i) { return i <= count && GetRowType(i) == kListRowSousOperation; };
    // The last sub-operation row: where the count of those before this one
    // says, else found walking the rows.
    uint32_t last = index + uint32_t(std::max<int32_t>(op.Get(Operation::sousOpsNbr) - 1, 0));
    // With the operation at row 4 and 3 sub-operations counting the new one, the last existing row
    // should be 4 + 2 = 6. If that is past the end, not a sub-operation, or followed by another
    // one, the rows are walked instead.
    if (last > count || (last > index && !isSous(last)) || isSous(last + 1)) {
        last = index;
        while (isSous(last + 1))
            ++last;
    }
    const bool hadRemainder = last + 1 <= count && GetRowType(last + 1) == kListRowRemainder;
    // Among the others in the account's order, that of their places.
    uint32_t place = last;
    // Rows are ordered by sub-operation number: adding 3 among 2 and 5 steps back over 5 and
    // inserts before it.
    while (place > index && ListRowFirst(GetRow(place)) > number)
        --place;
    const uint32_t opId = ListRowFirst(GetRow(index));
    fRows.InsertItemAt(place + 1, MakeListRow(kListRowSousOperation, number, opId));
    // The insertion pushed everything after it down by one, so a remainder that stood at last + 1
    // is now at last + 2. A new one belongs at the same place.
    const uint32_t remainder = last + 2;
    if (SumsCover(op, op.Get(Operation::montantSousOp), op.Get(Operation::montantTvaSousOp))) {
        if (hadRemainder)
            fRows.RemoveItemAt(remainder);
    } else if (hadRemainder) {
        fRows.SetItem(remainder, GetRow(remainder));
    } else {
        fRows.InsertItemAt(remainder, MakeListRow(kListRowRemainder, 0, opId));
    }
}

void QLMCompteList::SousOperationChanged(uint32_t opId, const Operation& op, uint32_t number,
                                         const SousOperation& previous, const SousOperation& sousOp)
{
    RemoveDeletedRows();
    // Sent before the write: the stored sums still hold the previous sub-operation.
    const double montant = op.Get(Operation::montantSousOp) - previous.Get(SousOperation::montant) +
                           sousOp.Get(SousOperation::montant);
    const double tva = op.Get(Operation::montantTvaSousOp) - previous.Get(SousOperation::montantTva) +
                       sousOp.Get(SousOperation::montantTva);
    // The cached copy receives the sums as they will stand after the write, because GetRowAmount
    // derives the remainder from them. If 30 becomes 45 in a total of 100, montantSousOp is set to
    // 115.
    Operation after = op;
    after.Set(Operation::montantSousOp, montant);
    after.Set(Operation::montantTvaSousOp, tva);
    fOps[opId] = after;
    uint32_t index = 0;
    if (FindOperationRow(opId, index)) {
        CPStackArrayLoad load(fRows);
        fRows.SetItem(index, GetRow(index));
        uint32_t remainder = 0, sub = 0;
        // Looks only at the rows under this operation; the first row of another type ends the
        // search. A collapsed operation leaves both positions at 0.
        for (uint32_t i = index + 1; i <= fRows.GetCount(); ++i) {
            const ListDataItem row = GetRow(i);
            if (ListRowType(row) == kListRowSousOperation && ListRowFirst(row) == number)
                sub = i;
            else if (ListRowType(row) == kListRowRemainder)
                remainder = i;
            else if (ListRowType(row) != kListRowSousOperation)
                break;
        }
        if (sub)
            fRows.SetItem(sub, GetRow(sub));
        // Three outcomes: covered, so a remainder leaves; not covered with a remainder, so it
        // stays; not covered without one, so it is added after the last sub-operation, but only if
        // the operation is expanded.
        if (SumsCover(op, montant, tva)) {
            if (remainder)
                fRows.RemoveItemAt(remainder);
        } else if (remainder) {
            fRows.SetItem(remainder, GetRow(remainder));
        } else if (ListRowFlag(GetRow(index))) {
            uint32_t at = index;
            while (at + 1 <= fRows.GetCount() && GetRowType(at + 1) == kListRowSousOperation)
                ++at;
            fRows.InsertItemAt(at + 1, MakeListRow(kListRowRemainder, 0, opId));
        }
    }
    QLMCompteModule::SousOperationChanged(opId, op, number, previous, sousOp);
}

void QLMCompteList::SousOperationDeleted(uint32_t opId, const Operation& op, uint32_t number,
                                         const SousOperation& sousOp)
{
    RemoveDeletedRows();
    fOps[opId] = op; // read after the write
    uint32_t index = 0;
    if (FindOperationRow(opId, index)) {
        CPStackArrayLoad load(fRows);
        for (uint32_t i = index + 1; i <= fRows.GetCount(); ++i) {
            const ListDataItem row = GetRow(i);
            const uint8_t type = ListRowType(row);
            if (type == kListRowSousOperation && ListRowFirst(row) == number) {
                fRows.RemoveItemAt(i);
                break;
            }
            if (type != kListRowSousOperation && type != kListRowRemainder)
                break;
        }
        // With no sub-operation left there is nothing to complete, so the remainder goes even
        // though the sums do not match the amount.
        const bool covered = op.Get(Operation::sousOpsNbr) <= 0 ||
                             SumsCover(op, op.Get(Operation::montantSousOp), op.Get(Operation::montantTvaSousOp));
        if (covered) {
            for (uint32_t i = index + 1; i <= fRows.GetCount(); ++i) {
                const uint8_t type = GetRowType(i);
                if (type == kListRowRemainder) {
                    fRows.RemoveItemAt(i);
                    break;
                }
                if (type != kListRowSousOperation)
                    break;
            }
        }
    }
    QLMCompteModule::SousOperationDeleted(opId, op, number, sousOp);
}

// Hands the rows to the account's totals object, and with them the cached records, amounts, VAT
// and count. The returned token lets RestoreRows claim those records; 0 means there was nowhere to
// store anything, and fOps is then left alone.
uint64_t QLMCompteList::SaveRows()
{
    // The copy holds every row: collapsed groups' rows go back under their group row.
    std::vector<ListDataItem> rows;
    for (uint32_t i = 1; i <= fRows.GetCount(); ++i) {
        const ListDataItem row = GetRow(i);
        rows.push_back(row);
        if (ListRowType(row) == kListRowGroup && !ListRowFlag(row))
            CopyHiddenBlock(ListRowFirst(row), rows);
    }
    CPArray_T<ListDataItem> copy;
    if (!rows.empty())
        copy.AppendItems(uint32_t(rows.size()), rows.data());
    auto* totaux = dynamic_cast<QLMCompteTotaux*>(GetCompte().GetTotaux());
    if (!totaux)
        return 0;
    totaux->StoreListRows(copy);
    QLMCompteTotaux::ListOperations parked;
    parked.operations = std::move(fOps);
    GetAmounts(parked.amounts);
    parked.vat = fVAT;
    parked.count = GetOperationCount();
    const uint64_t token = totaux->StoreListOperations(std::move(parked));
    // A moved-from map has no guaranteed content, so it is emptied explicitly.
    fOps.clear();
    return token;
}

// Returns false, with the list untouched, when no rows were kept. Otherwise the token decides
// whether the parked records are reused or each operation is read again.
bool QLMCompteList::RestoreRows(uint64_t token)
{
    auto* totaux = dynamic_cast<QLMCompteTotaux*>(GetCompte().GetTotaux());
    CPArray_T<ListDataItem> kept;
    if (!totaux || !totaux->TakeListRows(kept))
        return false;
    QLMCompte& compte = GetCompte();
    Totals totals;
    std::vector<ListDataItem> rows;
    int64_t count = 0;
    bool dropped = false;
    // Parked with the rows, the operations and totals stand as the rows do:
    // the changes since are replayed over them. Without them (rows of the
    // file, or taken by another than who parked them) each operation is read
    // as it stands now.
    QLMCompteTotaux::ListOperations parked;
    if (totaux->TakeListOperations(token, parked)) {
        // Rows, operations and totals as they were parked.
        fOps = std::move(parked.operations);
        totals.amounts = parked.amounts;
        totals.vat = parked.vat;
        count = parked.count;
        rows.resize(kept.GetCount());
        if (!rows.empty())
            kept.CopyItemsTo(rows.data());
    } else {
        fOps.clear();
        // One allocation of the table for every operation read back.
        fOps.reserve(kept.GetCount());
        rows.reserve(kept.GetCount());
        for (uint32_t i = 1; i <= kept.GetCount(); ++i) {
            ListDataItem row;
            kept.GetItem(i, row);
            switch (ListRowType(row)) {
            case kListRowOperation: {
                Operation op;
                bool live = false;
                try {
                    compte.ReadOperation(ListRowFirst(row), op);
                    live = op.Get(Operation::header).Get(CompteDataHeader::deleted) == 0;
                } catch (...) {
                    live = false; // no longer stored
                }
                // Remembered for the rows that follow: when an operation is no longer live, its
                // sub-operation and remainder rows are dropped with it. Group rows are kept either
                // way.
                dropped = !live;
                if (live) {
                    fOps[ListRowFirst(row)] = op;
                    totals.Add(op);
                    rows.push_back(row);
                    ++count;
                }
                break;
            }
            case kListRowSousOperation:
            case kListRowRemainder:
                if (!dropped)
                    rows.push_back(row);
                break;
            default: rows.push_back(row); break;
            }
        }
    }
    {
        CPStackArrayLoad load(fRows);
        // SaveRows put the rows of collapsed groups back into the copy, so nothing may remain
        // hidden here or those rows would exist twice. ApplyKeptGroupStates then runs on the
        // complete list.
        fHidden.RemoveAllItems();
        ReplaceRows(rows);
        fGrouped = std::any_of(rows.begin(), rows.end(),
                               [](const ListDataItem& r) { return ListRowType(r) == kListRowGroup; });
        if (fGrouped)
            ApplyKeptGroupStates();
    }
    FinishRebuild(totals, count);
    return true;
}
