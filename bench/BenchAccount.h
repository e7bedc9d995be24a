// What the account benchmarks share: milliseconds of a duration, accounts
// opened without totals, and the folder they write in.
#pragma once

#include "account/QLMCompte.h"

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

inline double BenchMs(std::chrono::steady_clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

// The account's totals are not what these benchmarks measure.
inline QLMCompteTotauxFactory BenchNoTotaux()
{
    return [](QLMCompte&) { return std::unique_ptr<QLMCompteTotauxHooks>(); };
}

// Whether a folder was given at argument index: an empty argument (a script's
// unset variable) gives none.
inline bool BenchFolderGiven(int argc, char** argv, int index)
{
    return argc > index && argv[index][0] != '\0';
}

// The folder given (empty for none), else a temporary one named after the
// benchmark; made if missing.
inline std::filesystem::path BenchFolder(const std::string& given, const char* name)
{
    const std::filesystem::path folder =
        !given.empty() ? std::filesystem::path(given)
                       : std::filesystem::temp_directory_path() /
                             ("qlm-bench-" + std::string(name) + "-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    return folder;
}

// The folder given on the command line at argument index, else a temporary
// one named after the benchmark; made if missing.
inline std::filesystem::path BenchFolder(int argc, char** argv, int index, const char* name)
{
    return BenchFolder(BenchFolderGiven(argc, argv, index) ? std::string(argv[index]) : std::string(), name);
}
