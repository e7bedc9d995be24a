// The company file killed at any point: a child process adds, changes and
// deletes sales documents, reporting each call that returned, and dies by
// SIGKILL inside one of its data-fork writes (before it, after it, or with
// only part of an appended block written) or after a random delay. Every
// reopening must open the file (at most after the repair question) with
// every reported change, the pending one whole or absent, no id twice, and
// a counter that proposes the number after the last one taken: none given
// twice, at most the pending one lost.
// The same for an exchange file's import, whose documents are written
// together.
#include "core/CPPString.h"
#include "storage/CPFileStream.h"
#include "storage/CPXMD.h"
#include "tests/documents/QLMCrashHarness.h"
#include "tests/group/QLM3UserPreferencesFixture.h"

#include <iostream>
#include <random>
#include <set>

namespace {

class KillableGroup : public QLM3UserPreferences {
public:
    using QLM3UserPreferences::QLM3UserPreferences;
    enum Mode { kBefore, kAfter, kPartial };
    int killAt = 0;
    Mode mode = kBefore;
    int calls = 0;
    std::vector<bool> appends; // by call, in a counting run

protected:
    void WriteDataFork(uint32_t offset, const void* bytes, uint32_t count) override
    {
        ++calls;
        const bool append = offset >= GetFileStream()->GetLength();
        appends.push_back(append);
        if (calls == killAt) {
            if (mode == kBefore)
                ::raise(SIGKILL);
            QLM3UserPreferences::WriteDataFork(offset, bytes, mode == kPartial ? count / 3 : count);
            ::raise(SIGKILL);
        }
        QLM3UserPreferences::WriteDataFork(offset, bytes, count);
    }
};

class GroupCrashTest : public QLM3UserTest {
protected:
    static constexpr int kSteps = 30;

    // One step, chosen from the group's present state.
    static void RunStep(QLM3UserPreferences& group, int step)
    {
        std::mt19937 random(uint32_t(step) * 7919u + 17u);
        const int live = int(group.CountFactures());
        const int kind = (live < 2 || step < 4) ? 0 : int(random() % 4);
        const std::string numero = "F" + std::to_string(step);
        std::vector<double> prices;
        for (uint32_t i = 0; i <= random() % 3; ++i)
            prices.push_back(double(step * 10 + int(i)));
        FactureHeader header;
        uint32_t position = 0;
        if (kind != 0 && !group.GetFactureHeaderAt(1 + int(random() % uint32_t(live)), header, position))
            return;
        switch (kind) {
        case 0:
        case 1: {
            // A new document takes its number from the group's counter.
            int64_t counter = 0;
            Str255 taken;
            group.GetNextFactureNumber(counter, CPGetCurrentDate(), taken, true);
            QLMUserFacture f = MakeFacture(CPPStringToUTF8String(taken).c_str(), "Client", prices);
            if (step % 3 == 0) {
                f.header.Set(FactureHeader::hasLivraison, 1);
                f.livraison.SetText(FactureAddress::ville, std::string_view("Lyon"));
            }
            group.AddFacture(f, position, false);
            break;
        }
        case 2: {
            QLMUserFacture f;
            group.ReadFacture(position, f);
            QLMUserFacture changed = MakeFacture(numero.c_str(), "Change", prices);
            changed.header.Set(FactureHeader::header, f.header.Get(FactureHeader::header));
            group.SaveFacture(position, changed);
            break;
        }
        default:
            group.DeleteFacture(position);
            break;
        }
    }

    // The counter the group proposes for its next invoice ("N" and the counter).
    static int64_t NextCounter(QLM3UserPreferences& group)
    {
        int64_t counter = 0;
        Str255 text;
        group.GetNextFactureNumber(counter, CPGetCurrentDate(), text, false);
        return counter;
    }

    size_t RunChild(int killAt, KillableGroup::Mode mode, int delayMicros, bool& killed)
    {
        QLMWriteFile(Path(), fInitial);
        QLMWriteFile(Path().string() + ".rsrc", fInitialSide);
        int exitCode = 0;
        const size_t done = QLMRunKilledChild(
            [&](const std::function<void()>& report) {
                KillableGroup group(Services(), Spec());
                group.killAt = killAt;
                group.mode = mode;
                group.Open(false, false, true, false, true);
                for (int step = 0; step < kSteps; ++step) {
                    RunStep(group, step);
                    report();
                }
            },
            killAt == 0 ? std::max(delayMicros, 1) : 0, killed, exitCode);
        if (!killed) {
            EXPECT_EQ(exitCode, 0);
        }
        return done;
    }

    QLMBytes fInitial;
    QLMBytes fInitialSide;
};

TEST_F(GroupCrashTest, KilledAtAnyPointTheFileOpensWithEveryReportedChangeAndNoIdOrNumberTwice)
{
    {
        auto group = Open(true);
        QLMUserFacturesPrefs prefs;
        group->GetFacturesPrefs(prefs);
        prefs.SetText(QLMUserFacturesPrefs::formatNoFacture, std::string_view("N\xC7N\xC8"));
        group->SetFacturesPrefs(prefs);
    }
    fInitial = QLMReadFile(Path());
    fInitialSide = QLMReadFile(Path().string() + ".rsrc");

    // The reference run: the state after each step, and the writes it makes.
    std::vector<std::string> states;
    std::vector<int64_t> counters;
    std::vector<bool> appends;
    {
        KillableGroup group(Services(), Spec());
        group.Open(false, false, true, false, true);
        states.push_back(Snapshot(group));
        counters.push_back(NextCounter(group));
        for (int step = 0; step < kSteps; ++step) {
            RunStep(group, step);
            states.push_back(Snapshot(group));
            counters.push_back(NextCounter(group));
        }
        appends = group.appends;
    }

    int points = 0, reopened = 0, lost = 0, repairs = 0;
    auto check = [&](size_t done, const std::string& where) {
        presenter.asked.clear();
        std::unique_ptr<QLM3UserPreferences> group;
        try {
            group = Open(false);
        } catch (...) {
            ADD_FAILURE() << "the file does not open " << where;
            ++lost;
            return;
        }
        ++reopened;
        repairs += presenter.asked.empty() ? 0 : 1;
        const std::string found = Snapshot(*group);
        const bool before = found == states[done];
        const bool after = done + 1 < states.size() && found == states[done + 1];
        if (!before && !after) {
            ++lost;
            ADD_FAILURE() << where << " after " << done << " steps:\n" << found << "\nexpected\n" << states[done];
        }
        // Live documents have distinct ids; a new one gets an id above every id in the file. The next number is
        // above every number taken, the last reported one's or the pending one's.
        std::set<int32_t> ids;
        FactureHeader header;
        uint32_t position = 0;
        const int64_t next = NextCounter(*group);
        for (bool more = group->GetFirstFactureHeader(header, position); more;
             more = group->GetNextFactureHeader(header, position)) {
            EXPECT_TRUE(ids.insert(IdOf(header)).second) << where;
            const std::string_view numero = header.TextView(FactureHeader::numero);
            if (!numero.empty() && numero.front() == 'N') {
                EXPECT_LT(std::stoll(std::string(numero.substr(1))), next) << where << ": " << numero << " given again";
            }
        }
        EXPECT_TRUE(next == counters[done] || (done + 1 < counters.size() && next == counters[done + 1]))
            << where << " after " << done << " steps: " << next << " proposed, " << counters[done] << " awaited";
        uint32_t highest = 0;
        const QLMBytes bytes = QLMReadFile(Path());
        for (size_t at = 2048; at + 352 <= bytes.size(); at += 352)
            highest = std::max({highest, QLMBigLong(bytes, at + 14), bytes[at + 4] != 2 ? QLMBigLong(bytes, at + 18) : 0u});
        QLMUserFacture fresh = MakeFacture("Nouvelle", "Client", {1});
        group->AddFacture(fresh, position, false);
        EXPECT_GT(uint32_t(IdOf(fresh.header)), highest) << where;
    };

    int writePoints = 0;
    QLMKillAtEveryPoint(
        appends, KillableGroup::kBefore, KillableGroup::kAfter, KillableGroup::kPartial,
        [this](int n, KillableGroup::Mode mode, int delay, bool& killed) { return RunChild(n, mode, delay, killed); }, check,
        77, 12000, size_t(kSteps), points, writePoints);
    QLMReportCrashPoints(points, writePoints, reopened, repairs, lost);
}

TEST_F(GroupCrashTest, AnImportKilledAtAnyWriteLeavesEachDocumentWholeOrAbsent)
{
    // Four documents of 3 to 6 lines, document d priced d.
    {
        auto source = Open(true, "Source.soc");
        for (int d = 1; d <= 4; ++d) {
            QLMUserFacture f = MakeFacture(("FA-" + std::to_string(d)).c_str(), "Martin",
                                           std::vector<double>(size_t(d + 2), double(d)));
            uint32_t position = 0;
            source->AddFacture(f, position, false);
        }
        QLMWriteFile(Path("Import.xmd"), {});
        CPFileStream file(Spec("Import.xmd"));
        file.Open(kCPReadWritePermission);
        CPXMD_ExportHeader(file, CPPString("QLM3"), CPPString("GROUPE"), CPPString("2"), 1);
        int16_t depth = 1;
        source->WriteXMD(file, depth, 1, false, false, false);
        CPXMD_ExportFooter(file, 1);
        file.Close();
    }
    // The target holds one document already.
    {
        auto group = Open(true);
        QLMUserFacture f = MakeFacture("Avant", "Durand", {7});
        uint32_t position = 0;
        group->AddFacture(f, position, false);
    }
    fInitial = QLMReadFile(Path());
    fInitialSide = QLMReadFile(Path().string() + ".rsrc");
    std::vector<bool> appends;
    {
        KillableGroup group(Services(), Spec());
        group.Open(false, false, true, false, true);
        const uint64_t syncs = CPDiskSyncs::Files();
        ASSERT_TRUE(group.ImportXMD(Spec("Import.xmd")));
        // The data fork three times (the blocks, their headers, the count)
        // and the resource file in one commit, whatever the documents.
        EXPECT_LE(CPDiskSyncs::Files() - syncs, 5u);
        EXPECT_EQ(group.CountFactures(), 5u);
        appends = group.appends;
    }
    int points = 0;
    for (int n = 1; n <= int(appends.size()); ++n)
        for (KillableGroup::Mode mode : {KillableGroup::kBefore, KillableGroup::kAfter, KillableGroup::kPartial}) {
            if (mode == KillableGroup::kPartial && !appends[size_t(n - 1)])
                continue;
            QLMWriteFile(Path(), fInitial);
            QLMWriteFile(Path().string() + ".rsrc", fInitialSide);
            bool killed = false;
            int exitCode = 0;
            QLMRunKilledChild(
                [&](const std::function<void()>&) {
                    KillableGroup group(Services(), Spec());
                    group.killAt = n;
                    group.mode = mode;
                    group.Open(false, false, true, false, true);
                    group.ImportXMD(Spec("Import.xmd"));
                },
                0, killed, exitCode);
            if (!killed)
                continue; // the import's writes are all behind
            ++points;
            const std::string where = "write " + std::to_string(n) + " mode " + std::to_string(int(mode));
            std::unique_ptr<QLM3UserPreferences> group;
            try {
                group = Open(false);
            } catch (...) {
                ADD_FAILURE() << "the file does not open " << where;
                continue;
            }
            std::set<int32_t> ids;
            bool before = false;
            FactureHeader header;
            uint32_t position = 0;
            for (bool more = group->GetFirstFactureHeader(header, position); more;
                 more = group->GetNextFactureHeader(header, position)) {
                EXPECT_TRUE(ids.insert(IdOf(header)).second) << where;
                QLMUserFacture f;
                ASSERT_TRUE(group->ReadFacture(position, f)) << where;
                const std::string numero(f.header.TextView(FactureHeader::numero));
                before = before || numero == "Avant";
                const double price = numero == "Avant" ? 7 : std::stod(numero.substr(3));
                const size_t lines = numero == "Avant" ? 1 : size_t(price) + 2;
                EXPECT_EQ(f.lignes.size(), lines) << where << " " << numero;
                for (const LigneFacture& l : f.lignes)
                    EXPECT_EQ(l.Get(LigneFacture::pu), price) << where << " " << numero;
            }
            EXPECT_TRUE(before) << where;
        }
    EXPECT_GT(points, 8);
}

} // namespace
