// The account's copy into a new file: built beside the target, synced once
// a file, renamed into place. The copy equals its source record by record,
// opens without the repair question, and a process killed anywhere during
// the copy leaves the target as it was, absent, or whole; killed anywhere
// during a new history of the account's own file, the account opens old or
// new, never its data of one with its resources of the other.
#include "documents/QLMBuiltCopy.h"
#include "storage/CPFileStream.h"
#include "tests/documents/QLM3CompteFixture.h"
#include "tests/documents/QLMCrashHarness.h"

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <stdio.h>
#include <cstring>
#include <random>

namespace fs = std::filesystem;

namespace {

class CopyToFile : public QLM3CompteTest {
protected:
    // Operations over two years with sub-operations and some deleted slots.
    void Fill(QLM3Compte& compte, int count)
    {
        QLM3CompteBulkWrite bulk(compte);
        std::mt19937 random(7);
        for (int i = 0; i < count; ++i) {
            const std::string label = "Op " + std::to_string(i);
            Operation op = MakeOp(label.c_str(), double(int(random() % 20000)) / 100 - 100, uint8_t(i % 3),
                                  Day(int16_t(1 + i % 28), int16_t(1 + (i / 28) % 12), int16_t(2024 + i % 2)));
            op.Set(Operation::facture, uint32_t(0x80000000u + uint32_t(i)));
            op.SetText(Operation::noPiece, std::string_view("P" + std::to_string(i)));
            uint32_t position = 0;
            compte.AddOperation(op, position, false);
            if (i % 5 == 0)
                for (int k = 0; k < 3; ++k) {
                    Operation parent;
                    compte.ReadOperation(position, parent);
                    SousOperation s = MakeSousOp(parent, double(k + 1));
                    uint32_t sp = 0;
                    compte.AddSousOperation(position, s, sp);
                }
            if (i % 17 == 3)
                compte.DeleteOperation(position);
        }
        Categorie cat;
        InitCategorie(cat);
        Str255 name;
        compte.GetCategoriesSet()->AddResource(300, CPSetPString(name, "Loisirs"), &cat, int32_t(sizeof(cat)));
    }

    // Every live record, its bytes as stored past the dates the copy stamps.
    static std::vector<std::string> Records(QLM3Compte& compte)
    {
        std::vector<std::string> out;
        Operation op;
        uint32_t position = 0;
        auto bytes = [](const void* record, size_t size) {
            std::string text(static_cast<const char*>(record), size);
            return text.substr(14); // from the data id on: the creation and modification stamps differ
        };
        for (bool more = compte.GetFirstOperation(op, position); more; more = compte.GetNextOperation(op, position)) {
            out.push_back(bytes(&op, sizeof op));
            SousOperation s;
            uint32_t sp = 0;
            for (bool m = compte.GetFirstSousOperation(op, s, sp); m; m = compte.GetNextSousOperation(op, s, sp))
                out.push_back(bytes(&s, sizeof s));
        }
        return out;
    }

    // The folder holds no leftover of a copy.
    void ExpectNoBuildFiles()
    {
        for (const auto& entry : fs::directory_iterator(fDir))
            EXPECT_EQ(entry.path().filename().string().find(".qlm-copy"), std::string::npos) << entry.path();
    }
};

TEST_F(CopyToFile, TheCopyEqualsItsSourceFieldByFieldAndSyncsEachFileAtMostThreeTimes)
{
    auto source = Open(true);
    Fill(*source, 400);
    // The first copy also stores the source's sort orders into the source
    // (one commit of its own); the copies below find them stored.
    const uint64_t first = CPDiskSyncs::Files();
    source->CopyToFile(Spec("Avant.cpt"), DeviseCode(), 0);
    EXPECT_LE(CPDiskSyncs::Files() - first, 6u);
    for (const CPDate cut : {CPDate(0), Day(1, 1, 2025)}) {
        SCOPED_TRACE(cut);
        fs::remove(Path("Copie.cpt"));
        const uint64_t files = CPDiskSyncs::Files(), folders = CPDiskSyncs::Folders();
        source->CopyToFile(Spec("Copie.cpt"), DeviseCode(), cut);
        // The data fork once; the resources at their creation, then in one
        // commit (two syncs); the folder at the creation and at each rename.
        EXPECT_LE(CPDiskSyncs::Files() - files, 4u);
        EXPECT_LE(CPDiskSyncs::Folders() - folders, 4u);
        ExpectNoBuildFiles();
        presenter.asked.clear();
        auto copy = Open(false, "Copie.cpt");
        EXPECT_TRUE(presenter.asked.empty()) << presenter.asked.front();
        std::vector<std::string> expected = Records(*source);
        if (cut != 0) {
            // The records of operations dated before the cut are in the history area.
            std::vector<std::string> after;
            Operation op;
            uint32_t position = 0;
            for (bool more = source->GetFirstOperation(op, position); more;
                 more = source->GetNextOperation(op, position)) {
                if (op.Get(Operation::date) < cut)
                    continue;
                after.push_back(std::string(reinterpret_cast<const char*>(&op), sizeof op).substr(14));
                SousOperation s;
                uint32_t sp = 0;
                for (bool m = source->GetFirstSousOperation(op, s, sp); m;
                     m = source->GetNextSousOperation(op, s, sp))
                    after.push_back(std::string(reinterpret_cast<const char*>(&s), sizeof s).substr(14));
            }
            expected = after;
        }
        std::vector<std::string> got = Records(*copy);
        std::sort(expected.begin(), expected.end());
        std::sort(got.begin(), got.end());
        EXPECT_EQ(got.size(), expected.size());
        EXPECT_TRUE(got == expected);
        EXPECT_TRUE(copy->GetCategoriesSet()->HasResource(300));
        MontantSet a, b, ra, rb;
        source->GetSoldes(a);
        source->GetReport(ra);
        copy->GetSoldes(b);
        copy->GetReport(rb);
        EXPECT_NEAR((a + ra).pointe, (b + rb).pointe, 1e-6);
        EXPECT_NEAR((a + ra).prevu, (b + rb).prevu, 1e-6);
    }
}

TEST_F(CopyToFile, AFailedCopyLeavesTheTargetAsItWasAndNothingBeside)
{
    {
        auto old = Open(true, "Copie.cpt");
        Add(*old, "Ancienne", 1);
    }
    const QLMBytes data = QLMReadFile(Path("Copie.cpt"));
    const QLMBytes rsrc = QLMReadFile(Path("Copie.cpt.rsrc"));
    auto source = Open(true);
    Add(*source, "Nouvelle", 2);
    // The build name taken by a folder: the copy cannot be written there.
    fs::create_directories(Path("Copie.cpt.qlm-copy") / "x");
    EXPECT_ANY_THROW(source->CopyToFile(Spec("Copie.cpt"), DeviseCode(), 0));
    EXPECT_EQ(QLMReadFile(Path("Copie.cpt")), data);
    EXPECT_EQ(QLMReadFile(Path("Copie.cpt.rsrc")), rsrc);
}

// ---------------------------------------------------------------------------
// Killed during the copy

TEST_F(CopyToFile, AProcessKilledDuringACopyLeavesTheTargetAsItWasAbsentOrWhole)
{
    {
        auto source = Open(true);
        Fill(*source, 120);
    }
    std::vector<std::string> sourceRecords;
    {
        auto source = Open(false);
        sourceRecords = Records(*source);
    }
    std::sort(sourceRecords.begin(), sourceRecords.end());
    // The target holds an older copy of one operation.
    auto writeOld = [&] {
        for (const std::string& file : QLMBuiltCopy::FilesOf(Path("Copie.cpt").string()))
            fs::remove(file);
        auto old = Open(true, "Copie.cpt");
        Add(*old, "Ancienne", 1);
    };
    auto run = [&](int delay, bool& killed) {
        int exitCode = 0;
        return QLMRunKilledChild(
            [&](const std::function<void()>& report) {
                auto source = Open(false);
                source->CopyToFile(Spec("Copie.cpt"), DeviseCode(), 0);
                report();
            },
            delay, killed, exitCode);
    };
    // How long a whole copy takes, so that the kills fall all along it.
    writeOld();
    const auto t0 = std::chrono::steady_clock::now();
    bool killed = false;
    ASSERT_EQ(run(0, killed), 1u);
    const int span = int(std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - t0).count());
    std::mt19937 random(11);
    int absent = 0, before = 0, whole = 0;
    for (int point = 0; point < 200 && !HasFatalFailure(); ++point) {
        SCOPED_TRACE(point);
        writeOld();
        const size_t done = run(1 + int(random() % uint32_t(span + span / 5)), killed);
        if (!fs::exists(Path("Copie.cpt"))) {
            ++absent;
            continue;
        }
        presenter.asked.clear();
        auto copy = Open(false, "Copie.cpt");
        EXPECT_TRUE(presenter.asked.empty());
        std::vector<std::string> records = Records(*copy);
        if (records.size() == 1 && done == 0) {
            EXPECT_EQ(Contents(*copy), std::vector<std::string>{"Ancienne 1"});
            ++before;
            continue;
        }
        std::sort(records.begin(), records.end());
        EXPECT_TRUE(records == sourceRecords) << records.size() << " records of " << sourceRecords.size();
        ++whole;
    }
    std::cout << "[ crash    ] copy of " << span << " us killed at 200 points: target as before " << before
              << ", absent " << absent << ", whole " << whole << "\n";
    EXPECT_GT(whole, 0);
    EXPECT_GT(before, 0);
}

// ---------------------------------------------------------------------------
// Killed during a new history

// What the child does before each disk sync and each rename: its write steps.
std::function<void()> gOnSync;
void OnSync()
{
    if (gOnSync)
        gOnSync();
}

} // namespace

// Every rename of the process passes here first (the file moves' own calls
// included), so that the child can die between two renames.
extern "C" int rename(const char* from, const char* to)
{
    OnSync();
    return ::renameat(AT_FDCWD, from, AT_FDCWD, to);
}

namespace {

TEST_F(CopyToFile, AProcessKilledAtAnyStepOfANewHistoryLeavesTheOldOrTheNewAccount)
{
    const CPDate cut = Day(1, 3, 2025);
    {
        auto compte = Open(true);
        Add(*compte, "Janvier", 100);
        Operation mars = MakeOp("Mars", 20, kOpEngage, Day(10, 3, 2025));
        uint32_t position = 0;
        compte->AddOperation(mars, position, false);
        Operation janvier;
        compte->GetFirstOperation(janvier, position);
        janvier.Set(Operation::date, Day(10, 1, 2025));
        compte->ChangeOperation(position, janvier);
    }
    const QLMBytes oldData = QLMReadFile(Path());
    const QLMBytes oldSide = QLMReadFile(Path().string() + ".rsrc");
    const std::string dataPath = Path().string(), sidePath = dataPath + ".rsrc";
    auto fileId = [](const std::string& path) {
        struct stat info {};
        return ::stat(path.c_str(), &info) == 0 ? info.st_ino : ino_t(0);
    };
    // The old files written afresh; their identities, which a rename replaces.
    auto restore = [&] {
        std::vector<fs::path> files;
        for (const auto& entry : fs::directory_iterator(fDir))
            files.push_back(entry.path());
        for (const fs::path& file : files)
            fs::remove(file);
        QLMWriteFile(Path(), oldData);
        QLMWriteFile(sidePath, oldSide);
        return std::pair{fileId(dataPath), fileId(sidePath)};
    };
    // stopAt 0: every step reported; else the child dies before that step.
    auto run = [&](int stopAt, bool& killed) {
        int exitCode = 0;
        return QLMRunKilledChild(
            [&](const std::function<void()>& report) {
                int steps = 0;
                gOnSync = [&] {
                    if (stopAt == 0)
                        report();
                    else if (++steps == stopAt)
                        ::raise(SIGKILL);
                };
                CPDiskSyncs::SetObserver(OnSync);
                ClosingContainer closing;
                closing.held = std::make_unique<QLM3Compte>(&closing, &group, QLMFileTotauxFactory(), Spec());
                closing.held->OpenFile(false, true);
                closing.held->SetHistoriqueDate(cut);
                CPDiskSyncs::SetObserver(nullptr);
            },
            0, killed, exitCode);
    };
    restore();
    bool killed = false;
    const int steps = int(run(0, killed));
    ASSERT_FALSE(killed);
    ASSERT_GT(steps, 4);
    {
        auto whole = Open(false);
        ASSERT_EQ(whole->GetHistoriqueDate(), cut);
        EXPECT_EQ(Contents(*whole), std::vector<std::string>{"Mars 20"});
    }
    int before = 0, after = 0;
    for (int stopAt = 1; stopAt <= steps + 1 && !HasFatalFailure(); ++stopAt) {
        SCOPED_TRACE(stopAt);
        const auto [oldDataId, oldSideId] = restore();
        run(stopAt, killed);
        EXPECT_EQ(killed, stopAt <= steps);
        // What an opening finds, once it has finished a cut-short replacement:
        // both forks the old ones, or both replaced.
        QLM3Compte::FinishReplacement(Spec());
        const bool oldData = fileId(dataPath) == oldDataId;
        EXPECT_EQ(oldData, fileId(sidePath) == oldSideId);
        presenter.asked.clear();
        auto reopened = Open(false);
        EXPECT_TRUE(presenter.asked.empty());
        if (oldData) {
            EXPECT_EQ(reopened->GetHistoriqueDate(), 0u);
            EXPECT_EQ(Contents(*reopened), (std::vector<std::string>{"Janvier 100", "Mars 20"}));
            ++before;
        } else {
            EXPECT_EQ(reopened->GetHistoriqueDate(), cut);
            EXPECT_EQ(Contents(*reopened), std::vector<std::string>{"Mars 20"});
            ++after;
        }
    }
    std::cout << "[ crash    ] new history killed before each of its " << steps << " renames and syncs: old " << before
              << ", new " << after << "\n";
    EXPECT_GT(before, 0);
    EXPECT_GT(after, 1);
}

} // namespace
