// The totals by category and by third party over 2025 from two accounts:
// which lines count (income and expense categories, every third party, a
// split's parts, nothing below 0.0001), the order of the groups and
// sub-groups with "Autres" and "Autres tiers" last, the totals at each
// level, every group on a page of its own, and the clearing-date option.
#include "business/reports/QLMTotauxReport.h"

#include "core/CPDate.h"
#include "core/CPPString.h"
#include "core/CPStringLists.h"
#include "records/Categorie.h"
#include "records/Operation.h"
#include "records/UserCompteRecords.h"
#include "records/UserTiers.h"
#include "tests/business/QLMReportPages.h"
#include "tests/group/QLMTestUserFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <type_traits>

namespace file_qlm_totaux_report_test {

namespace {

// Takes day, month, year, so Day(5, 2, 2025) is 5 February.
CPDate Day(int16_t d, int16_t m, int16_t y) { return CPMakeDate(d, m, y); }

// The operations all go to the account "courant" and carry that account's ids, while the reports
// are built from the group. Most categories and third parties therefore exist in both under one
// name. "Seule" and "Inconnu" exist in the account alone, to exercise what the group cannot find.
class TotauxReportTest : public QLMTwoAccountsInRealGroup {
protected:
    TotauxReportTest()
    {
        OpenBoth();
        // The type decides whether a line counts by category: here 2 is income, 1 an expense, and
        // 3 ("Livret") savings, which that report leaves out. The number is what a heading shows
        // before the name.
        ventes = Both(*group.GetCategoriesSet(), *courant.GetCategoriesSet(), "Ventes", Cat(2, "706000"));
        loyer = Both(*group.GetCategoriesSet(), *courant.GetCategoriesSet(), "Loyer", Cat(1, "613000"));
        livret = Both(*group.GetCategoriesSet(), *courant.GetCategoriesSet(), "Livret", Cat(3, ""));
        divers = Both(*group.GetCategoriesSet(), *courant.GetCategoriesSet(), "Divers", Cat(1, ""));
        // Known to the account only.
        seule = AddGroupRecord(*courant.GetCategoriesSet(), "Seule", Cat(1, ""));
        // Third-party types 1, 2 and 3 come out as clients, suppliers and employees, in that
        // order. Paul has no number, so his heading must read " - Paul" with the separator kept.
        dupont = Both(*group.GetTiersSet(), *courant.GetTiersSet(), "Dupont", Tiers(1, "411DUP"));
        martin = Both(*group.GetTiersSet(), *courant.GetTiersSet(), "Martin", Tiers(2, "401MAR"));
        paul = Both(*group.GetTiersSet(), *courant.GetTiersSet(), "Paul", Tiers(3, ""));
        inconnu = AddGroupRecord(*courant.GetTiersSet(), "Inconnu", Tiers(2, ""));
    }
    // Returns the id from the account's set, not the group's, since operations added to the
    // account must refer to its own records. A test needing the group's id looks it up by name.
    template <class T>
    static ResID Both(CPResourceSet& groupSet, CPResourceSet& own, const char* name, const T& record)
    {
        AddGroupRecord(groupSet, name, record);
        return AddGroupRecord(own, name, record);
    }
    static Categorie Cat(uint8_t type, const char* number)
    {
        Categorie c;
        InitCategorie(c);
        c.Set(Categorie::type, type);
        c.SetText(Categorie::noCompte, std::string_view(number));
        return c;
    }
    static UserTiers Tiers(uint8_t type, const char* number)
    {
        UserTiers t;
        InitUserTiers(t);
        t.Set(UserTiers::type, type);
        t.SetText(UserTiers::noCompte, std::string_view(number));
        return t;
    }
    // The amount includes the VAT: 1200 with 200 of VAT is 1000 before tax. A cleared value of 0
    // means no clearing date. The returned position is what AddPart needs to attach a part to the
    // operation.
    uint32_t Add(const char* label, double amount, double vat, ResID categorie, ResID tiers, CPDate date,
                 uint8_t status = kOpPointe, CPDate cleared = 0)
    {
        Operation op = MakeOp(label, amount, status);
        op.Set(Operation::montantTva, vat);
        op.Set(Operation::categorie, categorie);
        op.Set(Operation::tiers, tiers);
        op.Set(Operation::date, date);
        op.Set(Operation::datePointe, cleared);
        uint32_t position = 0;
        courant.AddOperation(op, position, false);
        return position;
    }
    // The operation must already be in the account at opPosition, because it is read back to
    // initialise the part. The part then gets its own label, amount, category and third party, and
    // no VAT.
    void AddPart(uint32_t opPosition, const char* label, double amount, ResID categorie, ResID tiers)
    {
        Operation op;
        courant.ReadOperation(opPosition, op);
        SousOperation s;
        InitSousOperationFromOperation(s, op);
        s.SetText(SousOperation::libelle, std::string_view(label));
        s.Set(SousOperation::montant, amount);
        s.Set(SousOperation::montantTva, 0.0);
        s.Set(SousOperation::categorie, categorie);
        s.Set(SousOperation::tiers, tiers);
        uint32_t position = 0;
        courant.AddSousOperation(opPosition, s, position);
    }
    void AddBook()
    {
        Add("Facture", 1200, 200, ventes, dupont, Day(10, 1, 2025));
        Add("Loyer", -800, 0, loyer, martin, Day(5, 2, 2025));
        // Savings: absent from the totals by category, but listed by third party among the lines
        // without one, since that report takes all category types.
        Add("Epargne", -100, 0, livret, 0, Day(6, 2, 2025));
        // Below the 0.0001 threshold, so neither report may list it.
        Add("Rien", 0.00001, 0, divers, 0, Day(7, 2, 2025));
        Add("Seule", -30, 0, seule, inconnu, Day(8, 2, 2025));
        Add("Paie", -50, 0, divers, paul, Day(9, 2, 2025));
        // One day before the period starts; a start bound that is too loose would add -999 to the
        // rent.
        Add("Avant", -999, 0, loyer, martin, Day(31, 12, 2024));
        // The part takes -60 of the -90 to "Loyer" and Martin, which leaves -30 on the operation's
        // own line, in "Divers" and without a third party.
        const uint32_t split = Add("Courses", -90, 0, divers, 0, Day(12, 3, 2025));
        AddPart(split, "Loyer", -60, loyer, martin);
    }
    // Neither template argument can be deduced from the call, so both are spelled out by the
    // tests. The period includes the whole of 2025.
    template <class R, class Infos>
    static Infos Year2025(uint8_t option)
    {
        Infos infos;
        // Each initialiser takes its own record type, so the choice has to be made at compile
        // time: with a plain if, the branch for the other type would not compile.
        if constexpr (std::is_same_v<Infos, QLMCategoriesReportInfos>)
            InitQLMCategoriesReportInfos(infos);
        else
            InitQLMTiersReportInfos(infos);
        infos.Set(Infos::debut, Day(1, 1, 2025));
        infos.Set(Infos::fin, Day(31, 12, 2025));
        infos.Set(Infos::whichRudavar, uint8_t(0));
        // Writes the option through the record's last byte, which serves both record types with
        // one line. It holds only while the option stays last in both: a field added after it
        // would receive the value instead. For third parties, 0 selects by operation date and 1 by
        // clearing date.
        infos.Bytes()[sizeof infos - 1] = option;
        return infos;
    }
    // Tests that read GetItems draw the report first; keep that order when adding one.
    static std::vector<QLMReportPageRecorder> DrawAll(QLMReportFrame& report, const Rect& rect)
    {
        return QLMDrawReportPages(report, rect);
    }
    // Formats with the group's own decimals and separator, so expected texts follow its settings
    // instead of a fixed notation.
    std::string Amount(double value)
    {
        return QLMReportAmount(value, group.GetDecimals(), group.UsesThousandsSeparator());
    }
    // The text sits in a local buffer, so it is copied into a string before returning.
    static std::string List(int16_t list, int16_t index)
    {
        Str255 text;
        return std::string(CPPStringView(GetAppListString(list, index, text)));
    }
    // Keeps the report's order, which is what the tests compare.
    static std::vector<std::string> Labels(const QLMTotauxReport& report)
    {
        std::vector<std::string> out;
        for (const QLMTotauxReportItem& item : report.GetItems())
            out.push_back(item.label);
        return out;
    }

    ResID ventes = 0, loyer = 0, livret = 0, divers = 0, seule = 0, dupont = 0, martin = 0, paul = 0, inconnu = 0;
};

// Top, left, bottom, right: 800 high and 560 wide, tall enough here for each group to fit on one
// page.
constexpr Rect kA4 = {0, 0, 800, 560};

} // namespace

TEST_P(TotauxReportTest, ByCategoryTheIncomeAndExpenseLinesUnderTheirFamiliesAndAutresLast)
{
    AddBook();
    // "Ventes" in the family "Produits" (70); "Loyer" in "Charges" (61); the others in none.
    CPResourceSet* families = group.GetFamiliesSet();
    ASSERT_NE(families, nullptr);
    UserCatFamily f;
    InitUserCatFamily(f);
    f.SetText(UserCatFamily::noCompte, std::string_view("70"));
    const ResID produits = AddGroupRecord(*families, "Produits", f);
    f.SetText(UserCatFamily::noCompte, std::string_view("61"));
    const ResID charges = AddGroupRecord(*families, "Charges", f);
    // Families belong to the group, so linking needs the group's category ids; ventes and loyer
    // hold the account's.
    const ResID groupVentes = group.GetCategoriesSet()->GetIdOfName(CPPString("Ventes"));
    const ResID groupLoyer = group.GetCategoriesSet()->GetIdOfName(CPPString("Loyer"));
    const bool linked = families->HasLinkedSet();
    if (linked) {
        // A category joins a family by being placed after the family's entry in the linked set.
        // This has to be done before the report is drawn.
        families->MoveEntryAfter(groupVentes, produits);
        families->MoveEntryAfter(groupLoyer, charges);
    }

    QLMCategoriesReport report(group, Year2025<QLMCategoriesReport, QLMCategoriesReportInfos>(0), nullptr);
    const std::vector<QLMReportPageRecorder> pages = DrawAll(report, kA4);
    // Savings, amounts below 0.0001 and the year before are left out; a split gives its two parts.
    const std::vector<std::string> labels = Labels(report);
    if (linked) {
        // Under "Autres", the category the group does not know after the known ones, not among them.
        EXPECT_EQ(labels, (std::vector<std::string>{"Loyer", "Courses/Loyer", "Facture", "Paie", "Courses", "Seule"}));
        // Each family on a page, "Autres" last.
        ASSERT_EQ(pages.size(), 3u);
        // "Charges" comes first although it was created after "Produits".
        EXPECT_TRUE(pages[0].Has("61 - Charges"));
        EXPECT_TRUE(pages[0].Has("613000 - Loyer"));
        // -800 for the rent and -60 for the split's part.
        EXPECT_TRUE(pages[0].Has(Amount(-860)));
        EXPECT_TRUE(pages[1].Has("70 - Produits"));
        EXPECT_TRUE(pages[1].Has(Amount(1000)) && pages[1].Has(Amount(200)) && pages[1].Has(Amount(1200)));
        EXPECT_TRUE(pages[2].Has(List(652, 21)));
        EXPECT_TRUE(pages[2].Has(List(652, 23)));
        EXPECT_TRUE(pages[2].Has(List(652, 25)));
        // The grand total: 1000 HT, 200 VAT, 1200 - 860 - 30 - 50 - 90 + 60... with VAT 200.
        EXPECT_TRUE(pages[2].Has(Amount(1200 - 800 - 60 - 30 - 50 - 30)));
    } else {
        // Does not stop the test, so the checks on the unknown category below still run.
        ADD_FAILURE() << "the company file's families are not linked to its categories";
    }
    // A category the group does not know: key 0, no family, heading empty, "Total " as its total.
    const auto unknown = std::find_if(report.GetItems().begin(), report.GetItems().end(),
                                      [](const QLMTotauxReportItem& i) { return i.label == "Seule"; });
    // Must stop the test when nothing is found, as the next lines dereference the iterator.
    ASSERT_NE(unknown, report.GetItems().end());
    EXPECT_EQ(unknown->subKey, 0);
    EXPECT_EQ(unknown->groupKey, 0);
}

TEST_P(TotauxReportTest, EachLineIsRoundedSoThatItsAmountsAddUp)
{
    // 0,125 of VAT on 1,00: 0,13 and 0,87, not 0,875 shown as 0,88 beside 0,13.
    Add("Menu", 1.0, 0.125, ventes, dupont, Day(10, 1, 2025));
    // A second identical line shows whether totals add the rounded amounts. Both 0.125 and 0.875
    // are exact in binary, so they are true ties, not values blurred by floating point.
    Add("Menu", 1.0, 0.125, ventes, dupont, Day(11, 1, 2025));
    QLMCategoriesReport report(group, Year2025<QLMCategoriesReport, QLMCategoriesReportInfos>(0), nullptr);
    const std::vector<QLMReportPageRecorder> pages = DrawAll(report, kA4);
    ASSERT_EQ(report.GetItems().size(), 2u);
    for (const QLMTotauxReportItem& item : report.GetItems()) {
        EXPECT_DOUBLE_EQ(item.tva, 0.13);
        // The amount before tax is what remains after rounding the VAT: 1.00 - 0.13 = 0.87.
        EXPECT_DOUBLE_EQ(item.ht, 0.87);
        EXPECT_DOUBLE_EQ(item.ht + item.tva, item.ttc);
    }
    ASSERT_FALSE(pages.empty());
    // Totals come from the rounded lines: 2 x 0.87 = 1.74 and 2 x 0.13 = 0.26. Summing first would
    // give 1.75 and 0.25.
    EXPECT_TRUE(pages.back().Has(Amount(1.74)) && pages.back().Has(Amount(0.26)) && pages.back().Has(Amount(2.0)));
}

TEST_P(TotauxReportTest, ByThirdPartyEveryLineUnderItsTypeAndTheOnesWithoutLast)
{
    AddBook();
    QLMTiersReport report(group, Year2025<QLMTiersReport, QLMTiersReportInfos>(0), nullptr);
    const std::vector<QLMReportPageRecorder> pages = DrawAll(report, kA4);
    // The known third parties by type (clients, suppliers, employees), then the lines without one, then the
    // supplier the group does not know, under its type again.
    EXPECT_EQ(Labels(report), (std::vector<std::string>{"Facture", "Loyer", "Courses/Loyer", "Paie", "Epargne",
                                                        "Courses", "Seule"}));
    // Dupont, Martin, Paul, the lines without a third party, and "Inconnu" each fall in a separate
    // group.
    ASSERT_EQ(pages.size(), 5u) << "a page a group";
    EXPECT_TRUE(pages[0].Has(List(600, 21)));
    EXPECT_TRUE(pages[0].Has("411DUP - Dupont"));
    EXPECT_TRUE(pages[1].Has(List(600, 25)));
    EXPECT_TRUE(pages[1].Has("Total Martin"));
    EXPECT_TRUE(pages[1].Has(Amount(-860)));
    EXPECT_TRUE(pages[2].Has(List(653, 23)) && pages[2].Has(" - Paul"));
    EXPECT_TRUE(pages[3].Has(List(653, 24)));
    // The supplier type's heading, already on the second page, appears again for the unknown
    // supplier.
    EXPECT_TRUE(pages[4].Has(List(600, 25)) && pages[4].Has(List(653, 23)));
    EXPECT_TRUE(pages[4].Has(List(652, 25)));

    // By clearing date: the year before's operation cleared in 2025 counts; an uncleared one by its date.
    Add("Tard", -10, 0, loyer, martin, Day(20, 12, 2024), kOpPointe, Day(3, 1, 2025));
    // The reverse of "Tard": dated in 2025 but cleared in 2026, so it counts by date and not by
    // clearing date.
    Add("Tot", -20, 0, loyer, martin, Day(15, 12, 2025), kOpPointe, Day(2, 1, 2026));
    Add("Engage", -5, 0, loyer, martin, Day(16, 6, 2025), kOpEngage);
    QLMTiersReport cleared(group, Year2025<QLMTiersReport, QLMTiersReportInfos>(1), nullptr);
    DrawAll(cleared, kA4);
    const std::vector<std::string> labels = Labels(cleared);
    EXPECT_NE(std::find(labels.begin(), labels.end(), "Tard"), labels.end());
    EXPECT_EQ(std::find(labels.begin(), labels.end(), "Tot"), labels.end());
    EXPECT_NE(std::find(labels.begin(), labels.end(), "Engage"), labels.end());
    // The same operations with option 0 must swap "Tard" and "Tot", which proves that the option
    // makes the difference.
    QLMTiersReport byDate(group, Year2025<QLMTiersReport, QLMTiersReportInfos>(0), nullptr);
    DrawAll(byDate, kA4);
    const std::vector<std::string> dated = Labels(byDate);
    EXPECT_EQ(std::find(dated.begin(), dated.end(), "Tard"), dated.end());
    EXPECT_NE(std::find(dated.begin(), dated.end(), "Tot"), dated.end());
}

TEST_P(TotauxReportTest, ASubGroupThatDoesNotFitMovesOnAndALongOneGoesOnOverThePages)
{
    // i % 28 + 1 stays within 1 to 28, so the same formula gives valid days in February: 27 gives
    // 28, 28 gives 1, 30 gives 3.
    for (int16_t i = 1; i <= 30; ++i)
        Add("D", -1.0 * i, 0, loyer, dupont, Day(i % 28 + 1, 1, 2025));
    for (int16_t i = 1; i <= 30; ++i)
        Add("M", -1.0 * i, 0, loyer, martin, Day(i % 28 + 1, 2, 2025));
    QLMTiersReport report(group, Year2025<QLMTiersReport, QLMTiersReportInfos>(0), nullptr);
    // Only 250 high, so thirty lines of one third party cannot fit on a page.
    const Rect small = {0, 0, 250, 560};
    const std::vector<QLMReportPageRecorder> pages = DrawAll(report, small);
    ASSERT_GE(pages.size(), 4u);
    size_t lines = 0;
    // Compares whole texts, so headings such as "411DUP - Dupont" are not counted as lines.
    for (const QLMReportPageRecorder& p : pages)
        lines += size_t(std::count(p.texts.begin(), p.texts.end(), "D")) +
                 size_t(std::count(p.texts.begin(), p.texts.end(), "M"));
    EXPECT_EQ(lines, 60u) << "every line drawn once";
    // A page drawn alone reads as in the whole.
    for (int16_t n = 2; n <= int16_t(pages.size()); ++n)
        EXPECT_EQ(QLMDrawReportPage(report, small, n).texts, pages[size_t(n - 1)].texts) << n;
}

// The group kind used here must provide a family set linked to the categories, or the first test
// fails.
INSTANTIATE_TEST_SUITE_P(Groups, TotauxReportTest, ::testing::Values(QLMTestGroupKind::kOnDisk), QLMTestGroupKindName);

} // namespace file_qlm_totaux_report_test
