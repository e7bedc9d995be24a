// An account's register over a seeded account file of many operations: a
// full rebuild of the rows with their groups, the upkeep of one changed
// operation, and one quick search.
// Usage: bench_register [operations] [folder]
#include "account/list/QLMCompteList.h"
#include "bench/PeakResident.h"
#include "core/CPDate.h"
#include "documents/QLM3Compte.h"
#include "records/Categorie.h"
#include "storage/CPResourceSet.h"
#include "bench/BenchAccount.h"
#include "bench/BenchRegisterBook.h"
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

} // namespace

int main(int argc, char** argv)
{
    const int operations = argc > 1 ? std::atoi(argv[1]) : 50000;
    const fs::path folder = BenchFolder(argc, argv, 2, "register");
    CPFileSpec spec;
    CPUTF8PathToFileSpec((folder / "Register.cpt").string(), spec);
    const long baseKiB = PeakResidentKiB();
    {
        QLM3Compte compte(nullptr, nullptr, BenchNoTotaux(), spec);
        compte.OpenFile(true, true);
        BenchSeedRegister(compte, operations);
        const long filledKiB = PeakResidentKiB();

        QLMCompteList list(compte);
        list.OpenList(nullptr); // listens to the account
        double rebuild = 1e9;
        for (int run = 0; run < 5; ++run) {
            const auto start = Clock::now();
            list.ShowAll();
            rebuild = std::min(rebuild, BenchMs(Clock::now() - start));
        }
        const uint32_t rows = list.CountRows();

        Operation op;
        uint32_t position = 0;
        uint32_t opId = 0, line = 0;
        list.FirstOperationRow(op, opId, line);
        for (int i = 0; i < operations / 2; ++i)
            list.NextOperationRow(op, opId, line);
        double change = 1e9, changeAlone = 1e9;
        for (int run = 0; run < 5; ++run) {
            Operation before = list.GetOperation(opId), after = before;
            after.Set(Operation::montant, before.Get(Operation::montant) - 1.0 - run);
            auto start = Clock::now();
            compte.ChangeOperation(opId, after);
            change = std::min(change, BenchMs(Clock::now() - start));
            compte.ReadOperation(opId, after);
            Operation again = after;
            again.Set(Operation::montant, after.Get(Operation::montant) + 0.5);
            start = Clock::now();
            list.OperationChanged(opId, after, again);
            changeAlone = std::min(changeAlone, BenchMs(Clock::now() - start));
        }
        (void)position;

        double search = 1e9;
        size_t found = 0;
        for (int run = 0; run < 5; ++run) {
            Str255 text;
            CPSetPString(text, "loyer 7");
            const auto start = Clock::now();
            list.SetSearchText(text);
            search = std::min(search, BenchMs(Clock::now() - start));
            found = size_t(list.GetOperationCount());
        }
        std::printf("register of %d operations (%u rows with groups)\n", operations, rows);
        std::printf("full rebuild with grouping: %.1f ms (target 250 ms)\n", rebuild);
        std::printf("one change kept current: %.2f ms, the list's upkeep alone %.2f ms (target 20 ms)\n", change,
                    changeAlone);
        std::printf("one quick search: %.1f ms, %zu found (target 150 ms)\n", search, found);
        std::printf("peak memory: %ld KiB (account filled: %ld KiB, at start %ld KiB)\n", PeakResidentKiB(),
                    filledKiB, baseKiB);
    }
    fs::remove_all(folder);
    return 0;
}
