// Rounding an amount that already holds whole hundredths takes a short way;
// it must answer exactly as the text rounding does, sign of zero included.
#include "core/CPMoney.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <random>
#include <string>

namespace CPMoneyRoundingFastTest {

namespace {

// The reference answer: the fixed text is read back as a double, so both checks below measure
// against one printed rounding.
double TextRounding(int16_t decimals, double value)
{
    const std::string text = CPAmountToFixedText(value, decimals);
    double v = 0;
    std::from_chars(text.data(), text.data() + text.size(), v);
    return v;
}

TEST(CPMoneyRounding, HundredthsRoundAsTheirTextAtEveryDecimalCount)
{
    // The constant seed makes a failing amount come back on the next run.
    std::mt19937_64 random(20261216);
    std::uniform_int_distribution<int64_t> cents(-100000000000LL, 100000000000LL);
    std::uniform_real_distribution<double> noise(-2e-8, 2e-8);
    const double fixed[] = {0.0, -0.0, 0.29, -0.29, 0.3 + 1e-17, 0.1 + 0.2, 1e-9, -1e-9, 0.005, -0.005,
                            1234.565, 99999999999.99, -99999999999.99, 1e12 - 0.01, 0.01 + 1e-10};
    // A failed ASSERT leaves just this lambda, so the values after it are still tried.
    const auto check = [](double value) {
        for (int16_t decimals = 0; decimals <= 8; ++decimals) {
            const double expected = TextRounding(decimals, value);
            const double got = CPRoundToDecimals(decimals, value);
            ASSERT_EQ(got, expected) << value << " at " << decimals;
            // Negative zero equals zero in the comparison above, so its sign needs a check of its
            // own.
            ASSERT_EQ(std::signbit(got), std::signbit(expected)) << value << " at " << decimals;
        }
    };
    for (double value : fixed)
        check(value);
    for (int i = 0; i < 20000; ++i) {
        const double exact = double(cents(random)) / 100.0;
        check(exact);
        check(exact + noise(random));
        // Shifts the amount by a few of its last binary places whatever its size, where fixed
        // noise would vanish beside large amounts.
        check(exact * (1.0 + 1e-15));
    }
}

} // namespace

} // namespace CPMoneyRoundingFastTest
