// The crash tests' child runner: a script runs in a child process that
// reports each step as it returns and dies by SIGKILL (from inside the
// script, or from the parent after a delay); the parent learns how many
// steps returned.
#pragma once

#include "core/CPException.h"
#include "tests/core/CPForkedRun.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <iostream>
#include <random>
#include <string>
#include <vector>
#include <sys/wait.h>
#include <unistd.h>

// Runs script(report) in a child; report() is called after each step that
// returned. delayMicros > 0: the parent kills the child after that delay.
// killed tells whether the child died by a signal; exitCode is its status else.
inline size_t QLMRunKilledChild(const std::function<void(const std::function<void()>&)>& script, int delayMicros,
                                bool& killed, int& exitCode)
{
    int pipeFD[2];
    if (::pipe(pipeFD) != 0)
        return 0;
    const pid_t pid = CPForkForTest();
    if (pid == 0) {
        ::close(pipeFD[0]);
        try {
            script([&] {
                const char done = 1;
                if (::write(pipeFD[1], &done, 1) != 1)
                    ::_exit(5);
            });
        } catch (const CPException& e) {
            // What stopped the child, for the parent's report.
            std::cerr << "child stopped by CPException " << e.GetCode() << " "
                      << CPPStringView(e.GetMessage()) << std::endl;
            ::_exit(4);
        } catch (CPErrorCode code) {
            std::cerr << "child stopped by error code " << code << std::endl;
            ::_exit(4);
        } catch (...) {
            ::_exit(4);
        }
        ::_exit(0);
    }
    ::close(pipeFD[1]);
    if (delayMicros > 0) {
        ::usleep(useconds_t(delayMicros));
        ::kill(pid, SIGKILL);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    killed = WIFSIGNALED(status);
    exitCode = killed ? -1 : WEXITSTATUS(status);
    size_t done = 0;
    char buffer[256];
    ssize_t n;
    while ((n = ::read(pipeFD[0], buffer, sizeof buffer)) > 0)
        done += size_t(n);
    ::close(pipeFD[0]);
    return done;
}

// The crash tests' walk: the child killed at every write of the script
// (before it, after it and, for an append, partway), then after random
// delays until 1,000 points are tried, then run to its end; check(done,
// where) reopens the file after each kill. runChild(n, mode, delay, killed)
// answers the steps that returned; the script has steps steps.
template <class Mode, class Run, class Check>
void QLMKillAtEveryPoint(const std::vector<bool>& appends, Mode before, Mode after, Mode partial, Run runChild,
                         Check check, uint32_t seed, int maxDelay, size_t steps, int& points, int& writePoints)
{
    const int writes = int(appends.size());
    for (int n = 1; n <= writes && !::testing::Test::HasFatalFailure(); ++n) {
        for (Mode mode : {before, after, partial}) {
            if (mode == partial && !appends[size_t(n - 1)])
                continue;
            bool killed = false;
            const size_t done = runChild(n, mode, 0, killed);
            ASSERT_TRUE(killed) << "write " << n;
            ++points;
            check(done, "write " + std::to_string(n) + " mode " + std::to_string(int(mode)));
        }
    }
    writePoints = points;
    std::mt19937 random(seed);
    for (int i = 0; (i < 100 || points < 1000) && !::testing::Test::HasFatalFailure(); ++i) {
        bool killed = false;
        const size_t done = runChild(0, before, int(random() % uint32_t(maxDelay)), killed);
        ++points;
        check(done, "delay");
    }
    // And the script run to its end.
    bool killed = false;
    EXPECT_EQ(runChild(-1, before, 0, killed), steps);
    EXPECT_FALSE(killed);
}

// The files of a folder (not its sub-folders) copied into another as a
// process killed now leaves them: their documents still open, nothing of
// what a closing writes.
inline void QLMCopyAsAKillLeavesThem(const std::filesystem::path& folder, const std::filesystem::path& to)
{
    std::filesystem::create_directories(to);
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.is_regular_file())
            std::filesystem::copy_file(entry.path(), to / entry.path().filename(),
                                       std::filesystem::copy_options::overwrite_existing);
}

// What a crash test reports of its walk.
inline void QLMReportCrashPoints(int points, int writePoints, int reopened, int repairs, int lost)
{
    EXPECT_EQ(lost, 0);
    EXPECT_GE(points, 1000);
    std::cout << "[ crash    ] points tried: " << points << " (" << writePoints
              << " inside data-fork writes, the others after a random delay), files reopened: " << reopened
              << " (" << repairs << " after the repair question), changes lost: " << lost << "\n";
    ::testing::Test::RecordProperty("points", points);
    ::testing::Test::RecordProperty("lost", lost);
}
