// The clients by month (the group's third-party table of type 1) over K
// account files of N seeded operations (2023 and 2024) and 1,000 clients in
// the group and in each account, nine operations in ten carrying one and
// every second one VAT: the first fill of the 1,000 rows by 24 months (the
// table built without VAT, the group's third-party totals gathered, every
// cell read), a line mode switched, "TTC" switched on and off, each with the
// table filled again, and the memory.
//
// Under valgrind --tool=callgrind --instr-atstart=no, each part is counted
// alone and dumped under its name: instruction counts the machine's load
// does not sway.
//
// Usage: bench_tiers [accounts] [operations per account] [folder]
#include "bench/BenchGroupFiles.h"
#include "bench/BenchTarget.h"
#include "bench/PeakResident.h"
#include "business/records/QLMUserTiers.h"

#include <chrono>
#include <cmath>
#include <cstdio>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define QLM_BENCH_COUNT_START() CALLGRIND_START_INSTRUMENTATION
#define QLM_BENCH_COUNT_DUMP(name) CALLGRIND_DUMP_STATS_AT(name)
#else
#define QLM_BENCH_COUNT_START()
#define QLM_BENCH_COUNT_DUMP(name)
#endif

namespace {

constexpr int kClients = 1000;
constexpr int kSwitches = 20;
constexpr int kVatSwitches = 4;

class Shown : public QLMUserClients {
public:
    using QLMUserClients::QLMUserClients;
    CPMenuButton* GetCurrencyMenu() override { return nullptr; }
};

// Every cell of the table read, as a view draws it (the cache filled first when it has to be).
double Fill(QLMUserTiers& table)
{
    CPTable& grid = table.GetAnalyseTable();
    grid.PrepareLine(1);
    double sum = 0;
    const int16_t rows = table.GetAnalyseRows().CountItems(), columns = table.GetAnalyseColumns().CountItems();
    for (int16_t r = 1; r <= rows; ++r)
        for (int16_t c = 1; c <= columns; ++c)
            sum += std::fabs(grid.GetCellValue(r, c, 1, nullptr, nullptr, nullptr));
    return sum;
}

} // namespace

int main(int argc, char** argv)
{
    const int accounts = argc > 1 ? std::atoi(argv[1]) : 10;
    const int operations = argc > 2 ? std::atoi(argv[2]) : 10000;
    const std::filesystem::path folder = BenchFolder(BenchFolderGiven(argc, argv, 3) ? argv[3] : "", "tiers");
    using Clock = std::chrono::steady_clock;
    std::mt19937 random(20261219u);
    BenchWriteGroup(folder, accounts, operations, random);

    BenchContainer container;
    QLMUserServices services;
    services.container = &container;
    std::unique_ptr<QLM3UserPreferences> group;
    std::vector<std::unique_ptr<QLM3Compte>> open;
    BenchOpenGroup(services, container, folder, accounts, group, open);
    BenchAddClients(*group->GetTiersSet(), kClients);
    // Nine operations in ten with a client: one in ten keeps none; every
    // second one carries VAT at 20 %, so that "TTC" changes the amounts.
    for (auto& compte : open) {
        BenchGiveClients(*compte, kClients, 1, random);
        QLM3CompteBulkWrite bulk(*compte);
        Operation op;
        uint32_t position = 0;
        for (int32_t i = 1; compte->GetOperationAt(i, op, position); ++i) {
            if (i % 10 == 1)
                op.Set(Operation::tiers, int16_t(0));
            else if (i % 2 == 0)
                op.Set(Operation::montantTva, std::round(op.Get(Operation::montant) / 6.0 * 100.0) / 100.0);
            else
                continue;
            compte->ChangeOperation(position, op);
        }
        bulk.End();
    }
    QLMUserTiersPrefs prefs;
    InitQLMUserTiersPrefs(prefs);
    InitQLMUserTiersPrefsDefaults(prefs);
    group->GetTiersPrefs(prefs);
    prefs.Set(QLMUserTiersPrefs::period, PeriodRec{CPMakeDate(1, 1, 2023), CPMakeDate(31, 12, 2024)});
    prefs.Set(QLMUserTiersPrefs::display_ttc, uint8_t(0));
    group->SetTiersPrefs(prefs);
    const long before = PeakResidentKiB();
    BenchSeedingDone();
    QLM_BENCH_COUNT_START();

    auto t0 = Clock::now();
    auto table = std::make_unique<Shown>(*group, false);
    const double shown = Fill(*table);
    const double firstMs = BenchMs(Clock::now() - t0);
    QLM_BENCH_COUNT_DUMP("first fill");
    std::printf("clients by month, %d clients x %d months over %d operations: first fill %.1f ms (%s); "
                "peak %ld MiB, %ld MiB beyond the accounts (sum %.2f)\n",
                kClients, table->GetAnalyseColumns().CountItems(), accounts * operations, firstMs,
                BenchTarget("clients by month, first fill", firstMs, 500).c_str(), PeakResidentKiB() / 1024,
                (PeakResidentKiB() - before) / 1024, shown);

    t0 = Clock::now();
    for (int i = 0; i < kSwitches; ++i) {
        table->SetDisplayMode(int16_t(1 + (i + 1) % 4));
        Fill(*table);
    }
    const double switchMs = BenchMs(Clock::now() - t0) / kSwitches;
    QLM_BENCH_COUNT_DUMP("line mode switches");
    std::printf("line mode switched, the table filled: %.2f ms each over %d (%s)\n", switchMs, kSwitches,
                BenchTarget("clients by month, a line mode switched, each", switchMs, 20).c_str());
    table->SetDisplayMode(1);
    Fill(*table);
    QLM_BENCH_COUNT_DUMP("back to mode 1");

    t0 = Clock::now();
    double sums[2] = {}; // the last TTC and HT fills
    for (int i = 0; i < kVatSwitches; ++i) {
        table->SetDisplayTTC(i % 2 == 0);
        sums[i % 2] = Fill(*table);
    }
    const double ttcMs = BenchMs(Clock::now() - t0) / kVatSwitches;
    QLM_BENCH_COUNT_DUMP("TTC switches");
    std::printf("\"TTC\" switched, the group's third-party totals gathered again, the table filled: %.1f ms each over "
                "%d (%s); peak %ld MiB (sums HT %.2f at first, then TTC %.2f, HT %.2f)\n",
                ttcMs, kVatSwitches, BenchTarget("clients by month, \"TTC\" switched, each", ttcMs, 500).c_str(),
                PeakResidentKiB() / 1024, shown, sums[0], sums[1]);

    table.reset();
    open.clear();
    group.reset();
    if (!BenchFolderGiven(argc, argv, 3))
        std::filesystem::remove_all(folder);
    return 0;
}
