// The totals by category over two seeded account files of 50,000 operations
// each, the period their whole span: the lines gathered, sorted and laid out,
// then every page drawn.
// Usage: bench_totaux_report [operations per account] [folder]
#include "bench/BenchGroupFiles.h"
#include "bench/BenchTimes.h"
#include "bench/PeakResident.h"
#include "bench/BenchReportPages.h"
#include "business/reports/QLMTotauxReport.h"
#include "core/CPDate.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    const int perAccount = argc > 1 ? std::atoi(argv[1]) : 50000;
    const std::filesystem::path folder = BenchFolder(BenchFolderGiven(argc, argv, 2) ? argv[2] : "", "totaux-report");
    std::mt19937 random(110);
    BenchWriteGroup(folder, 2, perAccount, random);
    BenchContainer container;
    QLMUserServices services;
    services.container = &container;
    std::unique_ptr<QLM3UserPreferences> group;
    std::vector<std::unique_ptr<QLM3Compte>> open;
    BenchOpenGroup(services, container, folder, 2, group, open);
    QLMCategoriesReportInfos infos;
    InitQLMCategoriesReportInfos(infos);
    infos.Set(QLMCategoriesReportInfos::debut, CPMakeDate(1, 1, 1990));
    infos.Set(QLMCategoriesReportInfos::fin, CPMakeDate(31, 12, 2035));
    infos.Set(QLMCategoriesReportInfos::whichRudavar, uint8_t(0));
    const Rect page = {0, 0, 800, 560};
    const long before = PeakResidentKiB();
    size_t lines = 0;
    int16_t pages = 0;
    const auto times = BenchTimes(3, [&] {
        QLMCategoriesReport report(*group, infos, nullptr);
        pages = BenchDrawAllPages(report, page);
        lines = report.GetItems().size();
    });
    std::printf("%-58s best %8.2f ms  median %8.2f ms  (target 1000 ms)\n", "totals by category of two accounts",
                times.front(), times[times.size() / 2]);
    std::printf("%zu lines on %d pages; peak resident %ld KiB (%ld KiB before; target 300 MB)\n", lines, int(pages),
                PeakResidentKiB(), before);
    open.clear();
    group.reset();
    std::filesystem::remove_all(folder);
    return 0;
}
