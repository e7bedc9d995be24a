#include "records/CPRecordDates.h"

#include "core/CPPeriod.h"
#include "core/CPPlatformUtils.h"

#include <ctime>

namespace {

std::time_t ToTime(CPDate d) { return std::time_t(int64_t(d) - int64_t(kCPSeconds1904To1970)); }
CPDate FromTime(std::time_t t) { return CPDate(int64_t(t) + int64_t(kCPSeconds1904To1970)); }

} // namespace

CPDate RecordCurrentDate() { return FromTime(std::time(nullptr)); }

RecordDateParts RecordGetDateParts(CPDate date)
{
    const std::time_t t = ToTime(date);
    const std::tm* tm = std::localtime(&t);
    RecordDateParts p;
    if (tm) {
        p.year = tm->tm_year + 1900;
        p.month = tm->tm_mon + 1;
        p.day = tm->tm_mday;
        p.hour = tm->tm_hour;
        p.minute = tm->tm_min;
        p.second = tm->tm_sec;
    }
    return p;
}

CPDate RecordMakeDate(int year, int month, int day, int hour, int minute, int second)
{
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    tm.tm_isdst = -1;
    return FromTime(std::mktime(&tm));
}

int RecordGetYear(CPDate date) { return RecordGetDateParts(date).year; }
int RecordGetMonth(CPDate date) { return RecordGetDateParts(date).month; }
int RecordGetDay(CPDate date) { return RecordGetDateParts(date).day; }

int RecordDaysInMonth(int year, int month)
{
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month == 2 && ((year % 4 == 0 && year % 100 != 0) || year % 400 == 0))
        return 29;
    return kDays[(month - 1 + 12) % 12];
}

namespace {

CPDate MakeClamped(int year, int month, int day)
{
    const int last = RecordDaysInMonth(year, month);
    return RecordMakeDate(year, month, day > last ? last : (day < 1 ? 1 : day));
}

} // namespace

CPDate RecordSetDayOfMonth(CPDate date, int day)
{
    const RecordDateParts p = RecordGetDateParts(date);
    return MakeClamped(p.year, p.month, day);
}

CPDate RecordSetMonth(CPDate date, int month)
{
    const RecordDateParts p = RecordGetDateParts(date);
    return MakeClamped(p.year, month, p.day);
}

CPDate RecordSetYear(CPDate date, int year)
{
    const RecordDateParts p = RecordGetDateParts(date);
    return MakeClamped(year, p.month, p.day);
}

CPDate RecordNoon(CPDate date)
{
    const RecordDateParts p = RecordGetDateParts(date);
    return RecordMakeDate(p.year, p.month, p.day);
}

int RecordCompareDays(CPDate a, CPDate b)
{
    const RecordDateParts pa = RecordGetDateParts(a), pb = RecordGetDateParts(b);
    const long ka = pa.year * 10000L + pa.month * 100 + pa.day;
    const long kb = pb.year * 10000L + pb.month * 100 + pb.day;
    return ka < kb ? -1 : (ka > kb ? 1 : 0);
}

PeriodRec RecordCurrentYearPeriod()
{
    const int y = RecordGetYear(RecordCurrentDate());
    return {RecordMakeDate(y, 1, 1), RecordMakeDate(y, 12, 31)};
}

PeriodRec RecordPreviousYearPeriod()
{
    const int y = RecordGetYear(RecordCurrentDate()) - 1;
    return {RecordMakeDate(y, 1, 1), RecordMakeDate(y, 12, 31)};
}

CPDate CPDateAdd(CPDate date, int16_t n, uint8_t unit)
{
    static constexpr uint32_t kSeconds[5] = {1, 60, 3600, 86400, 604800};
    switch (unit) {
    case kTimeUnitSeconds:
    case kTimeUnitMinutes:
    case kTimeUnitHours:
    case kTimeUnitDays:
    case kTimeUnitWeeks:
        return CPDate(date + uint32_t(int32_t(n)) * kSeconds[unit]);
    case kTimeUnitMonths:
    case kTimeUnitQuarters: {
        RecordDateParts p = RecordGetDateParts(date);
        int m = (unit == kTimeUnitQuarters ? n * 3 : n) + p.month;
        int y = p.year;
        while (m > 12) {
            ++y;
            m -= 12;
        }
        while (m <= 0) {
            --y;
            m += 12;
        }
        // Setting the year first clamps 29 February as the stepwise setters do.
        const int dayInYear = p.day > RecordDaysInMonth(y, p.month) ? RecordDaysInMonth(y, p.month) : p.day;
        return MakeClamped(y, m, dayInYear);
    }
    case kTimeUnitYears:
        return RecordSetYear(date, RecordGetYear(date) + n);
    default:
        return date;
    }
}

int16_t YearOfNearestMonth(int16_t month, CPDate date)
{
    const RecordDateParts p = RecordGetDateParts(date);
    const int c = p.month;
    const int d = ((month - c + 17) % 12 + 12) % 12 - 5;
    const int m = c + d;
    if (m > 12)
        return int16_t(p.year + 1);
    if (m <= 0)
        return int16_t(p.year - 1);
    return int16_t(p.year);
}

uint8_t GetRelativeDateClassAt(CPDate date, CPDate today)
{
    if (date == 0)
        return 0;
    const RecordDateParts d = RecordGetDateParts(date), t = RecordGetDateParts(today);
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
    if (ca == 14 || ca == 1)
        return RecordGetYear(a) == RecordGetYear(b);
    return true;
}

uint8_t NormalizeSubsetKind(uint8_t code) { return code >= 1 && code <= 3 ? code : 0; }

void StepMonthPeriod(CPMonthPeriod& period, bool forward, uint16_t modifiers)
{
    const int32_t n = period.GetMonthCount();
    int32_t step;
    if (modifiers & kRecordOptionKey) {
        step = forward ? 1 : -1;
    } else if (modifiers & kRecordShiftKey) {
        period.SetMonthCount(forward ? n + 1 : (n > 1 ? n - 1 : 1));
        return;
    } else {
        step = forward ? n : -n;
    }
    period.SetStart(CPDateAdd(period.GetStart(), int16_t(step), kTimeUnitMonths));
    period.SetMonthCount(n);
}

void StepMonthPeriodBackward(CPMonthPeriod& period) { StepMonthPeriod(period, false, CPGetCurrentKeyModifiers()); }
void StepMonthPeriodForward(CPMonthPeriod& period) { StepMonthPeriod(period, true, CPGetCurrentKeyModifiers()); }
