#include "core/CPDataFormat.h"
#include "core/CPDate.h"
#include "core/CPHandle.h"
#include "core/CPPeriod.h"

#include "CPDateTestSupport.h"
#include "CPTestStream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

class CPPeriodTest : public ::testing::Test {
protected:
    CPScopedTimeZone fZone{"Europe/Paris"};
};

std::vector<uint8_t> Bytes(CPTestStream& stream) { return stream.Bytes(); }

TEST_F(CPPeriodTest, DayCountsKeepTheirDaysAcrossDaylightSaving)
{
    // Summer time starts on 30 March 2025: that day has 23 hours.
    EXPECT_EQ(CPPeriod(CPMakeDate(1, 3, 2025), CPMakeDate(31, 3, 2025)).GetDayCount(), 30);
    EXPECT_EQ(CPPeriod(CPMakeDate(1, 10, 2025), CPMakeDate(31, 10, 2025)).GetDayCount(), 30);
    EXPECT_EQ(CPPeriod(CPMakeDate(1, 1, 2024), CPMakeDate(31, 12, 2024)).GetDayCount(), 365);
    EXPECT_EQ(CPPeriod(CPMakeDate(28, 2, 2023), CPMakeDate(1, 3, 2023)).GetDayCount(), 1);
    EXPECT_EQ(CPPeriod(CPMakeDate(5, 5, 2025), CPMakeDate(5, 5, 2025)).GetDayCount(), 0);
}

TEST_F(CPPeriodTest, ContainsAndBoundsByCalendarDay)
{
    const CPPeriod period(CPMakeDate(1, 3, 2025), CPMakeDate(31, 3, 2025));
    EXPECT_TRUE(period.Contains(CPMakeDateTime(2025, 3, 1, 0, 0, 1)));
    EXPECT_TRUE(period.Contains(CPMakeDateTime(2025, 3, 31, 23, 59, 0)));
    EXPECT_FALSE(period.Contains(CPMakeDateTime(2025, 4, 1, 0, 0, 0)));
    EXPECT_FALSE(period.Contains(CPMakeDateTime(2025, 2, 28, 23, 59, 0)));
    EXPECT_FALSE(period.IsBefore(period.GetStart()));
    EXPECT_TRUE(period.IsBefore(CPMakeDate(28, 2, 2025)));
    EXPECT_FALSE(period.IsAfter(CPMakeDateTime(2025, 3, 31, 23, 0, 0)));
    EXPECT_TRUE(period.IsAfter(CPMakeDate(1, 4, 2025)));

    const CPPeriod copy(period);
    EXPECT_TRUE(copy == period);
    EXPECT_FALSE(CPPeriod(period.GetStart(), period.GetEnd() + 1) == period);
    const CPPeriod now;
    EXPECT_EQ(now.GetStart(), now.GetEnd());
    EXPECT_TRUE(CPDatesEqual(now.GetStart(), CPGetCurrentDate(), false));
}

TEST_F(CPPeriodTest, MonthPeriodsAcrossYearsAndLeapMonths)
{
    CPMonthPeriod period(11, 2024, 2, 2025);
    EXPECT_EQ(period.GetMonthCount(), 4);
    EXPECT_EQ(CPGetDay(period.GetStart()), 1);
    EXPECT_EQ(CPGetMonth(period.GetStart()), 11);
    EXPECT_EQ(CPGetDay(period.GetEnd()), 28);
    EXPECT_EQ(CPGetMonth(period.GetEnd()), 2);
    EXPECT_EQ(CPGetDateParts(period.GetEnd()).hour, 12);
    EXPECT_TRUE(period.ContainsMonth(12, 2024));
    EXPECT_TRUE(period.ContainsMonth(2, 2025));
    EXPECT_FALSE(period.ContainsMonth(3, 2025));
    EXPECT_FALSE(period.ContainsMonth(10, 2024));
    EXPECT_TRUE(period.IsMonthBefore(11, 2024));
    EXPECT_TRUE(period.IsMonthBefore(1, 2024));
    EXPECT_FALSE(period.IsMonthBefore(12, 2024));
    EXPECT_TRUE(period.IsMonthAfter(2, 2025));
    EXPECT_FALSE(period.IsMonthAfter(1, 2025));

    CPMonthPeriod march(3, 2024, 3, 2024);
    march.SetMonthCount(12);
    uint16_t m = 0, y = 0;
    march.GetEndMonth(m, y);
    EXPECT_EQ(m, 2);
    EXPECT_EQ(y, 2025);
    EXPECT_EQ(CPGetDay(march.GetEnd()), 28);
    march.SetMonthCount(12 - 1);
    EXPECT_EQ(CPGetDay(march.GetEnd()), 31); // January 2025
    march.SetMonthCount(1);
    march.GetEndMonth(m, y);
    EXPECT_EQ(m, 3);
    EXPECT_EQ(y, 2024);

    march.SetEndMonth(2, 2024 + 4);
    EXPECT_EQ(CPGetDay(march.GetEnd()), 29);
    march.SetEndMonth(12, 2025);
    EXPECT_EQ(CPGetYear(march.GetEnd()), 2025);
    EXPECT_EQ(CPGetDay(march.GetEnd()), 31);
    // The last day of October, when winter time comes back, is still at noon.
    march.SetEndMonth(10, 2021);
    EXPECT_EQ(CPGetDateParts(march.GetEnd()).hour, 12);
    EXPECT_EQ(CPGetDay(march.GetEnd()), 31);
}

TEST_F(CPPeriodTest, MonthFieldsFollowDatesAndCopies)
{
    CPMonthPeriod fromDates(CPMakeDate(20, 12, 2024), CPMakeDate(3, 1, 2025));
    uint16_t m = 0, y = 0;
    fromDates.GetStartMonth(m, y);
    EXPECT_EQ(m, 12);
    EXPECT_EQ(y, 2024);
    EXPECT_EQ(fromDates.GetMonthCount(), 2);
    fromDates.SetEnd(CPMakeDate(1, 6, 2025));
    EXPECT_EQ(fromDates.GetMonthCount(), 7);

    const CPMonthPeriod copy(fromDates);
    EXPECT_EQ(copy.GetMonthCount(), 7);
    EXPECT_EQ(copy.GetStart(), fromDates.GetStart());

    const CPPeriod plain(CPMakeDate(31, 1, 2025), CPMakeDate(1, 3, 2025));
    const CPMonthPeriod fromPeriod(plain);
    EXPECT_EQ(fromPeriod.GetMonthCount(), 3);
    EXPECT_EQ(fromPeriod.GetDayCount(), 29);
}

TEST_F(CPPeriodTest, StoredFormInDateBaseAndByteOrder)
{
    const CPDate start = CPMakeDate(1, 3, 2025);
    const CPPeriod period(start, 0);
    const CPDataFormat foreign{kCPByteOrderSwapped, kCPCharsetMacRoman, kCPDateBase1970};
    CPTestStream stream;
    CPPeriod(period).WriteToStream(stream, &foreign);
    const std::vector<uint8_t> bytes = Bytes(stream);
    ASSERT_EQ(bytes.size(), 8u);
    uint32_t stored = 0;
    std::memcpy(&stored, bytes.data(), 4);
    EXPECT_EQ(CPSwap32(stored), start - kCPSeconds1904To1970);
    // No date stays 0 in every base.
    EXPECT_EQ(bytes[4] | bytes[5] | bytes[6] | bytes[7], 0);

    stream.SetMarker(0, kCPFromStart);
    CPMonthPeriod read(CPMakeDate(1, 1, 2020), CPMakeDate(1, 1, 2020));
    read.ReadFromStream(stream, &foreign);
    EXPECT_EQ(read.GetStart(), start);
    EXPECT_EQ(read.GetEnd(), 0u);
    // Month fields are not stored and not recomputed on reading.
    uint16_t m = 0, y = 0;
    read.GetStartMonth(m, y);
    EXPECT_EQ(m, 1);
    EXPECT_EQ(y, 2020);

    CPTestStream native;
    const CPDataFormat host = CPNativeDataFormat();
    CPPeriod(start, start + 86400).WriteToStream(native, &host);
    const std::vector<uint8_t> hostBytes = Bytes(native);
    std::memcpy(&stored, hostBytes.data(), 4);
    EXPECT_EQ(stored, start);

    // A stream too short leaves the period as it was.
    CPTestStream shortStream;
    shortStream.WriteLong(5);
    shortStream.SetMarker(0, kCPFromStart);
    CPPeriod target(10, 20);
    EXPECT_ANY_THROW(target.ReadFromStream(shortStream, &host));
    EXPECT_EQ(target.GetStart(), 10u);
    EXPECT_EQ(target.GetEnd(), 20u);
}

} // namespace
