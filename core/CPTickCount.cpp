/*
 * Counts sixtieths of a second on the steady clock, starting from its first call.
 */
#include "core/CPTickCount.h"

#include <chrono>

uint32_t CPTickCount()
{
    static const auto start = std::chrono::steady_clock::now();
    auto elapsed = std::chrono::steady_clock::now() - start;
    return uint32_t(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count() * 60 / 1000);
}
