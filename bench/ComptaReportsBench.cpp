// The trial balance of two seeded account files of 50,000 operations over
// 2023 and 2024, for the year 2024: the opening lines from the starting
// balances and the entries of 2023, the lines of 2024, laid out in pages.
// Usage: bench_compta_reports [operations per account] [folder]
#include "bench/BenchGroupFiles.h"
#include "bench/BenchTimes.h"
#include "bench/PeakResident.h"
#include "business/reports/QLMUserBalance.h"
#include "core/CPDate.h"
#include "records/CategorieRecords.h"
#include "records/QLMExportComptableInfos.h"
#include "storage/CPForEachResource.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    const int perAccount = argc > 1 ? std::atoi(argv[1]) : 50000;
    const std::filesystem::path folder = BenchFolder(BenchFolderGiven(argc, argv, 2) ? argv[2] : "", "compta-reports");
    std::mt19937 random(95);
    BenchWriteGroup(folder, 2, perAccount, random);
    BenchContainer container;
    QLMUserServices services;
    services.container = &container;
    std::unique_ptr<QLM3UserPreferences> group;
    std::vector<std::unique_ptr<QLM3Compte>> open;
    BenchOpenGroup(services, container, folder, 2, group, open);
    // Every category books on an account of its own, as an accountant's book does.
    for (const auto& compte : open)
        CPForEachResource<Categorie>(compte->GetCategoriesSet(), [](Categorie& c) {
            c.SetText(Categorie::noCompte, std::string_view(c.Get(Categorie::type) == 2 ? "706000" : "606000"));
            return true;
        });
    QLMExportComptableInfos params;
    InitQLMExportComptableInfos(params, false);
    params.Set(QLMExportComptableInfos::exportFrom, CPMakeDate(1, 1, 2024));
    params.Set(QLMExportComptableInfos::exportUpto, CPMakeDate(31, 12, 2024));
    params.Set(QLMExportComptableInfos::whichRudavar, uint8_t(0));
    const Rect page = {0, 0, 800, 560};
    const long before = PeakResidentKiB();
    size_t lines = 0;
    int16_t pages = 0;
    const auto times = BenchTimes(3, [&] {
        QLMUserBalance balance(*group, params, nullptr);
        int16_t across = 0;
        bool acrossFirst = false;
        balance.GetPageCount(page, across, pages, acrossFirst);
        lines = balance.GetItems().size();
    });
    std::printf("%-58s best %8.2f ms  median %8.2f ms  (aim: under 2000 ms)\n", "trial balance of two accounts",
                times.front(), times[times.size() / 2]);
    std::printf("%zu account lines on %d pages; peak resident %ld KiB (%ld KiB before; aim: under 150 MB)\n", lines,
                int(pages), PeakResidentKiB(), before);
    open.clear();
    group.reset();
    std::filesystem::remove_all(folder);
    return 0;
}
