// The record list of a full file of third parties: an account file in a
// temporary folder with 5,000 third parties (about the most one file holds),
// shown by a data viewer over the account's set and its record structure,
// with its list view on the Qt peers, offscreen. Prints, best and median:
// the lines loaded sorted by name, a search over every cell, and one third
// party added while the lines are sorted (the set's addition, its messages
// and the insertion at the record's sorted place).
#include "account/QLMCompte.h"
#include "account/QLMCompteXMDForm.h"
#include "bench/BenchTarget.h"
#include "bench/BenchTimes.h"
#include "core/CPException.h"
#include "core/CPPString.h"
#include "documents/QLM3Compte.h"
#include "storage/CPDataStructure.h"
#include "storage/CPResourceSet.h"
#include "ui/CPWindow.h"
#include "ui/dataviewer/CPDataViewer.h"
#include "ui/dataviewer/CPDataViewerListView.h"
#include "ui/dataviewer/CPDataViewerResourceProvider.h"
#include "ui/platform/CPQtPeerFactory.h"

#include <QApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr int kRecords = 5000;

// The elapsed and processor times of the runs, each sorted.
struct Times {
    std::vector<double> wall, cpu;
    double Median() const { return wall[wall.size() / 2]; }
};

template <class Run> Times Time(int runs, Run run)
{
    Times times;
    for (int i = 0; i < runs; ++i) {
        const double cpu = BenchCpuMs();
        const auto start = std::chrono::steady_clock::now();
        run(i);
        const auto elapsed = std::chrono::steady_clock::now() - start;
        times.wall.push_back(std::chrono::duration<double, std::milli>(elapsed).count());
        times.cpu.push_back(BenchCpuMs() - cpu);
    }
    std::sort(times.wall.begin(), times.wall.end());
    std::sort(times.cpu.begin(), times.cpu.end());
    return times;
}

} // namespace

int Run(int argc, char** argv);

int main(int argc, char** argv)
{
    try {
        return Run(argc, argv);
    } catch (const CPException& e) {
        std::printf("error %d: %.*s\n", e.GetCode(), int(e.GetMessage()[0]), e.GetMessage() + 1);
    } catch (...) {
        std::printf("error\n");
    }
    return 1;
}

int Run(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    CPQtPeerFactory factory;
    const fs::path folder = fs::temp_directory_path() / ("qlm-bench-dataviewer-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    CPFileSpec spec;
    CPUTF8PathToFileSpec((folder / "Tiers.cpt").string(), spec);
    auto compte = std::make_unique<QLM3Compte>(
        nullptr, nullptr, [](QLMCompte&) { return std::unique_ptr<QLMCompteTotauxHooks>(); }, spec);
    compte->OpenFile(true, true);
    QLMXMDSection section;
    QLMMakeXMDSection(*compte, CPFourCC("CLFO"), section);
    CPResourceSet& set = *section.set;
    CPDataStructure& structure = *section.schema;
    static const char* const surnames[] = {"Martin", "Bernard", "Dubois", "Thomas", "Robert", "Richard", "Petit",
                                           "Durand", "Leroy",  "Moreau", "Simon",  "Laurent", "Lefebvre"};
    uint32_t seed = 12345;
    auto next = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 8) % 100000; };
    std::vector<unsigned char> record(set.GetRecordSizeOrZero(), 0);
    set.RunChanges([&] {
        for (int i = 0; i < kRecords; ++i) {
            const uint32_t n = next();
            Str255 name;
            // Short names: the resource map keeps at most 64 KB of names.
            CPSetPString(name, std::string(surnames[n % 13]) + " " + std::to_string(n % 10000));
            set.AddResource(set.NewUniqueId(), name, record.data(), int32_t(record.size()));
        }
    });
    CPWindowOwner owner;
    Rect frame = CPMakeRect(0, 0, 700, 500);
    CPWindow window(&owner, 1, nullptr, 0, &frame);
    owner.SetWindow(&window);
    struct Detach {
        CPWindow& window;
        CPWindowOwner& owner;
        ~Detach()
        {
            window.SetOwner(nullptr);
            owner.SetWindow(nullptr);
        }
    } detach{window, owner};
    {
        CPDataViewer viewer;
        CPDataViewerListView list(viewer, &window, nullptr, 1, 0, 0, 700, 460, 0);
        CPDataViewerResourceProvider provider(set, &structure);
        viewer.AttachProvider(&provider, false);
        viewer.SetDataStructure(&structure, false);
        viewer.SetSortOrder(1, true, 0, true);
        window.Show();
        QCoreApplication::processEvents();

        const Times loads = Time(20, [&](int) { viewer.LoadLines(); });
        std::printf("%d third parties loaded sorted by name: best %.2f ms, median %.2f ms (%s)\n",
                    int(viewer.CountLinesLoaded()), loads.wall.front(), loads.Median(),
                    BenchTarget("third parties loaded sorted by name, median", loads.Median(), 200).c_str());
        std::fflush(stdout);

        Str255 pattern;
        CPSetPString(pattern, "lefebvre 99");
        uint32_t found = 0;
        const Times finds = Time(20, [&](int) {
            viewer.FindText(pattern);
            found = viewer.CountLinesLoaded();
        });
        std::printf("a search over every cell of %d third parties (%u found): best %.2f ms, median %.2f ms (%s)\n",
                    kRecords, found, finds.wall.front(), finds.Median(),
                    BenchTarget("a search over every cell, median", finds.Median(), 50).c_str());

        viewer.LoadLines();
        int added = 0;
        auto addOne = [&](int) {
            Str255 name;
            CPSetPString(name, "Nouveau " + std::to_string(added++));
            set.AddResource(set.NewUniqueId(), name, record.data(), int32_t(record.size()));
        };
        // Each addition is a commit of the account file, which waits for the
        // disk's sync: its processor time is what the target holds.
        const Times adds = Time(40, addOne);
        const double addCpu = adds.cpu[adds.cpu.size() / 2];
        std::printf("a third party added into %u sorted lines: best %.3f ms, median %.3f ms, processor median %.3f ms "
                    "(%s)\n",
                    viewer.CountLinesLoaded(), adds.wall.front(), adds.Median(), addCpu,
                    BenchTarget("a third party added into the sorted lines, processor median", addCpu, 1).c_str());
        // The same additions with no viewer following the set: the file's own share.
        viewer.AttachProvider(nullptr, false);
        provider.RemoveListener(&viewer);
        const Times alone = Time(40, addOne);
        std::printf("  of which the account file's addition alone: best %.3f ms, median %.3f ms, processor median "
                    "%.3f ms; the lines' share (median difference) %.3f ms, of processor %.3f ms\n",
                    alone.wall.front(), alone.Median(), alone.cpu[alone.cpu.size() / 2], adds.Median() - alone.Median(),
                    addCpu - alone.cpu[alone.cpu.size() / 2]);
        std::fflush(stdout);
    }
    section = QLMXMDSection();
    compte.reset();
    fs::remove_all(folder);
    return 0;
}
