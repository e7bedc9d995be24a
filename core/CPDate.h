// Dates: CPDate seconds since 1904-01-01 00:00:00 UTC, split and built with
// the local calendar and time zone. A date that stands for a day is built
// at 12:00:00 local time.
#pragma once

#include "core/CPTypes.h"

#include <cstdint>

// Seconds between the 1904 and the 1970 epochs.
constexpr int64_t kCPDateUnixOffset = 2082844800;
constexpr int32_t kCPSecondsPerDay = 86400;

// Platform seconds since 1970 and back. A time outside the CPDate range
// gives 0 (no date) rather than a wrapped value.
CPDate CPDateFromUnixTime(int64_t seconds);
int64_t CPDateToUnixTime(CPDate date);

// The calendar parts of a date in local time; weekday Monday 1 ... Sunday 7.
struct CPDateParts {
    int16_t year = 1904;
    int16_t month = 1;
    int16_t day = 1;
    int16_t hour = 0;
    int16_t minute = 0;
    int16_t second = 0;
    int16_t weekday = 5;
};
CPDateParts CPGetDateParts(CPDate date);
// The year and month of CPGetDateParts alone: a totals load asks them for every amount.
void CPGetYearAndMonth(CPDate date, int16_t& year, int16_t& month);
// Builds a local time from parts that the calendar normalises (day 32 is
// the 1st of the next month, month 13 January of the next year); 0 when the
// result lies outside the CPDate range.
CPDate CPMakeDateTime(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, int32_t second);

CPDate CPGetCurrentDate();
// Makes the clock CPGetCurrentDate reads start from another moment, the time still passing from
// there: a run whose checks follow the calendar (the program's tests) chooses its own day. 0 goes
// back to the system's clock.
void CPSetCurrentDate(CPDate now);
// The day at 12:00:00. Years below 50 are 20xx, 50 to 99 are 19xx; month 0
// is December of the year before, months above 12 carry into years.
CPDate CPMakeDate(int16_t day, int16_t month, int16_t year);

int16_t CPGetDay(CPDate date);
int16_t CPGetMonth(CPDate date);
int16_t CPGetYear(CPDate date);
int16_t CPGetWeekday(CPDate date);
int16_t CPGetCurrentDay();
int16_t CPGetCurrentMonth();
int16_t CPGetCurrentYear();
int16_t CPGetCurrentWeekday();
int16_t CPGetQuarter(CPDate date);
int16_t CPGetQuarterOfMonth(int16_t month);

// The last (working) day of the date's month, at 12:00:00.
CPDate CPGetLastDayOfMonth(CPDate date);
CPDate CPGetLastWorkingDayOfMonth(CPDate date);
bool CPIsWorkingDay(int16_t weekday);
bool CPIsNotSunday(int16_t weekday);

// The date with one part replaced, at 12:00:00; a day the month lacks
// becomes the month's last day (31 January with month 2: end of February).
CPDate CPSetDayOfMonth(CPDate date, int16_t day);
CPDate CPSetMonth(CPDate date, int16_t month);
CPDate CPSetYear(CPDate date, int16_t year);

// month + count carried into years; a result of 0 is December of the year before.
void CPAddMonths(int16_t month, int16_t year, int16_t count, int16_t& outMonth, int16_t& outYear);

// Year, month, day (then hour, minute, second with the flag): the difference
// of the first part that differs, 0 when all agree.
int32_t CPCompareDates(CPDate a, CPDate b, bool withTime);
bool CPDatesEqual(CPDate a, CPDate b, bool withTime);
// -1, 0, 1 as a's local day is before, on or after b's: for sorting and
// windows, where the local time is needed only for moments close together.
int32_t CPCompareDays(CPDate a, CPDate b);
// Calendar days from a's day to b's day, whatever the times of day and the
// daylight-saving changes between them.
int32_t CPDaysBetween(CPDate a, CPDate b);
int64_t CPDaysBetweenInSeconds(CPDate a, CPDate b);

// -1, 0, 1: the value forms and the comparators handed to array sorting
// (untyped and typed signatures).
int32_t CPCompareULongs(uint32_t a, uint32_t b);
int32_t CPCompareLongs(int32_t a, int32_t b);
int32_t CPCompareUShorts(uint16_t a, uint16_t b);
int32_t CPCompareShorts(int16_t a, int16_t b);
int32_t CPCompareULongLongs(uint64_t a, uint64_t b);
int32_t CPCompareLongLongs(int64_t a, int64_t b);
int32_t CPCompareULongs(const void* a, const void* b, uint32_t index, void* context);
int32_t CPCompareLongs(const void* a, const void* b, uint32_t index, void* context);
int32_t CPCompareUShorts(const void* a, const void* b, uint32_t index, void* context);
int32_t CPCompareShorts(const void* a, const void* b, uint32_t index, void* context);
int32_t CPCompareULongLongs(const void* a, const void* b, uint32_t index, void* context);
int32_t CPCompareLongLongs(const void* a, const void* b, uint32_t index, void* context);
int32_t CPCompareULongs(const uint32_t& a, const uint32_t& b, uint32_t index, void* context);
int32_t CPCompareLongs(const int32_t& a, const int32_t& b, uint32_t index, void* context);
int32_t CPCompareUShorts(const uint16_t& a, const uint16_t& b, uint32_t index, void* context);
int32_t CPCompareShorts(const int16_t& a, const int16_t& b, uint32_t index, void* context);
int32_t CPCompareULongLongs(const uint64_t& a, const uint64_t& b, uint32_t index, void* context);
int32_t CPCompareLongLongs(const int64_t& a, const int64_t& b, uint32_t index, void* context);

// Texts (Mac Roman, out holds 256 bytes; date 0 gives the empty text). All
// dates are shown in local time.
// Short style with a two-digit year ("15/01/25").
StringPtr CPDateToPString(CPDate date, StringPtr out);
// Short ("15/01/2025"), medium ("15 janv. 2025") and long ("15 janvier 2025") styles.
StringPtr CPDateToLocalePString(CPDate date, StringPtr out);
StringPtr CPDateToMediumPString(CPDate date, StringPtr out);
StringPtr CPDateToLongPString(CPDate date, StringPtr out);
// "HH:mm:ss".
StringPtr CPTimeToPString(CPDate date, StringPtr out);
// "Janvier"...; empty outside 1..12. Weekday 1 Monday ... 7 Sunday.
StringPtr CPGetMonthName(int16_t month, StringPtr out);
// The medium style's abbreviation with a capital: "Janv.", "Févr.", "Mars"...; empty outside 1..12.
StringPtr CPGetShortMonthName(int16_t month, StringPtr out);
// A text that begins with a month's name ("Septembre 26") gets its abbreviation
// instead ("Sept. 26"), for a title too narrow for it; false when it has none.
bool CPAbbreviateMonthName(StringPtr text);
// The text is one of the twelve names "Janvier"... "Décembre", and nothing more.
bool CPIsMonthName(ConstStringPtr text);
StringPtr CPGetWeekdayName(int16_t weekday, StringPtr out);
// year mod 100 in two digits.
StringPtr CPYearToPString2(int16_t year, StringPtr out);
char CPGetDateSeparator();

// Order of day, month and year in the short style.
enum : int16_t {
    kCPDateOrderMDY = 0,
    kCPDateOrderDMY = 1,
    kCPDateOrderYMD = 2,
    kCPDateOrderMYD = 3,
    kCPDateOrderDYM = 4,
    kCPDateOrderYDM = 5,
};
int16_t CPGetLocaleDateOrder();
// The order given by a date pattern ("dd/MM/y" gives dmy); dmy when unclear.
int16_t CPDateOrderOfPattern(const char* pattern);

// Whether a typed value reads as a date rather than a formula.
bool CPIsDateText(ConstStringPtr text);
bool CPIsDayMonthText(ConstStringPtr text);
bool CPIsMonthDayText(ConstStringPtr text);
// a/b/c becomes b/a/c in place (numbers without leading zeros).
StringPtr CPSwapDayAndMonthText(StringPtr text);

// Reads a date typed by the user: missing parts come from today (a month
// earlier with previousMonth), a missing year puts the month within 5
// months before and 6 after the reference month. Empty or blank text gives 0.
// False, with out unchanged, when the text is no date.
bool CPPStringToDate(ConstStringPtr text, CPDate& out, bool previousMonth);
// The same with "today" given.
bool CPPStringToDateAt(ConstStringPtr text, CPDate& out, bool previousMonth, CPDate today);
// A date as a file writes it, read in the same order: day, month and year all
// given, nothing but blanks or punctuation between them, a time only after a
// blank, the day one of its month (31/09 is no date). False, with out
// unchanged, when the text is no such date, an empty or blank one among them.
bool CPPStringToWrittenDate(ConstStringPtr text, CPDate& out);
// The same in the order a file's layout fixes (kCPDateOrderYMD: 2026-09-30).
bool CPPStringToWrittenDateInOrder(ConstStringPtr text, int16_t order, CPDate& out);
// The day at 12:00:00; false, with out unchanged, when the month has no such day.
bool CPMakeWrittenDate(int32_t day, int32_t month, int32_t year, CPDate& out);
