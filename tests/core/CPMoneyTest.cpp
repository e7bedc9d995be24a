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
        EXPECT_FALSE(std::signbit(r) && r == 0) << c.value;
        Str255 out;
        EXPECT_EQ(CPPStringView(CPNumberToPString(out, c.decimals, true, c.value)), c.text) << c.value;
    }
}

TEST(CPMoney, FifteenDigitsAndExactTies)
{
    const struct {
        int decimals;
        double value;
        const char* text;
    } cases[] = {
        // Exactly halfway at the 16th digit: away from zero, not to the even digit.
        {2, 1e12 + 0.125, "1000000000000.13"},
        {2, -(1e12 + 0.125), "-1000000000000.13"},
        // A 16th digit is no part of the value.
        {2, 1e15 + 0.125, "1000000000000000.00"},
        // Carried into a new digit.
        {2, 999.995, "1000.00"},
        {0, 9.5, "10"},
        // More decimals than the 15 digits: nothing more is made up.
        {20, 0.1, "0.10000000000000000000"},
        {3, 1e-20, "0.000"},
        {0, -0.4, "0"},
        {2, std::nan(""), "0.00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CPAmountToFixedText(c.value, c.decimals), c.text) << c.decimals << " " << c.value;
    EXPECT_EQ(CPRoundToDecimals(-1, 2.5), 3.0);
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
        EXPECT_EQ(CPAmountsEqual(c.b, c.a), c.equal) << c.a << " " << c.b;
        EXPECT_EQ(CPAmountExceeds(c.a, c.b), c.exceeds) << c.a << " " << c.b;
    }
    EXPECT_TRUE(CPAmountIsZero(0.00009));
    EXPECT_TRUE(CPAmountIsZero(-0.00009));
    EXPECT_FALSE(CPAmountIsZero(0.0001));
    EXPECT_FALSE(CPAmountIsZero(-0.0001));
}
