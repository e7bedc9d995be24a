// The totals engine on a deterministic book: K accounts of N operations
// (amounts in cents, dates over three years, 20 categories, sub-operations
// on one operation in ten). Prints, in ms and peak memory: opening every
// account and computing every total from its operations; the same opening
// from the totals cache each account carried after closing; the update of
// one edited operation; and checks that the totals kept current equal a
// full recomputation to the cent (exit status 1 when they do not). The
// accounts belong to a company file that lists them with the categories;
// each opening opens that group first. Both openings are set beside every
// byte of the files read once into memory of their own (target: totals from
// the operations within x4 of it; from the cache, their share of those from
// the operations without a target, since every opening checks every slot
// first); the same bytes only passed through one buffer are printed
// beside them, a figure without a target: how fast that goes depends on how
// the page cache happens to hold the files.
//
// Usage: bench_totals [accounts] [operations per account] [seed]
#include "account/QLMCompte.h"
#include "account/QLMCompteTotaux.h"
#include "bench/BenchTarget.h"
#include "bench/BenchTotalsBook.h"
#include "bench/PeakResident.h"
#include "core/CPDate.h"
#include "core/CPUnicode.h"
#include "documents/QLM3Compte.h"
#include "group/QLM3UserPreferences.h"
#include "records/CPRecordHeader.h"
#include "storage/CPFileStream.h"
#include "storage/CPResourceSet.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <tuple>
#include <unistd.h>
#include <unordered_map>
#include <vector>

namespace {

constexpr int kEdits = 200;

long PeakMiB() { return PeakResidentKiB() / 1024; }

double Ms(std::chrono::steady_clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// The process's processor time in ms: beside the elapsed time, it shows the
// work itself when other programs share the machine.
double CpuMs()
{
    timespec t {};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

using BenchCompte = QLM3Compte;

QLMCompteTotaux& TotauxOf(QLM3Compte& compte) { return static_cast<QLMCompteTotaux&>(*compte.GetTotaux()); }

// Every file of the folder read to its end, either through one buffer (as
// cat reads them) or each whole into memory of its own, kept until all are
// read, as a program that keeps its books open must at least do; answers the
// bytes read.
uintmax_t ReadEveryFile(const std::filesystem::path& folder, bool keep)
{
    std::vector<std::unique_ptr<char[]>> kept;
    std::vector<char> buffer(size_t(1) << 20);
    uintmax_t total = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const int fd = ::open(entry.path().c_str(), O_RDONLY);
        if (fd < 0)
            continue;
        const size_t size = keep ? size_t(entry.file_size()) : buffer.size();
        // Not cleared first: the bytes read are the first to touch it.
        char* bytes = keep ? kept.emplace_back(new char[size]).get() : buffer.data();
        size_t at = 0;
        for (ssize_t n; (n = ::read(fd, bytes + (keep ? at : 0), size - (keep ? at : 0))) > 0;)
            at += size_t(n);
        total += at;
        ::close(fd);
    }
    return total;
}

// Every category amount and treasury running sum, keyed.
using Figures = std::map<std::tuple<int, int, int, int>, double>;

Figures Take(QLMCompteTotaux& totaux)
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
                 k, 0}] = six[k];
    }
    for (int c = 0; c < 3; ++c) {
        const TresorCumul& cumul = totaux.GetTresorCumul(QLMTresorCumulKind(c));
        for (uint32_t i = 1; i <= cumul.GetCount(); ++i) {
            CPDate date = 0;
            double balance = 0.0;
            cumul.GetItemDate(i, date);
            cumul.GetBalanceAt(i, balance);
            out[{-1 - c, int(date / 86400), 0, 0}] = balance;
        }
    }
    return out;
}

// The number of figures that differ by a cent or more (a missing one is 0).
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
    const int accounts = argc > 1 ? std::atoi(argv[1]) : 10;
    const int operations = argc > 2 ? std::atoi(argv[2]) : 10000;
    const uint32_t seed = argc > 3 ? uint32_t(std::atoi(argv[3])) : 20240315u;
    using Clock = std::chrono::steady_clock;
    const std::filesystem::path folder =
        argc > 4 ? std::filesystem::path(argv[4])
                 : std::filesystem::temp_directory_path() / ("qlm-bench-totals-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    struct Cleanup {
        std::filesystem::path folder;
        ~Cleanup()
        {
            std::error_code ec;
            std::filesystem::remove_all(folder, ec);
        }
    } cleanup{folder};

    std::mt19937 random(seed);
    std::vector<BookAccount> book;
    size_t sousCount = 0;
    for (int k = 0; k < accounts; ++k) {
        book.push_back(GenerateAccount(random, operations));
        sousCount += book.back().sous.size();
    }
    std::printf("book: %d accounts x %d operations (%zu sub-operations), seed %u; peak memory %ld MiB\n", accounts,
                operations, sousCount, seed, PeakMiB());

    // 0. The account files, written from the book (not timed below).
    auto t0 = Clock::now();
    for (int k = 0; k < accounts; ++k)
        WriteAccount(folder, k + 1, book[size_t(k)]);
    WriteGroup(folder, accounts);
    uintmax_t fileBytes = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        fileBytes += entry.file_size();
    std::printf("account files and company file written: %.1f ms (%.1f MiB in %s)\n", Ms(Clock::now() - t0),
                double(fileBytes) / 1048576.0, folder.string().c_str());

    // 1. Open every file and compute every total from its operations (a new
    // file has no totals cache).
    std::vector<std::unique_ptr<BenchCompte>> open;
    double cpu0 = CpuMs();
    t0 = Clock::now();
    auto group = OpenGroup(folder);
    for (int k = 0; k < accounts; ++k)
        open.push_back(OpenAccount(folder, k + 1, group.get()));
    const double computeMs = Ms(Clock::now() - t0);
    const double computeCpuMs = CpuMs() - cpu0;
    std::printf("open (company file, then accounts) + totals from the operations: %.1f ms (%.2f ms per account; processor %.1f ms); peak memory %ld MiB\n",
                computeMs, computeMs / accounts, computeCpuMs, PeakMiB());

    // Closing writes each file's totals cache into its trailer.
    std::vector<Figures> computed;
    for (auto& compte : open)
        computed.push_back(Take(TotauxOf(*compte)));
    t0 = Clock::now();
    open.clear();
    group.reset();
    std::printf("closing (totals cache and settings written): %.1f ms\n", Ms(Clock::now() - t0));

    // What the openings are measured against: every byte of the files read
    // once, through one buffer and into memory of their own.
    double readMs[2] = {}, readCpuMs[2] = {};
    for (const bool keep : {false, true}) {
        cpu0 = CpuMs();
        t0 = Clock::now();
        const uintmax_t readBytes = ReadEveryFile(folder, keep);
        readMs[keep] = Ms(Clock::now() - t0);
        readCpuMs[keep] = CpuMs() - cpu0;
        std::printf("every file's bytes read once %s: %.1f ms (processor %.1f ms, %.1f MiB)\n",
                    keep ? "into memory of their own" : "through one buffer", readMs[keep], readCpuMs[keep],
                    double(readBytes) / 1048576.0);
    }

    // 2. Open again: the totals come from the cache.
    int failures = 0;
    cpu0 = CpuMs();
    t0 = Clock::now();
    group = OpenGroup(folder);
    for (int k = 0; k < accounts; ++k)
        open.push_back(OpenAccount(folder, k + 1, group.get()));
    const double cacheMs = Ms(Clock::now() - t0);
    const double cacheCpuMs = CpuMs() - cpu0;
    std::printf("open (company file, then accounts) + totals from the cache: %.1f ms (%.2f ms per account; processor %.1f ms); peak memory %ld MiB\n",
                cacheMs, cacheMs / accounts, cacheCpuMs, PeakMiB());
    const std::string named = std::to_string(accounts) + " accounts: ";
    std::printf("totals from the operations: x%.2f the bytes read into memory of their own (processor x%.2f; "
                "%s); x%.2f the bytes only passed through one buffer (processor x%.2f)\n",
                computeMs / readMs[1], computeCpuMs / readCpuMs[1],
                BenchTarget(named + "totals from the operations against the bytes read into memory of their own",
                            computeMs / readMs[1], 4, "x")
                    .c_str(),
                computeMs / readMs[0], computeCpuMs / readCpuMs[0]);
    std::printf("totals from the cache: %.3f of the totals from the operations (processor %.3f; no target: every "
                "opening checks every slot first)\n",
                cacheMs / computeMs, cacheCpuMs / computeCpuMs);
    for (int k = 0; k < accounts; ++k)
        if (Mismatches(Take(TotauxOf(*open[size_t(k)])), computed[size_t(k)]) != 0)
            ++failures;
    if (failures)
        std::printf("FAILED: %d accounts read back from their cache differ from their computed totals\n", failures);

    // 3. Edits of one operation each, with their totals update.
    std::mt19937 edits(seed + 1);
    double totalMs = 0.0, worstMs = 0.0, totalsSumMs = 0.0, totalsWorstMs = 0.0;
    for (int e = 0; e < kEdits; ++e) {
        BenchCompte& compte = *open[edits() % open.size()];
        Operation op;
        uint32_t position = 0;
        compte.GetOperationAt(1 + int32_t(edits() % uint32_t(compte.GetOperationCount())), op, position);
        const Operation before = op;
        op.Set(Operation::montant, op.Get(Operation::montant) - 12.34);
        op.Set(Operation::status, uint8_t(edits() % 3));
        op.Set(Operation::categorie, int16_t(1 + edits() % kCategories));
        op.Set(Operation::date, op.Get(Operation::date) + CPDate(edits() % 40) * 86400u);
        const auto start = Clock::now();
        compte.ChangeOperation(position, op);
        const double ms = Ms(Clock::now() - start);
        totalMs += ms;
        worstMs = std::max(worstMs, ms);
        // The totals' share alone: the same change told to the totals again,
        // undone then redone, so that they stay current.
        for (const auto& [from, to] : {std::pair<const Operation*, const Operation*>{&op, &before},
                                  std::pair<const Operation*, const Operation*>{&before, &op}}) {
            QLMCpteOperationChangeMsg message{position, from, to};
            const auto totalsStart = Clock::now();
            TotauxOf(compte).ListenToMessage(&compte, kQLMCompteMessage, kCpteOperationChanged, &message);
            const double totalsMs = Ms(Clock::now() - totalsStart);
            totalsSumMs += totalsMs;
            totalsWorstMs = std::max(totalsWorstMs, totalsMs);
        }
    }
    std::printf("one edit written through with its totals update: %.4f ms on average, %.4f ms at worst (%d edits)\n",
                totalMs / kEdits, worstMs, kEdits);
    std::printf("the totals update alone: %.4f ms on average, %.4f ms at worst\n", totalsSumMs / (2 * kEdits),
                totalsWorstMs);

    // 4. Totals kept current equal a full recomputation, to the cent.
    int mismatches = 0;
    for (auto& compte : open) {
        const Figures kept = Take(TotauxOf(*compte));
        TotauxOf(*compte).Rebuild();
        mismatches += Mismatches(kept, Take(TotauxOf(*compte)));
    }
    std::printf("kept current == recomputed: %s (%d figures differ)\n", mismatches ? "NO" : "yes", mismatches);
    std::printf("peak memory (ru_maxrss): %ld MiB\n", PeakMiB());
    // The accounts close before their group.
    open.clear();
    group.reset();

    // 5. What the disk is made to wait for when accounts open and close
    // without a change: the first round writes their caches, the second
    // finds everything as it left it.
    for (int round = 0; round < 2; ++round) {
        group = OpenGroup(folder);
        const uint64_t files0 = CPDiskSyncs::Files(), folders0 = CPDiskSyncs::Folders();
        for (int k = 0; k < accounts; ++k)
            open.push_back(OpenAccount(folder, k + 1, group.get()));
        const uint64_t files1 = CPDiskSyncs::Files();
        open.clear();
        const uint64_t files2 = CPDiskSyncs::Files(), folders2 = CPDiskSyncs::Folders();
        group.reset();
        if (round == 1)
            std::printf("syncs of an unchanged account: %.2f at opening, %.2f at closing (%llu in all for %d accounts; folders %llu)\n",
                        double(files1 - files0) / accounts, double(files2 - files1) / accounts,
                        static_cast<unsigned long long>(files2 - files0), accounts,
                        static_cast<unsigned long long>(folders2 - folders0));
    }
    return mismatches || failures ? 1 : 0;
}
