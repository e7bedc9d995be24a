/*
 * Runs the schedules of automatic operations and simulations, and sums the splits of a security.
 * The schedule logic is written once, as templates over the record type, and thin overloads expose
 * it for both records. A caller has to test the limits and the month filter itself before moving a
 * schedule on, because advancing checks neither and does not raise the number of runs.
 */
#include "records/OperationAuto.h"

#include <cstring>
#include <string_view>

#include "records/OperationAutoRecords.inc"

void InitOperationAuto(OperationAuto& record, ResID sousOpsID)
{
    // This is the one-argument overload, not a recursive call. It comes first so that it cannot
    // overwrite the ID set next.
    InitOperationAuto(record);
    record.Set(OperationAuto::sousOpsID, sousOpsID);
}

void InitOpPredefinie(OpPredefinie& record, ResID sousOpsID)
{
    InitOpPredefinie(record);
    record.Set(OpPredefinie::sousOpsID, sousOpsID);
}

namespace {

// The schedule fields shared by automatic operations and simulations.
template <class R>
bool MonthAllowed(const R& r, int month)
{
    if (month < 1 || month > 12)
        return false;
    // Bit 0 is January, so March is tested with bit 2. The unsigned cast keeps the sign bit out of
    // the shift.
    return (uint32_t(r.Get(R::monthFilter)) >> (month - 1)) & 1u;
}

template <class R>
void SetMonthAllowed(R& r, int month, bool allowed)
{
    if (month < 1 || month > 12)
        return;
    uint32_t filter = uint32_t(r.Get(R::monthFilter));
    const uint32_t bit = 1u << (month - 1);
    filter = allowed ? (filter | bit) : (filter & ~bit);
    r.Set(R::monthFilter, int32_t(filter));
}

// Both limits must allow the run, and each counts only when its flag is set. The date limit is
// inclusive; with a number limit of 3, a number of 2 passes and 3 does not.
template <class R>
bool CanGenerate(const R& r)
{
    if (r.Get(R::hasDateLimit) && r.Get(R::dateLimit) < r.Get(R::next))
        return false;
    return !r.Get(R::hasNbrLimit) || r.Get(R::number) < r.Get(R::numberLimit);
}

// Relies on the unit constants from months to years being consecutive.
bool IsCalendarUnit(uint8_t unit) { return unit >= kTimeUnitMonths && unit <= kTimeUnitYears; }

// Looks ahead from next without changing the record. As in Advance, a calendar step is put back on
// the schedule's day, taken from next while nextDay is still 0.
template <class R>
CPDate DateAfter(const R& r, int16_t n, uint8_t unit)
{
    const CPDate next = r.Get(R::next);
    CPDate d = CPDateAdd(next, n, unit);
    if (IsCalendarUnit(unit)) {
        const uint16_t day = r.Get(R::nextDay);
        d = RecordSetDayOfMonth(d, day ? day : RecordGetDay(next));
    }
    return d;
}

template <class R>
void Advance(R& r)
{
    // Must run before next is overwritten, as it remembers the day the schedule started on. If a
    // short month pulls a schedule of the 31st back to the 28th, the following month still aims
    // for 31. Code that sets next to another day must therefore also update nextDay or reset it to
    // 0.
    if (r.Get(R::nextDay) == 0)
        r.Set(R::nextDay, uint16_t(RecordGetDay(r.Get(R::next))));
    const uint8_t unit = r.Get(R::periodeUnit);
    CPDate d = CPDateAdd(r.Get(R::next), r.Get(R::periode), unit);
    if (IsCalendarUnit(unit))
        d = RecordSetDayOfMonth(d, r.Get(R::nextDay));
    r.Set(R::next, d);
}

template <class R>
bool SumSplits(const Titre& titre, R inRange, int32_t& from, int32_t& to)
{
    from = 0;
    to = 0;
    bool any = false;
    int count = titre.Get(Titre::nbOfSplits);
    // The stored count is capped at the array's size, so a larger value cannot read past the last
    // split; a negative one skips the loop.
    if (count > Titre::splits.kCount)
        count = Titre::splits.kCount;
    for (int i = 0; i < count; ++i) {
        const TitreSplit s = titre.Get(Titre::splits[i]);
        if (inRange(s.Get(TitreSplit::date))) {
            from += s.Get(TitreSplit::from);
            to += s.Get(TitreSplit::to);
            any = true;
        }
    }
    // Tells a range without splits from one whose sums happen to be 0.
    return any;
}

} // namespace

bool IsAutoMonthAllowed(const OperationAuto& r, int month) { return MonthAllowed(r, month); }
void SetAutoMonthAllowed(OperationAuto& r, int month, bool allowed) { SetMonthAllowed(r, month, allowed); }
bool CanGenerateAuto(const OperationAuto& r) { return CanGenerate(r); }
CPDate GetAutoDateAfter(const OperationAuto& r, int16_t n, uint8_t unit) { return DateAfter(r, n, unit); }
void AdvanceAuto(OperationAuto& r) { Advance(r); }
bool IsAutoMonthAllowed(const Simulation& r, int month) { return MonthAllowed(r, month); }
void SetAutoMonthAllowed(Simulation& r, int month, bool allowed) { SetMonthAllowed(r, month, allowed); }
bool CanGenerateAuto(const Simulation& r) { return CanGenerate(r); }
CPDate GetAutoDateAfter(const Simulation& r, int16_t n, uint8_t unit) { return DateAfter(r, n, unit); }
void AdvanceAuto(Simulation& r) { Advance(r); }

bool IsAutoMontantFormula(const OperationAuto& record)
{
    for (char c : record.TextView(OperationAuto::montant)) {
        // strchr also finds the terminator of its list, hence the separate test for a zero
        // character. "1 250,50" is a plain amount and "100*2" a formula, but "10-3" passes as
        // plain because signs are accepted anywhere.
        if (!std::strchr("-+0123456789 .,", c) || c == '\0')
            return true;
    }
    return false;
}

int CompareTitreSplitDates(const TitreSplit& a, const TitreSplit& b)
{
    return RecordCompareDays(a.Get(TitreSplit::date), b.Get(TitreSplit::date));
}

bool SumTitreSplitsUpTo(const Titre& titre, CPDate date, int32_t& from, int32_t& to)
{
    return SumSplits(titre, [date](CPDate d) { return RecordCompareDays(d, date) <= 0; }, from, to);
}

// Leaves out the day `after` and includes the day `until`, so periods that follow one another
// count each split once.
bool SumTitreSplitsBetween(const Titre& titre, CPDate after, CPDate until, int32_t& from, int32_t& to)
{
    return SumSplits(
        titre, [after, until](CPDate d) { return RecordCompareDays(d, after) > 0 && RecordCompareDays(d, until) <= 0; },
        from, to);
}
