// The group's chart of accounts over 5,000 third parties, each also in the
// two open accounts: the items rebuilt from the sets, then every cell read
// as the table view fills a screen of the whole table.
// Usage: bench_plan_table [third parties] [folder]
#include "bench/BenchGroupFiles.h"
#include "bench/BenchTarget.h"
#include "bench/BenchTimes.h"
#include "bench/PeakResident.h"
#include "business/analysis/QLMUserPlan.h"
#include "records/UserTiersRecords.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    const int count = argc > 1 ? std::atoi(argv[1]) : 5000;
    // The second argument counts as a folder when one is given. Otherwise an empty name goes to
    // BenchFolder, with "plan-table" as the label.
    const std::filesystem::path folder = BenchFolder(BenchFolderGiven(argc, argv, 2) ? argv[2] : "", "plan-table");
    // The seed is fixed, so the generator yields the same numbers in each run and timings of two
    // runs can be compared.
    std::mt19937 random(110);
    BenchWriteGroup(folder, 2, 100, random);
    BenchContainer container;
    QLMUserServices services;
    services.container = &container;
    std::unique_ptr<QLM3UserPreferences> group;
    std::vector<std::unique_ptr<QLM3Compte>> open;
    BenchOpenGroup(services, container, folder, 2, group, open);
    // The group's own set comes first, then one set per open account, three in all. Each gets the
    // same count of third parties below, so the default 5,000 makes 15,000 records, with names and
    // numbers repeated from set to set.
    std::vector<CPResourceSet*> sets = {group->GetTiersSet()};
    for (const auto& compte : open)
        sets.push_back(compte->GetTiersSet());
    for (CPResourceSet* set : sets)
        set->RunChanges([&] {
            for (int i = 0; i < count; ++i) {
                UserTiers t;
                InitUserTiers(t);
                // Types run from 1 to 5 and round again: i = 4 gives 5, i = 5 gives 1.
                t.Set(UserTiers::type, uint8_t(1 + i % 5));
                // One third party in seven has no account number (i = 0, 7, 14). The others get
                // 401000 + i, so i = 8 gives "401008", and the plan meets both cases when it is
                // rebuilt.
                const std::string number = (i % 7 == 0) ? "" : std::to_string(401000 + i);
                t.SetText(UserTiers::noCompte, std::string_view(number));
                Str255 name;
                // Appended: GCC 12 warns of a literal put before a temporary string (-Wrestrict).
                CPSetPString(name, std::string("T").append(std::to_string(i)));
                set->AddResource(set->NewUniqueId(), name, &t, int32_t(sizeof t));
            }
        });
    auto owned = std::make_unique<QLMUserPlan>(*group);
    QLMUserPlan& plan = *owned;
    plan.OpenView(nullptr);
    // Read once the view is open and before the first rebuild. A process's peak never falls, so
    // the gap between this and the last reading is what the rebuilds and cell reads added at most.
    const long before = PeakResidentKiB();
    const auto rebuild = BenchTimes(5, [&] { plan.RebuildItems(); });
    size_t filled = 0;
    const auto cells = BenchTimes(3, [&] {
        // Cleared at the start of each pass, so the total printed is that of one pass and not of
        // three.
        filled = 0;
        // Rows and columns are numbered from 1, hence the inclusive upper bounds.
        for (int16_t row = 1, rows = plan.GetRows().CountItems(); row <= rows; ++row) {
            plan.GetTable().PrepareLine(row);
            for (int16_t column = 1, columns = plan.GetColumns().CountItems(); column <= columns; ++column) {
                Str255 text;
                RGBColor colour{};
                uint8_t style = 0, align = 0;
                plan.GetTable().GetCellText(row, column, 1, text, &colour, &style, &align);
                // The first byte of a Pascal string is its length, so this adds up the characters
                // of the cells read.
                filled += text[0];
            }
        }
    });
    // The times are taken as sorted from least to greatest: the front is printed as the best and
    // the middle one, index 2 of 5, as the median.
    const double median = rebuild[rebuild.size() / 2];
    std::printf("%-58s best %8.2f ms  median %8.2f ms  (%s)\n", "chart of accounts rebuilt", rebuild.front(), median,
                BenchTarget("chart of accounts rebuilt, median", median, 100).c_str());
    std::printf("%-58s best %8.2f ms  median %8.2f ms\n", "every cell of the chart read", cells.front(),
                cells[cells.size() / 2]);
    std::printf("%zu rows, %zu characters; peak resident %ld KiB (%ld KiB before)\n", plan.GetItems().size(), filled,
                PeakResidentKiB(), before);
    // The plan was built on the group, so it goes first, then the accounts, then the group. The
    // folder is removed once nothing has its files open.
    owned.reset();
    open.clear();
    group.reset();
    std::filesystem::remove_all(folder);
    return 0;
}
