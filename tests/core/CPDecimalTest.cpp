#include "core/CPDecimal.h"
#include "core/CPMoney.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <random>
#include <string>

namespace CPDecimalTest {

namespace {

CPDecimal D(double v) { return CPDecimal::FromDouble(v); }

TEST(CPDecimal, ADoubleReadsAsTheFigureItHolds)
{
    const struct {
        double value;
        std::string text;
    } cases[] = {
        {0.1001, "0.1001"},
        {0.35 * 0.7, "0.245"}, // 0.24499999999999997 as stored
        {0.1 + 0.2, "0.3"},
        {-2.675, "-2.675"},
        {60300, "60300"},
        {1.0 / 3.0, "0.333333333333333"},
        {123456789012.345, "123456789012.345"},
        {1e20, "100000000000000000000"},
        {1e-300, "0.000" + std::string(296, '0') + "1"},
        {0.0, "0"},
        {-0.0, "0"},
        {std::nan(""), "0"},
        {std::numeric_limits<double>::infinity(), "0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(D(c.value).ToText(), c.text) << c.value;
    // Both readings, quick and by text, agree on seeded figures of every size.
    std::mt19937_64 random(120);
    std::uniform_int_distribution<int64_t> units(-999999999999999LL, 999999999999999LL);
    std::uniform_int_distribution<int> scale(-20, 20);
    for (int i = 0; i < 20000; ++i) {
        const std::string typed = std::to_string(units(random)) + "e" + std::to_string(scale(random));
        double v = 0;
        std::from_chars(typed.data(), typed.data() + typed.size(), v);
        const CPDecimal read = D(v);
        std::string digits;
        int exponent = 0;
        CPFifteenDigits(v, digits, exponent);
        double back = 0;
        const std::string text = read.ToText();
        std::from_chars(text.data(), text.data() + text.size(), back);
        ASSERT_EQ(back, v) << typed;
        ASSERT_EQ(read, CPDecimal(std::stoll(digits), exponent - 14) * CPDecimal(v < 0 ? -1 : 1)) << typed;
    }
}

TEST(CPDecimal, ExactSumsProductsAndRoundings)
{
    // Products whose exact halves a double computes just below them.
    EXPECT_EQ((D(0.1001) * D(75)).ToText(), "7.5075");
    EXPECT_EQ((D(0.1001) * D(75)).Rounded(3).ToText(), "7.508");
    EXPECT_EQ((D(0.0405) * D(60300)).Rounded(1).ToText(), "2442.2");
    EXPECT_EQ(D(100.5).ScaledByPowerOfTen(-2).ToText(), "1.005");
    const struct {
        const char* what;
        CPDecimal value;
        int decimals;
        const char* rounded;
    } cases[] = {
        {"a half goes up", D(2.675), 2, "2.68"},
        {"and down below zero", D(-2.675), 2, "-2.68"},
        {"below the half", D(2.67499), 2, "2.67"},
        {"to units", D(-0.5), 0, "-1"},
        {"nothing to drop", D(12.5), 3, "12.5"},
        {"far below the unit", D(1e-30), 2, "0"},
        {"a carry into a new digit", D(999.995), 2, "1000"},
        {"beyond 128 bits", D(12345678901.2345) * D(98765432109.8765) * D(1234567.89012345), 2,
         "1505341111600329882677634050.29"},
        {"beyond 128 bits, below zero",
         D(-9999999999999.99) * D(9999999999999.99) * D(9999999999999.99) * D(0.00005), 4,
         "-49999999999999850000000000000150000"},
        {"a big half", D(1e20) * D(1e20) + D(0.5), 0, "10000000000000000000000000000000000000001"},
        {"a tiny factor brings a huge one back", D(1e-300) * D(1e300), 2, "1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.value.Rounded(c.decimals).ToText(), c.rounded) << c.what;
    // Exact where doubles are not.
    EXPECT_EQ(D(0.1) + D(0.2), D(0.3));
    EXPECT_EQ((D(1e20) + D(1) - D(1e20)).ToText(), "1");
    EXPECT_EQ((D(1e300) * D(1e-300) - CPDecimal(1)).Sign(), 0);
    EXPECT_TRUE(D(-3) < D(2));
    EXPECT_EQ(CPDecimal(-15, -1).Abs().ToText(), "1.5");
}

TEST(CPDecimal, BackToTheNearestDouble)
{
    EXPECT_EQ(CPDecimal(7508, -3).ToDouble(), 7.508);
    EXPECT_EQ(CPDecimal(-24421, -1).ToDouble(), -2442.1);
    EXPECT_EQ((D(0.1) + D(0.2)).ToDouble(), 0.3);
    EXPECT_EQ((D(1e200) * D(1e100)).ToDouble(), 1e300);
    EXPECT_EQ((D(1e200) * D(1e200)).ToDouble(), std::numeric_limits<double>::infinity());
    EXPECT_EQ((D(-1e200) * D(1e200)).ToDouble(), -std::numeric_limits<double>::infinity());
    EXPECT_EQ((D(1e-200) * D(1e-200)).ToDouble(), 0.0);
    EXPECT_EQ(CPDecimal(123456789012345678LL, 5).ToDouble(), 123456789012345678e5);
    EXPECT_FALSE(std::signbit(CPDecimal().ToDouble()));
}

TEST(CPDecimal, TheAmountRuleOnAnExactValue)
{
    const struct {
        int16_t decimals;
        CPDecimal value;
        const char* rounded;
    } cases[] = {
        {4, D(0.00006), "0"}, {4, D(-0.00006), "0"}, {4, D(0.0001), "0.0001"}, {2, D(0.005), "0.01"},
        {2, D(-0.005), "-0.01"}, {0, D(0.5), "1"},   {-1, D(2.5), "3"},        {3, D(7.5075), "7.508"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CPRoundToDecimals(c.decimals, c.value).ToText(), c.rounded) << c.decimals << " " << c.value.ToText();
}

} // namespace

} // namespace CPDecimalTest
