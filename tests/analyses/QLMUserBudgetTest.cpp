// The group's budget over two accounts, one in euros and one in dollars
// (110 USD = 100 EUR), "Loyer" under the budget item "Maison" and "Sport"
// under "Loisirs": the actual, budgeted and gap values of mode 1 with their
// totals, average and running sum, the states shown, the year before of the
// analysis modes, the display currency, the stored amounts, the modes and the
// period kept by the group, and the cells' actual amount a formula reads.
#include "analyses/QLMBudgetFunctions.h"
#include "analyses/QLMUserBudget.h"
#include "core/CPDate.h"
#include "core/CPKeyEvent.h"
#include "group/QLMUserTotaux.h"
#include "tests/group/QLMTestUserFile.h"

namespace file_qlm_user_budget_test {

namespace {

class TestBudget : public QLMUserBudget {
public:
    using QLMUserBudget::QLMUserBudget;
    CPMenuButton* GetCurrencyMenu() override { return nullptr; }
};

class UserBudgetTest : public QLMTwoAccountsInRealGroup {
protected:
    UserBudgetTest()
    {
        AddDevise(group, "USD", 1.0, 1.1);
        carte.SetDevise(DeviseCode::FromText("USD"));
        Categorie c;
        InitCategorie(c);
        maison = AddPoste("Maison");
        loisirs = AddPoste("Loisirs");
        Place(AddGroupRecord(*group.GetCategoriesSet(), "Loyer", c), maison);
        Place(AddGroupRecord(*group.GetCategoriesSet(), "Sport", c), loisirs);
        OpenBoth();
        for (QLMTestCompte* compte : {&courant, &carte}) {
            int16_t position = 0;
            EXPECT_TRUE(group.FindCompteIndex(*compte, position));
            group.SetCompteOfKind(position, QLMUserBudget::kModuleKind, true);
        }
        const ResID loyer = AddGroupRecord(*courant.GetCategoriesSet(), "Loyer", c);
        const ResID sport = AddGroupRecord(*carte.GetCategoriesSet(), "Sport", c);
        Add(courant, -800, kOpEngage, loyer, CPMakeDate(5, 3, 2024));
        Add(courant, -50, kOpPointe, loyer, CPMakeDate(6, 3, 2024));
        Add(courant, -700, kOpPointe, loyer, CPMakeDate(5, 1, 2023));
        Add(carte, -44, kOpPrevu, sport, CPMakeDate(9, 3, 2024)); // -40 in euros
        totaux = group.GetTotaux();
        totaux->SetBudget(maison, 3, 2024, -900);
        totaux->SetBudget(maison, 4, 2024, -900);
    }
    ResID AddPoste(const char* name)
    {
        Poste header;
        InitPoste(header);
        return AddGroupRecord(*group.GetPostesSet(), name, header);
    }
    void Place(ResID categorie, ResID poste) { group.GetPostesSet()->MoveEntryAfter(categorie, poste); }
    static void Add(QLMTestCompte& compte, double montant, uint8_t status, ResID categorie, CPDate date)
    {
        Operation op = MakeOp("x", montant, status);
        op.Set(Operation::categorie, categorie);
        op.Set(Operation::date, date);
        op.Set(Operation::mois, CPGetMonth(date));
        uint32_t position = 0;
        compte.AddOperation(op, position, false);
    }
    // Rows: 1 Maison, 2 Loisirs, 3 Total, 4 Cumul.
    static double Cell(QLMUserBudget& module, int16_t line, int16_t column, int16_t k)
    {
        CPTable& table = module.GetAnalyseTable();
        table.FillCache();
        const int16_t rows = module.GetAnalyseRows().CountItems();
        if (line == rows + 1)
            return table.GetCellSecondValue(column, k, nullptr, nullptr, nullptr);
        if (line == rows + 2)
            return table.GetCellThirdValue(column, k, nullptr, nullptr, nullptr);
        return table.GetCellValue(line, column, k, nullptr, nullptr, nullptr);
    }

    ResID maison = 0, loisirs = 0;
    QLMUserTotaux* totaux = nullptr;
};

TEST_P(UserBudgetTest, ModeOneShowsWhatWasDoneBudgetedAndTheGap)
{
    TestBudget budget(group, false);
    budget.SetPeriod(CPMonthPeriod(1, 2024, 12, 2024));
    ASSERT_TRUE(budget.IsBudgetMode());
    ASSERT_EQ(budget.GetAnalyseRows().CountItems(), 2);
    EXPECT_EQ(budget.GetAnalyseColumns().CountItems(), 13);
    budget.DoCommand(kAnalyseSummaryCommand);
    ASSERT_EQ(budget.GetAnalyseColumns().CountItems(), 14);

    struct Case {
        int16_t line, column;
        double actual, budgeted, gap;
    } const cases[] = {
        {1, 3, -850, -900, 50},              // March: what was done, what was budgeted
        {1, 4, 0, -900, 900},                // April: budgeted alone
        {2, 3, -40, 0, -40},                 // nothing budgeted: the actual amount is the gap
        {1, 13, -850, -1800, 950},           // "Total"
        {1, 14, -850.0 / 12, -150, 950.0 / 12}, // "Moyenne"
        {3, 3, -890, -900, 10},              // the "Total" row
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.line << ", " << c.column);
        EXPECT_DOUBLE_EQ(Cell(budget, c.line, c.column, 1), c.actual);
        EXPECT_DOUBLE_EQ(Cell(budget, c.line, c.column, 2), c.budgeted);
        EXPECT_DOUBLE_EQ(Cell(budget, c.line, c.column, 3), c.gap);
    }
    // "Cumul": nothing under "Total"; at the last month, the "Total" row's total.
    EXPECT_DOUBLE_EQ(Cell(budget, 4, 13, 2), 0);
    EXPECT_DOUBLE_EQ(Cell(budget, 4, 12, 2), Cell(budget, 3, 13, 2));
    EXPECT_DOUBLE_EQ(Cell(budget, 4, 12, 1), Cell(budget, 3, 13, 1));

    CPTable& table = budget.GetAnalyseTable();
    EXPECT_EQ(table.GetCellMarkChar(1, nullptr), 'R');
    EXPECT_EQ(table.GetCellMarkChar(2, nullptr), 'B');
    EXPECT_EQ(table.GetCellMarkChar(3, nullptr), 0xC6); // "∆"
    Str255 text;
    table.GetCellMarkText(2, text, nullptr);
    EXPECT_EQ(CPPStringToUTF8String(text), "Budgété");

    // The states hidden: nothing done, the budget stays.
    budget.SetOperationStates(false, false, false);
    EXPECT_DOUBLE_EQ(Cell(budget, 1, 3, 1), 0);
    EXPECT_DOUBLE_EQ(Cell(budget, 1, 3, 2), -900);
    EXPECT_DOUBLE_EQ(Cell(budget, 1, 3, 3), 900);
    budget.SetOperationStates(true, false, true);
    EXPECT_DOUBLE_EQ(Cell(budget, 1, 3, 1), -50);

    // In dollars every value is converted; the stored amounts stay in euros.
    budget.SetOperationStates(true, true, true);
    budget.SetCurrency(DeviseCode::FromText("USD"));
    EXPECT_NEAR(Cell(budget, 1, 3, 2), -990, 1e-9);
    EXPECT_NEAR(Cell(budget, 1, 3, 1), -935, 1e-9);
    EXPECT_DOUBLE_EQ(totaux->GetBudget(maison, 3, 2024), -900);

    // Backspace does nothing.
    CPKeyEvent backspace;
    backspace.charCode = 8;
    EXPECT_TRUE(budget.HandleKey(backspace));
}

TEST_P(UserBudgetTest, TheAnalysisModesComeOneFurtherAndTheYearBefore)
{
    TestBudget budget(group, false);
    budget.SetPeriod(CPMonthPeriod(1, 2024, 12, 2024));
    bool enabled = false, marked = false;
    // Mode 5: "Périodes N, N-1" (9103), January's second value is January 2023.
    budget.DoCommand(9103);
    EXPECT_EQ(budget.GetBudgetMode(), 5);
    EXPECT_FALSE(budget.IsBudgetMode());
    budget.GetCommandStatus(9103, enabled, marked);
    EXPECT_TRUE(marked);
    budget.GetCommandStatus(kBudgetModeCommand, enabled, marked);
    EXPECT_FALSE(marked);
    EXPECT_DOUBLE_EQ(Cell(budget, 1, 1, 1), 0);
    EXPECT_DOUBLE_EQ(Cell(budget, 1, 1, 2), -700);
    // Mode 3 ("Dépenses, Recettes", 9101): the expenses alone first.
    budget.DoCommand(9101);
    EXPECT_DOUBLE_EQ(Cell(budget, 1, 3, 1), -850);
    EXPECT_DOUBLE_EQ(Cell(budget, 1, 3, 2), 0);
    budget.DoCommand(kBudgetModeCommand);
    EXPECT_EQ(budget.GetBudgetMode(), 1);
    budget.GetCommandStatus(9100, enabled, marked);
    EXPECT_FALSE(marked);
}

TEST_P(UserBudgetTest, TheGroupKeepsTheModeAndThePeriodOfItsBudget)
{
    {
        TestBudget budget(group, true);
        budget.SetPeriod(CPMonthPeriod(4, 2024, 9, 2024));
        budget.DoCommand(9104); // mode 6
        EXPECT_EQ(budget.GetBudgetMode(), 6);
    }
    TestBudget again(group, true);
    EXPECT_EQ(again.GetBudgetMode(), 6);
    EXPECT_EQ(again.GetMonthCount(), 6);
    uint16_t month = 0, year = 0;
    again.GetPeriod().GetStartMonth(month, year);
    EXPECT_EQ(month, 4);
    EXPECT_EQ(year, 2024);
}

TEST_P(UserBudgetTest, AFormulaReadsTheCellsActualAmountInTheShownStates)
{
    TestBudget budget(group, false);
    const QLMBudgetCell march{maison, 3, 2024}, may{maison, 5, 2024};
    struct Case {
        const char* formula;
        QLMBudgetCell cell;
        double value;
    } const cases[] = {
        {"Réalisé()*2", march, -1700},
        {"réalisé()", march, -850},
        {"Budgété(3)+100", march, -800},
        {"Budgété()", may, 0}, // nothing stored
    };
    for (const Case& c : cases) {
        Str255 text;
        double value = 0;
        int16_t error = 0;
        EXPECT_TRUE(QLMEvaluateBudgetFormula(CPUTF8StringToPString(c.formula, text), &group,
                                             budget.GetActualAmount(c.cell), budget.GetBudgetedAmount(c.cell), value,
                                             error))
            << c.formula;
        EXPECT_DOUBLE_EQ(value, c.value) << c.formula;
    }
    budget.SetOperationStates(false, false, false);
    EXPECT_DOUBLE_EQ(budget.GetActualAmount(march), 0);
}

QLM_GROUP_KINDS(UserBudgetTest);

} // namespace

} // namespace file_qlm_user_budget_test
