// The totals by category over two seeded account files of 50,000 operations
// each, the period their whole span: the lines gathered, sorted and laid out,
// then every page drawn.
// Usage: bench_totaux_report [operations per account] [folder]
#include "bench/BenchReportGroup.h"
#include "business/reports/QLMTotauxReport.h"
#include "core/CPDate.h"

int main(int argc, char** argv)
{
    BenchReportGroup seeded(argc, argv, 50000, "totaux-report", 110);
    QLMCategoriesReportInfos infos;
    InitQLMCategoriesReportInfos(infos);
    infos.Set(QLMCategoriesReportInfos::debut, CPMakeDate(1, 1, 1990));
    infos.Set(QLMCategoriesReportInfos::fin, CPMakeDate(31, 12, 2035));
    infos.Set(QLMCategoriesReportInfos::whichRudavar, uint8_t(0));
    BenchReportRuns("totals by category of two accounts", 1000, "lines", 300, [&] {
        QLMCategoriesReport report(*seeded.group, infos, nullptr);
        const int16_t pages = BenchDrawAllPages(report, kBenchReportPage);
        return BenchReportFigures{report.GetItems().size(), pages};
    });
    return 0;
}
