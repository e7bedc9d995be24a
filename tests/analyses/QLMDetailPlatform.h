// The platform services of the detail lists' tests: French number
// separators, and beeps counted.
#pragma once

#include "core/CPPlatformUtils.h"

#include <string>

class QLMDetailPlatform : public CPPlatformServices {
public:
    explicit QLMDetailPlatform(int& beeps) : fBeeps(beeps) {}
    std::string DecimalSeparator() override { return ","; }
    std::string GroupingSeparator() override { return " "; }
    void Beep() override { ++fBeeps; }

private:
    int& fBeeps;
};
