// "Courbe de trésorerie" and "Portefeuille" of the group in the main window:
// their menus, the treasury's lower pane from its help text to the detail of
// a chosen range with "Détail", and the portfolio's help text and cells' operations.
#include "group/QLMUserTitresSet.h"
#include "group/QLMUserTresorViews.h"
#include "mainwindow/framework/QLMMainWindowDetailSubDisplay.h"
#include "mainwindow/framework/QLMMainWindowMessageSubDisplay.h"
#include "mainwindow/group/QLMMainWindowGroupePortefeuilleDisplay.h"
#include "mainwindow/group/QLMMainWindowUserTresoDisplay.h"
#include "records/CPRecordDates.h"
#include "ui/CPGraphTableView.h"
#include "ui/tables/CPTableSelection.h"
#include "tests/mainwindow/QLMGroupeDisplayFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

class GroupeTresoDisplay : public QLMGroupeDisplayTest {
protected:
    GroupeTresoDisplay()
    {
        QLMMainWindowUserTresoDisplay::Register(application.GetDisplayMakers());
        QLMMainWindowGroupePortefeuilleDisplay::Register(application.GetDisplayMakers());
    }
    bool HasMenu(int16_t id)
    {
        const std::vector<int16_t> ids = MenuIds();
        return std::find(ids.begin(), ids.end(), id) != ids.end();
    }
};

TEST_F(GroupeTresoDisplay, TheHelpTextGivesWayToTheRangesOperationsAndDetail)
{
    auto* display = dynamic_cast<QLMMainWindowUserTresoDisplay*>(Show(1005));
    ASSERT_NE(display, nullptr);
    EXPECT_TRUE(HasMenu(5300));
    QLMMainWindowMessageSubDisplay* help = display->GetHelpSubDisplay();
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->GetText(), "Cliquez sur la courbe ou sélectionnez une\rplage de dates pour avoir le détail des opérations.");
    EXPECT_FALSE(HasMenu(9000));

    const CPDate first = display->GetPeriod().GetStart();
    display->SetSelectionDates(CPDate(first + 4 * 86400), CPDate(first + 9 * 86400));
    display->SetSelectionChosen(true);
    display->BroadcastSelection();
    EXPECT_NE(display->GetDetailSubDisplay(), nullptr);
    EXPECT_EQ(display->GetHelpSubDisplay(), nullptr);
    EXPECT_TRUE(HasMenu(9000));
    EXPECT_EQ(display->GetHeader().GetTexts().size(), 2u) << "the range's statistics";
}

// The strip's currency pop-up tells the curve, also while the lower pane lists a range's operations: its command
// reaches the curve's module, which takes the currency; the list below, which has no pop-up of its own, does not.
TEST_F(GroupeTresoDisplay, TheStripsCurrencyIsTheCurvesWhileTheLowerPaneListsOperations)
{
    struct CurrencyHeard : CPListener {
        void ListenToMessage(CPBroadcaster*, OSType code, int32_t subCode, void*) override
        {
            count += code == kQLMModuleMessage && subCode == kQLMModuleCurrencyChanged ? 1 : 0;
        }
        int count = 0;
    } heard;
    auto* display = dynamic_cast<QLMMainWindowUserTresoDisplay*>(Show(1005));
    ASSERT_NE(display, nullptr);
    display->AddListener(&heard);
    for (bool below : {false, true}) {
        if (below) {
            const CPDate first = display->GetPeriod().GetStart();
            display->SetSelectionDates(CPDate(first + 4 * 86400), 0);
            display->SetSelectionChosen(true);
            display->BroadcastSelection();
            ASSERT_NE(display->GetDetailSubDisplay(), nullptr);
        }
        heard.count = 0;
        bool enabled = false, marked = false;
        EXPECT_TRUE(display->GetCommandStatus(9200, enabled, marked) && enabled) << below;
        // As the pop-up sends its command to the display it stands in.
        display->DoCommand(9200);
        EXPECT_EQ(heard.count, 1) << (below ? "with the operations below" : "alone");
    }
    display->RemoveListener(&heard);
}

TEST_F(GroupeTresoDisplay, ThePortfolioOfAGroupWithoutSecuritiesHasItsTotalAndHelp)
{
    auto* display = dynamic_cast<QLMMainWindowGroupePortefeuilleDisplay*>(Show(1600));
    ASSERT_NE(display, nullptr);
    EXPECT_TRUE(HasMenu(5400));
    EXPECT_EQ(display->GetRows().CountItems(), 0);
    QLMMainWindowMessageSubDisplay* help = display->GetHelpSubDisplay();
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->GetText(), QLMMainWindowGroupePortefeuilleDisplay::HelpText());
}

TEST_F(GroupeTresoDisplay, ACellOfTheOperationsColumnsListsThemWithDetailAndTheOthersTheHelp)
{
    QLMTestCompte compte(&container, &group, "Titres");
    CPFileSpec spec;
    compte.GetFileSpec(spec);
    container.files[CPFileSpecToUTF8Path(spec)] = &compte;
    group.AddCompte(spec, 0);
    compte.OpenDocument();
    UserCompte record;
    group.ReadCompteRecord(1, record);
    record.Set(UserCompte::titres, uint8_t(1));
    group.WriteCompteRecord(1, record);
    Titre titre;
    InitTitre(titre);
    titre.Set(Titre::coursVente, 12.5);
    AddGroupRecord(*compte.GetTitresSet(), "Acme", titre);
    group.GetTitresSet()->Rebuild();

    auto* display = dynamic_cast<QLMMainWindowGroupePortefeuilleDisplay*>(Show(1600));
    ASSERT_NE(display, nullptr);
    ASSERT_EQ(display->GetRows().CountItems(), 1);
    CPTableSelection& selection = *display->GetTableView().GetSelection();
    // Columns 3 to 6 and 9 list the security's operations, with "Détail"; "Gain fiscal" the help.
    struct Case {
        int16_t column;
        bool detail;
    };
    for (const Case& c : {Case{3, true}, Case{7, false}, Case{6, true}, Case{9, true}, Case{1, false}}) {
        selection.SelectCell(c.column, 1);
        display->TableSelectionChanged();
        EXPECT_EQ(display->GetDetailSubDisplay() != nullptr, c.detail) << c.column;
        EXPECT_EQ(display->GetHelpSubDisplay() != nullptr, !c.detail) << c.column;
        EXPECT_EQ(HasMenu(9000), c.detail) << c.column;
    }
}

} // namespace
