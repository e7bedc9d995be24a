// The candidates of a typed label over a seeded account file: the walk over
// every operation that each keystroke of the entry dialogs makes.
// Usage: bench_label_completion [operations] [folder]
#include "account/QLMCompte.h"
#include "core/CPDate.h"
#include "core/CPPString.h"
#include "documents/QLM3Compte.h"
#include "editors/QLMLibelleTextItems.h"
#include "bench/BenchAccount.h"
#include "bench/BenchBook.h"
#include "bench/BenchTarget.h"
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

} // namespace

// Fills an account with random operations, then times CollectOperations on one
// QLMLibelleCandidates for three growing texts, in the order a user would type them. Each text
// runs five times and the fastest run is held against a target of 100 ms; the label count printed
// is that of the last run. The account stays open through the timing and is closed before its
// folder goes.
int main(int argc, char** argv)
{
    const int operations = argc > 1 ? std::atoi(argv[1]) : 60000;
    const fs::path folder = BenchFolder(argc, argv, 2, "labels");
    CPFileSpec spec;
    CPUTF8PathToFileSpec((folder / "Libelles.cpt").string(), spec);
    QLM3Compte compte(nullptr, nullptr, BenchNoTotaux(), spec);
    compte.OpenFile(true, true);
    const char* labels[] = {"Loyer ", "Courses ", "Essence ", "Salaire ", "Loisirs ", "Pharmacie ", "EDF "};
    std::mt19937 random(20261216);
    BenchWriteBook(compte, operations, [&](int, Operation& op) {
        // About a thousand distinct labels of each kind.
        const std::string label = labels[random() % 7] + std::to_string(random() % 1000);
        op.SetText(Operation::libelle, std::string_view(label));
        // Amounts run from 0 down to -99.99: a draw of 1250 gives -12.50.
        op.Set(Operation::montant, -double(random() % 10000) / 100.0);
        // Stopping at day 28 keeps the date valid in every month, February included.
        op.Set(Operation::date, CPMakeDate(int16_t(1 + random() % 28), int16_t(1 + random() % 12),
                                           int16_t(2020 + random() % 6)));
    });
    QLMLibelleCandidates candidates;
    // The first two texts begin all thousand Loyer labels that can be drawn; the third begins 111
    // of them: 1, 10 to 19 and 100 to 199.
    for (const char* typed : {"Loy", "Loye", "Loyer 1"}) {
        double best = 1e9;
        int16_t found = 0;
        for (int run = 0; run < 5; ++run) {
            const auto start = Clock::now();
            found = candidates.CollectOperations(compte, CPPString(typed));
            best = std::min(best, BenchMs(Clock::now() - start));
        }
        std::printf("candidates of \"%s\" over %d operations: %.1f ms (%d labels; %s)\n", typed,
                    compte.GetOperationCount(), best, found,
                    BenchTarget("candidates of \"" + std::string(typed) + "\", best of 5", best, 100).c_str());
    }
    compte.Close();
    std::error_code ec;
    // A folder given on the command line is kept. The error code overload keeps a failed removal
    // from throwing.
    if (argc <= 2)
        fs::remove_all(folder, ec);
    return 0;
}
