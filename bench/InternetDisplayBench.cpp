// The internet reconciliation shown in the main window (display 2004) over a
// seeded account file of many operations and a downloaded list of many
// lines, in a main window over the recording peers: each showing builds the
// views, loads the list file and the candidate operations and looks for the
// first match (aim: under 300 ms for 1,000 lines and 50,000 operations). The
// window goes to the notes (display 2500) between two showings.
// Usage: bench_internet_display [operations] [lines] [folder]
#include "account/QLMCompteTotaux.h"
#include "app/QLMMainWindow.h"
#include "bench/BenchAccount.h"
#include "bench/BenchDisplayAccount.h"
#include "bench/BenchRegisterBook.h"
#include "bench/BenchTarget.h"
#include "bench/PeakResident.h"
#include "definitions/menus/QLMMenuDefinitions.h"
#include "mainwindow/compte/QLMMainWindowCompteInternetDisplay.h"
#include "statements/import/QLMCompteTelBase.h"
#include "tests/mainwindow/QLMDisplayTestFactory.h"
#include "tests/mainwindow/QLMOneCompteApplication.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <vector>

namespace {
using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

// The list file's lines, as the reconciliation writes them back: spent and received amounts of the last months.
void WriteLines(QLM3Compte& compte, int lines)
{
    CPFileSpec list;
    QLMCompteTelBase(compte).GetListFileSpec(list);
    std::ofstream out(CPFileSpecToUTF8Path(list), std::ios::binary | std::ios::trunc);
    std::mt19937 random(20261219);
    for (int i = 0; i < lines; ++i) {
        char line[128];
        const int cents = int(random() % 200000) - 100000;
        std::snprintf(line, sizeof line, "OPER\t%02d/%02d/26\tLIGNE BANQUE %d\t%s%d,%02d\t\t\r", 1 + int(random() % 28),
                      1 + int(random() % 12), i, cents < 0 ? "-" : "", std::abs(cents) / 100, std::abs(cents) % 100);
        out << line;
    }
}
} // namespace

int main(int argc, char** argv)
{
    const int operations = argc > 1 ? std::atoi(argv[1]) : 50000;
    const int lines = argc > 2 ? std::atoi(argv[2]) : 1000;
    const fs::path folder = BenchFolder(argc, argv, 3, "internet-display");
    CPFileSpec spec;
    CPUTF8PathToFileSpec((folder / "Rapprochement.cpt").string(), spec);
    {
        BenchDisplayAccount seeded(spec, operations);
        QLM3Compte& compte = seeded.compte;
        QLMContainerCompteFace face(compte);
        QLMOneCompteApplication application(face);
        QLMMainWindowCompteInternetDisplay::Register(application.GetDisplayMakers());
        auto window = std::make_unique<QLMMainWindow>(application);
        window->SetGroup(&application.group, true);
        window->ShowDocumentItem(2001, false, true);

        std::vector<double> shows;
        int32_t shown = 0, rows = 0;
        for (int run = 0; run < 7; ++run) {
            // Leaving writes the list file back: each showing reads it anew.
            window->ShowDisplay(2500, false);
            WriteLines(compte, lines);
            const auto start = Clock::now();
            window->ShowDisplay(QLMMainWindowCompteInternetDisplay::kDisplayId, false);
            shows.push_back(BenchMs(Clock::now() - start));
            auto* display = dynamic_cast<QLMMainWindowCompteInternetDisplay*>(window->GetDisplay());
            if (!display) {
                std::fprintf(stderr, "the reconciliation is not shown\n");
                return 1;
            }
            shown = display->CountShownLines();
            rows = display->CountRows();
        }
        std::sort(shows.begin(), shows.end());
        std::printf("reconciliation of %d downloaded lines (%d shown) over %d operations (%d candidates)\n", lines,
                    shown, operations, rows);
        const double median = shows[shows.size() / 2];
        std::printf("showing: median %.1f ms, best %.1f ms, worst %.1f ms (%s)\n", median, shows[0], shows.back(),
                    BenchTarget("internet reconciliation shown, median", median, 300).c_str());
        std::printf("peak memory: %ld KiB\n", PeakResidentKiB());
        window.reset();
    }
    if (!BenchFolderGiven(argc, argv, 3))
        fs::remove_all(folder);
    return 0;
}
