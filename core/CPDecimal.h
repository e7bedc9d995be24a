// Exact decimal numbers, for the amounts computed from figures a user typed.
//
// A double is read as the exact value it holds (0.1001 as
// 0.1000999999999999978...). Sums, differences and products are then exact,
// and the rule of amounts (CPMoney.h) rounds them once; its 4-and-two-9s case
// reads a product whose factors doubles held a hair below their figures (a
// line of 0.1001 x 75 is 7.50749999999999984...) as the figures make it, 7.508
// at three decimals. The result goes back to the nearest double, the form
// records store.
//
// A value of up to 38 digits is kept in 128 bits; one that outgrows them grows
// as it needs, so that an amount is exact whatever its size.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CPDecimal {
public:
    CPDecimal() = default;
    // units × 10^exponent.
    explicit CPDecimal(int64_t units, int32_t exponent = 0);
    // The exact value of a finite double; 0 for one that is not finite
    // (callers that must tell test the double first).
    static CPDecimal FromDouble(double value);

    CPDecimal operator+(const CPDecimal& other) const;
    CPDecimal operator-(const CPDecimal& other) const;
    CPDecimal operator*(const CPDecimal& other) const;
    CPDecimal operator-() const;
    CPDecimal& operator+=(const CPDecimal& other) { return *this = *this + other; }
    // This value times 10^n, exactly (a negative n divides).
    CPDecimal ScaledByPowerOfTen(int32_t n) const;
    // Rounded half away from zero to `decimals` decimals (0 and more).
    CPDecimal Rounded(int32_t decimals) const;
    // Cut towards zero to `decimals` decimals (0 and more); dropped gets the
    // three digits that follow the cut, 0 to 999.
    CPDecimal Truncated(int32_t decimals, int& dropped) const;
    CPDecimal Abs() const { return Sign() < 0 ? -*this : *this; }

    // -1, 0 or 1.
    int Sign() const;
    bool operator==(const CPDecimal& other) const { return (*this - other).Sign() == 0; }
    bool operator<(const CPDecimal& other) const { return (*this - other).Sign() < 0; }

    // The nearest double; ±infinity beyond the doubles' range.
    double ToDouble() const;
    // Plain decimal text, '-' and '.' as the C locale writes them, without
    // trailing zeros ("-12.5", "0", "0.0001").
    std::string ToText() const;

private:
    using Small = __int128;
    // value = fSmall × 10^fExponent while fBig is empty; otherwise
    // ±fBig × 10^fExponent, fBig the magnitude in base 2^32, least significant
    // limb first, fNegative its sign.
    Small fSmall = 0;
    int32_t fExponent = 0;
    bool fNegative = false;
    std::vector<uint32_t> fBig;

    bool IsBig() const { return !fBig.empty(); }
    std::vector<uint32_t> Magnitude() const;
    static CPDecimal FromMagnitude(bool negative, std::vector<uint32_t> magnitude, int32_t exponent);
    static CPDecimal AddBig(const CPDecimal& a, const CPDecimal& b, bool subtract);
};
