// A client's account statement over two seeded account files of 5,000
// operations each, every one of them the client's: the lines gathered,
// sorted, lettered and laid out, then every page drawn; then the same
// statement rendered whole by a print preview on Qt's PDF writer (offscreen).
// Usage: bench_compte_tiers_report [operations per account] [folder]
#include "bench/BenchReportGroup.h"
#include "business/reports/QLMCompteTiersReport.h"
#include "ui/CPPrintPreview.h"
#include "ui/platform/CPQtPDFService.h"
#include "ui/platform/CPQtPrintInfo.h"

#include <QGuiApplication>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    CPQtSharedPrintInfo();
    CPQtSharedPDFService();
    BenchReportGroup seeded(argc, argv, 5000, "compte-tiers-report", 105, "Dupont SA");
    QLM3UserPreferences& group = *seeded.group;
    CPPString name("Dupont SA");
    const ResID client = group.GetTiersSet()->GetIdOfName(name.GetPtr());
    BenchReportRuns("client statement of two accounts", 2000, "lines", 0, [&] {
        QLMCompteClientReport report(group, client, nullptr);
        const int16_t pages = BenchDrawAllPages(report, kBenchReportPage);
        return BenchReportFigures{report.GetItems().size(), pages};
    });
    CPPrintFormat format;
    int16_t rendered = 0;
    const auto previews = BenchTimes(3, [&] {
        QLMCompteClientReport report(group, client, &format);
        CPPrintPreview preview(nullptr, &report, format, name.GetPtr());
        preview.Open(reinterpret_cast<CPPaneContainer*>(&preview), nullptr, true);
        rendered = preview.GetRenderedPageCount();
    });
    const double median = previews[previews.size() / 2];
    std::printf("%-58s best %8.2f ms  median %8.2f ms  (%s)\n", "rendered whole on the PDF writer", previews.front(),
                median, BenchTarget("client statement rendered whole on the PDF writer, median", median, 2000).c_str());
    const long peak = PeakResidentKiB();
    std::printf("%d pages rendered; peak resident %ld KiB (%s)\n", int(rendered), peak,
                BenchTarget("client statement's peak memory", double(peak) / 1024.0, 150, "MB").c_str());
    return 0;
}
