// An account's register over a seeded account file of many operations: a
// full rebuild of the rows with their groups, the upkeep of one changed
// operation, and one quick search.
// Usage: bench_register [operations...] [folder] (12,500, 25,000 and 65,000 by default)
#include "account/list/QLMCompteList.h"
#include "bench/PeakResident.h"
#include "core/CPDate.h"
#include "documents/QLM3Compte.h"
#include "records/Categorie.h"
#include "storage/CPResourceSet.h"
#include "bench/BenchAccount.h"
#include "bench/BenchRegisterBook.h"
#include "bench/BenchGrowth.h"
#include "bench/BenchTarget.h"
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

// What one size of register gives. Times are in milliseconds, and each is the least of five runs.
struct Figures {
    uint32_t rows = 0;
    // The times start far above any real run, so the first std::min replaces them. A field still
    // at 1e9 would mean its loop had not run.
    double rebuild = 1e9, change = 1e9, changeAlone = 1e9, search = 1e9;
    size_t found = 0;
    long filledKiB = 0, peakKiB = 0;
};

// Each size gets an account file of its own, named after its number of operations. The inner block
// destroys the list and then the account before the file is removed.
Figures Measure(const fs::path& folder, int operations)
{
    Figures f;
    CPFileSpec spec;
    CPUTF8PathToFileSpec((folder / ("Register-" + std::to_string(operations) + ".cpt")).string(), spec);
    {
        QLM3Compte compte(nullptr, nullptr, BenchNoTotaux(), spec);
        compte.OpenFile(true, true);
        BenchSeedRegister(compte, operations);
        // Taken after the seeding and before the list exists, so the list's share of the memory
        // shows as the gap to peakKiB.
        f.filledKiB = PeakResidentKiB();

        QLMCompteList list(compte);
        list.OpenList(nullptr); // listens to the account
        for (int run = 0; run < 5; ++run) {
            const auto start = Clock::now();
            list.ShowAll();
            f.rebuild = std::min(f.rebuild, BenchMs(Clock::now() - start));
        }
        f.rows = list.CountRows();

        // Walks from the first operation row to one about halfway down: with 12,500 operations,
        // 6,250 steps on. The changes are thus timed away from both ends of the list, and opId
        // names the same operation in all five runs.
        Operation op;
        uint32_t opId = 0, line = 0;
        list.FirstOperationRow(op, opId, line);
        for (int i = 0; i < operations / 2; ++i)
            list.NextOperationRow(op, opId, line);
        for (int run = 0; run < 5; ++run) {
            Operation before = list.GetOperation(opId), after = before;
            // Each run takes off a different sum, 1 in the first and 5 in the last, so the new
            // amount differs from the one just read and no run writes back an unchanged operation.
            after.Set(Operation::montant, before.Get(Operation::montant) - 1.0 - run);
            auto start = Clock::now();
            // This time covers the account's own work and that of the open list, which listens to
            // it.
            compte.ChangeOperation(opId, after);
            f.change = std::min(f.change, BenchMs(Clock::now() - start));
            // Read back from the account, so that the old value handed to the list below is the
            // one the account now holds.
            compte.ReadOperation(opId, after);
            Operation again = after;
            again.Set(Operation::montant, after.Get(Operation::montant) + 0.5);
            start = Clock::now();
            // The list is told directly of an amount 0.5 higher that is never written to the
            // account. This leaves the account's work out, so changeAlone is the list's part
            // alone. The timer is started again just before, after the copies are made.
            list.OperationChanged(opId, after, again);
            f.changeAlone = std::min(f.changeAlone, BenchMs(Clock::now() - start));
        }

        for (int run = 0; run < 5; ++run) {
            Str255 text;
            CPSetPString(text, "loyer 7");
            const auto start = Clock::now();
            list.SetSearchText(text);
            f.search = std::min(f.search, BenchMs(Clock::now() - start));
            // Counted outside the timed part. The text is the same in each run, and the count kept
            // is that of the last one.
            f.found = size_t(list.GetOperationCount());
        }
        // The peak belongs to the whole process, so with several sizes in one run a later size
        // can't report less than an earlier one. Sizes given in rising order keep the figure
        // meaningful.
        f.peakKiB = PeakResidentKiB();
    }
    fs::remove(folder / ("Register-" + std::to_string(operations) + ".cpt"));
    return f;
}

} // namespace

int main(int argc, char** argv)
{
    std::string given;
    // The name in given also decides the clean-up: while it is empty the folder is the benchmark's
    // own and is removed at the end, otherwise the folder stays and just the account files go.
    const std::vector<int> sizes = BenchSizes(argc, argv, 1, {12500, 25000, 65000}, given);
    const fs::path folder = BenchFolder(given, "register");
    // Read before the first account is made, as the base for the other two memory figures.
    const long baseKiB = PeakResidentKiB();
    // One entry per size, pushed in the order of sizes. BenchPrintGrowth gets each of these beside
    // sizes, so the order and the lengths must match.
    std::vector<double> rebuild, change, changeAlone, search;
    for (const int operations : sizes) {
        const Figures f = Measure(folder, operations);
        std::printf("register of %d operations (%u rows with groups)\n", operations, f.rows);
        // The size is part of the target's name, so the figures of two sizes are told apart.
        const std::string at = " at " + std::to_string(operations);
        // The rebuild's target is set at 65,000 operations, and holds below.
        if (operations <= 65000)
            std::printf("  full rebuild with grouping: %.1f ms (%s at 65,000)\n", f.rebuild,
                        BenchTarget("register's full rebuild" + at + ", best of 5", f.rebuild, 250).c_str());
        else
            std::printf("  full rebuild with grouping: %.1f ms\n", f.rebuild);
        // The target is held against the list's upkeep alone; the time of the whole change is
        // printed for comparison.
        std::printf("  one change kept current: %.2f ms, the list's upkeep alone %.2f ms (%s)\n", f.change,
                    f.changeAlone,
                    BenchTarget("register's upkeep of one change" + at + ", best of 5", f.changeAlone, 5).c_str());
        std::printf("  one quick search: %.1f ms, %zu found (%s)\n", f.search, f.found,
                    BenchTarget("register's quick search" + at + ", best of 5", f.search, 150).c_str());
        std::printf("  peak memory: %ld KiB (account filled: %ld KiB, at start %ld KiB)\n", f.peakKiB, f.filledKiB,
                    baseKiB);
        rebuild.push_back(f.rebuild);
        change.push_back(f.change);
        changeAlone.push_back(f.changeAlone);
        search.push_back(f.search);
    }
    BenchPrintGrowth("full rebuild", sizes, rebuild);
    BenchPrintGrowth("one change kept current", sizes, change);
    BenchPrintGrowth("the list's upkeep alone", sizes, changeAlone);
    BenchPrintGrowth("one quick search", sizes, search);
    if (given.empty())
        fs::remove_all(folder);
    return 0;
}
