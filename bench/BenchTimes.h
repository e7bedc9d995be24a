// The times of a number of runs of one step, in milliseconds, sorted: the
// first is the best, the middle one the median.
#pragma once

#include <algorithm>
#include <chrono>
#include <ctime>
#include <vector>

// The processor time the process has used so far, user and system, in
// milliseconds: what a step costs without its waits (a disk's sync, the
// machine's other work).
inline double BenchCpuMs()
{
    timespec t{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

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
