/*
 * Puts the calendar routines of Core behind int-based functions and builds date arithmetic,
 * relative date classes and month-period stepping on them. Month, quarter and year steps go
 * through the setters, so they share their noon time and day clamping, while shorter units are
 * plain sums of seconds. A date of 0 stands for no date: the classes give it 0, and month steps
 * return it when they leave the calendar.
 */
#include "records/CPRecordDates.h"

#include "core/CPPeriod.h"
#include "core/CPPlatformUtils.h"

#include <algorithm>
#include <cstdint>

namespace {

// Core's calendar takes shorts; a wider value is pinned to the short range,
// which lies outside the calendar's anyway, rather than wrapped into it.
int16_t ToShort(int value) { return int16_t(std::clamp<int>(value, INT16_MIN, INT16_MAX)); }

} // namespace

CPDate RecordCurrentDate() { return CPGetCurrentDate(); }

RecordDateParts RecordGetDateParts(CPDate date) { return CPGetDateParts(date); }

CPDate RecordMakeDate(int year, int month, int day, int hour, int minute, int second)
{
    return CPMakeDateTime(year, month, day, hour, minute, second);
}

int RecordGetYear(CPDate date) { return CPGetYear(date); }
int RecordGetMonth(CPDate date) { return CPGetMonth(date); }
int RecordGetDay(CPDate date) { return CPGetDay(date); }

int RecordDaysInMonth(int year, int month)
{
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month == 2 && ((year % 4 == 0 && year % 100 != 0) || year % 400 == 0))
        return 29;
    // The modulo takes month 0 as December and month 13 as January.
    return kDays[(month - 1 + 12) % 12];
}

// Any day past 31 is the month's last, any below 1 its first.
CPDate RecordSetDayOfMonth(CPDate date, int day) { return CPSetDayOfMonth(date, int16_t(std::clamp(day, 1, 31))); }
CPDate RecordSetMonth(CPDate date, int month) { return CPSetMonth(date, ToShort(month)); }
CPDate RecordSetYear(CPDate date, int year) { return CPSetYear(date, ToShort(year)); }

CPDate RecordNoon(CPDate date)
{
    const CPDateParts p = CPGetDateParts(date);
    return CPMakeDateTime(p.year, p.month, p.day, 12, 0, 0);
}

int RecordCompareDays(CPDate a, CPDate b)
{
    return CPCompareDays(a, b);
}

PeriodRec RecordCurrentYearPeriod()
{
    const int y = CPGetCurrentYear();
    return {RecordMakeDate(y, 1, 1), RecordMakeDate(y, 12, 31)};
}

PeriodRec RecordPreviousYearPeriod()
{
    const int y = CPGetCurrentYear() - 1;
    return {RecordMakeDate(y, 1, 1), RecordMakeDate(y, 12, 31)};
}

CPDate CPDateAdd(CPDate date, int16_t n, uint8_t unit)
{
    // Indexed by the unit itself, so the order must follow TimeUnit from seconds to weeks.
    static constexpr uint32_t kSeconds[5] = {1, 60, 3600, 86400, 604800};
    switch (unit) {
    case kTimeUnitSeconds:
    case kTimeUnitMinutes:
    case kTimeUnitHours:
    case kTimeUnitDays:
    case kTimeUnitWeeks:
        // A negative n relies on unsigned wrap-around: −1 day becomes 4294880896, and adding that
        // modulo 2^32 goes back 86400 seconds. The time of day is not reset to noon here.
        return CPDate(date + uint32_t(int32_t(n)) * kSeconds[unit]);
    case kTimeUnitMonths:
    case kTimeUnitQuarters: {
        // Counts months from January of the date's year, and the loops below bring m back to 1 to
        // 12. One quarter before February gives 2 − 3 = −1, hence November of the year before.
        // Even n = 0 sets the time to noon, through RecordSetMonth.
        int m = (unit == kTimeUnitQuarters ? n * 3 : n) + RecordGetMonth(date);
        // One year at a time: once 29 February has met a common year it
        // stays the 28th (29 February 2024 + 48 months is 28 February 2028).
        // The setters answer 0 outside the calendar.
        CPDate d = date;
        for (; m > 12; m -= 12)
            if ((d = RecordSetYear(d, RecordGetYear(d) + 1)) == 0)
                return 0;
        for (; m <= 0; m += 12)
            if ((d = RecordSetYear(d, RecordGetYear(d) - 1)) == 0)
                return 0;
        return RecordSetMonth(d, m);
    }
    case kTimeUnitYears:
        return RecordSetYear(date, RecordGetYear(date) + n);
    default:
        return date;
    }
}

int16_t YearOfNearestMonth(int16_t month, CPDate date)
{
    int16_t year = 0, c = 0;
    CPGetYearAndMonth(date, year, c);
    // For a date in November 2023, month 2 works out as 14, past December, and so falls in 2024.
    return YearOfNearestMonthOf(month, year, c);
}

// Compares years first, then months, then days, so a nearer class applies only within the same
// month: on 1 January, 31 December is "last year" (2), not "yesterday" (7). For dates other than 0
// the classes rise with time, from 1 for years before last through 8 for today to 14 for years
// after next; 3 is not used.
uint8_t GetRelativeDateClassAt(CPDate date, CPDate today)
{
    if (date == 0)
        return 0;
    const CPDateParts d = CPGetDateParts(date), t = CPGetDateParts(today);
    if (d.year != t.year) {
        if (d.year + 1 == t.year)
            return 2;
        if (d.year < t.year)
            return 1;
        return t.year + 1 == d.year ? 13 : 14;
    }
    if (d.month != t.month) {
        if (d.month + 1 == t.month)
            return 5;
        if (d.month < t.month)
            return 4;
        return t.month + 1 == d.month ? 11 : 12;
    }
    if (d.day == t.day)
        return 8;
    if (d.day + 1 == t.day)
        return 7;
    if (d.day < t.day)
        return 6;
    return t.day + 1 == d.day ? 9 : 10;
}

uint8_t GetRelativeDateClass(CPDate date) { return GetRelativeDateClassAt(date, RecordCurrentDate()); }

bool HaveSameRelativeDateClass(CPDate a, CPDate b)
{
    const uint8_t ca = GetRelativeDateClass(a), cb = GetRelativeDateClass(b);
    if (ca != cb)
        return false;
    // Classes 1 and 14 span many years, so the dates must also share their year. The other classes
    // are already narrow enough, and two dates of 0 match.
    if (ca == 14 || ca == 1)
        return RecordGetYear(a) == RecordGetYear(b);
    return true;
}

uint8_t NormalizeSubsetKind(uint8_t code) { return code >= 1 && code <= 3 ? code : 0; }

void StepMonthPeriod(CPMonthPeriod& period, bool forward, uint16_t modifiers)
{
    const int32_t n = period.GetMonthCount();
    int32_t step;
    // Option is tested first and wins when both keys are down.
    if (modifiers & kRecordOptionKey) {
        step = forward ? 1 : -1;
    } else if (modifiers & kRecordShiftKey) {
        // Shift keeps the start and changes the length alone, which stops at one month.
        period.SetMonthCount(forward ? n + 1 : (n > 1 ? n - 1 : 1));
        return;
    } else {
        step = forward ? n : -n;
    }
    // Without a key, a three-month period from January moves forward to start in April. The length
    // read at the top is then set again, so it is the same after the move.
    period.SetStart(CPDateAdd(period.GetStart(), int16_t(step), kTimeUnitMonths));
    period.SetMonthCount(n);
}

void StepMonthPeriodBackward(CPMonthPeriod& period) { StepMonthPeriod(period, false, CPGetCurrentKeyModifiers()); }
void StepMonthPeriodForward(CPMonthPeriod& period) { StepMonthPeriod(period, true, CPGetCurrentKeyModifiers()); }
