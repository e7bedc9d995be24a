#include "core/CPDate.h"
#include "storage/CPPtrStream.h"
#include "sync/QLMProUserSyncEventReader.h"
#include "tests/core/CPTestAlerts.h"
#include "tests/documents/QLMCrashHarness.h"
#include "tests/sync/QLMSyncFixture.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace file_qlm_pro_user_folder_synchronizer_test {

namespace fs = std::filesystem;
using Sync = QLMProUserFolderSynchronizer;

TEST(QLMSyncNames, NamesAreMadeAndCheckedAsReceiversRead)
{
    EXPECT_EQ(Sync::MakeSyncFileName(3, 7, 12, 2024, 3, 15), "QLMSync_03_07_00012_240315.xmd");
    EXPECT_EQ(Sync::MakeSyncFileName(3, 0, 12, 2024, 3, 15), "QLMSync_03_00_00012_240315.xmd");
    // A number too wide is written whole: receivers refuse the name.
    const std::string wide = Sync::MakeSyncFileName(100, 7, 12, 2024, 3, 15);
    EXPECT_EQ(wide.size(), 31u);
    QLMSyncFileName parts;
    EXPECT_FALSE(Sync::ParseSyncFileName(wide, parts));

    struct Case {
        const char* name;
        bool conforms;
        int origin, destination, index;
    };
    const Case cases[] = {
        {"QLMSync_03_07_00012_240315.xmd", true, 3, 7, 12},
        {"QLMSync_03_07_00012_240315.XMD", false, 0, 0, 0},
        {"XYZSync_03_07_00012_240315.xmd", true, 3, 7, 12},
        {"QLMSync_AB_07_00012_240315.xmd", true, 0, 7, 12},
        {"QLMSync-03_07_00012_240315.xmd", false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        QLMSyncFileName p;
        ASSERT_EQ(Sync::ParseSyncFileName(c.name, p), c.conforms) << c.name;
        if (c.conforms) {
            EXPECT_EQ(std::tie(p.origin, p.destination, p.index), std::tie(c.origin, c.destination, c.index))
                << c.name;
        }
    }
}

TEST(QLMSyncNames, LogLinesAreDateTimeAndMessageInUTF8EndedByALineFeed)
{
    EXPECT_EQ(Sync::FillMessage("Début lecture de ^1", {"QLMSync_03_07_00012_240315.xmd"}),
              CPUTF8ToMacRomanBytes("Début lecture de QLMSync_03_07_00012_240315.xmd"));
    // A placeholder without its text stays as written.
    EXPECT_EQ(Sync::FillMessage("^1 et ^2", {"un"}), "un et ^2");
    EXPECT_EQ(Sync::FillMessage("^1", {std::string(300, 'x')}).size(), 255u);
    const CPDate when = CPMakeDateTime(2024, 3, 15, 9, 5, 7);
    EXPECT_EQ(Sync::MakeLogLine("Fin", when), "15/03/24\t09:05:07\tFin\n");
    // The user reads it in a text editor: the message's accents in UTF-8.
    EXPECT_EQ(Sync::MakeLogLine(Sync::FillMessage("Début de synchronisation In", {}), when),
              "15/03/24\t09:05:07\tD\xC3\xA9" "but de synchronisation In\n");
}

class QLMSyncStations : public QLMSyncTest {
protected:
    size_t RelayedThirdParties(int station) const;
    // One cycle of the station with the file from 3 waiting and this read
    // position in place; the questions it asked.
    size_t CycleWithPosition(QLM3UserPreferences& group, int station, const std::string& file,
                             const std::string& position) const;
};

TEST_F(QLMSyncStations, TheJournalAfterOneNewThirdPartyIsTheHeaderFromAndOneEvent)
{
    auto a = OpenStation(3, {7});
    AddTiers(*a, "Dupont");
    std::string journal = Read(SyncDir(3) / "Émission" / "Journal.xmd");
    // The date of writing is today's.
    Str255 today;
    CPDateToPString(CPGetCurrentDate(), today);
    const std::string date(CPPStringView(today));
    const size_t at = journal.find(date);
    ASSERT_NE(at, std::string::npos);
    journal.replace(at, date.size(), "<date>");
    const std::string golden = Read(fs::path(QLM_TEST_SOURCE_DIR) / "data" / "journal_add_tiers.xmd");
    EXPECT_EQ(journal, golden);
}

TEST_F(QLMSyncStations, AThirdPartyAndAnInvoiceReachTheOtherStationOnce)
{
    auto a = OpenStation(3, {7});
    AddTiers(*a, "Dupont");
    QLMUserFacture f = MakeFacture("F24030001", "Dupont", {120.0});
    f.header.Set(FactureHeader::client, a->GetTiersSet()->GetIdOfName(CPPString("Dupont")));
    uint32_t position = 0;
    a->StoreNewFacture(f, position, false);
    a->DoCommand(2400);
    const std::string sent = Sync::MakeSyncFileName(3, 7, 1);
    EXPECT_EQ(Files(SyncDir(3) / "Émission" / "Archivés"), std::vector<std::string>{Sync::MakeSyncFileName(3, 0, 1)});
    EXPECT_EQ(Files(SyncDir(3) / "Émission" / "Transmis" / "7"), std::vector<std::string>{sent});
    EXPECT_EQ(Files(Shared() / "7"), std::vector<std::string>{sent});

    // B's synchronisation switched on: it receives at once.
    auto b = OpenStation(7, {3});
    EXPECT_EQ(Files(SyncDir(7) / "Réception" / "Traités"), std::vector<std::string>{sent});
    EXPECT_EQ(Files(SyncDir(7) / "Réception" / "Archivés"), std::vector<std::string>{sent});
    EXPECT_TRUE(Files(Shared() / "7").empty());
    EXPECT_EQ(Names(b->GetTiersSet()), std::vector<std::string>{"Dupont"}) << Joined(LogMessages(7));
    EXPECT_NE(Snapshot(*b).find("F24030001 Dupont"), std::string::npos) << Snapshot(*b);
    EXPECT_EQ(b->CountFactures(), 1u);
    // Relayed with their origin and the file's sender, left out of the copy for 3.
    const std::string journal = Read(SyncDir(7) / "Émission" / "Journal.xmd");
    EXPECT_NE(journal.find("\t<ADD_TIERS>\r\t\t<ORIGIN_BASE_ID>3</ORIGIN_BASE_ID>\r\t\t<SENDER_BASE_ID>3</SENDER_BASE_ID>"),
              std::string::npos);
    EXPECT_NE(journal.find("<ADD_DOCUMENT>"), std::string::npos);
    b->DoCommand(2400);
    const std::string back = Read(Shared() / "3" / Sync::MakeSyncFileName(7, 3, 1));
    EXPECT_NE(back.find("<BASE_ID>7</BASE_ID>"), std::string::npos);
    EXPECT_EQ(back.find("ADD_TIERS"), std::string::npos);
    EXPECT_EQ(back.find("ADD_DOCUMENT"), std::string::npos);
    // A receiving it again adds nothing.
    a->DoCommand(2400);
    EXPECT_EQ(Names(a->GetTiersSet()), std::vector<std::string>{"Dupont"});
    EXPECT_EQ(a->CountFactures(), 1u);
    ExpectEventFilesRead();
}

TEST_F(QLMSyncStations, RenamesAndDeletionsNameTheRecordsAsTheReceiverKnowsThem)
{
    auto a = OpenStation(3, {7});
    auto b = OpenStation(7, {3});
    const ResID martin = AddTiers(*a, "Martin");
    AddTiers(*a, "Durand");
    a->DoCommand(2400);
    b->DoCommand(2400);
    ASSERT_EQ(Names(b->GetTiersSet()), (std::vector<std::string>{"Martin", "Durand"}));
    Str255 name;
    a->GetTiersSet()->SetResourceName(martin, CPUTF8StringToPString("Martine", name));
    a->GetTiersSet()->DeleteResource(a->GetTiersSet()->GetIdOfName(CPPString("Durand")));
    a->DoCommand(2400);
    b->DoCommand(2400);
    EXPECT_EQ(Names(b->GetTiersSet()), std::vector<std::string>{"Martine"});
    // B's own rename of the received record, then its deletion, reach A by name.
    const ResID local = b->GetTiersSet()->GetIdOfName(CPPString("Martine"));
    b->GetTiersSet()->SetResourceName(local, CPUTF8StringToPString("Martine B", name));
    b->DoCommand(2400);
    a->DoCommand(2400);
    EXPECT_EQ(Names(a->GetTiersSet()), std::vector<std::string>{"Martine B"});
}

// A change is on disk before its event is in the journal: a stop between the
// two (here the child's kill, the journal then removed) leaves it to the next
// start, which tells it once; an event that did reach the journal is not told again.
TEST_F(QLMSyncStations, AChangeWhoseEventAStopKeptFromTheJournalIsToldAtTheNextStart)
{
    auto firstDocument = [](QLM3UserPreferences& g, uint32_t& position, QLMUserFacture& stored) {
        FactureHeader header;
        return g.GetFirstFactureHeader(header, position) && g.ReadFacture(position, stored);
    };
    struct Case {
        const char* tag;
        std::function<void(QLM3UserPreferences&)> change;
    };
    const Case changes[] = {
        {"ADD_TIERS", [](QLM3UserPreferences& g) { AddTiers(g, "Martin"); }},
        {"RENAME_TIERS",
         [](QLM3UserPreferences& g) {
             Str255 name;
             g.GetTiersSet()->SetResourceName(g.GetTiersSet()->GetIdOfName(CPPString("Dupont")),
                                              CPUTF8StringToPString("Durand", name));
         }},
        {"DELETE_TIERS",
         [](QLM3UserPreferences& g) { g.GetTiersSet()->DeleteResource(g.GetTiersSet()->GetIdOfName(CPPString("Dupont"))); }},
        {"ADD_DOCUMENT",
         [](QLM3UserPreferences& g) {
             QLMUserFacture f = MakeFacture("F2", "Dupont", {20.0});
             uint32_t position = 0;
             g.StoreNewFacture(f, position, false);
         }},
        {"MODIFY_DOCUMENT",
         [&](QLM3UserPreferences& g) {
             uint32_t position = 0;
             QLMUserFacture stored;
             ASSERT_TRUE(firstDocument(g, position, stored));
             QLMUserFacture changed = stored;
             changed.lignes[0].Set(LigneFacture::pu, 15.0);
             g.ChangeFacture(position, stored, changed);
         }},
        {"DELETE_DOCUMENT",
         [&](QLM3UserPreferences& g) {
             uint32_t position = 0;
             QLMUserFacture stored;
             ASSERT_TRUE(firstDocument(g, position, stored));
             g.DeleteFacture(position);
         }},
    };
    auto count = [](const std::string& text, const std::string& tag) {
        size_t n = 0;
        for (size_t at = text.find("<" + tag + ">"); at != std::string::npos; at = text.find("<" + tag + ">", at + 1))
            ++n;
        return n;
    };
    int base = 10;
    for (const Case& c : changes) {
        for (bool cut : {true, false}) {
            // Told twice, an addition is the one that would make a second copy.
            if (!cut && !std::string_view(c.tag).starts_with("ADD_"))
                continue;
            ++base;
            const fs::path journal = SyncDir(base) / "Émission" / "Journal.xmd";
            {
                auto g = OpenStation(base, {7});
                AddTiers(*g, "Dupont");
                QLMUserFacture f = MakeFacture("F1", "Dupont", {10.0});
                uint32_t position = 0;
                g->StoreNewFacture(f, position, false);
            }
            ASSERT_FALSE(fs::exists(journal));
            bool killed = false;
            int code = 0;
            QLMRunKilledChild(
                [&](const std::function<void()>&) {
                    auto g = OpenStation(base, {7});
                    c.change(*g);
                    ::raise(SIGKILL);
                },
                0, killed, code);
            ASSERT_TRUE(killed) << c.tag;
            ASSERT_EQ(count(Read(journal), c.tag), 1u) << c.tag;
            if (cut)
                fs::remove(journal);
            OpenStation(base, {7}).reset();
            const std::string sent = Read(SyncDir(base) / "Émission" / "Archivés" / Sync::MakeSyncFileName(base, 0, 2));
            EXPECT_EQ(count(sent, c.tag), 1u) << c.tag << (cut ? " cut" : "") << "\n" << sent;
            // Nothing is told twice.
            OpenStation(base, {7}).reset();
            EXPECT_FALSE(fs::exists(journal)) << c.tag;
            EXPECT_EQ(Files(SyncDir(base) / "Émission" / "Archivés").size(), 2u) << c.tag;
        }
    }
    ExpectEventFilesRead();
}

// The switch stored on makes the synchroniser, which receives at once; stored
// off, it sends what its journal holds and goes: a change made while it is
// off reaches no other workstation, not even once it is on again.
TEST_F(QLMSyncStations, TheSwitchStoredOnReceivesAtOnceAndStoredOffSendsThenStops)
{
    auto a = OpenStation(3, {7});
    AddTiers(*a, "Dupont");
    a->DoCommand(2400);
    auto b = OpenStation(7, {3}, false);
    WriteSettings(*b, 7, {3});
    EXPECT_FALSE(b->HasSynchronizer());
    SetSwitch(*b, true);
    EXPECT_TRUE(b->HasSynchronizer());
    EXPECT_EQ(Names(b->GetTiersSet()), std::vector<std::string>{"Dupont"});
    AddTiers(*b, "Martin");
    SetSwitch(*b, false);
    EXPECT_FALSE(b->HasSynchronizer());
    auto shared = [&] {
        std::string all;
        for (const std::string& name : Files(Shared() / "3"))
            all += Read(Shared() / "3" / name);
        return all;
    };
    EXPECT_NE(shared().find("<NAME>Martin</NAME>"), std::string::npos);
    AddTiers(*b, "Garnier");
    EXPECT_FALSE(fs::exists(SyncDir(7) / "Émission" / "Journal.xmd"));
    SetSwitch(*b, true);
    AddTiers(*b, "Leroy");
    b->DoCommand(2400);
    EXPECT_NE(shared().find("<NAME>Leroy</NAME>"), std::string::npos);
    EXPECT_EQ(shared().find("Garnier"), std::string::npos);
    a->DoCommand(2400);
    EXPECT_EQ(Names(a->GetTiersSet()), (std::vector<std::string>{"Dupont", "Martin", "Leroy"}));
}

// What a received batch changed is told to the group's listeners once the
// batch is kept: a batch dropped (its relays could not be written) was told
// to no one, and read again it tells each record and document once.
TEST_F(QLMSyncStations, AReceivedBatchIsToldOnlyOnceItIsKept)
{
    struct Told : CPListener {
        void ListenToMessage(CPBroadcaster*, OSType code, int32_t subCode, void*) override
        {
            if ((code == kCPResourceMessage && (subCode == kRsrcMsgAdded || subCode == kRsrcMsgWritten)) ||
                (code == kQLMUserMessage && (subCode == kUserFactureAdded || subCode == kUserFactureChanged)))
                ++count[{code, subCode}];
        }
        std::map<std::pair<OSType, int32_t>, int> count;
    };
    auto a = OpenStation(3, {7});
    AddTiers(*a, "Un");
    AddTiers(*a, "Deux");
    QLMUserFacture f = MakeFacture("F1", "", {10.0});
    uint32_t position = 0;
    a->StoreNewFacture(f, position, false);
    a->DoCommand(2400);
    auto b = OpenStation(7, {3}, false);
    WriteSettings(*b, 7, {3});
    Told told;
    b->AddListener(&told);
    b->GetTiersSet()->AddListener(&told);
    // A folder where the journal goes: the relays cannot be written.
    fs::create_directories(SyncDir(7) / "Émission" / "Journal.xmd");
    CPRecordingPresenter answers;
    answers.answer = false;
    SetSwitch(*b, true);
    EXPECT_TRUE(told.count.empty());
    EXPECT_TRUE(Names(b->GetTiersSet()).empty());
    EXPECT_EQ(b->CountFactures(), 0u);
    fs::remove(SyncDir(7) / "Émission" / "Journal.xmd");
    b->DoCommand(2400);
    EXPECT_EQ(Names(b->GetTiersSet()), (std::vector<std::string>{"Un", "Deux"}));
    EXPECT_EQ(b->CountFactures(), 1u);
    EXPECT_EQ(told.count[std::make_pair(kCPResourceMessage, int32_t(kRsrcMsgAdded))], 2);
    EXPECT_EQ(told.count[std::make_pair(kQLMUserMessage, int32_t(kUserFactureAdded))], 1);
}

// A synchronisation state that a stop or another program damaged neither
// keeps the group from opening nor makes its records be told again.
TEST_F(QLMSyncStations, ADamagedSynchronisationStateLetsTheGroupOpenAndTellsNothingAgain)
{
    OpenStation(3, {7}).reset();
    {
        auto a = OpenStation(3, {7});
        AddTiers(*a, "Dupont");
        a->DoCommand(2400);
    }
    const fs::path state = SyncDir(3) / "Émission" / "État.txt";
    for (const char* text : {"L\tabc\n", "n'importe quoi\n", "R\t0\t1\n", ""}) {
        SCOPED_TRACE(text);
        std::ofstream(state, std::ios::binary | std::ios::trunc) << text;
        std::unique_ptr<QLM3UserPreferences> a;
        EXPECT_NO_THROW(a = OpenStation(3, {7}));
        ASSERT_TRUE(a && a->HasSynchronizer());
        EXPECT_EQ(Read(SyncDir(3) / "Émission" / "Journal.xmd").find("ADD_TIERS"), std::string::npos);
        // Changes are told again from there.
        AddTiers(*a, std::string("Après ") + std::to_string(std::strlen(text)));
        EXPECT_NE(Read(SyncDir(3) / "Émission" / "Journal.xmd").find("ADD_TIERS"), std::string::npos);
    }
}

// The copies of a journal are taken from its lines as this program lays
// them out: they hold exactly the bytes that reading and writing every
// token again gives, for every kind of event, relays and values with line
// ends and tabs included; the copies that leave nothing out are one file.
TEST_F(QLMSyncStations, AJournalsCopiesAreTheBytesItsTokensGiveAndTheSameCopiesOneFile)
{
    auto a = OpenStation(3, {7, 4, 8});
    auto b = OpenStation(7, {3});
    AddTiers(*b, "Relayé de 7");
    b->DoCommand(2400); // received with A's cycle below, relayed into its journal with sender 7
    const ResID dupont = AddTiers(*a, "Dupont");
    CPResourceSet& tiers = *a->GetTiersSet();
    UserTiers record;
    tiers.TryReadResource(dupont, &record, int32_t(sizeof record));
    record.SetText(UserTiers::conditions, std::string_view("30 jours\r\nfin de mois\tnet"));
    tiers.WriteResource(dupont, &record, int32_t(sizeof record));
    Str255 name;
    tiers.SetResourceName(dupont, CPUTF8StringToPString("Dupont & Fils", name));
    AddTiers(*a, "Éphémère");
    tiers.DeleteResource(tiers.GetIdOfName(CPUTF8StringToPString("Éphémère", name)));
    Article article;
    InitArticle(article);
    article.SetText(Article::reference, std::string_view("V-12"));
    a->GetArticlesSet()->AddResource(a->GetArticlesSet()->NewUniqueId(), CPUTF8StringToPString("Vis", name), &article,
                                     int32_t(sizeof article));
    TauxTVA rate;
    InitTauxTVA(rate);
    a->GetTauxTVASet()->AddResource(a->GetTauxTVASet()->NewUniqueId(), CPUTF8StringToPString("Normal", name), &rate,
                                    int32_t(sizeof rate));
    QLMUserFacture f = MakeFacture("F24030001", "Dupont & Fils", {120.0, 3.5});
    uint32_t position = 0;
    a->StoreNewFacture(f, position, false);
    QLMUserFacture changed = MakeFacture("F24030001", "Dupont & Fils", {99.0});
    a->SaveFacture(position, changed);
    a->DoCommand(2400);
    const std::vector<std::string> archived = Files(SyncDir(3) / "Émission" / "Archivés");
    ASSERT_EQ(archived.size(), 1u);
    CPFileSpec journal;
    CPUTF8PathToFileSpec((SyncDir(3) / "Émission" / "Archivés" / archived.back()).string(), journal);
    Sync::JournalCopies laidOut, tokens;
    ASSERT_TRUE(Sync(*a).ReadJournalCopies(journal, archived.back(), laidOut));
    ASSERT_TRUE(Sync(*a).ReadJournalCopies(journal, archived.back(), tokens, true));
    EXPECT_GT(laidOut.events.size(), 8u);
    EXPECT_TRUE(laidOut.written.empty()); // taken from the lines
    for (int destination : {7, 4, 8}) {
        const std::string copy = Sync::JournalCopyBytes(laidOut, destination);
        EXPECT_EQ(copy, Sync::JournalCopyBytes(tokens, destination)) << destination;
        // The relayed event's sender is rewritten: no copy is the journal itself.
        EXPECT_FALSE(Sync::JournalCopyIsJournal(laidOut, destination)) << destination;
        EXPECT_EQ(copy.find("<SENDER_BASE_ID>7<"), std::string::npos) << destination;
        EXPECT_EQ(copy.find("<NAME>Relay") == std::string::npos, destination == 7) << destination;
    }
    EXPECT_NE(Sync::JournalCopyBytes(laidOut, 4).find("fin de mois<TAB>net"), std::string::npos);
    // What was sent: the copies for 4 and 8 one file, the one for 7 without the relay its own.
    auto inode = [&](int destination) {
        const fs::path file = SyncDir(3) / "Émission" / "Transmis" / std::to_string(destination) /
                              Sync::MakeSyncFileName(3, destination, 1);
        struct stat st {};
        return ::stat(file.c_str(), &st) == 0 ? st.st_ino : ino_t(0);
    };
    EXPECT_NE(inode(4), ino_t(0));
    EXPECT_EQ(inode(4), inode(8));
    EXPECT_NE(inode(7), inode(4));
    ExpectEventFilesRead();
}

// A journal of the station's own events is every copy's bytes: the archived
// journal and the copies sent are one file; those in the shared folder, which
// others may change, are files of their own, each receiver taking its own
// whole and alone.
TEST_F(QLMSyncStations, AJournalOfItsOwnEventsIsSentAsOneFileUnderEveryName)
{
    auto a = OpenStation(3, {7, 8});
    AddTiers(*a, "Dupont");
    QLMUserFacture f = MakeFacture("F24030001", "Dupont", {120.0, 3.5});
    uint32_t position = 0;
    a->StoreNewFacture(f, position, false);
    a->DoCommand(2400);
    const fs::path archived = SyncDir(3) / "Émission" / "Archivés" / Sync::MakeSyncFileName(3, 0, 1);
    const std::string journal = Read(archived);
    CPFileSpec spec;
    CPUTF8PathToFileSpec(archived.string(), spec);
    Sync::JournalCopies copies;
    ASSERT_TRUE(Sync(*a).ReadJournalCopies(spec, archived.filename().string(), copies));
    auto inode = [](const fs::path& file) {
        struct stat st {};
        return ::stat(file.c_str(), &st) == 0 ? st.st_ino : ino_t(0);
    };
    ASSERT_NE(inode(archived), ino_t(0));
    for (int destination : {7, 8}) {
        EXPECT_TRUE(Sync::JournalCopyIsJournal(copies, destination)) << destination;
        EXPECT_EQ(Sync::JournalCopyBytes(copies, destination), journal) << destination;
        const std::string name = Sync::MakeSyncFileName(3, destination, 1);
        const fs::path sent = SyncDir(3) / "Émission" / "Transmis" / std::to_string(destination) / name;
        const fs::path shared = Shared() / std::to_string(destination) / name;
        EXPECT_EQ(inode(sent), inode(archived));
        EXPECT_NE(inode(shared), inode(archived));
        EXPECT_EQ(fs::hard_link_count(shared), 1u);
        for (const fs::path& file : {sent, shared})
            EXPECT_EQ(Read(file), journal) << file;
    }
    // Station 7 takes its file: the others keep their bytes.
    auto b = OpenStation(7, {3});
    EXPECT_EQ(Names(b->GetTiersSet()), std::vector<std::string>{"Dupont"}) << Joined(LogMessages(7));
    EXPECT_EQ(b->CountFactures(), 1u);
    EXPECT_TRUE(Files(Shared() / "7").empty());
    EXPECT_EQ(Read(archived), journal);
    EXPECT_EQ(Read(Shared() / "8" / Sync::MakeSyncFileName(3, 8, 1)), journal);
    ExpectEventFilesRead();
    // What changes the shared folder's file in place leaves the journal archived as it was.
    std::ofstream(Shared() / "8" / Sync::MakeSyncFileName(3, 8, 1), std::ios::binary | std::ios::app) << "x";
    EXPECT_EQ(Read(archived), journal);
}

TEST_F(QLMSyncStations, AFileWhoseSenderIsNotItsNamesOriginIsRefused)
{
    auto b = OpenStation(7, {3});
    // Written by 5 but named from 3.
    const std::string body =
        "<XMD>\r\t<HEADER>\r\t\t<VERSION>1</VERSION>\r\t\t<CHARSET>MAC</CHARSET>\r\t\t<CREATOR>QLM5</CREATOR>\r"
        "\t\t<CONTENT_TYPE>SYNCHRO</CONTENT_TYPE>\r\t\t<CONTENT_VERS>2</CONTENT_VERS>\r\t\t<DATE>15/03/24</DATE>\r"
        "\t</HEADER>\r\t<FROM>\r\t\t<BASE_ID>5</BASE_ID>\r\t\t<SERIAL_NUMBER></SERIAL_NUMBER>\r\t</FROM>\r"
        "\t<ADD_TIERS>\r\t\t<ORIGIN_BASE_ID>5</ORIGIN_BASE_ID>\r\t\t<SENDER_BASE_ID>5</SENDER_BASE_ID>\r"
        "\t\t<ID>1</ID>\r\t\t<NAME>Intrus</NAME>\r\t\t<DATA>\r\t\t</DATA>\r\t</ADD_TIERS>\r</XMD>\r";
    const std::string name = Sync::MakeSyncFileName(3, 7, 1);
    fs::create_directories(Shared() / "7");
    std::ofstream(Shared() / "7" / name, std::ios::binary) << body;
    b->DoCommand(2400);
    EXPECT_TRUE(b->GetTiersSet()->CountResources() == 0);
    EXPECT_TRUE(Logged(7, "Base d'origine du fichier de synchro " + name + " incorrecte (5)."));
}

TEST_F(QLMSyncStations, ARepeatedFileIsDroppedAndTheReadingGoesOn)
{
    auto a = OpenStation(3, {7});
    auto b = OpenStation(7, {3});
    AddTiers(*a, "Un");
    a->DoCommand(2400);
    const std::string first = Sync::MakeSyncFileName(3, 7, 1);
    const std::string copy = Read(Shared() / "7" / first);
    b->DoCommand(2400);
    // The same file comes again, with a new one after it.
    AddTiers(*a, "Deux");
    a->DoCommand(2400);
    std::ofstream(SyncDir(7) / "Réception" / "À traiter" / first, std::ios::binary) << copy;
    CPRecordingPresenter presenter;
    b->DoCommand(2400);
    EXPECT_TRUE(presenter.asked.empty());
    EXPECT_TRUE(Logged(7, "Le fichier " + first + " a déjà été synchronisé."));
    EXPECT_EQ(Names(b->GetTiersSet()), (std::vector<std::string>{"Un", "Deux"}));
    EXPECT_TRUE(Files(SyncDir(7) / "Réception" / "À traiter").empty());
}

TEST_F(QLMSyncStations, ACopyThatCannotBeMadeLeavesTheFileToTransmit)
{
    auto a = OpenStation(3, {7});
    AddTiers(*a, "Dupont");
    // The destination's sub-folder is a file: no copy can be made there.
    std::ofstream(Shared() / "7") << "x";
    a->DoCommand(2400);
    const std::string sent = Sync::MakeSyncFileName(3, 7, 1);
    EXPECT_EQ(Files(SyncDir(3) / "Émission" / "À transmettre" / "7"), std::vector<std::string>{sent});
    EXPECT_TRUE(Files(SyncDir(3) / "Émission" / "Transmis" / "7").empty());
    // Once the folder can be had, the next cycle sends it.
    fs::remove(Shared() / "7");
    a->DoCommand(2400);
    EXPECT_EQ(Files(Shared() / "7"), std::vector<std::string>{sent});
    EXPECT_EQ(Files(SyncDir(3) / "Émission" / "Transmis" / "7"), std::vector<std::string>{sent});
}

} // namespace file_qlm_pro_user_folder_synchronizer_test

namespace file_qlm_pro_user_folder_synchronizer_test {

// A received file from base 3 for base 7 with this "FROM" content and events.
std::string ReceivedFile(const std::string& from, const std::string& events)
{
    return "<XMD>\r\t<HEADER>\r\t\t<VERSION>1</VERSION>\r\t\t<CHARSET>MAC</CHARSET>\r\t\t<CREATOR>QLM5</CREATOR>\r"
           "\t\t<CONTENT_TYPE>SYNCHRO</CONTENT_TYPE>\r\t\t<CONTENT_VERS>2</CONTENT_VERS>\r\t\t<DATE>15/03/24</DATE>\r"
           "\t</HEADER>\r\t<FROM>\r" + from + "\t</FROM>\r" + events + "</XMD>\r";
}
std::string AddTiersEvent(int origin, int id, const std::string& name)
{
    return "\t<ADD_TIERS>\r\t\t<ORIGIN_BASE_ID>" + std::to_string(origin) +
           "</ORIGIN_BASE_ID>\r\t\t<SENDER_BASE_ID>3</SENDER_BASE_ID>\r\t\t<ID>" + std::to_string(id) +
           "</ID>\r\t\t<NAME>" + name + "</NAME>\r\t\t<DATA>\r\t\t</DATA>\r\t</ADD_TIERS>\r";
}

TEST_F(QLMSyncStations, ReceivedFilesAreAppliedOrKeptAsTheirContentSays)
{
    const std::string from = "\t\t<BASE_ID>3</BASE_ID>\r\t\t<SERIAL_NUMBER></SERIAL_NUMBER>\r";
    const std::string whole = ReceivedFile(from, AddTiersEvent(3, 3, "Trois"));
    struct Case {
        const char* what;
        std::string file;
        bool read;                      // moved to "Traités"
        std::vector<std::string> names; // B's third parties after it
        size_t questions;
    };
    const Case cases[] = {
        {"no SERIAL_NUMBER", ReceivedFile("\t\t<BASE_ID>3</BASE_ID>\r", AddTiersEvent(3, 1, "Un")), false, {}, 1},
        {"own origin passed over, the next event applied",
         ReceivedFile(from, AddTiersEvent(12, 1, "Mien") + AddTiersEvent(3, 2, "Deux")), true, {"Dupont", "Deux"}, 0},
        {"a known name keeps its record", ReceivedFile(from, AddTiersEvent(3, 900, "Dupont")), true, {"Dupont"}, 0},
        {"no closing XMD is read to the end",
         whole.substr(0, whole.size() - 7), true, {"Dupont", "Trois"}, 0},
    };
    // Stations 11 to 14, one a case: the second case names its own station as origin.
    int station = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ++station;
        auto b = OpenStation(station, {3});
        const ResID dupont = AddTiers(*b, "Dupont");
        b->DoCommand(2400);
        const std::string name = Sync::MakeSyncFileName(3, station, 1);
        std::ofstream(SyncDir(station) / "Réception" / "À traiter" / name, std::ios::binary) << c.file;
        CPRecordingPresenter presenter;
        presenter.answer = false;
        b->DoCommand(2400);
        EXPECT_EQ(fs::exists(SyncDir(station) / "Réception" / "Traités" / name), c.read);
        EXPECT_EQ(fs::exists(SyncDir(station) / "Réception" / "À traiter" / name), !c.read);
        std::vector<std::string> expected = c.names;
        if (expected.empty())
            expected = {"Dupont"};
        EXPECT_EQ(Names(b->GetTiersSet()), expected) << Joined(LogMessages(station));
        EXPECT_EQ(b->GetTiersSet()->GetIdOfName(CPPString("Dupont")), dupont);
        EXPECT_EQ(presenter.asked.size(), c.questions);
    }
}

// The third parties the station relayed: in the journals it sent, and in the one still open.
size_t QLMSyncStations::CycleWithPosition(QLM3UserPreferences& group, int station, const std::string& file,
                                          const std::string& position) const
{
    std::ofstream(SyncDir(station) / "Réception" / "À traiter" / Sync::MakeSyncFileName(3, station, 1),
                  std::ios::binary)
        << file;
    std::ofstream(SyncDir(station) / "Réception" / "Position.txt", std::ios::binary) << position;
    CPRecordingPresenter presenter;
    presenter.answer = false;
    group.DoCommand(2400);
    return presenter.asked.size();
}

size_t QLMSyncStations::RelayedThirdParties(int station) const
{
    std::string relayed;
    for (const auto& e : fs::recursive_directory_iterator(SyncDir(station) / "Émission"))
        if (e.is_regular_file() && (e.path().filename() == "Journal.xmd" ||
                                    e.path().filename().string().find("_00_") != std::string::npos))
            relayed += Read(e.path());
    size_t count = 0;
    for (size_t p = relayed.find("<ADD_TIERS>"); p != std::string::npos; p = relayed.find("<ADD_TIERS>", p + 1))
        ++count;
    return count;
}

// A read position that does not read as the program writes it names no
// event to go on from: the log names it and the file is read from its start,
// each event applied and relayed once. Read loosely, each of these would
// take the reading to the second event, and the first would never be
// applied. A position as written (or as the former writer wrote it, without
// records and index) goes on from its event.
TEST_F(QLMSyncStations, AReadPositionNotAsItIsWrittenIsNamedAndTheFileReadFromItsStart)
{
    const std::string first = CPUTF8ToMacRomanBytes("Client B1 été");
    const std::string events = AddTiersEvent(3, 1, first);
    const std::string file =
        ReceivedFile("\t\t<BASE_ID>3</BASE_ID>\r\t\t<SERIAL_NUMBER></SERIAL_NUMBER>\r", events + AddTiersEvent(3, 2, "Client B2"));
    const uint64_t second = file.find("\t<ADD_TIERS>", file.find("</ADD_TIERS>"));
    const std::string at = std::to_string(second);
    // The fields as WritePosition writes them, one of them bent.
    struct Case {
        const char* what;
        std::string offset, length = "0", documents = "", records = "", index = "-1";
        bool asWritten = false;
        std::string before = "", end = "\n"; // around the line
    };
    const Case cases[] = {
        {"as written", at, "0", "", "", "-1", true},
        {"as the former writer wrote it", at, "0", "", "", "", true},
        // What a text editor adds or takes away reads as the position it is.
        {"a byte-order mark first", at, "0", "", "", "-1", true, "\xEF\xBB\xBF"},
        {"a CR before its line feed", at, "0", "", "", "-1", true, "", "\r\n"},
        {"no line feed", at, "0", "", "", "-1", true, "", ""},
        {"trailing blanks", at, "0", "", "", "-1", true, "", " \t \n"},
        {"the former writer's, a CR before its line feed", at, "0", "", "", "", true, "", "\r\n"},
        {"a plus sign", "+" + at},
        {"a leading blank", " " + at},
        {"a leading zero", "0" + at},
        {"a negative offset wrapping to it", "-" + std::to_string(uint64_t(0) - second)},
        {"2^32 past it", std::to_string(second + (uint64_t(1) << 32))},
        {"a journal's length with a sign", at, "+0"},
        {"a document id with a leading zero", at, "0", "012"},
        {"a document id past 32 bits", at, "0", std::to_string(12 + (uint64_t(1) << 32))},
        {"two blanks between documents", at, "0", "12  13"},
        {"a record's id with a sign", at, "0", "", "0:+1:5"},
        {"a record of no kind", at, "0", "", "4:1:5"},
        {"a record without its digest", at, "0", "", "0:1"},
        {"an index with a leading zero", at, "0", "", "", "07"},
        {"an index below -1", at, "0", "", "", "-2"},
    };
    int station = 20;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ++station;
        auto b = OpenStation(station, {3});
        const std::string name = Sync::MakeSyncFileName(3, station, 1);
        const std::string position = c.before + name + "\t" + c.offset + "\t" + c.length + "\t" + c.documents +
                                     (c.index.empty() ? "" : "\t" + c.records + "\t" + c.index) + c.end;
        EXPECT_EQ(CycleWithPosition(*b, station, file, position), 0u);
        const std::vector<std::string> applied = c.asWritten ? std::vector<std::string>{"Client B2"}
                                                             : std::vector<std::string>{"Client B1 été", "Client B2"};
        EXPECT_EQ(Names(b->GetTiersSet()), applied) << Joined(LogMessages(station));
        EXPECT_TRUE(fs::exists(SyncDir(station) / "Réception" / "Traités" / name));
        // Its tabs escaped, as the log shows them.
        std::string named;
        for (char c : position.substr(0, position.size() - 1))
            named += c == '\t' ? std::string("\\t") : std::string(1, c);
        EXPECT_EQ(Logged(station, "Position de lecture illisible dans Réception/Position.txt : « " + named +
                                      " » ; le fichier " + name + " est lu depuis son début."),
                  !c.asWritten)
            << Joined(LogMessages(station));
        EXPECT_EQ(RelayedThirdParties(station), c.asWritten ? 1u : 2u);
    }
}

// A position that reads but names no place where an event of its file
// begins (inside an event, inside the header, past the end) names nothing to
// go on from either: the log names it and the file is read from its start,
// each event applied and relayed once, and the file moves on to "Traités".
// So does a position that the program never wrote, a NUL inside or a second
// line, whose bytes the log shows escaped, its line ends and tabs too, and
// cut at 120 characters with "…" after them: the log is UTF-8 text, one line
// a message, for a text editor.
TEST_F(QLMSyncStations, AReadPositionOnNoEventOfItsFileIsNamedAndTheFileReadFromItsStart)
{
    const std::string file =
        ReceivedFile("\t\t<BASE_ID>3</BASE_ID>\r\t\t<SERIAL_NUMBER></SERIAL_NUMBER>\r",
                     AddTiersEvent(3, 1, CPUTF8ToMacRomanBytes("Client B1 été")) + AddTiersEvent(3, 2, "Client B2"));
    const size_t first = file.find("\t<ADD_TIERS>");
    const size_t second = file.find("\t<ADD_TIERS>", first + 1);
    const std::string at = std::to_string(second);
    struct Case {
        const char* what;
        std::string before, offset, after; // the position: before, the name, a tab, offset, after
        std::string logged;                // what the log names it by, NAME for the file's name
    };
    const std::string offTheEvents = " de Réception/Position.txt hors des événements du fichier NAME (" +
                                     std::to_string(file.size()) + " octets) ; il est lu depuis son début.";
    const std::string unreadable = "Position de lecture illisible dans Réception/Position.txt : « ";
    const std::string fromStart = " » ; le fichier NAME est lu depuis son début.";
    const Case cases[] = {
        {"inside the second event", "", std::to_string(second + 5), "\t0\t\t\t-1\n",
         "Position de lecture " + std::to_string(second + 5) + offTheEvents},
        {"inside the first event", "", std::to_string(first + 40), "\t0\t\t\t-1\n",
         "Position de lecture " + std::to_string(first + 40) + offTheEvents},
        {"at the second event's closing tag", "", std::to_string(file.find("\t</ADD_TIERS>", second)),
         "\t0\t\t\t-1\n",
         "Position de lecture " + std::to_string(file.find("\t</ADD_TIERS>", second)) + offTheEvents},
        {"inside the header", "", "10", "\t0\t\t\t-1\n", "Position de lecture 10" + offTheEvents},
        {"past the file's end", "", std::to_string(file.size() + 10), "\t0\t\t\t-1\n",
         "Position de lecture " + std::to_string(file.size() + 10) + offTheEvents},
        {"after the closing XMD", "", std::to_string(file.size()), "\t0\t\t\t-1\n",
         "Position de lecture " + std::to_string(file.size()) + offTheEvents},
        {"a byte-order mark first and a second line", "\xEF\xBB\xBF", at, "\t0\t\t\t-1\r\nautre\n",
         unreadable + "\\xEF\\xBB\\xBFNAME\\t" + at + "\\t0\\t\\t\\t-1\\r\\nautre" + fromStart},
        {"a NUL in the offset", "", at.substr(0, 2) + std::string(1, '\0') + at.substr(2), "\t0\t\t\t-1\n",
         unreadable + "NAME\\t" + at.substr(0, 2) + "\\x00" + at.substr(2) + "\\t0\\t\\t\\t-1" + fromStart},
        {"a byte that is no UTF-8 after it", "", at, "\t0\t\t\t-1\xE9\n",
         unreadable + "NAME\\t" + at + "\\t0\\t\\t\\t-1\\xE9" + fromStart},
        // Its first 120 characters (the file's name has 30), and "…" for the rest.
        {"a line longer than the log shows", "", at, "\t0\t\t\t-1" + std::string(200, 'x') + "\n",
         unreadable + "NAME\\t" + at + "\\t0\\t\\t\\t-1" + std::string(120 - 30 - 2 - at.size() - 11, 'x') + "\u2026" +
             fromStart},
    };
    int station = 40;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ++station;
        auto b = OpenStation(station, {3});
        const std::string name = Sync::MakeSyncFileName(3, station, 1);
        EXPECT_EQ(CycleWithPosition(*b, station, file, c.before + name + "\t" + c.offset + c.after), 0u);
        EXPECT_EQ(Names(b->GetTiersSet()), (std::vector<std::string>{"Client B1 été", "Client B2"}))
            << Joined(LogMessages(station));
        EXPECT_TRUE(fs::exists(SyncDir(station) / "Réception" / "Traités" / name));
        EXPECT_FALSE(fs::exists(SyncDir(station) / "Réception" / "À traiter" / name));
        std::string logged = c.logged;
        for (size_t p = logged.find("NAME"); p != std::string::npos; p = logged.find("NAME"))
            logged.replace(p, 4, name);
        EXPECT_TRUE(Logged(station, logged)) << logged << "\n" << Joined(LogMessages(station));
        // The log holds text alone: no control byte but its tabs and line
        // feeds, every byte part of a UTF-8 character.
        for (const std::string& log : Files(SyncDir(station) / "Log")) {
            const std::string text = Read(SyncDir(station) / "Log" / log);
            EXPECT_EQ(CPU32ToUTF8(CPUTF8ToU32(text)), text);
            for (unsigned char ch : text)
                EXPECT_TRUE(ch >= 0x20 || ch == '\t' || ch == '\n') << int(ch);
            EXPECT_EQ(text.find("\xEF\xBB\xBF"), std::string::npos);
        }
        EXPECT_EQ(RelayedThirdParties(station), 2u);
    }
}

} // namespace file_qlm_pro_user_folder_synchronizer_test
