// The fees paid over 2025 from two accounts: only cleared payments, by their
// clearing date, to suppliers whose "Honoraires" box is ticked; a split
// operation's parts each on their own; the suppliers' boxes in name order
// with their totals; blocks kept whole on a page, a page drawn alone as in
// the whole; and the report's factory.
#include "business/reports/QLMHonorairesReport.h"

#include "core/CPDate.h"
#include "core/CPPString.h"
#include "core/CPStringLists.h"
#include "records/Operation.h"
#include "records/UserTiers.h"
#include "tests/business/QLMReportPages.h"
#include "tests/group/QLMTestUserFile.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace file_qlm_honoraires_report_test {

namespace {

CPDate Day(int16_t d, int16_t m, int16_t y) { return CPMakeDate(d, m, y); }

std::string List(int16_t index)
{
    Str255 text;
    // The bytes are copied into the returned string while the local buffer still exists. Expected
    // texts read from list 656 this way follow its wording rather than a copy typed into the test.
    return std::string(CPPStringView(GetAppListString(656, index, text)));
}

// Each test starts with both accounts open and three suppliers known everywhere: two with fees
// ticked and one without. Add and AddPart then book payments through the account's own calls, so
// the report reads stored records.
class HonorairesReportTest : public QLMTwoAccountsInRealGroup {
protected:
    HonorairesReportTest()
    {
        OpenBoth();
        // Durand fills each field the supplier's box can show, so the first test can look for all
        // of them.
        durand = Supplier("Durand", true, [](UserTiers& t) {
            FactureAddress a = t.Get(UserTiers::facturation);
            a.SetText(FactureAddress::societe, std::string_view("Cabinet Durand"));
            a.SetText(FactureAddress::ville, std::string_view("Lyon"));
            t.Set(UserTiers::facturation, a);
            t.SetText(UserTiers::noCompte, std::string_view("401DUR"));
            t.SetText(UserTiers::siren, std::string_view("123456789"));
            t.SetText(UserTiers::etablissement, std::string_view("00012"));
        });
        // Martin has no billing address, which makes the box fall back on the supplier's name.
        martin = Supplier("Martin", true, [](UserTiers&) {});
        // The plumber is the counter-example: payments to him must stay out of the report.
        plombier = Supplier("Plombier", false, [](UserTiers&) {});
    }
    // A supplier of the group and of both accounts (under ids of their own), fees ticked or not.
    ResID Supplier(const char* name, bool fees, const std::function<void(UserTiers&)>& more)
    {
        UserTiers t;
        InitUserTiers(t);
        t.Set(UserTiers::type, uint8_t(2));
        t.Set(UserTiers::honoraires, uint8_t(fees ? 1 : 0));
        // The caller's changes come after the common values and before the first of the three
        // adds, so the group and both accounts receive the same record.
        more(t);
        AddGroupRecord(*group.GetTiersSet(), name, t);
        // The id the current account gives is passed on to the card account, so the one returned
        // can be set on an operation of either. The group's own id is not returned.
        const ResID own = AddGroupRecord(*courant.GetTiersSet(), name, t);
        AddGroupRecord(*carte.GetTiersSet(), name, t, own);
        return own;
    }
    // With no clearing date given, the field is left at 0 and the tests expect the operation's own
    // date in the report: Audit, dated 10 March 2025, is listed on that day.
    uint32_t Add(QLMCompte& compte, const char* label, double amount, uint8_t status, ResID tiers, CPDate date,
                 CPDate cleared = 0)
    {
        Operation op = MakeOp(label, amount, status);
        op.Set(Operation::tiers, tiers);
        op.Set(Operation::date, date);
        op.Set(Operation::datePointe, cleared);
        uint32_t position = 0;
        compte.AddOperation(op, position, false);
        return position;
    }
    // The part starts from the operation as stored, then takes its own label, amount and supplier.
    // The operation's full amount is left as it is, so the parts are carved out of it.
    void AddPart(QLMCompte& compte, uint32_t opPosition, const char* label, double amount, ResID tiers)
    {
        Operation op;
        compte.ReadOperation(opPosition, op);
        SousOperation s;
        InitSousOperationFromOperation(s, op);
        s.SetText(SousOperation::libelle, std::string_view(label));
        s.Set(SousOperation::montant, amount);
        s.Set(SousOperation::tiers, tiers);
        uint32_t position = 0;
        compte.AddSousOperation(opPosition, s, position);
    }
    static QLMHonorairesReportInfos Year2025()
    {
        QLMHonorairesReportInfos infos;
        InitQLMHonorairesReportInfos(infos);
        infos.Set(QLMHonorairesReportInfos::debut, Day(1, 1, 2025));
        infos.Set(QLMHonorairesReportInfos::fin, Day(31, 12, 2025));
        infos.Set(QLMHonorairesReportInfos::whichRudavar, uint8_t(0));
        return infos;
    }
    static std::vector<QLMReportPageRecorder> DrawAll(QLMReportFrame& report, const Rect& rect)
    {
        return QLMDrawReportPages(report, rect);
    }
    // Uses the group's decimals and separator, since the text must equal the drawn one character
    // for character.
    std::string Amount(double value)
    {
        return QLMReportAmount(value, group.GetDecimals(), group.UsesThousandsSeparator());
    }
    static std::string DateText(CPDate date) { return QLMReportDate(date); }

    ResID durand = 0, martin = 0, plombier = 0;
};

constexpr Rect kA4 = {0, 0, 800, 560};

} // namespace

TEST_P(HonorairesReportTest, OnlyClearedPaymentsToFeesSuppliersInThePeriodByTheirClearingDate)
{
    Add(courant, "Audit", -500, kOpPointe, durand, Day(10, 3, 2025));
    // Inside the period and to a fees supplier, but only committed, so it must not be listed.
    Add(courant, "Engage", -300, kOpEngage, durand, Day(12, 3, 2025));
    // Dated in 2024 but cleared on 5 January 2025: it counts, under the clearing date. The next
    // one is the reverse, dated in 2025 and cleared in 2026, and must be missing.
    Add(courant, "Decembre", -200, kOpPointe, durand, Day(20, 12, 2024), Day(5, 1, 2025));
    Add(courant, "Hors période", -150, kOpPointe, durand, Day(30, 12, 2025), Day(2, 1, 2026));
    // A positive amount is money coming in, not a payment, and is expected neither as a line nor
    // in the total.
    Add(courant, "Avoir", 100, kOpPointe, durand, Day(11, 3, 2025));
    Add(courant, "Fuite", -80, kOpPointe, plombier, Day(11, 3, 2025));
    // Booked in the other account, it must fall between Durand's January and March lines, which
    // shows that the accounts are merged before sorting.
    Add(carte, "Carte", -50, kOpPointe, durand, Day(1, 2, 2025));
    // Split: 600 to Durand, 100 to the plumber, the remaining 300 to Martin.
    const uint32_t split = Add(courant, "Travaux", -1000, kOpPointe, martin, Day(15, 4, 2025));
    AddPart(courant, split, "Conseil", -600, durand);
    AddPart(courant, split, "Joints", -100, plombier);

    QLMHonorairesReport report(group, Year2025(), nullptr);
    const std::vector<QLMReportPageRecorder> pages = DrawAll(report, kA4);
    struct Line {
        std::string supplier, label;
        double amount;
        CPDate date;
    };
    std::vector<Line> lines;
    for (const QLMHonorairesReportItem& item : report.GetItems())
        lines.push_back({item.supplierName, item.label, item.amount, item.date});
    // Sorted by supplier name, then by day. A part's label is the operation's, a slash and its
    // own. Martin keeps what the parts leave of the split: -1000 + 600 + 100 = -300.
    const std::vector<std::tuple<std::string, std::string, double, CPDate>> want = {
        {"Durand", "Decembre", -200, Day(5, 1, 2025)}, {"Durand", "Carte", -50, Day(1, 2, 2025)},
        {"Durand", "Audit", -500, Day(10, 3, 2025)},   {"Durand", "Travaux/Conseil", -600, Day(15, 4, 2025)},
        {"Martin", "Travaux", -300, Day(15, 4, 2025)},
    };
    // Stops here on a different count, because the loop indexes the lines by the expected size.
    ASSERT_EQ(lines.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        // The report's items hold Mac Roman bytes, converted before being compared with the UTF-8
        // literals.
        EXPECT_EQ(CPMacRomanBytesToUTF8(lines[i].supplier), std::get<0>(want[i])) << i;
        EXPECT_EQ(CPMacRomanBytesToUTF8(lines[i].label), std::get<1>(want[i])) << i;
        EXPECT_DOUBLE_EQ(lines[i].amount, std::get<2>(want[i])) << i;
        EXPECT_EQ(RecordCompareDays(lines[i].date, std::get<3>(want[i])), 0) << i;
    }

    ASSERT_EQ(pages.size(), 1u);
    const QLMReportPageRecorder& page = pages[0];
    std::string title = List(11);
    // The list's title carries ^1 and ^2 for the two dates. If a marker were missing, find would
    // return npos and replace would throw, failing the test.
    title.replace(title.find("^1"), 2, DateText(Day(1, 1, 2025)));
    title.replace(title.find("^2"), 2, DateText(Day(31, 12, 2025)));
    EXPECT_TRUE(page.Has(title));
    EXPECT_TRUE(page.Has("- 1 -"));
    // The box: the billing company, the account number, SIRET with the establishment, the town.
    EXPECT_TRUE(page.Has("Cabinet Durand"));
    // Has compares whole drawn strings, so the spaces and brackets here and around the town are
    // part of what is expected.
    EXPECT_TRUE(page.Has(" (401DUR)"));
    EXPECT_TRUE(page.Has(List(13) + "123456789 00012"));
    EXPECT_TRUE(page.Has(" Lyon "));
    // Without a billing address, the third party's name.
    EXPECT_TRUE(page.Has("Martin"));
    // Durand's total: 200 + 50 + 500 + 600 = 1350.
    EXPECT_TRUE(page.Has(Amount(-1350)));
    EXPECT_TRUE(page.Has(Amount(-300)));
    // The total's caption appears once for each supplier listed, here Durand and Martin.
    EXPECT_EQ(std::count(page.texts.begin(), page.texts.end(), List(15)), 2);
    EXPECT_FALSE(page.Has(Amount(-80)));
}

TEST_P(HonorairesReportTest, ASupplierStartsOnANewPageRatherThanSplitAndAPageAloneReadsAsInTheWhole)
{
    // Twenty payments to Durand, then twenty to Martin: on a short page each block takes one.
    for (int16_t i = 1; i <= 20; ++i) {
        // The amounts sum to -10 × 210 = -2100 for Durand and -210 for Martin, so each total tells
        // whose block a page holds.
        Add(courant, "D", -10.0 * i, kOpPointe, durand, Day(i, 2, 2025));
        Add(courant, "M", -1.0 * i, kOpPointe, martin, Day(i, 3, 2025));
    }
    QLMHonorairesReport report(group, Year2025(), nullptr);
    const Rect page = {0, 0, 500, 560}; // 455 usable: one block of 348 a page
    const std::vector<QLMReportPageRecorder> pages = DrawAll(report, page);
    // Two blocks need 696, more than the 455 available, so Martin's moves whole to the second page
    // instead of starting under Durand's.
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_TRUE(pages[0].Has("Cabinet Durand"));
    EXPECT_FALSE(pages[0].Has("Martin"));
    EXPECT_TRUE(pages[1].Has("Martin"));
    EXPECT_TRUE(pages[0].Has(Amount(-2100)));
    EXPECT_TRUE(pages[1].Has(Amount(-210)));
    // Page 2 is drawn again without page 1 just before it; equal texts in equal order show that it
    // does not rely on what an earlier page left behind.
    EXPECT_EQ(QLMDrawReportPage(report, page, 2).texts, pages[1].texts);

    // A block taller than a page goes on over the next one, its box again and its total at its end.
    const std::vector<QLMReportPageRecorder> small = DrawAll(report, Rect{0, 0, 250, 560});
    ASSERT_GE(small.size(), 3u);
    EXPECT_TRUE(small[1].Has("Cabinet Durand"));
    // Counted over all the pages: a block that continues repeats its box but not its total, so two
    // suppliers still give two.
    size_t totals = 0;
    for (const QLMReportPageRecorder& p : small)
        totals += size_t(std::count(p.texts.begin(), p.texts.end(), List(15)));
    EXPECT_EQ(totals, 2u);
}

TEST_P(HonorairesReportTest, TheFactoryMakesTheFeesReportOnlyWithTheDefaultsOrTheOptionsGiven)
{
    QLMHonorairesReportMaker maker;
    // A kind this maker does not handle gives null rather than a report with defaults.
    EXPECT_EQ(maker.NewReport(QLMUserReportKind::kTVA, group, nullptr, nullptr), nullptr);
    auto defaults = maker.NewReport(QLMUserReportKind::kHonoraires, group, nullptr, nullptr);
    auto* report = dynamic_cast<QLMHonorairesReport*>(defaults.get());
    ASSERT_NE(report, nullptr);
    const int year = CPGetYear(CPGetCurrentDate());
    // Without options the period starts on 1 January of last year: a run in 2026 expects 1 January
    // 2025.
    EXPECT_EQ(RecordCompareDays(report->GetInfos().Get(QLMHonorairesReportInfos::debut), Day(1, 1, int16_t(year - 1))), 0);
    EXPECT_EQ(report->GetInfos().Get(QLMHonorairesReportInfos::whichRudavar), 0);
    const QLMHonorairesReportInfos infos = Year2025();
    auto given = maker.NewReport(QLMUserReportKind::kHonoraires, group, &infos, nullptr);
    // The pointer now refers to the second report; each report stays owned by the unique pointer
    // it came from.
    report = dynamic_cast<QLMHonorairesReport*>(given.get());
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(RecordCompareDays(report->GetInfos().Get(QLMHonorairesReportInfos::fin), Day(31, 12, 2025)), 0);
}

QLM_GROUP_KINDS(HonorairesReportTest);

} // namespace file_qlm_honoraires_report_test
