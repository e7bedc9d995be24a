// Date routines of the stored records: time units, the year of a bare month,
// the relative date classes of grouped lists. Dates are CPDate seconds since
// 1904; calendar values are those of local time, a day being taken at 12:00.
#pragma once

#include "core/CPDate.h"
#include "core/CPTypes.h"
#include "records/CPRecordLayout.h"

#include <cstdint>

enum TimeUnit : uint8_t {
    kTimeUnitSeconds = 0,
    kTimeUnitMinutes = 1,
    kTimeUnitHours = 2,
    kTimeUnitDays = 3,
    kTimeUnitWeeks = 4,
    kTimeUnitMonths = 5,
    kTimeUnitQuarters = 6,
    kTimeUnitYears = 7,
};

// Calendar parts of a date in local time.
using RecordDateParts = CPDateParts;

CPDate RecordCurrentDate();
RecordDateParts RecordGetDateParts(CPDate date);
CPDate RecordMakeDate(int year, int month, int day, int hour = 12, int minute = 0, int second = 0);
int RecordGetYear(CPDate date);
int RecordGetMonth(CPDate date);
int RecordGetDay(CPDate date);
int RecordDaysInMonth(int year, int month);
// The setters place the time at 12:00:00 and clamp the day to the month; a
// date outside the CPDate range gives 0.
CPDate RecordSetDayOfMonth(CPDate date, int day);
CPDate RecordSetMonth(CPDate date, int month);
CPDate RecordSetYear(CPDate date, int year);
// The date at 12:00 of the same day.
CPDate RecordNoon(CPDate date);
// −1, 0, 1 comparing the days, time of day ignored.
int RecordCompareDays(CPDate a, CPDate b);
// 1 January to 31 December at 12:00 of the current year, or of the year before.
PeriodRec RecordCurrentYearPeriod();
PeriodRec RecordPreviousYearPeriod();

CPDate CPDateAdd(CPDate date, int16_t n, uint8_t unit);
// The year of the month nearest the date (5 months before to 6 after the date's own).
int16_t YearOfNearestMonth(int16_t month, CPDate date);
// The same from the date's calendar year and month, taken once for many months.
inline int16_t YearOfNearestMonthOf(int16_t month, int16_t dateYear, int16_t dateMonth)
{
    if (month == dateMonth)
        return dateYear; // the common case, the date's own month
    const int m = dateMonth + ((month - dateMonth + 17) % 12 + 12) % 12 - 5;
    if (m > 12)
        return int16_t(dateYear + 1);
    if (m <= 0)
        return int16_t(dateYear - 1);
    return dateYear;
}
uint8_t GetRelativeDateClass(CPDate date);
// The same with "today" given, for callers that fix the day.
uint8_t GetRelativeDateClassAt(CPDate date, CPDate today);
bool HaveSameRelativeDateClass(CPDate a, CPDate b);
uint8_t NormalizeSubsetKind(uint8_t code);

// Steps a month period from a display's period control: option (0x0800) by
// one month, shift (0x0200) shortens or lengthens it, otherwise by its length.
class CPMonthPeriod;
constexpr uint16_t kRecordOptionKey = 0x0800;
constexpr uint16_t kRecordShiftKey = 0x0200;
void StepMonthPeriodBackward(CPMonthPeriod& period);
void StepMonthPeriodForward(CPMonthPeriod& period);
void StepMonthPeriod(CPMonthPeriod& period, bool forward, uint16_t modifiers);
