// The program's side of bench/compare.sh, each step a process of its own:
//   bench_compare write FOLDER ACCOUNTS OPERATIONS [seed]
//     the totals benchmarks' seeded book (bench/BenchTotalsBook.h) as a company file with its account files, never
//     opened (no totals cache yet), and as the same book in a ledger journal, FOLDER/livres.journal (an operation a
//     transaction: its amount without VAT to its category, or to its sub-operations' categories and what is left
//     to its own, its VAT to "TVA", against its account);
//   bench_compare totals FOLDER operations|cache
//     the company opened, then its accounts with their totals (recomputed from the operations, or from the cache
//     their last closing left, when there is one), their files read ahead as the company's opening reads them;
//     every category's total by month printed ("2022-01 C07 -123.45", summed over the accounts), and
//     everything closed;
//   bench_compare sumbytes FOLDER
//     the byte floor: every byte of the company's files (the journal aside) read once and summed;
//   bench_compare walk FOLDER [rounds]
//     the opening's check of every slot of every account file, mapped as the opening maps it, beside one pass
//     that reads each slot's block header from the same mapped files: each the median of the rounds (5) of
//     every file, freshly mapped each time, printed in ms, of the clock then of the processor ("walk 12.3 ms,
//     headers 8.9 ms, processor walk 12.0 ms, headers 8.7 ms").
// The steps' times go to standard error; the totals and the walk's figures to standard output.
#include "bench/BenchTotalsBook.h"
#include "documents/QLM3Operation.h"
#include "documents/QLM3SlotCheck.h"
#include "documents/QLMDataForkImage.h"

#include <algorithm>
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The kind of group module every account of the group belongs to.
constexpr uint8_t kEveryAccountKind = 1;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// The process's processor time so far, in ms: on a loaded machine the steadier figure.
double CpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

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
    return journal ? 0 : 1;
}

int Totals(const fs::path& folder, bool fromCache)
{
    const auto start = Clock::now();
    auto group = OpenGroup(folder);
    std::vector<std::unique_ptr<QLM3Compte>> open;
    // As the company's opening does: every account's files read ahead from before the first is opened.
    group->ReadRudavarOfKindAhead(kEveryAccountKind);
    for (int k = 1; fs::exists(folder / ("Compte " + std::to_string(k) + ".cpt")); ++k)
        open.push_back(OpenAccount(folder, k, group.get(), fromCache));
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

// The block headers of the slots, as the check stops at the trailer: marker, type, deleted flag and id.
uint64_t HeaderPass(const unsigned char* data, size_t size)
{
    uint64_t seen = 0;
    for (size_t off = 0; off + 18 <= size; off += QLM3Compte::kSlotSize) {
        const unsigned char* slot = data + off;
        uint32_t marker, id;
        std::memcpy(&marker, slot, 4);
        std::memcpy(&id, slot + 14, 4);
        if (marker == __builtin_bswap32(kDataMarker) && slot[4] == kQLM3TrailerBlock)
            break;
        seen += marker + slot[4] + slot[5] + id;
    }
    return seen;
}

int Walk(const fs::path& folder, int rounds)
{
    std::vector<std::pair<std::string, uint64_t>> files; // path, main area's offset
    for (int k = 1; fs::exists(folder / ("Compte " + std::to_string(k) + ".cpt")); ++k) {
        const fs::path path = folder / ("Compte " + std::to_string(k) + ".cpt");
        unsigned char header[QLM3Compte::kHeaderSize] = {};
        std::ifstream(path, std::ios::binary).read(reinterpret_cast<char*>(header), sizeof header);
        const uint32_t history = uint32_t(header[356]) << 24 | uint32_t(header[357]) << 16 | uint32_t(header[358]) << 8 | header[359];
        files.emplace_back(path.string(), QLM3Compte::kHeaderSize + uint64_t(history));
    }
    // Each pass maps every file afresh, as an opening does, and reads it whole.
    uint64_t seen = 0;
    // A pass's wall and processor ms.
    auto pass = [&](bool check) -> std::pair<double, double> {
        const auto start = Clock::now();
        const double startCpu = CpuMs();
        for (const auto& [path, offset] : files) {
            QLMDataForkImage image;
            const size_t length = size_t(fs::file_size(path) - offset);
            if (!image.MapFile(path, offset, length))
                return {-1.0, -1.0};
            if (check) {
                const QLM3SlotCheck found = QLM3CheckSlots(image.data(), image.size());
                seen += found.count + found.end;
            } else {
                seen += HeaderPass(image.data(), image.size());
            }
        }
        return {Ms(Clock::now() - start), CpuMs() - startCpu};
    };
    std::vector<double> walks, headers, walksCpu, headersCpu;
    auto note = [](std::vector<double>& wall, std::vector<double>& cpu, std::pair<double, double> t) {
        wall.push_back(t.first);
        cpu.push_back(t.second);
    };
    for (int round = 0; round < rounds; ++round) {
        // In turn first, so that neither always finds the other's pages warmer.
        if (round % 2 == 0) {
            note(walks, walksCpu, pass(true));
            note(headers, headersCpu, pass(false));
        } else {
            note(headers, headersCpu, pass(false));
            note(walks, walksCpu, pass(true));
        }
    }
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    std::printf("walk %.1f ms, headers %.1f ms, processor walk %.1f ms, headers %.1f ms\n", median(walks),
                median(headers), median(walksCpu), median(headersCpu));
    std::fprintf(stderr, "%zu files, %d rounds, checksum %llu\n", files.size(), rounds, (unsigned long long)seen);
    return files.empty() ? 1 : 0;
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
    if (step == "walk")
        return Walk(folder, argc > 3 ? std::max(1, std::atoi(argv[3])) : 5);
    std::fprintf(stderr, "usage: bench_compare write FOLDER ACCOUNTS OPERATIONS [seed] | totals FOLDER "
                         "operations|cache | sumbytes FOLDER | walk FOLDER [rounds]\n");
    return 2;
}
