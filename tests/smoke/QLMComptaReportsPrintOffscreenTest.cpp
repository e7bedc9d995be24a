// The journals, the general ledger and the trial balance printed on the Qt
// PDF service and read back with pdftotext and qpdf --check.
#include "tests/business/QLMComptaReportsFixture.h"
#include "tests/smoke/QLMReportPDFPrinter.h"

#include <fstream>
#include <sstream>

namespace QLMComptaReportsPrintOffscreenTest {

using namespace qlm_compta_reports_fixture;

// Printouts on the Qt PDF service, read back with pdftotext.
class ComptaReportsPDF : public ComptaReports, protected QLMReportPDFPrinter {
protected:
    // Writes an opening-balances file and turns it on in params. The records argument holds
    // tab-separated account, label, debit and credit, and each record must bring its own closing
    // \r, as the heading line does.
    void WriteFile(const std::string& records)
    {
        // The byte \x8E is é in Mac Roman. The literals are split after it because the b of "bit"
        // and the d of "dit" are hex digits and would be read into the escape. The stream is a
        // temporary, so the file is flushed and closed when this statement ends.
        std::ofstream(ANouveauxPath(), std::ios::binary)
            << "Compte\tLibell\x8E\tD\x8E" "bit\tCr\x8E" "dit\r" << records;
        params.Set(E::aNouveaux, uint8_t(1));
    }
    static std::vector<std::string> Words(const std::string& line)
    {
        // Splitting is on white space, so an amount printed with a plain space inside it would
        // count as two words.
        std::istringstream in(line);
        std::vector<std::string> words;
        for (std::string w; in >> w;)
            words.push_back(w);
        return words;
    }
    // The amounts at the end of the first line holding text.
    static std::vector<std::string> LineEnd(const std::string& page, const std::string& text, size_t count)
    {
        const size_t at = page.find(text);
        if (at == std::string::npos)
            return {};
        // On the page's first line rfind gives npos, and adding 1 wraps it to 0, the page's start.
        // On a last line without a newline, the oversized length below is clamped by substr.
        const size_t begin = page.rfind('\n', at) + 1;
        const std::vector<std::string> words = Words(page.substr(begin, page.find('\n', at) - begin));
        // A line with too few words comes back whole, so the caller's comparison fails and shows
        // it instead of stepping before the first word.
        return words.size() < count ? words : std::vector<std::string>(words.end() - long(count), words.end());
    }
};

TEST_P(ComptaReportsPDF, TheLedgerRunsEachAccountsBalanceAndStartsEachClassOnAPage)
{
    WriteFile("512000\tBanque\t100\t0\r");
    Add(courant, Day(3, 3, 2025), -30, achats);
    Add(courant, Day(4, 3, 2025), 10, ventes);
    QLMUserGrandLivre ledger(group, params, &format);
    const std::vector<std::string> pages = Print(ledger, "ledger.pdf");
    // Stops the test here when a page is lacking, since pages[1] is read below.
    ASSERT_GE(pages.size(), 2u);
    EXPECT_TRUE(Has(pages[0], "Grand-Livre du 01/01/25 au 31/12/25")) << pages[0];
    EXPECT_TRUE(Has(pages[0], "Rudavar de classe 4")) << pages[0];
    // The extracted text may or may not have spaces around the page number, so both forms are
    // accepted.
    EXPECT_TRUE(Has(pages[0], "-1-") || Has(pages[0], "- 1 -"));
    EXPECT_TRUE(Has(pages[1], "Rudavar de classe 5")) << pages[1];
    EXPECT_FALSE(Has(pages[0], "Rudavar de classe 5"));
    // The bank account: its opening, then the period's lines with the running balance.
    const std::string& bank = pages[1];
    // The search is case-sensitive, so it cannot stop at "Total compte 512000".
    const size_t heading = bank.find("Compte 512000");
    ASSERT_NE(heading, std::string::npos) << bank;
    std::vector<std::string> balances;
    std::istringstream in(bank.substr(heading));
    std::string line;
    // Drops the rest of the heading line; after it, the last word of each non-blank line up to the
    // total is taken as a balance.
    std::getline(in, line);
    while (std::getline(in, line) && !Has(line, "Total compte"))
        if (!Words(line).empty())
            balances.push_back(Words(line).back());
    // 100 opening, 100 - 30 = 70, then 70 + 10 = 80. The total line below has debits of 100 + 10 =
    // 110 and credits of 30.
    EXPECT_EQ(balances, (std::vector<std::string>{"100,00", "70,00", "80,00"})) << bank;
    EXPECT_EQ(LineEnd(bank, "Total compte 512000", 3), (std::vector<std::string>{"110,00", "30,00", "80,00"}));
    // Debits exceed credits by 180 - 80 = 100, the opening that the file gives the bank with no
    // counterpart.
    EXPECT_EQ(LineEnd(pages.back(), "Total g", 3), (std::vector<std::string>{"180,00", "80,00", "100,00"}))
        << pages.back();
}

TEST_P(ComptaReportsPDF, TheJournalsGiveEachMonthAPageAndEachJournalItsTotal)
{
    // The bank journal of the account in small letters: one block with the purchases' "AC".
    SetBank(courant, "512000", "ac");
    Add(courant, Day(3, 1, 2025), -30, achats, kOpEngage);
    Add(courant, Day(4, 1, 2025), -20, achats);
    Add(courant, Day(5, 1, 2025), -10, achats, kOpEngage);
    Add(courant, Day(8, 2, 2025), -20, achats, kOpEngage);
    QLMUserJournaux journals(group, params, &format);
    const std::vector<std::string> pages = Print(journals, "journals.pdf");
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_TRUE(Has(pages[0], "Journaux du 01/01/25 au 31/12/25"));
    EXPECT_TRUE(Has(pages[0], "Janvier 2025")) << pages[0];
    EXPECT_TRUE(Has(pages[1], "Total F\xC3\xA9vrier 2025")) << pages[1];
    EXPECT_FALSE(Has(pages[0], "F\xC3\xA9vrier"));
    EXPECT_TRUE(Has(pages[0], "Journal AC"));
    EXPECT_FALSE(Has(pages[0], "Journal ac"));
    EXPECT_TRUE(Has(pages[0], "Total journal AC"));
    EXPECT_FALSE(Has(pages[0], "Total journal ac"));
    // Every journal and month balances.
    for (const std::string& page : pages) {
        std::istringstream in(page);
        for (std::string line; std::getline(in, line);)
            if (Has(line, "Total")) {
                const std::vector<std::string> w = Words(line);
                ASSERT_GE(w.size(), 2u);
                EXPECT_EQ(w[w.size() - 2], w.back()) << line;
            }
    }
    // The three kOpEngage purchases count once (30 + 10 + 20 = 60) and the other one twice, as
    // purchase and as payment (2 x 20 = 40), which makes 100 on each side.
    EXPECT_EQ(LineEnd(pages[1], "Total g", 2), (std::vector<std::string>{"100,00", "100,00"})) << pages[1];
}

TEST_P(ComptaReportsPDF, TheTrialBalanceTotalsSubClassesAndClasses)
{
    // Openings of 500 and 200 on the bank from the start and an earlier payment.
    StartAt(courant, 500);
    Add(courant, Day(10, 10, 2024), -200, achats);
    Add(courant, Day(10, 2, 2025), 100, ventes);
    Add(courant, Day(11, 2, 2025), -25, achats, kOpEngage);
    QLMUserBalance balance(group, params, &format);
    const std::vector<std::string> pages = Print(balance, "balance.pdf");
    ASSERT_EQ(pages.size(), 1u);
    const std::string& page = pages[0];
    EXPECT_TRUE(Has(page, "Balance du 01/01/25 au 31/12/25"));
    for (const char* text : {"Rudavar de classe 4", "Total sous classe 40", "Total sous classe 41", "Total classe 4", "Rudavar de classe 5",
                             "Total classe 5", "Solde final", "D\xC3\xA9" "bit initial"})
        EXPECT_TRUE(Has(page, text)) << text << "\n" << page;
    // Opening 500 - 200 = 300, then a debit of 100 gives 400. The credit stays 0,00 because the
    // kOpEngage payment of 25 does not move the bank account.
    EXPECT_EQ(LineEnd(page, "512000", 5), (std::vector<std::string>{"300,00", "0,00", "100,00", "0,00", "400,00"}))
        << page;
    // The grand total's second row: debits and credits equal, a final balance of 0.
    const size_t total = page.find("Total g");
    ASSERT_NE(total, std::string::npos);
    const size_t next = page.find('\n', total) + 1;
    const std::vector<std::string> second = Words(page.substr(next, page.find('\n', next) - next));
    // The count is asserted before the three words are indexed.
    ASSERT_EQ(second.size(), 3u) << page;
    EXPECT_EQ(second[0], second[1]);
    EXPECT_EQ(second[2], "0,00");
}

TEST_P(ComptaReportsPDF, AReportWithoutLinesHasNoPage)
{
    // The test adds no operation and writes no opening file; it asks for the page count directly,
    // without printing.
    QLMUserJournaux journals(group, params, &format);
    int16_t across = 0, down = 0;
    bool acrossFirst = false;
    journals.GetPageCount(kA4, across, down, acrossFirst);
    EXPECT_EQ(down, 0);
}

// The TEST_P bodies above run only through this instantiation, once each, with the group kept on
// disk.
INSTANTIATE_TEST_SUITE_P(OnDisk, ComptaReportsPDF, ::testing::Values(QLMTestGroupKind::kOnDisk),
                         QLMTestGroupKindName);

} // namespace QLMComptaReportsPrintOffscreenTest
