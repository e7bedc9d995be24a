// The group's cross table of allocations by categories (200 × 60) over two
// account files of N seeded operations (2023 and 2024, every allocation and
// category, one of the two accounts in dollars): the first walk of its three
// periods and its memory, a line mode switched, one operation changed up to
// the table refreshed. Exits 1 when the totals kept current differ from a
// new table's.
//
// Usage: bench_suivi_croise [operations per account] [folder]
#include "bench/BenchGroupFiles.h"
#include "bench/PeakResident.h"
#include "business/analysis/QLMUserSuiviCroiseTables.h"
#include "records/CategorieRecords.h"

#include <chrono>
#include <cmath>
#include <cstdio>

namespace {

constexpr int kAccounts = 2;
constexpr int kAllocations = 200;
constexpr int kChanges = 200;
constexpr int kSwitches = 50;

class Table : public QLMUserAffectationsCategoriesSuiviCroise {
public:
    using QLMUserAffectationsCategoriesSuiviCroise::QLMUserAffectationsCategoriesSuiviCroise;
    CPMenuButton* GetCurrencyControl() override { return nullptr; }
};

void AddAllocations(CPResourceSet& set)
{
    for (int i = 1; i <= kAllocations; ++i) {
        Affectation a;
        InitAffectation(a);
        CPPString name(("Aff" + std::to_string(i)).c_str());
        set.AddResource(ResID(i), name.GetPtr(), &a, int32_t(sizeof a));
    }
}

// Every cell of the table read, as a view draws it (the cache filled first when it has to be).
double Fill(Table& table)
{
    CPTable& grid = table.GetAnalyseTable();
    grid.PrepareLine(1);
    double sum = 0;
    const int16_t rows = table.GetAnalyseRows().CountItems(), columns = table.GetAnalyseColumns().CountItems();
    for (int16_t c = 1; c <= columns; ++c)
        sum += std::fabs(grid.GetCellSecondValue(c, 1, nullptr, nullptr, nullptr));
    for (int16_t r = 1; r <= rows; ++r)
        for (int16_t c = 1; c <= columns; ++c)
            sum += std::fabs(grid.GetCellValue(r, c, 1, nullptr, nullptr, nullptr));
    return sum;
}

} // namespace

int main(int argc, char** argv)
{
    const int operations = argc > 1 ? std::atoi(argv[1]) : 50000;
    const std::filesystem::path folder = BenchFolder(BenchFolderGiven(argc, argv, 2) ? argv[2] : "", "suivicroise");
    using Clock = std::chrono::steady_clock;
    std::mt19937 random(20241105u);
    BenchWriteGroup(folder, kAccounts, operations, random);

    BenchContainer container;
    QLMUserServices services;
    services.container = &container;
    std::unique_ptr<QLM3UserPreferences> group;
    std::vector<std::unique_ptr<QLM3Compte>> open;
    BenchOpenGroup(services, container, folder, kAccounts, group, open);
    AddAllocations(*group->GetAffectationsSet());
    for (int k = 1; k <= kAccounts; ++k) {
        QLM3Compte& compte = *open[size_t(k - 1)];
        AddAllocations(*compte.GetAffectationsSet());
        QLM3CompteBulkWrite bulk(compte);
        Operation op;
        uint32_t position = 0;
        for (int32_t i = 1; compte.GetOperationAt(i, op, position); ++i) {
            op.Set(Operation::affectation, int16_t(1 + random() % kAllocations));
            compte.ChangeOperation(position, op);
        }
        bulk.End();
        group->SetCompteOfKind(int16_t(k), 5, true);
    }
    const long before = PeakResidentKiB();

    // One operation changed in a random account.
    auto change = [&] {
        QLM3Compte& compte = *open[size_t(random() % kAccounts)];
        Operation op;
        uint32_t position = 0;
        if (!compte.GetOperationAt(int32_t(1 + random() % uint32_t(operations)), op, position))
            return false;
        op.Set(Operation::montant, op.Get(Operation::montant) - 1.25);
        op.Set(Operation::affectation, int16_t(1 + random() % kAllocations));
        compte.ChangeOperation(position, op);
        return true;
    };
    // What the account's own change costs, no table listening.
    auto t1 = Clock::now();
    int alone = 0;
    for (int i = 0; i < kChanges; ++i)
        alone += change() ? 1 : 0;
    std::printf("one operation changed in its account file, no table: %.2f ms each over %d\n",
                BenchMs(Clock::now() - t1) / alone, alone);

    QLMCompteBilanCroisePrefs prefs;
    InitQLMCompteBilanCroisePrefs(prefs);
    InitQLMCompteBilanCroisePrefsDefaults(prefs);
    prefs.Set(QLMCompteBilanCroisePrefs::period, PeriodRec{CPMakeDate(1, 1, 2024), CPMakeDate(31, 12, 2024)});
    group->SetBilanCroisePrefs(prefs);
    auto t0 = Clock::now();
    auto table = std::make_unique<Table>(*group, false);
    const double walkMs = BenchMs(Clock::now() - t0);
    t0 = Clock::now();
    const double shown = Fill(*table);
    const double fillMs = BenchMs(Clock::now() - t0);
    std::printf("first walk of %d operations into three periods of %d x %d: %.1f ms (target 1 s), then the "
                "table filled %.1f ms; peak %ld MiB, %ld MiB beyond the accounts (target 200 MB)\n",
                kAccounts * operations, kAllocations, kCategories, walkMs, fillMs, PeakResidentKiB() / 1024,
                (PeakResidentKiB() - before) / 1024);

    t0 = Clock::now();
    for (int i = 0; i < kSwitches; ++i) {
        table->SetDisplayMode(int16_t(1 + i % 5));
        Fill(*table);
    }
    std::printf("line mode switched, the table filled: %.2f ms each over %d (target 20 ms)\n",
                BenchMs(Clock::now() - t0) / kSwitches, kSwitches);
    table->SetDisplayMode(1);

    t0 = Clock::now();
    int changes = 0;
    for (int i = 0; i < kChanges; ++i)
        if (change()) {
            Fill(*table);
            ++changes;
        }
    std::printf("one operation changed up to the table filled: %.2f ms each over %d (target 10 ms)\n",
                BenchMs(Clock::now() - t0) / changes, changes);

    const double kept = Fill(*table);
    // Bound to the group, which would delete them: they go first.
    auto fresh = std::make_unique<Table>(*group, false);
    const double again = Fill(*fresh);
    const bool same = std::fabs(kept - again) < 0.01;
    std::printf("kept current equals a new table's: %s (%.2f and %.2f; %.2f at first)\n", same ? "yes" : "NO", kept,
                again, shown);
    fresh.reset();
    table.reset();
    open.clear();
    group.reset();
    if (!BenchFolderGiven(argc, argv, 2))
        std::filesystem::remove_all(folder);
    return same ? 0 : 1;
}
