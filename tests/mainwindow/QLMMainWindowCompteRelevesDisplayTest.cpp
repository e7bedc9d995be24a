// An account's statements in the main window (2005): its strip and menus,
// and the lower pane following the table's selection (a line's detail, whole
// columns' chart, the help text of the date cells, the PDF cell's message
// with its button when the statement has no file), one sub-display menu at
// a time.
#include "mainwindow/compte/QLMMainWindowCompteRelevesDisplay.h"

#include "mainwindow/framework/QLMMainWindowDetailSubDisplay.h"
#include "mainwindow/framework/QLMMainWindowMessageWithButtonSubDisplay.h"
#include "tests/mainwindow/QLMCompteDisplayFixture.h"
#include "ui/CPButton.h"
#include "ui/CPViewToolbarView.h"
#include "ui/tables/CPTableSelection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace file_qlm_main_window_compte_releves_display_test {

// The selection in the statements table is the input of these tests, and the sub-display built
// under it is the output, read through GetSubDisplay and told apart by its dynamic type. The
// constructor registers the display's maker and fills the account with three operations, so the
// tests share one set of two statements. ShowReleves opens the display, the test moves the
// selection, and then the pane, the menu bar and the selected statement have to agree.
class CompteRelevesDisplay : public QLMCompteDisplayTest {
protected:
    CompteRelevesDisplay()
    {
        QLMMainWindowCompteRelevesDisplay::Register(application.GetDisplayMakers());
        // Two statements: "12" of two operations, then "13".
        for (const auto& [libelle, montant, day, releve] :
             {std::tuple{"Loyer", -500.0, 3, "12"}, std::tuple{"Salaire", 1800.0, 5, "12"},
              std::tuple{"Essence", -60.0, 9, "13"}})
            Add(libelle, montant, Day(int16_t(day), 3, 2025), kOpPointe, [&](Operation& op) {
                // This text is what groups the operations: "12", "12" and "13" give the two
                // statements that CountReleves reports.
                op.SetText(Operation::releve, std::string_view(releve));
                // Days 3, 5 and 9 become 23, 25 and 29, so the dates stay within March.
                op.Set(Operation::datePointe, Day(int16_t(day + 20), 3, 2025));
            });
    }
    QLMMainWindowCompteRelevesDisplay* ShowReleves()
    {
        return dynamic_cast<QLMMainWindowCompteRelevesDisplay*>(Show(QLMMainWindowCompteRelevesDisplay::kDisplayId));
    }
    static bool Has(const std::vector<int16_t>& ids, int16_t id) { return std::ranges::find(ids, id) != ids.end(); }
};

TEST_F(CompteRelevesDisplay, ItShowsTheStatementsUnderItsStripWithItsMenus)
{
    QLMMainWindowCompteRelevesDisplay* releves = ShowReleves();
    ASSERT_NE(releves, nullptr);
    EXPECT_EQ(releves->CountReleves(), 2);
    EXPECT_EQ(releves->GetToolbar().CountItems(), 3u);
    EXPECT_NE(releves->GetPDFPopUp(), nullptr);
    EXPECT_NE(releves->GetCurrencyPopUp(), nullptr);
    // Neither 9000 nor 133 is there yet: with nothing selected, the help text brings no
    // sub-display menu.
    EXPECT_EQ(MenuIds(), (std::vector<int16_t>{1, 2, 1000, 2000, 2800, 3}));
    auto* help = dynamic_cast<QLMMainWindowMessageSubDisplay*>(releves->GetSubDisplay());
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->GetText(), QLMMainWindowCompteRelevesDisplay::HelpText());
}

TEST_F(CompteRelevesDisplay, TheLowerPaneFollowsTheSelection)
{
    QLMMainWindowCompteRelevesDisplay* releves = ShowReleves();
    ASSERT_NE(releves, nullptr);
    CPTableSelection& selection = *releves->GetTableView().GetSelection();
    enum Shown { kHelp, kNoPDF, kDetail, kChart };
    // SelectCell takes the column first and the line second: (8, 2) is the PDF column of the
    // second statement. The cases run in order on one display, so each starts from the selection
    // the case before it left.
    const struct {
        const char* what;
        std::function<void()> select;
        Shown shown;
        int32_t statement; // the statement the module reads as selected, 0 for none
    } cases[] = {
        {"the first statement's line", [&] { selection.SelectLine(1, 0); }, kDetail, 1},
        {"a whole column", [&] { selection.SelectColumn(3, 0); }, kChart, 0},
        {"the second statement's start date", [&] { selection.SelectCell(1, 2); }, kHelp, 2},
        {"its end date", [&] { selection.SelectCell(2, 2); }, kHelp, 2},
        {"its PDF cell, no file", [&] { selection.SelectCell(8, 2); }, kNoPDF, 2},
        {"its debit cell", [&] { selection.SelectCell(5, 2); }, kDetail, 2},
        {"nothing", [&] { selection.DeselectAll(); }, kHelp, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.select();
        // Read again in each case, after the selection has moved, since a selection may replace
        // the sub-display.
        QLMMainWindowDisplay* sub = releves->GetSubDisplay();
        ASSERT_NE(sub, nullptr);
        const std::vector<int16_t> menus = MenuIds();
        switch (c.shown) {
        case kHelp: {
            auto* help = dynamic_cast<QLMMainWindowMessageSubDisplay*>(sub);
            ASSERT_NE(help, nullptr);
            // Rules out the message with a button, so that kHelp and kNoPDF cannot pass for each
            // other.
            EXPECT_EQ(dynamic_cast<QLMMainWindowMessageWithButtonSubDisplay*>(sub), nullptr);
            EXPECT_EQ(help->GetText(), QLMMainWindowCompteRelevesDisplay::HelpText());
            break;
        }
        case kNoPDF: {
            auto* message = dynamic_cast<QLMMainWindowMessageWithButtonSubDisplay*>(sub);
            ASSERT_NE(message, nullptr);
            EXPECT_EQ(message->GetText(), "Aucun relevé PDF n'est disponible pour ce relevé.");
            EXPECT_EQ(message->GetButton().GetCommand(), 3804);
            break;
        }
        case kDetail: EXPECT_NE(dynamic_cast<QLMMainWindowDetailSubDisplay*>(sub), nullptr); break;
        case kChart: EXPECT_NE(dynamic_cast<QLMMainWindowGraphSubDisplay*>(sub), nullptr); break;
        }
        // One sub-display menu at a time: "Détail" with a detail, "Graphique" with a chart.
        EXPECT_EQ(Has(menus, 9000), c.shown == kDetail);
        EXPECT_EQ(Has(menus, 133), c.shown == kChart);
        int32_t statement = 0;
        // A pane can be shown without a selected statement: a whole column gives a chart, yet the
        // call returns false and only the return value is checked.
        EXPECT_EQ(releves->GetSelectedReleve(statement), c.statement != 0);
        if (c.statement) {
            EXPECT_EQ(statement, c.statement);
        }
    }
}

TEST_F(CompteRelevesDisplay, WithTheLowerPaneHiddenNothingIsBuiltUntilItShowsAgain)
{
    QLMMainWindowCompteRelevesDisplay* releves = ShowReleves();
    ASSERT_NE(releves, nullptr);
    CPTableSelection& selection = *releves->GetTableView().GetSelection();
    releves->SetLowerPaneVisible(false);
    selection.SelectLine(1, 0);
    // The same selection gives a detail in the test above; here the message from the opening
    // stays, and menu 9000 is not added.
    EXPECT_NE(dynamic_cast<QLMMainWindowMessageSubDisplay*>(releves->GetSubDisplay()), nullptr);
    EXPECT_FALSE(Has(MenuIds(), 9000));
    releves->SetLowerPaneVisible(true);
    // No new selection is made: showing the pane is enough to build the detail of the line chosen
    // while it was hidden.
    EXPECT_NE(dynamic_cast<QLMMainWindowDetailSubDisplay*>(releves->GetSubDisplay()), nullptr);
}

} // namespace file_qlm_main_window_compte_releves_display_test
