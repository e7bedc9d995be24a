// A detail list of 100,000 operations of two seeded account files (an account
// holds at most 65,535): the rows loaded by date through the filter, sorted
// by label, and the last screenful's cell texts with the running balance.
// Usage: bench_detail [operations per account] [folder]
#include "analyses/QLMDetail.h"
#include "analyses/QLMDetailLine.h"
#include "bench/BenchAccount.h"
#include "bench/BenchBook.h"
#include "bench/BenchTarget.h"
#include "bench/BenchTimes.h"
#include "core/CPDate.h"
#include "documents/QLM3Compte.h"
#include "records/OperationOrdering.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

namespace {

namespace fs = std::filesystem;

// The rows of both accounts, loaded as every account filter loads its own.
class TwoAccounts : public QLMDetailFilter {
public:
    TwoAccounts(QLMCompte& a, QLMCompte& b) : QLMDetailFilter(false, false, kDetailAllStates, 2, 2), fA(a), fB(b) {}
    void Load() override
    {
        LoadCompte(fA);
        LoadCompte(fB);
    }

private:
    // Held by reference, so both accounts must outlive the filter; main declares them before the
    // detail list that receives it.
    QLMCompte& fA;
    QLMCompte& fB;
};

// Draws from the caller's generator by reference: the second account continues the sequence where
// the first stopped, so their rows differ, while the fixed starting value in main gives the same
// data at each run.
void Seed(QLM3Compte& compte, int operations, std::mt19937& random)
{
    compte.OpenFile(true, true);
    BenchWriteBook(compte, operations, [&](int, Operation& op) {
        const std::string label = "Opération " + std::to_string(random() % 100000);
        op.SetText(Operation::libelle, std::string_view(label));
        // The draw is unsigned, so it is cast to int before the subtraction, which would otherwise
        // wrap below zero. Amounts run from -1000.00 (draw 0) to 999.99 (draw 199999).
        op.Set(Operation::montant, double(int(random() % 200000) - 100000) / 100.0);
        op.Set(Operation::status, uint8_t(random() % 3));
        // Days stop at 28 so that the date exists in every month, February included.
        op.Set(Operation::date, CPMakeDate(int16_t(1 + random() % 28), int16_t(1 + random() % 12), 2025));
    });
}

void Print(const char* what, const std::vector<double>& times, double target)
{
    // Best and median are read by position, so times must be sorted ascending and not empty. Of 5
    // times the median is index 2; of 20 it is index 10, the upper of the two middle ones.
    const double median = times[times.size() / 2];
    std::printf("%-58s best %8.2f ms  median %8.2f ms  (%s)\n", what, times.front(), median,
                BenchTarget(std::string("detail list ") + what + ", median", median, target).c_str());
}

} // namespace

int main(int argc, char** argv)
{
    // The count is per account: the default makes 2 x 50,000 rows. A folder can only be given
    // after a count.
    const int perAccount = argc > 1 ? std::atoi(argv[1]) : 50000;
    const fs::path folder = BenchFolder(argc, argv, 2, "detail");
    CPFileSpec specA, specB;
    CPUTF8PathToFileSpec((folder / "A.cpt").string(), specA);
    CPUTF8PathToFileSpec((folder / "B.cpt").string(), specB);
    QLM3Compte a(nullptr, nullptr, BenchNoTotaux(), specA), b(nullptr, nullptr, BenchNoTotaux(), specB);
    std::mt19937 random(20261216);
    Seed(a, perAccount, random);
    Seed(b, perAccount, random);

    auto* filter = new TwoAccounts(a, b);
    QLMDetail detail(nullptr, nullptr, filter, DeviseCode{}, DeviseCode{}, kDetailTotalsBySign, nullptr, nullptr, true);
    const auto load = BenchTimes(5, [&] {
        detail.Clear();
        detail.Reload();
    });
    std::printf("%u rows\n", detail.CountRows());
    Print("loaded by date (Clear, Reload)", load, 300);
    // What reading the two accounts' operations costs by itself.
    const auto walk = BenchTimes(5, [&] {
        for (QLM3Compte* compte : {&a, &b}) {
            // One record is reused and the loop body stays empty, so that little but the reading
            // is timed; position carries the place from one call to the next.
            Operation op;
            uint32_t position = 0;
            for (bool more = compte->GetFirstOperation(op, position); more;
                 more = compte->GetNextOperation(op, position)) {
            }
        }
    });
    std::printf("%-58s best %8.2f ms  median %8.2f ms\n", "  of which the accounts' operations read", walk.front(),
                walk[walk.size() / 2]);
    // Each run from the date order, the label sort alone timed.
    std::vector<double> labels;
    for (int i = 0; i < 5; ++i) {
        // Done before the clock starts: without it, runs 2 to 5 would ask for an order the list
        // already has.
        detail.SetSort(kClassementDate, true);
        const auto start = std::chrono::steady_clock::now();
        detail.SetSort(kClassementLibelle, true);
        labels.push_back(BenchMs(std::chrono::steady_clock::now() - start));
    }
    std::sort(labels.begin(), labels.end());
    Print("sorted by label", labels, 300);

    const int16_t columns[] = {kDetailColDate, kDetailColLibelle, kDetailColCompte, kDetailColCategorie,
                               kDetailColMode, kDetailColMois, kDetailColTva, kDetailColHT,
                               kDetailColMontant, kDetailColStatus, kDetailColSolde, kDetailColNote};
    QLMDetailLine line(detail);
    size_t bytes = 0;
    const auto screen = BenchTimes(20, [&] {
        // With 100,000 rows, l goes from 99,960 to 99,999.
        for (uint32_t l = detail.CountRows() - 40; l < detail.CountRows(); ++l) {
            // GetCellText takes only a column, so the row must be set here first.
            line.Prepare(l);
            for (int16_t c : columns) {
                Str255 text;
                line.GetCellText(c, text);
                // Byte 0 of a Str255 is its length. The sum goes on through the timed runs, so the
                // figure printed is not that of one screen.
                bytes += text[0];
            }
        }
    });
    Print("last screenful (40 x 12 cells, running balance)", screen, 20);
    std::printf("(%zu bytes of text)\n", bytes);
    if (!BenchFolderGiven(argc, argv, 2))
        fs::remove_all(folder);
    return 0;
}
