/*
 * Checks a decimal number type that holds values exactly, whatever their length, against known
 * digits, the standard library's own conversions and its own subtraction. Doubles enter by their
 * exact binary value and leave as the nearest double. Two roundings are kept apart: Rounded goes
 * half away from zero on the exact value, while CPRoundToDecimals follows the amounts' rule, which
 * also takes a 4 and two 9s as a half. Random figures come from fixed seeds, so a failure repeats.
 */
#include "core/CPDecimal.h"
#include "core/CPMoney.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace CPDecimalTest {

namespace {

// Takes the double's exact value, not the figure as typed: D(0.1) is slightly more than
// CPDecimal(1, -1).
CPDecimal D(double v) { return CPDecimal::FromDouble(v); }

// Every digit of a double in fixed form, the trailing zeros dropped.
std::string AllDigits(double v)
{
    // The smallest double needs 1074 decimals, so 1100 cut nothing off. With at most 309 digits
    // before the point, a sign and the point, the text stays under 1500 characters.
    std::string text(1500, '\0');
    text.resize(size_t(std::to_chars(text.data(), text.data() + text.size(), v, std::chars_format::fixed, 1100).ptr -
                       text.data()));
    // The decimal point is still there, so the zeros of a whole number are kept: 60300 followed by
    // zeros is cut back to "60300." and then loses its point.
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.')
        text.pop_back();
    return text;
}

TEST(CPDecimal, ADoubleReadsAsItsExactValue)
{
    const struct {
        double value;
        std::string text;
    } cases[] = {
        {0.1001, "0.1000999999999999945377027188442298211157321929931640625"},
        {-2.675, "-2.67499999999999982236431605997495353221893310546875"},
        {0.5, "0.5"},
        {60300, "60300"},
        {1e23, "99999999999999991611392"},
        {0.0, "0"},
        {-0.0, "0"},
        {std::nan(""), "0"},
        {std::numeric_limits<double>::infinity(), "0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(D(c.value).ToText(), c.text) << c.value;
    // Figures of every size, the tiniest and the largest doubles among them.
    std::mt19937_64 random(120);
    std::uniform_int_distribution<int64_t> units(-999999999999999LL, 999999999999999LL);
    std::uniform_int_distribution<int> scale(-20, 20);
    std::vector<double> values = {std::numeric_limits<double>::denorm_min(), std::numeric_limits<double>::max(),
                                  -std::numeric_limits<double>::min(), 1e-300};
    for (int i = 0; i < 20000; ++i) {
        // Figures of up to 15 digits go through text, so each double is the nearest to a decimal
        // figure, as when one is typed.
        const std::string typed = std::to_string(units(random)) + "e" + std::to_string(scale(random));
        double v = 0;
        std::from_chars(typed.data(), typed.data() + typed.size(), v);
        values.push_back(v);
    }
    for (double v : values) {
        if (v == 0)
            continue;
        const std::string text = D(v).ToText();
        ASSERT_EQ(text, AllDigits(v)) << v;
        // The text proves that the digits are exact; the way back must then give the very same
        // double.
        ASSERT_EQ(D(v).ToDouble(), v) << text;
    }
}

TEST(CPDecimal, ExactSumsProductsAndRoundings)
{
    // The product of the doubles 0.1001 and 75, below the 7.5075 of the figures.
    EXPECT_EQ((D(0.1001) * D(75)).ToText(), "7.5074999999999995903277039133172365836799144744873046875");
    EXPECT_EQ((D(0.1001) * D(75)).Rounded(3).ToText(), "7.507") << "half away from zero on the exact value";
    EXPECT_EQ(CPRoundToDecimals(3, D(0.1001) * D(75)).ToText(), "7.508") << "the amounts' rule: a 4 and two 9s";
    EXPECT_EQ(CPRoundToDecimals(1, D(0.0405) * D(60300)).ToText(), "2442.2");
    // Only the power of ten moves, so the result is exactly 1.005, a value no double holds.
    EXPECT_EQ(D(100.5).ScaledByPowerOfTen(-2).ToText(), "1.005");
    // CPDecimal takes units and a power of ten: CPDecimal(2675, -3) is exactly 2.675 and rounds to
    // 2.68, while D(2.675) lies just below and rounds to 2.67.
    const struct {
        const char* what;
        CPDecimal value;
        int decimals;
        const char* rounded;
    } cases[] = {
        {"a half goes up", CPDecimal(2675, -3), 2, "2.68"},
        {"and down below zero", CPDecimal(-2675, -3), 2, "-2.68"},
        {"below the half", CPDecimal(267499, -5), 2, "2.67"},
        {"a double a hair below its half", D(2.675), 2, "2.67"},
        {"to units", D(-0.5), 0, "-1"},
        {"nothing to drop", D(12.5), 3, "12.5"},
        {"far below the unit", D(1e-30), 2, "0"},
        {"a carry into a new digit", CPDecimal(999995, -3), 2, "1000"},
        {"beyond 128 bits", D(12345678901.2345) * D(98765432109.8765) * D(1234567.89012345), 2,
         "1505341111600329876540018835.32"},
        {"beyond 128 bits, below zero",
         CPDecimal(-999999999999999, -2) * CPDecimal(999999999999999, -2) * CPDecimal(999999999999999, -2) *
             CPDecimal(5, -5),
         4, "-49999999999999850000000000000150000"},
        {"a big half", D(1e20) * D(1e20) + D(0.5), 0, "10000000000000000000000000000000000000001"},
        {"a tiny factor brings a huge one back", CPDecimal(1, -300) * CPDecimal(1, 300), 2, "1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.value.Rounded(c.decimals).ToText(), c.rounded) << c.what;
    // What is cut, and the three digits after the cut, both ways of holding the value.
    int dropped = -1;
    // Truncated cuts towards zero and gives the next three digits without a sign: -2.674991 leaves
    // -2.67 and 499 of the 4991 cut off.
    EXPECT_EQ(CPDecimal(-2674991, -6).Truncated(2, dropped).ToText(), "-2.67");
    EXPECT_EQ(dropped, 499);
    // Fewer than three digits are filled up with zeros, so a single 5 counts as 500.
    EXPECT_EQ(CPDecimal(25, -1).Truncated(0, dropped).ToText(), "2");
    EXPECT_EQ(dropped, 500);
    EXPECT_EQ(CPDecimal(7, -1).Truncated(4, dropped).ToText(), "0.7");
    EXPECT_EQ(dropped, 0);
    // 41 digits before the point are more than 128 bits hold. Cut after one decimal, .12345 leaves
    // 234; after three it leaves 45, given as 450.
    const CPDecimal big = CPDecimal(1, 40) + CPDecimal(12345, -5);
    EXPECT_EQ(big.Truncated(1, dropped).ToText(), "10000000000000000000000000000000000000000.1");
    EXPECT_EQ(dropped, 234);
    EXPECT_EQ((-big).Truncated(3, dropped).ToText(), "-10000000000000000000000000000000000000000.123");
    EXPECT_EQ(dropped, 450);
    // Exact where doubles are not: the doubles' own sum, and the figures'.
    EXPECT_EQ(CPDecimal(1, -1) + CPDecimal(2, -1), CPDecimal(3, -1));
    EXPECT_EQ((D(0.1) + D(0.2)).ToText(), "0.3000000000000000166533453693773481063544750213623046875");
    EXPECT_EQ(CPRoundToDecimals(2, D(0.1) + D(0.2)).ToText(), "0.3");
    // In doubles the 1 would be lost, as neighbours near 1e20 lie 16384 apart.
    EXPECT_EQ((D(1e20) + D(1) - D(1e20)).ToText(), "1");
    EXPECT_TRUE(D(-3) < D(2));
    EXPECT_EQ(CPDecimal(-15, -1).Abs().ToText(), "1.5");
}

TEST(CPDecimal, BackToTheNearestDouble)
{
    EXPECT_EQ(CPDecimal(7508, -3).ToDouble(), 7.508);
    EXPECT_EQ(CPDecimal(-24421, -1).ToDouble(), -2442.1);
    EXPECT_EQ((D(0.1) + D(0.2)).ToDouble(), 0.1 + 0.2) << "an exact tie, to the even double";
    // The exact 0.3 gives another double than the sum of the doubles 0.1 and 0.2 just above.
    EXPECT_EQ((CPDecimal(1, -1) + CPDecimal(2, -1)).ToDouble(), 0.3);
    EXPECT_EQ((D(1e200) * D(1e100)).ToDouble(), 1e300);
    // Too large for a double gives infinity with the sign kept; too small, as 1e-400 below, gives
    // zero.
    EXPECT_EQ((D(1e200) * D(1e200)).ToDouble(), std::numeric_limits<double>::infinity());
    EXPECT_EQ((D(-1e200) * D(1e200)).ToDouble(), -std::numeric_limits<double>::infinity());
    EXPECT_EQ((D(1e-200) * D(1e-200)).ToDouble(), 0.0);
    // These 18 digits do not fit a double's 53 bits, so turning the units into a double before
    // scaling would round twice.
    EXPECT_EQ(CPDecimal(123456789012345678LL, 5).ToDouble(), 123456789012345678e5);
    EXPECT_FALSE(std::signbit(CPDecimal().ToDouble()));
}

TEST(CPDecimal, TheAmountRuleOnAnExactValue)
{
    // Below 0.0001 a value counts as nothing, so 0.00006 gives 0 even at four decimals, and a
    // negative count of decimals rounds to units. With two decimals 10^30 makes 33 digits and
    // .00499 still goes up; 10^31 makes 34, where only a true half does. 10^35 has 36 digits, and
    // one decimal more makes the result 0.
    const struct {
        int16_t decimals;
        CPDecimal value;
        const char* rounded;
    } cases[] = {
        {4, D(0.00006), "0"}, {4, D(-0.00006), "0"}, {4, D(0.0001), "0.0001"}, {2, D(0.005), "0.01"},
        {2, D(-0.005), "-0.01"}, {0, D(0.5), "1"},   {-1, D(2.5), "3"},        {3, D(7.5075), "7.508"},
        // A 4 and two 9s is a half, below zero too, up to 33 digits.
        {2, D(2.675), "2.68"}, {2, CPDecimal(-100499, -5), "-1.01"}, {2, CPDecimal(100489, -5), "1"},
        {2, CPDecimal(1, 30) + CPDecimal(499, -5), "1000000000000000000000000000000.01"},
        {2, CPDecimal(1, 31) + CPDecimal(499, -5), "10000000000000000000000000000000"},
        {2, CPDecimal(1, 31) + CPDecimal(5, -3), "10000000000000000000000000000000.01"},
        // More than 36 digits is no amount.
        {0, CPDecimal(1, 35), "100000000000000000000000000000000000"}, {1, CPDecimal(1, 35), "0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CPRoundToDecimals(c.decimals, c.value).ToText(), c.rounded) << c.decimals << " " << c.value.ToText();
}

// The magnitude against a power of ten, told mostly by the digits' count,
// answers as the exact difference does: at the power itself, a hair on
// either side of it, and for values of 128 bits and far more.
TEST(CPDecimal, AMagnitudeAgainstAPowerOfTenAnswersAsTheDifference)
{
    // The exact powers and their closest neighbours, where a count of digits alone cannot decide:
    // 10^36 less 10^-60 has one digit fewer before the point than 10^36.
    std::vector<CPDecimal> values = {CPDecimal(1, 36), CPDecimal(-1, -4), CPDecimal(999, -7), CPDecimal(1001, -7),
                                     D(0.0001), D(1e36), D(-1e-4), CPDecimal(1, 36) - CPDecimal(1, -60),
                                     CPDecimal(1, 36) + CPDecimal(1, -60), D(1e300) * D(1e-300)};
    std::mt19937_64 random(7);
    std::uniform_int_distribution<int64_t> units(-999999999999999LL, 999999999999999LL);
    std::uniform_int_distribution<int> scale(-40, 40);
    for (int i = 0; i < 2000; ++i) {
        const CPDecimal a = D(double(units(random)) * std::pow(10.0, scale(random)));
        values.push_back(a);
        // The product of two exact values has far more digits than either, which takes the test
        // past 128 bits.
        values.push_back(a * D(double(units(random)) * 1e-7));
    }
    for (const CPDecimal& v : values)
        for (int32_t n = -80; n <= 80; ++n) {
            // The full subtraction is the slow but plain answer that the comparison must match.
            // The message with its long text is built only when a check fails, which matters over
            // 161 powers for each value.
            const int expected = (v.Abs() - CPDecimal(1, n)).Sign();
            ASSERT_EQ(v.CompareMagnitudeToPowerOfTen(n), expected) << v.ToText() << " against 10^" << n;
        }
}

} // namespace

} // namespace CPDecimalTest
