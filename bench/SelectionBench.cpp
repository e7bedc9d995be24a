// Selection masks and detail filters over a seeded account file of many
// operations: a five-criterion mask matched against every operation, and an
// account month filter loaded into a detail list that keeps its rows.
// Usage: bench_selection [operations] [folder]
#include "account/QLMCompte.h"
#include "account/selection/QLMSelectionMaskEngine.h"
#include "analyses/QLMCompteDetailFilter.h"
#include "analyses/QLMDetailFilterAddOns.h"
#include "core/CPDate.h"
#include "documents/QLM3Compte.h"
#include "records/Categorie.h"
#include "storage/CPResourceSet.h"
#include "bench/BenchAccount.h"
#include "bench/BenchBook.h"
#include "bench/BenchTarget.h"
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

// Keeps the rows, as a detail list does.
class Rows : public QLMDetailTarget {
public:
    // The array only satisfies GetItems and stays empty, as AddItem stores into rows instead. Code
    // that wants the loaded lines must read rows.
    Rows() : fItems(sizeof(DetailItem)) {}
    void AddItem(const DetailItem& item, bool) override { rows.push_back(item); }
    void RemoveItem(const DetailItem&) override {}
    void Clear() override { rows.clear(); }
    void Reload() override {}
    void CloseList() override {}
    CPBroadcastArray& GetItems() override { return fItems; }
    std::vector<DetailItem> rows;

private:
    CPBroadcastArray fItems;
};

} // namespace

int main(int argc, char** argv)
{
    // Text that is not a number gives 0. The count also divides in the date formulas below, and i
    // * 24 stays within an int up to about 89 million operations.
    const int operations = argc > 1 ? std::atoi(argv[1]) : 60000;
    const fs::path folder = BenchFolder(argc, argv, 2, "selection");
    CPFileSpec spec;
    CPUTF8PathToFileSpec((folder / "Selection.cpt").string(), spec);
    QLM3Compte compte(nullptr, nullptr, BenchNoTotaux(), spec);
    compte.OpenFile(true, true);

    const std::vector<ResID> categories =
        BenchAddCategories(*compte.GetCategoriesSet(), {"Loyer", "Courses", "EDF", "Salaire", "Loisirs"});
    // The fixed seed gives the same amounts, states, days and categories on every run, so times
    // and match counts can be compared between runs.
    std::mt19937 random(20241216);
    BenchWriteBook(compte, operations, [&](int i, Operation& op) {
        // One label in seven contains the word the mask looks for: operation 14 is "Paiement loyer
        // 14", operation 15 is "Achat 15".
        const std::string label = (i % 7 == 0 ? "Paiement loyer " : "Achat ") + std::to_string(i);
        op.SetText(Operation::libelle, std::string_view(label));
        // Gives -1000.00 to 999.99. The cast to int comes before the subtraction because the
        // generator's values are unsigned and would wrap below zero: a remainder of 25,050 becomes
        // -74,950, then -749.50.
        op.Set(Operation::montant, double(int(random() % 200000) - 100000) / 100.0);
        op.Set(Operation::status, uint8_t(random() % 3));
        // Spreads the book evenly over 24 months, 2,500 operations each by default. Operation
        // 45,000 falls in slot 18, so month 7, and the year formula below gives 2025.
        const int16_t month = int16_t(1 + (i * 24 / operations) % 12);
        // Days stop at 28 so that the date exists in every month.
        op.Set(Operation::date, CPMakeDate(int16_t(1 + random() % 28), month, int16_t(2024 + i * 2 / operations)));
        op.Set(Operation::mois, month);
        op.Set(Operation::categorie, categories[random() % categories.size()]);
    });

    // Label, amount range, states, categories and months.
    QLMSelectionMaskHolder mask;
    QLMSelectionMask& m = mask.Get();
    m.SetText(QLMSelectionMask::libelle, std::string_view("loyer"));
    m.Set(QLMSelectionMask::libelleOperator, uint8_t(1));
    m.Set(QLMSelectionMask::montantMode, int16_t(4));
    m.Set(QLMSelectionMask::montantType, int16_t(1));
    m.Set(QLMSelectionMask::montantMin, -800.0);
    m.Set(QLMSelectionMask::montantMax, 900.0);
    m.Set(QLMSelectionMask::prevu, 0);
    const ResID chosen[] = {categories[0], categories[2]};
    // The length passed is in bytes, the size of the whole array, not the number of ids.
    m.Set(QLMSelectionMask::categories, CPNewHandleWithData(chosen, sizeof chosen));
    // Turns on entries 0, 2, 4, 6, 8 and 10, half of the twelve.
    for (size_t i = 0; i < 12; ++i)
        m.Set(QLMSelectionMask::mois[i], i % 2 == 0);
    Handle selection = nullptr;
    if (!QLMSelectionMaskEngine::BuildRudavaRelection(m, selection, CPNativeDataFormat(), compte)) {
        std::printf("mask not built\n");
        return 1;
    }
    CPStackHandle holder(selection);

    // All operations are copied into memory first, so the loops below time the matching and not
    // the reading of the file. The position is carried from one call to the next and must not be
    // changed between them.
    std::vector<Operation> ops;
    ops.reserve(size_t(operations));
    Operation op;
    uint32_t position = 0;
    for (bool more = compte.GetFirstOperation(op, position); more; more = compte.GetNextOperation(op, position))
        ops.push_back(op);

    // As the detail filters and the totals match: the block checked once by
    // its holder; and, for comparison, one-off matches that check it each time.
    Handle held = nullptr;
    // A second block from the same mask, so that the add-on and the one-off matches each work on a
    // handle of their own.
    QLMSelectionMaskEngine::BuildRudavaRelection(m, held, CPNativeDataFormat(), compte);
    Str255 name;
    CPSetPString(name, "Loyer");
    QLMSelectionFilterAddOn addOn(name, held, CPNativeDataFormat());
    // Starts above any expected time, so the first run always replaces it; the shortest of the
    // five runs is kept.
    double best = 1e9, oneOff = 1e9;
    int matched = 0, oneOffMatched = 0;
    for (int run = 0; run < 5; ++run) {
        auto start = Clock::now();
        // Reset in each run, so the count printed is that of one pass and not the sum of five.
        matched = 0;
        for (const Operation& o : ops)
            matched += addOn.AcceptsOperation(compte, 0, o) ? 1 : 0;
        best = std::min(best, BenchMs(Clock::now() - start));
        start = Clock::now();
        oneOffMatched = 0;
        for (const Operation& o : ops)
            oneOffMatched += QLMSelectionMaskEngine::MatchOperation(compte, o, selection, CPNativeDataFormat()) ? 1 : 0;
        oneOff = std::min(oneOff, BenchMs(Clock::now() - start));
    }
    std::printf("five-criterion mask over %zu operations: %.1f ms (%d match; %s)\n", ops.size(), best, matched,
                BenchTarget("five-criterion mask over every operation, best of 5", best, 50).c_str());
    std::printf("  the same checked at every match: %.1f ms (%d match)\n", oneOff, oneOffMatched);

    double load = 1e9;
    size_t rows = 0;
    for (int run = 0; run < 5; ++run) {
        // A new list and filter for each run, so that the row count is that of a single load. The
        // list is declared first and so outlives the filter attached to it.
        Rows detail;
        QLMCompteMonthDetailFilter filter(compte, false, false, 7, 2, 2, 3, 2024, nullptr);
        // The filter needs its target before Load sends it rows; building and attaching are left
        // out of the time.
        filter.AttachDetail(detail);
        const auto start = Clock::now();
        filter.Load();
        load = std::min(load, BenchMs(Clock::now() - start));
        rows = detail.rows.size();
    }
    std::printf("month filter load over %zu operations: %.1f ms (%zu rows; %s)\n", ops.size(), load, rows,
                BenchTarget("month filter load, best of 5", load, 100).c_str());
    // Closed before the folder that holds its file is removed. A folder given as the second
    // argument is kept.
    compte.Close();
    if (argc <= 2)
        fs::remove_all(folder);
    return 0;
}
