// The group's deals by month over an account whose deal bears the group's
// name under another id: the amounts with and without VAT, the objective's
// place in each line mode, the average and the gap, the states shown, the
// title and the operations behind a cell.
#include "business/analysis/QLMUserAffaires.h"
#include "core/CPDate.h"
#include "group/QLMUserModelObject.h"
#include "records/UserTiersRecords.h"
#include "tests/analyses/QLMDetailRecorder.h"
#include "tests/core/CPTestAlerts.h"
#include "tests/group/QLMTestUserFile.h"

#include <gtest/gtest.h>

namespace file_qlm_user_affaires_test {

namespace {

// Stands in for the user: it has no currency menu, counts the refused objectives and answers the
// month-count question with a value the test sets beforehand.
class Shown : public QLMUserAffaires {
public:
    using QLMUserAffaires::QLMUserAffaires;
    CPMenuButton* GetCurrencyMenu() override { return nullptr; }
    int refused = 0;
    int32_t count = 0;

protected:
    void ObjectiveRefused(int16_t) override { ++refused; }
    bool AskCount(int32_t& asked) override
    {
        // Returning true reports the question as answered, so even a negative count reaches the
        // table's own check.
        asked = count;
        return true;
    }
};

class UserAffairesTest : public QLMTwoAccountsInRealGroup {
protected:
    UserAffairesTest()
    {
        for (QLMTestCompte* compte : {&courant, &carte}) {
            int16_t position = 0;
            EXPECT_TRUE(group.FindCompteIndex(*compte, position));
            group.SetCompteOfKind(position, 17, true);
        }
        OpenBoth();
        UserAffaire affaire;
        InitUserAffaire(affaire);
        // Only the group's deal gets an objective. The record is initialised again before the
        // account's copy is added, so an objective of -1000 in the table can come only from the
        // group.
        affaire.Set(UserAffaire::objectif, -1000.0);
        chantier = AddGroupRecord(*group.GetAffairesSet(), "Chantier", affaire);
        InitUserAffaire(affaire);
        AddGroupRecord(*courant.GetAffairesSet(), "Chantier", affaire, 301);
        // Three cases: a cleared operation with 200 of VAT, a planned one, and one from the year
        // before that must stay out of the 2024 totals.
        Add(-1200, -200, kOpPointe, CPMakeDate(10, 3, 2024));
        Add(-600, 0, kOpPrevu, CPMakeDate(10, 4, 2024));
        Add(-50, 0, kOpPointe, CPMakeDate(10, 4, 2023));
    }
    // Operations refer to the deal by the account's id, 301, so the table has to reach the group's
    // "Chantier" by name. The month is taken from the date to keep the two fields in agreement.
    void Add(double montant, double tva, uint8_t status, CPDate date)
    {
        Operation op = MakeOp("x", montant, status);
        op.Set(Operation::affaire, int16_t(301));
        op.Set(Operation::montantTva, tva);
        op.Set(Operation::date, date);
        op.Set(Operation::mois, CPGetMonth(date));
        uint32_t position = 0;
        courant.AddOperation(op, position, false);
    }
    std::string GroupName()
    {
        Str255 name;
        return CPPStringToUTF8String(group.GetModelObject().GetName(name));
    }
    static std::string Title(QLMUserAffaires& table)
    {
        Str255 text;
        table.GetTitle(text);
        return CPPStringToUTF8String(text);
    }

    ResID chantier = 0;
};

TEST_P(UserAffairesTest, TheObjectiveTakesItsPlaceInEachModeBesideTheAverageAndTheGap)
{
    Shown table(group, false);
    table.SetPeriod(CPMonthPeriod(1, 2024, 12, 2024));
    table.SetShowObjectifs(true);
    // Twelve months, Total, Moyenne, Objectif, Ecart.
    ASSERT_EQ(table.GetAnalyseColumns().CountItems(), 16);
    QLMUserAffairesTable& grid = table.GetTable();
    // -1000 before tax plus -600 planned, over 12 months: about -133.33. The gap is the average
    // minus the objective, so -133.33 + 1000 = 866.67.
    const double average = -1600.0 / 12;
    // k selects one of the values inside a cell, and its meaning changes with the mode. The
    // objective is at k 1 in modes 1 and 2, at k 3 in mode 3 and at k 2 in mode 4, where k 2 of a
    // month holds the year before: -50 for April.
    struct Case {
        int16_t mode, column, k;
        double value;
    } cases[] = {
        // Without VAT: the cleared -1200 counts -1000.
        {1, 3, 1, -1000}, {1, 4, 1, -600},  {1, 13, 1, -1600},  {1, 14, 1, average}, {1, 15, 1, -1000},
        {1, 16, 1, average + 1000},
        {2, 15, 1, -1000}, {2, 15, 2, 0},   {3, 15, 3, -1000},  {3, 15, 1, 0},       {3, 4, 1, -600},
        {4, 4, 2, -50},   {4, 15, 2, -1000},
    };
    for (const Case& c : cases) {
        // Mode commands are consecutive and modes count from 1, hence the - 1.
        table.DoCommand(CPCommandID(kAnalyseFirstModeCommand + c.mode - 1));
        EXPECT_NEAR(grid.ComputeValue(1, c.column, c.k), c.value, 1e-9)
            << "mode " << c.mode << " column " << c.column << " k " << c.k;
    }
    // Only "Prévu": no objective, the gap is the average.
    table.DoCommand(CPCommandID(kAnalyseFirstModeCommand));
    // Only the planned -600 remains, giving an average and a gap of -50.
    table.SetOperationStates(true, false, false);
    EXPECT_DOUBLE_EQ(grid.ComputeValue(1, 15, 1), 0);
    EXPECT_DOUBLE_EQ(grid.ComputeValue(1, 16, 1), -600.0 / 12);
    table.SetOperationStates(true, true, true);

    EXPECT_EQ(Title(table), GroupName() + " (Suivi des affaires par mois) - HT");
    table.DoCommand(kAnalyseTTCCommand);
    EXPECT_EQ(Title(table), GroupName() + " (Suivi des affaires par mois) - TTC");
    // With tax, the March operation counts in full instead of -1000.
    EXPECT_DOUBLE_EQ(grid.ComputeValue(1, 3, 1), -1200);
}

TEST_P(UserAffairesTest, ACellListsTheDealsOperationsOfItsMonthByName)
{
    Shown table(group, false);
    table.SetPeriod(CPMonthPeriod(1, 2024, 12, 2024));
    QLMDetailRecorder detail;
    // The caller owns the returned filter; the recorder then takes it over. Column 3 is March.
    std::unique_ptr<QLMDetailFilter> filter(table.GetTable().CreateCellDetailFilter(1, 3, 0, false));
    ASSERT_TRUE(filter);
    detail.Open(std::move(filter));
    EXPECT_EQ(detail.Amounts(kDetailOperation), std::vector<double>{-1000});
    // The row's total: every month of the period, the planned one with it.
    QLMDetailRecorder total;
    filter.reset(table.GetTable().CreateCellDetailFilter(1, 13, 0, false));
    ASSERT_TRUE(filter);
    total.Open(std::move(filter));
    // March and April 2024; the operation of April 2023 is outside the period.
    EXPECT_EQ(total.Amounts(kDetailOperation).size(), 2u);
}

TEST_P(UserAffairesTest, TheObjectiveCellAsksTheObjectiveAndAnEmptyPeriodAveragesNothing)
{
    Shown table(group, false);
    table.SetPeriod(CPMonthPeriod(1, 2024, 12, 2024));
    table.SetShowObjectifs(true);
    QLMUserAffairesTable& grid = table.GetTable();
    CPRecordingPresenter presenter;
    // Letters are refused and keep the objective; a number is stored.
    presenter.typed = "mille";
    // A null result means there are no operations to list: the cell asks for a new objective
    // instead.
    EXPECT_EQ(grid.CreateCellDetailFilter(1, 15, 0, true), nullptr);
    EXPECT_EQ(table.refused, 1);
    EXPECT_DOUBLE_EQ(table.ReadObjective(chantier), -1000);
    ASSERT_EQ(presenter.asked.size(), 1u);
    EXPECT_EQ(presenter.asked[0], "Objectif mensuel pour Chantier (ex: -1000) ?");
    presenter.typed = "-500";
    EXPECT_EQ(grid.CreateCellDetailFilter(1, 15, 0, true), nullptr);
    EXPECT_DOUBLE_EQ(table.ReadObjective(chantier), -500);
    EXPECT_DOUBLE_EQ(grid.ComputeValue(1, 15, 1), -500);
    // Not asked for a lower pane.
    EXPECT_EQ(grid.CreateCellDetailFilter(1, 15, 0, false), nullptr);
    // Still the two earlier questions, so the call for the lower pane added none.
    EXPECT_EQ(presenter.asked.size(), 2u);

    // "Nombre de mois…" refuses a negative count; a period of no month averages 0, the gap is minus the objective.
    table.count = 3;
    table.DoCommand(kQLMAskMonthCountCommand);
    EXPECT_EQ(table.GetMonthCount(), 3);
    // Back to 12, so that a refused -2 is seen to leave the count unchanged.
    table.SetMonthCount(12);
    table.count = -2;
    table.DoCommand(kQLMAskMonthCountCommand);
    EXPECT_EQ(table.GetMonthCount(), 12);
    // The period ends the month before it starts, so it has no months. The summary columns then
    // move to the front: total 1, average 2, objective 3, gap 4.
    table.SetPeriod(CPMonthPeriod(5, 2024, 4, 2024));
    ASSERT_EQ(table.GetMonthCount(), 0);
    EXPECT_DOUBLE_EQ(grid.ComputeValue(1, 2, 1), 0) << "\"Moyenne\"";
    // 0 - (-500) = 500, using the objective typed above.
    EXPECT_DOUBLE_EQ(grid.ComputeValue(1, 4, 1), 500) << "\"Ecart\"";
}

INSTANTIATE_TEST_SUITE_P(Memory, UserAffairesTest, ::testing::Values(QLMTestGroupKind::kInMemory),
                         QLMTestGroupKindName);

} // namespace

} // namespace file_qlm_user_affaires_test
