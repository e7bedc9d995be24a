/*
 * Checks dates held as unsigned 32-bit seconds from 1904, where 0 means no date: building and
 * taking apart, month and day arithmetic, comparison, formatting, and the reading of typed and
 * written text. The results depend on the local time zone, so the fixture sets Paris for each test
 * and some tests nest another zone inside it. Typed text may borrow parts from today and carry
 * days into the next month; written text must be complete and name a real day. Most expectations
 * go through ExpectDay, which also wants the time to be noon.
 */
#include "core/CPArray_T.h"
#include "core/CPDate.h"
#include "core/CPPString.h"

#include "CPDateTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace {

// Copies the text out at once, so a test can pass the same buffer to the next call. Mac Roman
// bytes such as \x8E stay as they are.
std::string Text(ConstStringPtr p) { return std::string(CPPStringView(p)); }

struct YMD {
    int year, month, day;
};

// Takes dates made from a day alone, which stand at noon by the local clock. A date built with
// another hour by CPMakeDateTime would fail here even on the right day.
void ExpectDay(CPDate date, YMD expected, const std::string& what)
{
    const CPDateParts p = CPGetDateParts(date);
    EXPECT_EQ(p.year, expected.year) << what;
    EXPECT_EQ(p.month, expected.month) << what;
    EXPECT_EQ(p.day, expected.day) << what;
    // Noon also shows up a shift by elapsed seconds: on a day when clocks go forward, 12 hours
    // after midnight is 13:00.
    EXPECT_EQ(p.hour, 12) << what;
    EXPECT_EQ(p.minute, 0) << what;
}

class CPDateTest : public ::testing::Test {
protected:
    // gtest builds the fixture anew for each test, so Paris is set before the body runs and the
    // earlier zone returns after it. A zone declared inside a test is destroyed first and gives
    // Paris back.
    CPScopedTimeZone fZone{"Europe/Paris"};
};

TEST_F(CPDateTest, EpochAndRangeOfTheStoredSeconds)
{
    // The epoch is checked in UTC, where the parts of second 1 are those of the stored count
    // itself, with no offset added.
    CPScopedTimeZone utc("UTC");
    EXPECT_EQ(CPDateFromUnixTime(0), 2082844800u);
    EXPECT_EQ(CPDateToUnixTime(2082844800u), 0);
    // Second 1 and not 0, since 0 stands for no date.
    const CPDateParts first = CPGetDateParts(1);
    EXPECT_EQ(first.year, 1904);
    EXPECT_EQ(first.month, 1);
    EXPECT_EQ(first.day, 1);
    EXPECT_EQ(first.second, 1);
    EXPECT_EQ(first.weekday, 5); // 1 January 1904 was a Friday
    // 1904 is a leap year: 29 February is day 59 after the epoch.
    EXPECT_EQ(CPMakeDateTime(1904, 2, 29, 0, 0, 0), 59u * 86400u);
    // The last representable second, then nothing past it and nothing before 1904.
    const CPDateParts last = CPGetDateParts(0xFFFFFFFFu);
    // 0xFFFFFFFF seconds are 49710 whole days and a little over six hours, which ends on 6
    // February 2040.
    EXPECT_EQ(last.year, 2040);
    EXPECT_EQ(last.month, 2);
    EXPECT_EQ(last.day, 6);
    EXPECT_EQ(CPDateFromUnixTime(int64_t(0xFFFFFFFFu) - kCPDateUnixOffset + 1), 0u);
    // One second before the epoch would be -1, and wrapped to 32 bits that would read as a day in
    // 2040. The answer must be 0, no date.
    EXPECT_EQ(CPDateFromUnixTime(-kCPDateUnixOffset - 1), 0u);
    // CPMakeDate takes day, month, year, while CPMakeDateTime takes year, month, day.
    EXPECT_EQ(CPMakeDate(1, 1, 2041), 0u);
    EXPECT_EQ(CPMakeDateTime(1903, 12, 31, 12, 0, 0), 0u);
}

TEST_F(CPDateTest, MakeDateCarriesMonthsDaysAndTwoDigitYears)
{
    // Months outside 1 to 12 move the year: month 24 of 2024 is December 2025 and month 0 is
    // December 2023. A day past the month's end runs on into the next, so 29 February 2023 is 1
    // March. Of the two-digit years, 24 is 2024 and 75 is 1975.
    const struct {
        int16_t day, month, year;
        YMD expected;
    } cases[] = {
        {1, 13, 2024, {2025, 1, 1}},  {1, 24, 2024, {2025, 12, 1}}, {1, 0, 2024, {2023, 12, 1}},
        {5, 3, 24, {2024, 3, 5}},     {5, 3, 75, {1975, 3, 5}},     {29, 2, 2024, {2024, 2, 29}},
        {29, 2, 2023, {2023, 3, 1}},  {31, 4, 2025, {2025, 5, 1}},  {29, 2, 1904, {1904, 2, 29}},
        {1, 1, 1905, {1905, 1, 1}},   {31, 12, 2039, {2039, 12, 31}},
        {30, 3, 2025, {2025, 3, 30}}, // the day clocks go forward
    };
    for (const auto& c : cases)
        ExpectDay(CPMakeDate(c.day, c.month, c.year), c.expected,
                  std::to_string(c.day) + "/" + std::to_string(c.month) + "/" + std::to_string(c.year));
}

TEST_F(CPDateTest, PartsSettersAndMonthEnds)
{
    const CPDate jan15 = CPMakeDate(15, 1, 2025);
    // Weekdays run from 1 for Monday to 7 for Sunday.
    EXPECT_EQ(CPGetWeekday(jan15), 3); // Wednesday
    EXPECT_EQ(CPGetWeekday(CPMakeDate(19, 1, 2025)), 7);
    EXPECT_EQ(CPGetQuarter(jan15), 1);
    EXPECT_EQ(CPGetQuarterOfMonth(12), 4);

    // Unlike CPMakeDate, the setters hold the day back to the month's last one: 31 January set to
    // February gives 28 February in 2025, not 3 March.
    ExpectDay(CPSetMonth(CPMakeDate(31, 1, 2025), 2), {2025, 2, 28}, "31 Jan 2025 -> Feb");
    ExpectDay(CPSetMonth(CPMakeDate(31, 1, 2024), 2), {2024, 2, 29}, "31 Jan 2024 -> Feb");
    ExpectDay(CPSetYear(CPMakeDate(29, 2, 2024), 2025), {2025, 2, 28}, "29 Feb -> 2025");
    ExpectDay(CPSetDayOfMonth(CPMakeDate(3, 4, 2025), 31), {2025, 4, 30}, "day 31 of April");
    // The setters bring the time to noon.
    ExpectDay(CPSetDayOfMonth(CPMakeDateTime(2025, 3, 30, 1, 30, 0), 30), {2025, 3, 30}, "noon on DST day");

    ExpectDay(CPGetLastDayOfMonth(CPMakeDate(10, 2, 2024)), {2024, 2, 29}, "end of Feb 2024");
    // 2000 is a leap year although it ends a century, as 400 divides it.
    ExpectDay(CPGetLastDayOfMonth(CPMakeDate(10, 2, 1900 + 100)), {2000, 2, 29}, "end of Feb 2000");
    ExpectDay(CPGetLastDayOfMonth(CPMakeDate(10, 12, 2024)), {2024, 12, 31}, "end of Dec");
    ExpectDay(CPGetLastDayOfMonth(CPMakeDate(1, 3, 2024)), {2024, 3, 31}, "DST on the last day");
    // The month ends on a Sunday, so the answer goes back over Saturday as well, to Friday 29.
    ExpectDay(CPGetLastWorkingDayOfMonth(CPMakeDate(1, 8, 2025)), {2025, 8, 29}, "31 Aug 2025 is a Sunday");
    ExpectDay(CPGetLastWorkingDayOfMonth(CPMakeDate(1, 1, 2025)), {2025, 1, 31}, "a Friday");
    EXPECT_FALSE(CPIsWorkingDay(6));
    EXPECT_TRUE(CPIsWorkingDay(5));
    // Saturday, 6, is no working day but is not Sunday either, so the two tests differ on it
    // alone.
    EXPECT_TRUE(CPIsNotSunday(6));
    EXPECT_FALSE(CPIsNotSunday(7));

    int16_t m = 0, y = 0;
    // The arguments are month, year and months to add. 11 + 3 = 14, which is month 2 of the next
    // year.
    CPAddMonths(11, 2024, 3, m, y);
    EXPECT_EQ(m, 2);
    EXPECT_EQ(y, 2025);
    CPAddMonths(12, 2024, 12, m, y);
    EXPECT_EQ(m, 12);
    EXPECT_EQ(y, 2025);
    // Adding nothing still brings the month into 1 to 12: month 0 of 2024 becomes December 2023.
    CPAddMonths(0, 2024, 0, m, y);
    EXPECT_EQ(m, 12);
    EXPECT_EQ(y, 2023);
}

TEST_F(CPDateTest, ComparisonsAndDayCountsUseCalendarDays)
{
    const CPDate morning = CPMakeDateTime(2025, 1, 15, 0, 30, 0);
    const CPDate evening = CPMakeDateTime(2025, 1, 15, 23, 30, 0);
    // The last argument tells whether the time of day counts. With false, two moments of one
    // calendar day are equal though 23 hours apart.
    EXPECT_EQ(CPCompareDates(morning, evening, false), 0);
    EXPECT_LT(CPCompareDates(morning, evening, true), 0);
    EXPECT_TRUE(CPDatesEqual(morning, evening, false));
    EXPECT_EQ(CPCompareDates(CPMakeDate(1, 2, 2025), CPMakeDate(31, 1, 2025), false), 1);
    // The answer gives the order and not a count of days: these two are 366 days apart and still
    // give -1.
    EXPECT_EQ(CPCompareDates(CPMakeDate(1, 1, 2024), CPMakeDate(1, 1, 2025), false), -1);

    EXPECT_EQ(CPDaysBetween(CPMakeDate(1, 1, 2024), CPMakeDate(1, 1, 2025)), 366);
    // The 28 days of February 2025 and one more. The sign follows the order of the arguments, as
    // the next line shows.
    EXPECT_EQ(CPDaysBetween(CPMakeDate(31, 1, 2025), CPMakeDate(1, 3, 2025)), 29);
    EXPECT_EQ(CPDaysBetween(CPMakeDate(1, 3, 2025), CPMakeDate(31, 1, 2025)), -29);
    EXPECT_EQ(CPDaysBetween(morning, evening), 0);
    // These years span 48943 days, or 4228675200 seconds, more than a signed 32-bit number holds.
    // The expected value is therefore widened to int64_t before it is multiplied.
    EXPECT_EQ(CPDaysBetweenInSeconds(CPMakeDate(1, 1, 1905), CPMakeDate(1, 1, 2039)),
              int64_t(CPDaysBetween(CPMakeDate(1, 1, 1905), CPMakeDate(1, 1, 2039))) * 86400);
    // Across the change to summer time in a zone whose noon is near noon UTC:
    // rounding seconds / 86400 loses a day here.
    CPScopedTimeZone london("Europe/London");
    EXPECT_EQ(CPDaysBetween(CPMakeDate(29, 3, 2025), CPMakeDate(31, 3, 2025)), 2);
    // Noon to noon is 49 hours here and 47 in the spring case above, and both are two calendar
    // days.
    EXPECT_EQ(CPDaysBetween(CPMakeDate(25, 10, 2025), CPMakeDate(27, 10, 2025)), 2);
}

TEST_F(CPDateTest, DayOrderAgreesWithTheCalendarAcrossOffsetChanges)
{
    // Every pair of moments an hour apart over three days around a change of
    // offset: London's summer time, and Samoa's skipped 30 December 2011.
    const struct { const char* zone; CPDate from; } cases[] = {
        {"Europe/London", CPMakeDateTime(2025, 3, 29, 0, 0, 0)},
        {"Europe/London", CPMakeDateTime(2025, 10, 25, 0, 0, 0)},
        {"Pacific/Apia", CPMakeDateTime(2011, 12, 28, 0, 0, 0)},
    };
    // The starting moments were made while Paris was the zone, so in each row's zone they are not
    // midnight: the Samoan row begins on 27 December at 13:00 there. The 96 hours still reach well
    // past each change of offset.
    for (const auto& c : cases) {
        CPScopedTimeZone zone(c.zone);
        for (int i = 0; i < 96; ++i)
            for (int j = 0; j < 96; ++j) {
                // The extra second keeps a and b from ever being the same instant, so equal i and
                // j test two moments of one day and not a trivial equality.
                const CPDate a = CPDate(c.from + i * 3600), b = CPDate(c.from + j * 3600 + 1);
                const int32_t days = CPCompareDates(a, b, false);
                // Only the sign of CPCompareDates is used, as CPCompareDays answers just -1, 0 or
                // 1. ASSERT stops at the first bad pair instead of reporting up to 9216.
                ASSERT_EQ(CPCompareDays(a, b), days < 0 ? -1 : days > 0 ? 1 : 0) << c.zone << " " << i << " " << j;
            }
    }
    // The distance in seconds is past the signed 32-bit range, so an order taken from the sign of
    // such a difference would come out reversed.
    EXPECT_EQ(CPCompareDays(CPMakeDate(1, 1, 1905), CPMakeDate(31, 12, 2039)), -1);
    EXPECT_EQ(CPCompareDays(CPMakeDate(31, 12, 2039), CPMakeDate(1, 1, 1905)), 1);
}

TEST_F(CPDateTest, IntegerComparatorsSortArrays)
{
    // A plain subtraction would fail here: 1 - 0xFFFFFFFF wraps to 2, which looks greater.
    EXPECT_EQ(CPCompareULongs(1u, 0xFFFFFFFFu), -1);
    EXPECT_EQ(CPCompareLongs(-1, 1), -1);
    EXPECT_EQ(CPCompareShorts(int16_t(5), int16_t(5)), 0);
    EXPECT_EQ(CPCompareUShorts(uint16_t(0xFFFF), uint16_t(1)), 1);
    // The low 32 bits of 2 to the power 40 are all zero, so a comparison cut to 32 bits would call
    // it smaller than 3.
    EXPECT_EQ(CPCompareULongLongs(uint64_t(1) << 40, 3u), 1);
    EXPECT_EQ(CPCompareLongLongs(-(int64_t(1) << 40), 3), -1);

    CPArray_T<uint32_t> values;
    for (uint32_t v : {30u, 0xFFFFFFFFu, 1u, 20u})
        values.AddItem(v);
    // Read as signed, 0xFFFFFFFF would be -1 and come first. It must come last, at position 4, as
    // the array counts from 1.
    values.Sort(nullptr, static_cast<CPArray_T<uint32_t>::CompareProc>(CPCompareULongs));
    uint32_t v = 0;
    values.GetItem(1, v);
    EXPECT_EQ(v, 1u);
    values.GetItem(4, v);
    EXPECT_EQ(v, 0xFFFFFFFFu);
}

TEST_F(CPDateTest, FormatsInLocalTimeInTheLocaleStyles)
{
    // One buffer serves all the calls, since Text copies each result before the next call
    // overwrites it. The expected texts are French, while the fixture sets only the time zone, so
    // the formats must come from elsewhere.
    Str255 out;
    const CPDate date = CPMakeDate(15, 1, 2025);
    EXPECT_EQ(Text(CPDateToPString(date, out)), "15/01/25");
    EXPECT_EQ(Text(CPDateToLocalePString(date, out)), "15/01/2025");
    EXPECT_EQ(Text(CPDateToMediumPString(date, out)), "15 janv. 2025");
    EXPECT_EQ(Text(CPDateToLongPString(date, out)), "15 janvier 2025");
    // \x8E is é and \x9E is û in Mac Roman, the set these strings are in.
    EXPECT_EQ(Text(CPDateToMediumPString(CPMakeDate(3, 2, 2025), out)), "3 f\x8Evr. 2025");
    EXPECT_EQ(Text(CPDateToLongPString(CPMakeDate(3, 8, 1999), out)), "3 ao\x9Et 1999");
    EXPECT_EQ(Text(CPDateToPString(CPMakeDate(9, 9, 2005), out)), "09/09/05");
    // Half an hour after midnight in Paris is still the previous day in GMT.
    const CPDate newYear = CPMakeDateTime(2025, 1, 1, 0, 30, 0);
    EXPECT_EQ(Text(CPDateToPString(newYear, out)), "01/01/25");
    EXPECT_EQ(Text(CPTimeToPString(newYear, out)), "00:30:00");
    EXPECT_EQ(Text(CPTimeToPString(CPMakeDateTime(2025, 7, 1, 23, 5, 9), out)), "23:05:09");
    for (auto format : {CPDateToPString, CPDateToLocalePString, CPDateToMediumPString, CPDateToLongPString,
                        CPTimeToPString}) {
        // A length of 9 is planted first, so an empty result must have been written by the call.
        // Date 0 formats as nothing, in the time format too.
        out[0] = 9;
        EXPECT_EQ(format(0, out)[0], 0);
    }

    EXPECT_EQ(Text(CPGetMonthName(1, out)), "Janvier");
    EXPECT_EQ(Text(CPGetMonthName(2, out)), "F\x8Evrier");
    // A number outside 1 to 12 gives an empty name, not a neighbouring month.
    EXPECT_EQ(Text(CPGetMonthName(0, out)), "");
    EXPECT_EQ(Text(CPGetMonthName(13, out)), "");
    EXPECT_EQ(Text(CPGetWeekdayName(1, out)), "Lundi");
    EXPECT_EQ(Text(CPGetWeekdayName(7, out)), "Dimanche");
    EXPECT_EQ(Text(CPGetWeekdayName(8, out)), "");
    EXPECT_EQ(Text(CPYearToPString2(2005, out)), "05");
    EXPECT_EQ(Text(CPYearToPString2(1999, out)), "99");
    EXPECT_EQ(CPGetDateSeparator(), '/');
}

// A title beginning with a month's full name takes its abbreviation; nothing else changes.
TEST_F(CPDateTest, MonthNamesAbbreviateAtTheStartOfATitleOnly)
{
    Str255 out;
    EXPECT_EQ(Text(CPGetShortMonthName(9, out)), "Sept.");
    EXPECT_EQ(Text(CPGetShortMonthName(2, out)), "F\x8Evr.");
    EXPECT_EQ(Text(CPGetShortMonthName(13, out)), "");
    // "Septembres" stays, because the name must end where the word ends, and "Mai" has no shorter
    // form to take. The December literals are split after \x8E, as the c that follows is a hex
    // digit and would be read into the escape.
    const struct {
        const char* title;
        bool changed;
        const char* result;
    } cases[] = {
        {"Septembre 26", true, "Sept. 26"}, {"D\x8E" "cembre", true, "D\x8E" "c."}, {"Novembre 2026", true, "Nov. 2026"},
        {"Mai 26", false, "Mai 26"},        {"Total", false, "Total"},                {"Septembres", false, "Septembres"},
        {"Le Septembre", false, "Le Septembre"},
    };
    for (const auto& c : cases) {
        CPSetPString(out, c.title);
        // The buffer is changed in place and the result tells whether it was; CPSetPString fills
        // it afresh for each row.
        EXPECT_EQ(CPAbbreviateMonthName(out), c.changed) << c.title;
        EXPECT_EQ(Text(out), c.result) << c.title;
    }
}

TEST_F(CPDateTest, DateOrderOfPatterns)
{
    EXPECT_EQ(CPGetLocaleDateOrder(), kCPDateOrderDMY);
    // The order comes from where day, month and year stand in the pattern, whatever their case,
    // repetition or separators. A pattern lacking some of them falls back to day, month, year.
    const struct {
        const char* pattern;
        int16_t order;
    } cases[] = {{"dd/MM/y", kCPDateOrderDMY}, {"M/d/yy", kCPDateOrderMDY}, {"y-MM-dd", kCPDateOrderYMD},
                 {"MM.YYYY.dd", kCPDateOrderMYD}, {"D y M", kCPDateOrderDYM}, {"y/d/M", kCPDateOrderYDM},
                 {"y", kCPDateOrderDMY},         {"", kCPDateOrderDMY}};
    for (const auto& c : cases)
        EXPECT_EQ(CPDateOrderOfPattern(c.pattern), c.order) << c.pattern;
}

TEST_F(CPDateTest, TextClassifiersAndDayMonthSwap)
{
    // "12/05" can be read both ways, "12/31" only with the month first, as 31 is no month.
    // CPIsDateText answers a different question: it accepts "a" and refuses "1+2", so true does
    // not mean that the text can be read as a date.
    const struct {
        const char* text;
        bool date, dayMonth, monthDay;
    } cases[] = {
        {"12/05", true, true, true},   {"31/12/2024", true, true, false}, {"12/31", true, false, true},
        {"a", true, false, false},     {"1+", true, false, false},        {"1+2", false, true, true},
        {"15 02", true, true, false},   {"0/5", true, false, false},       {"150225", true, true, false},
    };
    for (const auto& c : cases) {
        const CPPString text(c.text);
        EXPECT_EQ(CPIsDateText(text), c.date) << c.text;
        EXPECT_EQ(CPIsDayMonthText(text), c.dayMonth) << c.text;
        EXPECT_EQ(CPIsMonthDayText(text), c.monthDay) << c.text;
    }
    // The parts are written anew as numbers with slashes: leading zeros go, so the year 0025
    // becomes 25, and other separators are replaced. A lone number has nothing to swap and stays.
    const struct {
        const char* text;
        const char* swapped;
    } swaps[] = {{"03/12/2024", "12/3/2024"}, {"3-12", "12/3"}, {"12.05.0025", "5/12/25"}, {"7", "7"}};
    for (const auto& s : swaps) {
        CPPString text(s.text);
        EXPECT_EQ(Text(CPSwapDayAndMonthText(text)), s.swapped) << s.text;
    }
}

TEST_F(CPDateTest, ParsesTypedDatesWithTheYearWindow)
{
    // A fixed today keeps the expected years from moving with the clock.
    const CPDate today = CPMakeDate(15, 1, 2025);
    // Without a year, the month decides. From January 2025, July stays in 2025 but August and
    // December fall in 2024. A missing day is today's, so "/12/2024" is the 15th. The flag moves a
    // lone day to the month before, "3" to 3 December 2024, but leaves "3/1" alone because its
    // month was typed.
    const struct {
        const char* text;
        bool previousMonth;
        YMD expected;
    } cases[] = {
        {"3/12", false, {2024, 12, 3}},   {"3/6", false, {2025, 6, 3}},     {"3/7", false, {2025, 7, 3}},
        {"3/8", false, {2024, 8, 3}},     {"1/2/30", false, {2030, 2, 1}},  {"150225", false, {2025, 2, 15}},
        {"/12/2024", false, {2024, 12, 15}}, {" 20 ", false, {2025, 1, 20}}, {"31/2/2025", false, {2025, 3, 3}},
        {"1/1/75", false, {1975, 1, 1}},  {"5.3.2024", false, {2024, 3, 5}}, {"3", true, {2024, 12, 3}},
        {"3/1", true, {2025, 1, 3}},      {"29/02/24", false, {2024, 2, 29}},
    };
    for (const auto& c : cases) {
        CPDate date = 1;
        ASSERT_TRUE(CPPStringToDateAt(CPPString(c.text), date, c.previousMonth, today)) << c.text;
        ExpectDay(date, c.expected, c.text);
    }
    // Blank text succeeds and clears the date to 0; the 1 set before shows that the call wrote it.
    for (const char* blank : {"", "   "}) {
        CPDate date = 1;
        EXPECT_TRUE(CPPStringToDateAt(CPPString(blank), date, false, today));
        EXPECT_EQ(date, 0u);
    }
    // Failures leave the date as it was; 2050 lies past the last CPDate.
    for (const char* bad : {"45/1/2025", "0/1/2025", "1/13", "1/0/2025", "1/1/1904", "1/1/1800", "1/1/2050"}) {
        // A month of 13 is refused here, though CPMakeDate would carry it, and so is day 45, while
        // day 31 of February above is carried. The 7 shows that a refusal wrote nothing.
        CPDate date = 7;
        EXPECT_FALSE(CPPStringToDateAt(CPPString(bad), date, false, today)) << bad;
        EXPECT_EQ(date, 7u) << bad;
    }
    // With today's real date the same rules apply.
    CPDate date = 0;
    // All three parts are given, so the result is the same on whatever day the test runs.
    ASSERT_TRUE(CPPStringToDate(CPPString("1/1/2030"), date, false));
    ExpectDay(date, {2030, 1, 1}, "now");
    // A lone separator leaves each part to be filled from today. Only the day is compared, as the
    // current date has its own time.
    ASSERT_TRUE(CPPStringToDate(CPPString("/"), date, false));
    EXPECT_TRUE(CPDatesEqual(date, CPGetCurrentDate(), false));
}

// A date a file writes reads as written or not at all: no part from today, no
// day carried into the next month; the typed reading keeps both.
TEST_F(CPDateTest, AWrittenDateReadsAsWrittenOrNotAtAll)
{
    // Six digits split into pairs, spaces around the text are ignored, and a time may follow after
    // a space.
    const struct {
        const char* text;
        YMD expected;
    } read[] = {
        {"15/09/2026", {2026, 9, 15}}, {"15/09/26", {2026, 9, 15}},        {"150926", {2026, 9, 15}},
        {"5.3.2024", {2024, 3, 5}},    {" 29/02/2024 ", {2024, 2, 29}},    {"30-09-2026", {2026, 9, 30}},
        {"31/01/2026 10:30", {2026, 1, 31}},
    };
    for (const auto& c : read) {
        CPDate date = 1;
        ASSERT_TRUE(CPPStringToWrittenDate(CPPString(c.text), date)) << c.text;
        ExpectDay(date, c.expected, c.text);
    }
    // A blank is no date a file wrote, where the typed reading takes it as none.
    for (const char* bad : {"", "  ", "31/09/2026", "29/02/2025", "ab/12/2026", "12/ab/2026", "15/09", "/09/2026", "15//2026",
                            "15/09/2026x", "15a09/2026", "15/09/20261", "45/1/2025", "1/13/2025"}) {
        // The refused texts have a day or month the calendar lacks, a part missing or not a
        // number, or something extra attached, such as a fifth digit in the year.
        CPDate date = 7;
        EXPECT_FALSE(CPPStringToWrittenDate(CPPString(bad), date)) << bad;
        EXPECT_EQ(date, 7u) << bad;
    }
    // In the order a file's layout fixes, a year of four digits wherever it stands.
    const struct {
        // The order alone settles "13/02/01": year first it is 1 February 2013, where day first it
        // would be 13 February 2001.
        const char* text;
        int16_t order;
        YMD expected;
    } ordered[] = {
        {"2012-3-5", kCPDateOrderYMD, {2012, 3, 5}},
        {"13/02/01", kCPDateOrderYMD, {2013, 2, 1}},
        {"3/25/2012", kCPDateOrderMDY, {2012, 3, 25}},
    };
    for (const auto& c : ordered) {
        CPDate date = 1;
        ASSERT_TRUE(CPPStringToWrittenDateInOrder(CPPString(c.text), c.order, date)) << c.text;
        ExpectDay(date, c.expected, c.text);
    }
    // "31/01/2013" is a real date with the day first, but in year order its last part would be day
    // 2013, so it is refused rather than read in another order.
    for (const auto& [bad, order] : {std::pair{"", kCPDateOrderYMD}, std::pair{" ", kCPDateOrderMDY},
                                     std::pair{"2026/09/31", kCPDateOrderYMD}, std::pair{"31/01/2013", kCPDateOrderYMD},
                                     std::pair{"2026-12-ab", kCPDateOrderYMD}, std::pair{"09/31/2026", kCPDateOrderMDY}}) {
        CPDate date = 7;
        EXPECT_FALSE(CPPStringToWrittenDateInOrder(CPPString(bad), order, date)) << bad;
        EXPECT_EQ(date, 7u) << bad;
    }
    CPDate made = 7;
    // CPMakeDate would turn this into 1 October; here it fails and made keeps its 7.
    EXPECT_FALSE(CPMakeWrittenDate(31, 9, 2026, made));
    EXPECT_EQ(made, 7u);
    ASSERT_TRUE(CPMakeWrittenDate(30, 9, 2026, made));
    ExpectDay(made, {2026, 9, 30}, "30/09/2026");
    // What the user types still fills its missing parts and carries its days.
    const CPDate today = CPMakeDate(15, 1, 2025);
    CPDate typed = 0;
    ASSERT_TRUE(CPPStringToDateAt(CPPString("31/09/2026"), typed, false, today));
    ExpectDay(typed, {2026, 10, 1}, "typed 31/09/2026");
    ASSERT_TRUE(CPPStringToDateAt(CPPString("/12/2024"), typed, false, today));
    ExpectDay(typed, {2024, 12, 15}, "typed /12/2024");
}

TEST_F(CPDateTest, KeptConversionsFollowTheTimeZone)
{
    // The same fields asked again, in a row and after another zone's: each
    // zone's own instant, never the one kept under the other zone.
    const CPDate paris = CPMakeDateTime(2025, 7, 1, 12, 0, 0);
    EXPECT_EQ(CPMakeDateTime(2025, 7, 1, 12, 0, 0), paris);
    // The second round asks for both zones again when each has already been answered, so a result
    // kept under the wrong zone would show.
    for (int round = 1; round <= 2; ++round) {
        {
            CPScopedTimeZone utc("UTC");
            // Noon UTC comes two hours after noon in Paris, which is on summer time in July. The
            // first call follows a change of zone, the second repeats the same question.
            EXPECT_EQ(CPMakeDateTime(2025, 7, 1, 12, 0, 0), paris + 2 * 3600) << round;
            EXPECT_EQ(CPMakeDateTime(2025, 7, 1, 12, 0, 0), paris + 2 * 3600) << round;
        }
        EXPECT_EQ(CPMakeDateTime(2025, 7, 1, 12, 0, 0), paris) << round;
    }
    // The same instant taken apart again after another zone's: its hour in each zone.
    for (int round = 1; round <= 2; ++round) {
        EXPECT_EQ(CPGetDateParts(paris).hour, 12) << round;
        {
            CPScopedTimeZone utc("UTC");
            // The same instant, noon in Paris, is 10:00 in UTC.
            EXPECT_EQ(CPGetDateParts(paris).hour, 10) << round;
            EXPECT_EQ(CPGetDateParts(paris).hour, 10) << round;
        }
        EXPECT_EQ(CPGetDateParts(paris).hour, 12) << round;
    }
}

} // namespace
