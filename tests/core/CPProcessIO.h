// The process's input and output so far as the system counts them in
// /proc/self/io: "syscr:" read calls, "syscw:" write calls, "wchar:" bytes
// written; 0 when the system does not say.
#pragma once

#include <cstdint>
#include <fstream>
#include <string>
#include <string_view>

inline uint64_t CPProcessIO(std::string_view key)
{
    std::ifstream io("/proc/self/io");
    std::string name;
    uint64_t value = 0;
    while (io >> name >> value)
        if (name == key)
            return value;
    return 0;
}
