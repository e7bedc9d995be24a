// The journals, the general ledger and the trial balance over a group of two
// accounts: the opening lines from the starting balances, the earlier entries
// and the opening-balances file, and the printouts read back from their PDF.
#include "business/accounting/QLMANouveauxFile.h"
#include "business/accounting/QLMComptaReportLines.h"
#include "business/reports/QLMUserBalance.h"
#include "business/reports/QLMUserGrandLivre.h"
#include "business/reports/QLMUserJournaux.h"
#include "core/CPDate.h"
#include "core/CPFileUtils.h"
#include "records/CategorieRecords.h"
#include "records/QLMExportComptableInfos.h"
#include "tests/group/QLMTestUserFile.h"
#include "tests/ui/platform/CPPDFProbes.h"
#include "ui/platform/CPQtPDFService.h"
#include "ui/platform/CPQtPrintInfo.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace file_qlm_compta_reports_test {

using E = QLMExportComptableInfos;

CPDate Day(int16_t d, int16_t m, int16_t y) { return CPMakeDate(d, m, y); }
std::string Number(const CPComptaEcriture& e) { return std::string(e.compte.TextView(CPComptaCompte::numero)); }
std::string Number(const QLMBalanceItem& b) { return std::string(b.compte.TextView(CPComptaCompte::numero)); }

class ComptaReports : public QLMTwoAccountsInRealGroup {
protected:
    ComptaReports()
    {
        InitQLMExportComptableInfos(params, false);
        params.Set(E::exportFrom, Day(1, 1, 2025));
        params.Set(E::exportUpto, Day(31, 12, 2025));
        params.Set(E::whichRudavar, uint8_t(0));
        params.Set(E::aNouveaux, uint8_t(0));
        SetAccount(E::compteClient, "411000");
        SetAccount(E::compteFournisseur, "401000");
        OpenBoth();
        for (QLMTestCompte* compte : {&courant, &carte})
            SetBank(*compte, "512000", "BQ");
        achats = Category("Achats", 1, "606000");
        ventes = Category("Ventes", 2, "706000");
    }
    void SetAccount(CPField<CPComptaCompte> field, const char* number)
    {
        CPComptaCompte c = params.Get(field);
        c.SetText(CPComptaCompte::numero, std::string_view(number));
        params.Set(field, c);
    }
    static void SetBank(QLMCompte& compte, const char* number, const char* journal)
    {
        E own;
        InitQLMExportComptableInfos(own, false);
        compte.GetExportComptableInfos(own);
        CPComptaCompte bank = own.Get(E::compteBanque);
        bank.SetText(CPComptaCompte::numero, std::string_view(number));
        own.Set(E::compteBanque, bank);
        own.SetText(E::journalANBanque, std::string_view(journal));
        compte.SetExportComptableInfos(own);
    }
    ResID Category(const char* name, uint8_t type, const char* number)
    {
        Categorie cat;
        InitCategorie(cat);
        cat.Set(Categorie::type, type);
        cat.SetText(Categorie::noCompte, std::string_view(number));
        AddGroupRecord(*group.GetCategoriesSet(), name, cat);
        return AddGroupRecord(*courant.GetCategoriesSet(), name, cat);
    }
    // A cleared operation on a category, in the account given.
    void Add(QLMTestCompte& compte, CPDate date, double amount, ResID category, uint8_t status = kOpPointe)
    {
        Operation op = MakeOp(amount < 0 ? "Achat" : "Vente", amount, status);
        op.Set(Operation::date, date);
        if (status == kOpPointe)
            op.Set(Operation::datePointe, date);
        op.Set(Operation::mois, CPGetMonth(date));
        op.Set(Operation::categorie, category);
        uint32_t position = 0;
        compte.AddOperation(op, position, false);
    }
    static void StartAt(QLMTestCompte& compte, double balance)
    {
        MontantSet start;
        start.Set(0, 0, balance);
        compte.SetReport(start);
    }
    std::string ANouveauxPath()
    {
        CPFileSpec spec;
        EXPECT_TRUE(group.MakeOpeningEntriesFileSpec(params.Get(E::exportFrom), spec));
        return CPFileSpecToUTF8Path(spec);
    }
    template <class Report>
    void Gather(Report& report)
    {
        int16_t across = 0, down = 0;
        bool acrossFirst = false;
        report.GetPageCount(kA4, across, down, acrossFirst);
    }
    static constexpr Rect kA4 = {0, 0, 800, 560};
    E params;
    ResID achats = 0, ventes = 0;
};

TEST_P(ComptaReports, StartingBalancesAndEarlierEntriesOpenThePeriod)
{
    // Both accounts book on 512000: one bank opening line of both balances.
    StartAt(courant, 100);
    StartAt(carte, 30);
    QLMUserGrandLivre ledger(group, params, nullptr);
    Gather(ledger);
    ASSERT_EQ(ledger.GetItems().size(), 2u);
    const CPComptaEcriture& result = ledger.GetItems()[0].ecriture;
    const CPComptaEcriture& bank = ledger.GetItems()[1].ecriture;
    EXPECT_EQ(Number(result), "120000");
    EXPECT_EQ(result.compte.TextView(CPComptaCompte::nom), "R\x8Esultat en exercice");
    EXPECT_DOUBLE_EQ(result.credit, 130);
    EXPECT_DOUBLE_EQ(result.debit, 0);
    EXPECT_EQ(Number(bank), "512000");
    EXPECT_DOUBLE_EQ(bank.debit, 130);
    EXPECT_EQ(bank.libelle.View(), "A nouveau");
    EXPECT_TRUE(ledger.GetItems()[1].aNouveau);

    // A negative start: credit on the bank, debit on the result.
    StartAt(courant, -50);
    StartAt(carte, 0);
    QLMUserJournaux journals(group, params, nullptr);
    Gather(journals);
    ASSERT_EQ(journals.GetItems().size(), 2u);
    for (const QLMJournauxItem& item : journals.GetItems()) {
        SCOPED_TRACE(Number(item.ecriture));
        EXPECT_DOUBLE_EQ(Number(item.ecriture) == "512000" ? item.ecriture.credit : item.ecriture.debit, 50);
        EXPECT_DOUBLE_EQ(Number(item.ecriture) == "512000" ? item.ecriture.debit : item.ecriture.credit, 0);
        EXPECT_EQ(item.ecriture.journal.View(), "BQ");
    }

    // Earlier charges and products end on the result account, netted; the
    // supplier's and client's openings cancel and leave the ledger, and stay in
    // the trial balance only with amounts of the period.
    StartAt(courant, 0);
    Add(courant, Day(5, 6, 2024), -120, achats);
    Add(courant, Day(6, 6, 2024), 200, ventes);
    Add(courant, Day(7, 2, 2025), 40, ventes);
    QLMUserGrandLivre earlier(group, params, nullptr);
    Gather(earlier);
    std::map<std::string, std::pair<double, double>> openings;
    for (const QLMGrandLivreItem& item : earlier.GetItems())
        if (item.aNouveau)
            openings[Number(item.ecriture)] = {item.ecriture.debit, item.ecriture.credit};
    const std::map<std::string, std::pair<double, double>> expected = {{"120000", {0, 80}}, {"512000", {80, 0}}};
    EXPECT_EQ(openings, expected);
    QLMUserBalance balance(group, params, nullptr);
    Gather(balance);
    std::map<std::string, std::vector<double>> rows;
    for (const QLMBalanceItem& b : balance.GetItems())
        rows[Number(b)] = {b.anDebit, b.anCredit, b.debit, b.credit};
    EXPECT_EQ(rows["411000"], (std::vector<double>{0, 0, 40, 40}));
    EXPECT_EQ(rows["120000"], (std::vector<double>{0, 80, 0, 0}));
    EXPECT_EQ(rows["512000"], (std::vector<double>{80, 0, 40, 0}));
    EXPECT_FALSE(rows.count("401000")) << "cancelled and without amounts of the period";
}

TEST_P(ComptaReports, TheOpeningBalancesFile)
{
    const std::string path = ANouveauxPath();
    EXPECT_NE(path.find("/Documents/A Nouveaux/AN 2025-1-1.txt"), std::string::npos) << path;
    CPFileSpec spec;
    group.MakeOpeningEntriesFileSpec(params.Get(E::exportFrom), spec);
    ASSERT_TRUE(QLMANouveauxFile::Create(spec));
    const auto bytes = [&] {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    EXPECT_EQ(bytes(), "Compte\tLibell\x8E\tD\x8E" "bit\tCr\x8E" "dit\r");
    // A second making keeps what the user wrote.
    const std::string typed = std::string("Compte\tLibell\x8E\tD\x8E" "bit\tCr\x8E" "dit\r") +
                              "512000\tBanque\t1 234,50\t\r"
                              "512000\tEncore\t99\t0\r"
                              "401000\tFournisseurs\tabc\t80\textra\r"
                              "411000\tClients\n20\t";
    std::ofstream(path, std::ios::binary) << typed;
    ASSERT_TRUE(QLMANouveauxFile::Create(spec));
    EXPECT_EQ(bytes(), typed);
    const std::vector<QLMANouveauxRecord> records = QLMANouveauxFile::Read(spec);
    ASSERT_EQ(records.size(), 4u);
    EXPECT_DOUBLE_EQ(records[0].debit, 1234.50);
    EXPECT_DOUBLE_EQ(records[2].debit, 0) << "letters read as 0";
    EXPECT_DOUBLE_EQ(records[2].credit, 80);
    EXPECT_EQ(records[3].compte.TextView(CPComptaCompte::numero), "411000");
    EXPECT_DOUBLE_EQ(records[3].debit, 20) << "a short record takes the next one's fields";

    // The file is the only source: the starting balance is not used, an account listed twice counts once.
    StartAt(courant, 500);
    params.Set(E::aNouveaux, uint8_t(1));
    QLMUserBalance balance(group, params, nullptr);
    Gather(balance);
    std::map<std::string, std::vector<double>> rows;
    for (const QLMBalanceItem& b : balance.GetItems())
        rows[Number(b)] = {b.anDebit, b.anCredit};
    const std::map<std::string, std::vector<double>> expected = {
        {"401000", {0, 80}}, {"411000", {20, 0}}, {"512000", {1234.50, 0}}};
    EXPECT_EQ(rows, expected);
    // A read-only file is read.
    std::filesystem::permissions(path, std::filesystem::perms::owner_read);
    EXPECT_EQ(QLMANouveauxFile::Read(spec).size(), 4u);
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
}

TEST_P(ComptaReports, TheResultAccountTakesTheCategoriesAverageLength)
{
    const auto number = [&] {
        return std::string(QLMComptaReportLines::MakeResultAccount(group, 647).TextView(CPComptaCompte::numero));
    };
    CPResourceSet& categories = *group.GetCategoriesSet();
    while (categories.CountResources() > 0)
        categories.DeleteResource(categories.GetIdAtIndex(1));
    EXPECT_EQ(number(), "120000") << "no category";
    Categorie cat;
    InitCategorie(cat);
    AddGroupRecord(categories, "Sans", cat);
    EXPECT_EQ(number(), "120000") << "numbers averaging no character";
    cat.SetText(Categorie::noCompte, std::string_view("6060"));
    AddGroupRecord(categories, "Court", cat);
    EXPECT_EQ(number(), "12"); // (0 + 4) / 2
    for (const char* name : {"A", "B", "C"}) {
        cat.SetText(Categorie::noCompte, std::string_view("70600000000000"));
        AddGroupRecord(categories, name, cat);
    }
    EXPECT_EQ(number(), "120000000") << "(4 + 3 * 14) / 5, at most nine characters";
}

// Printouts on the Qt PDF service, read back with pdftotext.
class ComptaReportsPDF : public ComptaReports {
protected:
    ComptaReportsPDF()
    {
        CPQtSharedPDFService();
        QPrinter& printer = CPQtSharedPrintInfo().GetPrinter();
        printer.setOutputFormat(QPrinter::PdfFormat);
        CPQtSharedPrintInfo().printPanelAnswer = [](QPrinter& p) {
            p.setPrintRange(QPrinter::AllPages);
            return true;
        };
    }
    ~ComptaReportsPDF() override { CPQtSharedPrintInfo().printPanelAnswer = nullptr; }
    // The pages' texts of the report printed whole.
    template <class Report>
    std::vector<std::string> Print(Report& report, const char* name)
    {
        const std::string out = pdfFolder.filePath(name).toStdString();
        CPQtSharedPrintInfo().GetPrinter().setOutputFileName(QString::fromStdString(out));
        report.Print();
        EXPECT_TRUE(CPProbeQpdfCheck(out)) << out;
        const int pages = CPProbePageCount(out);
        std::vector<std::string> texts;
        for (int p = 1; p <= pages; ++p)
            texts.push_back(CPRunProbe("pdftotext -layout -f " + std::to_string(p) + " -l " + std::to_string(p) + " " +
                                       CPQuoted(out) + " -"));
        return texts;
    }
    void WriteFile(const std::string& records)
    {
        std::ofstream(ANouveauxPath(), std::ios::binary)
            << "Compte\tLibell\x8E\tD\x8E" "bit\tCr\x8E" "dit\r" << records;
        params.Set(E::aNouveaux, uint8_t(1));
    }
    static bool Has(const std::string& page, const std::string& text) { return page.find(text) != std::string::npos; }
    static std::vector<std::string> Words(const std::string& line)
    {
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
        const size_t begin = page.rfind('\n', at) + 1;
        const std::vector<std::string> words = Words(page.substr(begin, page.find('\n', at) - begin));
        return words.size() < count ? words : std::vector<std::string>(words.end() - long(count), words.end());
    }

    QTemporaryDir pdfFolder;
    CPPrintFormat format{&CPQtSharedPrintInfo()};
};

TEST_P(ComptaReportsPDF, TheLedgerRunsEachAccountsBalanceAndStartsEachClassOnAPage)
{
    WriteFile("512000\tBanque\t100\t0\r");
    Add(courant, Day(3, 3, 2025), -30, achats);
    Add(courant, Day(4, 3, 2025), 10, ventes);
    QLMUserGrandLivre ledger(group, params, &format);
    const std::vector<std::string> pages = Print(ledger, "ledger.pdf");
    ASSERT_GE(pages.size(), 2u);
    EXPECT_TRUE(Has(pages[0], "Grand-Livre du 01/01/25 au 31/12/25")) << pages[0];
    EXPECT_TRUE(Has(pages[0], "Rudavar de classe 4")) << pages[0];
    EXPECT_TRUE(Has(pages[0], "-1-") || Has(pages[0], "- 1 -"));
    EXPECT_TRUE(Has(pages[1], "Rudavar de classe 5")) << pages[1];
    EXPECT_FALSE(Has(pages[0], "Rudavar de classe 5"));
    // The bank account: its opening, then the period's lines with the running balance.
    const std::string& bank = pages[1];
    const size_t heading = bank.find("Compte 512000");
    ASSERT_NE(heading, std::string::npos) << bank;
    std::vector<std::string> balances;
    std::istringstream in(bank.substr(heading));
    std::string line;
    std::getline(in, line);
    while (std::getline(in, line) && !Has(line, "Total compte"))
        if (!Words(line).empty())
            balances.push_back(Words(line).back());
    EXPECT_EQ(balances, (std::vector<std::string>{"100,00", "70,00", "80,00"})) << bank;
    EXPECT_EQ(LineEnd(bank, "Total compte 512000", 3), (std::vector<std::string>{"110,00", "30,00", "80,00"}));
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
    EXPECT_EQ(LineEnd(page, "512000", 5), (std::vector<std::string>{"300,00", "0,00", "100,00", "0,00", "400,00"}))
        << page;
    // The grand total's second row: debits and credits equal, a final balance of 0.
    const size_t total = page.find("Total g");
    ASSERT_NE(total, std::string::npos);
    const size_t next = page.find('\n', total) + 1;
    const std::vector<std::string> second = Words(page.substr(next, page.find('\n', next) - next));
    ASSERT_EQ(second.size(), 3u) << page;
    EXPECT_EQ(second[0], second[1]);
    EXPECT_EQ(second[2], "0,00");
}

TEST_P(ComptaReportsPDF, AReportWithoutLinesHasNoPage)
{
    QLMUserJournaux journals(group, params, &format);
    int16_t across = 0, down = 0;
    bool acrossFirst = false;
    journals.GetPageCount(kA4, across, down, acrossFirst);
    EXPECT_EQ(down, 0);
}

INSTANTIATE_TEST_SUITE_P(OnDisk, ComptaReports, ::testing::Values(QLMTestGroupKind::kOnDisk), QLMTestGroupKindName);
INSTANTIATE_TEST_SUITE_P(OnDisk, ComptaReportsPDF, ::testing::Values(QLMTestGroupKind::kOnDisk),
                         QLMTestGroupKindName);

} // namespace file_qlm_compta_reports_test
