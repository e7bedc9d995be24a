// The group's sales by article over a few invoices, one of them dated in
// January for December, one line fully discounted, a quote beside them and
// sales one and two years before: the cells by display mode, the Total,
// Cumul and Moyenne lines, the conversion of amounts only, the mode
// commands, the invoices a click hands over, and the stored settings.
#include "business/analysis/QLMUserVentesParArticles.h"
#include "core/CPDate.h"
#include "records/UserTiersRecords.h"
#include "tests/group/QLMTestUserFile.h"

#include <gtest/gtest.h>

#include <optional>

namespace file_qlm_user_ventes_par_articles_test {

namespace {

// Checks the sales tables by storing invoices, reading cells straight from the grid and comparing
// them with totals worked out by hand. Shown stands in for the user: a cell click ends in
// ShowInvoices, which records the filter, and the month count question is answered from a field.
// The fixture stores the same invoices before each test, so the expected values depend on its
// constructor and change with any invoice added there. Columns 1 to 12 are the months of 2024, 13
// is the Total and 14 the average once the summary is on.
class Shown : public QLMUserVentesParArticles {
public:
    using QLMUserVentesParArticles::QLMUserVentesParArticles;
    CPMenuButton* GetCurrencyMenu() override { return nullptr; }
    void ShowInvoices(const QLMFacturesQuickFilter& filter) override { shown.push_back(filter); }
    bool AskCount(int32_t& count) override
    {
        // An empty answer plays a cancelled question: false is returned and count is left as it
        // was.
        if (!answer)
            return false;
        count = *answer;
        return true;
    }
    std::vector<QLMFacturesQuickFilter> shown;
    std::optional<int32_t> answer;
};

class UserVentesParArticlesTest : public QLMTwoAccountsInRealGroup {
protected:
    UserVentesParArticlesTest()
    {
        // The second rate is the one the test in dollars relies on: 50 becomes 55.
        AddDevise(group, "USD", 1.0, 1.1);
        Article article;
        InitArticle(article);
        vis = AddGroupRecord(*group.GetArticlesSet(), "Vis", article);
        clou = AddGroupRecord(*group.GetArticlesSet(), "Clou", article);
        // Dated 2 January 2025, of December: December 2024.
        Store(3, CPMakeDate(2, 1, 2025), 12, {{vis, 2, 10, 0}});
        // The discount is a percentage: 3 x 10 less 100 % adds 0 to the March amount but still 3
        // to the quantity. The other line adds 50 and 1.
        Store(3, CPMakeDate(15, 3, 2024), 3, {{vis, 3, 10, 100}, {clou, 1, 50, 0}});
        // This one and the next have states 1 and 2, which must not count. Each is worth 100 x 100
        // = 10000, so a leak into any total would show at once.
        Store(1, CPMakeDate(16, 3, 2024), 3, {{vis, 100, 100, 0}});
        Store(2, CPMakeDate(17, 3, 2024), 3, {{vis, 100, 100, 0}});
        // March 2023 gives 1 x 30 = 30 and March 2022 gives 4 x 5 = 20. Amounts and quantities
        // differ in every year, so a cell that reads the wrong year or the wrong measure cannot
        // pass by chance.
        Store(3, CPMakeDate(10, 3, 2023), 3, {{vis, 1, 30, 0}});
        Store(3, CPMakeDate(10, 3, 2022), 3, {{vis, 4, 5, 0}});
    }
    struct Line {
        ResID article;
        double quantity, pu, remise;
    };
    // The month is given apart from the date because an invoice may belong to a month other than
    // the one it is dated in; the tables go by this month.
    void Store(uint8_t etat, CPDate date, int16_t mois, std::vector<Line> lines)
    {
        QLMUserFacture f;
        InitFactureHeader(f.header);
        f.header.Set(FactureHeader::etat, etat);
        f.header.Set(FactureHeader::date, date);
        f.header.Set(FactureHeader::mois, mois);
        for (const Line& line : lines) {
            LigneFacture l;
            InitLigneFacture(l);
            l.Set(LigneFacture::article, line.article);
            l.Set(LigneFacture::quantity, line.quantity);
            l.Set(LigneFacture::pu, line.pu);
            l.Set(LigneFacture::remise, line.remise);
            f.lignes.push_back(l);
        }
        StoreFacture(std::move(f));
    }
    // Row 1 Vis, 2 Clou, 3 Total, 4 Cumul.
    static double Cell(QLMUserVentesPar& table, int16_t row, int16_t column, int16_t k)
    {
        // The row numbers hold for a table of two articles only. The table by client has one row
        // of its own, so its Total is row 2 and its Cumul row 3; there only row 1 may be asked for
        // through this helper.
        QLMUserVentesParTable& grid = table.GetTable();
        if (row == 3)
            return grid.GetCellSecondValue(column, k, nullptr, nullptr, nullptr);
        if (row == 4)
            return grid.GetCellThirdValue(column, k, nullptr, nullptr, nullptr);
        return grid.GetCellValue(row, column, k, nullptr, nullptr, nullptr);
    }

    ResID vis = 0, clou = 0;
};

TEST_P(UserVentesParArticlesTest, CellsShowTheInvoicesByModeBesideTheYearsBefore)
{
    Shown table(group, false);
    table.SetPeriod(CPMonthPeriod(1, 2024, 12, 2024));
    // Two articles, then the Total and Cumul rows.
    ASSERT_EQ(table.GetTable().GetRowInfo(), 4);
    // Twelve months and the Total; the average column is added only by the summary command below.
    ASSERT_EQ(table.GetAnalyseColumns().CountItems(), 13);
    struct Case {
        int16_t mode, row, column, k;
        double value;
    } cases[] = {
        // The quote and the delivery note count nothing; a 100 % discount its quantity only.
        {1, 1, 12, 1, 20},  {1, 1, 3, 1, 0},  {1, 2, 3, 1, 50},  {1, 1, 13, 1, 20}, {1, 3, 3, 1, 50},
        {1, 3, 13, 1, 70},  {1, 4, 3, 1, 50}, {1, 4, 12, 1, 70}, {1, 4, 13, 1, 0},  {1, 1, 1, 2, 0},
        {2, 1, 3, 1, 3},    {2, 1, 12, 1, 2}, {2, 1, 13, 1, 5},
        {3, 1, 3, 1, 0},    {3, 1, 3, 2, 3},  {3, 1, 3, 3, 0},
        {4, 1, 3, 1, 0},    {4, 1, 3, 2, 30}, {5, 1, 3, 2, 1},
        {6, 1, 3, 3, 20},   {7, 1, 3, 3, 4},  {7, 1, 3, 1, 3},   {7, 3, 3, 2, 1},
    };
    // k picks the line inside a cell. Mode 1 shows the amount and mode 2 the quantity; mode 3
    // shows both, amount first. Modes 4 and 5 put the year before on the second line, for amounts
    // and for quantities, and modes 6 and 7 add a third line for two years before. A line the mode
    // does not have reads 0, as k = 2 does in mode 1.
    for (const Case& c : cases) {
        table.SetDisplayMode(c.mode);
        EXPECT_DOUBLE_EQ(Cell(table, c.row, c.column, c.k), c.value)
            << "mode " << c.mode << " row " << c.row << " column " << c.column << " k " << c.k;
    }

    // "Moyenne": the Total over the 12 months, on every line.
    table.DoCommand(kAnalyseSummaryCommand);
    ASSERT_EQ(table.GetAnalyseColumns().CountItems(), 14);
    table.SetDisplayMode(6);
    // The divisor is the 12 months of the period, not the months with sales: the article sold 20
    // in 2024, 30 in 2023 and 20 in 2022. The Cumul row has no average and reads 0.
    EXPECT_DOUBLE_EQ(Cell(table, 1, 14, 1), 20.0 / 12);
    EXPECT_DOUBLE_EQ(Cell(table, 1, 14, 2), 30.0 / 12);
    EXPECT_DOUBLE_EQ(Cell(table, 1, 14, 3), 20.0 / 12);
    EXPECT_DOUBLE_EQ(Cell(table, 4, 14, 1), 0);

    // In dollars amounts convert, quantities stay.
    table.SetCurrency(DeviseCode::FromText("USD"));
    table.SetDisplayMode(1);
    EXPECT_DOUBLE_EQ(Cell(table, 2, 3, 1), 55);
    table.SetDisplayMode(5);
    EXPECT_DOUBLE_EQ(Cell(table, 1, 3, 1), 3);
    EXPECT_DOUBLE_EQ(Cell(table, 1, 3, 2), 1);

    // A new invoice counts at once.
    table.SetDisplayMode(2);
    // The mode is set before the invoice is stored and nothing is refreshed by hand, so the table
    // has to pick up the change itself: 1 + 7 = 8.
    Store(3, CPMakeDate(20, 3, 2024), 3, {{clou, 7, 1, 0}});
    EXPECT_DOUBLE_EQ(Cell(table, 2, 3, 1), 8);
}

TEST_P(UserVentesParArticlesTest, TheModeCommandsSwitchAsTheirMenuSays)
{
    Shown table(group, false);
    struct Case {
        int16_t from;
        CPCommandID command;
        int16_t to;
    } cases[] = {
        {1, 7000, 2}, {2, 7000, 1}, {3, 7000, 1}, {4, 7000, 5}, {5, 7000, 4}, {6, 7000, 7}, {7, 7000, 6},
        {3, 7001, 2}, {1, 7001, 2}, {1, 7002, 3}, {2, 9100, 1}, {5, 9100, 2}, {7, 9100, 2}, {4, 9100, 1},
        {1, 9103, 4}, {2, 9103, 5}, {7, 9103, 5}, {6, 9103, 4}, {1, 9104, 6}, {2, 9104, 7}, {5, 9104, 7},
    };
    // 7000 swaps amount and quantity within the same span of years (1 and 2, 4 and 5, 6 and 7) and
    // takes mode 3 to 1. 9103 and 9104 change the span and keep the measure: from 2 they give 5
    // and 7. 9100 returns to one year, 5 and 7 going to 2 and 4 to 1, but from mode 2 it gives 1.
    for (const Case& c : cases) {
        table.SetDisplayMode(c.from);
        table.DoCommand(c.command);
        EXPECT_EQ(table.GetDisplayMode(), c.to) << c.from << " " << c.command;
    }
    bool enabled = false, marked = false;
    table.SetDisplayMode(4);
    table.GetCommandStatus(7002, enabled, marked);
    EXPECT_FALSE(enabled);
    // The call has to come first in the condition: it fills enabled and marked, which are read
    // after it.
    EXPECT_TRUE(table.GetCommandStatus(9103, enabled, marked) && enabled && marked);
    table.GetCommandStatus(7000, enabled, marked);
    EXPECT_TRUE(marked);
    table.GetCommandStatus(9100, enabled, marked);
    EXPECT_FALSE(marked);
}

TEST_P(UserVentesParArticlesTest, ACellClickHandsItsInvoicesToTheList)
{
    Shown table(group, false);
    table.SetPeriod(CPMonthPeriod(1, 2024, 12, 2024));
    struct Case {
        int16_t mode, row, column, k;
        std::optional<QLMFacturesQuickFilter> filter;
    };
    // Article 0 stands for every article, and four zeros for a click in the Total column, which
    // sets no month bounds. The client is left at its default, since this table never filters on
    // one.
    auto months = [&](int16_t article, uint16_t fy, int16_t fm, uint16_t ly, int16_t lm) {
        QLMFacturesQuickFilter f;
        f.kind = 3;
        f.useMonth = true;
        f.article = article;
        f.fromYear = fy, f.fromMonth = fm, f.toYear = ly, f.toMonth = lm;
        return f;
    };
    // k moves the filter's year as it does the cell's: in mode 4 the second line of March 2024
    // asks for March 2023, and in mode 6 the third line of Cumul asks for January to March 2022.
    // The cases without a filter are the Total row's own total, a row past the last one, and
    // column 14 while the summary is off.
    const Case cases[] = {
        {1, 1, 3, 1, months(vis, 2024, 3, 2024, 3)},
        {1, 2, 13, 1, months(clou, 0, 0, 0, 0)},
        {1, 3, 3, 1, months(0, 2024, 3, 2024, 3)},
        // "Cumul" of March: January to March.
        {1, 4, 3, 1, months(0, 2024, 1, 2024, 3)},
        {4, 1, 3, 2, months(vis, 2023, 3, 2023, 3)},
        {6, 4, 3, 3, months(0, 2022, 1, 2022, 3)},
        {1, 3, 13, 1, std::nullopt},
        {1, 5, 1, 1, std::nullopt},
        {1, 1, 14, 1, std::nullopt},
    };
    for (const Case& c : cases) {
        table.SetDisplayMode(c.mode);
        table.shown.clear();
        // No viewer comes back even for a cell that has invoices: the click is passed on through
        // ShowInvoices instead.
        EXPECT_EQ(table.GetTable().GetCellViewer(c.row, c.column, c.k, false), nullptr);
        // Stops the test before shown[0] is read from an empty vector, and also catches a click
        // that hands over two filters.
        ASSERT_EQ(table.shown.size(), c.filter ? 1u : 0u) << c.row << " " << c.column;
        if (!c.filter)
            continue;
        const QLMFacturesQuickFilter& f = table.shown[0];
        EXPECT_EQ(std::tuple(f.kind, f.useMonth, f.article, f.client, f.fromYear, f.fromMonth, f.toYear, f.toMonth),
                  std::tuple(c.filter->kind, c.filter->useMonth, c.filter->article, c.filter->client,
                             c.filter->fromYear, c.filter->fromMonth, c.filter->toYear, c.filter->toMonth))
            << "mode " << c.mode << " row " << c.row << " column " << c.column;
    }
}

TEST_P(UserVentesParArticlesTest, TheMainTableKeepsItsSettingsAndTheMonthCountItCanHold)
{
    {
        // Built with true, the table takes the group's slot and keeps its settings; the tables
        // built with false elsewhere only read them.
        Shown table(group, true);
        EXPECT_EQ(group.GetModuleSlot(kQLMUserVentesParArticlesSlot), &table);
        // November 2024 to February 2025 is 4 months across a year end, the count the two refused
        // answers must leave in place.
        table.SetPeriod(CPMonthPeriod(11, 2024, 2, 2025));
        table.SetDisplayMode(5);
        table.DoCommand(kAnalyseSummaryCommand);
        // Refused: a negative count, cancelled; 0 gives one month.
        for (std::optional<int32_t> answer : {std::optional<int32_t>(-1), std::optional<int32_t>()}) {
            table.answer = answer;
            table.AskMonthCount();
            EXPECT_EQ(table.GetMonthCount(), 4);
        }
        table.answer = 0;
        table.AskMonthCount();
        EXPECT_EQ(table.GetMonthCount(), 1);
        // The answer 0 has just cut the period to one month. Setting 4 again before the scope
        // closes is what the next table finds.
        table.SetMonthCount(4);
    }
    // The table is destroyed by now, so a slot still filled would point to a dead object.
    EXPECT_EQ(group.GetModuleSlot(kQLMUserVentesParArticlesSlot), nullptr);
    Shown next(group, false);
    EXPECT_EQ(next.GetDisplayMode(), 5);
    EXPECT_TRUE(next.GetSettings().summary);
    uint16_t m = 0, y = 0;
    next.GetPeriod().GetStartMonth(m, y);
    EXPECT_EQ(std::pair(m, y), std::pair(uint16_t(11), uint16_t(2024)));
    EXPECT_EQ(next.GetMonthCount(), 4);
}

TEST_P(UserVentesParArticlesTest, TheClientsTableHasTheClientsOnlyAndHandsTheClientOver)
{
    UserTiers tiers;
    InitUserTiers(tiers);
    tiers.Set(UserTiers::type, uint8_t(1));
    const ResID dupont = AddGroupRecord(*group.GetTiersSet(), "Dupont", tiers);
    // The same record is reused with type 2, a supplier. It must get no row, which the row count
    // of 3 below confirms.
    tiers.Set(UserTiers::type, uint8_t(2));
    AddGroupRecord(*group.GetTiersSet(), "Fournil", tiers);
    QLMUserFacture f;
    InitFactureHeader(f.header);
    f.header.Set(FactureHeader::etat, uint8_t(3));
    f.header.Set(FactureHeader::date, CPMakeDate(5, 4, 2024));
    f.header.Set(FactureHeader::mois, int16_t(4));
    // The fixture's own invoices name no client, so this is the only one that can fill the
    // client's row: 2 x 15 = 30 in April.
    f.header.Set(FactureHeader::client, dupont);
    LigneFacture l;
    InitLigneFacture(l);
    l.Set(LigneFacture::article, vis);
    l.Set(LigneFacture::quantity, 2.0);
    l.Set(LigneFacture::pu, 15.0);
    f.lignes.push_back(l);
    StoreFacture(std::move(f));

    class ShownClients : public QLMUserVentesParClients {
    public:
        using QLMUserVentesParClients::QLMUserVentesParClients;
        CPMenuButton* GetCurrencyMenu() override { return nullptr; }
        void ShowInvoices(const QLMFacturesQuickFilter& filter) override { shown.push_back(filter); }
        std::vector<QLMFacturesQuickFilter> shown;
    } table(group, false);
    table.SetPeriod(CPMonthPeriod(1, 2024, 12, 2024));
    ASSERT_EQ(table.GetTable().GetRowInfo(), 3); // Dupont, Total, Cumul
    EXPECT_DOUBLE_EQ(Cell(table, 1, 4, 1), 30);
    table.GetTable().GetCellViewer(1, 4, 1, false);
    ASSERT_EQ(table.shown.size(), 1u);
    // The reverse of the table by article: the client is set and the article stays 0.
    EXPECT_EQ(std::pair(table.shown[0].client, table.shown[0].article), std::pair(int16_t(dupont), int16_t(0)));
    EXPECT_EQ(std::pair(table.shown[0].fromMonth, table.shown[0].toMonth), std::pair(int16_t(4), int16_t(4)));
}

INSTANTIATE_TEST_SUITE_P(Memory, UserVentesParArticlesTest, ::testing::Values(QLMTestGroupKind::kInMemory),
                         QLMTestGroupKindName);

} // namespace

} // namespace file_qlm_user_ventes_par_articles_test
