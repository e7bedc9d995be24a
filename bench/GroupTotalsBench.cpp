// The group's totals over K account files of N operations each, half of
// them in dollars: the full recompute of every kind the group's tables read
// (categories, budget items, treasury, third parties, deals), its time and
// the memory it takes beyond the open accounts; one operation changed in
// one account ('CPTE' 7), averaged over many; the 60 categories x 24
// months read in their three states, and the group's balance table over
// them in its states' lines, every cell filled and read. Exits 1 when the
// totals kept current after the changes differ from a full recompute.
//
// Usage: bench_group_totals [accounts] [operations per account] [folder]
#include "account/QLMCompte.h"
#include "analyses/QLMUserBilan.h"
#include "bench/BenchAccount.h"
#include "bench/BenchGroupFiles.h"
#include "bench/BenchTarget.h"
#include "bench/PeakResident.h"
#include "core/CPDate.h"
#include "core/CPUnicode.h"
#include "documents/QLM3Compte.h"
#include "group/QLM3UserPreferences.h"
#include "group/QLMUserTotaux.h"
#include "records/CPRecordHeader.h"
#include "storage/CPResourceSet.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kChanges = 2000;

// The balance as a display holds it, without a currency pop-up.
class BenchBilan : public QLMUserBilan {
public:
    using QLMUserBilan::QLMUserBilan;
    CPMenuButton* GetCurrencyMenu() override { return nullptr; }
};

long PeakMiB() { return PeakResidentKiB() / 1024; }

// The resident size now (the peak also holds the files' writing, long freed).
long ResidentMiB()
{
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return resident * (::sysconf(_SC_PAGESIZE) / 1024) / 1024;
}

using Figures = std::map<std::tuple<int, int, int>, double>;

Figures Take(QLMUserTotaux& totaux)
{
    Figures out;
    const CatTotalArray& cats = totaux.GetCategorieItems();
    for (uint32_t i = 1; i <= cats.GetCount(); ++i) {
        CatTotalItem item;
        cats.GetItem(i, item);
        const ExtMontantSet m = item.Get(CatTotalItem::montant);
        const double six[] = {m.depense.prevu, m.depense.engage, m.depense.pointe,
                              m.recette.prevu, m.recette.engage, m.recette.pointe};
        for (int k = 0; k < 6; ++k)
            out[{item.Get(CatTotalItem::categorie), item.Get(CatTotalItem::year) * 100 + item.Get(CatTotalItem::month),
                 k}] = six[k];
    }
    return out;
}

int Mismatches(const Figures& a, const Figures& b)
{
    int count = 0;
    auto check = [&count](const Figures& from, const Figures& other) {
        for (const auto& [key, value] : from) {
            auto found = other.find(key);
            if (std::fabs(value - (found == other.end() ? 0.0 : found->second)) >= 0.005)
                ++count;
        }
    };
    check(a, b);
    check(b, a);
    return count;
}

} // namespace

int main(int argc, char** argv)
{
    const int accounts = argc > 1 ? std::atoi(argv[1]) : 100;
    const int operations = argc > 2 ? std::atoi(argv[2]) : 10000;
    const std::filesystem::path folder = BenchFolder(BenchFolderGiven(argc, argv, 3) ? argv[3] : "", "group-totals");
    using Clock = std::chrono::steady_clock;
    std::mt19937 random(20240315u);

    auto t0 = Clock::now();
    BenchWriteGroup(folder, accounts, operations, random);
    std::printf("%d account files of %d operations written: %.0f ms\n", accounts, operations,
                BenchMs(Clock::now() - t0));

    BenchContainer container;
    QLMUserServices services;
    services.container = &container;
    std::unique_ptr<QLM3UserPreferences> group;
    std::vector<std::unique_ptr<QLM3Compte>> open;
    BenchOpenGroup(services, container, folder, accounts, group, open);
    const long accountsMiB = ResidentMiB();
    std::printf("accounts open: resident %ld MiB (peak %ld MiB)\n", accountsMiB, PeakMiB());

    QLMUserTotaux& totaux = *group->GetTotaux();
    totaux.EnableCategories();
    totaux.EnablePostes();
    totaux.EnableTreasury();
    totaux.EnableTiers();
    totaux.EnableAffaires();
    std::vector<double> recomputes, processor;
    long largest = 0;
    for (int run = 0; run < 3; ++run) {
        // The processor's time too: on a loaded machine the wall clock counts the waits.
        const std::clock_t c0 = std::clock();
        t0 = Clock::now();
        totaux.ClearAll();
        totaux.RecomputeAll();
        recomputes.push_back(BenchMs(Clock::now() - t0));
        processor.push_back(1000.0 * double(std::clock() - c0) / CLOCKS_PER_SEC);
        largest = std::max(largest, ResidentMiB());
    }
    std::sort(recomputes.begin(), recomputes.end());
    std::sort(processor.begin(), processor.end());
    std::printf("RecomputeAll over %d operations: best %.1f ms, median %.1f ms (processor best %.1f ms) "
                "(%s); %ld MiB beyond the accounts (%s)\n",
                accounts * operations, recomputes[0], recomputes[1], processor[0],
                BenchTarget("group totals' RecomputeAll, median", recomputes[1], 800).c_str(), largest - accountsMiB,
                BenchTarget("group totals' memory beyond the accounts", double(largest - accountsMiB), 64, "MiB")
                    .c_str());

    // One operation changed, again and again, in accounts of both currencies.
    std::vector<std::pair<QLM3Compte*, uint32_t>> targets;
    for (int i = 0; i < kChanges; ++i) {
        QLM3Compte& compte = *open[size_t(random() % uint32_t(accounts))];
        Operation op;
        uint32_t position = 0;
        if (compte.GetOperationAt(int32_t(1 + random() % uint32_t(operations)), op, position))
            targets.emplace_back(&compte, position);
    }
    // The totals' handling of the message alone, sent there and back so that
    // they stay those of the accounts; then the account's whole change.
    double messagesMs = 0.0;
    int messages = 0;
    for (const auto& [compte, position] : targets) {
        Operation before, after;
        compte->ReadOperation(position, before);
        after = before;
        after.Set(Operation::montant, before.Get(Operation::montant) - 1.25);
        after.Set(Operation::categorie, int16_t(1 + random() % kCategories));
        QLMCpteOperationChangeMsg there{position, &before, &after}, back{position, &after, &before};
        t0 = Clock::now();
        totaux.ListenToMessage(compte, kQLMCompteMessage, kCpteOperationChanged, &there);
        totaux.ListenToMessage(compte, kQLMCompteMessage, kCpteOperationChanged, &back);
        messagesMs += BenchMs(Clock::now() - t0);
        messages += 2;
    }
    std::printf("one 'CPTE' 7 handled by the group's totals: %.4f ms each over %d (%s)\n", messagesMs / messages,
                messages,
                BenchTarget("one 'CPTE' 7 handled by the group's totals, each", messagesMs / messages, 0.5).c_str());
    t0 = Clock::now();
    for (const auto& [compte, position] : targets) {
        Operation op;
        compte->ReadOperation(position, op);
        op.Set(Operation::montant, op.Get(Operation::montant) - 1.25);
        op.Set(Operation::categorie, int16_t(1 + random() % kCategories));
        compte->ChangeOperation(position, op);
    }
    const double changesMs = BenchMs(Clock::now() - t0);
    std::printf("one operation changed in its account file, the totals following: %.3f ms each over %zu\n",
                changesMs / double(targets.size()), targets.size());

    // A 60 x 24 balance: every category's months, read in their three states.
    t0 = Clock::now();
    double sum = 0.0;
    for (int c = 1; c <= kCategories; ++c) {
        CPArray_T<CatTotalItem> months;
        ExtMontantSet total;
        totaux.GetCategorieTotalsByMonth(ResID(c), 1, 2023, 12, 2024, months, total);
        for (uint32_t i = 1; i <= months.GetCount(); ++i) {
            CatTotalItem item;
            months.GetItem(i, item);
            const MontantSet states = item.Get(CatTotalItem::montant).StateTotals();
            sum += states.prevu + states.engage + states.pointe;
        }
    }
    const double readMs = BenchMs(Clock::now() - t0);
    std::printf("60 categories x 24 months read by state: %.2f ms (%s for the table filled; sum %.2f)\n", readMs,
                BenchTarget("60 categories x 24 months read by state", readMs, 20).c_str(), sum);

    // The balance table: 60 category rows by 24 months in the planned, committed and cleared lines (mode 3),
    // its cache filled anew and every cell's three values read, as a screen would after a change.
    {
        BenchBilan bilan(*group, QLMUserBilan::kResult, group->GetCategoriesSet(), false);
        bilan.SetPeriod(CPMonthPeriod(1, 2023, 12, 2024));
        bilan.SetDisplayMode(3);
        CPTable& table = bilan.GetAnalyseTable();
        const int16_t rows = bilan.GetAnalyseRows().CountItems();
        const int16_t columns = bilan.GetAnalyseColumns().CountItems();
        std::vector<double> fills;
        double cells = 0.0;
        for (int run = 0; run < 7; ++run) {
            t0 = Clock::now();
            table.InvalidateCache();
            table.FillCache();
            cells = 0.0;
            for (int16_t line = 1; line <= rows; ++line)
                for (int16_t column = 1; column <= columns; ++column)
                    for (int16_t k = 1; k <= 3; ++k)
                        cells += table.GetCellValue(line, column, k, nullptr, nullptr, nullptr);
            fills.push_back(BenchMs(Clock::now() - t0));
        }
        std::sort(fills.begin(), fills.end());
        const double median = fills[fills.size() / 2];
        std::printf("balance of %d x %d in mode 3 filled and read: best %.2f ms, median %.2f ms (%s; sum %.2f)\n",
                    rows, columns, fills[0], median,
                    BenchTarget("balance in mode 3 filled and read, median", median, 20).c_str(), cells);
    }

    const Figures kept = Take(totaux);
    totaux.ClearAll();
    totaux.RecomputeAll();
    const int mismatches = Mismatches(kept, Take(totaux));
    std::printf("kept current equals recomputed: %s (%d figures differ)\n", mismatches ? "NO" : "yes", mismatches);

    open.clear();
    group.reset();
    if (!BenchFolderGiven(argc, argv, 3))
        std::filesystem::remove_all(folder);
    return mismatches ? 1 : 0;
}
