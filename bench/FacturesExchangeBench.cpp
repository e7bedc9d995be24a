// The sales documents as text and on paper over 10,000 documents of 5 lines
// of 300 clients on a company file, offscreen: every document exported with
// its lines (tab/CR, every field), the file imported back in one action (one
// load batch of the list's rows) and that action undone, three rounds of
// both, and the list printed to a PDF file through the Qt printer with its
// page header, column titles, lines and totals band. Prints each time in ms
// beside its target (the import's and the undo's: the least of their rounds)
// and the process's peak memory; exits 1 when a step's result is wrong.
//
// Usage: bench_factures_exchange [folder]
#include "bench/BenchFactures.h"
#include "bench/BenchTimes.h"
#include "bench/PeakResident.h"
#include "business/invoicing/QLMUserFactures.h"
#include "business/invoicing/QLMUserFacturesView.h"
#include "group/QLMFactureDataStructure.h"
#include "storage/CPFileStream.h"
#include "storage/CPImExStructure.h"
#include "ui/CPPrintHandler.h"
#include "ui/platform/CPQtPDFService.h"
#include "ui/platform/CPQtPeerFactory.h"
#include "ui/platform/CPQtPrintInfo.h"

#include <QApplication>
#include <QPrinter>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>

namespace {

constexpr int kDocuments = 10000;
constexpr int kLines = 5;
constexpr int kClients = 300;
// Rounds of the import and its undo: each one's least is held to its target,
// a round slowed by the machine's other work telling nothing of the step.
constexpr int kRounds = 3;

template <class Step>
double TimeOnce(Step step)
{
    const auto start = std::chrono::steady_clock::now();
    step();
    return BenchMs(std::chrono::steady_clock::now() - start);
}

// The least and median of sorted times of the rounds, the least held to target ms.
void PrintRounds(const char* what, const std::vector<double>& times, double target, const char* name)
{
    std::printf("%-52s least %8.1f ms, median %8.1f ms of %zu rounds (least: %s)\n", what, times.front(),
                times[times.size() / 2], times.size(), BenchTarget(name, times.front(), target).c_str());
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const std::filesystem::path folder = BenchFolder(argc, argv, 1, "factures-exchange");
    CPQtPeerFactory factory;
    int status = 0;
    {
        QLM3UserPreferences group(QLMUserServices{}, BenchSpecOf(folder / "Ventes.soc"));
        group.Open(true, false, true, false, true);
        BenchAddDocuments(group, BenchAddClients(group, kClients), kDocuments, kLines);
        QLMUserFactures list(group, false);
        QLMUserFacturesView view(group, list, nullptr, nullptr, 1, 0, 0, 900, 400, 0);
        list.Open(nullptr);

        const CPFileSpec text = BenchSpecOf(folder / "Factures.txt");
        QLMFactureDataStructure schema(&group);
        CPImExStructure every(&schema, false);
        const auto exportTimes = BenchTimes(3, [&] { list.ExportToTextFile(every, text); });
        BenchPrintTimes("10,000 documents of 5 lines exported:", exportTimes, 1000);
        const auto bytes = std::filesystem::file_size(folder / "Factures.txt");

        std::vector<double> imports, undos;
        for (int round = 0; round < kRounds && status == 0; ++round) {
            bool imported = false;
            imports.push_back(TimeOnce([&] {
                CPFileStream file(text);
                file.Open(kCPReadPermission);
                imported = list.PostDropAction(file);
            }));
            if (!imported || list.CountRows() != uint32_t(2 * kDocuments)) {
                std::printf("the import of %ju bytes lists %u rows\n", uintmax_t(bytes), list.CountRows());
                status = 1;
            }
            bool undone = false;
            undos.push_back(TimeOnce([&] { undone = list.GetUndoHandler().UndoLastAction(); }));
            if (!undone || list.CountRows() != uint32_t(kDocuments)) {
                std::printf("after the undo the list holds %u rows\n", list.CountRows());
                status = 1;
            }
        }
        std::sort(imports.begin(), imports.end());
        std::sort(undos.begin(), undos.end());
        PrintRounds("The export imported in one action:", imports, 3000,
                    "sales documents' export imported in one action, least of the rounds");
        PrintRounds("That import undone:", undos, 1000, "sales documents' import undone, least of the rounds");

        CPQtSharedPDFService();
        QPrinter& printer = CPQtSharedPrintInfo().GetPrinter();
        printer.setOutputFormat(QPrinter::PdfFormat);
        const std::filesystem::path pdf = folder / "Factures.pdf";
        printer.setOutputFileName(QString::fromStdString(pdf.string()));
        CPQtSharedPrintInfo().printPanelAnswer = [](QPrinter& p) {
            p.setPrintRange(QPrinter::AllPages);
            return true;
        };
        CPPrintFormat format(&CPQtSharedPrintInfo());
        CPPrintHandler handler(&list, &format);
        const double printMs = TimeOnce([&] { handler.Print(true); });
        CPQtSharedPrintInfo().printPanelAnswer = nullptr;
        std::printf("%-52s %8.1f ms (%s), %zu pages\n", "The list printed to PDF:", printMs,
                    BenchTarget("sales documents' list printed to PDF", printMs, 5000).c_str(),
                    list.GetPageInfos().size());
        if (!std::filesystem::exists(pdf) || std::filesystem::file_size(pdf) == 0 || list.GetPageInfos().size() < 100) {
            std::printf("no PDF of the list's pages\n");
            status = 1;
        }
    }
    std::printf("Peak memory: %.1f MB\n", double(PeakResidentKiB()) / 1024.0);
    if (!BenchFolderGiven(argc, argv, 1))
        std::filesystem::remove_all(folder);
    return status;
}
