// The group's cross table of allocations by categories (200 × 60), or with
// "affaires" of deals by categories (200 × 100), over two account files of N
// seeded operations (2023 and 2024, every row record and category, one of the
// two accounts in dollars): the first walk of its three periods and its
// memory, a line mode switched, one operation changed up to the table
// refreshed. Exits 1 when the totals kept current differ from a new table's.
//
// Usage: bench_suivi_croise [operations per account] [folder] [affaires]
#include "bench/BenchGroupFiles.h"
#include "bench/BenchTarget.h"
#include "bench/PeakResident.h"
#include "business/analysis/QLMUserSuiviCroiseTables.h"
#include "records/CategorieRecords.h"
#include "records/UserTiersRecords.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <string_view>

namespace {

constexpr int kAccounts = 2;
constexpr int kRows = 200;
// The deals' table has its 100 categories: the 60 seeded and 40 more.
constexpr int kDealCategories = 100;
// Used for two passes, once with no table built and once with the table refreshed after each
// change, so the two printed averages compare like with like.
constexpr int kChanges = 200;
constexpr int kSwitches = 50;

// Either table class with its constructors inherited, so one Run serves both. The currency control
// is answered with null because no window or menu exists here.
template <class Base>
class Shown : public Base {
public:
    using Base::Base;
    CPMenuButton* GetCurrencyControl() override { return nullptr; }
};

void AddAllocations(CPResourceSet& set)
{
    // The ids are fixed at 1 to 200 instead of being taken as the next free ones: Run draws row
    // numbers from that same range and writes them into operations, so each number drawn must name
    // a record.
    for (int i = 1; i <= kRows; ++i) {
        Affectation a;
        InitAffectation(a);
        CPPString name(("Aff" + std::to_string(i)).c_str());
        set.AddResource(ResID(i), name.GetPtr(), &a, int32_t(sizeof a));
    }
}

void AddDeals(CPResourceSet& set)
{
    for (int i = 1; i <= kRows; ++i) {
        UserAffaire a;
        InitUserAffaire(a);
        CPPString name(("Affaire " + std::to_string(i)).c_str());
        set.AddResource(ResID(i), name.GetPtr(), &a, int32_t(sizeof a));
    }
}

void AddMoreCategories(CPResourceSet& set)
{
    // Ids go on from the seeded categories up to 100. The type cycles through 1, 2 and 3: category
    // 61 gets 61 % 3 + 1 = 2, 62 gets 3, 63 gets 1.
    for (int i = kCategories + 1; i <= kDealCategories; ++i) {
        Categorie c;
        InitCategorie(c);
        c.Set(Categorie::type, uint8_t(i % 3 + 1));
        CPPString name(("Cat" + std::to_string(i)).c_str());
        set.AddResource(ResID(i), name.GetPtr(), &c, int32_t(sizeof c));
    }
}

// Every cell of the table read, as a view draws it (the cache filled first when it has to be).
double Fill(QLMUserSuiviCroise& table)
{
    CPTable& grid = table.GetAnalyseTable();
    grid.PrepareLine(1);
    double sum = 0;
    const int16_t rows = table.GetAnalyseRows().CountItems(), columns = table.GetAnalyseColumns().CountItems();
    // The second values belong to a column and take no row, so they are read once per column
    // before the cells.
    for (int16_t c = 1; c <= columns; ++c)
        sum += std::fabs(grid.GetCellSecondValue(c, 1, nullptr, nullptr, nullptr));
    // Absolute values are summed so that debits and credits can't cancel out; the sum then also
    // serves to compare two tables.
    for (int16_t r = 1; r <= rows; ++r)
        for (int16_t c = 1; c <= columns; ++c)
            sum += std::fabs(grid.GetCellValue(r, c, 1, nullptr, nullptr, nullptr));
    return sum;
}

} // namespace

// The flag must agree with Table: it picks the record set, the operation field and the category
// count, while Table picks what is displayed. main pairs them.
template <class Table>
int Run(int argc, char** argv, bool deals)
{
    const int operations = argc > 1 ? std::atoi(argv[1]) : 50000;
    const std::filesystem::path folder = BenchFolder(BenchFolderGiven(argc, argv, 2) ? argv[2] : "", "suivicroise");
    using Clock = std::chrono::steady_clock;
    // A fixed seed, and one generator for the files, the rows and the changes: adding or moving a
    // draw alters everything drawn after it.
    std::mt19937 random(20241105u);
    BenchWriteGroup(folder, kAccounts, operations, random);

    BenchContainer container;
    QLMUserServices services;
    services.container = &container;
    std::unique_ptr<QLM3UserPreferences> group;
    std::vector<std::unique_ptr<QLM3Compte>> open;
    BenchOpenGroup(services, container, folder, kAccounts, group, open);
    const int categories = deals ? kDealCategories : kCategories;
    // The rows' records in the group and the accounts; each operation given one, and its category among all.
    const auto addRows = [deals](CPResourceSet* rows, CPResourceSet* cats) {
        if (deals) {
            AddDeals(*rows);
            AddMoreCategories(*cats);
        } else {
            AddAllocations(*rows);
        }
    };
    // The group and each account receive the same records under the same ids, so a row number
    // means the same thing in both.
    addRows(deals ? group->GetAffairesSet() : group->GetAffectationsSet(), group->GetCategoriesSet());
    const auto setRow = [deals](Operation& op, int16_t row) {
        op.Set(deals ? Operation::affaire : Operation::affectation, row);
    };
    for (int k = 1; k <= kAccounts; ++k) {
        QLM3Compte& compte = *open[size_t(k - 1)];
        addRows(deals ? compte.GetAffairesSet() : compte.GetAffectationsSet(), compte.GetCategoriesSet());
        QLM3CompteBulkWrite bulk(compte);
        Operation op;
        uint32_t position = 0;
        // Ends at the first index that can't be read. The position filled in here is the one
        // ChangeOperation needs to write the record back.
        for (int32_t i = 1; compte.GetOperationAt(i, op, position); ++i) {
            setRow(op, int16_t(1 + random() % kRows));
            // Only the deals' table has categories past the seeded ones, so only there is the
            // category drawn again, from 1 to 100.
            if (deals)
                op.Set(Operation::categorie, int16_t(1 + random() % categories));
            compte.ChangeOperation(position, op);
        }
        bulk.End();
        group->SetCompteOfKind(int16_t(k), 5, true);
        group->SetCompteOfKind(int16_t(k), 17, true);
    }
    // Taken once the accounts are loaded and rewritten; the later peak minus this one is what the
    // table added above that level.
    const long before = PeakResidentKiB();

    // One operation changed in a random account.
    auto change = [&] {
        QLM3Compte& compte = *open[size_t(random() % kAccounts)];
        Operation op;
        uint32_t position = 0;
        // A failed read changes nothing and returns false; both callers count only the true
        // results and divide by that count.
        if (!compte.GetOperationAt(int32_t(1 + random() % uint32_t(operations)), op, position))
            return false;
        // The amount drops by 1.25 (100.00 becomes 98.75) and the row is drawn again, so a refresh
        // usually has to correct two rows, the old and the new.
        op.Set(Operation::montant, op.Get(Operation::montant) - 1.25);
        setRow(op, int16_t(1 + random() % kRows));
        compte.ChangeOperation(position, op);
        return true;
    };
    // What the account's own change costs, no table listening.
    auto t1 = Clock::now();
    // This has to run before the table is built, otherwise its refreshing would be part of the
    // time.
    int alone = 0;
    for (int i = 0; i < kChanges; ++i)
        alone += change() ? 1 : 0;
    std::printf("one operation changed in its account file, no table: %.2f ms each over %d\n",
                BenchMs(Clock::now() - t1) / alone, alone);

    QLMCompteBilanCroisePrefs prefs;
    InitQLMCompteBilanCroisePrefs(prefs);
    InitQLMCompteBilanCroisePrefsDefaults(prefs);
    prefs.Set(QLMCompteBilanCroisePrefs::period, PeriodRec{CPMakeDate(1, 1, 2024), CPMakeDate(31, 12, 2024)});
    // The table's constructor is given the group and no period, so the preferences are stored
    // there before it is built.
    group->SetBilanCroisePrefs(prefs);
    auto t0 = Clock::now();
    auto table = std::make_unique<Shown<Table>>(*group, false);
    const double walkMs = BenchMs(Clock::now() - t0);
    t0 = Clock::now();
    // Printed for information only: the changes below move the sum, so it isn't what the final
    // check compares.
    const double shown = Fill(*table);
    const double fillMs = BenchMs(Clock::now() - t0);
    const char* kind = deals ? "deals by categories" : "allocations by categories";
    const long peak = PeakResidentKiB();
    std::printf("%s: first walk of %d operations into three periods of %d x %d: %.1f ms (%s), then the "
                "table filled %.1f ms; peak %ld MiB (%s), %ld MiB beyond the accounts\n",
                kind, kAccounts * operations, kRows, categories, walkMs,
                BenchTarget(std::string(kind) + ", first walk", walkMs, 1000).c_str(), fillMs, peak / 1024,
                BenchTarget(std::string(kind) + ", peak memory", double(peak) / 1024.0, 200, "MB").c_str(),
                (peak - before) / 1024);

    t0 = Clock::now();
    for (int i = 0; i < kSwitches; ++i) {
        // Modes run 1 to 5 and start over: i = 4 gives 5, i = 5 gives 1. Fifty switches go through
        // each mode ten times.
        table->SetDisplayMode(int16_t(1 + i % 5));
        Fill(*table);
    }
    const double switchMs = BenchMs(Clock::now() - t0) / kSwitches;
    std::printf("line mode switched, the table filled: %.2f ms each over %d (%s)\n", switchMs, kSwitches,
                BenchTarget(std::string(kind) + ", a line mode switched, each", switchMs, 20).c_str());
    // The loop ends on mode 5 (i = 49). The new table built for the check is never given a mode,
    // so this one goes back to 1 before they are compared.
    table->SetDisplayMode(1);

    t0 = Clock::now();
    int changes = 0;
    for (int i = 0; i < kChanges; ++i)
        if (change()) {
            // Inside the timing on purpose: the figure covers the account's write and the refresh,
            // and the earlier pass without a table tells how much is the write.
            Fill(*table);
            ++changes;
        }
    const double changeMs = BenchMs(Clock::now() - t0) / changes;
    std::printf("one operation changed up to the table filled: %.2f ms each over %d (%s)\n", changeMs, changes,
                BenchTarget(std::string(kind) + ", one operation changed up to the table filled, each", changeMs, 10)
                    .c_str());

    const double kept = Fill(*table);
    // Bound to the group, which would delete them: they go first.
    auto fresh = std::make_unique<Shown<Table>>(*group, false);
    const double again = Fill(*fresh);
    // Sums of doubles gathered in a different order may differ in their last digits, hence a
    // tolerance; one missed change of 1.25 in a cell is far above it.
    const bool same = std::fabs(kept - again) < 0.01;
    std::printf("kept current equals a new table's: %s (%.2f and %.2f; %.2f at first)\n", same ? "yes" : "NO", kept,
                again, shown);
    fresh.reset();
    table.reset();
    open.clear();
    group.reset();
    // Only a folder this program chose is removed, and only after the accounts and the group that
    // use its files are gone.
    if (!BenchFolderGiven(argc, argv, 2))
        std::filesystem::remove_all(folder);
    return same ? 0 : 1;
}

int main(int argc, char** argv)
{
    // The word counts only as third argument, so the operation count and the folder must come
    // before it.
    if (argc > 3 && std::string_view(argv[3]) == "affaires")
        return Run<QLMUserAffairesCategoriesSuiviCroise>(argc, argv, true);
    return Run<QLMUserAffectationsCategoriesSuiviCroise>(argc, argv, false);
}
