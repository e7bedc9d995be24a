// The process's peak resident size so far, which every benchmark prints.
#pragma once

#include <sys/resource.h>

inline long PeakResidentKiB()
{
    struct rusage usage {};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}
