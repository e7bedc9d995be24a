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

// The value's decimal form at 15 significant digits, rounded half away
// from zero to `decimals` decimals (0 and more): '.' as point, '-' only
// before a result that is not zero. 15 digits absorb the binary errors of a
// double (2.675, 1.005 and 0.35 * 0.7 round up) and nothing more (1.00499
// and 2.4999999 do not).
std::string CPAmountToFixedText(double value, int decimals);
// |value| at those 15 significant digits, ties away from zero: the digits
// and the power of ten of the first one, the figure a double holds.
void CPFifteenDigits(double value, std::string& digits, int& exponent);
// The same as a double; never -0; 0 below the tolerance at any count. A
// negative count rounds to units.
double CPRoundToDecimals(int16_t decimals, double value);
// A finite amount small enough that a double keeps its smallest unit at
// those decimals (2^53 units at most): an amount a record can hold.
bool CPAmountKeepsItsUnits(int16_t decimals, double value);
// The same rule on an exact value: what an amount computed in decimal
// (CPDecimal.h) rounds to; above 36 digits, integer and decimal, 0.
CPDecimal CPRoundToDecimals(int16_t decimals, const CPDecimal& value);
// value * 100 rounded to whole cents, and whole cents back to an amount.
double CPAmountToCents(double value);
double CPCentsToAmount(double value);
