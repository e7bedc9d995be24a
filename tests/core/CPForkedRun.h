// Runs a piece of a test in a forked child, bounded in time and, when asked,
// in address space beyond what the process holds already (a sanitizer's
// reservations are counted in, so the same allowance holds in every build)
// and in processor time (the child's own, whatever else the machine runs).
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

struct CPForkedOutcome {
    bool exited = false; // by _exit, with code
    int code = -1;
    int signal = 0;      // the signal that ended it, SIGALRM past its time, SIGXCPU past its processor time
    bool TimedOut() const { return !exited && signal == SIGALRM; }
    bool OverProcessorTime() const { return !exited && signal == SIGXCPU; }
};

// The process's virtual size in bytes, 0 when unknown.
inline uint64_t CPVirtualSize()
{
    std::FILE* f = std::fopen("/proc/self/status", "r");
    if (!f)
        return 0;
    char line[256];
    uint64_t kb = 0;
    while (std::fgets(line, sizeof line, f))
        if (std::strncmp(line, "VmSize:", 7) == 0)
            kb = std::strtoull(line + 7, nullptr, 10);
    std::fclose(f);
    return kb * 1024;
}

// AddressSanitizer's own, present only in a sanitized build.
extern "C" void __sanitizer_purge_allocator() __attribute__((weak));

// fork() for a test: under AddressSanitizer the blocks freed so far wait in its quarantine, and
// fork copies the page tables of all of them (in the crash tests, most of their time). They
// go back to the allocator first; a block not yet given out again still reads as freed.
inline pid_t CPForkForTest()
{
    std::fflush(nullptr);
    if (&__sanitizer_purge_allocator)
        __sanitizer_purge_allocator();
    return ::fork();
}

// body answers the child's exit code; a raise gives code 99.
inline CPForkedOutcome CPRunForked(const std::function<int()>& body, unsigned seconds, uint64_t extraBytes = 0,
                                   unsigned processorSeconds = 0)
{
    const pid_t pid = CPForkForTest();
    if (pid == 0) {
        if (extraBytes) {
            const uint64_t limit = CPVirtualSize() + extraBytes;
            struct rlimit r {limit, limit};
            ::setrlimit(RLIMIT_AS, &r);
        }
        if (processorSeconds) {
            // SIGXCPU at the soft limit (the hard one would kill); no core file.
            struct rlimit cpu {processorSeconds, processorSeconds + 1}, core {0, 0};
            ::setrlimit(RLIMIT_CPU, &cpu);
            ::setrlimit(RLIMIT_CORE, &core);
        }
        ::alarm(seconds);
        int code = 99;
        try {
            code = body();
        } catch (...) {
        }
        ::_exit(code);
    }
    CPForkedOutcome outcome;
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid)
        return outcome;
    outcome.exited = WIFEXITED(status);
    outcome.code = outcome.exited ? WEXITSTATUS(status) : -1;
    outcome.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    return outcome;
}
