/*
 * Checks rounding, fixed texts and tolerance comparisons of amounts against tables of expected
 * results. The shared table goes through both the numeric rounding and the locale's number text,
 * so the two are pinned down row by row. Fixed texts are checked apart, with a point and no
 * grouping.
 */
#include "core/CPMoney.h"
#include "core/CPPString.h"
#include "core/CPPlatformUtils.h"
#include "tests/core/CPMoneyCases.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

TEST(CPMoney, OneRoundingForNumbersAndTexts)
{
    CPSetPlatformServices(nullptr); // French separators
    for (const CPMoneyCase& c : kCPMoneyCases) {
        const double r = CPRoundToDecimals(c.decimals, c.value);
        EXPECT_EQ(r, c.rounded) << c.decimals << " " << c.value;
        // For -0.001 at 2 decimals the check above would accept -0, which equals 0, so the sign
        // bit is looked at too.
        EXPECT_FALSE(std::signbit(r) && r == 0) << c.value;
        Str255 out;
        EXPECT_EQ(CPPStringView(CPNumberToPString(out, c.decimals, true, c.value)), c.text) << c.value;
    }
}

TEST(CPMoney, EveryDigitOfTheDoubleAndExactTies)
{
    const struct {
        int decimals;
        double value;
        const char* text;
    } cases[] = {
        // Exactly halfway: away from zero, not to the even digit.
        {2, 1e12 + 0.125, "1000000000000.13"},
        {2, -(1e12 + 0.125), "-1000000000000.13"},
        {2, 1e15 + 0.125, "1000000000000000.13"},
        // The 16th and 17th digits are the value's own.
        {2, 45035996273704.95, "45035996273704.95"},
        {4, 45035996273704.95, "45035996273704.9531"},
        {0, 1e23, "99999999999999991611392"},
        {20, 0.1, "0.10000000000000000555"},
        // Carried into a new digit.
        {2, 999.995, "1000.00"},
        {0, 9.5, "10"},
        {3, 1e-20, "0.000"},
        {0, -0.4, "0"},
        {2, std::nan(""), "0.00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CPAmountToFixedText(c.value, c.decimals), c.text) << c.decimals << " " << c.value;
    // A negative count rounds to a whole number here, while in the conversion to text -1 lets the
    // decimals be chosen.
    EXPECT_EQ(CPRoundToDecimals(-1, 2.5), 3.0);
    EXPECT_EQ(CPRoundToDecimals(4, 45035996273704.95), 45035996273704.9531);
    // More than 36 digits, integer and decimal, is no amount.
    EXPECT_EQ(CPRoundToDecimals(0, 1e35), 1e35);
    // At least 35 integer digits plus 2 decimals pass the limit of 36, so the result is 0; with no
    // decimals the same value still fits.
    EXPECT_EQ(CPRoundToDecimals(2, 1e35), 0.0);
    EXPECT_EQ(CPRoundToDecimals(2, -1e35), 0.0);
    EXPECT_FALSE(std::signbit(CPRoundToDecimals(2, -1e35)));
}

TEST(CPMoney, ToleranceOfAmounts)
{
    const struct {
        double a, b;
        bool equal, exceeds;
    } cases[] = {
        {1.0, 1.0, true, false},
        {1.00005, 1.0, true, false},
        {1.0002, 1.0, false, true},
        {1.0, 1.0002, false, false},
        {0.1 + 0.2, 0.3, true, false},
        {-5.0, -5.00009, true, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CPAmountsEqual(c.a, c.b), c.equal) << c.a << " " << c.b;
        // Equality must hold in both orders, whereas exceeding has a direction: 1.0002 exceeds
        // 1.0, not the reverse.
        EXPECT_EQ(CPAmountsEqual(c.b, c.a), c.equal) << c.a << " " << c.b;
        EXPECT_EQ(CPAmountExceeds(c.a, c.b), c.exceeds) << c.a << " " << c.b;
    }
    EXPECT_TRUE(CPAmountIsZero(0.00009));
    EXPECT_TRUE(CPAmountIsZero(-0.00009));
    // The bound itself is no longer zero: 0.00009 counts as zero, 0.0001 does not.
    EXPECT_FALSE(CPAmountIsZero(0.0001));
    EXPECT_FALSE(CPAmountIsZero(-0.0001));
}
