#include "core/CPMoney.h"

#include "core/CPDecimal.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>

namespace {

constexpr int kSignificantDigits = 15;
// Past this many decimals the 15 digits of any double are all written.
constexpr int kMaxDecimals = 340;

// Scientific text of value with `precision` digits after the first one.
std::string Scientific(double value, int precision)
{
    char buffer[800];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, precision);
    return std::string(buffer, size_t(r.ptr - buffer));
}

// The mantissa digits and the exponent of a scientific text.
void SplitScientific(std::string_view sci, std::string& digits, int& exponent)
{
    const size_t e = sci.find('e');
    digits.clear();
    for (char c : sci.substr(0, e))
        if (c >= '0' && c <= '9')
            digits += c;
    exponent = 0;
    std::from_chars(sci.data() + e + 1 + (sci[e + 1] == '+'), sci.data() + sci.size(), exponent);
}

// Adds one unit in the last place of a digit string; true when a digit was
// added in front (999 -> 1000).
bool IncrementDigits(std::string& digits)
{
    int i = int(digits.size()) - 1;
    for (; i >= 0 && digits[size_t(i)] == '9'; --i)
        digits[size_t(i)] = '0';
    if (i >= 0) {
        ++digits[size_t(i)];
        return false;
    }
    digits.insert(digits.begin(), '1');
    return true;
}


} // namespace

void CPFifteenDigits(double value, std::string& digits, int& exponent)
{
    SplitScientific(Scientific(value, kSignificantDigits - 1), digits, exponent);
    // The conversion breaks an exact tie towards the even digit; an exact tie
    // has a 5 in 16th place and nothing after it.
    std::string longer;
    int longerExponent = 0;
    SplitScientific(Scientific(value, kSignificantDigits), longer, longerExponent);
    if (longer.back() != '5')
        return;
    std::string exact;
    int exactExponent = 0;
    SplitScientific(Scientific(value, 770), exact, exactExponent);
    if (exact.find_first_not_of('0', size_t(kSignificantDigits) + 1) != std::string::npos)
        return;
    digits = longer.substr(0, size_t(kSignificantDigits));
    if (IncrementDigits(digits)) {
        digits.pop_back();
        ++longerExponent;
    }
    exponent = longerExponent;
}

bool CPAmountIsZero(double x) { return x > -kCPAmountTolerance && x < kCPAmountTolerance; }
bool CPAmountsEqual(double a, double b) { return std::fabs(a - b) < kCPAmountTolerance; }
bool CPAmountExceeds(double a, double b) { return a - b >= kCPAmountTolerance; }

std::string CPAmountToFixedText(double value, int decimals)
{
    if (!std::isfinite(value))
        value = 0;
    const int d = std::clamp(decimals, 0, kMaxDecimals);
    bool negative = std::signbit(value);
    std::string digits;
    int exponent = 0;
    CPFifteenDigits(value, digits, exponent);
    int point = exponent + 1; // digits before the point
    if (point <= 0) {
        digits.insert(0, size_t(1 - point), '0');
        point = 1;
    }
    if (int(digits.size()) < point + d + 1)
        digits.append(size_t(point + d + 1 - int(digits.size())), '0');
    const bool up = digits[size_t(point + d)] >= '5';
    digits.resize(size_t(point + d));
    if (up && IncrementDigits(digits))
        ++point;
    std::string integer = digits.substr(0, size_t(point));
    integer.erase(0, std::min(integer.find_first_not_of('0'), integer.size() - 1));
    if (digits.find_first_not_of('0') == std::string::npos)
        negative = false;
    std::string out = negative ? "-" : "";
    out += integer;
    if (d > 0) {
        out += '.';
        out += digits.substr(size_t(point));
    }
    return out;
}

namespace {

double ParseDouble(std::string_view text)
{
    double v = 0;
    std::from_chars(text.data(), text.data() + text.size(), v);
    return v;
}

} // namespace

double CPRoundToDecimals(int16_t decimals, double value)
{
    if (!std::isfinite(value))
        return value;
    // Below a ten-thousandth an amount is no amount, whatever the decimals.
    if (std::fabs(value) < kCPAmountTolerance)
        return 0.0;
    // An amount within 1e-8 of whole hundredths gives, at 2 to 6 decimals,
    // those hundredths: the text's answer, without the text (matching rounds
    // every bound of every record).
    if (decimals >= 2 && decimals <= 6 && std::fabs(value) < 1e12) {
        const double cents = std::round(value * 100.0);
        if (std::fabs(value * 100.0 - cents) < 1e-6)
            return cents / 100.0 + 0.0;
    }
    return ParseDouble(CPAmountToFixedText(value, decimals));
}

bool CPAmountKeepsItsUnits(int16_t decimals, double value)
{
    constexpr double kUnits = 9007199254740992.0; // 2^53
    return std::isfinite(value) && std::fabs(value) * std::pow(10.0, std::max<int>(decimals, 0)) <= kUnits;
}

CPDecimal CPRoundToDecimals(int16_t decimals, const CPDecimal& value)
{
    static const CPDecimal kTolerance(1, -4);
    if (value.Abs() < kTolerance)
        return CPDecimal();
    // More than 36 digits, integer and decimal, is no amount: 0.
    if (!(value.Abs() < CPDecimal(1, 36 - std::max<int>(decimals, 0))))
        return CPDecimal();
    return value.Rounded(decimals);
}

double CPAmountToCents(double value)
{
    std::string s = CPAmountToFixedText(value, 2);
    s.erase(s.find('.'), 1);
    return ParseDouble(s);
}

double CPCentsToAmount(double value) { return ParseDouble(CPAmountToFixedText(value, 0) + "e-2"); }
