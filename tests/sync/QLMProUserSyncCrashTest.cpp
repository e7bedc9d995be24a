// Workstations as child processes over their company files and one shared
// folder, each killed at a seeded disk sync of its cycle and started again:
// every station ends with every third party and document of the others, each
// once: a change on disk whose event the kill kept from the journal is told
// at the next start, a received document added before the kill is not added
// again. Two workstations checked against a model of their users' changes,
// killed at every sync of a step and after seeded delays, end with exactly
// the changes the model says, each event naming who made it and who sent it.
#include "storage/CPFileStream.h"
#include "tests/core/CPTestAlerts.h"
#include "tests/documents/QLMCrashHarness.h"
#include "sync/QLMProUserSyncApplied.h"
#include "sync/QLMProUserSyncState.h"
#include "tests/sync/QLMSyncFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <execinfo.h>
#include <filesystem>
#include <map>
#include <random>
#include <set>
#include <cctype>
#include <chrono>
#include <tuple>

namespace file_qlm_pro_user_sync_crash_test {

using Sync = QLMProUserFolderSynchronizer;

// The child dies at this sync (0: never). QLM_SYNC_TRACE=N prints the stack
// of each sync of the runs killed at sync N, to find what a kill point is.
int gKillAt = 0;
int gSyncs = 0;
// A probing run notes at each kill point what the probe says of the files a
// kill there would leave.
std::function<int()> gProbe;
std::vector<int> gProbed;

void CountSync()
{
    if (gProbe)
        gProbed.push_back(gProbe());
    if (std::getenv("QLM_SYNC_TRACE") && gKillAt == std::atoi(std::getenv("QLM_SYNC_TRACE"))) {
        void* frames[40];
        const int n = ::backtrace(frames, 40);
        std::fprintf(stderr, "--- sync %d\n", gSyncs + 1);
        ::backtrace_symbols_fd(frames, n, 2);
    }
    if (++gSyncs == gKillAt)
        ::raise(SIGKILL);
}

// A company file reopened after a kill opens without a question: a stop
// alone leaves no file that asks to be repaired, nor any other question of
// that kind. Each is noted; in a child, the repair question ends it with
// status 7, any other with status 6. Given a file, the repair question is
// answered "OK" instead and a line added to the file.
struct Presenter : CPRecordingPresenter {
    explicit Presenter(bool child = true, std::filesystem::path repairs = {})
        : fChild(child), fRepairs(std::move(repairs))
    {
    }
    bool AskOkCancel(ConstStringPtr message) override
    {
        asked.emplace_back(CPPStringView(message));
        const bool repair = CPMacRomanBytesToUTF8(asked.back()) == "Le groupe de comptes Pro est endommagé, le réparer ?";
        if (repair && !fRepairs.empty()) {
            std::ofstream(fRepairs, std::ios::app) << "réparé\n";
            return true;
        }
        if (fChild)
            ::_exit(repair ? 7 : 6);
        ADD_FAILURE() << "asked " << CPMacRomanBytesToUTF8(asked.back());
        return false;
    }

private:
    bool fChild;
    std::filesystem::path fRepairs;
};

// The temporaries of files written whole ("Position.txt.XXXXXX") that a
// station's folders hold.
std::vector<std::string> Temporaries(const std::filesystem::path& station)
{
    std::vector<std::string> out;
    for (const auto& e : std::filesystem::recursive_directory_iterator(station)) {
        const std::string name = e.path().filename().string();
        for (const std::string stem : {"Position.txt.", "Appliqués.txt.", "État.txt."})
            if (name.size() == stem.size() + 6 && name.starts_with(stem))
                out.push_back(e.path().string());
    }
    return out;
}

// A read position bent after a stop: the position the stop left, and the
// received file, into the position the next run finds.
struct BentPosition {
    const char* what;
    std::function<std::string(const std::string& position, const std::string& file)> bend;
    bool readsAsItIs; // else named in the log and the file read from its start
};

// What is bent after each stop: the position's ends, the position made untrusted, the journal and
// "Appliqués.txt" cut, or the position made untrusted and the next run stopped again, after the first or the
// last stop that leaves a group unkept, or both.
enum class Bent { kEnds, kUntrusted, kCuts, kTwiceFirst, kTwiceLast, kTwice };

class QLMSyncCrash : public QLMSyncTest {
protected:
    // One workstation's run in a child: it opens (receiving), makes its
    // changes, then runs "Synchronisation" and closes; killed at a sync, or
    // after a delay.
    bool RunStation(int base, std::vector<int> peers, int killAt, const std::function<void(QLM3UserPreferences&)>& work,
                    int delayMicros = 0)
    {
        bool killed = false;
        int exitCode = 0;
        QLMRunKilledChild(
            [&](const std::function<void()>&) {
                // The synchronisation's question is declined.
                Presenter answers(true, fRepairs);
                answers.answer = false;
                gSyncs = 0;
                gKillAt = killAt;
                CPDiskSyncs::SetObserver(&CountSync);
                // Every write, rename and removal a kill point too.
                if (fEveryChange)
                    CPDiskSyncs::SetChangeObserver(&CountSync);
                gProbe = fProbe;
                gProbed.clear();
                auto group = OpenStation(base, peers);
                if (fOpeningOnly) {
                    CPDiskSyncs::SetObserver(nullptr);
                    CPDiskSyncs::SetChangeObserver(nullptr);
                }
                work(*group);
                group->DoCommand(2400);
                group.reset();
                CPDiskSyncs::SetObserver(nullptr);
                CPDiskSyncs::SetChangeObserver(nullptr);
                if (gProbe) {
                    std::ofstream probed(fDir / "probe.txt");
                    for (int value : gProbed)
                        probed << value << "\n";
                }
            },
            delayMicros, killed, exitCode);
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
    // Each document with its position, in the group's order.
    static std::vector<std::pair<uint32_t, QLMUserFacture>> Documents(QLM3UserPreferences& group)
    {
        std::vector<std::pair<uint32_t, QLMUserFacture>> out;
        FactureHeader header;
        uint32_t position = 0;
        for (bool more = group.GetFirstFactureHeader(header, position); more;
             more = group.GetNextFactureHeader(header, position)) {
            out.emplace_back(position, QLMUserFacture());
            group.ReadFacture(position, out.back().second);
        }
        return out;
    }
    // Each third party's name and telephone, in the set's order.
    static std::vector<std::pair<std::string, std::string>> Telephones(QLM3UserPreferences& group)
    {
        std::vector<std::pair<std::string, std::string>> out;
        CPResourceSet& set = *group.GetTiersSet();
        for (int16_t i = 1, n = set.CountResources(); i <= n; ++i) {
            const ResID id = set.GetIdAtIndex(i);
            Str255 name;
            set.GetResourceName(id, name);
            UserTiers tiers;
            set.TryReadResource(id, &tiers, int32_t(sizeof tiers));
            out.emplace_back(CPPStringToUTF8String(name), std::string(tiers.TextView(UserTiers::telephone)));
        }
        return out;
    }
    // Workstation 7's folder and the shared one kept in a folder, and put back from it.
    void SaveReceiver(const std::filesystem::path& into) const
    {
        std::filesystem::remove_all(into);
        std::filesystem::create_directories(into);
        for (const std::filesystem::path& from : {Station(7), Shared()})
            std::filesystem::copy(from, into / from.filename(), std::filesystem::copy_options::recursive);
    }
    void BackToReceiver(const std::filesystem::path& from) const
    {
        for (const std::filesystem::path& to : {Station(7), Shared()}) {
            std::filesystem::remove_all(to);
            std::filesystem::copy(from / to.filename(), to, std::filesystem::copy_options::recursive);
        }
    }
    void KillInsideABatch(bool sent);
    void StopAtEachEventThenBend(const std::vector<BentPosition>& forms);
    // Workstation 3's file for 7, which send makes; 7 stopped at each write, rename, removal and sync of the
    // opening that reads it, then run again from each stop with its read position in each form.
    // send: what 7 must end with (TakeUp).
    void TakeUpEachStop(const std::function<std::multiset<std::string>()>& send, Bent bent);
    // From the stop kept in from (what: which it was), its position untrusted: the run that takes it up
    // stopped at each of its changes in turn, each then taken up, the position untrusted again, to exactly
    // wanted with each of the events of 3's file relayed once.
    void StopTwice(const std::filesystem::path& from, const std::string& what, const std::string& file,
                   const std::multiset<std::string>& wanted, int& twice);
    // The workstation opened in this process, receiving as the program's opening does, then closed
    // (sending): each of its documents as "number client", each third party as "tiers name".
    std::multiset<std::string> TakeUp(int base)
    {
        Presenter answers(false, fRepairs);
        answers.answer = false;
        CPFileSpec spec;
        CPUTF8PathToFileSpec((Station(base) / "Societe.soc").string(), spec);
        QLM3UserPreferences group(Services(), spec);
        group.Open(false, false, true, false, true);
        QLMProUserFolderSynchronizer(group, true, false);
        std::multiset<std::string> out;
        for (const auto& [position, f] : Documents(group))
            out.insert(std::string(f.header.TextView(FactureHeader::numero)) + " " +
                       std::string(f.client.TextView(FactureAddress::societe)));
        for (const std::string& name : TiersNames(group))
            out.insert("tiers " + name);
        return out;
    }
    // Workstation 3's file of eight events for 7; its bytes.
    std::string SendEightEvents();
    static size_t Count(const std::string& text, const std::string& what);
    // What the workstation's journals hold, the one open and those it sent.
    std::string Relays(int base) const;
    // The kill points: the disk syncs, or every write, rename and removal as well.
    bool fEveryChange = false;
    // The kill points end with the opening (and the reading it does).
    bool fOpeningOnly = false;
    // A run with a probe writes what it says at each kill point (Probed).
    std::function<int()> fProbe;
    std::vector<int> Probed() const
    {
        std::vector<int> out;
        std::ifstream in(fDir / "probe.txt");
        for (int value; in >> value;)
            out.push_back(value);
        return out;
    }
    // After a kill, the other workstation runs before the stopped one starts again.
    bool fOtherFirst = false;
    // Where the runs note each repair question they answer "OK" (none: a repair question ends the run).
    std::filesystem::path fRepairs;
    // The third parties that "Appliqués.txt" of a reading a stop cut short
    // names as written by the group it had not kept, and that hold what that
    // group gave them.
    static std::set<ResID> AppliedBeforeStop(QLM3UserPreferences& group, const std::filesystem::path& applied)
    {
        QLMProUserSyncApplied told;
        const std::string text = CPReadWholeFile(applied.string()).value_or(std::string());
        std::set<ResID> out;
        if (!told.Read(text))
            return out;
        for (size_t at = 0; (at = text.find("\nE\t", at)) != std::string::npos; ++at) {
            const QLMProUserSyncApplied::Event* event = told.Find(uint32_t(std::strtoul(text.c_str() + at + 3, nullptr, 10)));
            if (!event || event->kept)
                continue;
            for (const QLMProUserSyncApplied::Item& item : event->items) {
                if (item.document || item.kind != QLMSyncKind::kTiers)
                    continue;
                const ResID id = ResID(uint16_t(item.id));
                bool exists = false;
                const auto now = QLMProUserSyncState::RecordOf(group, item.kind, id, exists);
                if (exists && now.digest == item.digest)
                    out.insert(id);
            }
        }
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
    for (int base : {3, 4, 7})
        EXPECT_EQ(Temporaries(Station(base)), std::vector<std::string>{}) << "station " << base;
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

// What the reading tells of each third party: the ids of the records added
// or written.
struct WrittenRecords : CPListener {
    void ListenToMessage(CPBroadcaster*, OSType code, int32_t subCode, void* data) override
    {
        if (code == kCPResourceMessage && (subCode == kRsrcMsgAdded || subCode == kRsrcMsgWritten) && data)
            ++written[*static_cast<const ResID*>(data)];
    }
    std::map<ResID, int> written;
};

// A received file whose record and document events are applied together
// (one write of their relays, one commit of the company file, the documents'
// blocks synced together, then the position), the receiver killed at each of
// its syncs in turn and started again: it ends with each record and document
// once and its last data, and relays each event once; the records that the
// stop's batch had already changed are not changed again. With sent, the
// receiver's journal is sent between the stop and the taking up of the
// reading: the relays written before the stop are found in the file it
// became, and not written again.
void QLMSyncCrash::KillInsideABatch(bool sent)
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
    int runs = 0, skipped = 0;
    for (int killAt = 1; killAt < 200 && !HasFailure(); ++killAt, ++runs) {
        SCOPED_TRACE("killed at sync " + std::to_string(killAt));
        fs::remove_all(Station(7));
        fs::remove_all(Shared());
        fs::copy(saved / "poste7", Station(7), fs::copy_options::recursive);
        fs::copy(saved / "partage", Shared(), fs::copy_options::recursive);
        const bool killed = RunStation(7, {3, 4}, killAt, [](QLM3UserPreferences&) {});
        if (killed) {
            // Taken up in this process, over the group opened without synchronising.
            CPFileSpec spec;
            CPUTF8PathToFileSpec((Station(7) / "Societe.soc").string(), spec);
            Presenter answers(false);
            answers.answer = false;
            auto group = std::make_unique<QLM3UserPreferences>(Services(), spec);
            group->Open(false, false, true, false, true);
            const std::set<ResID> applied = AppliedBeforeStop(*group, SyncDir(7) / "Réception" / "Appliqués.txt");
            skipped += int(applied.size());
            WrittenRecords told;
            group->GetTiersSet()->AddListener(&told);
            if (sent)
                QLMProUserFolderSynchronizer(*group, false, true);
            QLMProUserFolderSynchronizer(*group, true, false);
            for (ResID id : applied)
                EXPECT_EQ(told.written[id], 0) << "record " << id << " changed again";
            group.reset();
            EXPECT_FALSE(RunStation(7, {3, 4}, 0, [](QLM3UserPreferences&) {}));
            EXPECT_EQ(Temporaries(Station(7)), std::vector<std::string>{});
        }
        auto b = OpenStation(7, {3, 4});
        std::map<std::string, int> seen;
        for (const auto& [text, telephone] : Telephones(*b)) {
            ++seen[text];
            if (text.starts_with("Lot ")) {
                EXPECT_EQ(telephone, "M-2") << text;
            }
        }
        for (int i = 1; i <= kRecords; ++i)
            EXPECT_EQ(seen["Lot " + std::to_string(i)], 1) << "Lot " << i;
        std::map<std::string, int> documents;
        for (const auto& [position, f] : Documents(*b)) {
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
    // Some stops came once the batch's records were in the company file.
    EXPECT_GT(skipped, 0);
    std::cout << "[ crash    ] receiver runs killed inside the batch and after: " << runs
              << ", records found already changed when taken up: " << skipped << "\n";
}

// Three documents received in one file, the receiver stopped before each of
// its writes, renames, removals and syncs while it takes them up, then
// started again: it holds each once, opens without asking to be repaired,
// and keeps no temporary file. A stop once the batch's documents could be on
// disk, taken up again, gives ids again: whether a document is there already
// is not told by an id this reading gave again. Its own document makes the
// receiver's count more than 0, which a stop must not leave apart from the
// documents (a count of 0 is put right without a question).
TEST_F(QLMSyncCrash, AReceiverStoppedAtEachChangeWhileTakingUpDocumentsHoldsEachOnce)
{
    namespace fs = std::filesystem;
    // Numbers, clients and lines.
    const std::vector<std::tuple<std::string, std::string, std::vector<double>>> kDocuments = {
        {"XFA0901", "Crème A1", {11.0, 12.0, 13.0, 14.0}},
        {"XFA0902", "Noël A2", {21.0, 22.0, 23.0}},
        {"XFA0903", "Garçon A3", {31.0, 32.0, 33.0}}};
    fEveryChange = true;
    fOpeningOnly = true; // the opening takes the file up
    for (const bool own : {false, true}) {
        SCOPED_TRACE(own ? "the receiver holds a document of its own" : "the receiver holds no document");
        const fs::path saved = fDir / "avant";
        for (const fs::path& folder : {Station(3), Station(7), Shared(), saved})
            fs::remove_all(folder);
        fs::create_directories(Shared());
        OpenStation(7, {3}).reset();
        if (own) {
            EXPECT_FALSE(RunStation(7, {3}, 0, [&](QLM3UserPreferences& group) {
                QLMUserFacture f = MakeFacture("XFB0001", "Poste B", {1.0});
                uint32_t position = 0;
                group.StoreNewFacture(f, position, false);
            }));
        }
        EXPECT_FALSE(RunStation(3, {7}, 0, [&](QLM3UserPreferences& group) {
            for (const auto& [number, client, prices] : kDocuments) {
                const ResID tiers = AddTiers(group, client);
                QLMUserFacture f = MakeFacture(number.c_str(), CPUTF8ToMacRomanBytes(client).c_str(), prices);
                f.header.Set(FactureHeader::client, tiers);
                uint32_t position = 0;
                group.StoreNewFacture(f, position, false);
            }
        }));
        fs::create_directories(saved);
        fs::copy(Station(7), saved / "poste7", fs::copy_options::recursive);
        fs::copy(Shared(), saved / "partage", fs::copy_options::recursive);
        int stops = 0;
        for (int killAt = 1; killAt < 400 && !HasFailure(); ++killAt) {
            SCOPED_TRACE("receiver stopped at change " + std::to_string(killAt));
            fs::remove_all(Station(7));
            fs::remove_all(Shared());
            fs::copy(saved / "poste7", Station(7), fs::copy_options::recursive);
            fs::copy(saved / "partage", Shared(), fs::copy_options::recursive);
            if (!RunStation(7, {3}, killAt, [](QLM3UserPreferences&) {}))
                break;
            ++stops;
            EXPECT_FALSE(RunStation(7, {3}, 0, [](QLM3UserPreferences&) {}));
            EXPECT_EQ(Temporaries(Station(7)), std::vector<std::string>{});
            auto b = OpenStation(7, {3});
            std::map<std::string, int> held;
            for (const auto& [position, f] : Documents(*b)) {
                const std::string number(f.header.TextView(FactureHeader::numero));
                ++held[number];
                for (const auto& [wanted, client, prices] : kDocuments)
                    if (wanted == number) {
                        EXPECT_EQ(f.lignes.size(), prices.size()) << number;
                        EXPECT_EQ(CPMacRomanBytesToUTF8(std::string(f.client.TextView(FactureAddress::societe))),
                                  client);
                    }
            }
            for (const auto& [number, client, prices] : kDocuments)
                EXPECT_EQ(held[number], 1) << number;
            EXPECT_EQ(held.size(), kDocuments.size() + own);
            EXPECT_EQ(held["XFB0001"], own ? 1 : 0);
            EXPECT_EQ(b->CountFactures(), kDocuments.size() + own);
        }
        EXPECT_GT(stops, 20);
        std::cout << "[ crash    ] receiver stopped at each of its " << stops << " changes while taking up documents\n";
    }
}

// The files under root whose name begins with ".": copies of event files
// begun under such a name and never renamed into place, which no receiver
// reads and nothing removes.
std::vector<std::string> DotFiles(const std::filesystem::path& root)
{
    std::vector<std::string> out;
    for (const auto& e : std::filesystem::recursive_directory_iterator(root))
        if (e.is_regular_file() && e.path().filename().string().starts_with("."))
            out.push_back(e.path().string());
    return out;
}

// A workstation stopped before each write, rename, removal and sync of its
// run while it sends (the journal's copy for each of two destinations, the
// second one a second name for the first, then each copied into the shared
// folder), and the receiver stopped likewise while it takes its file in, each
// started again: no copy begun under a "." name is left once the next run
// ends, and the file in the shared folder is a file of its own, never another
// name for the journal that the sender archives.
TEST_F(QLMSyncCrash, AStopWhileSendingOrTakingInLeavesNoDotCopyAndTheSharedFileIsOneOfItsOwn)
{
    namespace fs = std::filesystem;
    fEveryChange = true;
    const fs::path saved = fDir / "avant";
    auto save = [&] {
        fs::remove_all(saved);
        fs::create_directories(saved);
        for (const fs::path& from : {Station(3), Station(7), Station(4), Shared()})
            fs::copy(from, saved / from.filename(), fs::copy_options::recursive);
    };
    auto restore = [&] {
        for (const fs::path& to : {Station(3), Station(7), Station(4), Shared()}) {
            fs::remove_all(to);
            fs::copy(saved / to.filename(), to, fs::copy_options::recursive);
        }
    };
    // The receiver run to its end holds what the sender holds, once.
    auto holdsOnce = [&](int base, std::vector<int> peers) {
        EXPECT_FALSE(RunStation(base, peers, 0, [](QLM3UserPreferences&) {}));
        const std::vector<std::string> sent = Names(OpenStation(3, {7, 4})->GetTiersSet());
        EXPECT_EQ(Names(OpenStation(base, peers)->GetTiersSet()), sent) << "station " << base;
    };
    OpenStation(3, {7, 4}).reset();
    OpenStation(7, {3}).reset();
    OpenStation(4, {3}).reset();
    save();
    int stops = 0;
    for (int killAt = 1; killAt < 400 && !HasFailure(); ++killAt) {
        SCOPED_TRACE("sender stopped at change " + std::to_string(killAt));
        restore();
        const bool killed = RunStation(3, {7, 4}, killAt, [](QLM3UserPreferences& group) { AddTiers(group, "Dupont"); });
        EXPECT_FALSE(RunStation(3, {7, 4}, 0, [](QLM3UserPreferences&) {}));
        for (const fs::path& root : {Station(3), Shared()})
            EXPECT_EQ(DotFiles(root), std::vector<std::string>{});
        for (const int peer : {7, 4})
            for (const std::string& name : Files(Shared() / std::to_string(peer)))
                EXPECT_EQ(fs::hard_link_count(Shared() / std::to_string(peer) / name), 1u) << name;
        if (!killed)
            break;
        ++stops;
        // What the stop left still reaches the receiver once.
        holdsOnce(7, {3});
    }
    EXPECT_GT(stops, 20);
    // The receiver stopped while it takes the file in and reads it.
    restore();
    EXPECT_FALSE(RunStation(3, {7, 4}, 0, [](QLM3UserPreferences& group) { AddTiers(group, "Dupont"); }));
    ASSERT_EQ(Files(Shared() / "7").size(), 1u);
    save();
    int receiverStops = 0;
    for (int killAt = 1; killAt < 400 && !HasFailure(); ++killAt) {
        SCOPED_TRACE("receiver stopped at change " + std::to_string(killAt));
        restore();
        const bool killed = RunStation(7, {3}, killAt, [](QLM3UserPreferences&) {});
        holdsOnce(7, {3});
        for (const fs::path& root : {Station(7), Shared()})
            EXPECT_EQ(DotFiles(root), std::vector<std::string>{});
        if (!killed)
            break;
        ++receiverStops;
    }
    EXPECT_GT(receiverStops, 20);
    std::cout << "[ crash    ] sender stopped at each of its " << stops << " changes, receiver at each of its "
              << receiverStops << "\n";
}

TEST_F(QLMSyncCrash, AReceiverKilledInsideABatchOfEventsAppliesAndRelaysEachOnce)
{
    KillInsideABatch(false);
}

TEST_F(QLMSyncCrash, AJournalSentBeforeTheReadingIsTakenUpHoldsEachRelayOnce)
{
    KillInsideABatch(true);
}

// The offset a position names, replaced.
std::string WithOffset(const std::string& position, const std::function<std::string(uint64_t)>& offset)
{
    const size_t first = position.find('\t'), second = position.find('\t', first + 1);
    if (first == std::string::npos || second == std::string::npos)
        return position;
    return position.substr(0, first + 1) +
           offset(std::strtoull(position.substr(first + 1, second - first - 1).c_str(), nullptr, 10)) +
           position.substr(second);
}

const std::vector<BentPosition>& LooseForms()
{
    static const std::vector<BentPosition> forms = {
        {"as the stop left it", [](const std::string& p, const std::string&) { return p; }, true},
        {"a CR before its line feed",
         [](const std::string& p, const std::string&) { return p.substr(0, p.size() - 1) + "\r\n"; }, true},
        {"a byte-order mark first", [](const std::string& p, const std::string&) { return "\xEF\xBB\xBF" + p; }, true},
        {"no line feed", [](const std::string& p, const std::string&) { return p.substr(0, p.size() - 1); }, true},
        {"trailing blanks", [](const std::string& p, const std::string&) { return p.substr(0, p.size() - 1) + " \t \n"; },
         true},
    };
    return forms;
}

const std::vector<BentPosition>& UntrustedForms()
{
    static const std::vector<BentPosition> forms = {
        {"a NUL in its offset",
         [](const std::string& p, const std::string&) {
             return WithOffset(p, [](uint64_t at) { return std::to_string(at).insert(1, 1, '\0'); });
         },
         false},
        {"a second line", [](const std::string& p, const std::string&) { return p + p; }, false},
        {"an offset inside an event",
         [](const std::string& p, const std::string&) {
             return WithOffset(p, [](uint64_t at) { return std::to_string(at + 5); });
         },
         false},
        {"an offset inside the header",
         [](const std::string& p, const std::string&) { return WithOffset(p, [](uint64_t) { return std::string("10"); }); },
         false},
        {"an offset past the end",
         [](const std::string& p, const std::string& file) {
             return WithOffset(p, [&](uint64_t) { return std::to_string(file.size() + 100); });
         },
         false},
    };
    return forms;
}

// Workstation 3 adds invoices XFP01 and XFP02, a third party "Tiers R1"
// renamed "Tiers R2", XFTMP added and deleted, XFP03 and XFP04, and sends.
std::string QLMSyncCrash::SendEightEvents()
{
    EXPECT_FALSE(RunStation(3, {7}, 0, [](QLM3UserPreferences& a) {
        uint32_t position = 0, temporary = 0;
        for (const char* number : {"XFP01", "XFP02"}) {
            QLMUserFacture f = MakeFacture(number, "Client", {10.0});
            a.StoreNewFacture(f, position, false);
        }
        const ResID tiers = AddTiers(a, "Tiers R1");
        a.GetTiersSet()->SetResourceName(tiers, CPPString("Tiers R2").GetPtr());
        QLMUserFacture f = MakeFacture("XFTMP", "Client", {1.0});
        a.StoreNewFacture(f, temporary, false);
        a.DeleteFacture(temporary);
        for (const char* number : {"XFP03", "XFP04"}) {
            QLMUserFacture g = MakeFacture(number, "Client", {20.0});
            a.StoreNewFacture(g, position, false);
        }
    }));
    const std::vector<std::string> sent = Files(Shared() / "7");
    EXPECT_EQ(sent.size(), 1u);
    const std::string file = sent.empty() ? std::string() : Read(Shared() / "7" / sent[0]);
    EXPECT_EQ(Count(file, "<ORIGIN_BASE_ID>3<"), 8u);
    return file;
}

size_t QLMSyncCrash::Count(const std::string& text, const std::string& what)
{
    size_t count = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++count;
    return count;
}

std::string QLMSyncCrash::Relays(int base) const
{
    std::string relayed;
    for (const auto& e : std::filesystem::recursive_directory_iterator(SyncDir(base) / "Émission"))
        if (e.is_regular_file() && !e.path().filename().string().starts_with(".") &&
            (e.path().filename() == "Journal.xmd" ||
             e.path().filename().string().find("_0" + std::to_string(base) + "_00_") != std::string::npos))
            relayed += Read(e.path());
    return relayed;
}

// A file of eight events from 3 (invoices XFP01 and XFP02, a third party
// added and renamed, XFTMP added and deleted, XFP03 and XFP04), the receiver
// stopped at each of its syncs while it takes the file in and reads it, its
// read position then bent in each form, and the next run: each invoice once,
// XFTMP gone, the third party once under its last name, each event relayed
// once. A bent position is named in the log on one line, its line ends and
// tabs escaped, and the file read from its start applies nothing twice.
void QLMSyncCrash::StopAtEachEventThenBend(const std::vector<BentPosition>& forms)
{
    namespace fs = std::filesystem;
    OpenStation(7, {3}).reset();
    const std::string file = SendEightEvents();
    ASSERT_FALSE(file.empty());
    const size_t events = 8;
    const fs::path before = fDir / "avant", stopped = fDir / "arrêté";
    SaveReceiver(before);
    // Stopped at each sync of the opening, which takes the file in and reads it.
    fOpeningOnly = true;
    // A stop inside the deletion of a document, between its header and the
    // company's count, leaves a count the opening asks to repair: answered,
    // the run goes on (a fault of the company file's deletion, not of the reading).
    fRepairs = fDir / "réparations.txt";
    const fs::path position = SyncDir(7) / "Réception" / "Position.txt";
    int stops = 0, bent = 0;
    for (int killAt = 1; killAt < 200 && !HasFailure(); ++killAt) {
        BackToReceiver(before);
        if (!RunStation(7, {3}, killAt, [](QLM3UserPreferences&) {}))
            break;
        ++stops;
        SaveReceiver(stopped);
        for (const BentPosition& form : forms) {
            SCOPED_TRACE("stopped at sync " + std::to_string(killAt) + ", the position " + form.what);
            BackToReceiver(stopped);
            const std::optional<std::string> left = CPReadWholeFile(position.string());
            // The file read to its end, the next run reads no position.
            const bool unread = !Files(SyncDir(7) / "Réception" / "À traiter").empty();
            if (left)
                std::ofstream(position, std::ios::binary | std::ios::trunc) << form.bend(*left, file);
            bent += left.has_value();
            EXPECT_FALSE(RunStation(7, {3}, 0, [](QLM3UserPreferences&) {}));
            auto b = OpenStation(7, {3});
            EXPECT_EQ(Numbers(*b), (std::multiset<std::string>{"XFP01", "XFP02", "XFP03", "XFP04"}));
            EXPECT_EQ(TiersNames(*b), std::multiset<std::string>{"Tiers R2"});
            b.reset();
            EXPECT_EQ(Count(Relays(7), "<ORIGIN_BASE_ID>3<"), events);
            bool named = false;
            for (const std::string& line : LogMessages(7)) {
                named = named || line.starts_with("Position de lecture");
                for (unsigned char c : line)
                    EXPECT_GE(c, 0x20) << line;
            }
            EXPECT_EQ(named, left && unread && !form.readsAsItIs) << Joined(LogMessages(7));
        }
    }
    EXPECT_GT(stops, 8);
    EXPECT_GT(bent, stops / 2);
    size_t repairs = 0;
    std::ifstream noted(fRepairs);
    for (std::string line; std::getline(noted, line);)
        ++repairs;
    std::cout << "[ crash    ] receiver stopped at each of its " << stops << " syncs, " << bent
              << " read positions bent, " << repairs << " repair questions after a stop inside a deletion\n";
}

class QLMSyncLoosePositions : public QLMSyncCrash {};
TEST_F(QLMSyncLoosePositions, APositionThatDiffersOnlyByItsEndsReadsAsThePositionItIsAfterAStop)
{
    StopAtEachEventThenBend(LooseForms());
}
class QLMSyncUntrustedPositions : public QLMSyncCrash {};
TEST_F(QLMSyncUntrustedPositions, APositionThatCannotBeTrustedAfterAStopHasEachEventAppliedOnce)
{
    StopAtEachEventThenBend(UntrustedForms());
}

// A stop part-way through the file from 3, then a file from 2 that is read
// first (by its name), the position bent so that it names no file: each file
// is asked whether the journal ends with its relays, and each event of both
// is applied and relayed once.
TEST_F(QLMSyncUntrustedPositions, APositionNamingNoFileLetsTheJournalTellWhichFileAStopCutShort)
{
    namespace fs = std::filesystem;
    OpenStation(7, {2, 3}).reset();
    OpenStation(2, {7}).reset();
    ASSERT_FALSE(SendEightEvents().empty());
    fOpeningOnly = true;
    fRepairs = fDir / "réparations.txt";
    const fs::path before = fDir / "avant";
    fs::create_directories(before);
    for (const fs::path& from : {Station(7), Shared()})
        fs::copy(from, before / from.filename(), fs::copy_options::recursive);
    // The first stop after XFP01 is in and before the file is read to its end.
    bool cut = false;
    for (int killAt = 1; killAt < 200 && !cut; ++killAt) {
        for (const fs::path& to : {Station(7), Shared()}) {
            fs::remove_all(to);
            fs::copy(before / to.filename(), to, fs::copy_options::recursive);
        }
        if (!RunStation(7, {2, 3}, killAt, [](QLM3UserPreferences&) {}))
            break;
        if (Files(SyncDir(7) / "Réception" / "À traiter").empty())
            continue;
        // Opened without synchronising.
        CPFileSpec spec;
        CPUTF8PathToFileSpec((Station(7) / "Societe.soc").string(), spec);
        Presenter answers(false);
        QLM3UserPreferences b(Services(), spec);
        b.Open(false, false, true, false, true);
        cut = Numbers(b).contains("XFP01") && !Numbers(b).contains("XFP04");
    }
    ASSERT_TRUE(cut);
    fOpeningOnly = false;
    EXPECT_FALSE(RunStation(2, {7}, 0, [](QLM3UserPreferences& c) {
        QLMUserFacture f = MakeFacture("XFQ01", "Client", {5.0});
        uint32_t position = 0;
        c.StoreNewFacture(f, position, false);
    }));
    std::ofstream(SyncDir(7) / "Réception" / "Position.txt", std::ios::binary | std::ios::trunc)
        << std::string("\0\0\n", 3);
    EXPECT_FALSE(RunStation(7, {2, 3}, 0, [](QLM3UserPreferences&) {}));
    auto b = OpenStation(7, {2, 3});
    EXPECT_EQ(Numbers(*b), (std::multiset<std::string>{"XFP01", "XFP02", "XFP03", "XFP04", "XFQ01"}));
    EXPECT_EQ(TiersNames(*b), std::multiset<std::string>{"Tiers R2"});
    EXPECT_EQ(Files(SyncDir(7) / "Réception" / "À traiter"), std::vector<std::string>{});
    const std::string relayed = Relays(7);
    EXPECT_EQ(Count(relayed, "<ORIGIN_BASE_ID>3<"), 8u);
    EXPECT_EQ(Count(relayed, "<ORIGIN_BASE_ID>2<"), 1u);
}

// A third party added and deleted, then an invoice: the receiver stopped at each
// of its syncs, its position made untrusted, and the next run takes the deletion
// that a stop let through for done, looking for nothing and deleting nothing else.
TEST_F(QLMSyncUntrustedPositions, ARecordDeletedBeforeAStopIsTakenForDeleted)
{
    namespace fs = std::filesystem;
    OpenStation(7, {3}).reset();
    EXPECT_FALSE(RunStation(3, {7}, 0, [](QLM3UserPreferences& a) {
        CPResourceSet& set = *a.GetTiersSet();
        const ResID gone = AddTiers(a, "Tiers D");
        set.DeleteResourceAt(gone, set.GetIndexOfId(gone));
        QLMUserFacture f = MakeFacture("XFP01", "Client", {10.0});
        uint32_t position = 0;
        a.StoreNewFacture(f, position, false);
    }));
    fOpeningOnly = true;
    fRepairs = fDir / "réparations.txt";
    const fs::path before = fDir / "avant", position = SyncDir(7) / "Réception" / "Position.txt";
    fs::create_directories(before);
    for (const fs::path& from : {Station(7), Shared()})
        fs::copy(from, before / from.filename(), fs::copy_options::recursive);
    const BentPosition untrusted = UntrustedForms().back();
    int bent = 0;
    for (int killAt = 1; killAt < 200 && !HasFailure(); ++killAt) {
        for (const fs::path& to : {Station(7), Shared()}) {
            fs::remove_all(to);
            fs::copy(before / to.filename(), to, fs::copy_options::recursive);
        }
        if (!RunStation(7, {3}, killAt, [](QLM3UserPreferences&) {}))
            break;
        SCOPED_TRACE("stopped at sync " + std::to_string(killAt));
        const std::optional<std::string> left = CPReadWholeFile(position.string());
        if (left && !Files(SyncDir(7) / "Réception" / "À traiter").empty()) {
            const std::vector<std::string> files = Files(SyncDir(7) / "Réception" / "À traiter");
            std::ofstream(position, std::ios::binary | std::ios::trunc)
                << untrusted.bend(*left, Read(SyncDir(7) / "Réception" / "À traiter" / files[0]));
            ++bent;
        }
        EXPECT_FALSE(RunStation(7, {3}, 0, [](QLM3UserPreferences&) {}));
        auto b = OpenStation(7, {3});
        EXPECT_EQ(Numbers(*b), std::multiset<std::string>{"XFP01"});
        EXPECT_EQ(TiersNames(*b), std::multiset<std::string>{});
        b.reset();
        for (const std::string& line : LogMessages(7))
            EXPECT_EQ(line.find("Impossible"), std::string::npos) << line;
    }
    EXPECT_GT(bent, 0);
}

// Every form a position takes after a stop: as it was left, bent at its ends, made untrusted.
const std::vector<BentPosition>& EveryForm()
{
    static const std::vector<BentPosition> forms = [] {
        std::vector<BentPosition> all = LooseForms();
        all.insert(all.end(), UntrustedForms().begin(), UntrustedForms().end());
        all.push_back({"a negative offset",
                       [](const std::string& p, const std::string&) {
                           return WithOffset(p, [](uint64_t at) { return "-" + std::to_string(at); });
                       },
                       false});
        all.push_back({"10 MB of digits",
                       [](const std::string& p, const std::string&) {
                           return WithOffset(p, [](uint64_t) { return std::string(10 << 20, '7'); });
                       },
                       false});
        all.push_back({"naming no file",
                       [](const std::string& p, const std::string&) { return "Position" + p.substr(p.find('\t')); },
                       false});
        return all;
    }();
    return forms;
}

// The events of a journal as this program lays them out: where each begins and ends, whether an
// event of 3, and whether one that a batch applies with its neighbours.
struct LaidEvent {
    size_t start, end;
    bool relay, batched;
};
std::vector<LaidEvent> LaidOut(const std::string& journal)
{
    std::vector<LaidEvent> out;
    size_t at = journal.find("\t</FROM>\r");
    if (at == std::string::npos)
        return out;
    for (at += 9; journal.compare(at, 2, "\t<") == 0 && journal.compare(at, 3, "\t</") != 0;) {
        const size_t open = journal.find(">\r", at);
        const std::string tag = journal.substr(at + 2, open - at - 2);
        const std::string close = "\t</" + tag + ">\r";
        const size_t end = journal.find(close, open);
        if (open == std::string::npos || end == std::string::npos)
            break;
        const size_t origin = journal.find("<ORIGIN_BASE_ID>3<", open);
        out.push_back({at, end + close.size(), origin < end, tag.starts_with("ADD_") || tag.starts_with("MODIFY_")});
        at = end + close.size();
    }
    return out;
}

// The lines of text from its offset on, each with where it ends (past its line feed).
std::vector<std::pair<size_t, size_t>> LinesFrom(const std::string& text, size_t from)
{
    std::vector<std::pair<size_t, size_t>> out;
    for (size_t at = from, end; (end = text.find('\n', at)) != std::string::npos; at = end + 1)
        out.emplace_back(at, end + 1);
    return out;
}

void QLMSyncCrash::StopTwice(const std::filesystem::path& from, const std::string& what, const std::string& file,
                             const std::multiset<std::string>& wanted, int& twice)
{
    const std::filesystem::path position = SyncDir(7) / "Réception" / "Position.txt";
    const size_t events = Count(file, "<ORIGIN_BASE_ID>3<");
    const BentPosition& untrusted = UntrustedForms().front();
    auto distrust = [&] {
        if (const std::optional<std::string> left = CPReadWholeFile(position.string()))
            std::ofstream(position, std::ios::binary | std::ios::trunc) << untrusted.bend(*left, file);
    };
    for (int again = 1; again < 400 && !HasFailure(); ++again) {
        SCOPED_TRACE(what + ", then at change " + std::to_string(again) + " of the run that takes it up, the position " +
                     untrusted.what);
        BackToReceiver(from);
        distrust();
        const bool stoppedAgain = RunStation(7, {3}, again, [](QLM3UserPreferences&) {});
        distrust();
        EXPECT_EQ(TakeUp(7), wanted);
        EXPECT_EQ(Files(SyncDir(7) / "Réception" / "À traiter"), std::vector<std::string>{});
        EXPECT_EQ(Count(Relays(7), "<ORIGIN_BASE_ID>3<"), events);
        if (!stoppedAgain)
            return;
        ++twice;
    }
}

// Each stop of 7's reading of the file from 3 taken up again: with the read position left or bent at its
// ends, or made untrusted in each form (where a stop left no reading under way, each form reads as the
// position left: the file is read from its start, or was read); or with the journal cut inside each relay of
// its last group of relays of 3 (a short write: every byte of the group reads back as the relays before the
// cut), and with "Appliqués.txt" cut inside each line of the group a stop at its sync had written (every byte
// of it reads back as the lines before the cut), the position left and untrusted; or, from the first or the
// last stop that left a group of "Appliqués.txt" unkept, with the run that takes it up stopped again at each
// of its changes (StopTwice). Each ends with exactly the documents and third parties wanted (TakeUp), the
// file read, each event of 3 relayed once in 7's journals.
void QLMSyncCrash::TakeUpEachStop(const std::function<std::multiset<std::string>()>& send, Bent bent)
{
    const bool cuts = bent == Bent::kCuts;
    const std::vector<BentPosition>& forms = bent == Bent::kEnds ? LooseForms() : EveryForm();
    namespace fs = std::filesystem;
    OpenStation(3, {7}).reset();
    OpenStation(7, {3}).reset();
    const std::multiset<std::string> wanted = send();
    const std::vector<std::string> sent = Files(Shared() / "7");
    ASSERT_EQ(sent.size(), 1u);
    const std::string file = Read(Shared() / "7" / sent[0]);
    const size_t events = Count(file, "<ORIGIN_BASE_ID>3<");
    const fs::path before = fDir / "avant", stopped = fDir / "arrêté";
    const fs::path reception = SyncDir(7) / "Réception", position = reception / "Position.txt",
                   applied = reception / "Appliqués.txt", journal = SyncDir(7) / "Émission" / "Journal.xmd";
    auto cut = [](const fs::path& path, size_t length) {
        std::error_code ignored;
        fs::resize_file(path, length, ignored);
    };
    SaveReceiver(before);
    fEveryChange = true;
    fOpeningOnly = true;
    fRepairs = fDir / "réparations.txt";
    const BentPosition& untrusted = UntrustedForms().front();
    int stops = 0, readings = 0, journalCuts = 0, appliedCuts = 0, unkept = 0, twice = 0;
    // The group the last stop left unkept, and the last stop of that group not yet stopped twice (kept in last).
    std::string unkeptGroup, lastUnkept;
    const fs::path last = fDir / "dernier";
    std::string appliedBefore;
    for (int killAt = 1; killAt < 400 && !HasFailure(); ++killAt) {
        BackToReceiver(before);
        if (!RunStation(7, {3}, killAt, [](QLM3UserPreferences&) {}))
            break;
        ++stops;
        SaveReceiver(stopped);
        const bool reading = !Files(reception / "À traiter").empty();
        readings += reading;
        // What is bent after the stop, each from the state it left.
        std::vector<std::pair<std::string, std::function<void()>>> bends;
        for (const BentPosition& form : forms)
            if ((bent == Bent::kEnds || bent == Bent::kUntrusted) && form.readsAsItIs == (bent == Bent::kEnds) &&
                (reading || &form == &forms.front()))
                bends.emplace_back(std::string("the position ") + form.what, [&, shape = &form] {
                    if (const std::optional<std::string> left = CPReadWholeFile(position.string()))
                        std::ofstream(position, std::ios::binary | std::ios::trunc) << shape->bend(*left, file);
                });
        auto withPosition = [&](const std::string& what, const std::function<void()>& bend) {
            bends.emplace_back(what + ", the position left", bend);
            bends.emplace_back(what + ", the position " + untrusted.what, [&, bend] {
                bend();
                if (const std::optional<std::string> left = CPReadWholeFile(position.string()))
                    std::ofstream(position, std::ios::binary | std::ios::trunc) << untrusted.bend(*left, file);
            });
        };
        const std::string relays = Read(journal);
        const std::vector<LaidEvent> laid = LaidOut(relays);
        if (cuts && reading && !laid.empty() && laid.back().relay) {
            size_t first = laid.size() - 1;
            while (first > 0 && laid[first].batched && laid[first - 1].batched && laid[first - 1].relay)
                --first;
            const size_t groupAt = laid[first].start;
            for (size_t at = groupAt; at < relays.size(); ++at) {
                size_t whole = groupAt;
                for (size_t i = first; i < laid.size(); ++i)
                    whole = laid[i].end <= at ? laid[i].end : whole;
                bool kept = false;
                ASSERT_EQ(QLMSyncWholeJournalLength(std::string_view(relays).substr(0, at), kept), whole)
                    << "the journal cut at " << at;
            }
            for (size_t i = first; i < laid.size(); ++i, ++journalCuts) {
                const size_t inside = (laid[i].start + laid[i].end) / 2;
                withPosition("the journal cut inside relay " + std::to_string(i + 1 - first) + " of its last " +
                                 std::to_string(laid.size() - first),
                             [&, inside] { cut(journal, inside); });
            }
        }
        // A stop at the sync of a group's lines: a short write may keep any part of them.
        const std::string told = Read(applied);
        if (cuts && reading && told.size() > appliedBefore.size() && told.starts_with(appliedBefore) &&
            told.ends_with('\n') && !appliedBefore.empty()) {
            const auto lines = LinesFrom(told, appliedBefore.size());
            for (size_t at = appliedBefore.size(); at < told.size(); ++at) {
                QLMProUserSyncApplied read;
                ASSERT_TRUE(read.Read(std::string_view(told).substr(0, at)));
                for (const auto& [begin, end] : lines) {
                    const uint32_t offset = uint32_t(std::strtoul(told.c_str() + begin + 2, nullptr, 10));
                    if (told.compare(begin, 2, "E\t") == 0) {
                        ASSERT_EQ(read.Find(offset) != nullptr, end <= at) << "Appliqués.txt cut at " << at;
                    }
                }
            }
            for (size_t i = 0; i < lines.size(); ++i, ++appliedCuts) {
                const size_t inside = (lines[i].first + lines[i].second) / 2;
                withPosition("Appliqués.txt cut inside line " + std::to_string(i + 1) + " of its last " +
                                 std::to_string(lines.size()),
                             [&, inside] { cut(applied, inside); });
            }
        }
        appliedBefore = told;
        // The first and the last stop that left a group unkept, each with its position untrusted: the run that
        // takes it up stopped at each of its changes in turn, then run again from there, its position
        // untrusted again.
        const size_t lastKept = told.rfind("\nK\t");
        const bool twiceFirst = bent == Bent::kTwice || bent == Bent::kTwiceFirst;
        const bool twiceLast = bent == Bent::kTwice || bent == Bent::kTwiceLast;
        std::string group; // its events' offsets
        if ((twiceFirst || twiceLast) && reading)
            for (const auto& [begin, end] : LinesFrom(told, lastKept == std::string::npos ? 0 : lastKept + 1))
                if (told.compare(begin, 2, "E\t") == 0)
                    group += told.substr(begin, told.find('\t', begin + 2) - begin);
        if (group != unkeptGroup && !lastUnkept.empty()) {
            StopTwice(last, lastUnkept, file, wanted, twice);
            lastUnkept.clear();
        }
        if (!group.empty() && group != unkeptGroup) {
            ++unkept;
            if (twiceFirst)
                StopTwice(stopped, "stopped at change " + std::to_string(killAt), file, wanted, twice);
        } else if (!group.empty() && twiceLast) {
            SaveReceiver(last);
            lastUnkept = "stopped at change " + std::to_string(killAt);
        }
        unkeptGroup = group;
        for (const auto& [what, bend] : bends) {
            if (HasFailure())
                break;
            SCOPED_TRACE("stopped at change " + std::to_string(killAt) + ", " + what);
            BackToReceiver(stopped);
            bend();
            EXPECT_EQ(TakeUp(7), wanted);
            EXPECT_EQ(Files(reception / "À traiter"), std::vector<std::string>{});
            EXPECT_EQ(Count(Relays(7), "<ORIGIN_BASE_ID>3<"), events);
        }
    }
    if (!lastUnkept.empty())
        StopTwice(last, lastUnkept, file, wanted, twice);
    EXPECT_GT(stops, 20);
    const bool stoppedTwice = bent == Bent::kTwice || bent == Bent::kTwiceFirst || bent == Bent::kTwiceLast;
    EXPECT_GT(stoppedTwice ? unkept * twice : cuts ? journalCuts * appliedCuts : readings, 0);
    if (stoppedTwice)
        std::cout << "[ crash    ] receiver stopped at each of its " << stops << " changes, " << unkept
                  << " leaving a group unkept, its next run stopped " << twice << " times\n";
    else if (cuts)
        std::cout << "[ crash    ] receiver stopped at each of its " << stops << " changes, taken up with "
                  << journalCuts << " journals and " << appliedCuts << " lines of Appliqués.txt cut\n";
    else
        std::cout << "[ crash    ] receiver stopped at each of its " << stops << " changes, " << readings
                  << " inside the reading taken up in each form of its position\n";
}

// The files of 3 that a stop and a read from the start once turned into a document lost, back or twice,
// each taken up after every stop with the position's ends bent, the position untrusted, or a file cut.
enum class TakeUpFile { kNumberHeld, kRenumbered, kDeletions, kEightEvents };
class QLMSyncTakeUp : public QLMSyncCrash,
                      public testing::WithParamInterface<std::tuple<TakeUpFile, Bent>> {
protected:
    // Sends the file; the documents and third parties 7 ends with.
    std::multiset<std::string> Send(TakeUpFile which)
    {
        auto store = [](QLM3UserPreferences& group, const char* number, const char* client, double price) {
            QLMUserFacture f = MakeFacture(number, client, {price});
            uint32_t position = 0;
            group.StoreNewFacture(f, position, false);
            return position;
        };
        switch (which) {
        case TakeUpFile::kNumberHeld:
            // 7 holds an invoice XFS01 of its own when 3's file brings XFP01 and another XFS01: each is kept.
            EXPECT_FALSE(RunStation(7, {3}, 0, [&](QLM3UserPreferences& b) { store(b, "XFS01", "Client B", 5.0); }));
            // Its file has not reached 3 yet.
            std::filesystem::remove_all(Shared() / "3");
            EXPECT_FALSE(RunStation(3, {7}, 0, [&](QLM3UserPreferences& a) {
                store(a, "XFP01", "Client A", 10.0);
                store(a, "XFS01", "Client A", 10.0);
            }));
            return {"XFS01 Client B", "XFP01 Client A", "XFS01 Client A"};
        case TakeUpFile::kRenumbered:
            // XFR01 added, renumbered XFR02, then XFR03: never XFR01.
            EXPECT_FALSE(RunStation(3, {7}, 0, [&](QLM3UserPreferences& a) {
                const uint32_t position = store(a, "XFR01", "Client A", 10.0);
                QLMUserFacture renumbered;
                a.ReadFacture(position, renumbered);
                renumbered.header.SetText(FactureHeader::numero, std::string_view("XFR02"));
                a.SaveFacture(position, renumbered);
                store(a, "XFR03", "Client A", 20.0);
            }));
            return {"XFR02 Client A", "XFR03 Client A"};
        case TakeUpFile::kDeletions:
            // XFD01 and XFD02, XFD01 deleted, XFD03 and XFD04: the last relays are a deletion alone, then two
            // additions together.
            EXPECT_FALSE(RunStation(3, {7}, 0, [&](QLM3UserPreferences& a) {
                const uint32_t first = store(a, "XFD01", "Client A", 10.0);
                store(a, "XFD02", "Client A", 10.0);
                a.DeleteFacture(first);
                store(a, "XFD03", "Client A", 10.0);
                store(a, "XFD04", "Client A", 10.0);
            }));
            return {"XFD02 Client A", "XFD03 Client A", "XFD04 Client A"};
        case TakeUpFile::kEightEvents:
            // A third party renamed, a document deleted: each as it ended.
            EXPECT_FALSE(SendEightEvents().empty());
            return {"XFP01 Client", "XFP02 Client", "XFP03 Client", "XFP04 Client", "tiers Tiers R2"};
        }
        return {};
    }
};
TEST_P(QLMSyncTakeUp, EachDocumentOnceUnderItsLastNumberAfterEveryStop)
{
    const auto [which, bent] = GetParam();
    TakeUpEachStop([&] { return Send(which); }, bent);
}
std::string TakeUpName(const testing::TestParamInfo<QLMSyncTakeUp::ParamType>& info)
{
    static const char* const kFiles[] = {"ANumberTheReceiverHolds", "ARenumberedDocument", "Deletions",
                                         "ARenamedPartyAndADeletedDocument"};
    static const char* const kBent[] = {"ThePositionsEndsBent", "ThePositionUntrusted", "AFileCut",
                                        "StoppedAgainAfterAGroupsFirstStop", "StoppedAgainAfterAGroupsLastStop",
                                        "StoppedTwice"};
    return std::string(kFiles[int(std::get<0>(info.param))]) + "_" + kBent[int(std::get<1>(info.param))];
}
INSTANTIATE_TEST_SUITE_P(Files, QLMSyncTakeUp,
                         testing::Combine(testing::Values(TakeUpFile::kNumberHeld, TakeUpFile::kRenumbered,
                                                          TakeUpFile::kDeletions),
                                          testing::Values(Bent::kEnds, Bent::kUntrusted, Bent::kCuts, Bent::kTwice)),
                         TakeUpName);
// Its position's forms at each sync: QLMSyncLoosePositions and QLMSyncUntrustedPositions.
INSTANTIATE_TEST_SUITE_P(EightEvents, QLMSyncTakeUp,
                         testing::Combine(testing::Values(TakeUpFile::kEightEvents),
                                          testing::Values(Bent::kCuts, Bent::kTwiceFirst, Bent::kTwiceLast)),
                         TakeUpName);

// ---- Two workstations and a model of their changes

namespace fs = std::filesystem;

// A change a user makes on one workstation: a third party's telephone (the
// party added when new) or a new invoice. Telephones "t<base>-<step>" and
// numbers "F<base>-<step>" name the workstation that made them, so that every
// event tells who must be its origin.
struct Change {
    std::string tiers, telephone;
    std::string invoice;
};
struct Step {
    int base;
    std::vector<Change> changes;
};
// What both copies must hold: each third party's last telephone, each invoice once.
struct Model {
    std::map<std::string, std::string> tiers;
    std::multiset<std::string> invoices;
};

// Workstation 3 exchanges with workstation 1: a base 1 is the base a
// synchroniser has before it reads its settings.
constexpr int kA = 3, kB = 1;
std::vector<int> PeersOf(int base) { return {base == kA ? kB : kA}; }

const std::vector<Step>& Scenario()
{
    static const std::vector<Step> steps = {
        {kA, {{"Dupont", "t3-1", ""}, {"Durand", "t3-1", ""}, {"", "", "F3-1"}}},
        // An edit of a received record, then edits of that edit.
        {kB, {{"Durand", "t1-2", ""}, {"Martin", "t1-2", ""}, {"", "", "F1-2"}}},
        {kA, {{"Martin", "t3-3", ""}, {"Garnier", "t3-3", ""}}},
        {kB, {{"Martin", "t1-4", ""}}},
    };
    return steps;
}

class QLMSyncModel : public QLMSyncCrash {
protected:
    static void Apply(QLM3UserPreferences& group, const Step& step)
    {
        CPResourceSet& set = *group.GetTiersSet();
        for (const Change& c : step.changes) {
            if (!c.invoice.empty()) {
                QLMUserFacture f = MakeFacture(c.invoice.c_str(), "", {10.0});
                uint32_t position = 0;
                group.StoreNewFacture(f, position, false);
                continue;
            }
            const CPPString name(c.tiers.c_str());
            const ResID id = set.HasNamedResource(name) ? set.GetIdOfName(name) : AddTiers(group, c.tiers);
            UserTiers tiers;
            set.TryReadResource(id, &tiers, int32_t(sizeof tiers));
            tiers.SetText(UserTiers::telephone, std::string_view(c.telephone));
            set.WriteResource(id, &tiers, int32_t(sizeof tiers));
        }
    }
    // One workstation's run of the step: it opens (receiving), makes the
    // step's changes, runs "Synchronisation" and closes (sending).
    bool RunStep(const Step& step, int killAt, int delayMicros = 0)
    {
        return RunStation(
            step.base, PeersOf(step.base), killAt, [&](QLM3UserPreferences& group) { Apply(group, step); }, delayMicros);
    }
    // What the workstation's own file holds, read without synchronising.
    struct Held {
        std::multimap<std::string, std::string> tiers;
        std::multiset<std::string> invoices;
    };
    Held Read(int base)
    {
        Presenter answers(false);
        CPFileSpec spec;
        CPUTF8PathToFileSpec((Station(base) / "Societe.soc").string(), spec);
        QLM3UserPreferences group(Services(), spec);
        group.Open(false, false, true, false, true);
        Held out;
        for (const auto& tiers : Telephones(group))
            out.tiers.insert(tiers);
        out.invoices = Numbers(group);
        return out;
    }
    // The changes of a step a kill cut short that its workstation holds.
    void Learn(const Step& step, Model& model)
    {
        const Held held = Read(step.base);
        for (const Change& c : step.changes) {
            if (!c.invoice.empty()) {
                if (held.invoices.contains(c.invoice))
                    model.invoices.insert(c.invoice);
                continue;
            }
            // A new party may be there without its telephone yet.
            const auto found = held.tiers.find(c.tiers);
            if (found != held.tiers.end() && (found->second == c.telephone || !model.tiers.contains(c.tiers)))
                model.tiers[c.tiers] = found->second;
        }
    }
    static void Learn(const Step& step, Model& model, bool)
    {
        for (const Change& c : step.changes) {
            if (!c.invoice.empty())
                model.invoices.insert(c.invoice);
            else
                model.tiers[c.tiers] = c.telephone;
        }
    }

    void Save(const fs::path& to) const
    {
        fs::remove_all(to);
        fs::create_directories(to);
        for (const fs::path& from : {Station(kA), Station(kB), Shared()})
            if (fs::exists(from))
                fs::copy(from, to / from.filename(), fs::copy_options::recursive);
    }
    void Restore(const fs::path& from) const
    {
        for (const fs::path& to : {Station(kA), Station(kB), Shared()}) {
            fs::remove_all(to);
            if (fs::exists(from / to.filename()))
                fs::copy(from / to.filename(), to, fs::copy_options::recursive);
        }
    }
    // The workstations made, and the steps before first run in full; the model of those.
    Model Prepare(size_t first, const fs::path& saved)
    {
        for (const fs::path& folder : {Station(kA), Station(kB), Shared()})
            fs::remove_all(folder);
        fs::create_directories(Shared());
        OpenStation(kA, PeersOf(kA)).reset();
        OpenStation(kB, PeersOf(kB)).reset();
        Model model;
        for (size_t i = 0; i < first; ++i) {
            EXPECT_FALSE(RunStep(Scenario()[i], 0));
            Learn(Scenario()[i], model, true);
        }
        Save(saved);
        return model;
    }

    // From a step a kill cut short: its workstation started again, the later
    // steps run, then both synchronised to the end; both hold what the model
    // says, and every event names the workstation that made it and the one
    // that sent it.
    void Finish(size_t step, Model model, const std::string& where)
    {
        SCOPED_TRACE(where);
        Learn(Scenario()[step], model);
        // The other workstation may run while this one is still stopped.
        if (fOtherFirst) {
            const int other = PeersOf(Scenario()[step].base)[0];
            EXPECT_FALSE(RunStation(other, PeersOf(other), 0, [](QLM3UserPreferences&) {}));
        }
        EXPECT_FALSE(RunStation(Scenario()[step].base, PeersOf(Scenario()[step].base), 0, [](QLM3UserPreferences&) {}));
        EXPECT_EQ(Temporaries(Station(Scenario()[step].base)), std::vector<std::string>{});
        for (size_t i = step + 1; i < Scenario().size(); ++i) {
            EXPECT_FALSE(RunStep(Scenario()[i], 0));
            Learn(Scenario()[i], model, true);
        }
        for (int base : {kB, kA, kB, kA})
            EXPECT_FALSE(RunStation(base, PeersOf(base), 0, [](QLM3UserPreferences&) {}));
        for (int base : {kA, kB}) {
            const Held held = Read(base);
            const std::map<std::string, std::string> tiers(held.tiers.begin(), held.tiers.end());
            EXPECT_EQ(held.tiers.size(), tiers.size()) << "station " << base << ": a third party twice";
            EXPECT_EQ(tiers, model.tiers) << "station " << base;
            EXPECT_EQ(held.invoices, model.invoices) << "station " << base;
        }
        ExpectOriginsAndSenders();
        if (HasFailure() && std::getenv("QLM_SYNC_LOGS"))
            for (int base : {kA, kB})
                std::cout << "--- log of " << base << "\n" << Joined(LogMessages(base));
    }

    // Every event of every file the workstations hold or share: its origin is
    // the workstation its values name, its sender the file's writer (a
    // journal also holds the relays of what the other one sent).
    void ExpectOriginsAndSenders()
    {
        for (const fs::path& root : {Station(kA), Station(kB), Shared()}) {
            for (const auto& e : fs::recursive_directory_iterator(root)) {
                const std::string name = e.path().filename().string();
                if (!e.is_regular_file() || !name.ends_with(".xmd"))
                    continue;
                const bool journal = name == "Journal.xmd" || name.find("_00_") == 10;
                const std::string text = QLMSyncTest::Read(e.path());
                auto element = [&](const std::string& tag, size_t from, size_t to) {
                    const size_t at = text.find("<" + tag + ">", from);
                    if (at == std::string::npos || at > to)
                        return -1;
                    return std::atoi(text.c_str() + at + tag.size() + 2);
                };
                const int writer = element("BASE_ID", 0, text.size());
                // The events: sections at depth 1 after "FROM".
                size_t at = text.find("\t</FROM>\r");
                while (at != std::string::npos) {
                    const size_t open = text.find("\r\t<", at);
                    if (open == std::string::npos || text.compare(open, 4, "\r\t</") == 0)
                        break;
                    const size_t tagEnd = text.find('>', open);
                    const std::string tag = text.substr(open + 3, tagEnd - open - 3);
                    size_t close = text.find("\r\t</" + tag + ">", open);
                    if (close == std::string::npos)
                        close = text.size(); // a cut tail
                    const int origin = element("ORIGIN_BASE_ID", open, close);
                    const int sender = element("SENDER_BASE_ID", open, close);
                    std::set<int> makers;
                    for (size_t v = text.find('>', tagEnd + 1); v < close; v = text.find('>', v + 1))
                        if (v + 2 < text.size() && (text[v + 1] == 't' || text[v + 1] == 'F') &&
                            std::isdigit(static_cast<unsigned char>(text[v + 2]))) {
                            const int base = std::atoi(text.c_str() + v + 2);
                            const size_t dash = text.find_first_not_of("0123456789", v + 2);
                            if (dash < text.size() && text[dash] == '-')
                                makers.insert(base);
                        }
                    const std::string what = e.path().string() + ": " + tag;
                    EXPECT_LE(makers.size(), 1u) << what;
                    if (makers.size() == 1) {
                        EXPECT_EQ(origin, *makers.begin()) << what;
                    }
                    EXPECT_TRUE(sender == writer || (journal && sender == origin && origin != writer))
                        << what << " sender " << sender << ", written by " << writer;
                    at = close;
                }
            }
        }
    }

    // Every disk sync of one step's run, each in turn from the state before it.
    void KillAtEverySync(size_t step)
    {
        const fs::path saved = fDir / "avant";
        const Model model = Prepare(step, saved);
        int kills = 0;
        for (int killAt = 1; killAt < 400 && !HasFailure(); ++killAt) {
            Restore(saved);
            if (!RunStep(Scenario()[step], killAt))
                break;
            ++kills;
            Finish(step, model, "step " + std::to_string(step + 1) + " killed at sync " + std::to_string(killAt));
        }
        EXPECT_GT(kills, 10);
        std::cout << "[ crash    ] step " << step + 1 << " killed at each of its " << kills << " syncs\n";
    }
    // Every write, rename, removal and sync of one step's run, from the
    // kill point first to last (0: to the end), each from the state before it.
    void KillAtEveryChange(size_t step, int first, int last)
    {
        fEveryChange = true;
        const fs::path saved = fDir / "avant";
        const Model model = Prepare(step, saved);
        int kills = 0;
        for (int killAt = first; (last == 0 || killAt <= last) && !HasFailure(); ++killAt) {
            Restore(saved);
            if (!RunStep(Scenario()[step], killAt))
                break;
            ++kills;
            Finish(step, model, "step " + std::to_string(step + 1) + " killed at change " + std::to_string(killAt));
        }
        std::cout << "[ crash    ] step " << step + 1 << " killed at " << kills << " of its writes, renames and syncs\n";
    }
    // The lengths the journal must reach for the local changes of the state
    // file to count as told, and the journal's length now.
    std::pair<std::vector<uint64_t>, uint64_t> JournalLengths(int base) const
    {
        const fs::path emission = SyncDir(base) / "Émission";
        std::error_code error;
        const uintmax_t journal = fs::file_size(emission / "Journal.xmd", error);
        std::vector<uint64_t> wanted;
        const std::string state = CPReadWholeFile((emission / "État.txt").string()).value_or("");
        for (size_t at = state.find("\nL\t"); at != std::string::npos; at = state.find("\nL\t", at + 1))
            wanted.push_back(std::strtoull(state.c_str() + at + 3, nullptr, 10));
        return {wanted, error ? 0 : uint64_t(journal)};
    }
    // How many local changes the state file names whose events the journal does not hold.
    int UnreachedChanges(int base) const
    {
        const auto [wanted, journal] = JournalLengths(base);
        return int(std::count_if(wanted.begin(), wanted.end(), [&](uint64_t w) { return w > journal; }));
    }
    // A local change stopped once its state lines are in and before its
    // event is, then the next start stopped the same way while it tells that
    // change again: the start after tells it, and both workstations end with
    // it. Probing runs find the two kill points among every write, rename
    // and sync.
    void KillTwiceBeforeTheEvent(size_t step)
    {
        fEveryChange = true;
        const fs::path saved = fDir / "avant";
        const Model model = Prepare(step, saved);
        const int base = Scenario()[step].base;
        const auto noWork = [](QLM3UserPreferences&) {};
        // The first kill point of a whole run where that many changes lack their event (0: none).
        const auto probe = [&](const std::function<void()>& run, int unreached) {
            fProbe = [this, base] { return UnreachedChanges(base); };
            run();
            fProbe = nullptr;
            const std::vector<int> probed = Probed();
            const auto at = std::find_if(probed.begin(), probed.end(), [&](int n) { return n >= unreached; });
            return at == probed.end() ? 0 : int(at - probed.begin()) + 1;
        };
        const int killAt = probe([&] { EXPECT_FALSE(RunStep(Scenario()[step], 0)); }, 1);
        ASSERT_GT(killAt, 0) << "no kill point between a change's state lines and its event";
        Restore(saved);
        ASSERT_TRUE(RunStep(Scenario()[step], killAt));
        const fs::path stopped = fDir / "arrêté";
        Save(stopped);
        const int againAt = probe([&] { EXPECT_FALSE(RunStation(base, PeersOf(base), 0, noWork)); }, 2);
        ASSERT_GT(againAt, 0) << "the next start told the change with no kill point between";
        Restore(stopped);
        ASSERT_TRUE(RunStation(base, PeersOf(base), againAt, noWork));
        Finish(step, model,
               "step " + std::to_string(step + 1) + " killed at change " + std::to_string(killAt) +
                   ", its next start at change " + std::to_string(againAt));
    }
    // A step killed at a change, then its start again killed at each of its
    // own changes in turn.
    void KillTwice(size_t step, int first, int last, int stride)
    {
        fEveryChange = true;
        const fs::path saved = fDir / "avant";
        const Model model = Prepare(step, saved);
        const int base = Scenario()[step].base;
        int kills = 0;
        bool ended = false;
        for (int killAt = first; killAt <= last && !ended && !HasFailure(); killAt += stride) {
            const char* only = std::getenv("QLM_SYNC_AGAIN");
            for (int again = only ? std::atoi(only) : 1; again < 400 && !HasFailure(); ++again) {
                Restore(saved);
                if ((ended = !RunStep(Scenario()[step], killAt)))
                    break;
                if (!RunStation(base, PeersOf(base), again, [](QLM3UserPreferences&) {}))
                    break;
                ++kills;
                Finish(step, model,
                       "step " + std::to_string(step + 1) + " killed at change " + std::to_string(killAt) +
                           ", its start again at " + std::to_string(again));
                if (only)
                    break;
            }
        }
        std::cout << "[ crash    ] step " << step + 1 << " killed twice " << kills << " times\n";
    }
    // Kills after seeded delays inside a seeded step's run (as long as it
    // takes on this machine now).
    void KillAfterDelays(uint32_t seed, int count)
    {
        std::mt19937 random(seed);
        std::vector<Model> models;
        std::vector<int> micros;
        for (size_t step = 0; step < Scenario().size(); ++step) {
            const fs::path saved = fDir / ("avant-" + std::to_string(step));
            models.push_back(Prepare(step, saved));
            const auto start = std::chrono::steady_clock::now();
            EXPECT_FALSE(RunStep(Scenario()[step], 0));
            micros.push_back(int(std::chrono::duration_cast<std::chrono::microseconds>(
                                     std::chrono::steady_clock::now() - start)
                                     .count()));
        }
        int kills = 0;
        for (int i = 0; i < count && !HasFailure(); ++i) {
            const size_t step = random() % Scenario().size();
            const int delay = 1 + int(random() % uint32_t(std::max(micros[step], 1)));
            Restore(fDir / ("avant-" + std::to_string(step)));
            const auto start = std::chrono::steady_clock::now();
            const bool killed = RunStep(Scenario()[step], 0, delay);
            kills += killed;
            // A run that ended before its delay was quicker than the one
            // measured (the machine's load changes): later delays fall
            // inside the quickest run seen.
            if (!killed)
                micros[step] = std::min(micros[step], int(std::chrono::duration_cast<std::chrono::microseconds>(
                                                              std::chrono::steady_clock::now() - start)
                                                              .count()));
            Finish(step, models[step], "step " + std::to_string(step + 1) + " killed after " + std::to_string(delay) + " us");
        }
        EXPECT_GT(kills, count / 2);
        std::cout << "[ crash    ] " << kills << " of " << count << " runs killed after a seeded delay\n";
    }
};

// Suites of their own, each a process that ends within the tests' time.
class QLMSyncModelFirstStep : public QLMSyncModel {};
class QLMSyncModelSecondStep : public QLMSyncModel {};
class QLMSyncModelThirdStep : public QLMSyncModel {};
class QLMSyncModelFourthStep : public QLMSyncModel {};
class QLMSyncModelEcho : public QLMSyncModel {};
// 300 seeded delays in four suites.
class QLMSyncModelDelays : public QLMSyncModel {};

// A receiver killed at each of its syncs while it applies a file; meanwhile
// the sender edits a record of that file again and synchronises. Started
// again, the receiver tells nothing it received as its own: both keep the
// sender's later edit, and no event names the receiver as its origin.
TEST_F(QLMSyncModelEcho, AReceiverKilledWhileApplyingTellsNothingBackAndTheSendersLaterEditStays)
{
    auto telephone = [](QLM3UserPreferences& group, const std::string& value) {
        CPResourceSet& set = *group.GetTiersSet();
        const ResID id = set.GetIdOfName(CPPString("Dupont"));
        UserTiers tiers;
        set.TryReadResource(id, &tiers, int32_t(sizeof tiers));
        tiers.SetText(UserTiers::telephone, std::string_view(value));
        set.WriteResource(id, &tiers, int32_t(sizeof tiers));
    };
    Prepare(0, fDir / "vide");
    EXPECT_FALSE(RunStation(kA, PeersOf(kA), 0, [&](QLM3UserPreferences& group) {
        AddTiers(group, "Dupont");
        telephone(group, "0101010101");
        Article article;
        InitArticle(article);
        article.SetText(Article::reference, std::string_view("V-12"));
        CPPString vis("Vis");
        group.GetArticlesSet()->AddResource(group.GetArticlesSet()->NewUniqueId(), vis.GetPtr(), &article,
                                            int32_t(sizeof article));
        Categorie category;
        InitCategorie(category);
        CPResourceSet& categories = *group.GetCategoriesSet();
        const ResID id = categories.NewUniqueId();
        CPPString name("Fournitures");
        categories.AddResource(id, name.GetPtr(), &category, int32_t(sizeof category));
        category.Set(Categorie::type, uint8_t(2));
        categories.WriteResource(id, &category, int32_t(sizeof category));
    }));
    const fs::path saved = fDir / "envoyé";
    Save(saved);
    auto dupont = [&](int base) {
        const Held held = Read(base);
        return held.tiers.count("Dupont") == 1 ? held.tiers.find("Dupont")->second : std::string("?");
    };
    int kills = 0;
    for (int killAt = 1; killAt < 200 && !HasFailure(); ++killAt) {
        SCOPED_TRACE("receiver killed at sync " + std::to_string(killAt));
        Restore(saved);
        if (!RunStation(kB, PeersOf(kB), killAt, [](QLM3UserPreferences&) {}))
            break;
        ++kills;
        EXPECT_FALSE(RunStation(kA, PeersOf(kA), 0, [&](QLM3UserPreferences& group) { telephone(group, "0202020202"); }));
        for (int base : {kB, kA, kB, kA})
            EXPECT_FALSE(RunStation(base, PeersOf(base), 0, [](QLM3UserPreferences&) {}));
        EXPECT_EQ(Temporaries(Station(kB)), std::vector<std::string>{});
        EXPECT_EQ(dupont(kA), "0202020202");
        EXPECT_EQ(dupont(kB), "0202020202");
        for (const fs::path& root : {Station(kA), Station(kB), Shared()})
            for (const auto& e : fs::recursive_directory_iterator(root))
                if (e.is_regular_file() && e.path().extension() == ".xmd") {
                    EXPECT_EQ(QLMSyncTest::Read(e.path()).find("<ORIGIN_BASE_ID>1<"), std::string::npos) << e.path();
                }
    }
    EXPECT_GT(kills, 10);
    std::cout << "[ crash    ] receiver killed at each of its " << kills << " syncs\n";
}

// A change told again at a start that a stop cut short, as the first was.
class QLMSyncModelTwice : public QLMSyncModel {};
TEST_F(QLMSyncModelTwice, AnEditOfAReceivedPartyStoppedTwiceBeforeItsEventIsToldAtTheThirdStart)
{
    KillTwiceBeforeTheEvent(1);
}
TEST_F(QLMSyncModelTwice, ANewPartyOfTheOtherWorkstationStoppedTwiceBeforeItsEventIsToldAtTheThirdStart)
{
    KillTwiceBeforeTheEvent(0);
}

// By hand: QLM_SYNC_WALK="step first last" walks those kill points among
// every write, rename and sync of the step; with QLM_SYNC_OTHER_FIRST the
// other workstation runs before the stopped one starts again; with
// QLM_SYNC_TWICE=stride every stride-th of them is followed by each kill
// point of the next start (QLM_SYNC_AGAIN: that one only); QLM_SYNC_DELAYS=n
// kills n runs after delays seeded by first.
class QLMSyncModelWalk : public QLMSyncModel {};
TEST_F(QLMSyncModelWalk, EveryChangeOfAStepByHand)
{
    const char* walk = std::getenv("QLM_SYNC_WALK");
    if (!walk)
        GTEST_SKIP() << "QLM_SYNC_WALK=\"step first last\"";
    int step = 1, first = 1, last = 0;
    std::sscanf(walk, "%d %d %d", &step, &first, &last);
    fOtherFirst = std::getenv("QLM_SYNC_OTHER_FIRST") != nullptr;
    if (const char* count = std::getenv("QLM_SYNC_DELAYS")) {
        KillAfterDelays(uint32_t(first), std::atoi(count));
        return;
    }
    if (const char* stride = std::getenv("QLM_SYNC_TWICE")) {
        KillTwice(size_t(step - 1), first, last, std::atoi(stride));
        return;
    }
    KillAtEveryChange(size_t(step - 1), first, last);
}

TEST_F(QLMSyncModelFirstStep, AStepOfTheFirstWorkstationKilledAtEachSyncLosesDoublesAndUndoesNothing)
{
    KillAtEverySync(0);
}
TEST_F(QLMSyncModelSecondStep, AStepOfTheSecondWorkstationKilledAtEachSyncLosesDoublesAndUndoesNothing)
{
    KillAtEverySync(1);
}
TEST_F(QLMSyncModelThirdStep, LaterEditsOfReceivedRecordsKilledAtEachSyncLoseDoubleAndUndoNothing)
{
    KillAtEverySync(2);
}
TEST_F(QLMSyncModelFourthStep, AnEditOfAnEditKilledAtEachSyncLosesDoublesAndUndoesNothing)
{
    KillAtEverySync(3);
}
TEST_F(QLMSyncModelDelays, StepsKilledAfterSeededDelaysLoseDoubleAndUndoNothing)
{
    KillAfterDelays(121, 75);
}
class QLMSyncModelMoreDelays : public QLMSyncModel {};
TEST_F(QLMSyncModelMoreDelays, MoreStepsKilledAfterSeededDelaysLoseDoubleAndUndoNothing)
{
    KillAfterDelays(1210, 75);
}
class QLMSyncModelStillMoreDelays : public QLMSyncModel {};
TEST_F(QLMSyncModelStillMoreDelays, StillMoreStepsKilledAfterSeededDelaysLoseDoubleAndUndoNothing)
{
    KillAfterDelays(12100, 75);
}
class QLMSyncModelLastDelays : public QLMSyncModel {};
TEST_F(QLMSyncModelLastDelays, TheLastStepsKilledAfterSeededDelaysLoseDoubleAndUndoNothing)
{
    KillAfterDelays(121000, 75);
}

} // namespace file_qlm_pro_user_sync_crash_test
