// A client's account statement over two seeded account files of 5,000
// operations each, every one of them the client's: the lines gathered,
// sorted, lettered and laid out, then every page drawn; then the same
// statement rendered whole by a print preview on Qt's PDF writer (offscreen).
// Usage: bench_compte_tiers_report [operations per account] [folder]
#include "bench/BenchGroupFiles.h"
#include "bench/BenchTimes.h"
#include "bench/PeakResident.h"
#include "bench/BenchReportPages.h"
#include "business/reports/QLMCompteTiersReport.h"
#include "ui/CPPrintPreview.h"
#include "ui/platform/CPQtPDFService.h"
#include "ui/platform/CPQtPrintInfo.h"

#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    CPQtSharedPrintInfo();
    CPQtSharedPDFService();
    const int perAccount = argc > 1 ? std::atoi(argv[1]) : 5000;
    const std::filesystem::path folder =
        BenchFolder(BenchFolderGiven(argc, argv, 2) ? argv[2] : "", "compte-tiers-report");
    std::mt19937 random(105);
    BenchWriteGroup(folder, 2, perAccount, random, 0, "Dupont SA");
    BenchContainer container;
    QLMUserServices services;
    services.container = &container;
    std::unique_ptr<QLM3UserPreferences> group;
    std::vector<std::unique_ptr<QLM3Compte>> open;
    BenchOpenGroup(services, container, folder, 2, group, open);
    CPPString name("Dupont SA");
    const ResID client = group->GetTiersSet()->GetIdOfName(name.GetPtr());
    const Rect page = {0, 0, 800, 560};
    const long before = PeakResidentKiB();
    size_t lines = 0;
    int16_t pages = 0;
    const auto times = BenchTimes(3, [&] {
        QLMCompteClientReport report(*group, client, nullptr);
        pages = BenchDrawAllPages(report, page);
        lines = report.GetItems().size();
    });
    std::printf("%-58s best %8.2f ms  median %8.2f ms  (aim: under 2000 ms)\n", "client statement of two accounts",
                times.front(), times[times.size() / 2]);
    std::printf("%zu lines on %d pages; peak resident %ld KiB (%ld KiB before)\n", lines, int(pages),
                PeakResidentKiB(), before);
    CPPrintFormat format;
    int16_t rendered = 0;
    const auto previews = BenchTimes(3, [&] {
        QLMCompteClientReport report(*group, client, &format);
        CPPrintPreview preview(nullptr, &report, format, name.GetPtr());
        preview.Open(reinterpret_cast<CPPaneContainer*>(&preview), nullptr, true);
        rendered = preview.GetRenderedPageCount();
    });
    std::printf("%-58s best %8.2f ms  median %8.2f ms  (aim: under 2000 ms)\n", "rendered whole on the PDF writer",
                previews.front(), previews[previews.size() / 2]);
    std::printf("%d pages rendered; peak resident %ld KiB (aim: under 150 MB)\n", int(rendered), PeakResidentKiB());
    open.clear();
    group.reset();
    std::filesystem::remove_all(folder);
    return 0;
}
