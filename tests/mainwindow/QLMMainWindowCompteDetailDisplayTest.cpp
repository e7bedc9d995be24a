// An account's detail search in the main window (2300): its strip and the
// "Détail" menu, the criteria asked when it is shown anew, and the history
// bringing back criteria and columns without asking again.
#include "mainwindow/compte/QLMMainWindowCompteDetailDisplay.h"

#include "analyses/QLMDetailListHeader.h"
#include "app/QLMDisplayState.h"
#include "tests/account/QLMTwoAccountsFixture.h"
#include "tests/mainwindow/QLMCompteDisplayFixture.h"
#include "tests/ui/CPRecordingPeers.h"
#include "ui/CPButton.h"
#include "ui/CPViewToolbarView.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace file_qlm_main_window_compte_detail_display_test {

// The mask dialog counted; confirmed while confirm is set.
class MaskDialogs : public QLMTestDialogs {
public:
    bool RunSelectionMaskDialog(QLMCompte&, ConstStringPtr, QLMSelectionMask&, const QLMMaskDialogOptions&) override
    {
        ++asked;
        return confirm;
    }
    int asked = 0;
    bool confirm = false;
};

class CompteDetailDisplay : public QLMCompteDisplayTest {
protected:
    CompteDetailDisplay()
    {
        QLMMainWindowCompteDetailDisplay::Register(application.GetDisplayMakers());
        QLMMainWindowCompteTresoDisplay::Register(application.GetDisplayMakers());
    }
    QLMMainWindowCompteDetailDisplay* ShowDetail()
    {
        return dynamic_cast<QLMMainWindowCompteDetailDisplay*>(Show(QLMMainWindowCompteDetailDisplay::kDisplayId));
    }
    static std::string ToolTipOf(CPButton* button)
    {
        auto* peer = button ? dynamic_cast<CPRecordingButton*>(button->GetButton()) : nullptr;
        return peer ? peer->toolTip : std::string("(none)");
    }
    static uint32_t Columns(QLMMainWindowCompteDetailDisplay& detail)
    {
        return std::as_const(detail.GetListHeader()).GetItems().GetCount();
    }
    MaskDialogs dialogs;
};

TEST_F(CompteDetailDisplay, ItShowsItsStripAndTheDetailMenuAndAsksForCriteriaAtOnce)
{
    QLMMainWindowCompteDetailDisplay* detail = ShowDetail();
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(dialogs.asked, 1);
    EXPECT_FALSE(detail->IsSearching());
    EXPECT_EQ(&detail->GetCompte(), static_cast<QLMCompte*>(&compte));
    EXPECT_EQ(detail->GetToolbar().CountItems(), 6u);
    EXPECT_EQ(ToolTipOf(detail->GetCriteriaButton()), "Modifier les crit\xC3\xA8res de recherche");
    EXPECT_EQ(ToolTipOf(detail->GetNewWindowButton()), "Ouvrir une nouvelle fen\xC3\xAAtre de D\xC3\xA9tail");
    EXPECT_EQ(MenuIds(), (std::vector<int16_t>{1, 2, 1000, 2000, 9000, 3}));
    for (CPCommandID command : {4400, 4401}) {
        bool enabled = false, marked = false;
        EXPECT_TRUE(detail->GetCommandStatus(command, enabled, marked)) << command;
        EXPECT_TRUE(enabled) << command;
    }
    // "Nouvelle recherche" confirmed: the detail searches.
    dialogs.confirm = true;
    EXPECT_TRUE(detail->ExecuteCommand(4400));
    EXPECT_EQ(dialogs.asked, 2);
    EXPECT_TRUE(detail->IsSearching());
    // Another display takes its menu away.
    Show(2002);
    EXPECT_EQ(std::ranges::count(MenuIds(), int16_t(9000)), 0);
}

// "Préferences du compte…", enabled by the account display and left by the detail list, which does not reach its
// account, is the account's: its preferences dialog.
TEST_F(CompteDetailDisplay, TheAccountsPreferencesOpenFromTheDetail)
{
    QLMMainWindowCompteDetailDisplay* detail = ShowDetail();
    ASSERT_NE(detail, nullptr);
    bool enabled = false, marked = false;
    ASSERT_TRUE(detail->GetCommandStatus(1113, enabled, marked));
    ASSERT_TRUE(enabled);
    EXPECT_TRUE(window->DoCommand(1113));
    EXPECT_EQ(dialogs.prefsTabs.size(), 1u);
    EXPECT_EQ(window->GetDisplay(), detail);
}

TEST_F(CompteDetailDisplay, TheHistoryBringsBackCriteriaAndColumnsWithoutTheDialog)
{
    dialogs.confirm = true;
    QLMMainWindowCompteDetailDisplay* detail = ShowDetail();
    ASSERT_NE(detail, nullptr);
    ASSERT_TRUE(detail->IsSearching());
    const uint32_t columns = Columns(*detail);
    ASSERT_GT(columns, 1u);
    // One column fewer, as the user left it.
    std::unique_ptr<QLMDisplayState> state = detail->NewDisplayState();
    state->main.columns.RemoveItemAt(columns);
    detail->ApplyDisplayState(*state);
    ASSERT_EQ(Columns(*detail), columns - 1);

    Show(2002);
    window->GoBack();
    detail = dynamic_cast<QLMMainWindowCompteDetailDisplay*>(window->GetDisplay());
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(dialogs.asked, 1);
    EXPECT_TRUE(detail->IsSearching());
    EXPECT_EQ(Columns(*detail), columns - 1);

}

} // namespace file_qlm_main_window_compte_detail_display_test
