// The cross table: categories by allocations over a period, sub-operations
// under their own pair, the title from the period's months, the VAT choice
// of every year's totals, and the detail of a cell.
#include "analyses/QLMCompteBilanCroise.h"
#include "records/OperationRecords.h"
#include "tests/account/QLMTwoAccountsFixture.h"
#include "tests/analyses/QLMDetailRecorder.h"

namespace QLMCompteBilanCroiseTest {

namespace {

// Keeps one selection for each axis, since a command here can aim at a category (a row) or at an
// allocation (a column). The flag picks the list to return; both hold numbers counted from 1.
class TestCroise : public QLMCompteBilanCroise {
public:
    using QLMCompteBilanCroise::QLMCompteBilanCroise;
    std::vector<int16_t> GetSelectedItems(bool rows) const override { return rows ? rowsSelected : columnsSelected; }
    std::vector<int16_t> rowsSelected, columnsSelected;
};

class CompteBilanCroiseTest : public QLMTwoAccountsInOneGroup {
protected:
    // Stores an operation under a category and an allocation, 0 meaning none for either, and
    // returns its position for AddSous. The VAT carries the sign of the amount: an expense of -120
    // is given with -20.
    uint32_t Add(double amount, CPDate date, ResID categorie, ResID affectation, double tva = 0)
    {
        Operation op = MakeOp("op", amount, kOpPointe, date);
        op.Set(Operation::mois, int16_t(CPGetMonth(date)));
        op.Set(Operation::categorie, categorie);
        op.Set(Operation::affectation, affectation);
        op.Set(Operation::montantTva, tva);
        uint32_t position = 0;
        courant.AddOperation(op, position, false);
        return position;
    }
    // The part starts as a copy of the stored operation's fields, then both ids are replaced, even
    // by 0, so that it belongs to the given pair and not to its operation's.
    void AddSous(uint32_t position, double amount, ResID categorie, ResID affectation)
    {
        Operation op;
        courant.ReadOperation(position, op);
        SousOperation part = MakeSousOp(op, amount);
        part.Set(SousOperation::categorie, categorie);
        part.Set(SousOperation::affectation, affectation);
        uint32_t sousPosition = 0;
        courant.AddSousOperation(position, part, sousPosition);
    }
    ResID AddCategorie(const char* name)
    {
        Categorie categorie;
        InitCategorie(categorie);
        return AddRecord(courant.Categories(), name, categorie);
    }
    ResID AddAffectation(const char* name)
    {
        Affectation affectation;
        InitAffectation(affectation);
        return AddRecord(static_cast<CPResourceSet_T<Affectation>&>(*courant.GetAffectationsSet()), name,
                         affectation);
    }
    // The line after the last row is the Total row and the column after the last one the Total
    // column, so their numbers depend on how many categories and allocations exist.
    static double Cell(QLMCompteBilanCroise& table, int16_t line, int16_t column, int16_t k = 1)
    {
        return static_cast<QLMCompteBilanCroiseTable&>(table.GetAnalyseTable()).ComputeValue(line, column, k);
    }
    // Takes ownership of the filter the table creates. The result is null where no detail exists,
    // so a test may open it only for a cell that has one.
    static std::unique_ptr<QLMDetailFilter> Detail(QLMCompteBilanCroise& table, int16_t line, int16_t column,
                                                   int16_t k = 1)
    {
        return std::unique_ptr<QLMDetailFilter>(
            static_cast<QLMCompteBilanCroiseTable&>(table.GetAnalyseTable()).CreateCellDetailFilter(line, column, k));
    }
    static std::string Title(QLMCompteBilanCroise& table)
    {
        Str255 title;
        table.GetTitle(title);
        return Text(title);
    }
};

TEST_F(CompteBilanCroiseTest, WithoutCategoriesNorAllocationsEveryOperationIsInOneCell)
{
    Add(-20, Day(3, 2, 2025), 0, 0);
    Add(50, Day(3, 9, 2025), 0, 0);
    Add(-99, Day(3, 9, 2024), 0, 0); // before the period
    TestCroise table(courant, false);
    table.SetPeriod(CPMonthPeriod(1, 2025, 12, 2025));
    EXPECT_EQ(Title(table), "Courant (Suivi crois\216) - Janvier/D\216cembre 2025");
    ASSERT_EQ(table.GetAnalyseRows().CountItems(), 1);
    ASSERT_EQ(table.GetAnalyseColumns().CountItems(), 1);
    EXPECT_DOUBLE_EQ(Cell(table, 1, 1), 30);
    EXPECT_DOUBLE_EQ(Cell(table, 2, 2), 30); // Total of Total
    QLMDetailRecorder detail;
    detail.Open(Detail(table, 1, 1));
    EXPECT_EQ(detail.Amounts(kDetailOperation), (std::vector<double>{-20, 50}));

    // A period over two years names the year after each month, while one inside a single year
    // names it once at the end.
    table.SetPeriod(CPMonthPeriod(11, 2024, 2, 2025));
    EXPECT_EQ(Title(table), "Courant (Suivi crois\216) - Novembre 2024/F\216vrier 2025");
}

TEST_F(CompteBilanCroiseTest, PairsSubOperationsAndDetails)
{
    const ResID food = AddCategorie("Food"), car = AddCategorie("Car");
    const ResID home = AddAffectation("Home"), work = AddAffectation("Work");
    const uint32_t split = Add(-100, Day(3, 4, 2025), food, home);
    // The -30 leaves Food and Home for Car and Work, so the operation itself counts only for the
    // remaining -70.
    AddSous(split, -30, car, work);
    Add(-12, Day(4, 4, 2025), 0, work);
    Add(-5, Day(4, 4, 2025), car, 0);
    TestCroise table(courant, false);
    table.SetPeriod(CPMonthPeriod(1, 2025, 12, 2025));
    // Food, Car, without category; Home, Work, without allocation; then the totals.
    EXPECT_DOUBLE_EQ(Cell(table, 1, 1), -70);
    EXPECT_DOUBLE_EQ(Cell(table, 2, 2), -30);
    EXPECT_DOUBLE_EQ(Cell(table, 2, 3), -5);
    EXPECT_DOUBLE_EQ(Cell(table, 3, 2), -12);
    // Car's total adds the sub-operation's -30 and the -5 without allocation; the next one,
    // Work's, adds -30 and -12.
    EXPECT_DOUBLE_EQ(Cell(table, 2, 4), -35);
    EXPECT_DOUBLE_EQ(Cell(table, 4, 2), -42);
    // The split operation counts once, as -70 and -30: -70 - 30 - 12 - 5 = -117.
    EXPECT_DOUBLE_EQ(Cell(table, 4, 4), -117);

    // Without category under Work: exactly the operations and sub-operations of that pair.
    QLMDetailRecorder pair;
    pair.Open(Detail(table, 3, 2));
    EXPECT_EQ(pair.Amounts(kDetailOperation), std::vector<double>{-12});
    EXPECT_TRUE(pair.Amounts(kDetailSousOperation).empty());
    QLMDetailRecorder carWork;
    carWork.Open(Detail(table, 2, 2));
    EXPECT_EQ(carWork.Amounts(kDetailSousOperation), std::vector<double>{-30});
    QLMDetailRecorder work2;
    work2.Open(Detail(table, 4, 2));
    // The total of Work mixes both kinds of lines: the sub-operation of -30 and the operation of
    // -12.
    EXPECT_EQ(work2.rows.size(), 2u);
    QLMDetailRecorder all;
    all.Open(Detail(table, 4, 4));
    // Four lines for three operations, as the split one is listed beside its sub-operation.
    EXPECT_EQ(all.rows.size(), 4u);
    EXPECT_EQ(Detail(table, 5, 1), nullptr);
}

TEST_F(CompteBilanCroiseTest, EveryYearFollowsTheVatChoice)
{
    const ResID food = AddCategorie("Food");
    Add(-120, Day(3, 4, 2025), food, 0, -20);
    Add(-60, Day(3, 4, 2024), food, 0, -10);
    TestCroise table(courant, false);
    table.SetPeriod(CPMonthPeriod(1, 2025, 12, 2025));
    // Mode 4 puts the same period a year earlier on the second line of each cell, read with k = 2.
    table.DoCommand(kAnalyseFirstModeCommand + 3);
    // Without VAT is the choice in force before any command: -120 less its -20 of VAT gives -100,
    // and -60 less -10 gives -50.
    EXPECT_DOUBLE_EQ(Cell(table, 1, 1, 1), -100);
    EXPECT_DOUBLE_EQ(Cell(table, 1, 1, 2), -50); // the year before, without VAT too
    table.DoCommand(kAnalyseTTCCommand);
    EXPECT_DOUBLE_EQ(Cell(table, 1, 1, 1), -120);
    EXPECT_DOUBLE_EQ(Cell(table, 1, 1, 2), -60);
    // Unlike the allocation table's title, this one does not change with the VAT choice.
    EXPECT_EQ(Title(table), "Courant (Suivi crois\216) - Janvier/D\216cembre 2025");
    // The year-before detail covers 2024.
    QLMDetailRecorder earlier;
    earlier.Open(Detail(table, 1, 1, 2));
    ASSERT_EQ(earlier.rows.size(), 1u);
    EXPECT_EQ(CPGetYear(earlier.rows[0].date), 2024);

    // No objective columns: 9107 is disabled.
    bool enabled = true, marked = true;
    // The command is recognised, so the call returns true, yet it is disabled. Both flags start as
    // true so that the check on enabled fails if the call leaves it untouched.
    ASSERT_TRUE(table.GetCommandStatus(kAnalyseSummaryCommand, enabled, marked));
    EXPECT_FALSE(enabled);
}

TEST_F(CompteBilanCroiseTest, CommandsTakeTheSelectedCategoryOrAllocation)
{
    const ResID a = AddCategorie("A"), b = AddCategorie("B"), c = AddCategorie("C");
    const ResID used = AddAffectation("Used");
    Add(-1, Day(3, 4, 2025), a, used);
    Add(-2, Day(3, 4, 2025), b, 0);
    Add(-4, Day(3, 4, 2025), c, 0);
    TestCroise table(courant, false);
    bool enabled = true, marked = false;
    // Nothing is selected on either axis yet, so the command has no target.
    table.GetCommandStatus(4601, enabled, marked);
    EXPECT_FALSE(enabled);

    // An allocation in use stays.
    table.columnsSelected = {1};
    table.DoCommand(kAnalyseDeleteCommand);
    ASSERT_EQ(presenter.shown.size(), 1u);
    EXPECT_EQ(presenter.shown[0], "Impossible de supprimer cette affectation, elle est utilis\216e dans Courant !");

    // Three categories merged into the chosen one.
    table.rowsSelected = {1, 2, 3};
    dialogs.chosen = 3;
    table.DoCommand(4602);
    EXPECT_EQ(dialogs.prompts.back(), "Regrouper avec quelle cat\216gorie ?");
    EXPECT_FALSE(courant.Categories().HasResource(a));
    EXPECT_FALSE(courant.Categories().HasResource(b));
    EXPECT_TRUE(courant.Categories().HasResource(c));
    table.SetPeriod(CPMonthPeriod(1, 2025, 12, 2025));
    // C is now the first row. Column 2 is the one without allocation, where B's -2 joins C's -4;
    // A's -1 stays under "Used" in column 1. The period has to be set first so that it covers
    // April 2025.
    EXPECT_DOUBLE_EQ(Cell(table, 1, 2), -6);
}

} // namespace

} // namespace QLMCompteBilanCroiseTest
