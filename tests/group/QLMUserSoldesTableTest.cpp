// The group's balances table over the two accounts of the real group: its
// columns, the live amounts of an open account and the stored ones of a
// closed account in one display currency, the values' colours and names,
// the drill-down of every cell, the commands and the settings written back.
#include "group/QLMUserSoldes.h"
#include "tests/group/QLMTestUserFile.h"
#include "tests/group/QLMUserTableFilters.h"

#include "core/CPStringLists.h"

#include <gtest/gtest.h>

#include <array>

namespace QLMUserSoldesTableTest {

namespace {

class SoldesTableTest : public QLMTwoAccountsInRealGroup {
protected:
    // Courant open in euros, opening at planned 100, committed 50, cleared 20.
    void OpenCourant()
    {
        // The document is opened before its report is set, so the amounts under test come from the
        // open account and not from its record in the group.
        courant.OpenDocument();
        MontantSet report;
        report.Set(100, 50, 20);
        courant.SetReport(report);
    }
    // Reads one line as its seven columns, left to right. When the states are hidden, k = 1
    // carries the whole amount, hence the default.
    std::vector<double> Row(QLMUserSoldes& soldes, int16_t line, int16_t k = 1)
    {
        std::vector<double> values;
        for (int16_t column = 1; column <= 7; ++column)
            values.push_back(line == 3 ? soldes.GetTable().GetCellSecondValue(column, k, nullptr, nullptr, nullptr)
                                       : soldes.GetTable().GetCellValue(line, column, k, nullptr, nullptr, nullptr));
        return values;
    }
    // Reads one cell as its three stacked values, from k = 1 to 3: cleared, committed, planned.
    // That is the reverse of the argument order of MontantSet::Set.
    std::vector<double> Column(QLMUserSoldes& soldes, int16_t line, int16_t column)
    {
        std::vector<double> values;
        for (int16_t k = 1; k <= 3; ++k)
            values.push_back(soldes.GetTable().GetCellValue(line, column, k, nullptr, nullptr, nullptr));
        return values;
    }
    // Expected colours are looked up in the group by id, so the tests compare against its current
    // palette instead of fixed RGB values.
    CPRGBColor GroupColour(int16_t id)
    {
        CPRGBColor colour;
        EXPECT_TRUE(group.GetColor(id, colour));
        return colour;
    }
    CPRGBColor CellColour(QLMUserSoldes& soldes, int16_t line, int16_t column, int16_t k)
    {
        // The odd starting colour is a sentinel: if it comes back unchanged, the table left the
        // colour alone, which is how a default colour is recognised.
        CPRGBColor colour{1, 2, 3};
        soldes.GetTable().GetCellValue(line, column, k, &colour, nullptr, nullptr);
        return colour;
    }
    // Asks the table for the viewer of a cell and takes ownership of it. A null result means the
    // cell offers no filter; a viewer of any type other than the test one fails the expectation.
    std::unique_ptr<QLMTestMadeFilter> Drill(QLMUserSoldes& soldes, int16_t line, int16_t column, int16_t k = 1)
    {
        CPCellViewer* viewer = soldes.GetTable().GetCellViewer(line, column, k, true);
        auto* made = dynamic_cast<QLMTestMadeFilter*>(viewer);
        EXPECT_EQ(made != nullptr, viewer != nullptr);
        return std::unique_ptr<QLMTestMadeFilter>(made);
    }
    // Rewrites only the amounts and the currency of a stored record. It is read first so that its
    // other fields survive the write.
    void Store(int16_t position, const MontantSet& reports, const MontantSet& sums)
    {
        UserCompte record;
        ASSERT_TRUE(group.ReadCompteRecord(position, record));
        record.Set(UserCompte::reports, reports);
        record.Set(UserCompte::sums, sums);
        record.Set(UserCompte::devise, int16_t(1));
        group.WriteCompteRecord(position, record);
    }

    QLMTestTableFilters filters;
    // Shorthand for the account half of filters. It must stay declared after filters, because
    // members are initialised in declaration order.
    QLMTestCompteFilters& compteFilters = filters.compte;
};

TEST_P(SoldesTableTest, ColumnsInOrderWithTheBalancesInTheStatesColours)
{
    QLMUserSoldes soldes(group, false);
    QLMUserSoldesColumns& columns = soldes.GetColumns();
    ASSERT_EQ(columns.CountItems(), 7);
    // "Solde réel" is split into two literals because a hex escape takes every hex digit that
    // follows: unsplit, the "e" of "el" would be read as part of \xA9.
    const char* titles[] = {"Report", "Somme", "Plus-value", "Total", "Solde en banque", "Solde r\xC3\xA9" "el",
                            "Solde final"};
    // Zero stands for no group colour: the title must then leave the sentinel untouched. Only the
    // three balances are coloured, with the same ids their states use.
    const int16_t colours[] = {0, 0, 0, 0, 5, 4, 3};
    for (int16_t i = 1; i <= 7; ++i) {
        Str255 title;
        CPRGBColor colour{1, 2, 3};
        bool extra = true;
        columns.GetItemTitle(i, title, &extra, &colour);
        EXPECT_EQ(CPPStringToUTF8String(title), titles[i - 1]);
        const CPRGBColor expected = colours[i - 1] ? GroupColour(colours[i - 1]) : CPRGBColor{1, 2, 3};
        EXPECT_EQ(colour, expected) << i;
        EXPECT_EQ(columns.HasSeparator(i), i == 5) << i;
    }
    // Rows: the accounts in the set's order, then "Total".
    ASSERT_EQ(soldes.GetRows().CountItems(), 2);
    EXPECT_TRUE(soldes.GetRows().HasTotal());
    Str255 name;
    soldes.GetRows().GetItemTitle(2, name, nullptr, nullptr);
    EXPECT_EQ(CPPStringToUTF8String(name).rfind("Carte", 0), 0u) << CPPStringToUTF8String(name);
}

TEST_P(SoldesTableTest, AnOpenAccountShowsItsLiveAmountsAndFollowsItsOperations)
{
    OpenCourant();
    QLMUserSoldes soldes(group, false);
    soldes.OpenSoldesWindow(nullptr);
    // Report is 100 + 50 + 20 = 170. The balances accumulate by state: cleared 20, then 20 + 50 =
    // 70, then 70 + 100 = 170.
    EXPECT_EQ(Row(soldes, 1), (std::vector<double>{170, 0, 0, 170, 20, 70, 170}));
    EXPECT_EQ(CellColour(soldes, 1, 2, 1), GroupColour(2)) << "zero counts as positive";

    // By states: each value in its state's place, named and coloured after it.
    soldes.SetShowStates(true);
    EXPECT_EQ(Column(soldes, 1, 1), (std::vector<double>{20, 50, 100}));
    // A balance is a single figure, so it fills only the place of the state it is named after and
    // leaves zeros in the others: 70 sits at k = 2, and the final 170 at k = 3.
    EXPECT_EQ(Column(soldes, 1, 6), (std::vector<double>{0, 70, 0}));
    EXPECT_EQ(Column(soldes, 1, 7), (std::vector<double>{0, 0, 170}));
    const unsigned char marks[] = {0xC3, 0xA5, '?'};
    const char* names[] = {"Point\xC3\xA9", "Engag\xC3\xA9", "Pr\xC3\xA9vu"};
    for (int16_t k = 1; k <= 3; ++k) {
        EXPECT_EQ(soldes.GetTable().GetCellMarkChar(k, nullptr), marks[k - 1]);
        Str255 text;
        CPRGBColor colour;
        soldes.GetTable().GetCellMarkText(k, text, &colour);
        EXPECT_EQ(CPPStringToUTF8String(text), names[k - 1]);
        // Colour ids run against k: 6 - k gives 5 for cleared, 4 for committed and 3 for planned.
        EXPECT_EQ(colour, GroupColour(int16_t(6 - k)));
        EXPECT_EQ(CellColour(soldes, 1, 1, k), GroupColour(int16_t(6 - k)));
    }
    EXPECT_EQ(CellColour(soldes, 1, 6, 1), (CPRGBColor{1, 2, 3})) << "off its state: the default colour";

    soldes.SetShowStates(false);
    // The operation counts as committed: the bank balance stays at 20, while the next two drop by
    // 30, from 70 to 40 and from 170 to 140. No refresh is requested between adding it and reading
    // the row.
    Operation op = MakeOp("Loyer", -30, 1);
    uint32_t position = 0;
    courant.AddOperation(op, position, false);
    EXPECT_EQ(Row(soldes, 1), (std::vector<double>{170, -30, 0, 140, 20, 40, 140}));
    EXPECT_EQ(CellColour(soldes, 1, 2, 1), GroupColour(1));
    EXPECT_EQ(CellColour(soldes, 1, 6, 1), GroupColour(4));
    EXPECT_EQ(CellColour(soldes, 1, 7, 1), GroupColour(3));
    EXPECT_EQ(Row(soldes, 3), Row(soldes, 1)) << "the closed account adds zeros";
    Str255 mark;
    soldes.GetTable().GetCellMarkText(1, mark, nullptr);
    EXPECT_EQ(CPPStringToUTF8String(mark), "Montant");
}

TEST_P(SoldesTableTest, TheRowsOfTheOpenAccountsAreMarked)
{
    OpenCourant();
    QLMUserSoldes soldes(group, false);
    // The flag starts at false, so a title call that never sets it counts as unmarked.
    auto marked = [&](int16_t line) {
        Str255 title;
        bool extra = false;
        RGBColor colour;
        soldes.GetRows().GetItemTitle(line, title, &extra, &colour);
        return extra;
    };
    Str255 title;
    soldes.GetRows().GetItemTitle(2, title, nullptr, nullptr);
    EXPECT_EQ(CPPStringToUTF8String(title), "Carte.cpt") << "the name the group keeps for it";
    EXPECT_TRUE(marked(1));
    EXPECT_FALSE(marked(2));
    // The same module is kept while accounts open and close, so the marks must follow the current
    // state rather than the one at construction.
    carte.OpenDocument();
    EXPECT_TRUE(marked(2));
    courant.Close();
    EXPECT_FALSE(marked(1));
    EXPECT_TRUE(marked(3)) << "\"Total\" keeps its own mark";
}

TEST_P(SoldesTableTest, EveryAmountIsShownInTheDisplayCurrency)
{
    OpenCourant();
    // One USD is worth 0.5 of the euro. The currency has to exist in the group before the account
    // is switched to it.
    AddDevise(group, "USD", 0.5, 1.0);
    carte.OpenDocument();
    carte.SetDevise(DeviseCode::FromText("USD"));
    MontantSet report;
    report.Set(100, 0, 0);
    carte.SetReport(report);
    QLMUserSoldes soldes(group, false);
    soldes.OpenSoldesWindow(nullptr);
    // The 100 USD of the second account show as 50, and the total is 170 + 50 = 220. Displayed in
    // USD, the first account becomes 170 / 0.5 = 340, so the total is 340 + 100 = 440.
    EXPECT_EQ(Row(soldes, 2)[6], 50);
    EXPECT_EQ(Row(soldes, 3)[6], 220);
    soldes.SetCurrency(DeviseCode::FromText("USD"));
    EXPECT_EQ(Row(soldes, 2)[6], 100);
    EXPECT_EQ(Row(soldes, 3)[6], 440);
    EXPECT_EQ(soldes.GetPrefs().Get(QLMUserSoldesPrefs::devise), DeviseCode::FromText("USD"));
}

TEST_P(SoldesTableTest, AClosedAccountShowsWhatTheGroupKeepsUnlessProtectedOrLeftOut)
{
    MontantSet reports, sums;
    // Cleared report 10 and committed sum -4: the total is 6, the bank balance ignores the
    // committed part and stays at 10, and the other two balances are 10 - 4 = 6.
    reports.Set(0, 0, 10);
    sums.Set(0, -4, 0);
    Store(2, reports, sums);
    QLMUserSoldes soldes(group, false);
    soldes.OpenSoldesWindow(nullptr);
    EXPECT_EQ(Row(soldes, 2), (std::vector<double>{10, -4, 0, 6, 10, 6, 6}));

    UserCompte record;
    group.ReadCompteRecord(2, record);
    record.Set(UserCompte::hasPassword, uint8_t(1));
    group.WriteCompteRecord(2, record);
    // The record was written directly to the group, so the table is told that its contents changed
    // before it is read again.
    soldes.GetTable().ContentsChanged();
    EXPECT_EQ(Row(soldes, 2), std::vector<double>(7, 0.0));

    // The password flag is cleared in the same write, so the zeros that follow can only come from
    // the solde flag.
    record.Set(UserCompte::hasPassword, uint8_t(0));
    record.Set(UserCompte::solde, uint8_t(0));
    group.WriteCompteRecord(2, record);
    soldes.GetTable().ContentsChanged();
    EXPECT_EQ(Row(soldes, 2), std::vector<double>(7, 0.0)) << "out of the balances: a row of zeros";
}

TEST_P(SoldesTableTest, EachCellOpensTheFilterOfItsAmount)
{
    OpenCourant();
    QLMUserSoldes soldes(group, false);
    soldes.OpenSoldesWindow(nullptr);
    using R = QLMAmountDetailRequest;
    // Mode 1: every state.
    std::unique_ptr<QLMTestMadeFilter> made = Drill(soldes, 1, 2);
    ASSERT_TRUE(made);
    EXPECT_FALSE(made->user);
    EXPECT_EQ(compteFilters.last, &courant);
    EXPECT_EQ(made->request.kind, R::kSums);
    // The mask is a sum of state bits: 4 cleared, 2 committed, 1 planned. With the states hidden,
    // one cell covers all three, hence 7.
    EXPECT_EQ(made->request.statusMask, 7);

    soldes.SetShowStates(true);
    for (int16_t k = 1; k <= 3; ++k) {
        made = Drill(soldes, 1, 2, k);
        ASSERT_TRUE(made);
        EXPECT_EQ(made->request.statusMask, (std::array<int, 3>{4, 2, 1}[size_t(k - 1)]));
        made = Drill(soldes, 1, 4, k);
        ASSERT_TRUE(made);
        EXPECT_EQ(made->request.kind, R::kTotals);
    }
    // Balances cover cumulative states: 4, then 4 + 2, then 4 + 2 + 1. Every cell is drilled at k
    // = 2 to show that the mask depends on the column and not on the value clicked.
    const uint8_t balances[] = {4, 6, 7};
    for (int16_t column = 5; column <= 7; ++column)
        for (int16_t line : {int16_t(1), int16_t(3)}) {
            made = Drill(soldes, line, column, 2);
            ASSERT_TRUE(made) << line << " " << column;
            EXPECT_EQ(made->user, line == 3);
            EXPECT_EQ(made->request.kind, R::kBalances);
            EXPECT_EQ(made->request.statusMask, balances[column - 5]);
        }
    made = Drill(soldes, 3, 2, 3);
    ASSERT_TRUE(made);
    EXPECT_TRUE(made->user);
    EXPECT_EQ(made->request.statusMask, 1);

    // "Report" and "Plus-value" bring the account's list forward; on the "Total" row nothing.
    for (int16_t column : {int16_t(1), int16_t(3)}) {
        // The counter is compared before and after: the account line must raise it by one, and the
        // "Total" line must leave it there.
        const int shown = container.shown;
        EXPECT_FALSE(Drill(soldes, 1, column));
        EXPECT_EQ(container.shown, shown + 1);
        EXPECT_FALSE(Drill(soldes, 3, column));
        EXPECT_EQ(container.shown, shown + 1);
    }
    // A closed account: no filter.
    compteFilters.last = nullptr;
    EXPECT_FALSE(Drill(soldes, 2, 2));
    EXPECT_EQ(compteFilters.last, nullptr);

    // Opened, a detail goes under the module, in the module's currency.
    AddDevise(group, "USD", 0.5, 1.0);
    soldes.SetCurrency(DeviseCode::FromText("USD"));
    EXPECT_TRUE(soldes.OpenCellDetail(1, 4, 1));
    EXPECT_FALSE(soldes.OpenCellDetail(1, 1, 1));
    EXPECT_TRUE(soldes.OpenCellDetail(3, 7, 1));
    // Only OpenCellDetail adds to this list. The filters made by the drills above were never
    // opened, and the refused "Report" cell adds nothing, so one entry is expected.
    ASSERT_EQ(compteFilters.opened.size(), 1u);
    EXPECT_EQ(compteFilters.opened[0].first, soldes.GetModelObject());
    EXPECT_EQ(compteFilters.opened[0].second.devise, DeviseCode::FromText("EUR "));
    EXPECT_EQ(compteFilters.opened[0].second.displayDevise, DeviseCode::FromText("USD"));
    ASSERT_EQ(filters.user.opened.size(), 1u);
    EXPECT_EQ(filters.user.opened[0].first, soldes.GetModelObject());
    EXPECT_EQ(filters.user.opened[0].second.displayDevise, DeviseCode::FromText("USD"));
}

TEST_P(SoldesTableTest, CommandsAndTheSettingsWrittenBackByTheRegisteredModule)
{
    // The command must be recognised even when it is disabled; the returned pair is enabled, then
    // marked.
    auto status = [](QLMUserSoldes& soldes, CPCommandID command) {
        bool enabled = false, marked = false;
        EXPECT_TRUE(soldes.GetCommandStatus(command, enabled, marked)) << command;
        return std::pair<bool, bool>{enabled, marked};
    };
    {
        QLMUserSoldes registered(group, true);
        // Recognised but neither enabled nor marked, unlike the three single-state commands, which
        // stay marked even after being executed.
        EXPECT_EQ(status(registered, kUserModuleAllStatesCommand), (std::pair<bool, bool>{false, false}));
        for (CPCommandID command : {kUserModulePlannedCommand, kUserModuleCommittedCommand, kUserModuleClearedCommand}) {
            EXPECT_TRUE(registered.DoCommand(command));
            EXPECT_EQ(status(registered, command), (std::pair<bool, bool>{true, true})) << "always the three states";
        }
        EXPECT_EQ(status(registered, kUserSoldesCommand), (std::pair<bool, bool>{true, false}));
        EXPECT_EQ(status(registered, kUserSoldesStatesCommand), (std::pair<bool, bool>{true, false}));
        EXPECT_TRUE(registered.DoCommand(kUserSoldesStatesCommand));
        EXPECT_EQ(status(registered, kUserSoldesStatesCommand), (std::pair<bool, bool>{true, true}));
        registered.SetCurrency(DeviseCode::FromText("EUR "));
    }
    {
        // Built after the registered module has gone out of scope, so the states setting it reads
        // can only have come through the group.
        QLMUserSoldes copy(group, false);
        EXPECT_TRUE(copy.ShowsStates()) << "read back at construction";
        copy.SetShowStates(false);
    }
    // Read once both modules are destroyed, so a write made at destruction would show up here too.
    // The copy turned the states off, yet the stored value is still the one left by the registered
    // module.
    QLMUserSoldesPrefs prefs;
    group.GetSoldesPrefs(prefs);
    EXPECT_EQ(prefs.Get(QLMUserSoldesPrefs::devise), DeviseCode::FromText("EUR "));
    EXPECT_EQ(prefs.Get(QLMUserSoldesPrefs::display), 2) << "the unregistered copy wrote nothing";
}

} // namespace

// Tests written with TEST_P run only for the parameters a suite is instantiated with; this line
// names the suite for that.
QLM_GROUP_KINDS(SoldesTableTest);

} // namespace QLMUserSoldesTableTest
