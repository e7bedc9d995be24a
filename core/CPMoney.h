// The one rule for amounts: how they are rounded, written as fixed-point
// text and compared. Every rounding of an amount goes through here.
#pragma once

#include <cstdint>
#include <string>

class CPDecimal;

// Amounts closer than this are the same amount; an amount closer than this
// to 0 is no amount.
inline constexpr double kCPAmountTolerance = 0.0001;

// Strictly between -tolerance and +tolerance.
bool CPAmountIsZero(double x);
// Less than the tolerance apart.
bool CPAmountsEqual(double a, double b);
// a is above b by the tolerance or more.
bool CPAmountExceeds(double a, double b);

// The rule of amounts, on the exact value a double holds: cut to `decimals`
// decimals (0 and more), then one more unit away from zero when the first
// digit dropped is 5 or more, or is a 4 followed by two 9s while the amount has
// at most 33 digits, integer and decimal: 2.675, 1.005 and 0.35 * 0.7, which
// doubles hold a hair below, round up as typed. The text has '.' as point and
// '-' only before a result that is not zero; every digit of a large value is
// written.
std::string CPAmountToFixedText(double value, int decimals);
// The same as a double; never -0; 0 below the tolerance at any count and for an
// amount of more than 36 digits, integer and decimal. A negative count rounds
// to units.
double CPRoundToDecimals(int16_t decimals, double value);
// Past 10^36 a value has more integer digits than an amount holds, and the
// rule above rounds it to 0 at any count of decimals.
inline constexpr double kCPAmountBound = 1e36;
// A value an amount can be: a number whose magnitude is below that bound (not
// a NaN, not an infinity). A record whose amount is not one is damaged.
inline bool CPIsAmount(double value) { return value < kCPAmountBound && value > -kCPAmountBound; }
// A finite amount small enough that a double keeps its smallest unit at
// those decimals (2^53 units at most): an amount a record can hold.
bool CPAmountKeepsItsUnits(int16_t decimals, double value);
// The same rule on an exact value: what an amount computed in decimal
// (CPDecimal.h) rounds to.
CPDecimal CPRoundToDecimals(int16_t decimals, const CPDecimal& value);
// value * 100 rounded to whole cents, and whole cents back to an amount.
double CPAmountToCents(double value);
double CPCentsToAmount(double value);
