// Platform services with the given locale separators, for number texts.
#pragma once

#include "core/CPPlatformUtils.h"

#include <string>
#include <utility>

class CPTestLocale : public CPPlatformServices {
public:
    CPTestLocale(std::string decimal, std::string grouping) : fDecimal(std::move(decimal)), fGrouping(std::move(grouping)) {}
    std::string DecimalSeparator() override { return fDecimal; }
    std::string GroupingSeparator() override { return fGrouping; }

private:
    std::string fDecimal, fGrouping;
};
