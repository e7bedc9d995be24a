// The platform services of the detail lists' tests: French number
// separators, and beeps counted.
#pragma once

#include "core/CPPlatformUtils.h"

#include <string>

class QLMBeepCounter : public CPPlatformServices {
public:
    explicit QLMBeepCounter(int& beeps) : fBeeps(beeps) {}
    std::string DecimalSeparator() override { return ","; }
    std::string GroupingSeparator() override { return " "; }
    void Beep() override { ++fBeeps; }

private:
    int& fBeeps;
};
