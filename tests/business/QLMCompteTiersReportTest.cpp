// A client's and a supplier's account statements over two accounts of one
// group: which lines each operation gives, how entries and payments are
// paired and lettered, and how the pages hold the lines and carry the totals.
#include "business/reports/QLMCompteTiersReport.h"

#include "core/CPDate.h"
#include "core/CPPlatformUtils.h"
#include "core/CPStringLists.h"
#include "records/CategorieRecords.h"
#include "records/UserTiersRecords.h"
#include "tests/group/QLMTestUserFile.h"
#include "tests/business/QLMReportPageTexts.h"
#include "ui/CPGraphicEnv.h"

#include <algorithm>

namespace file_qlm_compte_tiers_report_test {

CPDate Day(int16_t d, int16_t m) { return CPMakeDate(d, m, 2024); }

std::string ListText(int16_t list, int16_t index)
{
    Str255 text;
    return std::string(CPPStringView(GetAppListString(list, index, text)));
}

using PageRecorder = QLMReportPageTexts;

std::string Amount(double value)
{
    Str255 text;
    return std::string(CPPStringView(CPNumberToPString(text, 2, true, value)));
}

class CompteTiersReport : public QLMTwoAccountsInRealGroup {
protected:
    CompteTiersReport()
    {
        OpenBoth();
        dupont = AddTiers(*group.GetTiersSet(), "Dupont SA", 1);
        AddTiers(*group.GetTiersSet(), "Martin", 2);
        ownDupont = AddTiers(*courant.GetTiersSet(), "Dupont SA", 1);
        other = AddTiers(*courant.GetTiersSet(), "Martin", 2);
    }
    static ResID AddTiers(CPResourceSet& set, const char* name, uint8_t type)
    {
        UserTiers t;
        InitUserTiers(t);
        t.Set(UserTiers::type, type);
        return AddGroupRecord(set, name, t);
    }
    // An operation, with sub-operations given as (amount, third party).
    uint32_t Add(QLMTestCompte& compte, const char* label, double montant, uint8_t status, ResID tiers, CPDate date,
                 std::vector<std::pair<double, ResID>> subs = {}, CPDate pointe = 0)
    {
        Operation op = MakeOp(label, montant, status);
        op.Set(Operation::tiers, int16_t(tiers));
        op.Set(Operation::date, date);
        op.Set(Operation::datePointe, pointe);
        op.Set(Operation::mois, CPGetMonth(date));
        op.Set(Operation::sousOpsNbr, int16_t(subs.size()));
        uint32_t position = 0;
        compte.AddOperation(op, position, false);
        int n = 0;
        for (const auto& [amount, who] : subs) {
            SousOperation s;
            InitSousOperationFromOperation(s, op);
            s.Set(SousOperation::montant, amount);
            s.Set(SousOperation::tiers, int16_t(who));
            s.SetText(SousOperation::libelle, "part " + std::to_string(++n));
            uint32_t at = 0;
            compte.AddSousOperation(position, s, at);
        }
        return position;
    }
    struct Line {
        CPDate date;
        double amount;
        bool payment;
        std::string letters;
    };
    static std::vector<Line> Lines(const QLMCompteTiersReport& report)
    {
        std::vector<Line> out;
        for (const QLMCompteTiersReportItem& item : report.GetItems())
            out.push_back({item.date, item.amount, item.payment, item.letters});
        return out;
    }
    static int16_t PageCount(QLMCompteTiersReport& report, const Rect& page)
    {
        int16_t across = 0, down = 0;
        bool first = false;
        report.GetPageCount(page, across, down, first);
        EXPECT_EQ(across, 1);
        return down;
    }
    static PageRecorder Draw(QLMCompteTiersReport& report, const Rect& rect, int16_t number)
    {
        PageRecorder env;
        CPPrintPage page(&env);
        page.number = number;
        report.DrawPage(nullptr, &page, &env, rect);
        return env;
    }

    ResID dupont = 0, ownDupont = 0, other = 0;
};

TEST_P(CompteTiersReport, EachOperationGivesItsClientsPartAndASettledOneItsPayment)
{
    Mode cheque;
    InitMode(cheque);
    const ResID byCheque = AddGroupRecord(courant.Modes(), "Virement", cheque);
    // A receipt committed on 3 March, cleared on 10 March, by transfer 123.
    Operation paid;
    const uint32_t receipt = Add(courant, "Facture 12", 100, kOpPointe, ownDupont, Day(3, 3), {}, Day(10, 3));
    courant.ReadOperation(receipt, paid);
    paid.Set(Operation::mode, int16_t(byCheque));
    paid.SetText(Operation::noCheque, std::string_view("123"));
    paid.SetText(Operation::noPiece, std::string_view("F12"));
    courant.ChangeOperation(receipt, paid);
    Add(courant, "Planned", 50, kOpPrevu, ownDupont, Day(1, 3));
    // 100 for the client, 40 of it for another third party.
    Add(courant, "Split", 100, kOpEngage, ownDupont, Day(5, 3), {{60, ownDupont}, {40, other}});
    // Wholly the others'.
    Add(courant, "Others", 30, kOpEngage, ownDupont, Day(6, 3), {{30, other}});
    // Another third party's operation with a sub-operation for the client.
    Add(courant, "Mixed", -70, kOpPrevu, other, Day(7, 3), {{-50, other}, {-20, ownDupont}});
    // The card account calls the client by another name: not the group's client.
    Add(carte, "Elsewhere", 999, kOpEngage, AddTiers(*carte.GetTiersSet(), "Dupont", 1), Day(2, 3));
    // The same name in the card account is the same client.
    const ResID cardDupont = AddTiers(*carte.GetTiersSet(), "Dupont SA", 1);
    Add(carte, "Card", -25, kOpEngage, cardDupont, Day(3, 3));

    QLMCompteClientReport report(group, dupont, nullptr);
    const Rect a4 = {0, 0, 800, 560};
    ASSERT_EQ(PageCount(report, a4), 1);
    const std::vector<Line> lines = Lines(report);
    // Entries before payments on one day; the card's committed payment dated by its operation's date.
    const std::vector<Line> expected = {
        {Day(1, 3), -50, false, ""},  {Day(3, 3), -100, false, "A"}, {Day(3, 3), 25, false, "B"},
        {Day(3, 3), -25, true, "B"},  {Day(5, 3), -60, false, "C"},  {Day(5, 3), 60, true, "C"},
        {Day(7, 3), 20, false, ""},   {Day(10, 3), 100, true, "A"},
    };
    ASSERT_EQ(lines.size(), expected.size());
    for (size_t n = 0; n < lines.size(); ++n) {
        EXPECT_TRUE(CPDatesEqual(lines[n].date, expected[n].date, false)) << n;
        EXPECT_DOUBLE_EQ(lines[n].amount, expected[n].amount) << n;
        EXPECT_EQ(lines[n].payment, expected[n].payment) << n;
        EXPECT_EQ(lines[n].letters, expected[n].letters) << n;
    }

    const PageRecorder page = Draw(report, a4, 1);
    std::string title = ListText(654, 2);
    title.replace(title.find("^1"), 2, "Dupont SA");
    EXPECT_TRUE(page.Has(title));
    std::string payment = ListText(654, 13);
    payment.replace(payment.find("^1"), 2, "Facture 12");
    EXPECT_TRUE(page.Has(payment + ListText(654, 12) + "Virement 123"));
    EXPECT_TRUE(page.Has("Mixed/part 2"));
    EXPECT_TRUE(page.Has("F12"));
    // Debits 50 + 100 + 25 + 60, credits 25 + 60 + 20 + 100: the balance ends at -30.
    EXPECT_TRUE(page.Has(Amount(235)));
    EXPECT_TRUE(page.Has(Amount(205)));
    EXPECT_TRUE(page.Has(Amount(-30)));

    // The supplier's statement differs by its header only.
    QLMCompteFournisseurReport supplier(group, dupont, nullptr);
    ASSERT_EQ(PageCount(supplier, a4), 1);
    std::string header = ListText(654, 3);
    header.replace(header.find("^1"), 2, "Dupont SA");
    EXPECT_TRUE(Draw(supplier, a4, 1).Has(header));
}

TEST_P(CompteTiersReport, NoThirdPartyOrOneTheGroupLacksHasNoPage)
{
    Add(courant, "x", 10, kOpEngage, ownDupont, Day(1, 3));
    const Rect a4 = {0, 0, 800, 560};
    for (ResID tiers : {ResID(0), ResID(999)}) {
        QLMCompteClientReport report(group, nullptr);
        report.SetTiers(tiers);
        EXPECT_EQ(PageCount(report, a4), 0) << tiers;
        EXPECT_TRUE(report.GetItems().empty()) << tiers;
    }
}

TEST_P(CompteTiersReport, CodesGrowALetterPast25AndPast675Pairs)
{
    const struct {
        int32_t k, count;
        const char* code;
    } cases[] = {{0, 1, "A"}, {24, 25, "Y"}, {0, 26, "AA"}, {25, 26, "AZ"}, {29, 30, "BD"},
                 {675, 676, "AZZ"}, {0, 676, "AAA"}, {676, 700, "BAA"}};
    for (const auto& c : cases)
        EXPECT_EQ(QLMCompteTiersReport::LetterCode(c.k, c.count), c.code) << c.k << "/" << c.count;

    // 30 settled entries: "AA" to "BD" in date order, each pair one code.
    for (int16_t d = 1; d <= 30; ++d)
        Add(courant, "x", 10, kOpEngage, ownDupont, CPMakeDate(d, 4, 2024));
    QLMCompteClientReport report(group, dupont, nullptr);
    PageCount(report, {0, 0, 800, 560});
    const std::vector<Line> lines = Lines(report);
    ASSERT_EQ(lines.size(), 60u);
    EXPECT_EQ(lines.front().letters, "AA");
    EXPECT_EQ(lines.back().letters, "BD");
    EXPECT_EQ(lines[0].letters, lines[1].letters);
}

TEST_P(CompteTiersReport, PagesHoldTheirLinesAndCarryTheTotalsEvenDrawnAlone)
{
    const struct {
        int32_t height;
        size_t lines;
    } rule[] = {{0, 1}, {95, 1}, {96, 1}, {106, 1}, {107, 2}, {117, 2}, {118, 3}, {800, 65}};
    for (const auto& c : rule)
        EXPECT_EQ(QLMCompteTiersReport::LinesPerPage(c.height), c.lines) << c.height;

    for (int16_t d = 1; d <= 9; ++d)
        Add(courant, "x", -10 * d, kOpPrevu, ownDupont, CPMakeDate(d, 5, 2024));
    QLMCompteClientReport report(group, dupont, nullptr);
    const Rect small = {0, 0, 129, 560}; // four lines a page
    ASSERT_EQ(PageCount(report, small), 3);
    // Page 2 drawn alone (a print range from it) and after page 1 read alike, its totals those so far.
    const PageRecorder alone = Draw(report, small, 2);
    PageCount(report, small);
    Draw(report, small, 1);
    const PageRecorder second = Draw(report, small, 2);
    EXPECT_EQ(alone.texts, second.texts);
    EXPECT_TRUE(second.Has(Amount(10 + 20 + 30 + 40 + 50 + 60 + 70 + 80))) << "credits through page 2";
    EXPECT_FALSE(second.Has(Amount(10)));
    EXPECT_TRUE(Draw(report, small, 3).Has(Amount(450)));
    // A page too short for a line still takes one: nothing is lost, the layout ends.
    EXPECT_EQ(PageCount(report, {0, 0, 40, 560}), 9);
}

INSTANTIATE_TEST_SUITE_P(OnDisk, CompteTiersReport, ::testing::Values(QLMTestGroupKind::kOnDisk),
                         QLMTestGroupKindName);

} // namespace file_qlm_compte_tiers_report_test
