// Damaged synchronisation files: a state line or a received event whose
// fields do not read as the program writes them is left and named in the
// log; the rest is applied, and the company opens with its records whole.
#include "sync/QLMProUserSyncApplied.h"
#include "sync/QLMProUserSyncState.h"
#include "tests/core/CPTestAlerts.h"
#include "tests/sync/QLMSyncFixture.h"

#include <gtest/gtest.h>

namespace file_qlm_pro_user_sync_state_test {

namespace fs = std::filesystem;
using Sync = QLMProUserFolderSynchronizer;

// Damages state files, applied-event files and received events one field at a time, and checks
// that the reader names the damaged line and keeps its neighbours. BrokenLines is the shared
// table: the state fixture loads each entry between sound lines, while the station fixture puts it
// in front of a real state file and opens the company over it. Describe turns a loaded state into
// text, so one comparison shows a lost, added or altered record. Station checks need MakeStation
// first, because it records the documents that later openings are compared with.
std::string Hex(std::string_view bytes)
{
    std::string out;
    // Unsigned, so that a byte above 127 is not sign-extended: as a signed char, 0xC3 would reach
    // the format as ffffffc3 and be cut to "ff".
    for (unsigned char c : bytes) {
        // Two digits and the terminating zero that snprintf writes.
        char two[3];
        std::snprintf(two, sizeof two, "%02x", c);
        out += two;
    }
    return out;
}

// The label goes to the trace of a failure. The line carries no line feed of its own; the tests
// add it, so the empty entry becomes an empty line that still takes a number.
struct BrokenLine {
    const char* what;
    std::string line;
};

// One line of each kind with each field that does not read: out of its range,
// not a number, a number not as the program writes it (a sign, a blank, a
// leading zero, "-0"), missing, one too many, a text too long to be one.
std::vector<BrokenLine> BrokenLines()
{
    // Used by the entry that lacks a field: the digest is left out, so the name stands where the
    // digest belongs and the line is one field short.
    const std::string dupont = Hex("Dupont");
    // Range cases sit just past the limit: 32768 and -32769 for a signed 16-bit id, 4294967296 for
    // a 32-bit one, 18446744073709551616 for a 64-bit digest, 256 for a byte. Lengths do too: 512
    // hexadecimal digits are 256 bytes against 255 for a name, and D123456789012 is 13 bytes
    // against 12 for a number. Other entries, such as 029 or -0, are values a lenient number
    // parser would accept, so they hold the reader to the one spelling the program writes.
    return {
        {"record: kind past the kinds", "R\t4\t1\t0\t41"},
        {"record: negative kind", "R\t-1\t1\t0\t41"},
        {"record: kind not a number", "R\tx\t1\t0\t41"},
        {"record: kind with a blank", "R\t 1\t1\t0\t41"},
        {"record: kind with a sign", "R\t+1\t1\t0\t41"},
        {"record: id past 16 bits", "R\t0\t32768\t0\t41"},
        {"record: id below 16 bits", "R\t0\t-32769\t0\t41"},
        {"record: id with a tail", "R\t0\t12x\t0\t41"},
        {"record: empty id", "R\t0\t\t0\t41"},
        {"record: digest past 64 bits", "R\t0\t1\t18446744073709551616\t41"},
        {"record: negative digest", "R\t0\t1\t-1\t41"},
        {"record: digest of a thousand digits", "R\t0\t1\t" + std::string(1000, '9') + "\t41"},
        {"record: name of an odd length", "R\t0\t1\t0\t414"},
        {"record: name not hexadecimal", "R\t0\t1\t0\tzz"},
        {"record: name past 255 bytes", "R\t0\t1\t0\t" + std::string(512, '4')},
        {"record: name of a million bytes", "R\t0\t1\t0\t" + std::string(2000000, 'a')},
        {"record: kind -0", "R\t-0\t129\t0\t41"},
        {"record: kind with a leading zero", "R\t01\t1\t0\t41"},
        {"record: kind -00", "R\t-00\t1\t0\t41"},
        {"record: id with a leading zero", "R\t0\t0130\t0\t41"},
        {"record: id 129 damaged into 029", "R\t0\t029\t0\t41"},
        {"record: id -0000", "R\t0\t-0000\t0\t41"},
        {"record: id -0", "R\t0\t-0\t0\t41"},
        {"record: negative id with a leading zero", "R\t0\t-05\t0\t41"},
        {"record: id 0 twice", "R\t0\t00\t0\t41"},
        {"record: id with a sign", "R\t0\t+1\t0\t41"},
        {"record: id with a blank", "R\t0\t 1\t0\t41"},
        {"record: id with a blank after it", "R\t0\t1 \t0\t41"},
        {"record: id a sign alone", "R\t0\t-\t0\t41"},
        {"record: digest with a leading zero", "R\t0\t1\t011\t41"},
        {"record: a field missing", "R\t0\t1\t" + dupont},
        {"record: a field too many", "R\t0\t1\t0\t41\t7"},
        {"removed record: kind past the kinds", "r\t4\t1"},
        {"removed record: id past 16 bits", "r\t0\t99999"},
        {"removed record: id with a leading zero", "r\t0\t05"},
        {"removed record: kind -0", "r\t-0\t5"},
        {"removed record: a field missing", "r\t0"},
        {"removed record: a field too many", "r\t0\t1\t2"},
        {"received record: negative kind", "Y\t-1\t1"},
        {"received record: kind of a byte", "Y\t255\t1"},
        {"received record: id not a number", "Y\t0\tun"},
        {"received record: id with a leading zero", "Y\t1\t07"},
        {"received record: a field missing", "Y\t0"},
        {"document: id past 32 bits", "D\t4294967296\t1\t3\t\t\t" + Hex("F2")},
        {"document: negative id", "D\t-1\t1\t3\t\t\t" + Hex("F2")},
        {"document: digest not a number", "D\t2\tabc\t3\t\t\t" + Hex("F2")},
        {"document: kind past a byte", "D\t2\t1\t256\t\t\t" + Hex("F2")},
        {"document: negative kind", "D\t2\t1\t-1\t\t\t" + Hex("F2")},
        {"document: quote number past 12 bytes", "D\t2\t1\t1\t" + Hex("D123456789012") + "\t\t"},
        {"document: delivery number of an odd length", "D\t2\t1\t2\t\t463\t"},
        {"document: invoice number not hexadecimal", "D\t2\t1\t3\t\t\tG2"},
        {"document: id with a leading zero", "D\t09\t1\t3\t\t\t" + Hex("F2")},
        {"document: digest -0", "D\t2\t-0\t3\t\t\t" + Hex("F2")},
        {"document: kind with a leading zero", "D\t2\t1\t03\t\t\t" + Hex("F2")},
        {"document: kind with a sign", "D\t2\t1\t+3\t\t\t" + Hex("F2")},
        {"document: a field missing", "D\t2\t1\t3\t\t"},
        {"document: a field too many", "D\t2\t1\t3\t\t\t\t"},
        {"removed document: id past 32 bits", "d\t4294967296"},
        {"removed document: empty id", "d\t"},
        {"removed document: id with a leading zero", "d\t09"},
        {"removed document: id -0", "d\t-0"},
        {"removed document: a field too many", "d\t9\t9"},
        {"received document: id not a number", "X\tneuf"},
        {"received document: id with a leading zero", "X\t09"},
        {"received document: id with a sign", "X\t+9"},
        {"received document: a field missing", "X"},
        {"unknown kind", "Z\t1"},
        {"kind of two letters", "RR\t0\t1\t0\t41"},
        {"empty line", ""},
        {"line ended by a return", "r\t0\t5\r"},
    };
}

// The state as a text that shows every field.
std::string Describe(QLMProUserSyncState& state)
{
    // Kinds come in a fixed order and documents last, so equal states give equal text. Document 9
    // with digest 22, etat 3 and numero F1 alone gives "D9:22:3:::F1": an empty devis and bl still
    // leave their colons, which tells an empty field from one shifted into its neighbour.
    std::string out;
    for (QLMSyncKind kind : {QLMSyncKind::kTiers, QLMSyncKind::kArticle, QLMSyncKind::kCategorie,
                             QLMSyncKind::kTauxTVA})
        for (const auto& [id, r] : state.Records(kind))
            out += "R" + std::to_string(int(kind)) + ":" + std::to_string(id) + ":" + std::to_string(r.digest) + ":" +
                   r.name + (r.received ? ":received" : "") + "\n";
    for (const auto& [id, d] : state.Documents())
        out += "D" + std::to_string(id) + ":" + std::to_string(d.digest) + ":" + std::to_string(d.etat) + ":" +
               d.devis + ":" + d.bl + ":" + d.numero + (d.received ? ":received" : "") + "\n";
    return out;
}

// Gives each test one temporary path to write damaged text to and load it from.
class QLMSyncStateFile : public ::testing::Test {
protected:
    QLMSyncStateFile()
    {
        // The process id and the test's name keep apart tests that run at the same time in
        // separate processes. The test info is already set when googletest constructs the fixture.
        fFile = fs::temp_directory_path() / ("qlm-etat-" + std::to_string(::getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".txt");
    }
    ~QLMSyncStateFile() override
    {
        // The error_code overload does not throw on a failed removal, which matters in a
        // destructor; a file that was not written is no error.
        std::error_code ec;
        fs::remove(fFile, ec);
    }
    // The temporary stream is flushed and closed at the end of the statement, so a Load that
    // follows sees the whole text. Binary mode keeps each byte as given, including the return that
    // one broken line ends with.
    void Write(const std::string& text) const { std::ofstream(fFile, std::ios::binary | std::ios::trunc) << text; }

    fs::path fFile;
};

TEST_F(QLMSyncStateFile, ABrokenLineIsLeftAndNamedAndTheOthersAreApplied)
{
    // Several broken lines aim at these two entries: "r 0 05" read leniently would remove Dupont,
    // and "d 09" would remove document 9, so a wrong acceptance shows in the state as well as in
    // the list of unread lines.
    const std::string before = "R\t0\t5\t11\t" + Hex("Dupont") + "\nD\t9\t22\t3\t\t\t" + Hex("F1") + "\n";
    // A sound change after the broken line, then the closing line that makes the whole group
    // count. It proves that reading goes on past the damage.
    const std::string after = "Y\t1\t7\nL\t0\n";
    // The Y line creates an entry for article 7 that is only marked received: digest 0 and an
    // empty name.
    const std::string whole = "R0:5:11:Dupont\nR1:7:0::received\nD9:22:3:::F1\n";
    for (const BrokenLine& broken : BrokenLines()) {
        SCOPED_TRACE(broken.what);
        Write(before + broken.line + "\n" + after);
        QLMProUserSyncState state;
        std::vector<size_t> unread;
        ASSERT_TRUE(state.Load(fFile.string(), 0, &unread));
        // Lines count from 1 and two sound ones come first, so the broken one is the third.
        // Comparing the whole list also catches a neighbour wrongly named.
        EXPECT_EQ(unread, std::vector<size_t>{3});
        EXPECT_EQ(Describe(state), whole);
    }
}

// A closing line whose length does not read is named, and its change is
// one the journal never reached; the changes around it stand. Without a
// first closing line that reads, the file holds no state.
TEST_F(QLMSyncStateFile, AClosingLineThatDoesNotReadDropsItsChangeAlone)
{
    // The same spellings refused in the other fields, tried on the closing line, plus a length
    // that is empty or absent altogether.
    for (const char* length : {"L\t-1", "L\tabc", "L\t18446744073709551616", "L\t", "L", "L\t 0", "L\t+0", "L\t-0",
                               "L\t00", "L\t-0000", "L\t0 "}) {
        SCOPED_TRACE(length);
        Write("R\t0\t1\t0\t" + Hex("Un") + "\nL\t0\nR\t0\t2\t0\t" + Hex("Deux") + "\n" + length + "\nR\t0\t3\t0\t" +
              Hex("Trois") + "\nL\t0\n");
        QLMProUserSyncState state;
        std::vector<size_t> unread;
        ASSERT_TRUE(state.Load(fFile.string(), 0, &unread));
        EXPECT_EQ(unread, std::vector<size_t>{4});
        EXPECT_EQ(Describe(state), "R0:1:0:Un\nR0:3:0:Trois\n");

        // Here the damaged line is the only closing line, so Load returns false, yet the line is
        // still reported, as number 2.
        Write("R\t0\t1\t0\t" + Hex("Un") + "\n" + length + "\n");
        QLMProUserSyncState none;
        // Emptied so that the list compared below holds what the second Load reported and nothing
        // from the first.
        unread.clear();
        EXPECT_FALSE(none.Load(fFile.string(), 0, &unread));
        EXPECT_EQ(unread, std::vector<size_t>{2});
    }
}

// A change appended after the state written whole, cut by a stop at any
// byte of its write: it reads as never written, and whole as written.
TEST_F(QLMSyncStateFile, AChangeCutAtAnyByteOfItsWriteIsDroppedWhole)
{
    // One state object goes through both writes: Save puts down the whole of it, then Append adds
    // only what changed since.
    QLMProUserSyncState state;
    QLMProUserSyncState::Record dupont;
    dupont.digest = 11;
    dupont.name = "Dupont";
    state.PutRecord(QLMSyncKind::kTiers, 5, &dupont);
    ASSERT_TRUE(state.Save(fFile.string()));
    const std::string saved = CPReadWholeFile(fFile.string()).value_or("");
    // Copied from dupont, so it keeps digest 11; that is where the 11 in the expected text for
    // Durand comes from.
    QLMProUserSyncState::Record durand = dupont;
    durand.name = "Durand";
    state.PutRecord(QLMSyncKind::kTiers, 6, &durand);
    // A null record removes the entry. Together with the addition before it and the mark after it,
    // the appended change holds three different effects, so a half-applied one would show.
    state.PutRecord(QLMSyncKind::kTiers, 5, nullptr);
    state.MarkReceived(9);
    ASSERT_TRUE(state.Append(fFile.string(), 0, false));
    const std::string whole = CPReadWholeFile(fFile.string()).value_or("");
    // Without added bytes the loop below would run once, with the complete file, and check no cut
    // at all.
    ASSERT_GT(whole.size(), saved.size());
    // The first cut leaves none of the change and the last leaves all of it. The one before the
    // last lacks a single byte, and even then the change must be dropped.
    for (size_t at = saved.size(); at <= whole.size(); ++at) {
        SCOPED_TRACE("cut at " + std::to_string(at));
        Write(whole.substr(0, at));
        QLMProUserSyncState read;
        ASSERT_TRUE(read.Load(fFile.string(), 0));
        // Complete, the change replaces Dupont by Durand and adds document 9, known only as
        // received: digest and etat 0, and its three texts empty.
        EXPECT_EQ(Describe(read), at < whole.size() ? "R0:5:11:Dupont\n" : "R0:6:11:Durand\nD9:0:0::::received\n");
    }
}

// "Appliqués.txt" read as it is written: a line that does not read is left
// and numbered, the others stand; a first line that names no received file
// tells no reading at all.
TEST(QLMSyncAppliedFile, ALineThatDoesNotReadIsLeftAndNumbered)
{
    // A valid first line: the name of a file sent by base 3 to base 7, number 1.
    const std::string name = QLMProUserFolderSynchronizer::MakeSyncFileName(3, 7, 1) + "\n";
    // Event lines here carry 12, however spelled, and damage the number, an item or the
    // separators. Items are D:id for a document and R:kind:id:digest for a record, parted by one
    // blank; document id 0 and kind 0 with id 0 are refused. K 3 is refused where only one event
    // has been read before it.
    for (const char* bent : {"E\t+12\tD:4", "E\t012\tD:4", "E\t12\tD:0", "E\t12\tD:04", "E\t12\tR:4:1:0",
                             "E\t12\tR:0:0:5", "E\t12\tR:0:32768:5", "E\t12\tR:0:1:18446744073709551616",
                             "E\t12\tD:4  D:5", "E\t12\tX:4", "E\t12", "E\t12\tD:4\t", "K\t0", "K\t3", "K\t01",
                             "K", "e\t12\tD:4", ""}) {
        SCOPED_TRACE(bent);
        QLMProUserSyncApplied applied;
        std::vector<size_t> unread;
        // The bent line is the third, between two sound events. "E 30" ends with a tab and an
        // empty item list, which is accepted, whereas the bent "E 12" without that tab is not.
        ASSERT_TRUE(applied.Read(name + "E\t10\tD:4 R:1:-3:77\n" + bent + "\nE\t30\t\nK\t2\n", &unread));
        EXPECT_EQ(unread, std::vector<size_t>{3});
        const QLMProUserSyncApplied::Event* first = applied.Find(10);
        ASSERT_TRUE(first);
        // Fatal, because the checks below index both items.
        ASSERT_EQ(first->items.size(), 2u);
        EXPECT_TRUE(first->items[0].document && first->items[0].id == 4);
        // Going through 16 bits compares the id as a signed record id whatever the upper bits of
        // the stored value: -3 and 65533 both come out as -3.
        EXPECT_TRUE(!first->items[1].document && first->items[1].kind == QLMSyncKind::kArticle &&
                    ResID(uint16_t(first->items[1].id)) == -3 && first->items[1].digest == 77);
        EXPECT_TRUE(first->kept && applied.Find(30) && applied.Find(30)->kept && applied.Find(30)->items.empty());
        // 12 is the number used by the bent events, so one that was reported but still stored
        // would be found here.
        EXPECT_FALSE(applied.Find(12));
    }
    QLMProUserSyncApplied none;
    std::vector<size_t> unread;
    EXPECT_FALSE(none.Read("Position.txt\nE\t10\tD:4\n", &unread));
    EXPECT_EQ(unread, std::vector<size_t>{1});
}

// Works on a real company instead of a bare state file. MakeStation leaves the station closed and
// returns its state text, which a test damages and writes back before ExpectOpensWhole opens the
// station again.
class QLMSyncDamagedFiles : public QLMSyncTest {
protected:
    // Station 3 with a third party, an article and an invoice, told and
    // sent: its state file as the program wrote it.
    std::string MakeStation()
    {
        // The first opening creates the company and stores its settings, and is closed at once.
        // The second finds the file there, so it opens with channels and switch already stored.
        OpenStation(3, {7}).reset();
        auto a = OpenStation(3, {7});
        AddTiers(*a, "Dupont");
        Article article;
        InitArticle(article);
        article.SetText(Article::reference, std::string_view("V-12"));
        Str255 name;
        a->GetArticlesSet()->AddResource(a->GetArticlesSet()->NewUniqueId(), CPUTF8StringToPString("Vis", name),
                                         &article, int32_t(sizeof article));
        QLMUserFacture f = MakeFacture("F24030001", "Dupont", {120.0, 3.5});
        uint32_t position = 0;
        a->StoreNewFacture(f, position, false);
        a->DoCommand(2400);
        // Taken while the group is still open and after the command, so it describes the documents
        // as the state file knows them.
        fDocuments = Snapshot(*a);
        // The group is destroyed before the file is read, so the text returned is what closing
        // left on disk and no group still holds the company when a test rewrites it.
        a.reset();
        return Read(StatePath());
    }
    fs::path StatePath() const { return SyncDir(3) / "Émission" / "État.txt"; }
    // The company opened with synchronisation on: its records read whole, nothing told again.
    void ExpectOpensWhole(const std::string& context)
    {
        SCOPED_TRACE(context);
        // Local to this function, so the station is closed again on return, before the caller
        // reads the log or rewrites the state.
        std::unique_ptr<QLM3UserPreferences> a;
        ASSERT_NO_THROW(a = OpenStation(3, {7}));
        // Without a synchroniser the state file would not be put to use and the checks below would
        // prove little. A fatal failure leaves this helper only; the caller goes on to its next
        // case.
        ASSERT_TRUE(a && a->HasSynchronizer());
        EXPECT_EQ(Names(a->GetTiersSet()), std::vector<std::string>{"Dupont"});
        EXPECT_EQ(Names(a->GetArticlesSet()), std::vector<std::string>{"Vis"});
        for (CPResourceSet* set : {a->GetTiersSet(), a->GetArticlesSet()})
            for (int16_t i = 1; i <= set->CountResources(); ++i) {
                // Resource indexes start at 1. Each record is read in full, at the size the set
                // reports, because a correct name alone does not show that its data can be read.
                std::vector<unsigned char> bytes(size_t(set->GetResourceSize(set->GetIdAtIndex(i))));
                EXPECT_TRUE(set->TryReadResource(set->GetIdAtIndex(i), bytes.data(), int32_t(bytes.size())));
            }
        EXPECT_EQ(Snapshot(*a), fDocuments);
        // The records were told and sent in MakeStation, so an add, modify or delete event here
        // would mean that the damaged state made known records look new, changed or gone.
        const std::string journal = Read(SyncDir(3) / "Émission" / "Journal.xmd");
        EXPECT_EQ(journal.find("<ADD_"), std::string::npos) << journal;
        EXPECT_EQ(journal.find("<MODIFY_"), std::string::npos) << journal;
        EXPECT_EQ(journal.find("<DELETE_"), std::string::npos) << journal;
    }
    // What the log says of the state file.
    std::vector<std::string> StateMessages() const
    {
        std::vector<std::string> out;
        for (const std::string& line : LogMessages(3))
            if (line.find("État.txt") != std::string::npos)
                out.push_back(line);
        return out;
    }
    void ClearLog() const
    {
        // LogMessages joins the files of the Log folder, so lines from an earlier opening would be
        // counted with those of the next. Files returns a finished list, hence nothing is removed
        // from a folder still being walked.
        std::error_code ec;
        for (const std::string& name : Files(SyncDir(3) / "Log"))
            fs::remove(SyncDir(3) / "Log" / name, ec);
    }

    // Filled by MakeStation and compared by ExpectOpensWhole, so the first must run before the
    // second.
    std::string fDocuments;
};

TEST_F(QLMSyncDamagedFiles, ACompanyWhoseStateHoldsABrokenLineOpensWholeAndTheLogNamesTheLine)
{
    const std::string saved = MakeStation();
    // Makes sure the station's state has a closing line, without which the file would hold no
    // state and each case below would fail for another reason.
    ASSERT_NE(saved.find("L\t0\n"), std::string::npos) << saved;
    for (const BrokenLine& broken : BrokenLines()) {
        std::ofstream(StatePath(), std::ios::binary | std::ios::trunc) << broken.line << "\n" << saved;
        ClearLog();
        ExpectOpensWhole(broken.what);
        EXPECT_EQ(StateMessages(), std::vector<std::string>{"Ligne 1 du fichier Émission/État.txt illisible : elle est ignorée."})
            << broken.what << "\n" << Joined(LogMessages(3));
    }
    // All of them at once: the first ones named, the others counted.
    std::string all;
    for (const BrokenLine& broken : BrokenLines())
        all += broken.line + "\n";
    std::ofstream(StatePath(), std::ios::binary | std::ios::trunc) << all << saved;
    ClearLog();
    ExpectOpensWhole("all of them");
    const std::vector<std::string> log = StateMessages();
    // 20 lines named one by one and a last message for the rest.
    ASSERT_EQ(log.size(), 21u) << Joined(LogMessages(3));
    for (size_t line = 1; line <= 20; ++line)
        EXPECT_EQ(log[line - 1], "Ligne " + std::to_string(line) +
                                     " du fichier Émission/État.txt illisible : elle est ignorée.");
    // With the 70 entries of the table, 20 are named and the last message counts 50.
    EXPECT_EQ(log[20], std::to_string(BrokenLines().size() - 20) +
                           " autres lignes illisibles du fichier Émission/État.txt sont ignorées.");
}

// A received event whose numbers do not read as the program writes them is
// refused with the field it names; the file stays to be read again, nothing
// of it applied.
TEST_F(QLMSyncDamagedFiles, AReceivedEventWhoseNumbersDoNotReadIsRefused)
{
    // The four strings fill the base in FROM, the event's origin and sender, and the record's id.
    // They are text so that a value no number type could hold can be sent.
    struct Case {
        const char* what;
        std::string from, origin, sender, id;
        const char* logged; // nullptr: read and applied
    };
    // The two accepted cases fix the limits: a negative id reads, and an origin may differ from
    // the sending base even though 5 is no peer of station 7.
    const Case cases[] = {
        {"as written", "3", "3", "3", "12", nullptr},
        {"a relayed origin", "3", "5", "3", "-12", nullptr},
        {"id 0", "3", "3", "3", "0", "Erreur de lecture de AddTiers, ID incorrect !"},
        {"id past 16 bits", "3", "3", "3", "32768", "Erreur de lecture de AddTiers, ID incorrect !"},
        {"id below 16 bits", "3", "3", "3", "-32769", "Erreur de lecture de AddTiers, ID incorrect !"},
        {"id with a tail", "3", "3", "3", "12abc", "Erreur de lecture de AddTiers, ID incorrect !"},
        {"empty id", "3", "3", "3", "", "Erreur de lecture de AddTiers, ID incorrect !"},
        {"origin 0", "3", "0", "3", "12", "Erreur de lecture de AddTiers, ORIGIN_BASE_ID incorrect !"},
        {"origin past two digits", "3", "100", "3", "12", "Erreur de lecture de AddTiers, ORIGIN_BASE_ID incorrect !"},
        {"origin not a number", "3", "trois", "3", "12", "Erreur de lecture de AddTiers, ORIGIN_BASE_ID incorrect !"},
        {"sender with a tail", "3", "3", "3x", "12", "Erreur de lecture de AddTiers, SENDER_BASE_ID incorrect !"},
        {"sending base with a tail", "3x", "3", "3", "12", "Base d'origine du fichier de synchro ^1 incorrecte (3x)."},
        {"empty sending base", "", "3", "3", "12", "Base d'origine du fichier de synchro ^1 incorrecte ()."},
        {"id with a leading zero", "3", "3", "3", "012", "Erreur de lecture de AddTiers, ID incorrect !"},
        {"negative id with a leading zero", "3", "3", "3", "-012", "Erreur de lecture de AddTiers, ID incorrect !"},
        {"id with a sign", "3", "3", "3", "+12", "Erreur de lecture de AddTiers, ID incorrect !"},
        {"origin with a leading zero", "3", "05", "3", "12", "Erreur de lecture de AddTiers, ORIGIN_BASE_ID incorrect !"},
        {"sender -03", "3", "3", "-03", "12", "Erreur de lecture de AddTiers, SENDER_BASE_ID incorrect !"},
        {"sending base with a leading zero", "03", "3", "3", "12",
         "Base d'origine du fichier de synchro ^1 incorrecte (03)."},
    };
    // One station receives all the cases in turn, so each needs a file name and a record name of
    // its own.
    auto b = OpenStation(7, {3});
    CPRecordingPresenter answers;
    answers.answer = false;
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string name = Sync::MakeSyncFileName(3, 7, ++index);
        // Numbered so that finding this name proves that this event was applied, not an earlier
        // one.
        const std::string tiers = std::string("Reçu ") + std::to_string(index);
        // Lines end with a return and the header declares MAC, so the name goes in as Mac Roman:
        // the ç is one byte there and two in UTF-8.
        const std::string body =
            "<XMD>\r\t<HEADER>\r\t\t<VERSION>1</VERSION>\r\t\t<CHARSET>MAC</CHARSET>\r\t\t<CREATOR>QLM5</CREATOR>\r"
            "\t\t<CONTENT_TYPE>SYNCHRO</CONTENT_TYPE>\r\t\t<CONTENT_VERS>2</CONTENT_VERS>\r\t\t<DATE>15/03/24</DATE>\r"
            "\t</HEADER>\r\t<FROM>\r\t\t<BASE_ID>" + c.from + "</BASE_ID>\r\t\t<SERIAL_NUMBER></SERIAL_NUMBER>\r"
            "\t</FROM>\r\t<ADD_TIERS>\r\t\t<ORIGIN_BASE_ID>" + c.origin + "</ORIGIN_BASE_ID>\r\t\t<SENDER_BASE_ID>" +
            c.sender + "</SENDER_BASE_ID>\r\t\t<ID>" + c.id + "</ID>\r\t\t<NAME>" + CPUTF8ToMacRomanBytes(tiers) +
            "</NAME>\r\t\t<DATA>\r\t\t</DATA>\r\t</ADD_TIERS>\r</XMD>\r";
        fs::create_directories(Shared() / "7");
        std::ofstream(Shared() / "7" / name, std::ios::binary) << body;
        const std::vector<std::string> before = Names(b->GetTiersSet());
        b->DoCommand(2400);
        const std::vector<std::string> names = Names(b->GetTiersSet());
        const bool applied = std::find(names.begin(), names.end(), tiers) != names.end();
        EXPECT_EQ(applied, c.logged == nullptr) << Joined(LogMessages(7));
        if (c.logged) {
            // The file's name is known only inside the loop, so the table holds ^1 in its place.
            // Messages without the mark are compared as they stand.
            std::string message = c.logged;
            if (const size_t at = message.find("^1"); at != std::string::npos)
                message.replace(at, 2, name);
            EXPECT_TRUE(Logged(7, message)) << Joined(LogMessages(7));
            EXPECT_EQ(names, before);
            // Kept where it waits to be read again, the next cycle after the others.
            EXPECT_TRUE(fs::exists(SyncDir(7) / "Réception" / "À traiter" / name));
            // Taken away so that the next case's cycle does not read this refused file again along
            // with its own.
            fs::remove(SyncDir(7) / "Réception" / "À traiter" / name);
        } else {
            Str255 text;
            // The record keeps the id the event carried; comparing as text covers both 12 and -12.
            EXPECT_EQ(std::to_string(b->GetTiersSet()->GetIdOfName(CPUTF8StringToPString(tiers, text))), c.id);
        }
    }
}

} // namespace file_qlm_pro_user_sync_state_test
