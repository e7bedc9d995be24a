// The amounts every rounding caller must agree on, with the text the French
// number format gives for each.
#pragma once

#include <cstdint>

struct CPMoneyCase {
    int16_t decimals;
    double value;
    double rounded;
    const char* text;
};

inline const CPMoneyCase kCPMoneyCases[] = {
    {2, 2.675, 2.68, "2,68"},
    {2, -2.675, -2.68, "-2,68"},
    {2, 1.005, 1.01, "1,01"},
    {2, 0.35 * 0.7, 0.25, "0,25"}, // stored as 0.24499999999999997
    // A dropped 4 followed by two 9s counts as a half, as 2.675's binary form needs.
    {2, 1.00499, 1.01, "1,01"},
    {0, 2.4999999, 3, "3"},
    {2, 1.00489, 1.00, "1,00"},
    // Every digit a double holds, beyond 15.
    {2, 12345678901234.56, 12345678901234.56, "12 345 678 901 234,56"},
    {0, 0.5, 1, "1"},
    // Below a ten-thousandth no amount; the text is the number conversion's.
    {4, 0.00006, 0, "0,0001"},
    {2, -0.001, 0, "0,00"},
};
