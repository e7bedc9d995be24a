// The crash tests' child runner: a script runs in a child process that
// reports each step as it returns and dies by SIGKILL (from inside the
// script, or from the parent after a delay); the parent learns how many
// steps returned.
#pragma once

#include <csignal>
#include <functional>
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
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(pipeFD[0]);
        try {
            script([&] {
                const char done = 1;
                if (::write(pipeFD[1], &done, 1) != 1)
                    ::_exit(5);
            });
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
