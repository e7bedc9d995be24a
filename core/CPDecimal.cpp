#include "core/CPDecimal.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <limits>
#include <vector>

namespace {

using Small = __int128;
using USmall = unsigned __int128;
using Limbs = CPDecimalLimbs;

constexpr int kSmallPowers = 38; // 10^38 is the largest power of ten in 128 signed bits
// -2^127, the one value whose negation does not fit in Small; negation and subtraction test for
// it.
constexpr Small kSmallMin = Small(USmall(1) << 127);

Small Power(int n)
{
    Small p = 1;
    for (int i = 0; i < n; ++i)
        p *= 10;
    return p;
}

const Small* Powers()
{
    // Built once, at the first call. Valid indexes run from 0 to kSmallPowers, so callers check n
    // before they read.
    static const auto table = [] {
        std::vector<Small> t(kSmallPowers + 1);
        for (int i = 0; i <= kSmallPowers; ++i)
            t[size_t(i)] = Power(i);
        return t;
    }();
    return table.data();
}

// The doubles 10^0 to 10^22, each exact.
constexpr double kDoublePowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                    1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// m × 10^n within 128 bits; false when it is not.
bool ScaleUp(Small& m, int64_t n)
{
    // Zero stays zero at whatever n, so it must pass before the table's limit is tested.
    if (m == 0 || n == 0)
        return true;
    if (n > kSmallPowers)
        return false;
    // After an overflow m holds the wrapped product: a caller that gets false must drop it.
    return !__builtin_mul_overflow(m, Powers()[n], &m);
}

// The subtraction is done unsigned so that kSmallMin gives 2^127; -m would overflow there.
USmall Unsigned(Small m) { return m < 0 ? USmall(0) - USmall(m) : USmall(m); }

void Trim(Limbs& a)
{
    // Limbs have no zero at the top, and zero is the empty list. Compare, which looks at sizes
    // first, and IsBig depend on it.
    while (!a.empty() && a.back() == 0)
        a.pop_back();
}

Limbs FromUnsigned(USmall v)
{
    Limbs out;
    for (; v != 0; v >>= 32)
        out.push_back(uint32_t(v));
    return out;
}

// a × m + add, in place.
void MulSmall(Limbs& a, uint32_t m, uint32_t add = 0)
{
    uint64_t carry = add;
    for (uint32_t& limb : a) {
        // Cannot overflow: (2^32-1)^2 plus a carry of at most 2^32-1 is still below 2^64.
        const uint64_t v = uint64_t(limb) * m + carry;
        limb = uint32_t(v);
        carry = v >> 32;
    }
    if (carry != 0)
        a.push_back(uint32_t(carry));
}

// a / d in place; the remainder.
uint32_t DivSmall(Limbs& a, uint32_t d)
{
    uint64_t rest = 0;
    for (size_t i = a.size(); i-- > 0;) {
        // rest is below d, so the quotient v / d fits in one limb.
        const uint64_t v = (rest << 32) | a[i];
        a[i] = uint32_t(v / d);
        rest = v % d;
    }
    Trim(a);
    return uint32_t(rest);
}

void MulPow10(Limbs& a, int64_t n)
{
    // 10^9 is the largest power of ten in 32 bits. For n = 20 this multiplies by 10^9 twice, then
    // by 10^2.
    for (; n >= 9; n -= 9)
        MulSmall(a, 1000000000u);
    if (n > 0)
        MulSmall(a, uint32_t(Powers()[n]));
}

// a / 10^n, the remainders dropped.
void DivPow10(Limbs& a, int64_t n)
{
    // Cutting in steps gives the same quotient as one division by 10^n. Once the limbs are empty
    // the rest of n changes nothing, so a huge n ends early.
    for (; n >= 9 && !a.empty(); n -= 9)
        DivSmall(a, 1000000000u);
    if (n > 0 && !a.empty())
        DivSmall(a, uint32_t(Powers()[n]));
}

int Compare(const Limbs& a, const Limbs& b)
{
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    for (size_t i = a.size(); i-- > 0;)
        if (a[i] != b[i])
            return a[i] < b[i] ? -1 : 1;
    return 0;
}

Limbs Add(const Limbs& a, const Limbs& b)
{
    // One limb more than the longer operand, for the last carry; Trim removes it when it stays
    // zero.
    Limbs out(std::max(a.size(), b.size()) + 1, 0);
    uint64_t carry = 0;
    for (size_t i = 0; i + 1 < out.size(); ++i) {
        const uint64_t v = uint64_t(i < a.size() ? a[i] : 0) + (i < b.size() ? b[i] : 0) + carry;
        out[i] = uint32_t(v);
        carry = v >> 32;
    }
    out.back() = uint32_t(carry);
    Trim(out);
    return out;
}

// a − b, a ≥ b.
Limbs Sub(const Limbs& a, const Limbs& b)
{
    Limbs out(a.size(), 0);
    int64_t borrow = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        int64_t v = int64_t(a[i]) - (i < b.size() ? b[i] : 0) - borrow;
        borrow = v < 0 ? 1 : 0;
        // A negative v borrows 2^32 from the next limb: 0 - 1 stores 0xFFFFFFFF and borrows 1.
        // With a < b the last borrow would be lost, hence the precondition.
        out[i] = uint32_t(v + (borrow << 32));
    }
    Trim(out);
    return out;
}

Limbs Mul(const Limbs& a, const Limbs& b)
{
    if (a.empty() || b.empty())
        return {};
    Limbs out(a.size() + b.size(), 0);
    for (size_t i = 0; i < a.size(); ++i) {
        uint64_t carry = 0;
        for (size_t j = 0; j < b.size(); ++j) {
            // The largest product plus two full limbs is exactly 2^64-1, so v cannot overflow.
            const uint64_t v = uint64_t(a[i]) * b[j] + out[i + j] + carry;
            out[i + j] = uint32_t(v);
            carry = v >> 32;
        }
        // No earlier row has reached this limb, so the carry is stored, not added.
        out[i + b.size()] = uint32_t(carry);
    }
    Trim(out);
    return out;
}

std::string Digits(Limbs a)
{
    if (a.empty())
        return "0";
    std::string out;
    while (!a.empty()) {
        uint32_t chunk = DivSmall(a, 1000000000u);
        for (int i = 0; i < 9; ++i) {
            out += char('0' + chunk % 10);
            chunk /= 10;
            // Only the top chunk stops early; lower ones keep their zeros. 1000000005 gives chunk
            // 5, written as "500000000", then "1", and the reversal puts them in order.
            if (a.empty() && chunk == 0)
                break;
        }
    }
    std::reverse(out.begin(), out.end());
    return out;
}

// The nearest double of digits × 10^exponent.
double Parse(const std::string& digits, int64_t exponent)
{
    if (digits == "0")
        return 0.0;
    // Relies on digits having no leading zero: "7507" with exponent -3 gives 1, as 7.507 lies
    // between 10^0 and 10^1.
    const int64_t magnitude = int64_t(digits.size()) + exponent; // 10^(magnitude-1) <= value
    if (magnitude > 310)
        return std::numeric_limits<double>::infinity();
    if (magnitude < -330)
        return 0.0;
    const std::string text = digits + "e" + std::to_string(exponent);
    double v = 0;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), v);
    // from_chars leaves v alone here and does not say which end was passed; the magnitude does.
    if (r.ec == std::errc::result_out_of_range)
        return magnitude > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    return v;
}

} // namespace

CPDecimal::CPDecimal(int64_t units, int32_t exponent) : fSmall(units), fExponent(exponent) {}

CPDecimal CPDecimal::FromDouble(double value)
{
    if (!std::isfinite(value) || value == 0)
        return CPDecimal();
    // m x 2^e with m odd, read from the double's bits; for e < 0 that is
    // m x 5^-e x 10^e.
    const uint64_t bits = std::bit_cast<uint64_t>(value);
    const int biased = int((bits >> 52) & 0x7FF);
    uint64_t mantissa = bits & ((uint64_t(1) << 52) - 1);
    // Normal doubles leave their top mantissa bit unstored; subnormals have none, and use the
    // exponent of biased 1.
    if (biased != 0)
        mantissa |= uint64_t(1) << 52;
    // The mantissa is not zero here, since zero returned above. For 0.5, 52 zeros are shifted out,
    // leaving m = 1 and twos = -1, which becomes 5 x 10^-1.
    const int zeros = std::countr_zero(mantissa);
    mantissa >>= zeros;
    int64_t twos = int64_t(biased == 0 ? 1 : biased) - 1075 + zeros;
    // Most figures' exact values fit in 128 bits (a mantissa of 53 bits times
    // 2^73 at most, or times 5^31 at most): made there at once.
    if (twos >= 0 ? twos <= 73 : twos >= -31) {
        static constexpr auto kFives = [] {
            std::array<USmall, 32> fives{};
            fives[0] = 1;
            for (size_t i = 1; i < fives.size(); ++i)
                fives[i] = fives[i - 1] * 5;
            return fives;
        }();
        const USmall v = twos >= 0 ? USmall(mantissa) << twos : USmall(mantissa) * kFives[size_t(-twos)];
        CPDecimal out;
        out.fSmall = value < 0 ? -Small(v) : Small(v);
        out.fExponent = twos >= 0 ? 0 : int32_t(twos);
        return out;
    }
    Limbs m = FromUnsigned(mantissa);
    if (twos >= 0) {
        for (; twos >= 31; twos -= 31)
            MulSmall(m, 1u << 31);
        if (twos > 0)
            MulSmall(m, 1u << twos);
        return FromMagnitude(value < 0, std::move(m), 0);
    }
    // The largest power of five in 32 bits, so each pass over the limbs takes in thirteen factors.
    constexpr uint32_t kFiveTo13 = 1220703125u;
    int64_t fives = -twos;
    for (; fives >= 13; fives -= 13)
        MulSmall(m, kFiveTo13);
    uint32_t rest = 1;
    for (; fives > 0; --fives)
        rest *= 5;
    MulSmall(m, rest);
    return FromMagnitude(value < 0, std::move(m), int32_t(twos));
}

CPDecimalLimbs CPDecimal::Magnitude() const { return IsBig() ? fBig : FromUnsigned(Unsigned(fSmall)); }

// Gives each value its normal form: below 2^127 it goes to fSmall, otherwise to fBig, and zero
// gets exponent 0. A magnitude of 2^127 stays in limbs even when negative.
CPDecimal CPDecimal::FromMagnitude(bool negative, CPDecimalLimbs magnitude, int32_t exponent)
{
    Trim(magnitude);
    CPDecimal out;
    out.fExponent = exponent;
    // Back into 128 bits when it fits, so that what follows is quick again.
    if (magnitude.size() < 4 || (magnitude.size() == 4 && (magnitude[3] & 0x80000000u) == 0)) {
        USmall v = 0;
        for (size_t i = magnitude.size(); i-- > 0;)
            v = (v << 32) | magnitude[i];
        out.fSmall = negative ? -Small(v) : Small(v);
        if (out.fSmall == 0)
            out.fExponent = 0;
        return out;
    }
    out.fNegative = negative;
    out.fBig = std::move(magnitude);
    return out;
}

int CPDecimal::Sign() const
{
    // A big value is at least 2^127, so it has no zero case.
    if (IsBig())
        return fNegative ? -1 : 1;
    return fSmall < 0 ? -1 : (fSmall > 0 ? 1 : 0);
}

int CPDecimal::CompareMagnitudeToPowerOfTen(int32_t n) const
{
    if (Sign() == 0)
        return -1;
    // |value| = M x 10^fExponent against 10^k, k = n - fExponent; M >= 1.
    const int64_t k = int64_t(n) - fExponent;
    // M is at least 1 and 10^k is below 1.
    if (k < 0)
        return 1;
    if (!IsBig()) {
        if (k > kSmallPowers)
            return -1;
        const USmall m = Unsigned(fSmall), p = USmall(Powers()[k]);
        return m < p ? -1 : (m > p ? 1 : 0);
    }
    // 2^(bits-1) <= M < 2^bits: told by the bits unless k is within a digit of them.
    const int64_t bits = int64_t(fBig.size() - 1) * 32 + std::bit_width(fBig.back());
    constexpr double kLog10Of2 = 0.30102999566398120;
    // The margin of one digit absorbs the rounding of the logarithm. With 128 bits, k up to 37 is
    // told here and k from 40 just below; only 38 and 39 need the power built.
    if (double(k) < double(bits - 1) * kLog10Of2 - 1)
        return 1;
    if (double(k) > double(bits) * kLog10Of2 + 1)
        return -1;
    Limbs power = FromUnsigned(1);
    MulPow10(power, k);
    return Compare(fBig, power);
}

CPDecimal CPDecimal::operator-() const
{
    if (!IsBig() && fSmall == kSmallMin)
        return FromMagnitude(false, FromUnsigned(Unsigned(fSmall)), fExponent);
    CPDecimal out = *this;
    if (IsBig())
        out.fNegative = !fNegative;
    else
        out.fSmall = -fSmall;
    return out;
}

CPDecimal CPDecimal::AddBig(const CPDecimal& a, const CPDecimal& b, bool subtract)
{
    // The smaller exponent is the common one, since scaling up is exact and scaling down would
    // lose digits.
    const int32_t exponent = std::min(a.fExponent, b.fExponent);
    Limbs ma = a.Magnitude(), mb = b.Magnitude();
    MulPow10(ma, int64_t(a.fExponent) - exponent);
    MulPow10(mb, int64_t(b.fExponent) - exponent);
    const bool na = a.Sign() < 0, nb = (b.Sign() < 0) != subtract;
    if (na == nb)
        return FromMagnitude(na, Add(ma, mb), exponent);
    const int order = Compare(ma, mb);
    if (order == 0)
        return CPDecimal();
    // The smaller magnitude is taken from the larger, as Sub requires, and the larger gives the
    // sign.
    return order > 0 ? FromMagnitude(na, Sub(ma, mb), exponent) : FromMagnitude(nb, Sub(mb, ma), exponent);
}

CPDecimal CPDecimal::operator+(const CPDecimal& other) const
{
    // Returning early also spares scaling the other operand to a zero's exponent.
    if (other.Sign() == 0)
        return *this;
    if (Sign() == 0)
        return other;
    if (!IsBig() && !other.IsBig()) {
        const int32_t exponent = std::min(fExponent, other.fExponent);
        Small a = fSmall, b = other.fSmall, sum = 0;
        // 1.5 + 0.25 becomes 150 + 25 at exponent -2, so 1.75. Only the copies a and b are scaled,
        // so AddBig can still start from the operands.
        if (ScaleUp(a, int64_t(fExponent) - exponent) && ScaleUp(b, int64_t(other.fExponent) - exponent) &&
            !__builtin_add_overflow(a, b, &sum)) {
            CPDecimal out;
            out.fSmall = sum;
            out.fExponent = sum == 0 ? 0 : exponent;
            return out;
        }
    }
    return AddBig(*this, other, false);
}

CPDecimal CPDecimal::operator-(const CPDecimal& other) const
{
    if (!other.IsBig() && other.fSmall != kSmallMin)
        return *this + -other;
    return AddBig(*this, other, true);
}

CPDecimal CPDecimal::operator*(const CPDecimal& other) const
{
    if (Sign() == 0 || other.Sign() == 0)
        return CPDecimal();
    const int32_t exponent = fExponent + other.fExponent;
    if (!IsBig() && !other.IsBig()) {
        Small product = 0;
        // 1.5 x 0.25 is 15 x 25 at exponent -1 + -2, so 0.375.
        if (!__builtin_mul_overflow(fSmall, other.fSmall, &product)) {
            CPDecimal out;
            out.fSmall = product;
            out.fExponent = exponent;
            return out;
        }
    }
    return FromMagnitude(Sign() != other.Sign(), Mul(Magnitude(), other.Magnitude()), exponent);
}

CPDecimal CPDecimal::ScaledByPowerOfTen(int32_t n) const
{
    CPDecimal out = *this;
    // Zero keeps exponent 0, its normal form.
    if (Sign() != 0)
        out.fExponent += n;
    return out;
}

CPDecimal CPDecimal::Truncated(int32_t decimals, int& dropped) const
{
    dropped = 0;
    // A negative count of decimals is taken as 0.
    const int32_t target = -std::max(decimals, 0);
    if (Sign() == 0 || fExponent >= target)
        return *this;
    const int64_t cut = int64_t(target) - fExponent;
    if (!IsBig()) {
        // |fSmall| < 1.8 x 10^38: 39 digits cut or more leave nothing.
        const USmall magnitude = Unsigned(fSmall);
        USmall kept = 0, rest = magnitude;
        if (cut <= kSmallPowers) {
            // 7.5076 at two decimals has cut = 2: 75076 splits into 750 kept and 76 left, and
            // dropped becomes 760.
            const USmall unit = USmall(Powers()[cut]);
            kept = magnitude / unit;
            rest = magnitude % unit;
        }
        if (cut < 3)
            dropped = int(rest * USmall(Powers()[3 - cut]));
        else if (cut - 3 <= kSmallPowers)
            dropped = int(rest / USmall(Powers()[cut - 3]));
        return FromMagnitude(fSmall < 0, FromUnsigned(kept), target);
    }
    Limbs m = fBig;
    if (cut < 3) {
        dropped = int(DivSmall(m, uint32_t(Powers()[cut])) * uint32_t(Powers()[3 - cut]));
    } else {
        // All but the last three of the cut digits go first; the remainder by 1000 is then the
        // three after the cut.
        DivPow10(m, cut - 3);
        dropped = int(DivSmall(m, 1000));
    }
    return FromMagnitude(fNegative, std::move(m), target);
}

CPDecimal CPDecimal::Rounded(int32_t decimals) const
{
    int dropped = 0;
    const CPDecimal cut = Truncated(decimals, dropped);
    // Half away from zero looks at the first digit dropped alone.
    return dropped >= 500 ? cut + CPDecimal(Sign(), -std::max(decimals, 0)) : cut;
}

double CPDecimal::ToDouble() const
{
    if (!IsBig()) {
        if (fSmall == 0)
            return 0.0;
        // Both factors exact, the one operation rounds to the nearest.
        constexpr Small kExact = Small(1) << 53;
        if (fSmall <= kExact && fSmall >= -kExact && fExponent >= -22 && fExponent <= 22) {
            const double m = double(int64_t(fSmall));
            // A negative exponent divides, since 10^-n is not exact as a double: 75 at exponent -1
            // is 75 / 10.
            return fExponent >= 0 ? m * kDoublePowers[fExponent] : m / kDoublePowers[-fExponent];
        }
    }
    const double v = Parse(Digits(Magnitude()), fExponent);
    return Sign() < 0 ? -v : v;
}

std::string CPDecimal::ToText() const
{
    if (Sign() == 0)
        return "0";
    std::string digits = Digits(Magnitude());
    int64_t exponent = fExponent;
    // Only zeros after the point go: 1250 at exponent -2 ends as "12.5", while 100 at exponent 0
    // keeps its zeros.
    while (exponent < 0 && digits.size() > 1 && digits.back() == '0') {
        digits.pop_back();
        ++exponent;
    }
    if (exponent >= 0)
        digits.append(size_t(exponent), '0');
    else {
        // The number of digits before the point. 5 at exponent -3 gives -2, so two zeros are put
        // in: "0.005".
        const int64_t point = int64_t(digits.size()) + exponent;
        if (point <= 0)
            digits = "0." + std::string(size_t(-point), '0') + digits;
        else
            digits.insert(size_t(point), ".");
    }
    return (Sign() < 0 ? "-" : "") + digits;
}
