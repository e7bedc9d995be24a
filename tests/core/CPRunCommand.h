// The output of a shell command, for tests that check files with other programs.
#pragma once

#include <cstdio>
#include <string>

// What command writes on its standard output.
inline std::string CPRunCommand(const std::string& command)
{
    std::string out;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[4096];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
            out.append(buffer, n);
        ::pclose(pipe);
    }
    return out;
}
