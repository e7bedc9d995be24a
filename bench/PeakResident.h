// The process's peak resident size so far, which every benchmark prints.
#pragma once

#include <sys/resource.h>

inline long PeakResidentKiB()
{
    struct rusage usage {};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// The page faults the process has taken so far: on a virtual machine each
// first touch of fresh memory can cost more than the work done in it.
inline long MinorFaults()
{
    struct rusage usage {};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}
