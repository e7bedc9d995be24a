// The times of a number of runs of one step, in milliseconds, sorted: the
// first is the best, the middle one the median.
#pragma once

#include <algorithm>
#include <chrono>
#include <vector>

template <class Run>
std::vector<double> BenchTimes(int runs, Run run)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        run();
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times;
}
