// The account's amount rules in one place: rounding to the group's decimals
// and the "near zero" tolerance of comparisons.
#pragma once

#include "core/CPPlatformUtils.h"

#include <cmath>

// Amounts closer than this are taken as equal.
constexpr double kQLMAmountTolerance = 0.0001;

inline bool QLMIsNearZero(double amount) { return std::fabs(amount) < kQLMAmountTolerance; }
inline bool QLMAmountsDiffer(double a, double b) { return std::fabs(a - b) > kQLMAmountTolerance; }
inline double QLMRoundAmount(int16_t decimals, double amount) { return CPRoundToDecimals(decimals, amount); }
