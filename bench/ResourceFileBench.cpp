// Resource sets over a document's resource file: records added one by one
// and in one batch, one record updated again and again in a file of 5,000,
// everything read back after reopening. Prints the time of each operation,
// the syncs and the bytes written for each change, and the peak memory; then
// the update in files of 1,250, 2,500 and 5,000 records with the growth
// exponent between them (each update writes the whole map), beside the same
// update in files whose every commit grows them. An update waits for the
// disk's sync, which on a busy machine takes what the other work on the disk
// leaves it: the update's own cost, held to its target, is its processor
// time, the least of its turns.
#include "bench/BenchGrowth.h"
#include "bench/BenchTarget.h"
#include "bench/BenchTimes.h"
#include "bench/PeakResident.h"
#include "core/CPException.h"
#include "core/CPPString.h"
#include "documents/MacResourceStorage.h"
#include "platform/MacResourceFile.h"
#include "platform/MacResourceManager.h"
#include "storage/CPResourceSet.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr ResType kType = CPFourCC("BNCH");
constexpr int kRecords = 5000;
constexpr int kUpdates = 1000;
constexpr int kRecordSize = 40;

// Bytes the process has written so far, all system calls together.
uint64_t BytesWritten()
{
    std::ifstream io("/proc/self/io");
    std::string key;
    uint64_t value = 0;
    while (io >> key >> value)
        if (key == "wchar:")
            return value;
    return 0;
}

long PeakKiB() { return PeakResidentKiB(); }

// One open document resource file and a set of 40-byte records over it.
class Bench {
public:
    explicit Bench(const fs::path& path, bool create) : fPath(path)
    {
        MacResourceManager& rm = MacResourceManager::Shared();
        if (create) {
            fs::remove(path);
            rm.CreateResFile(path);
        }
        fRefNum = rm.OpenResFile(path, 3);
        if (fRefNum < 0) {
            std::fprintf(stderr, "cannot open %s (%d)\n", path.c_str(), rm.ResError());
            std::exit(1);
        }
        rm.GetFile(fRefNum)->SetIOHook([this](std::string_view step) {
            fSyncs += step == "fsync" || step == "fsync folder";
            return 0;
        });
        fStorage = std::make_unique<MacResourceStorage>(fRefNum);
        fSet = std::make_unique<CPResourceSet>(fStorage.get(), kType, kRecordSize);
    }
    ~Bench()
    {
        fSet.reset();
        fStorage.reset();
        MacResourceManager::Shared().CloseResFile(fRefNum);
    }

    ResID AddOne(int i)
    {
        Str255 name;
        // Short names: 5,000 of them must fit in the map's 64 KB of names.
        CPSetPString(name, "Op " + std::to_string(i));
        unsigned char record[kRecordSize];
        std::memset(record, i & 0xFF, sizeof record);
        const ResID id = fSet->NewUniqueId();
        fSet->AddResource(id, name, record, kRecordSize);
        return id;
    }

    CPResourceSet& Set() { return *fSet; }
    MacResourceFile& File() { return *MacResourceManager::Shared().GetFile(fRefNum); }
    int fSyncs = 0;

private:
    fs::path fPath;
    int16_t fRefNum = -1;
    std::unique_ptr<MacResourceStorage> fStorage;
    std::unique_ptr<CPResourceSet> fSet;
};

struct Figures {
    double ms = 0;
    double cpuMs = 0; // processor time, user and system: what the commit costs without the disk's waits
    int syncs = 0;
    uint64_t bytes = 0;
};

Figures Measure(Bench& bench, const std::function<void()>& run)
{
    const int syncs = bench.fSyncs;
    const uint64_t bytes = BytesWritten();
    const double cpuStart = BenchCpuMs();
    const auto start = std::chrono::steady_clock::now();
    run();
    const auto end = std::chrono::steady_clock::now();
    return {std::chrono::duration<double, std::milli>(end - start).count(), BenchCpuMs() - cpuStart,
            bench.fSyncs - syncs, BytesWritten() - bytes};
}

void Print(const char* what, const Figures& f, int operations, int changes)
{
    std::printf("%-40s %8.1f ms %8.4f ms/op %5d syncs %8.4f syncs/change %9.0f bytes/change\n", what, f.ms,
                f.ms / operations, f.syncs, changes ? double(f.syncs) / changes : 0.0,
                changes ? double(f.bytes) / changes : 0.0);
}

} // namespace

int Run(int argc, char** argv)
{
    const fs::path folder = argc > 1 ? fs::path(argv[1]) : fs::temp_directory_path();
    const fs::path dir = folder / ("qlm-bench-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::printf("%d records of %d bytes, files in %s\n", kRecords, kRecordSize, dir.c_str());

    {
        Bench bench(dir / "one-by-one.rsrc", true);
        const Figures f = Measure(bench, [&] {
            for (int i = 0; i < kRecords; ++i)
                bench.AddOne(i);
        });
        Print("added one by one", f, kRecords, kRecords);
    }
    ResID updated = 0;
    {
        Bench bench(dir / "batch.rsrc", true);
        const Figures f = Measure(bench, [&] {
            bench.Set().RunChanges([&] {
                for (int i = 0; i < kRecords; ++i) {
                    const ResID id = bench.AddOne(i);
                    if (i == kRecords / 2)
                        updated = id;
                }
            });
        });
        Print("added in one batch", f, kRecords, kRecords);

        unsigned char record[kRecordSize];
        const Figures u = Measure(bench, [&] {
            for (int i = 0; i < kUpdates; ++i) {
                std::memset(record, i & 0xFF, sizeof record);
                bench.Set().WriteResource(updated, record, kRecordSize);
            }
        });
        Print("one record updated in a file of 5,000", u, kUpdates, kUpdates);
    }
    {
        uint64_t total = 0;
        Figures f;
        const auto start = std::chrono::steady_clock::now();
        {
            Bench bench(dir / "batch.rsrc", false);
            f = Measure(bench, [&] {
                unsigned char record[kRecordSize];
                for (int16_t i = 1; i <= bench.Set().CountResources(); ++i)
                    total += bench.Set().ReadResource(bench.Set().GetIdAtIndex(i), record, kRecordSize);
            });
        }
        const double withOpen = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        Print("all read after reopening", f, kRecords, 0);
        std::printf("%-46s %9.1f ms  (%llu bytes read)\n", "  with opening and closing", withOpen,
                    static_cast<unsigned long long>(total));
    }
    {
        // Each size over two files alike, updated in turn so that the
        // machine's load weighs on both: one whose commits all grow it (as
        // when nothing is written ahead), one whose growing commits write
        // zeros ahead for the next ones. The median of the turns.
        const std::vector<int> sizes = {kRecords / 4, kRecords / 2, kRecords};
        std::vector<double> each;
        for (int size : sizes) {
            std::unique_ptr<Bench> benches[2];
            ResID ids[2] = {0, 0};
            for (int b = 0; b < 2; ++b) {
                benches[b] = std::make_unique<Bench>(dir / ("sizes-" + std::to_string(size) + "-" + std::to_string(b) + ".rsrc"), true);
                if (b == 0)
                    benches[b]->File().SetGrowthReserve(0);
                benches[b]->Set().RunChanges([&] {
                    for (int i = 0; i < size; ++i)
                        ids[b] = benches[b]->AddOne(i);
                });
            }
            unsigned char record[kRecordSize];
            constexpr int kTurns = 20, kRounds = 16;
            std::vector<double> wall[2], cpu[2];
            Figures total[2];
            for (int turn = 0; turn < kTurns; ++turn)
                for (int b = 0; b < 2; ++b) {
                    const Figures u = Measure(*benches[b], [&] {
                        for (int i = 0; i < kRounds; ++i) {
                            std::memset(record, (turn * kRounds + i) & 0xFF, sizeof record);
                            benches[b]->Set().WriteResource(ids[b], record, kRecordSize);
                        }
                    });
                    wall[b].push_back(u.ms / kRounds);
                    cpu[b].push_back(u.cpuMs / kRounds);
                    total[b].syncs += u.syncs;
                    total[b].bytes += u.bytes;
                }
            auto median = [](std::vector<double> v) {
                std::sort(v.begin(), v.end());
                return v[v.size() / 2];
            };
            constexpr int kChanges = kTurns * kRounds;
            for (int b = 1; b >= 0; --b) {
                const std::string what = "one record updated in a file of " + std::to_string(size) +
                                         (b == 0 ? ", every commit growing it" : "");
                const double leastCpu = *std::min_element(cpu[b].begin(), cpu[b].end());
                std::printf("%s %8.4f ms/op (best %.4f; processor median %.4f, least %.4f: %s) %7.4f syncs/change "
                            "%9.0f bytes/change\n",
                            what.c_str(), median(wall[b]), *std::min_element(wall[b].begin(), wall[b].end()),
                            median(cpu[b]), leastCpu,
                            BenchTarget(what + ", processor time, the least of its turns", leastCpu, 0.7).c_str(),
                            double(total[b].syncs) / kChanges, double(total[b].bytes) / kChanges);
            }
            each.push_back(median(wall[1]));
        }
        BenchPrintGrowth("one record updated", sizes, each, "ms/op");
    }
    std::printf("peak memory (ru_maxrss): %ld KiB\n", PeakKiB());
    fs::remove_all(dir);
    return 0;
}

int main(int argc, char** argv)
{
    try {
        return Run(argc, argv);
    } catch (const CPException& e) {
        std::fprintf(stderr, "failed: error %d\n", e.GetCode());
        return 1;
    }
}
