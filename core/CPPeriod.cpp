/*
 * Keeps a pair of dates, tests other dates against it by calendar day, and stores it in a stream
 * as two long values, start first. The month variant also holds the month and year of each end;
 * its four setters update the date and the month pair together, and its month tests and counts
 * work on those pairs alone. Date tests go through the virtual GetStart and GetEnd, so an override
 * changes their answers too. Nothing here puts the ends in order: a period whose start day follows
 * its end day contains no date.
 */
#include "core/CPPeriod.h"

#include "core/CPDataFormat.h"
#include "core/CPDate.h"
#include "core/CPStream.h"

namespace {

// Without a format the value goes out unconverted. ReadDate makes the same choice, and the two
// must stay matched or a stored date would come back shifted.
void WriteDate(CPStream& stream, CPDate date, const CPDataFormat* format)
{
    stream.WriteLongInFormat(format != nullptr ? CPDateToFormat(date, format) : date, format);
}

CPDate ReadDate(CPStream& stream, const CPDataFormat* format)
{
    uint32_t value = 0;
    stream.ReadLongInFormat(value, format);
    return format != nullptr ? CPDateFromFormat(value, format) : value;
}

// (month, year) as one ordered number.
int32_t MonthKey(uint16_t month, uint16_t year) { return int32_t(year) * 12 + int32_t(month); }

} // namespace

// The end copies fStart instead of asking the clock again, so both ends are equal to the second.
// This relies on fStart being declared before fEnd.
CPPeriod::CPPeriod() : fStart(CPGetCurrentDate()), fEnd(fStart) {}
CPPeriod::CPPeriod(CPDate start, CPDate end) : fStart(start), fEnd(end) {}
CPPeriod::CPPeriod(const CPPeriod& other) : CPPersistent(other), fStart(other.GetStart()), fEnd(other.GetEnd()) {}
CPPeriod::~CPPeriod() = default;

void CPPeriod::ReadFromStream(CPStream& stream, const CPDataFormat* format)
{
    // Both read before either is set, so a short stream leaves the period as it was.
    const CPDate start = ReadDate(stream, format);
    const CPDate end = ReadDate(stream, format);
    fStart = start;
    fEnd = end;
}

void CPPeriod::WriteToStream(CPStream& stream, const CPDataFormat* format)
{
    WriteDate(stream, fStart, format);
    WriteDate(stream, fEnd, format);
}

void CPPeriod::SetStart(CPDate date) { fStart = date; }
CPDate CPPeriod::GetStart() const { return fStart; }
void CPPeriod::SetEnd(CPDate date) { fEnd = date; }
CPDate CPPeriod::GetEnd() const { return fEnd; }

// Calendar days, so a period across a daylight-saving change keeps its length.
int32_t CPPeriod::GetDayCount() const { return CPDaysBetween(GetStart(), GetEnd()); }

bool CPPeriod::Contains(CPDate date) const
{
    return CPCompareDates(date, GetStart(), false) >= 0 && CPCompareDates(date, GetEnd(), false) <= 0;
}

bool CPPeriod::IsBefore(CPDate date) const { return CPCompareDates(date, GetStart(), false) < 0; }
bool CPPeriod::IsAfter(CPDate date) const { return CPCompareDates(date, GetEnd(), false) > 0; }

// Stricter than Contains: two periods over the same days but with other times of day are unequal.
bool CPPeriod::operator==(const CPPeriod& other) const
{
    return GetStart() == other.GetStart() && GetEnd() == other.GetEnd();
}

CPMonthPeriod::CPMonthPeriod() : CPMonthPeriod(CPGetCurrentDate(), CPGetCurrentDate()) {}

CPMonthPeriod::CPMonthPeriod(const CPPeriod& other) : CPMonthPeriod(other.GetStart(), other.GetEnd()) {}

// Takes the month pairs as they stand instead of working them out from the dates again.
CPMonthPeriod::CPMonthPeriod(const CPMonthPeriod& other)
    : CPPeriod(other.GetStart(), other.GetEnd()), fStartMonth(other.fStartMonth), fStartYear(other.fStartYear),
      fEndMonth(other.fEndMonth), fEndYear(other.fEndYear)
{
}

CPMonthPeriod::CPMonthPeriod(CPDate start, CPDate end) : CPPeriod(start, end)
{
    // The base constructor stored only the dates; these calls fill in the month pairs.
    CPMonthPeriod::SetStart(start);
    CPMonthPeriod::SetEnd(end);
}

CPMonthPeriod::CPMonthPeriod(uint16_t startMonth, uint16_t startYear, uint16_t endMonth, uint16_t endYear)
    : CPPeriod(0, 0)
{
    CPMonthPeriod::SetStartMonth(startMonth, startYear);
    CPMonthPeriod::SetEndMonth(endMonth, endYear);
}

void CPMonthPeriod::SetStart(CPDate date)
{
    CPPeriod::SetStart(date);
    const CPDateParts p = CPGetDateParts(date);
    fStartMonth = uint16_t(p.month);
    fStartYear = uint16_t(p.year);
}

void CPMonthPeriod::SetEnd(CPDate date)
{
    CPPeriod::SetEnd(date);
    const CPDateParts p = CPGetDateParts(date);
    fEndMonth = uint16_t(p.month);
    fEndYear = uint16_t(p.year);
}

void CPMonthPeriod::SetStartMonth(uint16_t month, uint16_t year)
{
    fStart = CPMakeDate(1, int16_t(month), int16_t(year));
    fStartMonth = month;
    fStartYear = year;
}

void CPMonthPeriod::GetStartMonth(uint16_t& month, uint16_t& year) const
{
    month = fStartMonth;
    year = fStartYear;
}

void CPMonthPeriod::SetEndMonth(uint16_t month, uint16_t year)
{
    // Day 0 of the next month: the month's last day, at noon whatever the
    // daylight-saving changes.
    fEnd = CPMakeDate(0, int16_t(month + 1), int16_t(year));
    fEndMonth = month;
    fEndYear = year;
}

void CPMonthPeriod::GetEndMonth(uint16_t& month, uint16_t& year) const
{
    month = fEndMonth;
    year = fEndYear;
}

bool CPMonthPeriod::ContainsMonth(uint16_t month, uint16_t year) const
{
    // December 2023 gives 2023 * 12 + 12 = 24288 and January 2024 gives 24289, so keys stay in
    // order across a new year.
    const int32_t key = MonthKey(month, year);
    return MonthKey(fStartMonth, fStartYear) <= key && key <= MonthKey(fEndMonth, fEndYear);
}

// The start month itself counts as before, so for it both this and ContainsMonth can be true.
bool CPMonthPeriod::IsMonthBefore(uint16_t month, uint16_t year) const
{
    return MonthKey(month, year) <= MonthKey(fStartMonth, fStartYear);
}

bool CPMonthPeriod::IsMonthAfter(uint16_t month, uint16_t year) const
{
    return MonthKey(month, year) >= MonthKey(fEndMonth, fEndYear);
}

int32_t CPMonthPeriod::GetMonthCount() const
{
    return MonthKey(fEndMonth, fEndYear) - MonthKey(fStartMonth, fStartYear) + 1;
}

void CPMonthPeriod::SetMonthCount(int32_t n)
{
    if (n < 1)
        n = 1;
    // The end month counted from 0 at January of the start year. Three months from November: 3 +
    // 11 - 2 = 12, so month 12 % 12 + 1 = 1, one year on.
    const int32_t a = n + int32_t(fStartMonth) - 2;
    SetEndMonth(uint16_t(a % 12 + 1), uint16_t(fStartYear + a / 12));
}
