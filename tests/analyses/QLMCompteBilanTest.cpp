// The balance table on two categories, an expense and an income, over
// fourteen months: its cells, summary columns, Total and Cumul lines in the
// line modes, the detail behind a cell, the kinds guessed for categories
// without one, the period commands, the category commands and the stored
// settings.
#include "analyses/QLMCompteBilan.h"
#include "analyses/QLMCompteDetailFilter.h"
#include "records/CPRecordDates.h"
#include "records/OperationRecords.h"
#include "tests/account/QLMTwoAccountsFixture.h"
#include "tests/analyses/QLMAnalyseCellText.h"
#include "tests/analyses/QLMDetailRecorder.h"

namespace QLMCompteBilanTest {

namespace {

// The selection and the keys held, as a display would give them.
class TestBilan : public QLMCompteBilan {
public:
    using QLMCompteBilan::QLMCompteBilan;
    std::vector<int16_t> GetSelectedItems(bool) const override { return selected; }
    uint16_t GetKeyModifiers() const override { return modifiers; }

    std::vector<int16_t> selected;
    uint16_t modifiers = 0;
};

class CompteBilanTest : public QLMTwoAccountsWithRealTotaux {
protected:
    CompteBilanTest()
    {
        a = AddCategorie("A", 1);
        b = AddCategorie("B", 2);
        // January 2025 to February 2026: A costs 10, 20, ... 140 (cleared);
        // B brings 100 a month, planned, committed, cleared in turn; the
        // operations without category cost 7.
        for (int16_t i = 0; i < 14; ++i) {
            const int16_t month = int16_t(i % 12 + 1), year = int16_t(2025 + i / 12);
            Add(-10.0 * (i + 1), kOpPointe, Day(5, month, year), a);
            Add(100.0, uint8_t(i % 3), Day(10, month, year), b);
            Add(-7.0, kOpPointe, Day(12, month, year), 0);
        }
    }

    ResID AddCategorie(const char* name, uint8_t type)
    {
        Categorie categorie;
        InitCategorie(categorie);
        categorie.Set(Categorie::type, type);
        return AddRecord(courant.Categories(), name, categorie);
    }
    void Add(double amount, uint8_t status, CPDate date, ResID categorie)
    {
        Operation op = MakeOp("op", amount, status, date);
        op.Set(Operation::mois, int16_t(CPGetMonth(date)));
        op.Set(Operation::categorie, categorie);
        uint32_t position = 0;
        courant.AddOperation(op, position, false);
    }
    static CPMonthPeriod Year(uint16_t year) { return CPMonthPeriod(1, year, 12, year); }
    // A cell, a Total line cell and a Cumul line cell through the cache.
    static double Cell(QLMCompteBilan& bilan, int16_t line, int16_t column, int16_t k = 1)
    {
        CPTable& table = bilan.GetAnalyseTable();
        table.FillCache();
        const int16_t rows = bilan.GetAnalyseRows().CountItems();
        if (line == rows + 1)
            return table.GetCellSecondValue(column, k, nullptr, nullptr, nullptr);
        if (line == rows + 2)
            return table.GetCellThirdValue(column, k, nullptr, nullptr, nullptr);
        return table.GetCellValue(line, column, k, nullptr, nullptr, nullptr);
    }
    static std::unique_ptr<QLMDetailFilter> Detail(QLMCompteBilan& bilan, int16_t line, int16_t column, int16_t k)
    {
        auto& table = static_cast<QLMCompteBilanTable&>(bilan.GetAnalyseTable());
        return std::unique_ptr<QLMDetailFilter>(table.CreateCellDetailFilter(line, column, k, true));
    }

    ResID a = 0, b = 0;
};

TEST_F(CompteBilanTest, AmountsSummaryColumnsTotalAndCumul)
{
    TestBilan bilan(courant, QLMCompteBilan::kAll, false);
    bilan.SetPeriod(Year(2025));
    ASSERT_EQ(bilan.GetAnalyseColumns().CountItems(), 13);
    bilan.DoCommand(kAnalyseSummaryCommand);
    ASSERT_EQ(bilan.GetAnalyseColumns().CountItems(), 16);
    // A, B, Total, Cumul: no row for the operations without category.
    ASSERT_EQ(bilan.GetAnalyseRows().CountItems(), 2);

    EXPECT_DOUBLE_EQ(Cell(bilan, 1, 1), -10);
    EXPECT_DOUBLE_EQ(Cell(bilan, 1, 12), -120);
    EXPECT_DOUBLE_EQ(Cell(bilan, 1, 13), -780);          // Total: the months' sum
    EXPECT_DOUBLE_EQ(Cell(bilan, 1, 14), -65);           // Moyenne: Total / 12
    EXPECT_DOUBLE_EQ(Cell(bilan, 1, 15), 0);             // no objective
    EXPECT_DOUBLE_EQ(Cell(bilan, 1, 16), Cell(bilan, 1, 14)); // Ecart is then Moyenne
    EXPECT_DOUBLE_EQ(Cell(bilan, 2, 13), 1200);
    EXPECT_DOUBLE_EQ(Cell(bilan, 3, 1), 90);             // Total line
    EXPECT_DOUBLE_EQ(Cell(bilan, 3, 13), 420);
    EXPECT_DOUBLE_EQ(Cell(bilan, 4, 12), Cell(bilan, 3, 13)); // Cumul under the last month
    EXPECT_DOUBLE_EQ(Cell(bilan, 4, 13), 0);             // no Cumul under the summary

    // Expenses and income on two lines; the states on three.
    bilan.DoCommand(kAnalyseFirstModeCommand + 1);
    EXPECT_DOUBLE_EQ(Cell(bilan, 3, 13, 1), -780);
    EXPECT_DOUBLE_EQ(Cell(bilan, 3, 13, 2), 1200);
    bilan.DoCommand(kAnalyseFirstModeCommand + 2);
    EXPECT_DOUBLE_EQ(Cell(bilan, 2, 13, 1), 400);
    EXPECT_DOUBLE_EQ(Cell(bilan, 2, 13, 2), 400);
    EXPECT_DOUBLE_EQ(Cell(bilan, 2, 13, 3), 400);
    EXPECT_DOUBLE_EQ(Cell(bilan, 2, 2, 1), 0); // February is committed
    EXPECT_DOUBLE_EQ(Cell(bilan, 2, 2, 2), 100);

    // Hiding the states hides their amounts.
    bilan.SetOperationStates(false, false, false);
    EXPECT_DOUBLE_EQ(Cell(bilan, 2, 13, 2), 0);
    bilan.SetOperationStates(true, false, true);
    bilan.DoCommand(kAnalyseFirstModeCommand);
    EXPECT_DOUBLE_EQ(Cell(bilan, 2, 13), 800);

    // With one month, Moyenne is Total.
    bilan.SetPeriod(CPMonthPeriod(3, 2025, 3, 2025));
    EXPECT_DOUBLE_EQ(Cell(bilan, 1, 2), Cell(bilan, 1, 3));
}

// A cell holds its exact amount, and the Total and Cumul lines add the exact
// amounts, each rounded once where it is shown: A's January of -10,50 shows
// -11 to units, the Total line 90 (the 89,50 of the amounts, not the 89 of
// the rounded cells).
TEST_F(CompteBilanTest, TheTotalLinesAddTheExactAmountsRoundedWhereShown)
{
    Add(-0.5, kOpPointe, Day(6, 1, 2025), a);
    TestBilan bilan(courant, QLMCompteBilan::kAll, false);
    bilan.SetPeriod(Year(2025));
    const struct {
        int16_t decimals;
        const char *january, *total, *cumulFebruary, *averageA;
    } cases[] = {
        {0, "-11", "90", "170", "-65"},
        {1, "-10,5", "89,5", "169,5", "-65,0"},
        {2, "-10,50", "89,50", "169,50", "-65,04"},
    };
    const auto text = [&bilan](int16_t line, int16_t column) {
        return QLMAnalyseCellText(bilan.GetAnalyseTable(), bilan.GetAnalyseRows().CountItems(), line, column);
    };
    bilan.DoCommand(kAnalyseSummaryCommand);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.decimals);
        group.decimals = c.decimals;
        bilan.GetAnalyseTable().ContentsChanged();
        EXPECT_DOUBLE_EQ(Cell(bilan, 1, 1), -10.5);
        EXPECT_DOUBLE_EQ(Cell(bilan, 3, 1), 89.5);
        EXPECT_DOUBLE_EQ(Cell(bilan, 4, 2), 169.5);
        EXPECT_DOUBLE_EQ(Cell(bilan, 1, 14), -780.5 / 12);
        EXPECT_EQ(text(1, 1), c.january);
        EXPECT_EQ(text(3, 1), c.total);
        EXPECT_EQ(text(4, 2), c.cumulFebruary);
        EXPECT_EQ(text(1, 14), c.averageA) << "-780,50 / 12";
    }
}

TEST_F(CompteBilanTest, ValuesAndLineLabelsTakeTheGroupsColourOfTheirIndex)
{
    TestBilan bilan(courant, QLMCompteBilan::kAll, false);
    bilan.SetPeriod(Year(2025));
    for (int16_t index : {1, 2, 3, 4, 5, 8, 9})
        group.colors[index] = CPRGBColor{uint16_t(index * 1000), 0, 0};
    CPTable& table = bilan.GetAnalyseTable();
    table.FillCache();
    const CPRGBColor untouched{7, 7, 7};
    // The colour a value line shows for a cell (line, column, k) or, with line 0, its label.
    const auto colourOf = [&](int16_t line, int16_t column, int16_t k) {
        CPRGBColor colour = untouched;
        Str255 text;
        if (line == 0)
            table.GetCellMarkText(k, text, &colour);
        else if (line == 3)
            table.GetCellSecondValue(column, k, &colour, nullptr, nullptr);
        else
            table.GetCellValue(line, column, k, &colour, nullptr, nullptr);
        return colour.red;
    };
    struct Case {
        int16_t mode, line, column, k;
        uint16_t red;
    } cases[] = {
        {1, 1, 1, 1, 1000},  // A's expense: below zero
        {1, 2, 1, 1, 2000},  // B's income
        {1, 3, 1, 1, 2000},  // the Total line, 90
        {1, 0, 0, 1, 7},     // no label colour in mode 1
        {3, 2, 1, 2, 4000},  // committed
        {3, 0, 0, 3, 5000},  // the cleared line's label
        {4, 1, 1, 2, 9000},  // the year before
    };
    for (const Case& c : cases) {
        bilan.SetLineMode(c.mode);
        table.FillCache();
        EXPECT_EQ(colourOf(c.line, c.column, c.k), c.red) << c.mode << " " << c.line << " " << c.k;
    }
    // A group without that colour leaves the view's own.
    group.colors.clear();
    bilan.SetLineMode(1);
    table.FillCache();
    EXPECT_EQ(colourOf(1, 1, 1), 7);
}

TEST_F(CompteBilanTest, DetailOfACellFollowsTheLineMode)
{
    TestBilan bilan(courant, QLMCompteBilan::kAll, false);
    bilan.SetPeriod(Year(2025));
    // In mode 3, the committed line's detail holds committed operations only.
    bilan.DoCommand(kAnalyseFirstModeCommand + 2);
    QLMDetailRecorder committed;
    committed.Open(Detail(bilan, 2, 13, 2));
    ASSERT_EQ(committed.rows.size(), 4u);
    for (const DetailItem& row : committed.rows)
        EXPECT_EQ(row.state, kOpEngage);

    // In mode 4 the second line is the same month a year earlier, its detail too.
    bilan.SetPeriod(CPMonthPeriod(1, 2026, 2, 2026));
    bilan.DoCommand(kAnalyseFirstModeCommand + 3);
    EXPECT_DOUBLE_EQ(Cell(bilan, 1, 1, 1), -130);
    EXPECT_DOUBLE_EQ(Cell(bilan, 1, 1, 2), -10);
    EXPECT_DOUBLE_EQ(Cell(bilan, 1, 3, 2), -30); // Total of January and February 2025
    QLMDetailRecorder earlier;
    earlier.Open(Detail(bilan, 1, 1, 2));
    EXPECT_EQ(earlier.Amounts(kDetailOperation),
              std::vector<double>{-10});
    ASSERT_EQ(earlier.rows.size(), 1u);
    EXPECT_EQ(CPGetYear(earlier.rows[0].date), 2025);

    // The Total line: every operation with a category; Cumul from the start.
    bilan.DoCommand(kAnalyseFirstModeCommand);
    QLMDetailRecorder total, cumul;
    total.Open(Detail(bilan, 3, 2, 1));
    EXPECT_EQ(total.rows.size(), 2u);
    cumul.Open(Detail(bilan, 4, 2, 1));
    EXPECT_EQ(cumul.rows.size(), 4u);
    // Nothing behind Ecart nor under the summary of the Cumul line.
    bilan.DoCommand(kAnalyseSummaryCommand);
    EXPECT_EQ(Detail(bilan, 1, 6, 1), nullptr);
    EXPECT_EQ(Detail(bilan, 4, 3, 1), nullptr);
}

TEST_F(CompteBilanTest, RestrictedKindsListTheirCategoriesOnly)
{
    TestBilan expenses(courant, QLMCompteBilan::kExpenses, false);
    TestBilan income(courant, QLMCompteBilan::kIncome, false);
    TestBilan savings(courant, QLMCompteBilan::kSavings, false);
    income.SetPeriod(Year(2025));
    savings.SetPeriod(Year(2025));
    EXPECT_EQ(expenses.GetAnalyseRows().CountItems(), 1);
    EXPECT_EQ(income.GetAnalyseRows().CountItems(), 1);
    EXPECT_EQ(savings.GetAnalyseRows().CountItems(), 0);
    Str255 title;
    income.GetTitle(title);
    EXPECT_EQ(Text(title), "Courant (Suivi des recettes)");
    // The income table's Total line: every income operation.
    QLMDetailRecorder total;
    total.Open(Detail(income, 2, 13, 1));
    EXPECT_EQ(total.Amounts(kDetailOperation), std::vector<double>(12, 100.0));
    // Without a category of its kind, a Total cell opens nothing.
    EXPECT_EQ(Detail(savings, 1, 1, 1), nullptr);
}

TEST_F(CompteBilanTest, CategoriesWithoutKindAreGuessed)
{
    const ResID even = AddCategorie("Even", 0), gain = AddCategorie("Gain", 0), idle = AddCategorie("Idle", 0),
                old = AddCategorie("Old", 0);
    Add(50, kOpPointe, Day(3, 2, 2025), even);
    Add(-50, kOpPrevu, Day(3, 8, 2025), even);
    Add(30, kOpEngage, Day(3, 7, 2024), gain);  // the first of the 24 months
    Add(90, kOpPointe, Day(3, 5, 2024), old);   // before them
    Add(-5, kOpPointe, Day(3, 6, 2026), old);   // this month, after them
    TestBilan bilan(courant, QLMCompteBilan::kAll, false);
    bilan.GuessCategoryKinds(Day(15, 7, 2026));
    const auto type = [&](ResID id) {
        Categorie c;
        courant.Categories().TryReadRecord(id, c);
        return int(c.Get(Categorie::type));
    };
    EXPECT_EQ(type(even), 1); // a sum of exactly zero is an expense
    EXPECT_EQ(type(gain), 2);
    EXPECT_EQ(type(idle), 1);
    EXPECT_EQ(type(old), 1);
    EXPECT_EQ(type(a), 1);
    EXPECT_EQ(type(b), 2);
}

TEST_F(CompteBilanTest, PeriodCommands)
{
    TestBilan bilan(courant, QLMCompteBilan::kAll, false);
    bilan.SetPeriod(Year(2025));
    struct Case {
        CPCommandID command;
        uint16_t modifiers;
        uint16_t startMonth, startYear;
        int32_t months;
    };
    const Case cases[] = {
        {kQLMPeriodForwardCommand, kRecordOptionKey, 2, 2025, 12}, // by one month
        {kQLMPeriodForwardCommand, 0, 2, 2026, 12},               // by the period
        {kQLMPeriodBackCommand, kRecordShiftKey, 2, 2026, 11},    // one month shorter
        {kQLMPeriodBackCommand, 0, 3, 2025, 11},
    };
    for (const Case& c : cases) {
        bilan.modifiers = c.modifiers;
        bilan.DoCommand(c.command);
        uint16_t m = 0, y = 0;
        bilan.GetPeriod().GetStartMonth(m, y);
        EXPECT_EQ(m, c.startMonth) << c.command << " " << c.modifiers;
        EXPECT_EQ(y, c.startYear) << c.command << " " << c.modifiers;
        EXPECT_EQ(bilan.GetPeriod().GetMonthCount(), c.months) << c.command << " " << c.modifiers;
    }
    bilan.SetPeriod(CPMonthPeriod(1, 2025, 1, 2025));
    bilan.modifiers = kRecordShiftKey;
    bilan.DoCommand(kQLMPeriodBackCommand);
    EXPECT_EQ(bilan.GetPeriod().GetMonthCount(), 1);

    bool enabled = false, marked = false;
    bilan.DoCommand(9113);
    ASSERT_TRUE(bilan.GetCommandStatus(9113, enabled, marked));
    EXPECT_TRUE(enabled && marked);
    EXPECT_EQ(bilan.GetAnalyseColumns().CountItems(), 13);
    bilan.GetCommandStatus(9110, enabled, marked);
    EXPECT_FALSE(marked);
    bilan.GetCommandStatus(kAnalyseFirstModeCommand, enabled, marked);
    EXPECT_TRUE(marked);
}

TEST_F(CompteBilanTest, CategoryCommands)
{
    TestBilan bilan(courant, QLMCompteBilan::kAll, false);
    bilan.SetPeriod(Year(2025));
    bool enabled = true, marked = false;
    bilan.GetCommandStatus(kAnalyseDeleteCommand, enabled, marked);
    EXPECT_FALSE(enabled); // nothing selected
    bilan.selected = {3};  // the Total line
    bilan.GetCommandStatus(kAnalyseRenameCommand, enabled, marked);
    EXPECT_FALSE(enabled);

    // A category in use stays.
    bilan.selected = {1};
    bilan.DoCommand(kAnalyseDeleteCommand);
    ASSERT_EQ(presenter.shown.size(), 1u);
    EXPECT_EQ(presenter.shown[0], "Impossible de supprimer cette cat\216gorie, elle est utilis\216e dans Courant !");
    EXPECT_TRUE(courant.Categories().HasResource(a));

    // Renamed onto B, after the question, A merges into B.
    presenter.typed = "B";
    bilan.DoCommand(kAnalyseRenameCommand);
    ASSERT_EQ(presenter.asked.size(), 2u);
    EXPECT_EQ(presenter.asked[1], "Attention, la cat\216gorie existe d\216j\210, regrouper les deux cat\216gories ensemble ?");
    EXPECT_FALSE(courant.Categories().HasResource(a));
    ASSERT_EQ(bilan.GetAnalyseRows().CountItems(), 1);
    EXPECT_DOUBLE_EQ(Cell(bilan, 1, 13), 1200 - 780);

    // An unused category is deleted after the question.
    const ResID unused = AddCategorie("C", 1);
    bilan.selected = {2};
    bilan.DoCommand(kAnalyseDeleteCommand);
    EXPECT_EQ(presenter.asked.back(), "Confirmez-vous la suppression de C ?");
    EXPECT_FALSE(courant.Categories().HasResource(unused));
}

TEST_F(CompteBilanTest, ObjectiveEdit)
{
    TestBilan bilan(courant, QLMCompteBilan::kAll, false);
    bilan.SetPeriod(Year(2025));
    bilan.DoCommand(kAnalyseSummaryCommand);
    presenter.typed = "-100*(2";
    EXPECT_EQ(Detail(bilan, 1, 15, 1), nullptr);
    EXPECT_EQ(presenter.asked.back(), "Objectif mensuel pour A (ex: -1000) ?");
    ASSERT_EQ(presenter.shown.size(), 1u);
    EXPECT_EQ(presenter.shown[0], "Erreur de formule !");
    EXPECT_DOUBLE_EQ(bilan.ReadObjective(a), 0);

    presenter.typed = "-100/2";
    Detail(bilan, 1, 15, 1);
    EXPECT_DOUBLE_EQ(bilan.ReadObjective(a), -50);
    EXPECT_DOUBLE_EQ(Cell(bilan, 1, 15), -50);
    EXPECT_DOUBLE_EQ(Cell(bilan, 1, 16), -65 + 50);
    // In mode 3 the objective is on the cleared line.
    bilan.DoCommand(kAnalyseFirstModeCommand + 2);
    EXPECT_DOUBLE_EQ(Cell(bilan, 1, 15, 1), 0);
    EXPECT_DOUBLE_EQ(Cell(bilan, 1, 15, 3), -50);
    // The Total line has no objective to edit.
    const size_t asked = presenter.asked.size();
    Detail(bilan, 3, 15, 1);
    EXPECT_EQ(presenter.asked.size(), asked);
}

TEST_F(CompteBilanTest, RegisteredTableStoresTheSharedRecord)
{
    {
        TestBilan bilan(courant, QLMCompteBilan::kExpenses, true);
        EXPECT_EQ(courant.GetBilanModule(1), &bilan);
        bilan.SetPeriod(Year(2026));
    }
    EXPECT_EQ(courant.GetBilanModule(1), nullptr);
    QLMCompteBilanPrefs prefs;
    courant.GetBilanPrefs(prefs);
    FlipQLMCompteBilanPrefs(prefs); // as stored, big-endian
    const std::vector<unsigned char> head(prefs.Bytes(), prefs.Bytes() + 12);
    EXPECT_EQ(head, (std::vector<unsigned char>{0, 0, 0, 0, 1, 1, 1, 1, 0, 0, 0, 1}));
    EXPECT_EQ(sizeof(prefs), 20u);
    FlipQLMCompteBilanPrefs(prefs);
    EXPECT_EQ(prefs.Get(QLMCompteBilanPrefs::period).begin, CPMakeDate(1, 1, 2026));

    {
        // The income table reads the period the expense table left; unregistered, it leaves the record alone.
        TestBilan income(courant, QLMCompteBilan::kIncome, false);
        uint16_t m = 0, y = 0;
        income.GetPeriod().GetStartMonth(m, y);
        EXPECT_EQ(y, 2026);
        income.SetPeriod(Year(2030));
    }
    courant.GetBilanPrefs(prefs);
    EXPECT_EQ(prefs.Get(QLMCompteBilanPrefs::period).begin, CPMakeDate(1, 1, 2026));

    // The table shown next is made before the one it replaces goes: it reads
    // the change at once, and the one going leaves it alone.
    auto expenses = std::make_unique<TestBilan>(courant, QLMCompteBilan::kExpenses, true);
    expenses->SetOperationStates(true, true, false);
    expenses->SetLineMode(3);
    auto income = std::make_unique<TestBilan>(courant, QLMCompteBilan::kIncome, true);
    expenses.reset();
    EXPECT_FALSE(income->IsClearedShown());
    EXPECT_EQ(income->GetLineMode(), 3);
    auto all = std::make_unique<TestBilan>(courant, QLMCompteBilan::kAll, true);
    income->SetOperationStates(true, true, true);
    all.reset();
    income.reset();
    courant.GetBilanPrefs(prefs);
    EXPECT_EQ(prefs.Get(QLMCompteBilanPrefs::showPointe), 1);
}

} // namespace

} // namespace QLMCompteBilanTest
