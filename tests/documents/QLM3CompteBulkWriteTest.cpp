// Bulk writes of an account file: synced once when the holder ends, with
// every change on disk then; outside a holder every write is synced.
#include "storage/CPFileStream.h"
#include "tests/core/CPForkedRun.h"
#include "tests/core/CPProcessIO.h"
#include "tests/documents/QLM3CompteFixture.h"

#include <algorithm>
#include <csignal>
#include <ctime>
#include <functional>
#include <optional>
#include <set>
#include <sys/wait.h>

namespace {

class SyncCounting : public QLM3Compte {
public:
    using QLM3Compte::QLM3Compte;
    int syncs = 0;

protected:
    void SyncDataFork() override
    {
        ++syncs;
        QLM3Compte::SyncDataFork();
    }
};

TEST_F(QLM3CompteTest, BulkWriteSyncsOnceWhenItEndsAndEntrySyncsEveryWrite)
{
    { auto created = Open(true); }
    SyncCounting compte(&container, &group, QLMFileTotauxFactory(), Spec());
    compte.OpenFile(false, true);
    compte.syncs = 0;
    Add(compte, "Seule", 1);
    EXPECT_GE(compte.syncs, 2); // the slot, then the header
    compte.syncs = 0;
    {
        QLM3CompteBulkWrite bulk(compte);
        {
            QLM3CompteBulkWrite inner(compte); // nested: the outer one syncs
            for (int i = 0; i < 50; ++i)
                Add(compte, "Lot", i);
        }
        EXPECT_EQ(compte.syncs, 0);
        bulk.End();
        EXPECT_EQ(compte.syncs, 1);
    }
    EXPECT_EQ(compte.syncs, 1);
    compte.syncs = 0;
    Add(compte, "Apres", 2);
    EXPECT_GE(compte.syncs, 2);
}

TEST_F(QLM3CompteTest, BulkWriteLosesNothingOnceItEnded)
{
    { auto created = Open(true); }
    // A child adds a batch in a holder, reports when the holder ended, and
    // is killed before it closes the account.
    const pid_t pid = CPForkForTest();
    if (pid == 0) {
        try {
            QLM3Compte compte(&container, &group, QLMFileTotauxFactory(), Spec());
            compte.OpenFile(false, true);
            {
                QLM3CompteBulkWrite bulk(compte);
                for (int i = 0; i < 500; ++i)
                    Add(compte, "Lot", i);
            }
            ::raise(SIGKILL);
        } catch (...) {
            ::_exit(4);
        }
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    auto compte = Open(false);
    EXPECT_EQ(compte->GetOperationCount(), 500);
    EXPECT_TRUE(presenter.asked.empty());
    const auto contents = Contents(*compte);
    ASSERT_EQ(contents.size(), 500u);
    EXPECT_EQ(contents.back(), "Lot 499");
}

// The same changes made inside a holder and written through leave the same
// file: the holder's gathered writes (runs of slots, changes over them and
// over slots sent already, the header after each change) reach the file in
// their order.
TEST_F(QLM3CompteTest, ABulksGatheredWritesLeaveTheFileTheWritesThroughLeave)
{
    auto run = [&](const std::string& name, bool bulk) {
        auto compte = Open(true, name);
        std::optional<QLM3CompteBulkWrite> holder;
        if (bulk)
            holder.emplace(*compte);
        std::vector<uint32_t> positions;
        std::set<uint32_t> deleted;
        for (int i = 0; i < 400; ++i) {
            positions.push_back(Add(*compte, "Lot", i));
            if (i % 7 == 6) {
                // The one before (still held) or one long sent.
                const uint32_t at = positions[size_t(i % 14 == 6 ? i - 1 : i / 3)];
                if (!deleted.count(at)) {
                    Operation op;
                    compte->ReadOperation(at, op);
                    op.Set(Operation::montant, op.Get(Operation::montant) + 1000);
                    compte->ChangeOperation(at, op);
                }
            }
            if (i % 11 == 10) {
                deleted.insert(positions[size_t(i / 2)]);
                compte->DeleteOperation(positions[size_t(i / 2)]);
            }
            if (i % 13 == 12) {
                Operation op;
                compte->ReadOperation(positions.back(), op);
                SousOperation s = MakeSousOp(op, 5);
                uint32_t sp = 0;
                compte->AddSousOperation(positions.back(), s, sp);
            }
        }
        if (holder)
            holder->End();
        return std::make_pair(QLMReadFile(Path(name)), Contents(*compte));
    };
    // The stamps are the clock's seconds: both runs within one second.
    for (int attempt = 0;; ++attempt) {
        const std::time_t start = std::time(nullptr);
        const auto through = run("Direct.cpt", false);
        const auto gathered = run("Lot.cpt", true);
        if (std::time(nullptr) != start && attempt < 5)
            continue;
        EXPECT_EQ(gathered.first, through.first);
        EXPECT_EQ(gathered.second, through.second);
        ASSERT_EQ(through.second.size(), 400u - 36u);
        break;
    }
    auto reopened = Open(false, "Lot.cpt");
    EXPECT_TRUE(presenter.asked.empty());
    EXPECT_EQ(reopened->GetOperationCount(), 400 - 36);
}

// The process's write calls so far.
uint64_t WriteCalls() { return CPProcessIO("syscw:"); }

// Sub-operations a bulk adds under operations spread through the file: the
// parents changed again and again and the slots appended go to the file in
// a few calls, not two a sub-operation (each of which, in a large file kept
// in large blocks of pages, costs the system more the larger the file), and
// the file holds every one of them once it is opened again.
TEST_F(QLM3CompteTest, ABulksSubOperationsUnderSpreadOperationsReachTheFileInAFewWrites)
{
    std::vector<uint32_t> positions;
    {
        auto compte = Open(true);
        QLM3CompteBulkWrite bulk(*compte);
        for (int i = 0; i < 2000; ++i)
            positions.push_back(Add(*compte, "Op", i));
    }
    std::vector<std::string> expected;
    {
        auto compte = Open(false);
        const uint64_t before = WriteCalls();
        {
            QLM3CompteBulkWrite bulk(*compte);
            for (int i = 0; i < 400; ++i) {
                const uint32_t at = positions[size_t(i % 40) * 50];
                Operation op;
                compte->ReadOperation(at, op);
                SousOperation s = MakeSousOp(op, i);
                uint32_t sp = 0;
                compte->AddSousOperation(at, s, sp);
            }
        }
        EXPECT_LE(WriteCalls() - before, 10u);
        expected = Contents(*compte);
    }
    auto reopened = Open(false);
    EXPECT_TRUE(presenter.asked.empty());
    EXPECT_EQ(Contents(*reopened), expected);
    EXPECT_EQ(expected[50], "Op 50 [1] [41] [81] [121] [161] [201] [241] [281] [321] [361]");
}

// A bulk over an account larger than what it may hold writes its changes
// once. Runs a few slots apart go as one write of the memory copy, up to the
// whole data: a bulk that sent what it holds each time it held a fixed size
// wrote a large account's file again and again, the more the larger it was.
TEST_F(QLM3CompteTest, ABulksChangesAllOverALargeAccountReachTheFileOnce)
{
    constexpr size_t kOperations = 20000; // 5 MB of slots, more than a bulk held before
    std::vector<uint32_t> positions;
    {
        auto compte = Open(true);
        QLM3CompteBulkWrite bulk(*compte);
        for (size_t i = 0; i < kOperations; ++i)
            positions.push_back(Add(*compte, "Op", int(i)));
    }
    auto compte = Open(false);
    const uint64_t before = CPProcessIO("wchar:");
    {
        QLM3CompteBulkWrite bulk(*compte);
        // Half the operations, each once, in an order all over the file.
        for (size_t i = 0; i < kOperations / 2; ++i) {
            const uint32_t at = positions[i * 7919 % kOperations];
            Operation op;
            compte->ReadOperation(at, op);
            SousOperation s = MakeSousOp(op, int(i));
            uint32_t sp = 0;
            compte->AddSousOperation(at, s, sp);
        }
    }
    EXPECT_LE(CPProcessIO("wchar:") - before, std::filesystem::file_size(Path()));
    const auto expected = Contents(*compte);
    compte.reset();
    EXPECT_TRUE(presenter.asked.empty());
    EXPECT_EQ(Contents(*Open(false)), expected);
}

} // namespace

namespace {

// An account opened and closed without a change writes nothing and makes
// the disk wait for nothing: its trailer stays on the file through the
// session, the settings and the totals cache are as they were.
TEST_F(QLM3CompteTest, AnUnchangedAccountWritesAndSyncsNothing)
{
    {
        auto created = Open(true);
        for (int i = 0; i < 20; ++i)
            Add(*created, "Op", i);
        Categorie cat;
        InitCategorie(cat);
        Str255 name;
        created->GetCategoriesSet()->AddResource(200, CPSetPString(name, "Loisirs"), &cat, int32_t(sizeof(cat)));
    }
    { auto once = Open(false); } // its settings and cache as closing writes them
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        const QLMBytes bytes = QLMReadFile(Path());
        const auto written = std::filesystem::last_write_time(Path());
        const uint64_t before = CPDiskSyncs::Files();
        auto compte = Open(false);
        EXPECT_EQ(CPDiskSyncs::Files() - before, 0u);
        EXPECT_EQ(Totaux(*compte).reads, 1); // the cache of the last closing was read
        EXPECT_EQ(QLMReadFile(Path()), bytes);
        const uint64_t opened = CPDiskSyncs::Files();
        compte.reset();
        EXPECT_EQ(CPDiskSyncs::Files() - opened, 0u);
        EXPECT_EQ(QLMReadFile(Path()), bytes);
        EXPECT_EQ(std::filesystem::last_write_time(Path()), written);
    }
}

// What the file held before each write and each sync a closing asks for.
struct ClosingSteps {
    static inline std::filesystem::path path;
    static inline std::vector<std::pair<char, QLMBytes>>* steps = nullptr;
    static void Sync() { steps->push_back({'s', QLMReadFile(path)}); }
    static void Change() { steps->push_back({'w', QLMReadFile(path)}); }
};

bool HeaderSaysDue(const QLMBytes& file)
{
    const uint32_t reloaded = QLMBigLong(file, 366);
    return file[364] != 0 || CPDate(reloaded + 30 * 86400) < CPGetCurrentDate();
}

// An opening whose totals are due (thirty days on, or the reload flag set)
// recomputes them and still writes and syncs nothing: the header keeps
// saying they are due, beside the cache the file holds. The closing writes
// its cache, waits for it, and only then the header saying it is current.
// A crash before the closing (the file as it was while open) leaves a file
// whose next opening recomputes again, never taking the old cache.
TEST_F(QLM3CompteTest, ADueRecomputeWritesNothingUntilTheClosingHasItsCacheOnDisk)
{
    {
        auto created = Open(true);
        for (int i = 0; i < 20; ++i)
            Add(*created, "Op", i);
    }
    { auto once = Open(false); }
    const size_t slots = 512 + 20 * QLM3Compte::kSlotSize;
    const struct {
        const char* what;
        std::function<void(QLMBytes&)> due;
        uint64_t closingSyncs; // the new cache written over the old one, before the header
    } cases[] = {
        {"thirty-one days on",
         [](QLMBytes& b) { QLMPutBigLong(b, 366, uint32_t(CPGetCurrentDate() - 31 * 86400)); }, 1}, // lastReloadDate
        {"the reload flag, beside a cache that no longer holds",
         [&](QLMBytes& b) {
             b[364] = 1;
             b[b.size() - 9] ^= 0x5A;
         },
         1},
        {"no cache on the file", [&](QLMBytes& b) { b.resize(slots); }, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QLMBytes bytes = QLMReadFile(Path());
        c.due(bytes);
        QLMWriteFile(Path(), bytes);
        for (const bool crash : {true, false}) {
            SCOPED_TRACE(crash ? "a crash before the closing" : "closed");
            const uint64_t before = CPDiskSyncs::Files();
            auto compte = Open(false);
            EXPECT_EQ(Totaux(*compte).recomputes, 1);
            EXPECT_EQ(Totaux(*compte).reads, 0);
            EXPECT_EQ(CPDiskSyncs::Files() - before, 0u);
            EXPECT_EQ(QLMReadFile(Path()), bytes);
            const QLMBytes whileOpen = QLMReadFile(Path());
            const uint64_t opened = CPDiskSyncs::Files();
            std::vector<std::pair<char, QLMBytes>> steps;
            ClosingSteps::path = Path();
            ClosingSteps::steps = &steps;
            const auto sync = CPDiskSyncs::SetObserver(&ClosingSteps::Sync);
            const auto change = CPDiskSyncs::SetChangeObserver(&ClosingSteps::Change);
            compte.reset();
            CPDiskSyncs::SetObserver(sync);
            CPDiskSyncs::SetChangeObserver(change);
            EXPECT_EQ(CPDiskSyncs::Files() - opened, c.closingSyncs);
            // The header stops saying the totals are due only in a write after a sync that followed the
            // cache's last write over an older one: whatever a crash keeps of the writes since, it never
            // vouches for an old cache, nor for one mixed with it.
            steps.push_back({'.', QLMReadFile(Path())});
            bool synced = true;
            for (size_t i = 0; i + 1 < steps.size(); ++i) {
                const QLMBytes& before = steps[i].second;
                const QLMBytes& after = steps[i + 1].second;
                if (steps[i].first == 's')
                    synced = true;
                if (steps[i].first == 'w' && before.size() > slots &&
                    !std::equal(before.begin() + long(slots), before.end(), after.begin() + long(slots), after.end()))
                    synced = false;
                if (HeaderSaysDue(before) && !HeaderSaysDue(after)) {
                    EXPECT_EQ(steps[i].first, 'w') << i;
                    EXPECT_TRUE(synced) << i;
                    EXPECT_EQ(QLMBytes(after.begin() + long(slots), after.end()),
                              QLMBytes(steps.back().second.begin() + long(slots), steps.back().second.end()));
                }
            }
            EXPECT_FALSE(HeaderSaysDue(steps.back().second));
            if (crash)
                QLMWriteFile(Path(), whileOpen);
        }
        // The closing's header and cache: read, nothing recomputed, nothing written.
        const QLMBytes closed = QLMReadFile(Path());
        {
            auto compte = Open(false);
            EXPECT_EQ(Totaux(*compte).recomputes, 0);
            EXPECT_EQ(Totaux(*compte).reads, 1);
            MontantSet total;
            compte->GetSoldes(total);
            EXPECT_DOUBLE_EQ(total.engage, 190.0);
        }
        EXPECT_EQ(QLMReadFile(Path()), closed);
    }
    // A cache that does not read beside a header saying it is current, as a crash during a closing may leave
    // them (of this very second, so that the opening finds nothing of the header to change): the cache goes
    // at the opening, waited for, before a closing writes another in its place.
    QLMBytes cut = QLMReadFile(Path());
    QLMPutBigLong(cut, 366, uint32_t(CPGetCurrentDate()));
    cut.resize(cut.size() - 9);
    QLMWriteFile(Path(), cut);
    const uint64_t before = CPDiskSyncs::Files();
    {
        auto compte = Open(false);
        EXPECT_EQ(Totaux(*compte).recomputes, 1);
        EXPECT_EQ(CPDiskSyncs::Files() - before, 1u);
        EXPECT_EQ(std::filesystem::file_size(Path()), slots);
    }
    {
        auto compte = Open(false);
        EXPECT_EQ(Totaux(*compte).reads, 1);
    }
    // So does a cache the header says is current when the opening is asked to recompute.
    const uint64_t asked = CPDiskSyncs::Files();
    {
        auto compte = Open(false, "Courant.cpt", false);
        EXPECT_EQ(Totaux(*compte).recomputes, 1);
        EXPECT_EQ(CPDiskSyncs::Files() - asked, 1u);
        EXPECT_EQ(std::filesystem::file_size(Path()), slots);
    }
    auto compte = Open(false);
    EXPECT_EQ(Totaux(*compte).reads, 1);
}

} // namespace
