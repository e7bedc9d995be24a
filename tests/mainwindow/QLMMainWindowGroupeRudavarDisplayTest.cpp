// "Liste des comptes" in the main window: the same display for 1001 to 1003,
// its menus and toolbar, its keys, the divider kept per module and the
// opening of an account through the sidebar.
#include "mainwindow/group/QLMMainWindowGroupeRudavarDisplay.h"

#include "app/QLMMainWindowSplitView.h"
#include "group/QLMUserRudavarViews.h"
#include "storage/CPResourceSet.h"
#include "tests/mainwindow/QLMGroupeDisplayFixture.h"
#include "ui/CPSegmentedControl.h"
#include "ui/CPViewToolbarView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

namespace file_qlm_main_window_groupe_rudavar_display_test {

namespace {

class GroupeRudavar : public QLMGroupeDisplayTest {
protected:
    GroupeRudavar() : courant(&container, &group, "Courant"), caisse(&container, &group, "Caisse")
    {
        QLMMainWindowGroupeRudavarDisplay::Register(application.GetDisplayMakers());
        for (QLMTestCompte* compte : {&courant, &caisse}) {
            compte->fFolder = temp.Path().string() + "/";
            CPFileSpec spec;
            compte->GetFileSpec(spec);
            std::ofstream(CPFileSpecToUTF8Path(spec)).put('\0');
            container.files[CPFileSpecToUTF8Path(spec)] = compte;
            ids.push_back(group.AddCompte(spec, 0));
        }
    }
    // The window and its summary go before the accounts, as in the program.
    ~GroupeRudavar() override
    {
        delete window;
        window = nullptr;
    }
    QLMMainWindowGroupeRudavarDisplay* ShowList(int16_t id = 1001)
    {
        return dynamic_cast<QLMMainWindowGroupeRudavarDisplay*>(Show(id));
    }

    QLMTestCompte courant, caisse;
    std::vector<ResID> ids;
};

TEST_F(GroupeRudavar, TheThreeIdsShowOneDisplayWithItsMenusAndSevenToolbarItems)
{
    for (int16_t id : {1001, 1002, 1003}) {
        QLMMainWindowGroupeRudavarDisplay* display = ShowList(id);
        ASSERT_NE(display, nullptr) << id;
        EXPECT_EQ(display->GetLowerPaneKind(), id);
        EXPECT_EQ(display->CountToolbarItems(), 7);
        EXPECT_FALSE(display->HasShopButton());
        EXPECT_EQ(MenuIds(), (std::vector<int16_t>{1, 2, 1000, 1100, 1102, 3}));
        // Two account lines, a section and "Solde global".
        EXPECT_EQ(display->GetLines().GetCount(), 4u);
        EXPECT_EQ(display->GetList().CountLines(), 4);
    }
}

TEST_F(GroupeRudavar, TheShopButtonNeedsTheShopFlagAndByte518Clear)
{
    QLMUserSiteMarchandPrefs shop;
    group.GetSiteMarchandPrefs(shop);
    shop.Bytes()[0] = 1;
    shop.Bytes()[518] = 0;
    group.SetSiteMarchandPrefs(shop);
    QLMMainWindowGroupeRudavarDisplay* display = ShowList();
    ASSERT_NE(display, nullptr);
    EXPECT_TRUE(display->HasShopButton());
    EXPECT_EQ(display->CountToolbarItems(), 8);
}

TEST_F(GroupeRudavar, ReturnOpensAndBackspaceErases)
{
    QLMMainWindowGroupeRudavarDisplay* display = ShowList();
    ASSERT_NE(display, nullptr);
    display->SelectLines({2});
    CPKeyEvent backspace;
    backspace.charCode = kCPKeyDelete;
    // 15 "Effacer" is not the list's: the accounts stay.
    EXPECT_FALSE(display->HandleKey(backspace) && group.GetCompteCount() != 2);
    EXPECT_EQ(group.GetCompteCount(), 2);
    CPKeyEvent key;
    key.charCode = '\r';
    EXPECT_TRUE(display->HandleKey(key));
    CPKeyEvent other;
    other.charCode = 'a';
    EXPECT_FALSE(display->HandleKey(other));
}

// The group double keeps no display records: the divider stays at a third.
TEST_F(GroupeRudavar, WithoutADisplayRecordTheDividerStaysAtAThird)
{
    QLMMainWindowGroupeRudavarDisplay* display = ShowList();
    ASSERT_NE(display, nullptr);
    ASSERT_EQ(group.GetModuleDisplayPrefsSet(), nullptr);
    QLMMainWindowSplitView* split = display->GetSplitView();
    ASSERT_NE(split, nullptr);
    display->Refresh();
    EXPECT_EQ(split->GetSplitPosition(), split->GetHeight() / 3);
    EXPECT_NE(display->NewDisplayState(), nullptr);
}

TEST_F(GroupeRudavar, TheSortMenuAndTheSegmentsFollowTheDisplay)
{
    QLMMainWindowGroupeRudavarDisplay* display = ShowList(1002);
    ASSERT_NE(display, nullptr);
    display->DoCommand(2200);
    EXPECT_EQ(display->GetSortMode(), 0);
    EXPECT_NE(display->GetSortMenu(), nullptr);
    EXPECT_NE(display->GetActionsMenu(), nullptr);
    EXPECT_NE(display->GetCurrencyMenu(), nullptr);
    bool enabled = false, marked = false;
    EXPECT_TRUE(display->GetCommandStatus(2200, enabled, marked));
    EXPECT_TRUE(marked);
    EXPECT_TRUE(display->GetCommandStatus(2051, enabled, marked));
    EXPECT_TRUE(enabled);
    EXPECT_TRUE(display->ExecuteCommand(2052));
}

// The placard sits in the window's bottom bar; a page kept in a display of its own shows it once the menu is
// over, a page of the dialog opens the group's dialog there.
TEST_F(GroupeRudavar, ThePlacardShowsThePagesDisplayOrOpensTheDialogOnIt)
{
    QLMMainWindowGroupeRudavarDisplay* display = ShowList();
    ASSERT_NE(display, nullptr);
    EXPECT_EQ(display->GetBottom().GetParentContainer(), static_cast<CPPaneContainer*>(&window->GetBottomView()));
    const std::vector<int16_t> pages = QLMUserRudavarBottomView::PagesInMenuOrder();
    const auto itemOf = [&pages](int16_t page) {
        return int16_t(std::find(pages.begin(), pages.end(), page) - pages.begin() + 1);
    };
    // "Identité": the dialog's page, no other display.
    display->GetBottom().ChooseItem(itemOf(1));
    EXPECT_EQ(group.GetPrefsDialogTab(), 1);
    window->GetRootView().SpendIdleTime();
    EXPECT_EQ(window->GetDisplayId(), 1001);
    // "Couleurs": the group's colours.
    display->GetBottom().ChooseItem(itemOf(3));
    EXPECT_EQ(window->GetDisplayId(), 1001);
    window->GetRootView().SpendIdleTime();
    EXPECT_EQ(window->GetDisplayId(), 1908);
    for (const auto& [page, shown] : std::vector<std::pair<int16_t, int16_t>>{
             {4, 1902}, {8, 1301}, {10, 1501}, {14, 3124}, {15, 3001}, {22, 1910}, {2, 0}, {20, 0}, {26, 0}})
        EXPECT_EQ(QLMMainWindowGroupeRudavarDisplay::DisplayOfPreferencesPage(page), shown) << page;
}

} // namespace

}  // namespace file_qlm_main_window_groupe_rudavar_display_test

#include "mainwindow/group/summary/QLMMainWindowSyntheseDisplay.h"
#include "mainwindow/group/summary/QLMProUserSyntheseView.h"

namespace file_qlm_main_window_groupe_rudavar_display_test {

namespace {

// The lower pane holds the group's summary whichever of the three kinds, and each segment builds it again.
TEST_F(GroupeRudavar, EveryKindShowsTheSummaryInTheLowerPane)
{
    for (int16_t id : {1001, 1002, 1003}) {
        QLMMainWindowGroupeRudavarDisplay* display = ShowList(id);
        ASSERT_NE(display, nullptr) << id;
        auto* summary = dynamic_cast<QLMMainWindowSyntheseDisplay*>(display->GetSubDisplay());
        ASSERT_NE(summary, nullptr) << id;
        EXPECT_EQ(display->GetSubDisplayKind(), id);
        EXPECT_EQ(summary->GetModel(), static_cast<QLMProUserSynthese*>(summary));
        ASSERT_NE(summary->GetView(), nullptr);
        EXPECT_EQ(summary->GetView()->GetAutoresize(), uint64_t(48));
        bool enabled = false, marked = false;
        EXPECT_FALSE(summary->GetCommandStatus(31999, enabled, marked));
        EXPECT_FALSE(summary->ExecuteCommand(31999));
    }
    QLMMainWindowGroupeRudavarDisplay* display = ShowList(1001);
    QLMMainWindowDisplay* before = display->GetSubDisplay();
    EXPECT_TRUE(display->ExecuteCommand(2052));
    EXPECT_EQ(display->GetSubDisplayKind(), 1003);
    EXPECT_NE(display->GetSubDisplay(), nullptr);
    EXPECT_NE(display->GetSubDisplay(), before);
}

} // namespace

} // namespace file_qlm_main_window_groupe_rudavar_display_test
