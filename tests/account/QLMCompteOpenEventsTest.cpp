// Opening events, security quotes, resources by kind and the date and
// deletion actions of an account.
#include "account/QLMCompteDetailActions.h"
#include "core/CPCharset.h"
#include "core/CPDate.h"
#include "storage/CPFileStream.h"
#include "storage/CPTabCrStream.h"
#include "account/QLMStockExchangeAccess.h"
#include "core/CPPlatformUtils.h"
#include "tests/account/QLMTwoAccountsFixture.h"
#include "tests/records/QLMTestFilePanels.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace file_qlm_compte_open_events_test {

namespace {

// Str255 is a length byte with at most 255 characters, here in Mac Roman. Converting back to UTF-8
// lets the expected messages stand as ordinary accented literals in this source.
std::string Utf8(const std::string& mac)
{
    Str255 text;
    CPSetPString(text, mac);
    return Text(CPMacRomanToUTF8(text));
}

class OpenEventsTest : public QLMTwoAccountsInOneGroup {
protected:
    // Stores a monthly automatic operation called "Loyer" whose first occurrence falls on `next`.
    // Bit 0 of `filter` is January and bit 11 December, so the default 0xFFF allows all twelve
    // months. The returned ID is needed to read the record again after events have been applied.
    ResID AddAuto(CPDate next, bool createBefore, uint32_t filter = 0xFFF)
    {
        OperationAuto record;
        InitOperationAuto(record, 0);
        record.Set(OperationAuto::next, next);
        record.Set(OperationAuto::periode, int16_t(1));
        record.Set(OperationAuto::periodeUnit, uint8_t(kTimeUnitMonths));
        record.Set(OperationAuto::monthFilter, int32_t(filter));
        record.Set(OperationAuto::createBefore, uint8_t(createBefore));
        // Three days ahead of an occurrence on 5 April is 2 April, so a collection on 3 April
        // already falls inside the lead time. It matters to the tests that pass createBefore as
        // true.
        record.Set(OperationAuto::before, int16_t(3));
        record.Set(OperationAuto::beforeUnit, uint8_t(kTimeUnitDays));
        // The amount is given as text without a sign, yet the operation generated from it is
        // expected at -500.0: the record counts as an expense.
        record.SetText(OperationAuto::montant, std::string_view("500"));
        record.SetText(OperationAuto::libelle, std::string_view("Loyer"));
        return AddRecord(courant.OpAutos(), "Loyer", record);
    }
    // Copies the events into a vector so that tests can index them. GetItem counts from 1 and the
    // vector from 0: list[2] is the event that QLMSkipOpenEvent calls number 3.
    std::vector<QLMOpenEvent> Events(const QLMOpenEvents& events)
    {
        std::vector<QLMOpenEvent> out;
        for (uint32_t i = 1; i <= events.GetCount(); ++i) {
            QLMOpenEvent e;
            events.GetItem(i, e);
            out.push_back(e);
        }
        return out;
    }
};

// Follows one occurrence through its two stages. Within the lead time it becomes a planned
// operation, and once its date has passed that same operation is committed instead of a second one
// being added.
TEST_F(OpenEventsTest, CreatedAheadThenCommittedWhenDue)
{
    AddAuto(Day(5, 4, 2025), true);
    QLMOpenEvents events;
    courant.CollectOpenEvents(false, Day(3, 4, 2025), events);
    ASSERT_EQ(events.GetCount(), 1u);
    EXPECT_EQ(Events(events)[0].action, kQLMEventCreatePrevu);
    courant.ApplyOpenEvents(events);
    ASSERT_EQ(courant.GetOperationCount(), 1);
    // While the planned operation waits for its date, one GenerateAutos record exists for it.
    // Committing must remove that record, which the count of 0 at the end checks.
    ASSERT_EQ(courant.GenerateAutos().CountResources(), 1);
    Operation op;
    uint32_t position = 0;
    ASSERT_TRUE(courant.GetFirstOperation(op, position));
    EXPECT_EQ(op.Get(Operation::status), kOpPrevu);
    EXPECT_DOUBLE_EQ(op.Get(Operation::montant), -500.0);

    // The same list is used again. A count of 1 holds only if nothing from the first collection is
    // left in it.
    courant.CollectOpenEvents(false, Day(6, 4, 2025), events);
    ASSERT_EQ(events.GetCount(), 1u);
    EXPECT_EQ(Events(events)[0].action, kQLMEventCommitGenerated);
    courant.ApplyOpenEvents(events);
    // Reads at the position found before the commit: the status changes in place and the operation
    // does not move.
    courant.ReadOperation(position, op);
    EXPECT_EQ(op.Get(Operation::status), kOpEngage);
    EXPECT_EQ(courant.GenerateAutos().CountResources(), 0);
}

TEST_F(OpenEventsTest, ThreeMonthsLateAndLeftAllTogether)
{
    // Monthly from 5 January and collected on 10 March, the record owes 5 January, 5 February and
    // 5 March, hence three events.
    const ResID id = AddAuto(Day(5, 1, 2025), false);
    QLMOpenEvents events;
    courant.CollectOpenEvents(false, Day(10, 3, 2025), events);
    std::vector<QLMOpenEvent> list = Events(events);
    ASSERT_EQ(list.size(), 3u);
    // The first event of a record has repeat 0 and the later ones of the same record have 1. This
    // is how a run of late occurrences can be told from separate records.
    EXPECT_EQ(list[0].repeat, 0);
    EXPECT_EQ(list[1].repeat, 1);
    EXPECT_EQ(list[2].repeat, 1);
    // Leaving the first occurrence leaves the later ones too, so the record is never advanced past
    // an occurrence that is still waiting.
    QLMLeaveOpenEvent(events, 1);
    for (const QLMOpenEvent& e : Events(events))
        EXPECT_TRUE(e.leave);
    // The reverse direction: acting on the third event takes the leave mark off the two before it,
    // since they can no longer stay behind while a later one is dealt with.
    QLMSkipOpenEvent(events, 3);
    list = Events(events);
    EXPECT_FALSE(list[0].leave);
    EXPECT_FALSE(list[1].leave);
    EXPECT_TRUE(list[2].skip);

    // Marks all three as left again. The ApplyOpenEvents call below must then create nothing and
    // keep `next` at 5 January.
    QLMLeaveOpenEvent(events, 1);
    // Stands in for a user who accepts the dialog without changing any event. If the run below got
    // as far as applying, three operations would appear, so the count of 0 is meaningful.
    dialogs.openEvents = [](QLMCompte&, QLMOpenEvents&) { return true; };
    courant.SetAutoGenerate(false);
    courant.RunOpenEvents(true, Day(10, 3, 2025)); // not at opening without autoGenerate
    courant.ApplyOpenEvents(events);
    EXPECT_EQ(courant.GetOperationCount(), 0);
    OperationAuto record;
    courant.OpAutos().ReadRecord(id, record);
    EXPECT_TRUE(CPDatesEqual(record.Get(OperationAuto::next), Day(5, 1, 2025), false));

    // Applied through the dialog: three committed occurrences.
    courant.RunOpenEvents(false, Day(10, 3, 2025));
    // The first argument is false this time, so the run goes ahead although automatic generation
    // is still switched off. The record's `number` rises by one for each occurrence, from 0 to 3.
    EXPECT_EQ(courant.GetOperationCount(), 3);
    courant.OpAutos().ReadRecord(id, record);
    EXPECT_EQ(record.Get(OperationAuto::number), 3);
}

TEST_F(OpenEventsTest, ExcludedMonthsGiveNoEventAndAFilterWithoutMonthsEnds)
{
    // 2u is bit 1, February, so the filter becomes 0xFFD. The occurrence of 5 February is passed
    // over without an event and the series goes on to 5 March.
    AddAuto(Day(5, 1, 2025), false, 0xFFF & ~2u); // February excluded
    // With a filter of 0 no month can ever match, so a search for the next allowed month needs a
    // bound. That the collection returns at all is part of what is tested.
    AddAuto(Day(5, 1, 2025), false, 0);            // no month at all
    QLMOpenEvents events;
    courant.CollectOpenEvents(false, Day(10, 3, 2025), events);
    std::vector<QLMOpenEvent> list = Events(events);
    // Both events come from the first record, for January and March. The record without months
    // contributes none.
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(CPGetMonth(list[0].date), 1);
    EXPECT_EQ(CPGetMonth(list[1].date), 3);
    courant.ApplyOpenEvents(events);
    EXPECT_EQ(courant.GetOperationCount(), 2);
}

// ---- Security quotes ----

class QuotesTest : public OpenEventsTest {
protected:
    // The process ID in the name keeps test programs that run at the same time apart. Tests within
    // one process share the path in turn, because each fixture removes the folder when it is
    // destroyed.
    QuotesTest()
    {
        dir = std::filesystem::temp_directory_path() / ("qlm-quotes-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
    }
    ~QuotesTest() override { std::filesystem::remove_all(dir); }
    // The name becomes the resource's name and is not put into the Titre here. An empty `isin` is
    // allowed and gives a security that a quotes file can match only by name.
    ResID AddTitre(const char* name, const char* isin, double achat, double vente)
    {
        Titre t;
        InitTitre(t);
        t.SetText(Titre::codeISIN, std::string_view(isin));
        t.Set(Titre::coursAchat, achat);
        t.Set(Titre::coursVente, vente);
        return AddRecord(courant.Titres(), name, t);
    }
    // Every call overwrites the same cours.txt, so only the latest body exists. The temporary
    // stream closes at the end of its statement, which means the file is complete before its spec
    // is returned.
    CPFileSpec Write(const std::string& body)
    {
        const std::string path = (dir / "cours.txt").string();
        // Binary mode keeps the tabs and the bare \r line ends exactly as the test wrote them.
        std::ofstream(path, std::ios::binary) << body;
        CPFileSpec spec;
        CPUTF8PathToFileSpec(path, spec);
        return spec;
    }
    // Reads the stored record on each call, so an expectation sees what the account holds and not
    // an earlier copy.
    Titre Read(ResID id)
    {
        Titre t;
        courant.Titres().ReadRecord(id, t);
        return t;
    }
    std::filesystem::path dir;
};

TEST_F(QuotesTest, WrittenThenReadBackKeepsEveryPrice)
{
    const ResID a = AddTitre("Alpha", "FR0000120271", 12.34, 12.5);
    const ResID b = AddTitre("Beta", "", 1234.5, 0.07);
    const CPFileSpec spec = Write("");
    ASSERT_TRUE(courant.WriteTitresQuotesFile(spec));
    Titre t = Read(a);
    // Wipes one price after the file has been written, so 12.34 can come back only from the file.
    t.Set(Titre::coursAchat, 0.0);
    courant.Titres().WriteRecord(a, t);
    const CPDate before = CPGetCurrentDate();
    ASSERT_TRUE(courant.ReadTitresQuotesFile(spec));
    EXPECT_DOUBLE_EQ(Read(a).Get(Titre::coursAchat), 12.34);
    // Beta was stored without a code, so its line has to find it by name. Its prices cover a small
    // fraction and a value above a thousand, both of which must survive the trip through text.
    EXPECT_DOUBLE_EQ(Read(b).Get(Titre::coursVente), 0.07);
    EXPECT_DOUBLE_EQ(Read(b).Get(Titre::coursAchat), 1234.5);
    // `before` is taken just ahead of the reading and serves as the lower bound for the update
    // date.
    EXPECT_GE(Read(b).Get(Titre::dateMAJ), before);
}

TEST_F(QuotesTest, CodesTitlesAndBadPrices)
{
    const ResID a = AddTitre("Alpha", "FR1", 1.0, 1.0);
    // A code matching neither code changes nothing; an empty one matches by name.
    ASSERT_TRUE(courant.ReadTitresQuotesFile(Write("Alpha\tFR9\t5\t6\r")));
    // The name Alpha does match here, but FR9 is not its code. A code that is present decides
    // alone, without falling back on the name.
    EXPECT_DOUBLE_EQ(Read(a).Get(Titre::coursVente), 1.0);
    ASSERT_TRUE(courant.ReadTitresQuotesFile(Write("Alpha\t\t5\t6\r")));
    // The columns are name, code, purchase price and sale price, so the sale price is the fourth
    // field, 6.
    EXPECT_DOUBLE_EQ(Read(a).Get(Titre::coursVente), 6.0);
    // A line of titles ends the reading silently.
    ASSERT_TRUE(courant.ReadTitresQuotesFile(Write("Nom\tCode\tAchat\tVente\rAlpha\tFR1\t7\t8\r")));
    // The first line has words where prices belong, which makes the reading stop with success. The
    // Alpha line behind it is never applied, so the price stays 6 and does not become 8.
    EXPECT_DOUBLE_EQ(Read(a).Get(Titre::coursVente), 6.0);
    // A bad price further down updates nothing and is reported.
    EXPECT_FALSE(courant.ReadTitresQuotesFile(Write("Alpha\tFR1\t7\t8\rBeta\t\tabc\t1\r")));
    // The valid Alpha line comes before the bad one and still has no effect. Prices may be stored
    // only after the whole file has been parsed; storing line by line would leave 8 here.
    EXPECT_DOUBLE_EQ(Read(a).Get(Titre::coursVente), 6.0);
    // Reference 5 leads to cours.txt, which still holds the body with the bad price from the last
    // Write. The linked update therefore meets the same format error.
    courant.fileRefs[5] = (dir / "cours.txt").string();
    QLMCompteTitresPrefs prefs;
    InitQLMCompteTitresPrefs(prefs);
    prefs.Set(QLMCompteTitresPrefs::autoUpdate, uint8_t(1));
    prefs.Set(QLMCompteTitresPrefs::autoFileRefID, int16_t(5));
    EXPECT_FALSE(courant.UpdateTitresFromLinkedFile(prefs));
    ASSERT_EQ(presenter.shown.size(), 1u);
    EXPECT_EQ(Utf8(presenter.shown[0]), "Erreur de format de fichier de mise à jour des cours !");
}

// Answers quote requests from memory instead of the network. It installs itself for its own
// lifetime and then puts back the previous access object, so nested instances must be destroyed in
// reverse order. `answers` and `errors` are both keyed by ISIN code.
class LoopbackQuotes : public QLMStockExchangeAccess {
public:
    LoopbackQuotes() : fPrevious(QLMSetStockExchangeAccess(this)) {}
    ~LoopbackQuotes() override { QLMSetStockExchangeAccess(fPrevious); }
    bool GetQuote(ConstStringPtr, ConstStringPtr name, const CPFileSpec*, int32_t maxAge, bool first,
                  ConstStringPtr, ConstStringPtr isin, double& quote, StringPtr error, CPStream*) override
    {
        scripts.push_back(Text(name));
        firsts.push_back(first);
        // 86400 seconds is one day, the greatest age the account is expected to pass with each
        // request.
        EXPECT_EQ(maxAge, 86400);
        auto found = answers.find(Text(isin));
        if (found == answers.end()) {
            // operator[] yields an empty string for a code that has no entry, so such a request
            // fails without any text.
            CPSetPString(error, errors[Text(isin)]);
            return false;
        }
        quote = found->second;
        return true;
    }
    std::map<std::string, double> answers;
    std::map<std::string, std::string> errors;
    std::vector<std::string> scripts;
    std::vector<bool> firsts;

private:
    // Kept only to be put back by the destructor; this object does not own it.
    QLMStockExchangeAccess* fPrevious;
};

TEST_F(QuotesTest, WebUpdateCollectsTheErrors)
{
    LoopbackQuotes web;
    // Only the last part of this address, titres.qws, is expected to reach GetQuote as the script
    // name.
    container.titresScriptURL = "https://example.invalid/scripts/titres.qws";
    const ResID a = AddTitre("Alpha", "FR1", 1.0, 1.0);
    AddTitre("Beta", "FR2", 1.0, 1.0);
    AddTitre("Gamma", "FR3", 1.0, 1.0);
    // Without a code there is nothing to ask for. Four securities therefore give three requests,
    // and this one counts as no error.
    AddTitre("Sans code", "", 1.0, 1.0);
    web.answers["FR1"] = 42.0;
    web.errors["FR2"] = "Code inconnu";
    courant.UpdateAllTitresQuotes();
    EXPECT_DOUBLE_EQ(Read(a).Get(Titre::coursVente), 42.0);
    EXPECT_EQ(web.scripts, (std::vector<std::string>{"titres.qws", "titres.qws", "titres.qws"}));
    // Only the first request of a batch carries the `first` flag.
    EXPECT_EQ(web.firsts, (std::vector<bool>{true, false, false}));
    ASSERT_EQ(presenter.shown.size(), 1u);
    // FR2 fails with a text and FR3 with an empty one. Two failures give a single message in the
    // plural form, which quotes the text that is not empty.
    EXPECT_EQ(Utf8(presenter.shown[0]), "Plusieurs erreurs sont intervenues dont : Code inconnu");
}

// The desktop for the connection log: a caches folder under the test's own, the Option key as asked.
class LogDesktop : public CPPlatformServices {
public:
    explicit LogDesktop(bool option) : fOption(option) {}
    std::optional<std::string> BundleIdentifier() override { return "net.quillmont.test"; }
    uint16_t KeyModifiers() override { return fOption ? kCPOptionKey : 0; }

private:
    bool fOption;
};

// Keeps what each run was given and writes a trace line into the log.
class TracedQuotes : public QLMStockExchangeAccess {
public:
    TracedQuotes() : fPrevious(QLMSetStockExchangeAccess(this)) {}
    ~TracedQuotes() override { QLMSetStockExchangeAccess(fPrevious); }
    bool GetQuote(ConstStringPtr, ConstStringPtr, const CPFileSpec* cache, int32_t, bool, ConstStringPtr,
                  ConstStringPtr, double& quote, StringPtr error, CPStream* log) override
    {
        quote = 12.5;
        error[0] = 0;
        return Ran("GET quote", cache, log);
    }
    bool GetTitreInfos(ConstStringPtr, ConstStringPtr, const CPFileSpec* cache, int32_t, ConstStringPtr,
                       ConstStringPtr, CPWebView*, StringPtr error, CPStream* log) override
    {
        error[0] = 0;
        return Ran("GET infos", cache, log);
    }
    std::vector<std::string> runs; // "cache|log" of each run

private:
    // Notes which of the two optional pointers were given. A null cache is recorded as "anew" and
    // a null log as "none", and the trace line is written only when there is a log.
    bool Ran(const std::string& line, const CPFileSpec* cache, CPStream* log)
    {
        runs.push_back(std::string(cache ? "cache" : "anew") + "|" + (log ? "log" : "none"));
        if (log)
            log->WriteBytes(line.data(), uint32_t(line.size()));
        return true;
    }
    QLMStockExchangeAccess* fPrevious;
};

// With the Option key both securities runs ask where to write a connection log, write their
// trace there and fetch the script anew; without it, or when the panel is cancelled, they keep
// the cached script and write no log.
TEST_F(QuotesTest, OptionKeyWritesAConnectionLogAndFetchesTheScriptAnew)
{
    const char* previousCache = std::getenv("XDG_CACHE_HOME");
    // Copies the value before setenv runs, since changing the environment may invalidate what
    // getenv returned. Later, previousCache only tells whether the variable was set at all.
    const std::string keptCache = previousCache ? previousCache : "";
    ::setenv("XDG_CACHE_HOME", (dir / "caches").string().c_str(), 1);
    container.titresScriptURL = "https://example.invalid/scripts/titres.qws";
    container.titresInfosScriptURL = "https://example.invalid/scripts/infos.qws";
    const ResID a = AddTitre("Alpha", "FR1", 1.0, 1.0);
    const std::filesystem::path logPath = dir / "suivi.txt";
    CPFileSpec logSpec;
    CPUTF8PathToFileSpec(logPath.string(), logSpec);
    struct Case {
        bool option;
        bool cancel;
        bool infos;
        const char* run;
        const char* logged; // the log file's text; null when none is written
    };
    // The third case holds the Option key but cancels the panel. It must end like the cases
    // without the key: cached script, no log file, and still a successful run.
    const Case cases[] = {
        {true, false, false, "anew|log", "GET quote"},  {true, false, true, "anew|log", "GET infos"},
        {true, true, false, "cache|none", nullptr},     {false, false, false, "cache|none", nullptr},
        {false, false, true, "cache|none", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.infos ? "infos" : "quote") + (c.option ? " option" : "") +
                     (c.cancel ? " cancel" : ""));
        // Clears the log of the previous case, so the existence check below speaks for this case
        // alone.
        std::filesystem::remove(logPath);
        // The unique_ptr hands over ownership, and each case replaces the services installed by
        // the one before.
        CPSetPlatformServices(std::make_unique<LogDesktop>(c.option));
        QLMTestFilePanels panels({logSpec});
        panels.cancelAll = c.cancel;
        // Lives for one case only. Its destructor uninstalls it before the next case, and `runs`
        // starts empty each time.
        TracedQuotes web;
        Str255 error;
        EXPECT_TRUE(c.infos ? courant.GetTitreInfos(a, nullptr, error) : courant.UpdateTitreQuote(a, error));
        EXPECT_EQ(web.runs, std::vector<std::string>{c.run});
        // The panel must be shown whenever the Option key is held, even if it is then cancelled,
        // and never otherwise. The entry joins the prompt and the proposed file name with a bar.
        EXPECT_EQ(panels.asked,
                  c.option ? std::vector<std::string>{"Fichier de suivi de connexion :|Log.txt"}
                           : std::vector<std::string>{});
        ASSERT_EQ(std::filesystem::exists(logPath), c.logged != nullptr);
        if (c.logged) {
            std::ifstream in(logPath, std::ios::binary);
            // The whole content is compared, so the account itself must add nothing around the
            // trace line.
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), c.logged);
        }
    }
    // Platform services and environment are global to the process. Left in place, they would
    // change the tests that run afterwards.
    CPSetPlatformServices(std::make_unique<CPPlatformServices>());
    if (previousCache)
        ::setenv("XDG_CACHE_HOME", keptCache.c_str(), 1);
    else
        ::unsetenv("XDG_CACHE_HOME");
}

// ---- Resources ----

TEST_F(OpenEventsTest, RenamingToAnExistingNameMergesAndUnassigningBroadcastsEachChange)
{
    const ResID a = AddRecord(courant.Categories(), "A", Categorie());
    const ResID b = AddRecord(courant.Categories(), "B", Categorie());
    Operation op = MakeOp("Courses", -10, kOpEngage, Day(1, 4, 2025));
    op.Set(Operation::categorie, int16_t(a));
    uint32_t position = 0;
    courant.AddOperation(op, position, false);
    SousOperation s = MakeSousOp(op, -4);
    uint32_t sp = 0;
    courant.AddSousOperation(position, s, sp);
    const ResID autoId = AddAuto(Day(5, 4, 2025), false);
    OperationAuto record;
    courant.OpAutos().ReadRecord(autoId, record);
    record.Set(OperationAuto::categorie, int16_t(a));
    courant.OpAutos().WriteRecord(autoId, record);
    QLMCompteDefaultValues defaults;
    courant.GetDefaultValues(defaults);
    defaults.Set(QLMCompteDefaultValues::categorie, int16_t(a));
    courant.SetDefaultValues(defaults);

    // B already belongs to another category, so the renaming turns into a merge: a disappears and
    // its users pass to b. The checks below cover the operation, the sub-operation, the automatic
    // operation and the default values.
    courant.RenameResource(QLMCompteResourceKind::kCategorie, a, CPPString("B"));
    EXPECT_FALSE(courant.Categories().HasResource(a));
    courant.ReadOperation(position, op);
    EXPECT_EQ(op.Get(Operation::categorie), b);
    courant.ReadSousOperation(sp, s);
    EXPECT_EQ(s.Get(SousOperation::categorie), b);
    courant.OpAutos().ReadRecord(autoId, record);
    EXPECT_EQ(record.Get(OperationAuto::categorie), b);
    courant.GetDefaultValues(defaults);
    EXPECT_EQ(defaults.Get(QLMCompteDefaultValues::categorie), b);
    // Renaming a category to the name it already has finds itself as the holder of that name. It
    // must not be merged into itself and deleted.
    courant.RenameResource(QLMCompteResourceKind::kCategorie, b, CPPString("B"));
    EXPECT_TRUE(courant.Categories().HasResource(b));

    const ResID mode = AddMode(courant, 1, false);
    for (int i = 0; i < 2; ++i) {
        Operation m = MakeOp("Carte", -1, kOpEngage, Day(2, 4, 2025));
        m.Set(Operation::mode, int16_t(mode));
        uint32_t p = 0;
        courant.AddOperation(m, p, false);
    }
    recorder.codes.clear();
    courant.UnassignResource(QLMCompteResourceKind::kMode, mode);
    // Two operations use the mode, so two change codes are expected, one for each and not one for
    // the whole action.
    EXPECT_EQ(recorder.codes, (std::vector<int32_t>{kCpteOperationChanged, kCpteOperationChanged}));
}

TEST_F(OpenEventsTest, TwoDestinationsOfOneFileMerge)
{
    CPFileSpec spec;
    // Both destinations are given the file of the other account and differ only in name, so the
    // merge has to recognise them by file.
    carte.GetFileSpec(spec);
    CompteTarget record;
    ResID first = 0, second = 0;
    ASSERT_TRUE(courant.AddDestination(spec, CPPString("Carte"), first, record));
    ASSERT_TRUE(courant.AddDestination(spec, CPPString("Carte bis"), second, record));
    Operation op = MakeOp("Virement", -1, kOpEngage, Day(2, 4, 2025));
    // Refers to the second destination, the one that goes away. The merge must point the transfer
    // at the first, or it would keep an ID without a record.
    op.Set(Operation::virementId, int16_t(second));
    uint32_t p = 0;
    courant.AddOperation(op, p, false);
    courant.MergeDuplicateDestinations();
    EXPECT_EQ(courant.Destinations().CountResources(), 1);
    courant.ReadOperation(p, op);
    EXPECT_EQ(op.Get(Operation::virementId), first);
}

// ---- Actions ----

class OptionKey : public CPPlatformServices {
public:
    uint16_t KeyModifiers() override { return kCPOptionKey; }
};

TEST_F(OpenEventsTest, DateActions)
{
    const CPDate now = CPGetCurrentDate();
    // CPDate counts seconds, so 86400 moves a date by one day.
    Operation yesterday = MakeOp("Hier", -1, kOpPrevu, now - 86400);
    Operation tomorrow = MakeOp("Demain", -1, kOpPrevu, now + 86400);
    uint32_t p1 = 0, p2 = 0;
    courant.AddOperation(yesterday, p1, false);
    courant.AddOperation(tomorrow, p2, false);

    QLMCompteAdjustDatesPointageAction pointage(courant);
    presenter.asked.clear();
    // With no reconciled operation the action has nothing to adjust: it puts one message to the
    // user and returns false.
    EXPECT_FALSE(pointage.Do()); // nothing reconciled
    EXPECT_EQ(presenter.asked.size(), 1u);

    // Holding the Option key lets the next action run without asking for confirmation, which the
    // empty `asked` list shows.
    CPSetPlatformServices(std::make_unique<OptionKey>());
    QLMCompteAdjustOpPrevuesAction prevues(courant);
    presenter.asked.clear();
    ASSERT_TRUE(prevues.Do());
    CPSetPlatformServices(std::make_unique<CPPlatformServices>());
    EXPECT_TRUE(presenter.asked.empty());
    Operation op;
    courant.ReadOperation(p1, op);
    // The overdue planned operation moves from yesterday to tomorrow, one day after `now`. The one
    // already dated tomorrow keeps its date.
    EXPECT_EQ(CPDaysBetween(now, op.Get(Operation::date)), 1);
    courant.ReadOperation(p2, op);
    EXPECT_EQ(op.Get(Operation::date), tomorrow.Get(Operation::date));
    ASSERT_TRUE(prevues.Undo());
    courant.ReadOperation(p1, op);
    EXPECT_EQ(op.Get(Operation::date), yesterday.Get(Operation::date));
}

TEST_F(OpenEventsTest, DetailRowsDeleteEachRecordOnceAndComeBackOnUndo)
{
    Operation op = MakeOp("Courses", -100, kOpEngage, Day(1, 4, 2025));
    uint32_t position = 0;
    courant.AddOperation(op, position, false);
    std::vector<uint32_t> subs;
    for (double part : {-60.0, -40.0}) {
        SousOperation s = MakeSousOp(op, part);
        uint32_t sp = 0;
        courant.AddSousOperation(position, s, sp);
        subs.push_back(sp);
    }
    CPArray_T<QLMDetailRowIds> rows;
    // Four rows name only two records: the first sub-operation twice and the operation twice. The
    // second sub-operation is in no row and goes because its operation is deleted, which brings
    // the count to 3.
    rows.AddItem({kQLMDetailSsOpMontant, position, subs[0]});
    rows.AddItem({kQLMDetailSsOpTva, position, subs[0]});
    rows.AddItem({kQLMDetailOpMontant, position, 0});
    rows.AddItem({kQLMDetailOpTva, position, 0});
    QLMCompteDeleteDetailItemsAction action(courant, rows);
    ASSERT_TRUE(action.Do());
    EXPECT_EQ(courant.GetOperationCount(), 0);
    EXPECT_EQ(action.CountItems(), 3u); // two sub-operations and the operation, once each
    ASSERT_TRUE(action.Undo());
    ASSERT_EQ(courant.GetOperationCount(), 1);
    uint32_t back = 0;
    ASSERT_TRUE(courant.GetFirstOperation(op, back));
    // Undo adds the operation as a new entry, so positions taken before the deletion must not be
    // used after it. `back` is where it now lives.
    EXPECT_NE(back, position);
    // The totals kept in the operation return with its parts: two sub-operations, -60 and -40,
    // giving -100.
    EXPECT_EQ(op.Get(Operation::sousOpsNbr), 2);
    EXPECT_DOUBLE_EQ(op.Get(Operation::montantSousOp), -100.0);
}

TEST_F(OpenEventsTest, EditActionTextsAndDeclinedDeletion)
{
    Operation op = MakeOp("Courses", -100, kOpEngage, Day(1, 4, 2025));
    uint32_t position = 0;
    courant.AddOperation(op, position, false);
    dialogs.operationDialog = [](QLMCompte&, QLMOperationDialogRun& run) {
        // If the dialog is opened again on the operation that was just changed to -120, it is
        // declined, so an edit that opens it repeatedly still comes to an end.
        if (run.operation.Get(Operation::montant) == -120.0)
            return false;
        run.operation.Set(Operation::montant, -120.0);
        return true;
    };
    int16_t navigation = 0;
    QLMCompteEditOperationAction edit(courant, position, navigation);
    ASSERT_TRUE(edit.Do());
    courant.ReadOperation(position, op);
    EXPECT_DOUBLE_EQ(op.Get(Operation::montant), -120.0);
    Str255 text;
    EXPECT_EQ(Utf8(Text(edit.GetUndoText(text))), "Annuler éditer l'opération");
    EXPECT_EQ(Utf8(Text(edit.GetRedoText(text))), "Refaire éditer l'opération");

    // First the user declines, and Do must return false and keep the operation. The accepted
    // deletion then uses a new action object.
    presenter.answer = false;
    QLMCompteDeleteOperationAction erase(courant, position);
    EXPECT_FALSE(erase.Do());
    EXPECT_EQ(courant.GetOperationCount(), 1);
    presenter.answer = true;
    QLMCompteDeleteOperationAction confirmed(courant, position);
    EXPECT_TRUE(confirmed.Do());
    EXPECT_EQ(courant.GetOperationCount(), 0);
}

} // namespace

}  // namespace file_qlm_compte_open_events_test
