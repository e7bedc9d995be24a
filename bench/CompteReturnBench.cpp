// Back to an account's register after changes made elsewhere: the register
// (display 2001) of a seeded account file of many operations, in a main
// window over the recording peers, leaves for the notes (display 2500); ten
// operations are changed, added and deleted meanwhile; then the register is
// shown again, its rows taken back from the account and the ten replayed
// (aim: under 20 ms). The first showing, a full load, is printed beside it.
// Usage: bench_compte_return [operations] [folder]
#include "account/QLMCompteTotaux.h"
#include "account/list/QLMCompteListView.h"
#include "app/QLMMainWindow.h"
#include "bench/BenchAccount.h"
#include "bench/BenchDisplayAccount.h"
#include "bench/BenchRegisterBook.h"
#include "bench/BenchTarget.h"
#include "bench/PeakResident.h"
#include "definitions/menus/QLMMenuDefinitions.h"
#include "mainwindow/compte/QLMMainWindowCompteListDisplay.h"
#include "tests/mainwindow/QLMDisplayTestFactory.h"
#include "tests/mainwindow/QLMOneCompteApplication.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

namespace {
using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

// Ten changes to the account while another display shows: four changed,
// three added, three deleted, spread over the book.
void ChangeTen(QLMCompte& compte, int run)
{
    // The position of the operation at a fraction of the book (1-based index).
    auto at = [&compte](int32_t index, Operation& op) {
        uint32_t position = 0;
        return compte.GetOperationAt(index, op, position) ? position : 0;
    };
    const int32_t count = compte.GetOperationCount();
    for (int32_t i = 1; i <= 4; ++i) {
        Operation op;
        if (const uint32_t position = at(count * i / 5, op)) {
            op.Set(Operation::montant, op.Get(Operation::montant) + 1.0 + run);
            compte.ChangeOperation(position, op);
        }
    }
    for (int i = 0; i < 3; ++i) {
        Operation op;
        InitOperation(op);
        op.SetText(Operation::libelle, std::string_view("Retour"));
        op.Set(Operation::montant, -12.5 - i);
        op.Set(Operation::date, CPGetCurrentDate());
        uint32_t position = 0;
        compte.AddOperation(op, position, false);
    }
    for (int32_t i = 1; i <= 3; ++i) {
        Operation op;
        if (const uint32_t position = at(compte.GetOperationCount() * i / 4, op))
            compte.DeleteOperation(position);
    }
}
} // namespace

int main(int argc, char** argv)
{
    const int operations = argc > 1 ? std::atoi(argv[1]) : 50000;
    const fs::path folder = BenchFolder(argc, argv, 2, "compte-return");
    CPFileSpec spec;
    CPUTF8PathToFileSpec((folder / "Retour.cpt").string(), spec);
    const long baseKiB = PeakResidentKiB();
    {
        BenchDisplayAccount seeded(spec, operations);
        QLM3Compte& compte = seeded.compte;
        QLMContainerCompteFace face(compte);
        QLMOneCompteApplication application(face);
        auto window = std::make_unique<QLMMainWindow>(application);
        window->SetGroup(&application.group, true);

        auto start = Clock::now();
        window->ShowDocumentItem(2001, false, true);
        const double first = BenchMs(Clock::now() - start);
        auto* display = dynamic_cast<QLMMainWindowCompteListDisplay*>(window->GetDisplay());
        if (!display) {
            std::fprintf(stderr, "the register is not shown\n");
            return 1;
        }
        display->GetOperationsView().SelectRows({display->CountRows() / 2});

        std::vector<double> leave, back;
        uint32_t rows = 0;
        for (int run = 0; run < 7; ++run) {
            start = Clock::now();
            window->ShowDisplay(2500, false);
            leave.push_back(BenchMs(Clock::now() - start));
            ChangeTen(compte, run);
            start = Clock::now();
            window->ShowDisplay(2001, false);
            back.push_back(BenchMs(Clock::now() - start));
            display = dynamic_cast<QLMMainWindowCompteListDisplay*>(window->GetDisplay());
            if (!display || window->GetDisplayId() != 2001) {
                std::fprintf(stderr, "the register is not shown again\n");
                return 1;
            }
            rows = display->CountRows();
        }
        std::sort(leave.begin(), leave.end());
        std::sort(back.begin(), back.end());
        std::printf("register of %d operations (%u rows after seven rounds of ten changes)\n", operations, rows);
        std::printf("first showing (full load): %.1f ms\n", first);
        std::printf("leaving for the notes: median %.2f ms, best %.2f ms\n", leave[leave.size() / 2], leave[0]);
        const double median = back[back.size() / 2];
        std::printf("back after ten changes: median %.2f ms, best %.2f ms, worst %.2f ms (%s)\n", median, back[0],
                    back.back(), BenchTarget("back to the register after ten changes, median", median, 20).c_str());
        std::printf("peak memory: %ld KiB (at start %ld KiB)\n", PeakResidentKiB(), baseKiB);
        window.reset();
    }
    if (!BenchFolderGiven(argc, argv, 2))
        fs::remove_all(folder);
    return 0;
}
