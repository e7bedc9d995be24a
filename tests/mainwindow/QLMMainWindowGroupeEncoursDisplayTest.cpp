// The outstanding amounts of the clients and suppliers (3033, 3043): the
// group's detail under its strip with the "Détail" menu and "Édition" from
// 9001, shown again without asking for criteria; the register's hand-over.
#include "mainwindow/group/QLMMainWindowGroupeEncoursDisplay.h"
#include "mainwindow/group/QLMMainWindowGroupeRecordsDisplay.h"

#include "analyses/QLMDetailFilter.h"
#include "business/records/QLMUserTiersDetailFilters.h"
#include "app/QLMMainWindowContainerView.h"
#include "records/UserTiersRecords.h"
#include "tests/mainwindow/QLMGroupeDisplayFixture.h"
#include "ui/CPViewToolbarView.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace file_qlm_main_window_groupe_encours_display_test {

namespace {

class GroupeEncoursDisplays : public QLMGroupeDisplayTestT<QLMGroupeTestFactory, QLMRecordsTestGroup> {
protected:
    GroupeEncoursDisplays()
    {
        QLMRegisterGroupeEncoursDisplays(application.GetDisplayMakers());
        QLMRegisterGroupeRecordsDisplays(application.GetDisplayMakers());
    }
    std::vector<std::string> EditItems() const
    {
        for (const auto& menu : factory.titled.menus)
            if (menu.id == 2)
                return menu.items;
        return {};
    }
};

TEST_F(GroupeEncoursDisplays, EachListsItsTypesPlannedOperationsUnderTheDetailsMenus)
{
    for (int16_t id : {3033, 3043}) {
        Show(id == 3033 ? 3030 : 3040);
        auto* display = dynamic_cast<QLMMainWindowGroupeEncoursDisplay*>(Show(id));
        ASSERT_NE(display, nullptr) << id;
        EXPECT_EQ(MenuIds(), (std::vector<int16_t>{1, 2, 1000, 9000, 3})) << id;
        const std::vector<std::string> items = EditItems();
        EXPECT_NE(std::find(items.begin(), items.end(), "Voir dans la Liste"), items.end()) << id;
        EXPECT_EQ(display->GetToolbar().CountItems(), 4u) << id;
        // The note and attachment pull-downs send their choice to the detail, as on "Détail".
        EXPECT_NE(display->GetToolbarItems().notes, nullptr) << id;
        EXPECT_NE(display->GetToolbarItems().enclosures, nullptr) << id;
        QLMDetailFilter* filter = display->GetFilter();
        if (id == 3033)
            EXPECT_NE(dynamic_cast<QLMUserEncoursClientsDetailFilter*>(filter), nullptr);
        else
            EXPECT_NE(dynamic_cast<QLMUserEncoursFournisseursDetailFilter*>(filter), nullptr);
        EXPECT_TRUE(presenter.asked.empty()) << "no criteria asked";
    }
}

// Leaving a list whose lower pane shows a detail keeps the next display's "Édition"; the register's
// task runs once, after the display posted is shown.
TEST_F(GroupeEncoursDisplays, TheLowerPanesDetailLeavesTheNextMenusAndTheHandedOverTaskRunsOnceAfterTheShow)
{
    UserTiers client{};
    client.Set(UserTiers::type, uint8_t(1));
    AddGroupRecord(*group.GetTiersSet(), "Dupont SA", client);
    auto* clients = dynamic_cast<QLMMainWindowGroupeClientsDisplay*>(Show(3030));
    ASSERT_NE(clients, nullptr);
    QLMSelectListLines(clients->GetListPane(), {1});
    ASSERT_EQ(QLMLowerPaneHelp(*clients), "") << "a detail below";
    ASSERT_NE(Show(3033), nullptr);
    const std::vector<std::string> items = EditItems();
    EXPECT_NE(std::find(items.begin(), items.end(), "Voir dans la Liste"), items.end());

    int runs = 0;
    int16_t shown = 0;
    window->SetHandOverTask([&] {
        ++runs;
        shown = window->GetDisplayId();
    });
    window->PostShowRequest(0, 3043, false);
    EXPECT_EQ(runs, 0) << "not before the tick";
    window->GetRootView().SpendIdleTime();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(shown, 3043) << "after the show";
    window->PostShowRequest(0, 3033, false);
    window->GetRootView().SpendIdleTime();
    EXPECT_EQ(runs, 1) << "once";
}

} // namespace

} // namespace file_qlm_main_window_groupe_encours_display_test
