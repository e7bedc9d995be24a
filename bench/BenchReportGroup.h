// What the report benchmarks share: the seeded group they print from (account
// files of operations written in the folder of argument 2, or a temporary one,
// with their company file, then opened; all of it removed at the end), and
// the timed runs of a report with their figures printed.
#pragma once

#include "bench/BenchGroupFiles.h"
#include "bench/BenchReportPages.h"
#include "bench/BenchTarget.h"
#include "bench/BenchTimes.h"
#include "bench/PeakResident.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

// Beside the group files' helpers, file-local to each benchmark as they are.
namespace {

class BenchReportGroup {
public:
    // Argument 1 (or perAccountByDefault) operations in each account, seeded;
    // every operation's third party tiers when given; every operation cleared
    // on its day when asked (an accountant's closed book).
    BenchReportGroup(int argc, char** argv, int perAccountByDefault, const char* name, unsigned seed,
                     const char* tiers = nullptr, int accounts = 2, bool cleared = false)
        : perAccount(argc > 1 ? std::atoi(argv[1]) : perAccountByDefault),
          folder(BenchFolder(BenchFolderGiven(argc, argv, 2) ? argv[2] : "", name))
    {
        std::mt19937 random(seed);
        BenchWriteGroup(folder, accounts, perAccount, random, 0, tiers, cleared);
        services.container = &container;
        BenchOpenGroup(services, container, folder, accounts, group, open);
    }
    ~BenchReportGroup()
    {
        open.clear();
        group.reset();
        std::filesystem::remove_all(folder);
    }
    BenchReportGroup(const BenchReportGroup&) = delete;
    BenchReportGroup& operator=(const BenchReportGroup&) = delete;

    const int perAccount;
    const std::filesystem::path folder;
    BenchContainer container;
    QLMUserServices services;
    std::unique_ptr<QLM3UserPreferences> group;
    std::vector<std::unique_ptr<QLM3Compte>> open;
};

// The page the report benchmarks lay their reports out on.
constexpr Rect kBenchReportPage = {0, 0, 800, 560};

struct BenchReportFigures {
    size_t lines = 0;
    int16_t pages = 0;
};

// Three runs of run, which makes a report and answers its lines and pages;
// prints the best and median times, the median held to timeTarget ms, then
// the lines (named linesName), the pages and the peak memory, held to
// memoryTarget MB when one is given.
template <class Run>
void BenchReportRuns(const char* what, double timeTarget, const char* linesName, double memoryTarget, Run run)
{
    const long before = PeakResidentKiB();
    BenchReportFigures figures;
    const auto times = BenchTimes(3, [&] { figures = run(); });
    const double median = times[times.size() / 2];
    std::printf("%-58s best %8.2f ms  median %8.2f ms  (%s)\n", what, times.front(), median,
                BenchTarget(std::string(what) + ", median", median, timeTarget).c_str());
    const long peak = PeakResidentKiB();
    const std::string memory = memoryTarget > 0
                                   ? "; " + BenchTarget(std::string(what) + ", peak memory", double(peak) / 1024.0,
                                                        memoryTarget, "MB")
                                   : std::string();
    std::printf("%zu %s on %d pages; peak resident %ld KiB (%ld KiB before%s)\n", figures.lines, linesName,
                int(figures.pages), peak, before, memory.c_str());
}

} // namespace
