// The allocation table: rows of allocations and of operations without one,
// with or without VAT, converted from the account's currency, the detail of
// its cells a year back, and the merging of allocations.
#include "analyses/QLMCompteAffectations.h"
#include "analyses/QLMCompteDetailFilter.h"
#include "records/OperationRecords.h"
#include "tests/account/QLMTwoAccountsFixture.h"
#include "tests/analyses/QLMDetailRecorder.h"

namespace QLMCompteAffectationsTest {

namespace {

// Replaces the display's selection by a list the test fills, so that commands working on selected
// rows can run without a view. The entries are row numbers counted from 1, in the order of the
// table's rows, and the flag asking for rows or columns is ignored.
class TestAffectations : public QLMCompteAffectations {
public:
    using QLMCompteAffectations::QLMCompteAffectations;
    std::vector<int16_t> GetSelectedItems(bool) const override { return selected; }
    std::vector<int16_t> selected;
};

// Every test starts from the same three allocations and five operations; the expected amounts
// below all come from them, so a change to the constructor shifts the figures of several tests. Z
// is deliberately left without an operation.
class CompteAffectationsTest : public QLMTwoAccountsInOneGroup {
protected:
    CompteAffectationsTest()
    {
        auto& set = static_cast<CPResourceSet_T<Affectation>&>(*courant.GetAffectationsSet());
        Affectation affectation;
        InitAffectation(affectation);
        x = AddRecord(set, "X", affectation);
        y = AddRecord(set, "Y", affectation);
        z = AddRecord(set, "Z", affectation);
        // March 2025: 120 with 20 of VAT on X; -50 on Y; -30 without allocation;
        // 100 split, 40 of it on Y, the rest on X. March 2024: -8 on X.
        Add(120, Day(3, 3, 2025), x, 20);
        Add(-50, Day(4, 3, 2025), y);
        Add(-30, Day(5, 3, 2025), 0);
        // The position returned here is what ties the sub-operation to its operation. The
        // operation is read back so that the part starts with its fields, then only the allocation
        // is replaced: 40 goes to Y and 60 stays with X.
        const uint32_t split = Add(100, Day(6, 3, 2025), x);
        Operation op;
        courant.ReadOperation(split, op);
        SousOperation part = MakeSousOp(op, 40);
        part.Set(SousOperation::affectation, y);
        uint32_t sousPosition = 0;
        courant.AddSousOperation(split, part, sousPosition);
        Add(-8, Day(7, 3, 2024), x);
    }
    // Stores one operation and returns its position, which a caller needs only to add a
    // sub-operation. The month is a field of its own beside the date, so it is derived from the
    // date to keep the two in step. An allocation of 0 means none.
    uint32_t Add(double amount, CPDate date, ResID affectation, double tva = 0)
    {
        Operation op = MakeOp("op", amount, kOpPointe, date);
        op.Set(Operation::mois, int16_t(CPGetMonth(date)));
        op.Set(Operation::affectation, affectation);
        op.Set(Operation::montantTva, tva);
        uint32_t position = 0;
        courant.AddOperation(op, position, false);
        return position;
    }
    // Reads the amount straight from the table's computation. Over a period of January to
    // December, columns 1 to 12 are the months and 13 the total; k is the line inside the cell,
    // counted from 1.
    static double Cell(QLMCompteAffectations& table, int16_t line, int16_t column, int16_t k = 1)
    {
        return static_cast<QLMCompteAnalyseTable&>(table.GetAnalyseTable()).ComputeValue(line, column, k);
    }
    static std::string Title(QLMCompteAffectations& table)
    {
        Str255 title;
        table.GetTitle(title);
        return Text(title);
    }

    ResID x = 0, y = 0, z = 0;
};

TEST_F(CompteAffectationsTest, RowsAndTheVatChoice)
{
    TestAffectations table(courant, false);
    table.SetPeriod(CPMonthPeriod(1, 2025, 12, 2025));
    // X, Y, Z, then "Non défini".
    ASSERT_EQ(table.GetAnalyseRows().CountItems(), 4);
    Str255 name;
    bool extra = false;
    table.GetAnalyseRows().GetItemTitle(4, name, &extra, nullptr);
    EXPECT_EQ(Text(name), "Non d\216fini");
    EXPECT_EQ(Title(table), "Courant (Suivi des affectations) - HT");
    EXPECT_DOUBLE_EQ(Cell(table, 1, 3), 160); // 100 without VAT and the 60 left of the split
    // Y gets its own -50 and the 40 of the sub-operation.
    EXPECT_DOUBLE_EQ(Cell(table, 2, 3), -10);
    EXPECT_DOUBLE_EQ(Cell(table, 3, 13), 0);
    EXPECT_DOUBLE_EQ(Cell(table, 4, 3), -30);

    bool enabled = false, marked = false;
    table.GetCommandStatus(kAnalyseHTCommand, enabled, marked);
    EXPECT_TRUE(enabled && marked);
    table.DoCommand(kAnalyseTTCCommand);
    EXPECT_EQ(Title(table), "Courant (Suivi des affectations) - TTC");
    // With VAT, X's operation counts for its full 120, and 120 + 60 gives 180.
    EXPECT_DOUBLE_EQ(Cell(table, 1, 3), 180);
    table.GetCommandStatus(kAnalyseHTCommand, enabled, marked);
    EXPECT_FALSE(marked);

    // The detail of the row without allocation.
    QLMDetailRecorder none;
    // The filter comes back as a raw pointer that the caller owns, hence the unique_ptr around it.
    none.Open(std::unique_ptr<QLMDetailFilter>(
        static_cast<QLMCompteAnalyseTable&>(table.GetAnalyseTable()).CreateCellDetailFilter(4, 3, 1, true)));
    EXPECT_EQ(none.Amounts(kDetailOperation), std::vector<double>{-30});
}

TEST_F(CompteAffectationsTest, AmountsAreConvertedFromTheAccountsCurrency)
{
    // One USD counts for 0.5 of the group's currency, so -30 is shown as -15. The code has four
    // characters, the last one a space, and the key of the rate has to match it.
    group.rates["USD "] = 0.5;
    courant.SetDevise(DeviseCode::FromText("USD "));
    TestAffectations table(courant, false);
    table.SetPeriod(CPMonthPeriod(1, 2025, 12, 2025));
    EXPECT_DOUBLE_EQ(Cell(table, 4, 3), -15);
    // Shown in the account's own currency, unchanged.
    table.SetCurrency(DeviseCode::FromText("USD "));
    EXPECT_DOUBLE_EQ(Cell(table, 4, 3), -30);
}

TEST_F(CompteAffectationsTest, PreviousYearDetailCoversTheEarlierPeriod)
{
    TestAffectations table(courant, false);
    table.SetPeriod(CPMonthPeriod(1, 2025, 12, 2025));
    // The first mode command plus 3 selects mode 4, where the second line of a cell (k = 2) holds
    // the same months a year earlier. Column 13 on that line totals 2024, in which X has only the
    // -8.
    table.DoCommand(kAnalyseFirstModeCommand + 3);
    EXPECT_DOUBLE_EQ(Cell(table, 1, 13, 2), -8);
    QLMDetailRecorder earlier;
    earlier.Open(std::unique_ptr<QLMDetailFilter>(
        static_cast<QLMCompteAnalyseTable&>(table.GetAnalyseTable()).CreateCellDetailFilter(1, 13, 2, true)));
    ASSERT_EQ(earlier.rows.size(), 1u);
    EXPECT_EQ(CPGetYear(earlier.rows[0].date), 2024);
}

TEST_F(CompteAffectationsTest, MergingThreeKeepsTheChosenOne)
{
    TestAffectations table(courant, false);
    table.SetPeriod(CPMonthPeriod(1, 2025, 12, 2025));
    table.selected = {1, 2, 3};
    // The answer is set before the command, which asks for it while running. Entry 2 is Y, so X
    // and Z disappear and their operations go to Y.
    dialogs.chosen = 2;
    table.DoCommand(kAnalyseMergeCommand);
    ASSERT_FALSE(dialogs.prompts.empty());
    EXPECT_EQ(dialogs.prompts.back(), "Regrouper avec quelle affectation ?");
    CPResourceSet& set = *courant.GetAffectationsSet();
    EXPECT_FALSE(set.HasResource(x));
    EXPECT_TRUE(set.HasResource(y));
    EXPECT_FALSE(set.HasResource(z));
    // Y and the row without allocation remain. Y's March is now 160 - 10 + 0 = 150, read from the
    // same table without setting its period again.
    ASSERT_EQ(table.GetAnalyseRows().CountItems(), 2);
    EXPECT_DOUBLE_EQ(Cell(table, 1, 3), 150);
}

TEST_F(CompteAffectationsTest, AWrongObjectiveChangesNothing)
{
    TestAffectations table(courant, false);
    table.SetPeriod(CPMonthPeriod(1, 2025, 12, 2025));
    // The summary adds columns after the total: 14 is the monthly average, 15 the objective and 16
    // their difference. Asking for the detail of column 15 edits the objective instead of listing
    // operations.
    table.DoCommand(kAnalyseSummaryCommand);
    presenter.typed = "2*(";
    auto& cells = static_cast<QLMCompteAnalyseTable&>(table.GetAnalyseTable());
    EXPECT_EQ(cells.CreateCellDetailFilter(1, 15, 1, true), nullptr);
    EXPECT_TRUE(presenter.shown.empty()); // a beep only
    EXPECT_DOUBLE_EQ(table.ReadObjective(x), 0);
    presenter.typed = "250";
    cells.CreateCellDetailFilter(1, 15, 1, true);
    EXPECT_DOUBLE_EQ(table.ReadObjective(x), 250);
    // X's 160 of the year is averaged over all 12 months, not only over March: about 13.33, less
    // the objective of 250.
    EXPECT_DOUBLE_EQ(Cell(table, 1, 16), 160.0 / 12 - 250);
}

TEST_F(CompteAffectationsTest, RegisteredTableKeepsItsRecord)
{
    {
        // The inner scope destroys the registered table before the preferences are read back, so
        // what is checked is the record it left.
        TestAffectations table(courant, true);
        table.DoCommand(kAnalyseTTCCommand);
        table.SetPeriod(CPMonthPeriod(1, 2025, 12, 2025));
    }
    QLMCompteAffectationsPrefs prefs;
    courant.GetAffectationsPrefs(prefs);
    EXPECT_EQ(prefs.Get(QLMCompteAffectationsPrefs::display_ttc), 1);
    TestAffectations again(courant, false);
    EXPECT_EQ(Title(again), "Courant (Suivi des affectations) - TTC");
    // This table is given no period: column 3 is March 2025 only because the period starting in
    // January 2025 was taken from the record, as the VAT choice was.
    EXPECT_DOUBLE_EQ(Cell(again, 1, 3), 180);
}

} // namespace

} // namespace QLMCompteAffectationsTest
