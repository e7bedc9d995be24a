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

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

// The limbs of a large magnitude, least significant first: held in the value
// itself up to the size the products of two amounts' exact values reach, on
// the heap past it, so that a sales document's lines compute without an
// allocation each figure.
class CPDecimalLimbs {
public:
    CPDecimalLimbs() = default;
    CPDecimalLimbs(size_t n, uint32_t value) { resize(n, value); }
    CPDecimalLimbs(const CPDecimalLimbs& other) { *this = other; }
    CPDecimalLimbs(CPDecimalLimbs&& other) noexcept { *this = std::move(other); }
    CPDecimalLimbs& operator=(const CPDecimalLimbs& other)
    {
        if (this != &other) {
            Reserve(other.fSize);
            std::copy_n(other.data(), other.fSize, data());
            fSize = other.fSize;
        }
        return *this;
    }
    CPDecimalLimbs& operator=(CPDecimalLimbs&& other) noexcept
    {
        if (this == &other)
            return *this;
        if (other.fHeap) {
            fHeap = std::move(other.fHeap);
            fCapacity = other.fCapacity;
        } else {
            fHeap.reset();
            fCapacity = kInline;
            std::copy_n(other.fInline, other.fSize, fInline);
        }
        fSize = other.fSize;
        other.fSize = 0;
        other.fCapacity = kInline;
        return *this;
    }

    size_t size() const { return fSize; }
    bool empty() const { return fSize == 0; }
    uint32_t* data() { return fHeap ? fHeap.get() : fInline; }
    const uint32_t* data() const { return fHeap ? fHeap.get() : fInline; }
    uint32_t* begin() { return data(); }
    uint32_t* end() { return data() + fSize; }
    const uint32_t* begin() const { return data(); }
    const uint32_t* end() const { return data() + fSize; }
    uint32_t& operator[](size_t i) { return data()[i]; }
    uint32_t operator[](size_t i) const { return data()[i]; }
    uint32_t& back() { return data()[fSize - 1]; }
    uint32_t back() const { return data()[fSize - 1]; }
    void push_back(uint32_t value)
    {
        Reserve(fSize + 1);
        data()[fSize++] = value;
    }
    void pop_back() { --fSize; }
    void resize(size_t n, uint32_t value = 0)
    {
        Reserve(n);
        std::fill(data() + std::min(n, fSize), data() + n, value);
        fSize = n;
    }

private:
    static constexpr size_t kInline = 16;
    void Reserve(size_t n)
    {
        if (n <= fCapacity)
            return;
        const size_t capacity = std::max(n, 2 * fCapacity);
        auto heap = std::make_unique<uint32_t[]>(capacity);
        std::copy_n(data(), fSize, heap.get());
        fHeap = std::move(heap);
        fCapacity = capacity;
    }
    uint32_t fInline[kInline] = {};
    size_t fSize = 0;
    size_t fCapacity = kInline;
    std::unique_ptr<uint32_t[]> fHeap;
};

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
    // -1, 0 or 1 as the magnitude is below, at or above 10^n: mostly told by
    // the count of digits, without the subtraction a comparison makes.
    int CompareMagnitudeToPowerOfTen(int32_t n) const;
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
    CPDecimalLimbs fBig;

    bool IsBig() const { return !fBig.empty(); }
    CPDecimalLimbs Magnitude() const;
    static CPDecimal FromMagnitude(bool negative, CPDecimalLimbs magnitude, int32_t exponent);
    static CPDecimal AddBig(const CPDecimal& a, const CPDecimal& b, bool subtract);
};
