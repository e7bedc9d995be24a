// Counts the beeps of the code under test while it lives.
#pragma once

#include "core/CPPlatformUtils.h"

#include <memory>

class CPBeepCounter : public CPPlatformServices {
public:
    explicit CPBeepCounter(int& beeps) : fBeeps(beeps) {}
    void Beep() override { ++fBeeps; }

private:
    int& fBeeps;
};

// Installs the counter for its lifetime.
struct CPScopedBeeps {
    CPScopedBeeps() { CPSetPlatformServices(std::make_unique<CPBeepCounter>(count)); }
    ~CPScopedBeeps() { CPSetPlatformServices(std::make_unique<CPPlatformServices>()); }
    int count = 0;
};
