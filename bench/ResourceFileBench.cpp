// Resource sets over a document's resource file: records added one by one
// and in one batch, one record updated again and again in a file of 5,000,
// everything read back after reopening. Prints the time of each operation,
// the syncs and the bytes written for each change, and the peak memory; then
// the update in files of 1,250, 2,500 and 5,000 records with the growth
// exponent between them (each update writes the whole map).
#include "bench/BenchGrowth.h"
#include "bench/PeakResident.h"
#include "core/CPException.h"
#include "core/CPPString.h"
#include "documents/MacResourceStorage.h"
#include "platform/MacResourceFile.h"
#include "platform/MacResourceManager.h"
#include "storage/CPResourceSet.h"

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
    int fSyncs = 0;

private:
    fs::path fPath;
    int16_t fRefNum = -1;
    std::unique_ptr<MacResourceStorage> fStorage;
    std::unique_ptr<CPResourceSet> fSet;
};

struct Figures {
    double ms = 0;
    int syncs = 0;
    uint64_t bytes = 0;
};

Figures Measure(Bench& bench, const std::function<void()>& run)
{
    const int syncs = bench.fSyncs;
    const uint64_t bytes = BytesWritten();
    const auto start = std::chrono::steady_clock::now();
    run();
    const auto end = std::chrono::steady_clock::now();
    return {std::chrono::duration<double, std::milli>(end - start).count(), bench.fSyncs - syncs,
            BytesWritten() - bytes};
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
        const std::vector<int> sizes = {kRecords / 4, kRecords / 2, kRecords};
        std::vector<double> each;
        for (int size : sizes) {
            Bench bench(dir / ("sizes-" + std::to_string(size) + ".rsrc"), true);
            ResID id = 0;
            bench.Set().RunChanges([&] {
                for (int i = 0; i < size; ++i)
                    id = bench.AddOne(i);
            });
            unsigned char record[kRecordSize];
            constexpr int kRounds = 200;
            const Figures u = Measure(bench, [&] {
                for (int i = 0; i < kRounds; ++i) {
                    std::memset(record, i & 0xFF, sizeof record);
                    bench.Set().WriteResource(id, record, kRecordSize);
                }
            });
            each.push_back(u.ms / kRounds);
            std::printf("one record updated in a file of %5d %10.4f ms/op %8.4f syncs/change %9.0f bytes/change\n", size,
                        u.ms / kRounds, double(u.syncs) / kRounds, double(u.bytes) / kRounds);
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
