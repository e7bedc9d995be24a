// Workstations as child processes over their company files and one shared
// folder, each killed at a seeded disk sync of its cycle and started again:
// every station ends with every third party and document of the others, each
// once: a change on disk whose event the kill kept from the journal is told
// at the next start, a received document added before the kill is not added
// again.
#include "storage/CPFileStream.h"
#include "tests/core/CPTestAlerts.h"
#include "tests/documents/QLMCrashHarness.h"
#include "tests/sync/QLMSyncFixture.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <map>
#include <random>
#include <set>

namespace file_qlm_pro_user_sync_crash_test {

using Sync = QLMProUserFolderSynchronizer;

// The child dies at this sync (0: never).
int gKillAt = 0;
int gSyncs = 0;

void CountSync()
{
    if (++gSyncs == gKillAt)
        ::raise(SIGKILL);
}

struct Presenter : CPRecordingPresenter {
    bool AskOkCancel(ConstStringPtr message) override
    {
        asked.emplace_back(CPPStringView(message));
        return true;
    }
};

class QLMSyncCrash : public QLMSyncTest {
protected:
    // One workstation's run in a child: it opens (receiving), makes its
    // changes, then runs "Synchronisation" and closes.
    bool RunStation(int base, std::vector<int> peers, int killAt, const std::function<void(QLM3UserPreferences&)>& work)
    {
        bool killed = false;
        int exitCode = 0;
        QLMRunKilledChild(
            [&](const std::function<void()>&) {
                // A company file reopened after a kill may ask to be
                // repaired (its count of documents lags): the user agrees;
                // the synchronisation's question is declined.
                Presenter answers;
                answers.answer = false;
                gSyncs = 0;
                gKillAt = killAt;
                CPDiskSyncs::SetObserver(&CountSync);
                auto group = OpenStation(base, peers);
                work(*group);
                group->DoCommand(2400);
                group.reset();
                CPDiskSyncs::SetObserver(nullptr);
            },
            0, killed, exitCode);
        EXPECT_EQ(exitCode, killed ? -1 : 0);
        return killed;
    }

    static std::multiset<std::string> Numbers(QLM3UserPreferences& group)
    {
        std::multiset<std::string> out;
        FactureHeader header;
        uint32_t id = 0;
        for (bool more = group.GetFirstFactureHeader(header, id); more; more = group.GetNextFactureHeader(header, id))
            out.insert(std::string(header.TextView(FactureHeader::numero)));
        return out;
    }
    static std::multiset<std::string> TiersNames(QLM3UserPreferences& group)
    {
        const std::vector<std::string> names = Names(group.GetTiersSet());
        return {names.begin(), names.end()};
    }
};

TEST_F(QLMSyncCrash, TwoSendersAndAReceiverKilledAtSeededSyncsLoseAndRepeatNothing)
{
    // Each station made once, with its settings.
    OpenStation(3, {7}).reset();
    OpenStation(4, {7}).reset();
    OpenStation(7, {3, 4}).reset();
    // Seed 1 kills a sender between a change and its event, which the
    // journal alone would lose.
    std::mt19937 random(std::getenv("QLM_SYNC_SEED") ? std::atoi(std::getenv("QLM_SYNC_SEED")) : 1);
    int kills = 0;
    // QLM_SYNC_ROUNDS and QLM_SYNC_SEED run other walks by hand.
    const int rounds = std::getenv("QLM_SYNC_ROUNDS") ? std::atoi(std::getenv("QLM_SYNC_ROUNDS")) : 4;
    for (int round = 0; round < rounds && !HasFailure(); ++round) {
        for (int base : {3, 4}) {
            const int killAt = 1 + int(random() % 45);
            kills += RunStation(base, {7}, killAt, [&](QLM3UserPreferences& group) {
                const std::string stem = std::to_string(base) + "-" + std::to_string(round);
                AddTiers(group, "Tiers " + stem + "a");
                AddTiers(group, "Tiers " + stem + "b");
                QLMUserFacture f = MakeFacture(("F" + stem).c_str(), "Client", {10.0 + round});
                uint32_t position = 0;
                group.StoreNewFacture(f, position, false);
            });
        }
        kills += RunStation(7, {3, 4}, 1 + int(random() % 60), [](QLM3UserPreferences&) {});
    }
    // Every station run again to its end, twice, for what the last kills left.
    for (int i = 0; i < 2; ++i)
        for (int base : {3, 4, 7})
            EXPECT_FALSE(RunStation(base, base == 7 ? std::vector<int>{3, 4} : std::vector<int>{7}, 0,
                                    [](QLM3UserPreferences&) {}));
    EXPECT_GE(kills, rounds);
    // Every station ends with the third parties and documents of all three,
    // each once.
    auto a = OpenStation(3, {7});
    auto c = OpenStation(4, {7});
    auto b = OpenStation(7, {3, 4});
    auto once = [](const std::multiset<std::string>& all) { return std::set<std::string>(all.begin(), all.end()); };
    const std::multiset<std::string> tiers = TiersNames(*b);
    const std::multiset<std::string> numbers = Numbers(*b);
    EXPECT_EQ(once(tiers).size(), tiers.size());
    EXPECT_EQ(once(numbers).size(), numbers.size());
    EXPECT_GE(tiers.size(), size_t(2 * rounds));
    for (QLM3UserPreferences* station : {a.get(), c.get()}) {
        EXPECT_EQ(TiersNames(*station), tiers);
        const std::multiset<std::string> own = Numbers(*station);
        EXPECT_EQ(own, numbers);
    }
    // Whatever the kills left reads as an event file, the ones under "." names too.
    ExpectEventFilesRead();
    std::cout << "[ crash    ] stations killed: " << kills << ", documents received: " << numbers.size() << "\n";
}

// A received file whose record and document events are applied together
// (one write of their relays, one commit of the company file, the documents'
// blocks synced together, then the position), the receiver killed at each of
// its syncs in turn and started again: it ends with each record and document
// once and its last data, and relays each event once.
TEST_F(QLMSyncCrash, AReceiverKilledInsideABatchOfEventsAppliesAndRelaysEachOnce)
{
    constexpr int kRecords = 8;
    // Each document's number and its last lines; the last one with a note.
    const std::map<std::string, std::vector<double>> kDocuments = {
        {"F-1", {99.0, 98.0}}, {"F-2", {97.0}}, {"F-3", {30.0, 31.0, 32.0}}};
    OpenStation(7, {3, 4}).reset();
    {
        auto a = OpenStation(3, {7});
        CPResourceSet& set = *a->GetTiersSet();
        std::vector<ResID> ids;
        for (int i = 1; i <= kRecords; ++i)
            ids.push_back(AddTiers(*a, "Lot " + std::to_string(i)));
        // Each record changed after its addition: replayed out of order, the first data would win.
        for (ResID id : ids) {
            UserTiers tiers;
            set.TryReadResource(id, &tiers, int32_t(sizeof tiers));
            tiers.SetText(UserTiers::telephone, std::string_view("M-2"));
            set.WriteResource(id, &tiers, int32_t(sizeof tiers));
        }
        // Documents added, two of them changed, one given a note.
        std::map<std::string, uint32_t> positions;
        for (const auto& [number, prices] : kDocuments) {
            QLMUserFacture f = MakeFacture(number.c_str(), "Lot 1", {1.0});
            a->StoreNewFacture(f, positions[number], false);
        }
        for (const char* number : {"F-1", "F-2"})
            a->SaveFacture(positions[number], MakeFacture(number, "Lot 1", kDocuments.at(number)));
        QLMUserFacture last = MakeFacture("F-3", "Lot 1", kDocuments.at("F-3"));
        a->SaveFacture(positions["F-3"], last);
        QLMSmallNoteInfos infos;
        InitQLMSmallNoteInfos(infos);
        EXPECT_TRUE(a->SetSmallNote(kQLMNoteFacture, int32_t(positions["F-3"]), 0, {"Note du lot", {}}, infos));
        a->DoCommand(2400);
    }
    // The receiver's folder and the shared one as the sender left them, put
    // back before each kill.
    namespace fs = std::filesystem;
    const fs::path saved = fDir / "avant";
    fs::create_directories(saved);
    fs::copy(Station(7), saved / "poste7", fs::copy_options::recursive);
    fs::copy(Shared(), saved / "partage", fs::copy_options::recursive);
    int events = 0;
    for (const auto& e : fs::recursive_directory_iterator(saved / "partage"))
        if (e.is_regular_file()) {
            const std::string bytes = Read(e.path());
            for (size_t at = bytes.find("<ORIGIN_BASE_ID>3<"); at != std::string::npos;
                 at = bytes.find("<ORIGIN_BASE_ID>3<", at + 1))
                ++events;
        }
    EXPECT_GT(events, 2 * kRecords + 5);
    int runs = 0;
    for (int killAt = 1; killAt < 200 && !HasFailure(); ++killAt, ++runs) {
        SCOPED_TRACE("killed at sync " + std::to_string(killAt));
        fs::remove_all(Station(7));
        fs::remove_all(Shared());
        fs::copy(saved / "poste7", Station(7), fs::copy_options::recursive);
        fs::copy(saved / "partage", Shared(), fs::copy_options::recursive);
        const bool killed = RunStation(7, {3, 4}, killAt, [](QLM3UserPreferences&) {});
        if (killed) {
            EXPECT_FALSE(RunStation(7, {3, 4}, 0, [](QLM3UserPreferences&) {}));
        }
        auto b = OpenStation(7, {3, 4});
        CPResourceSet& set = *b->GetTiersSet();
        std::map<std::string, int> seen;
        for (int16_t i = 1, n = set.CountResources(); i <= n; ++i) {
            const ResID id = set.GetIdAtIndex(i);
            Str255 name;
            set.GetResourceName(id, name);
            UserTiers tiers;
            set.TryReadResource(id, &tiers, int32_t(sizeof tiers));
            const std::string text = CPPStringToUTF8String(name);
            ++seen[text];
            if (text.starts_with("Lot ")) {
                EXPECT_EQ(tiers.TextView(UserTiers::telephone), "M-2") << text;
            }
        }
        for (int i = 1; i <= kRecords; ++i)
            EXPECT_EQ(seen["Lot " + std::to_string(i)], 1) << "Lot " << i;
        std::map<std::string, int> documents;
        FactureHeader header;
        uint32_t position = 0;
        for (bool more = b->GetFirstFactureHeader(header, position); more;
             more = b->GetNextFactureHeader(header, position)) {
            QLMUserFacture f;
            b->ReadFacture(position, f);
            const std::string number(f.header.TextView(FactureHeader::numero));
            ++documents[number];
            std::vector<double> prices;
            for (const LigneFacture& l : f.lignes)
                prices.push_back(l.Get(LigneFacture::pu));
            EXPECT_EQ(prices, kDocuments.at(number)) << number;
            QLMSmallNoteText note;
            QLMSmallNoteInfos noteInfos;
            b->GetSmallNote(kQLMNoteFacture, int32_t(position), 0, note, noteInfos);
            EXPECT_EQ(note.text, number == "F-3" ? "Note du lot" : "") << number;
        }
        for (const auto& [number, prices] : kDocuments)
            EXPECT_EQ(documents[number], 1) << number;
        // Every journal of the receiver once (by name; a "." name is a copy
        // not yet made): the events of 3 relayed in them once each.
        std::map<std::string, std::string> journals;
        for (const auto& e : fs::recursive_directory_iterator(SyncDir(7) / "Émission"))
            if (e.is_regular_file() && !e.path().filename().string().starts_with(".") &&
                (e.path().filename() == "Journal.xmd" || e.path().filename().string().find("_07_00_") != std::string::npos))
                journals[e.path().filename().string()] = Read(e.path());
        int relayed = 0;
        for (const auto& [name, bytes] : journals)
            for (size_t at = bytes.find("<ORIGIN_BASE_ID>3<"); at != std::string::npos;
                 at = bytes.find("<ORIGIN_BASE_ID>3<", at + 1))
                ++relayed;
        EXPECT_EQ(relayed, events);
        if (!killed)
            break;
    }
    EXPECT_GT(runs, 5);
    std::cout << "[ crash    ] receiver runs killed inside the batch and after: " << runs << "\n";
}

} // namespace file_qlm_pro_user_sync_crash_test
