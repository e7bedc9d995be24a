#include "core/CPMoney.h"

#include "core/CPDecimal.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <string_view>

namespace {

using U128 = unsigned __int128;

constexpr double kTwoTo53 = 9007199254740992.0;
// Past this many decimals a text is as long as anyone asks.
constexpr int kMaxDecimals = 340;
// |value| × 10^n is read exactly in 128 bits for n up to this (below 2^53 × 10^22 < 2^127).
constexpr int kQuickPowers = 22;
// Every digit of a double in fixed form: at most 309 before the point, 1074 after it.
constexpr int kAllFractionDigits = 1100;
// An amount holds 36 digits, integer and decimal; past 33 its binary error is no longer read as a half.
constexpr int kAmountDigits = 36;
static_assert(kAmountDigits == 36 && kCPAmountBound == 1e36, "the bound of amounts is 10 to their digits");
constexpr int kNinesDigits = 33;

constexpr std::array<uint64_t, kQuickPowers + 1> kFives = [] {
    std::array<uint64_t, kQuickPowers + 1> t{};
    t[0] = 1;
    for (size_t i = 1; i < t.size(); ++i)
        t[i] = t[i - 1] * 5;
    return t;
}();
constexpr std::array<uint64_t, 20> kTens = [] {
    std::array<uint64_t, 20> t{};
    t[0] = 1;
    for (size_t i = 1; i < t.size(); ++i)
        t[i] = t[i - 1] * 10;
    return t;
}();
// The doubles 10^0 to 10^22, each exact.
constexpr double kDoublePowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                    1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// floor(magnitude × 10^n), exactly: magnitude is m × 2^e with m below 2^53, and
// 10^n is 5^n × 2^n. False when the product may outgrow 128 bits.
bool QuickScaled(double magnitude, int n, U128& out)
{
    if (!(magnitude < kTwoTo53) || n < 0 || n > kQuickPowers)
        return false;
    out = 0;
    if (magnitude == 0)
        return true;
    int exponent = 0;
    const double fraction = std::frexp(magnitude, &exponent);
    const U128 product = U128(uint64_t(std::ldexp(fraction, 53))) * kFives[size_t(n)];
    const int shift = exponent - 53 + n;
    if (shift >= 0)
        out = product << shift;
    else if (shift > -128)
        out = product >> -shift;
    return true;
}

std::string ToDigits(U128 v)
{
    std::string out;
    do {
        out += char('0' + int(v % 10));
        v /= 10;
    } while (v != 0);
    std::reverse(out.begin(), out.end());
    return out;
}

int DigitCount(U128 v)
{
    int n = 0;
    for (; v != 0; v /= 10)
        ++n;
    return n;
}

// The exact decimal digits of a finite magnitude: its integer part ("0" for
// none) and its first n fraction digits, the others cut.
void ExactDigits(double magnitude, int n, std::string& integer, std::string& fraction)
{
    if (U128 scaled = 0; QuickScaled(magnitude, n, scaled)) {
        std::string digits = ToDigits(scaled);
        if (int(digits.size()) < n + 1)
            digits.insert(0, size_t(n + 1 - int(digits.size())), '0');
        integer = digits.substr(0, digits.size() - size_t(n));
        fraction = digits.substr(digits.size() - size_t(n));
        return;
    }
    std::string buffer(size_t(kAllFractionDigits + 400), '\0');
    const auto r = std::to_chars(buffer.data(), buffer.data() + buffer.size(), magnitude, std::chars_format::fixed,
                                 kAllFractionDigits);
    const std::string_view text(buffer.data(), size_t(r.ptr - buffer.data()));
    const size_t point = text.find('.');
    integer = std::string(text.substr(0, point));
    fraction = std::string(text.substr(point + 1, size_t(std::min(n, kAllFractionDigits))));
    fraction.resize(size_t(n), '0');
}

// The rule on the three digits dropped (0 to 999): half away from zero, and a
// 4 followed by two 9s counts as a half while the amount has at most 33
// digits, so that a figure a double holds a hair below (2.675 stored as
// 2.67499999...) rounds as typed.
bool RoundsUp(int dropped, bool ninesCount) { return dropped >= 500 || (dropped == 499 && ninesCount); }

// Adds one unit in the last place of a digit string (999 -> 1000).
void IncrementDigits(std::string& digits)
{
    int i = int(digits.size()) - 1;
    for (; i >= 0 && digits[size_t(i)] == '9'; --i)
        digits[size_t(i)] = '0';
    if (i >= 0)
        ++digits[size_t(i)];
    else
        digits.insert(digits.begin(), '1');
}

// A magnitude rounded by the rule to d decimals: its digits, the last d of
// them the decimals; k is its count of digits before rounding, d and those
// of its integer part.
std::string RoundedDigits(double magnitude, int d, int& k)
{
    std::string integer, fraction;
    ExactDigits(magnitude, d + 3, integer, fraction);
    k = d + (integer == "0" ? 0 : int(integer.size()));
    std::string digits = integer + fraction.substr(0, size_t(d));
    const int dropped = (fraction[size_t(d)] - '0') * 100 + (fraction[size_t(d) + 1] - '0') * 10 +
                        (fraction[size_t(d) + 2] - '0');
    if (RoundsUp(dropped, k <= kNinesDigits))
        IncrementDigits(digits);
    return digits;
}

double ParseDouble(std::string_view text)
{
    double v = 0;
    std::from_chars(text.data(), text.data() + text.size(), v);
    return v;
}

} // namespace

bool CPAmountIsZero(double x) { return x > -kCPAmountTolerance && x < kCPAmountTolerance; }
bool CPAmountsEqual(double a, double b) { return std::fabs(a - b) < kCPAmountTolerance; }
bool CPAmountExceeds(double a, double b) { return a - b >= kCPAmountTolerance; }

std::string CPAmountToFixedText(double value, int decimals)
{
    if (!std::isfinite(value))
        value = 0;
    const int d = std::clamp(decimals, 0, kMaxDecimals);
    int k = 0;
    const std::string digits = RoundedDigits(std::fabs(value), d, k);
    const size_t point = digits.size() - size_t(d);
    std::string integer = digits.substr(0, point);
    integer.erase(0, std::min(integer.find_first_not_of('0'), integer.size() - 1));
    const bool negative = std::signbit(value) && digits.find_first_not_of('0') != std::string::npos;
    std::string out = negative ? "-" : "";
    out += integer;
    if (d > 0) {
        out += '.';
        out += digits.substr(point);
    }
    return out;
}

double CPRoundToDecimals(int16_t decimals, double value)
{
    if (!std::isfinite(value))
        return value;
    // Below a ten-thousandth an amount is no amount, whatever the decimals.
    if (std::fabs(value) < kCPAmountTolerance)
        return 0.0;
    const int d = std::max<int>(decimals, 0);
    const double magnitude = std::fabs(value);
    double rounded = 0;
    if (U128 scaled = 0; d + 3 <= kQuickPowers && QuickScaled(magnitude, d + 3, scaled)) {
        // The same rule without a text: most amounts are read here.
        U128 units = scaled / 1000;
        const int dropped = int(scaled % 1000);
        const U128 whole = units / kTens[size_t(d)];
        if (RoundsUp(dropped, d + DigitCount(whole) <= kNinesDigits))
            ++units;
        rounded = units <= U128(uint64_t(kTwoTo53)) ? double(uint64_t(units)) / kDoublePowers[d]
                                                    : ParseDouble(ToDigits(units) + "e-" + std::to_string(d));
    } else {
        int k = 0;
        const std::string digits = RoundedDigits(magnitude, d, k);
        if (k > kAmountDigits)
            return 0.0;
        rounded = ParseDouble(digits + "e-" + std::to_string(d));
    }
    return (value < 0 ? -rounded : rounded) + 0.0;
}

bool CPAmountKeepsItsUnits(int16_t decimals, double value)
{
    return std::isfinite(value) && std::fabs(value) * std::pow(10.0, std::max<int>(decimals, 0)) <= kTwoTo53;
}

CPDecimal CPRoundToDecimals(int16_t decimals, const CPDecimal& value)
{
    // Below a ten-thousandth an amount is no amount.
    if (value.CompareMagnitudeToPowerOfTen(-4) < 0)
        return CPDecimal();
    const int d = std::max<int>(decimals, 0);
    // More than 36 digits, integer and decimal, is no amount: 0.
    if (value.CompareMagnitudeToPowerOfTen(kAmountDigits - d) >= 0)
        return CPDecimal();
    int dropped = 0;
    const CPDecimal cut = value.Truncated(d, dropped);
    if (!RoundsUp(dropped, value.CompareMagnitudeToPowerOfTen(kNinesDigits - d) < 0))
        return cut;
    return cut + CPDecimal(value.Sign(), -d);
}

double CPAmountToCents(double value)
{
    std::string s = CPAmountToFixedText(value, 2);
    s.erase(s.find('.'), 1);
    return ParseDouble(s);
}

double CPCentsToAmount(double value) { return ParseDouble(CPAmountToFixedText(value, 0) + "e-2"); }
