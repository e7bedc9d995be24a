// Shared piece counters (file and online) and the numbering of sales documents.
#include "group/QLMSharedCounterFile.h"
#include "tests/group/QLMUserLinksFixture.h"

#include <gtest/gtest.h>

#include <set>
#include <cstdlib>

namespace {

// The three numbers count only when ok is true; the zeros in the refused rows are never compared.
struct ParseCase {
    const char* text;
    bool ok;
    int32_t devis, bl, facture;
};

TEST(QLMSharedCounterFileTest, ReadsRecordsInAnyOrderAndRefusesANameWithoutNumber)
{
    // The rows fix the format: a missing record leaves its counter at 1, names match in either
    // case, an unknown name such as "Autre" is skipped, and the last record may lack its closing
    // return. A known name without a tab and number refuses the whole text, even between two good
    // records.
    const ParseCase cases[] = {
        {"Facture\t12\r", true, 1, 1, 12},
        {"", true, 1, 1, 1},
        {"facture\t7\rAutre\t99\rDEVIS\t5\rbl\t6\r", true, 5, 6, 7},
        {"BL\t3", true, 1, 3, 1},
        {"Devis\r", false, 0, 0, 0},
        {"Devis", false, 0, 0, 0},
        {"BL\t4\rDevis\rFacture\t2\r", false, 0, 0, 0},
    };
    for (const ParseCase& c : cases) {
        QLMPieceCounters counters;
        EXPECT_EQ(QLMSharedCounterFile::Parse(c.text, counters), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(counters.devis, c.devis) << c.text;
            EXPECT_EQ(counters.bl, c.bl) << c.text;
            EXPECT_EQ(counters.facture, c.facture) << c.text;
        }
    }
}

class QLMUserCountersTest : public QLMUserLinksTest {
protected:
    // Passing 0 as the present reference asks for a new one, returned in id. The check is an
    // EXPECT because ASSERT macros cannot be used in a function that returns a value.
    ResID SharedFile(const std::string& content)
    {
        WriteFile(Path("Compteurs.txt"), content);
        ResID id = 0;
        EXPECT_TRUE(group.SetSharedCounterFile(SpecOf(Path("Compteurs.txt")), 0, id));
        return id;
    }
};

TEST_P(QLMUserCountersTest, TakingASharedNumberRewritesTheThreeRecords)
{
    const ResID id = SharedFile("Facture\t12\r");
    ASSERT_TRUE(group.HasSharedCounterFile(id));
    int32_t devis = 0, bl = 0, facture = 0;
    ASSERT_TRUE(group.ReadSharedCounters(id, devis, bl, facture));
    EXPECT_EQ(devis, 1);
    EXPECT_EQ(bl, 1);
    EXPECT_EQ(facture, 12);

    int32_t number = 0;
    // Kinds are 1 for devis, 2 for BL and 3 for facture. Taking hands out the stored number and
    // writes the next: 12 is returned and 13 is saved. The file then holds the three records in
    // fixed order, though it began with one.
    ASSERT_TRUE(group.TakeSharedCounter(id, 3, number));
    EXPECT_EQ(number, 12);
    EXPECT_EQ(ReadFile(Path("Compteurs.txt")), "Devis\t1\rBL\t1\rFacture\t13\r");
    // Getting a counter reads the next number without using it up.
    ASSERT_TRUE(group.GetSharedCounter(id, 3, number));
    EXPECT_EQ(number, 13);

    // Another kind hands out nothing and leaves the numbers as they were.
    number = -1;
    EXPECT_TRUE(group.TakeSharedCounter(id, 4, number));
    EXPECT_EQ(number, -1);
    EXPECT_EQ(ReadFile(Path("Compteurs.txt")), "Devis\t1\rBL\t1\rFacture\t13\r");
    // For an unknown kind, Get reports failure whereas Take above reports success, so a caller of
    // Take cannot tell from the result alone that no number was given.
    EXPECT_FALSE(group.GetSharedCounter(id, 4, number));
}

TEST_P(QLMUserCountersTest, FileReferencesAndFailures)
{
    ResID id = 0;
    ASSERT_TRUE(group.CreateSharedCounterFile(SpecOf(Path("Neuf.txt")), 0, id));
    EXPECT_NE(id, 0);
    EXPECT_TRUE(std::filesystem::exists(Path("Neuf.txt")));
    ASSERT_TRUE(group.WriteSharedCounters(id, 4, 5, 6));
    EXPECT_EQ(ReadFile(Path("Neuf.txt")), "Devis\t4\rBL\t5\rFacture\t6\r");

    // The same reference follows another file.
    WriteFile(Path("Autre.txt"), "BL\t40\r");
    // The 99 is a marker. When an existing reference is passed, out is left untouched, so the
    // caller goes on using its own id.
    ResID out = 99;
    ASSERT_TRUE(group.SetSharedCounterFile(SpecOf(Path("Autre.txt")), id, out));
    EXPECT_EQ(out, 99);
    int32_t number = 0;
    ASSERT_TRUE(group.GetSharedCounter(id, 2, number));
    EXPECT_EQ(number, 40);

    EXPECT_FALSE(group.HasSharedCounterFile(0));
    // Once the reference is deleted, its id no longer leads to a file, and both taking and writing
    // through it fail.
    EXPECT_TRUE(group.DeleteSharedCounterFileRef(id, false));
    EXPECT_FALSE(group.HasSharedCounterFile(id));
    EXPECT_FALSE(group.TakeSharedCounter(id, 1, number));
    EXPECT_FALSE(group.WriteSharedCounters(id, 1, 1, 1));

    // A malformed file is neither read nor rewritten.
    const ResID bad = SharedFile("Devis\r");
    EXPECT_FALSE(group.TakeSharedCounter(bad, 1, number));
    EXPECT_EQ(ReadFile(Path("Compteurs.txt")), "Devis\r");
}

TEST_P(QLMUserCountersTest, TwoProcessesNeverTakeTheSameNumber)
{
    // Two children take 500 numbers each, so the numbers run from 1 to 1000 and the next one
    // stored is 1001.
    constexpr int kEach = 500;
    // The child processes: this test again, run with the file and the output named.
    if (const char* child = std::getenv("QLM_COUNTER_CHILD")) {
        const std::string spec(child);
        const size_t bar = spec.find('|');
        CPFileSpec file;
        CPUTF8PathToFileSpec(spec.substr(0, bar), file);
        std::ofstream out(spec.substr(bar + 1));
        // Each process works through its own counter object, so what they share is the file alone.
        QLMSharedCounterFile counters(file);
        for (int i = 0; i < kEach; ++i) {
            int32_t number = 0;
            ASSERT_TRUE(counters.Take(3, number));
            out << number << '\n';
        }
        return;
    }
    // An empty file reads as 1 for the three counters, so the first number taken is 1.
    WriteFile(Path("Compteurs.txt"), "");
    const ::testing::TestInfo& test = *::testing::UnitTest::GetInstance()->current_test_info();
    // The running test's full name includes its parameter, so a child repeats this one case and
    // not the whole suite.
    const std::string filter = std::string(test.test_suite_name()) + "." + test.name();
    // The parent's process id is put in the path because /proc/self would mean the shell, or
    // whichever process resolves it, not this test program. The quotes keep the shell from
    // treating "|" as a pipe. Each command ends in "&" so that the two children overlap, and the
    // final wait holds the shell until both have ended.
    std::string command;
    for (int c = 0; c < 2; ++c)
        command += "QLM_COUNTER_CHILD='" + Path("Compteurs.txt").string() + "|" + Path("pris-" + std::to_string(c)).string() +
                   "' /proc/" + std::to_string(::getpid()) +
                   "/exe --gtest_filter=" + filter + " >/dev/null & ";
    command += "wait";
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::set<int32_t> taken;
    for (int c = 0; c < 2; ++c) {
        std::istringstream in(ReadFile(Path("pris-" + std::to_string(c))));
        for (int32_t number; in >> number;)
            taken.insert(number);
    }
    // A number taken twice, or a child that stopped early, makes the set smaller than 1000. With
    // 1000 distinct numbers between 1 and 1000, none was skipped either.
    ASSERT_EQ(taken.size(), size_t(2 * kEach));
    EXPECT_EQ(*taken.begin(), 1);
    EXPECT_EQ(*taken.rbegin(), 2 * kEach);
    EXPECT_EQ(ReadFile(Path("Compteurs.txt")), "Devis\t1\rBL\t1\rFacture\t1001\r");
}

TEST_P(QLMUserCountersTest, OnlineCounters)
{
    const CPPString key("CLE-42");
    int32_t devis = 0, bl = 0, facture = 0;

    // The values come in the order devis, BL, facture. This request accepts "yes" in lower case,
    // unlike the set request further down.
    links.answers["synchroPiecesGET"] = {{"ACK", "yes"}, {"VALUES", "5;7;9"}};
    ASSERT_TRUE(group.GetOnlineCounters(key.GetPtr(), devis, bl, facture));
    EXPECT_EQ(devis, 5);
    EXPECT_EQ(bl, 7);
    EXPECT_EQ(facture, 9);
    EXPECT_EQ(links.queries.back().name, "synchroPiecesGET");
    EXPECT_EQ(links.Param(0, "key"), "CLE-42");
    int32_t number = 0;
    // Kind 2 picks the middle value, 7. Kind 4 fails here as it does for the shared file.
    ASSERT_TRUE(group.GetOnlineCounter(key.GetPtr(), 2, number));
    EXPECT_EQ(number, 7);
    EXPECT_FALSE(group.GetOnlineCounter(key.GetPtr(), 4, number));

    // A number whose ";" is missing is not set.
    links.answers["synchroPiecesGET"] = {{"ACK", "YES"}, {"VALUES", "11;12"}};
    // The variables are cleared first, since 7 and 9 from the earlier answer would otherwise hide
    // that nothing was stored. In "11;12" the 11 is closed by a ";" and is set. The 12 is not, so
    // BL stays 0, and facture has no text left to read.
    devis = bl = facture = 0;
    ASSERT_TRUE(group.GetOnlineCounters(key.GetPtr(), devis, bl, facture));
    EXPECT_EQ(devis, 11);
    EXPECT_EQ(bl, 0);
    EXPECT_EQ(facture, 0);
    // The acknowledgement decides: well-formed values are refused when it is "NO".
    links.answers["synchroPiecesGET"] = {{"ACK", "NO"}, {"VALUES", "1;2;3"}};
    EXPECT_FALSE(group.GetOnlineCounters(key.GetPtr(), devis, bl, facture));

    links.answers["synchroPiecesNEXT"] = {{"ACK", "YES"}, {"VALUE", "321"}};
    // The number in the answer is handed out as it is, and kind 3 travels as the word "FACTURE".
    ASSERT_TRUE(group.TakeOnlineCounter(key.GetPtr(), 3, number));
    EXPECT_EQ(number, 321);
    EXPECT_EQ(links.Param(links.queries.size() - 1, "piece"), "FACTURE");

    // The set request takes "YES" only.
    links.answers["synchroPiecesSET"] = {{"ACK", "yes"}};
    EXPECT_FALSE(group.SetOnlineCounters(key.GetPtr(), 1, 2, 3));
    links.answers["synchroPiecesSET"] = {{"ACK", "YES"}};
    EXPECT_TRUE(group.SetOnlineCounters(key.GetPtr(), 1, 2, 3));
    EXPECT_EQ(links.Param(links.queries.size() - 1, "values"), "1;2;3");

    Str255 newKey = {0};
    // An answer without a KEY fails, and so does a key of 300 characters, as a Str255 holds at
    // most 255.
    links.answers["synchroPiecesKEY"] = {{"OTHER", "x"}};
    EXPECT_FALSE(group.RequestOnlineCounterKey(newKey));
    links.answers["synchroPiecesKEY"] = {{"KEY", std::string(300, 'k')}};
    EXPECT_FALSE(group.RequestOnlineCounterKey(newKey));
    links.answers["synchroPiecesKEY"] = {{"KEY", "NOUVELLE"}};
    ASSERT_TRUE(group.RequestOnlineCounterKey(newKey));
    EXPECT_EQ(CPPStringView(newKey), "NOUVELLE");
}

// ---------------------------------------------------------------- numbering

class QLMUserNumberingTest : public QLMUserCountersTest {
protected:
    // Devis and factures get the same counter and format, so one setup serves tests of both. The
    // preferences are read before being changed, which keeps their other fields.
    void SetFacture(int32_t next, std::string_view format)
    {
        QLMUserFacturesPrefs prefs;
        group.GetFacturesPrefs(prefs);
        prefs.Set(QLMUserFacturesPrefs::nextNoFacture, next);
        prefs.SetText(QLMUserFacturesPrefs::formatNoFacture, format);
        prefs.Set(QLMUserFacturesPrefs::nextNoDevis, next);
        prefs.SetText(QLMUserFacturesPrefs::formatNoDevis, format);
        group.SetFacturesPrefs(prefs);
    }
    // Method 1 takes numbers from the shared file that id refers to, method 2 from the online
    // service with the key "CLE". Leaving id out stores 0, which refers to no file.
    void SetSynchro(uint8_t method, ResID id = 0)
    {
        QLMUserSynchroPrefs prefs;
        group.GetSynchroPrefs(prefs);
        prefs.Set(QLMUserSynchroPrefs::on, 1);
        prefs.Set(QLMUserSynchroPrefs::nextNoPieceMethod, method);
        prefs.Set(QLMUserSynchroPrefs::sharedFileNoPieceAliasID, id);
        prefs.SetText(QLMUserSynchroPrefs::networkKey, std::string_view("CLE"));
        group.SetSynchroPrefs(prefs);
    }
    // Reads the group's own counter afresh, to show whether a call moved it.
    int32_t StoredFacture()
    {
        QLMUserFacturesPrefs prefs;
        group.GetFacturesPrefs(prefs);
        return prefs.Get(QLMUserFacturesPrefs::nextNoFacture);
    }
    // The result is copied into a std::string before the local buffer it may point to goes away.
    // The default date, 15 June 2024, fills the year and month fields.
    std::string Facture(int64_t& number, bool increment, CPDate date = CPMakeDate(15, 6, 2024))
    {
        Str255 text;
        return std::string(CPPStringView(group.GetNextFactureNumber(number, date, text, increment)));
    }
};

TEST_P(QLMUserNumberingTest, LocalCounterFillsTheFormat)
{
    // The bytes C7 and C8 enclose a field. The literal is split after C7 because "A" is a
    // hexadecimal digit and would be read as part of the escape; "N" is not, so it can follow
    // directly. The year gives 2024, and 57 is padded to 0057.
    SetFacture(57, "FA\xC7" "AAAA\xC8-\xC7NNNN\xC8");
    int64_t number = 0;
    EXPECT_EQ(Facture(number, false), "FA2024-0057");
    EXPECT_EQ(number, 57);
    EXPECT_EQ(StoredFacture(), 57);
    // A call that increments returns the same 57 as the preview before it, and only then is 58
    // stored.
    EXPECT_EQ(Facture(number, true), "FA2024-0057");
    EXPECT_EQ(number, 57);
    EXPECT_EQ(StoredFacture(), 58);
    EXPECT_TRUE(presenter.shown.empty());

    struct Case {
        int32_t counter;
        const char* format;
        const char* text;
    };
    // Several N keep that many final digits, so 12345 through NNN gives 345, and pad a shorter
    // number with zeros. A single N writes the number whole. AA and MM give 24 and 06 for June
    // 2024.
    const Case cases[] = {
        {12345, "F\xC7NNN\xC8", "F345"},
        {12345, "F\xC7N\xC8", "F12345"},
        {7, "ABCDEFGHIJKL\xC7NNN\xC8", "ABCDEFGHIJKL"}, // 15 characters cut to 12
        {7, "\xC7" "AA\xC8\xC7MM\xC8-\xC7NNNNN\xC8", "2406-00007"},
    };
    for (const Case& c : cases) {
        SetFacture(c.counter, c.format);
        EXPECT_EQ(Facture(number, false), c.text) << c.format;
    }
    Str255 text;
    // The devis counter and format are those of the last row above, so 7 in January 2025 gives
    // 2501-00007. Moving that row changes this result.
    group.GetNextDevisNumber(number, CPMakeDate(1, 1, 2025), text, true);
    EXPECT_EQ(CPPStringView(text), "2501-00007");
}

TEST_P(QLMUserNumberingTest, FailingSourceFallsBackToTheLocalCounter)
{
    SetFacture(57, "F\xC7NNNN\xC8");
    // No answer is set for the online request, so it fails. The document still gets a number, from
    // the local counter: the first call uses 57 and stores 58, the second previews 58. Each
    // failure shows a message, worded differently for taking a number and for reading it.
    SetSynchro(2);
    int64_t number = 0;
    EXPECT_EQ(Facture(number, true), "F0057");
    EXPECT_EQ(StoredFacture(), 58);
    EXPECT_EQ(Facture(number, false), "F0058");
    EXPECT_EQ(StoredFacture(), 58);
    EXPECT_EQ(UTF8(presenter.shown),
              (std::vector<std::string>{
                  "Impossible d'incrémenter le prochain numéro de facture (numérotation en ligne) !",
                  "Impossible d'obtenir le prochain numéro de facture (numérotation en ligne) !"}));

    // No shared file was registered under 77, so this source fails as well; the message names the
    // devis and the shared file.
    SetSynchro(1, 77);
    presenter.shown.clear();
    Str255 text;
    group.GetNextDevisNumber(number, CPMakeDate(1, 1, 2025), text, false);
    EXPECT_EQ(UTF8(presenter.shown),
              (std::vector<std::string>{"Impossible d'obtenir le prochain numéro de devis (fichier partagé) !"}));
}

TEST_P(QLMUserNumberingTest, SharedAndOnlineSourcesGiveTheNumber)
{
    // The local counter starts at 57, far from the numbers of the other sources, so any use of it
    // would show.
    SetFacture(57, "F\xC7NNNN\xC8");
    SetSynchro(1, SharedFile("Facture\t300\r"));
    int64_t number = 0;
    EXPECT_EQ(Facture(number, true), "F0300");
    EXPECT_EQ(StoredFacture(), 57);
    // The preview reads the 301 left by the take before it, and the file still says 301
    // afterwards.
    EXPECT_EQ(Facture(number, false), "F0301");
    EXPECT_EQ(ReadFile(Path("Compteurs.txt")), "Devis\t1\rBL\t1\rFacture\t301\r");

    SetSynchro(2);
    links.answers["synchroPiecesNEXT"] = {{"ACK", "YES"}, {"VALUE", "900"}};
    EXPECT_EQ(Facture(number, true), "F0900");
    EXPECT_EQ(links.Param(links.queries.size() - 1, "key"), "CLE");
    EXPECT_EQ(StoredFacture(), 57);
    EXPECT_TRUE(presenter.shown.empty());
}

} // namespace

// Parameterized tests run only where their suite is instantiated. The numbering suite derives from
// the counters suite but does not inherit its tests, so each needs its own line.
QLM_GROUP_KINDS(QLMUserCountersTest);
QLM_GROUP_KINDS(QLMUserNumberingTest);
