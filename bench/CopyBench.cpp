// Copies of a large account and what the disk waits for: the account's copy
// into a new file, the same with its history cut in the middle, and the
// automatic backup of a group holding that account; each copy is opened
// again and compared with its source record by record. Then the cost of a
// sub-operation added to a large account against a small one.
//
// Usage: bench_copy [operations (30000)] [folder]
//        bench_copy sous OPERATIONS [folder]: the sub-operations' cost alone,
//        in an account of that many operations (one size a process, so that
//        sizes can be alternated in fresh processes): under 1,000 operations
//        spread through the account, the same work whatever its size, and
//        under any of its operations
#include "account/QLMCompte.h"
#include "bench/PeakResident.h"
#include "core/CPAlerts.h"
#include "core/CPDate.h"
#include "core/CPFileUtils.h"
#include "documents/QLM3Compte.h"
#include "group/QLM3UserPreferences.h"
#include "records/CPRecordHeader.h"
#include "storage/CPFileStream.h"
#include "bench/BenchAccount.h"
#include "bench/BenchBook.h"
#include "bench/BenchTarget.h"
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <time.h>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

// Counts the questions a copy's opening asks (the repair question among them).
class CountingPresenter : public CPAlertPresenter {
public:
    void ShowAlert(ConstStringPtr) override { ++alerts; }
    bool AskYesNo(ConstStringPtr) override { return ++questions, true; }
    bool AskOkCancel(ConstStringPtr) override { return ++questions, true; }
    bool AskText(ConstStringPtr, StringPtr) override { return false; }
    int alerts = 0;
    int questions = 0;
};

CPFileSpec SpecOf(const fs::path& path)
{
    CPFileSpec spec;
    CPUTF8PathToFileSpec(path.string(), spec);
    return spec;
}

std::unique_ptr<QLM3Compte> OpenCompte(const fs::path& path, bool create)
{
    auto compte = std::make_unique<QLM3Compte>(nullptr, nullptr, BenchNoTotaux(), SpecOf(path));
    compte->OpenFile(create, true);
    return compte;
}

// Operations over two years, one in ten with three sub-operations.
void Fill(QLM3Compte& compte, int operations, uint32_t seed)
{
    std::mt19937 random(seed);
    // Ids kept, as a copy keeps them: drawn ids go two by two and would
    // run out before 60,000.
    BenchWriteBook(
        compte, operations,
        [&](int i, Operation& op) {
            const std::string label = "Operation " + std::to_string(i);
            op.SetText(Operation::libelle, std::string_view(label));
            op.Set(Operation::montant, double(int(random() % 200000) - 100000) / 100.0);
            op.Set(Operation::status, uint8_t(random() % 3));
            op.Set(Operation::date, CPMakeDate(int16_t(1 + random() % 28), int16_t(1 + (i * 24 / operations) % 12),
                                               int16_t(2024 + i * 2 / operations)));
        },
        true,
        [&](int i, const Operation&, uint32_t position) {
            if (i % 10 != 0)
                return;
            for (int k = 0; k < 3; ++k) {
                Operation parent;
                compte.ReadOperation(position, parent);
                SousOperation s;
                InitSousOperationFromOperation(s, parent);
                s.Set(SousOperation::montant, double(k + 1));
                uint32_t sp = 0;
                compte.AddSousOperation(position, s, sp);
            }
        });
}

// The live records as stored from their id on (the copy stamps new dates),
// those dated from `from` on.
std::vector<std::string> Records(QLM3Compte& compte, CPDate from = 0)
{
    std::vector<std::string> out;
    Operation op;
    uint32_t position = 0;
    for (bool more = compte.GetFirstOperation(op, position); more; more = compte.GetNextOperation(op, position)) {
        if (CPCompareDates(op.Get(Operation::date), from, false) < 0)
            continue;
        out.emplace_back(reinterpret_cast<const char*>(&op) + 14, sizeof op - 14);
        SousOperation s;
        uint32_t sp = 0;
        for (bool m = compte.GetFirstSousOperation(op, s, sp); m; m = compte.GetNextSousOperation(op, s, sp))
            out.emplace_back(reinterpret_cast<const char*>(&s) + 14, sizeof s - 14);
    }
    std::sort(out.begin(), out.end());
    return out;
}

struct Syncs {
    uint64_t files = CPDiskSyncs::Files();
    uint64_t folders = CPDiskSyncs::Folders();
};

// Opens a copy, counting its questions, and compares it with the source.
bool Check(const fs::path& path, const std::vector<std::string>& expected, CountingPresenter& presenter)
{
    presenter.questions = 0;
    auto copy = OpenCompte(path, false);
    const bool same = Records(*copy) == expected;
    std::printf("    opened without a question: %s; equal to the source record by record: %s (%zu records)\n",
                presenter.questions == 0 ? "yes" : "NO", same ? "yes" : "NO", expected.size());
    return same && presenter.questions == 0;
}

// The process's peak resident size so far, in MB.
double PeakMB() { return double(PeakResidentKiB()) / 1024.0; }

void Report(const char* what, Clock::time_point start, const Syncs& before, int files,
            Clock::time_point end = Clock::now())
{
    const double ms = BenchMs(end - start);
    const Syncs after;
    const double perFile = double(after.files - before.files) / files;
    std::printf("%s: %.1f ms; file syncs %llu (%.1f per file over %d files), folder syncs %llu; peak %.0f MB "
                "(%s; %s)\n",
                what, ms, static_cast<unsigned long long>(after.files - before.files), perFile, files,
                static_cast<unsigned long long>(after.folders - before.folders), PeakMB(),
                BenchTarget(what, ms, 2000).c_str(),
                BenchTarget(std::string(what) + ", file syncs a file", perFile, 3, "syncs a file").c_str());
}

// The parents the sub-operations go under: every operation of the account
// (the larger the account, the more of them are touched), or a fixed number
// spread evenly through it, so that both sizes do the same work.
enum class Parents { kWholeAccount, kSpread1000 };

struct SousCost {
    double wallUs = 0;
    double cpuUs = 0;
};

double ThreadCpuUs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e6 + double(t.tv_nsec) / 1e3;
}

// Adding sub-operations to random operations of an account, in one bulk
// write, so that the cost is the file's own work and not the disk's.
SousCost SousOperationCost(const fs::path& folder, int operations, int sousOps, Parents parents)
{
    const fs::path path = folder / ("Sous-" + std::to_string(operations) + ".cpt");
    fs::remove(path);
    auto compte = OpenCompte(path, true);
    Fill(*compte, operations, 5);
    std::vector<uint32_t> positions;
    Operation op;
    uint32_t position = 0;
    for (bool more = compte->GetFirstOperation(op, position); more; more = compte->GetNextOperation(op, position))
        positions.push_back(position);
    if (parents == Parents::kSpread1000 && positions.size() > 1000) {
        std::vector<uint32_t> spread;
        for (size_t i = 0; i < 1000; ++i)
            spread.push_back(positions[i * positions.size() / 1000]);
        positions = std::move(spread);
    }
    std::mt19937 random(9);
    Clock::time_point start, added;
    double cpuStart = 0, cpuAdded = 0;
    {
        QLM3CompteBulkWrite bulk(*compte);
        cpuStart = ThreadCpuUs();
        start = Clock::now();
        for (int i = 0; i < sousOps; ++i) {
            const uint32_t at = positions[random() % positions.size()];
            compte->ReadOperation(at, op);
            SousOperation s;
            InitSousOperationFromOperation(s, op);
            s.Set(SousOperation::montant, 1.0);
            uint32_t sp = 0;
            compte->AddSousOperation(at, s, sp);
        }
        added = Clock::now();
        cpuAdded = ThreadCpuUs();
        bulk.End();
    }
    // The one sync at the end writes the pages the parents touched, spread
    // over the whole file in a large account: told apart.
    std::printf("    account of %d operations: the closing sync %.1f ms\n", operations, BenchMs(Clock::now() - added));
    return {BenchMs(added - start) * 1000.0 / sousOps, (cpuAdded - cpuStart) / sousOps};
}

// One size's cost. Whether it is the same at every size, its target, takes
// runs of each size to tell: bash bench/run.sh sous holds it.
void PrintSousCost(const SousCost& cost, int operations, Parents parents)
{
    std::printf("10,000 sub-operations added under %s: %.2f us each (processor %.2f us) in an account of %d "
                "operations\n",
                parents == Parents::kSpread1000 ? "1,000 operations" : "any operation", cost.wallUs, cost.cpuUs,
                operations);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 2 && std::string(argv[1]) == "sous") {
        const int operations = std::atoi(argv[2]);
        const fs::path folder = BenchFolder(argc, argv, 3, "copy-sous");
        CountingPresenter presenter;
        CPSetAlertPresenter(&presenter);
        for (const Parents parents : {Parents::kSpread1000, Parents::kWholeAccount})
            PrintSousCost(SousOperationCost(folder, operations, 10000, parents), operations, parents);
        CPSetAlertPresenter(nullptr);
        std::error_code ec;
        fs::remove_all(folder, ec);
        return 0;
    }
    const int operations = argc > 1 ? std::atoi(argv[1]) : 30000;
    const fs::path folder = BenchFolder(argc, argv, 2, "copy");
    fs::remove_all(folder);
    fs::create_directories(folder);
    struct Cleanup {
        fs::path folder;
        ~Cleanup()
        {
            std::error_code ec;
            fs::remove_all(folder, ec);
        }
    } cleanup{folder};
    CountingPresenter presenter;
    CPSetAlertPresenter(&presenter);
    ::setenv("HOME", folder.c_str(), 1);
    bool ok = true;

    const fs::path sourcePath = folder / "Courant.cpt";
    {
        auto source = OpenCompte(sourcePath, true);
        Fill(*source, operations, 3);
    }
    auto source = OpenCompte(sourcePath, false);
    const std::vector<std::string> all = Records(*source);
    std::printf("account of %d operations (%zu records) in %s\n", source->GetOperationCount(), all.size(),
                folder.string().c_str());

    // 1. The account's copy into a new file (data fork and resources: 2 files).
    {
        const Syncs before;
        const auto start = Clock::now();
        source->CopyToFile(SpecOf(folder / "Copie.cpt"), DeviseCode(), 0);
        Report("CopyToFile", start, before, 2);
        ok = Check(folder / "Copie.cpt", all, presenter) && ok;
    }
    // 2. The same with its history cut in the middle.
    {
        const CPDate middle = CPMakeDate(1, 1, 2025);
        const std::vector<std::string> after = Records(*source, middle);
        const Syncs before;
        const auto start = Clock::now();
        source->CopyToFile(SpecOf(folder / "Historique.cpt"), DeviseCode(), middle);
        Report("CopyToFile with its history cut in the middle", start, before, 2);
        ok = Check(folder / "Historique.cpt", after, presenter) && ok;
    }
    source.reset();
    // 3. The automatic backup of a group holding that account: the company
    // file's copy and the account's files.
    {
        const fs::path groupPath = folder / "Societe.soc";
        QLM3UserPreferences group(QLMUserServices{}, SpecOf(groupPath));
        group.Open(true, false, true, false, true);
        group.AddCompte(SpecOf(sourcePath), 0);
        group.SetCompteOfKind(group.GetCompteCount(), 11, true);
        QLMUserBackupPrefs prefs;
        group.GetBackupPrefs(prefs);
        prefs.Set(QLMUserBackupPrefs::enabled, 1);
        prefs.Set(QLMUserBackupPrefs::nextDate, CPMakeDate(1, 1, 2000));
        prefs.Set(QLMUserBackupPrefs::delay, uint32_t(1));
        group.SetBackupPrefs(prefs);
        const Syncs before;
        const auto start = Clock::now();
        group.AutoBackup();
        const auto end = Clock::now();
        // Per file written: the company file's side files are among them.
        fs::path copied;
        int files = 0;
        for (const auto& day : fs::recursive_directory_iterator(folder / "Sauvegardes")) {
            files += day.is_regular_file() ? 1 : 0;
            if (day.path().filename() == "Courant.cpt")
                copied = day.path();
        }
        Report("automatic backup (company file and account)", start, before, std::max(files, 1), end);
        std::printf("    alerts during the backup: %d\n", presenter.alerts);
        if (copied.empty()) {
            std::printf("    FAILED: the backup holds no copy of the account\n");
            ok = false;
        } else {
            ok = Check(copied, all, presenter) && ok;
        }
    }

    // 4. Sub-operations added to a large account cost what they cost in a small one.
    for (const int operations : {60000, 1000})
        for (const Parents parents : {Parents::kSpread1000, Parents::kWholeAccount})
            PrintSousCost(SousOperationCost(folder, operations, 10000, parents), operations, parents);
    CPSetAlertPresenter(nullptr);
    return ok ? 0 : 1;
}
