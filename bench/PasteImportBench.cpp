// A text file of many lines imported into the register of a seeded account
// file of many operations, as the drop and the file import read it: every
// line an operation through the field schema, the whole in one action and
// one load batch of the list's rows.
// Usage: bench_paste_import [operations] [lines] [folder]
#include "account/list/QLMCompteList.h"
#include "account/list/QLMCompteListImportActions.h"
#include "bench/BenchAccount.h"
#include "bench/BenchBook.h"
#include "bench/BenchTarget.h"
#include "bench/PeakResident.h"
#include "core/CPBroadcaster.h"
#include "core/CPDate.h"
#include "documents/QLM3Compte.h"
#include "records/Categorie.h"
#include "storage/CPFileStream.h"
#include "storage/CPResourceSet.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

// Counts the load batches the rows array announces ('ARAY' begin and end of load).
class RowsWatch : public CPListener {
public:
    void ListenToMessage(CPBroadcaster*, OSType, int32_t, void*) override { ++messages; }
    int messages = 0;
};

} // namespace

int main(int argc, char** argv)
{
    const int operations = argc > 1 ? std::atoi(argv[1]) : 50000;
    const int lines = argc > 2 ? std::atoi(argv[2]) : 10000;
    const fs::path folder = BenchFolder(argc, argv, 3, "paste-import");
    CPFileSpec spec;
    CPUTF8PathToFileSpec((folder / "Import.cpt").string(), spec);
    {
        QLM3Compte compte(nullptr, nullptr, BenchNoTotaux(), spec);
        compte.OpenFile(true, true);
        BenchAddCategories(*compte.GetCategoriesSet(), {"Loyer", "Courses", "EDF", "Salaire"});
        std::mt19937 random(20261216);
        const int16_t year = CPGetYear(CPGetCurrentDate());
        BenchWriteBook(compte, operations, [&](int i, Operation& op) {
            const std::string label = "Achat " + std::to_string(i);
            op.SetText(Operation::libelle, std::string_view(label));
            op.Set(Operation::montant, double(int(random() % 200000) - 100000) / 100.0);
            op.Set(Operation::date, CPMakeDate(int16_t(1 + random() % 28), int16_t(1 + random() % 12),
                                               int16_t(year - 3 + int(random() % 4))));
        });
        // Date, cleared date, label, piece, category, then the amount in column 15.
        const fs::path text = folder / "lignes.txt";
        {
            std::ofstream out(text, std::ios::binary);
            static const char* const kCategories[] = {"Loyer", "Courses", "EDF", "Salaire", "Nouvelle"};
            for (int i = 0; i < lines; ++i) {
                out << (1 + i % 28) << "/" << (1 + i % 12) << "/" << year << "\t\tImport " << i << "\t\t"
                    << kCategories[i % 5] << "\t\t\t\t\t\t\tEngag\x8E\t\t\t-" << (i % 500) << ",25\r";
            }
        }
        QLMCompteList list(compte);
        list.OpenList(nullptr);
        const uint32_t before = list.CountRows();
        RowsWatch watch;
        list.GetRows().AddListener(&watch);
        CPFileSpec textSpec;
        CPUTF8PathToFileSpec(text.string(), textSpec);
        CPFileStream file(textSpec);
        file.Open(kCPReadPermission);
        const auto start = Clock::now();
        const bool imported = list.PostListAction(std::make_unique<QLMCompteListDropAction>(list, file));
        const double ms = BenchMs(Clock::now() - start);
        std::printf("%d lines into a register of %d operations: %.0f ms (%s), %s, rows %u -> %u, "
                    "%d messages of the rows array\n",
                    lines, operations, ms, BenchTarget("text lines imported into a register", ms, 5000).c_str(),
                    imported ? "kept for Undo" : "NOT IMPORTED", before, list.CountRows(), watch.messages);
        const auto undoStart = Clock::now();
        list.GetUndoHandler().UndoLastAction();
        std::printf("its Undo: %.0f ms, rows %u\n", BenchMs(Clock::now() - undoStart), list.CountRows());
        std::printf("peak memory: %ld KiB\n", PeakResidentKiB());
    }
    if (!BenchFolderGiven(argc, argv, 3))
        fs::remove_all(folder);
    return 0;
}
