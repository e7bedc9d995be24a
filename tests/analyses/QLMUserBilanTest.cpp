// The group's balance over two accounts, one in euros and one in dollars
// (110 USD = 100 EUR), with "Loyer" in both under other ids: its cells in
// the line modes and states, the summary columns, the objective, the detail
// behind a cell, the kinds settled on opening, the category commands and
// the record the four kinds share.
#include "analyses/QLMUserBilan.h"
#include "core/CPDate.h"
#include "group/QLMUserTotaux.h"
#include "records/CategorieRecords.h"
#include "tests/analyses/QLMAnalyseCellText.h"
#include "tests/analyses/QLMDetailRecorder.h"
#include "tests/group/QLMTestUserFile.h"

namespace file_qlm_user_bilan_test {

namespace {

// The selection and the chooser as a display would give them.
template <class Base>
class Selecting : public Base {
public:
    using Base::Base;
    CPMenuButton* GetCurrencyMenu() override { return nullptr; }
    std::vector<int16_t> GetSelectedItems(bool) const override { return selected; }
    bool ChooseCategory(ConstStringPtr, int16_t& id) override
    {
        id = int16_t(chosen);
        return chosen != 0;
    }
    std::vector<int16_t> selected;
    ResID chosen = 0;
};
using TestBilan = Selecting<QLMUserBilan>;
using TestSubBilan = Selecting<QLMUserSubBilan>;

// Types the text asked, refuses the question that follows.
class RefusingPresenter : public CPRecordingPresenter {
public:
    bool AskOkCancel(ConstStringPtr message) override
    {
        asked.emplace_back(CPPStringView(message));
        return false;
    }
};

class UserBilanTest : public QLMTwoAccountsInRealGroup {
protected:
    UserBilanTest()
    {
        AddDevise(group, "USD", 1.0, 1.1);
        carte.SetDevise(DeviseCode::FromText("USD"));
        for (QLMTestCompte* compte : {&courant, &carte}) {
            int16_t position = 0;
            EXPECT_TRUE(group.FindCompteIndex(*compte, position));
            for (uint8_t kind : {5, 12})
                group.SetCompteOfKind(position, kind, true);
        }
        OpenBoth();
        loyer = AddCategorie(*group.GetCategoriesSet(), "Loyer", 1);
        salaire = AddCategorie(*group.GetCategoriesSet(), "Salaire", 2);
        const ResID courantLoyer = AddCategorie(*courant.GetCategoriesSet(), "Loyer", 1, 301);
        const ResID courantSalaire = AddCategorie(*courant.GetCategoriesSet(), "Salaire", 2, 302);
        const ResID carteLoyer = AddCategorie(*carte.GetCategoriesSet(), "Loyer", 1, 410);
        const ResID carteDivers = AddCategorie(*carte.GetCategoriesSet(), "Divers", 1, 411);
        Add(courant, -800, kOpEngage, courantLoyer);
        Add(courant, 2000, kOpPointe, courantSalaire);
        Add(carte, -110, kOpPrevu, carteLoyer);
        Add(carte, -55, kOpEngage, carteDivers);
    }
    static ResID AddCategorie(CPResourceSet& set, const char* name, uint8_t type, ResID id = 0)
    {
        Categorie c;
        InitCategorie(c);
        c.Set(Categorie::type, type);
        return AddGroupRecord(set, name, c, id);
    }
    static void Add(QLMTestCompte& compte, double montant, uint8_t status, ResID categorie,
                    CPDate date = CPMakeDate(10, 3, 2024))
    {
        Operation op = MakeOp("x", montant, status);
        op.Set(Operation::categorie, categorie);
        op.Set(Operation::date, date);
        op.Set(Operation::mois, CPGetMonth(date));
        uint32_t position = 0;
        compte.AddOperation(op, position, false);
    }
    // A cell, a Total row cell and a Cumul row cell through the cache.
    static double Cell(QLMUserBilan& bilan, int16_t line, int16_t column, int16_t k = 1)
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
    static std::unique_ptr<QLMDetailFilter> Detail(QLMUserBilan& bilan, int16_t line, int16_t column, int16_t k)
    {
        return std::unique_ptr<QLMDetailFilter>(bilan.GetTable().CreateCellDetailFilter(line, column, k, true));
    }
    static std::string Title(CPTableHeader& header, int16_t index)
    {
        Str255 text;
        header.GetItemTitle(index, text, nullptr, nullptr);
        return std::string(CPPStringView(text));
    }
    std::string TypeOf(ResID id)
    {
        Categorie c;
        InitCategorie(c);
        group.GetCategoriesSet()->TryReadResource(id, &c, int32_t(sizeof(c)));
        return std::to_string(int(c.Get(Categorie::type)));
    }
    static CPMonthPeriod Year2024() { return CPMonthPeriod(1, 2024, 12, 2024); }

    ResID loyer = 0, salaire = 0;
};

TEST_P(UserBilanTest, CellsFollowTheLineModesStatesAndCurrency)
{
    TestBilan bilan(group, QLMUserBilan::kResult, group.GetCategoriesSet(), false);
    bilan.SetPeriod(Year2024());
    ASSERT_EQ(bilan.GetAnalyseRows().CountItems(), 2); // no row for "Divers", the group lacks it
    ASSERT_EQ(bilan.GetAnalyseColumns().CountItems(), 13);
    EXPECT_EQ(Title(bilan.GetAnalyseColumns(), 3), "Mars 24");

    // Loyer in March: 800 committed in euros and 110 planned dollars, 100 euros.
    EXPECT_DOUBLE_EQ(Cell(bilan, 1, 3), -900);
    EXPECT_DOUBLE_EQ(Cell(bilan, 1, 13), -900);
    EXPECT_DOUBLE_EQ(Cell(bilan, 3, 3), 1100); // Total row: the category rows only
    EXPECT_DOUBLE_EQ(Cell(bilan, 4, 12), 1100); // Cumul
    struct Case {
        int16_t mode, line, k;
        double value;
    } cases[] = {
        {3, 1, 1, -100}, {3, 1, 2, -800}, {3, 1, 3, 0}, {3, 2, 3, 2000},
        {2, 1, 1, -900}, {2, 1, 2, 0},    {2, 2, 1, 0}, {2, 2, 2, 2000},
        {4, 1, 1, -900}, {4, 1, 2, 0},
    };
    for (const Case& c : cases) {
        bilan.DoCommand(CPCommandID(kAnalyseFirstModeCommand + c.mode - 1));
        EXPECT_DOUBLE_EQ(Cell(bilan, c.line, 3, c.k), c.value)
            << "mode " << c.mode << " line " << c.line << " k " << c.k;
    }
    bool enabled = false, marked = false;
    bilan.GetCommandStatus(kAnalyseFirstModeCommand + 3, enabled, marked);
    EXPECT_TRUE(marked);
    EXPECT_EQ(bilan.GetDisplayMode(), 4);

    // Planned operations hidden ("Prévu" off): 800 left.
    bilan.SetDisplayMode(1);
    bilan.DoCommand(kUserModulePlannedCommand);
    ASSERT_FALSE(bilan.IsPlannedShown());
    EXPECT_DOUBLE_EQ(Cell(bilan, 1, 3), -800);
    bilan.DoCommand(kUserModulePlannedCommand);

    // Shown in dollars, every value is converted; the totals stay in euros.
    bilan.SetCurrency(DeviseCode::FromText("USD"));
    EXPECT_DOUBLE_EQ(Cell(bilan, 1, 3), -990);
    ExtMontantSet stored;
    group.GetTotaux()->GetCategorieTotal(loyer, 3, 2024, stored);
    EXPECT_DOUBLE_EQ(stored.Total(), -900);
}

// January and February 2025 at 0, 1 and 2 analysis decimals, with and
// without the thousands separator. A cell holds its exact amount, shown
// rounded; the Total row adds the exact amounts of the category rows column
// by column and the Cumul row runs through the months (nothing under Total),
// each rounded once where it is shown: January's -650, -100,50 and -12,50
// spent show -650, -101 and -13 to units, and a Total of -763, not the -764 of
// the rounded cells; with 1245 received the result is 482.
TEST_P(UserBilanTest, TotalsAddTheExactAmountsAndAreRoundedWhereTheyAreShown)
{
    const ResID courantLoyer = 301, courantSalaire = 302; // the fixture's
    const ResID telephone = AddCategorie(*courant.GetCategoriesSet(), "Téléphone", 1, 303);
    const ResID frais = AddCategorie(*courant.GetCategoriesSet(), "Frais", 1, 304);
    AddCategorie(*group.GetCategoriesSet(), "Téléphone", 1);
    AddCategorie(*group.GetCategoriesSet(), "Frais", 1);
    const CPDate january = CPMakeDate(15, 1, 2025), february = CPMakeDate(15, 2, 2025);
    Add(courant, -650, kOpEngage, courantLoyer, january);
    Add(courant, -100.50, kOpEngage, telephone, january);
    Add(courant, -12.50, kOpEngage, frais, january);
    Add(courant, 1245, kOpEngage, courantSalaire, january);
    Add(courant, -650, kOpEngage, courantLoyer, february);
    Add(courant, -49.95, kOpEngage, telephone, february);
    Add(courant, -1234.56, kOpEngage, frais, february);
    // "Loyer", "Téléphone", "Frais" by January, February and Total: the exact amounts.
    const double exact[3][3] = {{-650, -650, -1300}, {-100.50, -49.95, -150.45}, {-12.50, -1234.56, -1247.06}};
    const struct Case {
        int16_t decimals;
        // "Loyer", "Téléphone", "Frais", Total and Cumul by January, February and Total, grouped.
        const char* cells[5][3];
        const char* result; // January's Total of the result
    } cases[] = {
        {0,
         {{"-650", "-650", "-1 300"},
          {"-101", "-50", "-150"},
          {"-13", "-1 235", "-1 247"},
          {"-763", "-1 935", "-2 698"},
          {"-763", "-2 698", ""}},
         "482"},
        {1,
         {{"-650,0", "-650,0", "-1 300,0"},
          {"-100,5", "-50,0", "-150,5"},
          {"-12,5", "-1 234,6", "-1 247,1"},
          {"-763,0", "-1 934,5", "-2 697,5"},
          {"-763,0", "-2 697,5", ""}},
         "482,0"},
        {2,
         {{"-650,00", "-650,00", "-1 300,00"},
          {"-100,50", "-49,95", "-150,45"},
          {"-12,50", "-1 234,56", "-1 247,06"},
          {"-763,00", "-1 934,51", "-2 697,51"},
          {"-763,00", "-2 697,51", ""}},
         "482,00"},
    };
    const char* const names[] = {"Loyer", "T\x8El\x8Ephone", "Frais"}; // the titles in the application's charset
    const auto text = QLMAnalyseCellText;
    const auto ungrouped = [](std::string t) {
        std::erase(t, ' ');
        return t;
    };
    for (const Case& c : cases)
        for (const bool grouping : {true, false}) {
            SCOPED_TRACE(std::to_string(c.decimals) + (grouping ? " decimals, grouped" : " decimals"));
            group.SetAnalysisDecimals(c.decimals);
            group.SetUsesThousandsSeparator(grouping);
            TestSubBilan expenses(group, QLMUserBilan::kExpenses, false);
            expenses.SetPeriod(CPMonthPeriod(1, 2025, 2, 2025));
            CPTable& table = expenses.GetAnalyseTable();
            const int16_t rows = expenses.GetAnalyseRows().CountItems();
            ASSERT_EQ(rows, 3);
            ASSERT_EQ(expenses.GetAnalyseColumns().CountItems(), 3);
            std::vector<int16_t> lines;
            for (const char* name : names)
                for (int16_t line = 1; line <= rows; ++line)
                    if (Title(expenses.GetAnalyseRows(), line) == name)
                        lines.push_back(line);
            ASSERT_EQ(lines.size(), 3u);
            lines.push_back(int16_t(rows + 1));
            lines.push_back(int16_t(rows + 2));
            double cumul = 0;
            for (int16_t column = 1; column <= 3; ++column) {
                double sum = 0;
                for (size_t r = 0; r < 5; ++r) {
                    const std::string wanted = grouping ? c.cells[r][column - 1] : ungrouped(c.cells[r][column - 1]);
                    EXPECT_EQ(text(table, rows, lines[r], column), wanted) << "row " << r + 1 << ", column " << column;
                    if (r < 3) {
                        EXPECT_NEAR(Cell(expenses, lines[r], column), exact[r][column - 1], 1e-9) << "exact";
                        sum += exact[r][column - 1];
                    }
                }
                EXPECT_NEAR(Cell(expenses, int16_t(rows + 1), column), sum, 1e-9) << "Total adds the exact rows";
                if (column <= 2) {
                    cumul += sum;
                    EXPECT_NEAR(Cell(expenses, int16_t(rows + 2), column), cumul, 1e-9) << "Cumul of the exact totals";
                }
            }
            TestBilan result(group, QLMUserBilan::kResult, group.GetCategoriesSet(), false);
            result.SetPeriod(CPMonthPeriod(1, 2025, 2, 2025));
            const int16_t all = result.GetAnalyseRows().CountItems();
            EXPECT_EQ(text(result.GetAnalyseTable(), all, int16_t(all + 1), 1), c.result);
        }
}

TEST_P(UserBilanTest, SummaryColumnsAndTheObjective)
{
    TestBilan bilan(group, QLMUserBilan::kResult, group.GetCategoriesSet(), false);
    bilan.SetPeriod(Year2024());
    bilan.DoCommand(kAnalyseSummaryCommand);
    ASSERT_EQ(bilan.GetAnalyseColumns().CountItems(), 16);
    EXPECT_EQ(Title(bilan.GetAnalyseColumns(), 14), "Moyenne");
    EXPECT_EQ(Title(bilan.GetAnalyseColumns(), 15), "Objectif");
    EXPECT_EQ(Title(bilan.GetAnalyseColumns(), 16), "Ecart");
    EXPECT_DOUBLE_EQ(Cell(bilan, 1, 14), -75);

    // The objective column asks the target, a formula stored as its result.
    presenter.typed = "-2*500";
    EXPECT_EQ(Detail(bilan, 1, 15, 1), nullptr);
    EXPECT_EQ(presenter.asked.back(), "Objectif mensuel pour Loyer (ex: -1000) ?");
    EXPECT_DOUBLE_EQ(bilan.ReadObjective(loyer), -1000);
    EXPECT_DOUBLE_EQ(Cell(bilan, 1, 15), -1000);
    EXPECT_DOUBLE_EQ(Cell(bilan, 1, 16), -75 + 1000);
    // Text that does not evaluate changes nothing.
    presenter.typed = "abc";
    Detail(bilan, 1, 15, 1);
    EXPECT_DOUBLE_EQ(bilan.ReadObjective(loyer), -1000);
    // The objective counts as cleared: hidden with the cleared state, Ecart is then the average.
    bilan.SetOperationStates(true, true, false);
    EXPECT_DOUBLE_EQ(Cell(bilan, 1, 15), 0);
    EXPECT_DOUBLE_EQ(Cell(bilan, 1, 16), Cell(bilan, 1, 14));
    // The Total row has no objective to ask.
    const size_t asked = presenter.asked.size();
    EXPECT_EQ(Detail(bilan, 3, 15, 1), nullptr);
    EXPECT_EQ(presenter.asked.size(), asked);
}

TEST_P(UserBilanTest, TheDetailOfACellFollowsItsRowColumnAndLine)
{
    TestBilan bilan(group, QLMUserBilan::kResult, group.GetCategoriesSet(), false);
    bilan.SetPeriod(Year2024());
    const auto count = [&](int16_t line, int16_t column, int16_t k) {
        std::unique_ptr<QLMDetailFilter> filter = Detail(bilan, line, column, k);
        if (!filter)
            return -1;
        QLMDetailRecorder detail;
        detail.Open(std::move(filter));
        return int(detail.Amounts(kDetailOperation).size());
    };
    EXPECT_EQ(count(1, 3, 0), 2); // both "Loyer" operations, one in each account
    EXPECT_EQ(count(1, 13, 0), 2); // over the period
    EXPECT_EQ(count(1, 2, 0), 0);
    EXPECT_EQ(count(2, 3, 0), 1);
    // In mode 2 the expenses' line lists expenses only.
    bilan.SetDisplayMode(2);
    EXPECT_EQ(count(2, 3, 1), 0);
    EXPECT_EQ(count(2, 3, 2), 1);
    EXPECT_EQ(count(1, 3, 1), 2);
    // Nothing behind Ecart nor behind the Cumul row under Total.
    bilan.SetDisplayMode(1);
    bilan.DoCommand(kAnalyseSummaryCommand);
    EXPECT_EQ(count(1, 16, 0), -1);
    EXPECT_EQ(count(4, 13, 0), -1);
    EXPECT_NE(count(4, 3, 0), -1);

    // Cells resolve to their month and category until the period ends.
    int16_t month = 0, year = 0;
    ResID id = 0;
    EXPECT_TRUE(bilan.GetTable().ResolveCell(2, 12, -1, month, year, id));
    EXPECT_EQ(std::vector<int>({month, year, int(id)}), std::vector<int>({12, 2023, int(salaire)}));
    EXPECT_FALSE(bilan.GetTable().ResolveCell(1, 13, 0, month, year, id));
    EXPECT_FALSE(bilan.GetTable().ResolveCell(3, 1, 0, month, year, id));
}

TEST_P(UserBilanTest, OpeningSettlesTheKindOfTheCategoriesWithoutOne)
{
    const ResID prime = AddCategorie(*group.GetCategoriesSet(), "Prime", 0);
    const ResID zero = AddCategorie(*group.GetCategoriesSet(), "Zero", 0);
    const ResID vide = AddCategorie(*group.GetCategoriesSet(), "Vide", 0);
    const ResID courantPrime = AddCategorie(*courant.GetCategoriesSet(), "Prime", 0);
    const ResID courantZero = AddCategorie(*courant.GetCategoriesSet(), "Zero", 0);
    Add(courant, 10, kOpPointe, courantPrime, CPMakeDate(1, 5, 2022)); // the first of the 24 months
    Add(courant, 30, kOpPointe, courantZero, CPMakeDate(1, 6, 2023));
    Add(courant, -30, kOpPrevu, courantZero, CPMakeDate(1, 7, 2023));
    Add(courant, -90, kOpPointe, courantPrime, CPMakeDate(1, 5, 2024)); // this month, after them
    TestBilan bilan(group, QLMUserBilan::kResult, group.GetCategoriesSet(), false);
    bilan.ClassifyCategories(CPMakeDate(15, 5, 2024));
    EXPECT_EQ(TypeOf(prime), "2");
    EXPECT_EQ(TypeOf(zero), "1");
    EXPECT_EQ(TypeOf(vide), "1");
    EXPECT_EQ(TypeOf(salaire), "2");
}

TEST_P(UserBilanTest, CategoryCommands)
{
    const ResID loyers = AddCategorie(*group.GetCategoriesSet(), "Loyers", 1);
    TestBilan bilan(group, QLMUserBilan::kResult, group.GetCategoriesSet(), false);
    bool enabled = true, marked = false;
    bilan.GetCommandStatus(kAnalyseRenameCommand, enabled, marked);
    EXPECT_FALSE(enabled);
    bilan.selected = {4}; // the Total row
    bilan.GetCommandStatus(kAnalyseDeleteCommand, enabled, marked);
    EXPECT_FALSE(enabled);

    // "Loyers" renamed "Loyer": the merge question first; refused, nothing changes.
    bilan.selected = {3};
    {
        RefusingPresenter refusing;
        refusing.typed = "Loyer";
        bilan.DoCommand(kAnalyseRenameCommand);
        EXPECT_EQ(refusing.asked.back(),
                  "Attention, la cat\216gorie existe d\216j\210, regrouper les deux cat\216gories ensemble ?");
        EXPECT_TRUE(group.GetCategoriesSet()->HasResource(loyers));
    }
    presenter.typed = "Loyer";
    bilan.DoCommand(kAnalyseRenameCommand);
    EXPECT_FALSE(group.GetCategoriesSet()->HasResource(loyers));
    EXPECT_EQ(bilan.GetAnalyseRows().CountItems(), 2);

    // A used category stays, with the account that uses it.
    bilan.selected = {1};
    bilan.DoCommand(kAnalyseDeleteCommand);
    ASSERT_EQ(presenter.shown.size(), 1u);
    EXPECT_EQ(presenter.shown[0], "Impossible de supprimer cette cat\216gorie, elle est utilis\216e dans Courant !");
    EXPECT_TRUE(group.GetCategoriesSet()->HasResource(loyer));

    // Regrouped with "Loyer", "Vieux" leaves; an unused one is deleted after the question.
    const ResID vieux = AddCategorie(*group.GetCategoriesSet(), "Vieux", 1);
    bilan.selected = {3};
    bilan.chosen = loyer;
    bilan.DoCommand(kAnalyseMergeCommand);
    EXPECT_FALSE(group.GetCategoriesSet()->HasResource(vieux));
    const ResID vide = AddCategorie(*group.GetCategoriesSet(), "Vide", 1);
    bilan.DoCommand(kAnalyseDeleteCommand);
    EXPECT_EQ(presenter.asked.back(), "Confirmez-vous la suppression de Vide ?");
    EXPECT_FALSE(group.GetCategoriesSet()->HasResource(vide));

    // In the receipts' balance, renamed to an expense's name: the question comes first.
    TestSubBilan receipts(group, QLMUserBilan::kReceipts, false);
    ASSERT_EQ(receipts.GetAnalyseRows().CountItems(), 1);
    receipts.selected = {1};
    {
        RefusingPresenter refusing;
        refusing.typed = "Loyer";
        receipts.DoCommand(kAnalyseRenameCommand);
        ASSERT_EQ(refusing.asked.size(), 2u);
        EXPECT_EQ(refusing.asked[1].substr(0, 9), "Attention");
    }
    EXPECT_TRUE(group.GetCategoriesSet()->HasResource(salaire));
    EXPECT_TRUE(group.GetCategoriesSet()->HasResource(loyer));
    // A category whose kind changes enters the rows.
    Categorie c;
    InitCategorie(c);
    group.GetCategoriesSet()->TryReadResource(loyer, &c, int32_t(sizeof(c)));
    c.Set(Categorie::type, uint8_t(2));
    group.GetCategoriesSet()->WriteResource(loyer, &c, int32_t(sizeof(c)));
    EXPECT_EQ(receipts.GetAnalyseRows().CountItems(), 2);
}

TEST_P(UserBilanTest, TheFourKindsShareOneRecordWrittenByARegisteredModule)
{
    {
        TestSubBilan expenses(group, QLMUserBilan::kExpenses, true);
        EXPECT_EQ(expenses.GetElementCode(), CPFourCC("eBiD"));
        EXPECT_EQ(QLMGetUserModule(group, QLMUserModuleSlot(int(QLMUserModuleSlot::kBilan) + 1)), &expenses);
        expenses.SetPeriod(CPMonthPeriod(1, 2026, 6, 2026));
        expenses.SetDisplayMode(3);
        bool enabled = false, marked = false;
        EXPECT_FALSE(expenses.GetCommandStatus(2017, enabled, marked));
        EXPECT_TRUE(enabled);
        expenses.GetCommandStatus(2018, enabled, marked);
        EXPECT_FALSE(enabled);
    }
    EXPECT_EQ(QLMGetUserModule(group, QLMUserModuleSlot(int(QLMUserModuleSlot::kBilan) + 1)), nullptr);
    QLMCompteBilanPrefs prefs;
    group.GetBilanPrefs(prefs);
    EXPECT_EQ(prefs.Get(QLMCompteBilanPrefs::period).begin, CPMakeDate(1, 1, 2026));
    EXPECT_EQ(prefs.Get(QLMCompteBilanPrefs::displayMode), 3);
    // The receipts open on them; unregistered, they leave the record alone.
    {
        TestSubBilan receipts(group, QLMUserBilan::kReceipts, false);
        EXPECT_EQ(receipts.GetMonthCount(), 6);
        EXPECT_EQ(receipts.GetDisplayMode(), 3);
        receipts.SetPeriod(CPMonthPeriod(1, 2030, 12, 2030));
    }
    group.GetBilanPrefs(prefs);
    EXPECT_EQ(prefs.Get(QLMCompteBilanPrefs::period).begin, CPMakeDate(1, 1, 2026));
}

// As the main window shows them, the kind shown next is made before the one
// it replaces goes: each reads the record the others left at their last
// change, and one closing leaves the others' changes since alone.
TEST_P(UserBilanTest, EveryKindReadsTheRecordTheOthersWroteAtTheirLastChange)
{
    auto receipts = std::make_unique<TestSubBilan>(group, QLMUserBilan::kReceipts, true);
    receipts->SetPeriod(Year2024());
    receipts->SetOperationStates(true, false, false); // "Engagé" and "Pointé" off
    auto expenses = std::make_unique<TestSubBilan>(group, QLMUserBilan::kExpenses, true);
    receipts.reset();
    EXPECT_TRUE(expenses->IsPlannedShown());
    EXPECT_FALSE(expenses->IsCommittedShown());
    EXPECT_FALSE(expenses->IsClearedShown());
    EXPECT_EQ(expenses->GetMonthCount(), 12);
    // March's "Loyer": the 110 dollars planned alone, not the 800 euros committed beside.
    EXPECT_DOUBLE_EQ(Cell(*expenses, 1, 3), -100);

    auto result = std::make_unique<TestBilan>(group, QLMUserBilan::kResult, group.GetCategoriesSet(), true);
    EXPECT_FALSE(result->IsCommittedShown());
    expenses->SetOperationStates(true, true, true);
    expenses->SetDisplayMode(2);
    expenses->DoCommand(kAnalyseSummaryCommand);
    result.reset();
    auto savings = std::make_unique<TestSubBilan>(group, QLMUserBilan::kSavings, true);
    EXPECT_TRUE(savings->IsCommittedShown() && savings->IsClearedShown());
    EXPECT_EQ(savings->GetDisplayMode(), 2);
    EXPECT_TRUE(savings->GetShowObjectifs());
    savings.reset();
    expenses.reset();
    QLMCompteBilanPrefs prefs;
    group.GetBilanPrefs(prefs);
    EXPECT_EQ(prefs.Get(QLMCompteBilanPrefs::showEngage), 1);
    EXPECT_EQ(prefs.Get(QLMCompteBilanPrefs::displayMode), 2);
}

INSTANTIATE_TEST_SUITE_P(Memory, UserBilanTest, ::testing::Values(QLMTestGroupKind::kInMemory),
                         QLMTestGroupKindName);

} // namespace

} // namespace file_qlm_user_bilan_test
