// The group module totalizers over K account files of N operations each,
// half of them in dollars, with 20 allocations: building the totals by
// allocation and month and those by category and allocation (over the two
// years of the files), and one operation changed ('CPTE' 7) kept current in
// both, averaged over many. Exits 1 when the totals kept current differ
// from totals built anew.
//
// Usage: bench_module_totals [accounts] [operations per account] [new or empty folder]
#include "bench/BenchGroupFiles.h"
#include "bench/BenchTarget.h"
#include "bench/PeakResident.h"
#include "group/QLMUserAffectationsTotaux.h"
#include "group/QLMUserBilanCroiseTotaux.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>
#include <tuple>

namespace {

// Writes a group of account files, opens it and times how long the two totalizers take to build,
// then how long they take to absorb a changed operation. The totals from the last timed build stay
// alive for the rest of the run: they receive the hand-made messages, then follow real changes to
// the accounts. At the end Take flattens them and freshly built totals into maps of figures, and
// Mismatches compares these. One random generator serves the writing and both rounds of changes,
// so altering its use in one step changes the data of the later ones.
constexpr int kAffectations = 20;
constexpr int kChanges = 2000;

using Figures = std::map<std::tuple<int, int, int>, double>;

void Put(Figures& out, int a, int b, const ExtMontantSet& m)
{
    const double six[] = {m.depense.prevu, m.depense.engage, m.depense.pointe,
                          m.recette.prevu, m.recette.engage, m.recette.pointe};
    for (int k = 0; k < 6; ++k)
        if (std::fabs(six[k]) >= 0.005)
            out[{a, b, k}] = six[k];
}

// Items are numbered from 1. Year and month fold into one key part, March 2024 giving 202403, so
// that months of different years stay apart.
Figures Take(const QLMUserAffectationsTotaux& totaux)
{
    Figures out;
    for (uint32_t i = 1; i <= totaux.GetItems().GetCount(); ++i) {
        QLMResTimeTotalItem item;
        totaux.GetItems().GetItem(i, item);
        Put(out, item.Get(QLMResTimeTotalItem::resource),
            item.Get(QLMResTimeTotalItem::year) * 100 + item.Get(QLMResTimeTotalItem::month),
            item.Get(QLMResTimeTotalItem::montant));
    }
    return out;
}

Figures Take(const QLMUserBilanCroiseTotaux& totaux)
{
    Figures out;
    for (uint32_t i = 1; i <= totaux.GetItems().GetCount(); ++i) {
        QLM2ResTotalItem item;
        totaux.GetItems().GetItem(i, item);
        Put(out, item.Get(QLM2ResTotalItem::resource1), item.Get(QLM2ResTotalItem::resource2),
            item.Get(QLM2ResTotalItem::montant));
    }
    return out;
}

// Looks both ways, since a figure held by one map alone is met only when walking that map. A
// missing key counts as 0.0, and differences under half a cent, such as rounding left by repeated
// additions, are let through.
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

// With three runs sorted, index 0 is the best and index 1 the median. Wall and processor times are
// sorted apart, so the two best figures printed may come from different runs.
template <class Build>
void Time(const char* what, Build build)
{
    using Clock = std::chrono::steady_clock;
    std::vector<double> wall, processor;
    for (int run = 0; run < 3; ++run) {
        const std::clock_t c0 = std::clock();
        const auto t0 = Clock::now();
        build();
        wall.push_back(BenchMs(Clock::now() - t0));
        // std::clock counts processor time used by the process, in ticks turned here into
        // milliseconds; it can differ from the wall time when the build waits or uses several
        // threads.
        processor.push_back(1000.0 * double(std::clock() - c0) / CLOCKS_PER_SEC);
    }
    std::sort(wall.begin(), wall.end());
    std::sort(processor.begin(), processor.end());
    std::printf("%s built: best %.1f ms, median %.1f ms (processor best %.1f ms) (%s)\n", what, wall[0], wall[1],
                processor[0], BenchTarget(std::string(what) + " built, median", wall[1], 400).c_str());
}

} // namespace

int main(int argc, char** argv)
{
    const int accounts = argc > 1 ? std::atoi(argv[1]) : 100;
    const int operations = argc > 2 ? std::atoi(argv[2]) : 10000;
    // The files are written anew: a folder that already holds any would be
    // mixed with them, so it is refused.
    if (BenchFolderGiven(argc, argv, 3) && std::filesystem::exists(argv[3]) &&
        (!std::filesystem::is_directory(argv[3]) || !std::filesystem::is_empty(argv[3]))) {
        std::fprintf(stderr, "bench_module_totals: %s is not an empty folder; give a new or empty one\n", argv[3]);
        // Code 2 sets a refused folder apart from code 1, which reports totals that differ.
        return 2;
    }
    const std::filesystem::path folder = BenchFolder(BenchFolderGiven(argc, argv, 3) ? argv[3] : "", "module-totals");
    using Clock = std::chrono::steady_clock;
    std::mt19937 random(20240315u);

    auto t0 = Clock::now();
    BenchWriteGroup(folder, accounts, operations, random, kAffectations);
    std::printf("%d account files of %d operations written: %.0f ms\n", accounts, operations,
                BenchMs(Clock::now() - t0));

    // Declared before the services, group and accounts that work with it, so it is destroyed after
    // them.
    BenchContainer container;
    QLMUserServices services;
    services.container = &container;
    std::unique_ptr<QLM3UserPreferences> group;
    std::vector<std::unique_ptr<QLM3Compte>> open;
    BenchOpenGroup(services, container, folder, accounts, group, open);
    // Positions start at 1. Every account is put in the module before the first total is built, so
    // each build sees the same set.
    for (int16_t position = 1; position <= group->GetCompteCount(); ++position)
        group->SetCompteOfKind(position, QLMUserAffectationsTotaux::kModuleKind, true);

    std::unique_ptr<QLMUserAffectationsTotaux> affectations;
    std::unique_ptr<QLMUserBilanCroiseTotaux> croise;
    Time("QLMUserAffectationsTotaux", [&] {
        // Frees the previous totals before building the next; assignment alone would build the new
        // ones while the old still exist. The release is therefore part of the time from the
        // second run on.
        affectations.reset();
        affectations = std::make_unique<QLMUserAffectationsTotaux>(*group);
    });
    Time("QLMUserBilanCroiseTotaux over 24 months", [&] {
        croise.reset();
        croise = std::make_unique<QLMUserBilanCroiseTotaux>(*group);
        // Part of the timed build. The fresh totals compared at the end must be given this same
        // period, or their figures would not cover the same months.
        croise->SetPeriod(1, 2023, 12, 2024);
    });

    // One operation changed, there and back, in accounts of both currencies:
    // the message handled by both totals.
    double messagesMs = 0.0;
    int messages = 0;
    for (int i = 0; i < kChanges; ++i) {
        QLM3Compte& compte = *open[size_t(random() % uint32_t(accounts))];
        Operation before;
        uint32_t position = 0;
        // Operations are picked by a number from 1 up. When none is found the turn is skipped and
        // not counted, so the average covers only messages really sent.
        if (!compte.GetOperationAt(int32_t(1 + random() % uint32_t(operations)), before, position))
            continue;
        Operation after = before;
        after.Set(Operation::montant, before.Get(Operation::montant) - 1.25);
        after.Set(Operation::affectation, int16_t(1 + random() % kAffectations));
        after.Set(Operation::categorie, int16_t(1 + random() % kCategories));
        // The second message swaps before and after, undoing the first. The account's own
        // operation is not written here, so without the way back the totals would no longer agree
        // with the accounts.
        QLMCpteOperationChangeMsg there{position, &before, &after}, back{position, &after, &before};
        t0 = Clock::now();
        for (QLMCpteOperationChangeMsg* message : {&there, &back}) {
            affectations->ListenToMessage(&compte, kQLMCompteMessage, kCpteOperationChanged, message);
            croise->ListenToMessage(&compte, kQLMCompteMessage, kCpteOperationChanged, message);
        }
        // The time covers both messages in both totals, hence two messages counted: the average is
        // the cost of one message handled by the two totals together.
        messagesMs += BenchMs(Clock::now() - t0);
        messages += 2;
    }
    std::printf("one 'CPTE' 7 kept current in both: %.4f ms each over %d (%s)\n", messagesMs / messages, messages,
                BenchTarget("one 'CPTE' 7 kept current in both module totals, each", messagesMs / messages, 0.3)
                    .c_str());

    // Changes made for real, then compared with totals built anew.
    for (int i = 0; i < 200; ++i) {
        QLM3Compte& compte = *open[size_t(random() % uint32_t(accounts))];
        Operation op;
        uint32_t position = 0;
        if (!compte.GetOperationAt(int32_t(1 + random() % uint32_t(operations)), op, position))
            continue;
        op.Set(Operation::montant, op.Get(Operation::montant) - 2.5);
        // Draws 0 to 20, so unlike the messages above this also moves operations to allocation 0.
        op.Set(Operation::affectation, int16_t(random() % (kAffectations + 1)));
        // No ListenToMessage call is made here: the older totals stay current only if the
        // account's change reaches them by itself, which is what the comparison checks.
        compte.ChangeOperation(position, op);
    }
    // Built after the last change, straight from the accounts as they now stand, to serve as the
    // reference.
    QLMUserAffectationsTotaux freshAffectations(*group);
    QLMUserBilanCroiseTotaux freshCroise(*group);
    freshCroise.SetPeriod(1, 2023, 12, 2024);
    const int mismatches =
        Mismatches(Take(*affectations), Take(freshAffectations)) + Mismatches(Take(*croise), Take(freshCroise));
    std::printf("kept current equals built anew: %s (%d figures differ); peak resident %ld MiB\n",
                mismatches ? "NO" : "yes", mismatches, PeakResidentKiB() / 1024);

    affectations.reset();
    croise.reset();
    open.clear();
    group.reset();
    if (!BenchFolderGiven(argc, argv, 3))
        std::filesystem::remove_all(folder);
    return mismatches ? 1 : 0;
}
