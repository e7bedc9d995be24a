#include "platform/CPCalculator.h"

#include <array>
#include <spawn.h>
#include <sys/types.h>

extern char** environ;

bool CPLaunchCalculator()
{
    constexpr std::array<const char*, 3> kCalculators = {"gnome-calculator", "kcalc", "galculator"};
    for (const char* program : kCalculators) {
        char* argv[] = {const_cast<char*>(program), nullptr};
        pid_t pid = 0;
        if (::posix_spawnp(&pid, program, nullptr, nullptr, argv, environ) == 0)
            return true;
    }
    return false;
}
