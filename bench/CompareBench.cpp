// The program's side of bench/compare.sh, each step a process of its own:
//   bench_compare write FOLDER ACCOUNTS OPERATIONS [seed]
//     the totals benchmarks' seeded book (bench/BenchTotalsBook.h) as a company file with its account files, and
//     as the same book in a ledger journal, FOLDER/livres.journal (an operation a transaction: its amount without
//     VAT to its category, or to its sub-operations' categories and what is left to its own, its VAT to "TVA",
//     against its account);
//   bench_compare totals FOLDER operations|cache
//     the company opened, then its accounts with their totals (recomputed from the operations, or from the cache
//     their last closing left), every category's total by month printed ("2022-01 C07 -123.45", summed over the
//     accounts), and everything closed;
//   bench_compare sumbytes FOLDER
//     the byte floor: every byte of the company's files (the journal aside) read once and summed.
// The steps' times go to standard error; the totals alone to standard output.
#include "bench/BenchTotalsBook.h"

#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// A cents amount as the journal writes it.
std::string Amount(double value)
{
    const long long cents = std::llround(value * 100.0);
    char text[32];
    std::snprintf(text, sizeof text, "%s%lld.%02lld", cents < 0 ? "-" : "", std::llabs(cents) / 100,
                  std::llabs(cents) % 100);
    return text;
}

void AppendJournal(std::string& out, int account, const BookAccount& book)
{
    std::unordered_map<uint16_t, std::vector<const SousOperation*>> sousOf;
    for (const SousOperation& s : book.sous)
        sousOf[s.Get(SousOperation::operation)].push_back(&s);
    char line[96];
    for (const Operation& op : book.ops) {
        const CPDateParts day = CPGetDateParts(op.Get(Operation::date));
        std::snprintf(line, sizeof line, "%04d-%02d-%02d op\n", int(day.year), int(day.month), int(day.day));
        out += line;
        // The categories' totals are without VAT: each part's VAT goes to an account of its own.
        double own = op.Get(Operation::montant) - op.Get(Operation::montantTva);
        const auto found = sousOf.find(uint16_t(op.Get(Operation::header).Get(CompteDataHeader::dataID) & 0xFFFF));
        if (found != sousOf.end())
            for (const SousOperation* s : found->second) {
                const double part = s->Get(SousOperation::montant) - s->Get(SousOperation::montantTva);
                own -= part;
                std::snprintf(line, sizeof line, "    Categories:C%02d  %s\n", int(s->Get(SousOperation::categorie)),
                              Amount(part).c_str());
                out += line;
            }
        std::snprintf(line, sizeof line, "    Categories:C%02d  %s\n", int(op.Get(Operation::categorie)),
                      Amount(own).c_str());
        out += line;
        if (op.Get(Operation::montantTva) != 0.0) {
            std::snprintf(line, sizeof line, "    TVA  %s\n", Amount(op.Get(Operation::montantTva)).c_str());
            out += line;
        }
        std::snprintf(line, sizeof line, "    Comptes:C%03d\n\n", account);
        out += line;
    }
}

int Write(const fs::path& folder, int accounts, int operations, uint32_t seed)
{
    fs::remove_all(folder);
    fs::create_directories(folder);
    std::mt19937 random(seed);
    std::ofstream journal(folder / "livres.journal", std::ios::binary);
    for (int k = 1; k <= accounts; ++k) {
        const BookAccount book = GenerateAccount(random, operations);
        WriteAccount(folder, k, book);
        std::string text;
        AppendJournal(text, k, book);
        journal << text;
    }
    WriteGroup(folder, accounts);
    // The first opening computes the totals; its closing leaves their cache.
    auto group = OpenGroup(folder);
    for (int k = 1; k <= accounts; ++k)
        OpenAccount(folder, k, group.get());
    return journal ? 0 : 1;
}

int Totals(const fs::path& folder, bool fromCache)
{
    const auto start = Clock::now();
    auto group = OpenGroup(folder);
    std::vector<std::unique_ptr<QLM3Compte>> open;
    for (int k = 1; fs::exists(folder / ("Compte " + std::to_string(k) + ".cpt")); ++k) {
        auto compte = std::make_unique<QLM3Compte>(
            nullptr, group.get(), [](QLMCompte& c) { return std::make_unique<QLMCompteTotaux>(c); },
            SpecOf(folder, k));
        // A check left off recomputes everything, as an opening past its reload delay does.
        compte->OpenFile(false, fromCache);
        open.push_back(std::move(compte));
    }
    const auto opened = Clock::now();
    std::map<std::pair<int, int>, double> byMonth; // (year * 100 + month, category)
    for (const auto& compte : open) {
        const CatTotalArray& cats = static_cast<QLMCompteTotaux&>(*compte->GetTotaux()).GetCategorieItems();
        CatTotalItem item;
        for (uint32_t i = 1; i <= cats.GetCount(); ++i) {
            cats.GetItem(i, item);
            byMonth[{item.Get(CatTotalItem::year) * 100 + item.Get(CatTotalItem::month),
                     item.Get(CatTotalItem::categorie)}] += item.Get(CatTotalItem::montant).Total();
        }
    }
    std::string out;
    char line[64];
    for (const auto& [key, total] : byMonth) {
        std::snprintf(line, sizeof line, "%04d-%02d C%02d %s\n", key.first / 100, key.first % 100, key.second,
                      Amount(total).c_str());
        out += line;
    }
    std::fwrite(out.data(), 1, out.size(), stdout);
    std::fflush(stdout);
    const auto reported = Clock::now();
    open.clear();
    group.reset();
    std::fprintf(stderr, "open + totals %.1f ms, report %.1f ms, close %.1f ms\n", Ms(opened - start),
                 Ms(reported - opened), Ms(Clock::now() - reported));
    return 0;
}

int SumBytes(const fs::path& folder)
{
    std::vector<unsigned char> buffer(size_t(1) << 20);
    uint64_t sum = 0, bytes = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().extension() == ".journal")
            continue;
        const int fd = ::open(entry.path().c_str(), O_RDONLY);
        if (fd < 0)
            continue;
        for (ssize_t n; (n = ::read(fd, buffer.data(), buffer.size())) > 0;) {
            for (ssize_t i = 0; i < n; ++i)
                sum += buffer[size_t(i)];
            bytes += uint64_t(n);
        }
        ::close(fd);
    }
    std::printf("%" PRIu64 " bytes, sum %" PRIu64 "\n", bytes, sum);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const std::string step = argc > 2 ? argv[1] : "";
    // The file references are made from whole paths.
    const fs::path folder = argc > 2 ? fs::absolute(argv[2]) : fs::path();
    if (step == "write" && argc > 4)
        return Write(folder, std::atoi(argv[3]), std::atoi(argv[4]), argc > 5 ? uint32_t(std::atoi(argv[5])) : 20240315u);
    if (step == "totals" && argc > 3)
        return Totals(folder, std::strcmp(argv[3], "cache") == 0);
    if (step == "sumbytes")
        return SumBytes(folder);
    std::fprintf(stderr, "usage: bench_compare write FOLDER ACCOUNTS OPERATIONS [seed] | totals FOLDER "
                         "operations|cache | sumbytes FOLDER\n");
    return 2;
}
