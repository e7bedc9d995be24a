// The opening lines of the accounting printouts: from the starting balances,
// the earlier entries and the opening-balances file; the result account.
#include "tests/business/QLMComptaReportsFixture.h"
#include "tests/business/QLMReportPageTexts.h"

#include "business/reports/QLMUserComptaReportAssistantForm.h"
#include "tests/core/CPFileTestSupport.h"
#include "tests/records/QLMTestFilePanels.h"
#include "tests/ui/CPAssistantPageItems.h"
#include "tests/ui/CPRecordingPeers.h"
#include "ui/CPAssistantFormItem.h"

#include "core/CPMoney.h"
#include "ui/CPPrintHandler.h"
#include "ui/CPBlankGraphicEnv.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>

namespace file_qlm_compta_reports_test {

using namespace qlm_compta_reports_fixture;

// The openings are worked out here from what comes before 1 January 2025. Each bank opening has
// its counterpart on the result account, which keeps the book balanced.
TEST_P(ComptaReports, StartingBalancesAndEarlierEntriesOpenThePeriod)
{
    // Both accounts book on 512000: one bank opening line of both balances.
    StartAt(courant, 100);
    StartAt(carte, 30);
    QLMUserGrandLivre ledger(group, params, nullptr);
    Gather(ledger);
    // 100 + 30 = 130 goes to the bank's debit and to the result's credit; there is nothing else,
    // as no operation was added yet.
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
        // The sides swap with the sign: -50 is a credit of 50 on 512000 and a debit of 50 on
        // 120000, not a negative debit.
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
    // The two operations of 2024 net to 200 - 120 = 80 of profit. This one of 2025 stays out of
    // the openings: it shows as 40 on both sides of 411000 and on the bank's debit.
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
    // Unlike the brackets used above, count does not insert the key it looks for.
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
        return CPReadTextFile(path);
    };
    // The literals are cut after 8E because b and d are hexadecimal digits and would otherwise
    // join the escape.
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
    // The title line gives no record. The fifth field, extra, is dropped, and both CR and LF end a
    // line: after Clients, the next line's 20 and its empty field complete the fourth record.
    ASSERT_EQ(records.size(), 4u);
    // The space between thousands and the decimal comma are both understood: 1 234,50 is 1234.50.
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
    // The first line on 512000 wins: 1234.50 stays and the 99 of the second is not added. No line
    // on the result account is made up to balance what the file holds.
    const std::map<std::string, std::vector<double>> expected = {
        {"401000", {0, 80}}, {"411000", {20, 0}}, {"512000", {1234.50, 0}}};
    EXPECT_EQ(rows, expected);
    // A read-only file is read.
    std::filesystem::permissions(path, std::filesystem::perms::owner_read);
    EXPECT_EQ(QLMANouveauxFile::Read(spec).size(), 4u);
    // The permissions are given back so that the file can be written again.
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
    // A category without a number counts in the average with a length of 0. An average of 0 gives
    // the same default as no category at all.
    AddGroupRecord(categories, "Sans", cat);
    EXPECT_EQ(number(), "120000") << "numbers averaging no character";
    cat.SetText(Categorie::noCompte, std::string_view("6060"));
    AddGroupRecord(categories, "Court", cat);
    // The number is 12 filled up with zeros to the average length, so an average of two leaves no
    // zero.
    EXPECT_EQ(number(), "12"); // (0 + 4) / 2
    for (const char* name : {"A", "B", "C"}) {
        cat.SetText(Categorie::noCompte, std::string_view("70600000000000"));
        AddGroupRecord(categories, name, cat);
    }
    // 46 / 5 is 9.2, cut to 9: 12 followed by seven zeros.
    EXPECT_EQ(number(), "120000000") << "(4 + 3 * 14) / 5, at most nine characters";
}

using PageTexts = QLMReportPageTexts;

template <class Report>
std::vector<std::string> DrawPage(Report& report, const Rect& rect, int16_t number)
{
    // A fresh recorder for each call, so the texts are those of this page alone, in the order
    // drawn.
    PageTexts env;
    CPPrintPage page(&env);
    page.number = number;
    report.DrawPage(nullptr, &page, &env, rect);
    return env.texts;
}

// Every page drawn in order, then each page drawn alone: the same texts.
template <class Report>
int16_t CheckPagesAlone(Report& report, const Rect& rect)
{
    int16_t across = 0, down = 0;
    bool acrossFirst = false;
    report.GetPageCount(rect, across, down, acrossFirst);
    std::vector<std::vector<std::string>> whole;
    for (int16_t n = 1; n <= down; ++n)
        whole.push_back(DrawPage(report, rect, n));
    // The middle page is drawn again straight after the last, then the last after the middle, so a
    // page that leaned on totals left by the previous drawing would differ. With one page, 1 / 2
    // gives 0, which is skipped; with no page both are.
    for (int16_t n : {int16_t(down / 2), down}) {
        if (n >= 1) {
            EXPECT_EQ(DrawPage(report, rect, n), whole[size_t(n - 1)]) << n;
        }
    }
    return down;
}

// Pages shorter than the headings, down to no room at all: each report's
// layout ends, and its grand total (made of the lines drawn) is the whole
// book's, as on a full page.
TEST_P(ComptaReports, APageTooShortForALineStillTakesEveryLine)
{
    // Twelve operations over two accounts and two months: sales of 10 to 60, 210 in all, and
    // purchases of 3 to 18, 63 in all.
    for (int16_t d = 1; d <= 6; ++d) {
        Add(courant, Day(d, 3, 2025), 10.0 * d, ventes);
        Add(carte, Day(d, 4, 2025), -3.0 * d, achats);
    }
    const auto lastTexts = [](auto& report, const Rect& rect) {
        const int16_t pages = CheckPagesAlone(report, rect);
        std::vector<std::string> texts = pages > 0 ? DrawPage(report, rect, pages) : std::vector<std::string>();
        // The grand total is looked for in the last three texts of the last page. The min keeps
        // the start inside the list when fewer texts were drawn.
        return std::vector<std::string>(texts.end() - std::min<long>(3, long(texts.size())), texts.end());
    };
    const Rect full = {0, 0, 800, 560};
    QLMUserJournaux journals(group, params, nullptr);
    QLMUserGrandLivre ledger(group, params, nullptr);
    QLMUserBalance balance(group, params, nullptr);
    // The full page comes first and gives the reference. The same report objects are then laid out
    // again at each height, so a layout must start afresh and not add to the one before.
    const std::vector<std::string> expected[] = {lastTexts(journals, full), lastTexts(ledger, full),
                                                 lastTexts(balance, full)};
    // At height 0 no line fits: a page must still take one, or the layout would not end.
    for (int16_t height : {80, 45, 40, 0}) {
        const Rect page = {0, 0, height, 560};
        EXPECT_EQ(lastTexts(journals, page), expected[0]) << height;
        EXPECT_EQ(lastTexts(ledger, page), expected[1]) << height;
        EXPECT_EQ(lastTexts(balance, page), expected[2]) << height;
    }
}

TEST_P(ComptaReports, ASeededBookBalancesInEveryJournalMonthAndTotal)
{
    // The seed is fixed so that a failure can be repeated by running the test again.
    std::mt19937 random(95);
    StartAt(courant, 1234.56);
    StartAt(carte, -78.9);
    for (int i = 0; i < 5000; ++i) {
        // 60000 values less 30000, over 100: amounts from -300.00 to 299.99, in whole cents.
        const double amount = double(int(random() % 60000) - 30000) / 100.0;
        // One operation in ten, 500 in all, falls before the period and feeds the openings. Those
        // values of i are even, so they all go to courant.
        const int16_t year = i % 10 == 0 ? 2024 : 2025;
        // Days stop at 28 so that every month has them. An amount of zero counts as a sale, and
        // the operations whose i divides by 3 are kOpEngage, which leaves them without a clearing
        // date.
        Add(i % 2 ? carte : courant, Day(int16_t(1 + random() % 28), int16_t(1 + random() % 12), year), amount,
            amount < 0 ? achats : ventes, i % 3 ? kOpPointe : kOpEngage);
    }
    const Rect page = {0, 0, 800, 560};
    QLMUserJournaux journals(group, params, nullptr);
    EXPECT_GT(CheckPagesAlone(journals, page), 12);
    // Debits and credits by month and by journal of the month, in cents.
    std::map<std::pair<int32_t, std::string>, int64_t> balances;
    for (const QLMJournauxItem& item : journals.GetItems()) {
        if (item.aNouveau)
            continue;
        const CPComptaEcriture& e = item.ecriture;
        std::string journal(e.journal.View());
        // Journal codes that differ only in case are counted as one journal.
        std::transform(journal.begin(), journal.end(), journal.begin(), ::toupper);
        // Each amount is rounded to whole cents before it is summed, so thousands of additions
        // leave no floating-point remainder and zero can be tested exactly.
        const int64_t cents = std::llround(CPAmountToCents(e.debit)) - std::llround(CPAmountToCents(e.credit));
        // The key joins year and month, so March 2025 is 202503; the empty journal name below
        // gathers the whole month.
        const int32_t month = CPGetYear(e.date) * 100 + CPGetMonth(e.date);
        balances[{month, journal}] += cents;
        balances[{month, ""}] += cents;
    }
    // Twelve months with a total and a single journal each would make 24 keys, so more than 24
    // shows that at least one month has several journals.
    EXPECT_GT(balances.size(), 24u);
    for (const auto& [key, cents] : balances)
        EXPECT_EQ(cents, 0) << key.first << " " << key.second;

    QLMUserGrandLivre ledger(group, params, nullptr);
    CheckPagesAlone(ledger, page);
    QLMUserBalance balance(group, params, nullptr);
    CheckPagesAlone(balance, page);
    int64_t debits = 0, credits = 0;
    // The openings are added to the amounts of the period, so the result account must carry the
    // counterpart of the starting balances for both sides to agree.
    for (const QLMBalanceItem& b : balance.GetItems()) {
        debits += std::llround(CPAmountToCents(b.anDebit)) + std::llround(CPAmountToCents(b.debit));
        credits += std::llround(CPAmountToCents(b.anCredit)) + std::llround(CPAmountToCents(b.credit));
    }
    // Two empty totals would be equal too.
    EXPECT_GT(debits, 0);
    EXPECT_EQ(debits, credits);
}

TEST_P(ComptaReports, TheAssistantAsksThePeriodAndMakesTheOpeningBalancesFile)
{
    struct Owner : CPDialogOwner_T<E> {
        void DialogClosed(int16_t, const E& p, bool ok) override
        {
            results.push_back(ok);
            last = p;
        }
        std::vector<bool> results;
        E last;
    } owner;
    struct Panels : QLMTestFilePanels {
        Panels() : QLMTestFilePanels({}) {}
        bool OpenItem(const CPFileSpec& spec) override
        {
            opened.push_back(CPFileSpecToUTF8Path(spec));
            return true;
        }
        bool RevealItem(const CPFileSpec& spec) override
        {
            revealed.push_back(CPFileSpecToUTF8Path(spec));
            return true;
        }
        std::vector<std::string> opened, revealed;
    } panels;
    CPRecordingFactory peers;
    // A stored record without period, on every account, its client account relabelled.
    E stored = params;
    // Zero dates stand for no period; the form then proposes the whole calendar year before the
    // current one.
    stored.Set(E::exportFrom, CPDate(0));
    stored.Set(E::exportUpto, CPDate(0));
    stored.Set(E::whichRudavar, uint8_t(2));
    CPComptaCompte client = stored.Get(E::compteClient);
    client.SetText(CPComptaCompte::nom, std::string_view("Autre"));
    stored.Set(E::compteClient, client);
    group.WriteExportComptableInfos(stored);
    auto* assistant = new QLMUserJournauxComptablesAssistantForm(group, &owner, 1);
    assistant->Open(false);
    const auto dates = CPAssistantItemsOf<CPAssistantFormDateEditText>(*assistant);
    ASSERT_EQ(dates.size(), 2u);
    const int16_t year = int16_t(CPGetYear(CPGetCurrentDate()) - 1);
    EXPECT_TRUE(CPDatesEqual(dates[0]->GetDate(), Day(1, 1, year), false));
    EXPECT_TRUE(CPDatesEqual(dates[1]->GetDate(), Day(31, 12, year), false));
    Str255 text;
    dates[0]->SetText(CPDateToPString(Day(1, 1, 2023), text), 255, false);
    // Setting the text does not stand for typing by itself: the form is told of the new text, as
    // after a keystroke.
    dates[0]->OnTextChanged(text);
    assistant->GetNextButton()->ActionFromPeer();

    // Page 2: the file's buttons only with the file's source.
    const auto buttons = CPAssistantItemsOf<CPAssistantFormButton>(*assistant);
    const auto radios = CPAssistantItemsOf<CPAssistantFormRadioBtn>(*assistant);
    // Both lists were taken after Next, so they hold the second page's items.
    ASSERT_EQ(buttons.size(), 2u);
    ASSERT_EQ(radios.size(), 2u);
    EXPECT_FALSE(buttons[0]->IsEnabled());
    EXPECT_FALSE(buttons[1]->IsEnabled());
    radios[1]->SetIntValue(1); // the click, then its action
    radios[1]->ActionFromPeer();
    ASSERT_TRUE(buttons[0]->IsEnabled());
    EXPECT_TRUE(buttons[1]->IsEnabled());
    buttons[0]->ActionFromPeer();
    ASSERT_EQ(panels.opened.size(), 1u);
    // The press makes the file and then opens it. Its name carries 2023, the year typed on the
    // first page, and not the year proposed.
    EXPECT_NE(panels.opened[0].find("/Documents/A Nouveaux/AN 2023-1-1.txt"), std::string::npos) << panels.opened[0];
    const auto bytes = [&] {
        return CPReadTextFile(panels.opened[0]);
    };
    EXPECT_EQ(bytes(), "Compte\tLibell\x8E\tD\x8E" "bit\tCr\x8E" "dit\r");
    // A line is added as a user would do it; were the file made anew by the second press, only the
    // title line would be left.
    std::ofstream(panels.opened[0], std::ios::binary | std::ios::app) << "512000\tBanque\t10\t0\r";
    buttons[0]->ActionFromPeer();
    EXPECT_EQ(panels.opened.size(), 2u);
    EXPECT_NE(bytes().find("512000"), std::string::npos) << "a second press keeps the file";
    buttons[1]->ActionFromPeer();
    EXPECT_EQ(panels.revealed, std::vector<std::string>{panels.opened[0]});

    assistant->GetNextButton()->ActionFromPeer();
    ASSERT_EQ(owner.results, std::vector<bool>{true});
    // The stored record had 2 here; the form hands back 1.
    EXPECT_EQ(owner.last.Get(E::whichRudavar), 1);
    EXPECT_EQ(owner.last.Get(E::aNouveaux), 1);
    EXPECT_TRUE(CPDatesEqual(owner.last.Get(E::exportFrom), Day(1, 1, 2023), false));
    // The client account keeps its stored number, while the stored name is replaced.
    EXPECT_NE(owner.last.Get(E::compteClient).TextView(CPComptaCompte::nom), "Autre");
    EXPECT_EQ(owner.last.Get(E::compteClient).TextView(CPComptaCompte::numero), "411000");
}

TEST_P(ComptaReports, ADateFieldLeftWithAWrongDateIsRefused)
{
    struct Owner : CPDialogOwner_T<E> {
        void DialogClosed(int16_t, const E&, bool) override {}
    } owner;
    CPRecordingFactory peers;
    auto* assistant = new QLMUserJournauxComptablesAssistantForm(group, &owner, 1);
    assistant->Open(false);
    const auto dates = CPAssistantItemsOf<CPAssistantFormDateEditText>(*assistant);
    ASSERT_EQ(dates.size(), 2u);
    const auto type = [](CPAssistantFormDateEditText* field, const char* text) {
        Str255 p;
        CPSetPString(p, text);
        field->SetText(p, 255, false);
        field->OnTextChanged(p);
    };
    // Typing in a field checks nothing; leaving it for another checks it.
    type(dates[0], "32/01/23");
    EXPECT_TRUE(presenter.shown.empty());
    // Typing in the second field counts as leaving the first, whose day 32 is refused at that
    // point.
    type(dates[1], "31/12/23");
    ASSERT_EQ(presenter.shown.size(), 1u);
    // Next is off after the refusal and comes back below, once both dates read.
    EXPECT_FALSE(assistant->GetNextButton()->IsEnabled());
    // A date that reads is rewritten in full, with no message.
    type(dates[0], "1/2/23");
    type(dates[1], "31/12/23");
    EXPECT_EQ(presenter.shown.size(), 1u);
    Str255 text;
    dates[0]->GetText(text, 255);
    // Day and month are filled up to two digits: 1/2/23 becomes 01/02/23.
    EXPECT_EQ(CPPStringView(text), "01/02/23");
    EXPECT_TRUE(assistant->GetNextButton()->IsEnabled());
    type(dates[1], "99/99/99");
    type(dates[0], "01/02/23");
    // The second message is for 99/99/99, checked when the typing moves back to the first field.
    EXPECT_EQ(presenter.shown.size(), 2u);
    assistant->GetQuitButton()->ActionFromPeer();
}

// The fixture takes the kind of group as its parameter; with this single value each test runs
// once, on a group on disk.
INSTANTIATE_TEST_SUITE_P(OnDisk, ComptaReports, ::testing::Values(QLMTestGroupKind::kOnDisk), QLMTestGroupKindName);

} // namespace file_qlm_compta_reports_test
