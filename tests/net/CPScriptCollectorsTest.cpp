// The collectors of rates, quotes and bank lines: what their call-backs and
// variables hand on, the script cache renewed past its age, and scripts
// taken only from checked places.
#include "net/script/CPAccountAccess.h"
#include "net/script/CPDevisesAccess.h"
#include "net/script/CPStockExchangeAccess.h"

#include "core/CPDate.h"
#include "storage/CPFileStream.h"
#include "tests/app/QLMHttpsStub.h"
#include "tests/core/CPFileTestSupport.h"
#include "tests/core/CPTestAlerts.h"

#include <sys/stat.h>

namespace CPScriptCollectorsTest {

namespace {

namespace fs = std::filesystem;

// Holds copies of what the call-back receives, so the tests can look at the texts after the run
// has ended.
struct Rate {
    std::string code, name;
    CPDate date;
    double rate;
};

bool TakeRate(void* rates, ConstStringPtr code, ConstStringPtr name, CPDate date, double rate)
{
    // The first argument is the pointer that was given to RunScript next to the call-back. It must
    // be the address of a vector of Rate, as the cast does not check it.
    static_cast<std::vector<Rate>*>(rates)->push_back(
        {std::string(CPPStringView(code)), std::string(CPPStringView(name)), date, rate});
    return true;
}

// TakeLine ignores its first argument and collects here, so a test using it must clear the list
// before its run.
std::vector<CPComptaReleveItem> sLines;

bool TakeLine(void*, const CPComptaReleveItem& item)
{
    sLines.push_back(item);
    // The false does not end the run: the bank test still receives two lines through this
    // call-back.
    return false;
}

class CPScriptCollectorsTest : public qlm_stub::QLMHttpsStub {
protected:
    CPWebAccessOptions Options() const
    {
        CPWebAccessOptions options;
        // RunScript needs the stub's authority for the https runs; scripts read from a folder get
        // the same options.
        options.caFile = CA();
        return options;
    }
    // Runs the currency script of that text from a folder.
    bool Currency(const std::string& script, std::vector<Rate>& rates, Str255 error)
    {
        // Overwrites the script of the previous call, so a test can run several texts one after
        // the other.
        CPWriteTextFile(folder.Path() / "devises", script);
        // Callers pass an uninitialised Str255. Emptying it first makes a text found afterwards
        // one that this run wrote.
        error[0] = 0;
        return CPDevisesAccess::RunScript(CPFileLocation(folder.Spec()), CPPString("devises"), nullptr, 86400,
            CPPString("EUR"), TakeRate, &rates, error, nullptr, nullptr, Options());
    }
    void Age(const std::string& name, int hours)
    {
        // The age of a cached script is judged by its file's modification time, so moving that
        // time back stands in for waiting.
        fs::last_write_time(cache.Path() / name, fs::file_time_type::clock::now() - std::chrono::hours(hours));
    }
    bool CachedRun(const std::string& base, std::vector<Rate>& rates)
    {
        Str255 error = {0};
        // Kept in a variable because its address is passed; it must live until RunScript returns.
        const CPFileSpec folderSpec = cache.Spec();
        // The name "cur" serves twice: it is joined to the base to make the address, and it names
        // the file in the cache folder. The 86400 is the allowed age in seconds, one day.
        return CPDevisesAccess::RunScript(CPFileLocation(CPPString(base.c_str())), CPPString("cur"), &folderSpec, 86400,
            CPPString("EUR"), TakeRate, &rates, error, nullptr, nullptr, Options());
    }

    // Scripts written by the tests and cached downloads lie in separate folders, so a cached copy
    // cannot be mistaken for a source.
    CPTemporaryFolder folder, cache;
};

} // namespace

TEST_F(CPScriptCollectorsTest, CurrencyLinesReachTheCallback)
{
    std::vector<Rate> rates;
    Str255 error;
    EXPECT_TRUE(Currency("CALLBACK\tACTION=DEVISE,CODE=USD,DEVISE=Dollar US,COURS=\"1,0825\",DATE=14/03/2014\r"
                         "CALLBACK\tACTION=DEVISE,CODE=usd,DEVISE= Dollar %,COURS=2,DATE=14/03/2014\r"
                         "CALLBACK\tACTION=DEVISE,CODE=EURO,COURS=3,DATE=14/03/2014\r"
                         "CALLBACK\tACTION=DEVISE,CODE=GBP,COURS=,DATE=14/03/2014\r"
                         "CALLBACK\tACTION=DEVISE,CODE=<DEVISE_REF>,COURS=1,DATE=<_DATE>\r"
                         "CALLBACK\tACTION=FIN\rCALLBACK\tACTION=DEVISE,CODE=CHF,COURS=1,DATE=14/03/2014\r",
        rates, error));
    // Six currency lines give three rates. The empty rate and the <DEVISE_REF> line are not handed
    // on, and the CHF line comes after ACTION=FIN, which ends the run.
    ASSERT_EQ(rates.size(), 3u);
    EXPECT_EQ(rates[0].code, "USD");
    EXPECT_EQ(rates[0].name, "Dollar US");
    // The rate is quoted in the script because a comma also separates the parameters; within the
    // quotes it is the decimal sign.
    EXPECT_DOUBLE_EQ(rates[0].rate, 1.0825);
    EXPECT_EQ(rates[0].date, CPMakeDate(14, 3, 2014));
    EXPECT_EQ(rates[1].code, "usd");
    // The surrounding spaces and the '%' are gone from the name, while the code above keeps its
    // small letters.
    EXPECT_EQ(rates[1].name, "Dollar");
    // The script's "EURO" is handed on as "EUR".
    EXPECT_EQ(rates[2].code, "EUR");
    EXPECT_EQ(error[0], 0);

    // An error line copies its message as received and ends the run.
    rates.clear();
    // RunScript still returns true: the script ran, and what it reported is in the error text. A
    // caller must look at both.
    EXPECT_TRUE(Currency("CALLBACK\tACTION=ERREUR,ERREUR=-3,MESSAGE=Acc\x8As refus\x8E !\r"
                         "CALLBACK\tACTION=DEVISE,CODE=USD,COURS=1,DATE=14/03/2014\r",
        rates, error));
    EXPECT_EQ(std::string(CPPStringView(error)), "Acc\x8As refus\x8E !");
    EXPECT_TRUE(rates.empty());

    // Without an error text the error alert is shown.
    CPRecordingPresenter presenter;
    CPWriteTextFile(folder.Path() / "devises", "CALLBACK\tACTION=ERREUR,ERREUR=-3,MESSAGE=Refus\r");
    EXPECT_TRUE(CPDevisesAccess::RunScript(CPFileLocation(folder.Spec()), CPPString("devises"), nullptr, 0,
        CPPString("EUR"), TakeRate, &rates, nullptr, nullptr, nullptr, Options()));
    EXPECT_EQ(presenter.shown, (std::vector<std::string>{"Erreur : -3, Refus"}));
    // A missing script fails with the file layer's message.
    EXPECT_FALSE(CPDevisesAccess::RunScript(CPFileLocation(folder.Spec()), CPPString("absent"), nullptr, 0,
        CPPString("EUR"), TakeRate, &rates, error, nullptr, nullptr, Options()));
    EXPECT_NE(error[0], 0);
}

TEST_F(CPScriptCollectorsTest, TheCacheIsRenewedPastItsAgeAndKeptWhenRenewalFails)
{
    const std::string base = Base() + "index.php?query=";
    SetReply("cur", "CALLBACK\tACTION=DEVISE,CODE=USD,COURS=1,DATE=14/03/2014\r");
    std::vector<Rate> rates;
    // The cache is empty, so the script is downloaded, kept under "cur" and run.
    EXPECT_TRUE(CachedRun(base, rates));
    EXPECT_EQ(rates.size(), 1u);
    EXPECT_EQ(Requests(), "/index.php?query=cur\n");

    SetReply("cur", "CALLBACK\tACTION=DEVISE,CODE=CHF,COURS=2,DATE=14/03/2014\r");
    // One hour is less than the 86400 seconds allowed. The old script runs again, giving USD
    // although the server now has CHF, and no new request is made.
    Age("cur", 1);
    EXPECT_TRUE(CachedRun(base, rates));
    EXPECT_EQ(rates.back().code, "USD");
    EXPECT_EQ(Requests(), "/index.php?query=cur\n");

    // 25 hours are 90000 seconds, past the limit, so the new script is fetched and replaces the
    // cached file.
    Age("cur", 25);
    EXPECT_TRUE(CachedRun(base, rates));
    EXPECT_EQ(rates.back().code, "CHF");
    EXPECT_EQ(qlm_stub::ReadText(cache.Path() / "cur"), "CALLBACK\tACTION=DEVISE,CODE=CHF,COURS=2,DATE=14/03/2014\r");

    // A renewal answered 404 keeps the cached script and its date.
    Age("cur", 25);
    // Read back after Age has set it, so that the later comparison is with what the file system
    // really stored.
    const auto date = fs::last_write_time(cache.Path() / "cur");
    rates.clear();
    // The base is another one, yet the cached copy is found, because the cache goes by the
    // script's name alone.
    EXPECT_TRUE(CachedRun(Base() + "missing/", rates));
    ASSERT_EQ(rates.size(), 1u);
    EXPECT_EQ(rates.back().code, "CHF");
    // Keeping the old date matters: the copy still counts as past its age, so a later run tries to
    // renew it again.
    EXPECT_EQ(fs::last_write_time(cache.Path() / "cur"), date);

    // Without a cache, an http address or a 404 runs nothing.
    for (const std::string& where :
        {"http://127.0.0.1:" + std::to_string(sPort) + "/index.php?query=", Base() + "missing/"}) {
        rates.clear();
        Str255 error = {0};
        // With no cache folder there is no older copy to fall back on, so the same failed download
        // now makes the run fail.
        EXPECT_FALSE(CPDevisesAccess::RunScript(CPFileLocation(CPPString(where.c_str())), CPPString("cur"), nullptr,
            86400, CPPString("EUR"), TakeRate, &rates, error, nullptr, nullptr, Options()))
            << where;
        EXPECT_TRUE(rates.empty());
    }
}

TEST_F(CPScriptCollectorsTest, QuotesAnswerThroughTheirVariables)
{
    struct Case {
        const char* script;
        const char* code;
        const char* isin;
        bool answer;
        double rate;
        const char* error;
    };
    // The ERROR cases show the variables a script sees: the NLZ forms drop leading zeros, and a
    // given ISIN takes the place of the code. Setting RATE is what makes a quote succeed; ERROR or
    // another name does not. A rate may have a currency after it, a comma or point for decimals,
    // and a space between thousands.
    const Case cases[] = {
        {"SET\tNAME=ERROR,VALUE=<SICOVAM>/<SICOVAM-NLZ>/<CODE>/<CODE-NLZ>/<START>\r", "000120", "", false, 0,
            "000120/120/000120/120/FIRST"},
        {"SET\tNAME=ERROR,VALUE=<CODE>/<CODE-NLZ>/<ISIN>\r", "000120", "FR0000120271", false, 0,
            "FR0000120271/FR0000120271/FR0000120271"},
        {"SET\tNAME=RATE,VALUE=\"45,32 EUR\"\r", "1", "", true, 45.32, ""},
        {"SET\tNAME=RATE,VALUE=1 234.5\r", "1", "", true, 1234.5, ""},
        {"SET\tNAME=OTHER,VALUE=1\r", "1", "", false, 0, ""},
    };
    for (const Case& c : cases) {
        CPWriteTextFile(folder.Path() / "quote", c.script);
        double rate = -1;
        Str255 error;
        // Old text is put in first, so a run that reports nothing passes only if GetQuote empties
        // the error itself.
        CPSetPString(error, "stale");
        EXPECT_EQ(CPStockExchangeAccess::GetQuote(CPFileLocation(folder.Spec()), CPPString("quote"), nullptr, 0, true,
                      CPPString(c.code), CPPString(c.isin), rate, error, nullptr, Options()),
            c.answer)
            << c.script;
        // The rate is compared for answered quotes alone; after a failed one this test expects
        // nothing of it.
        if (c.answer) {
            EXPECT_DOUBLE_EQ(rate, c.rate) << c.script;
        }
        EXPECT_EQ(std::string(CPPStringView(error)), c.error) << c.script;
    }
    CPWriteTextFile(folder.Path() / "info", "BROWSER\tURL=http://example.org/\rSET\tNAME=ERROR,VALUE=<START>\r");
    // Not initialised, so ShowInfo has to write it for the check below to find an empty text.
    Str255 error;
    EXPECT_FALSE(CPStockExchangeAccess::ShowInfo(CPFileLocation(folder.Spec()), CPPString("info"), nullptr, 0,
        CPPString("1"), CPPString(""), error, nullptr, nullptr, Options()));
    EXPECT_EQ(std::string(CPPStringView(error)), "");
}

TEST_F(CPScriptCollectorsTest, BankLinesAreHandedOn)
{
    // The list is shared by the whole file, and lines of an earlier run would spoil the count.
    sLines.clear();
    CPWriteTextFile(folder.Path() / "lines",
        "CALLBACK\tACTION=OPER,DATE=28/12,LIBELLE=PRLV \x83lectricit\x8E,MONTANT=\"-45,10\",DEVISE=EURO,"
        "NOPIECE=1234567890123456\r"
        "CALLBACK\tACTION=SOLD,MONTANT=<START>,DATE=02/01\r"
        "CALLBACK\tACTION=OPER,DATE=01/01\rCALLBACK\tACTION=SOLD\r");
    CPWebAccessOptions options = Options();
    // The script's dates have no year. With the day fixed at 2 January 2015, 28/12 is read as
    // December 2014, so the test gives the same result in any year.
    options.clock = [] { return CPMakeDate(2, 1, 2015); };
    Str255 error = {0};
    // The pair defines <START> for the script, and the second line uses it as its amount.
    EXPECT_TRUE(CPAccountAccess::RunScript(CPFileLocation(folder.Spec()), CPPString("lines"), nullptr, 0,
        {{"START", "1 000,50"}}, TakeLine, nullptr, error, nullptr, options));
    // The two last lines lack an amount and are not handed on.
    ASSERT_EQ(sLines.size(), 2u);
    // Kind 2 is an ACTION=OPER line and kind 1 an ACTION=SOLD line.
    EXPECT_EQ(sLines[0].kind, 2);
    EXPECT_EQ(sLines[0].date, CPMakeDate(28, 12, 2014));
    // The two bytes above 127 do not reach the label.
    EXPECT_EQ(std::string(CPPStringView(sLines[0].label)), "PRLV lectricit");
    EXPECT_DOUBLE_EQ(sLines[0].amount, -45.10);
    EXPECT_EQ(std::string(CPPStringView(sLines[0].currency)), "EUR");
    // The piece number has 16 digits in the script and is kept to its first 14.
    EXPECT_EQ(std::string(CPPStringView(sLines[0].pieceNumber)), "12345678901234");
    EXPECT_EQ(sLines[1].kind, 1);
    // The space between thousands is skipped and the comma read as the decimal sign.
    EXPECT_DOUBLE_EQ(sLines[1].amount, 1000.50);
}

TEST_F(CPScriptCollectorsTest, TraceFilesAreTheirOwnersOnly)
{
    CPFileStream log(folder.Spec(), CPPString("Log.txt"));
    CPCreateScriptTraceFile(log);
    log.WriteBytes("x", 1);
    // Closed first, so the file is complete on disk when its mode is read.
    log.Close();
    struct stat info { };
    ASSERT_EQ(::stat((folder.Path() / "Log.txt").c_str(), &info), 0);
    // The mask leaves the permission bits without the file type. 0600 lets the owner read and
    // write and gives group and others nothing.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

} // namespace CPScriptCollectorsTest
