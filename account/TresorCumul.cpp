/*
 * Keeps a cumulative balance by date: items in ascending date order, each with a count of
 * operations and a running sum. An ordinary change also shifts the sums after it, while a silent
 * one stores only the date's own sum, and Cumulate must then run once before balances or extremes
 * are read. TresorLoad gathers such silent sums for three accumulators and hands them over in
 * bulk. The sums leave out fStart, which is added as balances are returned. Two flags tell whether
 * the cached extremes, overall and for a period, still hold.
 */
#include "account/TresorCumul.h"

#include "core/CPDate.h"
#include "core/CPStream.h"
#include "records/Operation.h"

#include <algorithm>
#include <cstring>

void TresorCumul::ResetFields()
{
    fStart = 0.0;
    fMin = fMax = 0.0;
    fExtremesValid = true;
    fPeriodStart = fPeriodEnd = 0;
    fPeriodMin = fPeriodMax = 0.0;
    fPeriodValid = false;
    fLastIndex = 0;
}

void TresorCumul::RemoveAllItems()
{
    CPArray_T<TresorCumulItem>::RemoveAllItems();
    ResetFields();
}

// The bounds start at 0, so the start balance takes part: sums of 50 and 80 give a minimum of 0,
// not 50.
void TresorCumul::Widen(double value, double& lo, double& hi) const
{
    lo = std::min(lo, value);
    hi = std::max(hi, value);
}

namespace {

// The first of `count` ascending dates (1-based, read by dateAt) on or after
// `date`, and whether it is that date; false when none is (past the last, or
// none at all). `last` is the last addition's index (0 for none).
template <class DateAt>
bool SearchDates(uint32_t count, uint32_t lastIndex, CPDate date, const DateAt& dateAt, uint32_t& outIndex,
                 bool& outFound)
{
    outFound = false;
    if (count == 0)
        return false;
    // The last addition's own date: the next operations of a day go there.
    if (lastIndex >= 1 && lastIndex <= count && dateAt(lastIndex) == date) {
        outIndex = lastIndex;
        outFound = true;
        return true;
    }
    // Past the last: appended (an operation of a book kept in date order).
    const CPDate last = dateAt(count);
    if (date > last)
        return false;
    uint32_t lo = 1, hi = count; // the first item dated on or after date lies in [lo, hi]
    if (date == last)
        lo = count;
    // A load in date order finds its date at the last addition's item, just
    // after it, or a few items before it.
    if (lo < hi && lastIndex >= lo && lastIndex < hi) {
        // lastIndex is only a hint: its date is read before lo or hi moves, so an index left stale
        // by a removal costs time but does not lead to a wrong place.
        if (dateAt(lastIndex) < date)
            lo = lastIndex + 1;
        else
            hi = lastIndex;
        if (lo < hi && dateAt(lo) >= date)
            hi = lo;
    }
    // A clearing date a few days past its operation's puts the items the
    // next operations need just before the last: those first, then halving.
    for (int step = 0; lo < hi && step < 8; ++step) {
        // If the item before hi is earlier than date, hi itself is the answer. After eight steps
        // back without one, halving takes over on what is left.
        if (dateAt(hi - 1) < date)
            lo = hi;
        else
            --hi;
    }
    while (lo < hi) {
        const uint32_t mid = lo + (hi - lo) / 2;
        if (dateAt(mid) < date)
            lo = mid + 1;
        else
            hi = mid;
    }
    outIndex = lo;
    outFound = dateAt(lo) == date;
    return true;
}

} // namespace

bool TresorCumul::Search(CPDate date, uint32_t& outIndex, bool& outFound) const
{
    outFound = false;
    if (!GetHandle())
        return false;
    // The dates are read where the items lie: a load searches once an
    // operation, each search without a copy, a lock or a call a comparison
    // (nothing here allocates, so the items cannot move).
    const char* items = *GetHandle();
    const auto dateAt = [items](uint32_t index) {
        CPDate d = 0;
        std::memcpy(&d, items + size_t(index - 1) * sizeof(TresorCumulItem), sizeof d);
        return d;
    };
    static_assert(TresorCumulItem::date.offset == 0);
    return SearchDates(GetCount(), fLastIndex, date, dateAt, outIndex, outFound);
}

// Needs an index that Search has just found, since nothing here checks it. memcpy reads and writes
// the fields without relying on their alignment.
void TresorCumul::CountIn(uint32_t index, double amount)
{
    // As in Search: nothing allocates, so no lock.
    unsigned char* at = reinterpret_cast<unsigned char*>(*GetHandle()) + size_t(index - 1) * sizeof(TresorCumulItem);
    int64_t count = 0;
    double cumul = 0.0;
    std::memcpy(&count, at + TresorCumulItem::count.offset, sizeof count);
    std::memcpy(&cumul, at + TresorCumulItem::cumul.offset, sizeof cumul);
    count += 1;
    cumul += amount;
    std::memcpy(at + TresorCumulItem::count.offset, &count, sizeof count);
    std::memcpy(at + TresorCumulItem::cumul.offset, &cumul, sizeof cumul);
}

// Adding 20 on day 2 to sums of 100 on day 1 and 150 on day 3 inserts 120 between them and raises
// the last to 170. Added silently, the new item holds 20 and the others stay as they are.
void TresorCumul::AddAmount(CPDate date, bool silent, double amount)
{
    uint32_t index = 0;
    bool found = false;
    if (Search(date, index, found)) {
        fLastIndex = index;
        if (found) {
            CountIn(index, amount);
        } else {
            double cumul = amount;
            if (index > 1 && !silent) {
                TresorCumulItem previous;
                GetItem(index - 1, previous);
                cumul += previous.Get(TresorCumulItem::cumul);
            }
            InsertItemAt(index, TresorCumulItem(date, 1, cumul));
        }
        // Called even when no item follows, because ShiftFrom also marks the cached extremes as
        // out of date.
        if (!silent)
            ShiftFrom(index + 1, amount);
    } else {
        double cumul = amount;
        if (GetCount() > 0 && !silent) {
            TresorCumulItem last;
            GetItem(GetCount(), last);
            cumul += last.Get(TresorCumulItem::cumul);
        }
        AddItem(TresorCumulItem(date, 1, cumul));
        fLastIndex = GetCount();
        // Appending changes no earlier sum, so extremes that are valid only need widening with the
        // new one, and adding in date order needs no rescan.
        if (!silent) {
            if (fExtremesValid)
                Widen(cumul, fMin, fMax);
            if (fPeriodValid && InPeriod(date))
                Widen(cumul, fPeriodMin, fPeriodMax);
        }
    }
    if (silent)
        fExtremesValid = fPeriodValid = false;
}

// Appends without a date check: the items must be in ascending order and later than those already
// held, as Search depends on it. The sums are per date, so Cumulate has to follow.
void TresorCumul::TakeSilentSums(uint32_t count, const TresorCumulItem* items)
{
    if (count == 0)
        return;
    AppendItems(count, items);
    fLastIndex = GetCount();
    fExtremesValid = fPeriodValid = false;
}

void TresorCumul::RemoveAmount(CPDate date, double amount)
{
    uint32_t index = 0;
    bool found = false;
    if (!Search(date, index, found))
        return;
    if (found) {
        TresorCumulItem item;
        GetItem(index, item);
        const int64_t count = item.Get(TresorCumulItem::count) - 1;
        // Once the item is removed, the next one takes this index and the shift below starts with
        // it; an item that stays is itself lowered by that shift.
        if (count <= 0) {
            RemoveItemAt(index);
        } else {
            item.Set(TresorCumulItem::count, count);
            SetItem(index, item);
        }
    }
    ShiftFrom(index, -amount);
}

void TresorCumul::AddOperation(const Operation& op, bool silent)
{
    AddAmount(GetOperationPointeDate(op), silent, op.Get(Operation::montant));
}

void TresorCumul::RemoveOperation(const Operation& op)
{
    RemoveAmount(GetOperationPointeDate(op), op.Get(Operation::montant));
}

void TresorCumul::ShiftFrom(uint32_t index, double amount)
{
    TresorCumulItem item;
    for (uint32_t i = std::max<uint32_t>(index, 1); i <= GetCount(); ++i) {
        GetItem(i, item);
        item.Set(TresorCumulItem::cumul, item.Get(TresorCumulItem::cumul) + amount);
        SetItem(i, item);
    }
    fExtremesValid = fPeriodValid = false;
}

// Turns sums by date into running sums: 10, 5, -20 become 10, 15, -5, with minimum -5 and maximum
// 15. A second call would add the running sums up again.
void TresorCumul::Cumulate()
{
    double running = 0.0;
    fMin = fMax = fPeriodMin = fPeriodMax = 0.0;
    // Each item updated where it lies, as CountIn does: nothing here allocates.
    unsigned char* at = GetHandle() ? reinterpret_cast<unsigned char*>(*GetHandle()) : nullptr;
    for (uint32_t i = 1; i <= GetCount(); ++i, at += sizeof(TresorCumulItem)) {
        double cumul = 0.0;
        CPDate date = 0;
        std::memcpy(&cumul, at + TresorCumulItem::cumul.offset, sizeof cumul);
        std::memcpy(&date, at + TresorCumulItem::date.offset, sizeof date);
        running += cumul;
        std::memcpy(at + TresorCumulItem::cumul.offset, &running, sizeof running);
        Widen(running, fMin, fMax);
        if (InPeriod(date))
            Widen(running, fPeriodMin, fPeriodMax);
    }
    fExtremesValid = fPeriodValid = true;
}

void TresorCumul::ComputeExtremes()
{
    fMin = fMax = fPeriodMin = fPeriodMax = 0.0;
    TresorCumulItem item;
    for (uint32_t i = 1; i <= GetCount(); ++i) {
        GetItem(i, item);
        const double cumul = item.Get(TresorCumulItem::cumul);
        Widen(cumul, fMin, fMax);
        const CPDate date = item.Get(TresorCumulItem::date);
        if (InPeriod(date))
            Widen(cumul, fPeriodMin, fPeriodMax);
    }
    fExtremesValid = fPeriodValid = true;
}

bool TresorCumul::InPeriod(CPDate date) const
{
    return CPCompareDays(fPeriodStart, date) <= 0 && CPCompareDays(date, fPeriodEnd) <= 0;
}

void TresorCumul::SetPeriod(const CPPeriod& period)
{
    if (fPeriodValid && period.GetStart() == fPeriodStart && period.GetEnd() == fPeriodEnd)
        return;
    fPeriodStart = period.GetStart();
    fPeriodEnd = period.GetEnd();
    fPeriodMin = fPeriodMax = 0.0;
    uint32_t index = 0;
    FindIndexAtOrBefore(fPeriodStart, index);
    TresorCumulItem item;
    // Starts at the last item not after the period's start, since its sum is the balance carried
    // in. For a period from day 10 to day 20, with 100 on day 5 and 80 on day 15, the highest sum
    // is 100.
    for (uint32_t i = std::max<uint32_t>(index, 1); i <= GetCount(); ++i) {
        GetItem(i, item);
        if (CPCompareDays(item.Get(TresorCumulItem::date), fPeriodEnd) > 0)
            break;
        Widen(item.Get(TresorCumulItem::cumul), fPeriodMin, fPeriodMax);
    }
    fPeriodValid = true;
}

double TresorCumul::GetPeriodMax(const CPPeriod& period)
{
    SetPeriod(period);
    return fStart + fPeriodMax;
}

double TresorCumul::GetPeriodMin(const CPPeriod& period)
{
    SetPeriod(period);
    return fStart + fPeriodMin;
}

double TresorCumul::GetMax()
{
    if (!fExtremesValid)
        ComputeExtremes();
    return fStart + fMax;
}

double TresorCumul::GetMin()
{
    if (!fExtremesValid)
        ComputeExtremes();
    return fStart + fMin;
}

// Index 0 means that no item is that early. With items on days 5 and 9, day 7 gives 1, day 4 gives
// 0 and day 12 gives 2.
void TresorCumul::FindIndexAtOrBefore(CPDate date, uint32_t& outIndex) const
{
    uint32_t index = 0;
    bool found = false;
    if (!Search(date, index, found))
        outIndex = GetCount();
    else
        outIndex = found ? index : index - 1;
}

void TresorCumul::FindIndexAtEndOfDay(CPDate date, uint32_t& outIndex) const
{
    FindIndexAtOrBefore(date, outIndex);
    CPDate next = 0;
    // Steps over later items that fall on the same day; GetItemDate returns false past the last
    // item, which ends the walk.
    while (GetItemDate(outIndex + 1, next) && CPCompareDays(next, date) <= 0)
        ++outIndex;
}

bool TresorCumul::GetItemDate(uint32_t index, CPDate& outDate) const
{
    if (index < 1 || index > GetCount())
        return false;
    TresorCumulItem item;
    GetItem(index, item);
    outDate = item.Get(TresorCumulItem::date);
    return true;
}

bool TresorCumul::GetBalanceAt(uint32_t index, double& outBalance) const
{
    // Index 0 stands for the time before the first item, so a result of FindIndexAtOrBefore can be
    // passed straight in.
    if (index == 0) {
        outBalance = fStart;
        return true;
    }
    if (index > GetCount())
        return false;
    TresorCumulItem item;
    GetItem(index, item);
    outBalance = fStart + item.Get(TresorCumulItem::cumul);
    return true;
}

// Read takes the fields back in this same order; neither fStart nor the period is written here.
void TresorCumul::Write(CPStream& stream, const CPDataFormat* format)
{
    stream.WriteBytes(&fMin, 8);
    stream.WriteBytes(&fMax, 8);
    stream.WriteBoolean(fExtremesValid);
    CPArray_T<TresorCumulItem>::Write(stream, format);
}

void TresorCumul::Read(CPStream& stream, const CPDataFormat* format)
{
    double lo = 0.0, hi = 0.0;
    bool valid = false;
    stream.ReadBytes(&lo, 8);
    stream.ReadBytes(&hi, 8);
    stream.ReadBoolean(valid);
    CPArray_T<TresorCumulItem>::Read(stream, format);
    fMin = lo;
    fMax = hi;
    fExtremesValid = valid;
    fPeriodValid = false;
}

// fLast counts from 0 while SearchDates counts from 1 with 0 for none, hence the shift both ways.
// A result equal to the size means the date goes at the end.
size_t TresorLoad::Find(CPDate date, bool& found) const
{
    // As TresorCumul::Search, over the days.
    const auto dateAt = [this](uint32_t index) { return fDays[index - 1].date; };
    const uint32_t last = fLast < fDays.size() ? uint32_t(fLast + 1) : 0;
    uint32_t index = 0;
    if (!SearchDates(uint32_t(fDays.size()), last, date, dateAt, index, found))
        return fDays.size();
    return index - 1;
}

void TresorLoad::Add(CPDate date, const bool (&takes)[3], double amount)
{
    // A load without a buffer takes over the thread's spare one, so its capacity serves again.
    if (fDays.capacity() == 0)
        fDays.swap(Spare());
    bool found = false;
    const size_t index = Find(date, found);
    if (!found)
        fDays.insert(fDays.begin() + std::ptrdiff_t(index), Day{date, {0, 0, 0}, {0.0, 0.0, 0.0}});
    fLast = index;
    Day& day = fDays[index];
    for (int k = 0; k < 3; ++k) {
        if (!takes[k])
            continue;
        // A date's first amount is its sum as it comes, as a new item takes it.
        day.sum[k] = day.count[k] == 0 ? amount : day.sum[k] + amount;
        ++day.count[k];
    }
}

std::vector<TresorLoad::Day>& TresorLoad::Spare()
{
    thread_local std::vector<Day> spare;
    return spare;
}

// cumuls[k] receives the sums added with takes[k] set, and a date with no count for k gives it no
// item. The dates go over in the ascending order TakeSilentSums needs.
void TresorLoad::MoveInto(TresorCumul (&cumuls)[3])
{
    thread_local std::vector<TresorCumulItem> items;
    items.reserve(fDays.size());
    for (int k = 0; k < 3; ++k) {
        items.clear();
        for (const Day& day : fDays)
            if (day.count[k] > 0)
                items.emplace_back(day.date, int64_t(day.count[k]), day.sum[k]);
        cumuls[k].TakeSilentSums(uint32_t(items.size()), items.data());
    }
    Clear();
}

void TresorLoad::Clear()
{
    // Emptied before the swap, so the spare holds no old days that Add would take over. The larger
    // of the two buffers becomes the spare and the other is freed.
    fDays.clear();
    if (fDays.capacity() > Spare().capacity())
        fDays.swap(Spare());
    std::vector<Day>().swap(fDays);
    fLast = 0;
}
