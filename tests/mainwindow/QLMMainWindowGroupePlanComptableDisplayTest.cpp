// The chart of accounts (3130, 3131) in the main window: one display for
// both ids under the closing family's bar, its menus, its two strip items
// never disabled, and the table's rows and the group's column.
#include "mainwindow/group/QLMMainWindowGroupePlanComptableDisplay.h"

#include "app/QLMMainWindowSegmentTopView.h"
#include "ui/CPButton.h"
#include "ui/CPViewToolbarView.h"

#include "tests/mainwindow/QLMGroupeDisplayFixture.h"

#include <gtest/gtest.h>

#include <map>

namespace file_qlm_main_window_groupe_plan_comptable_display_test {

class GroupePlanDisplay : public QLMGroupeDisplayTest {
protected:
    GroupePlanDisplay() { QLMMainWindowGroupePlanComptableDisplay::Register(application.GetDisplayMakers()); }
};

TEST_F(GroupePlanDisplay, BothIdsShowTheChartWithItsMenusAndAStripNeverDisabled)
{
    for (int16_t id : {3131, 3130}) {
        auto* display = dynamic_cast<QLMMainWindowGroupePlanComptableDisplay*>(Show(id));
        ASSERT_NE(display, nullptr) << id;
        ASSERT_NE(window->GetSegmentBar(), nullptr);
        EXPECT_EQ(window->GetSegmentBar()->GetSelectedDisplay(), 3131) << id;
        EXPECT_EQ(MenuIds(), (std::vector<int16_t>{1, 2, 1000, 5900, 3})) << id;
    }
    auto* display = dynamic_cast<QLMMainWindowGroupePlanComptableDisplay*>(window->GetDisplay());
    ASSERT_NE(display, nullptr);
    std::map<CPCommandID, std::pair<bool, int16_t>> buttons;
    CPViewToolbarView& strip = *display->GetToolbar();
    for (uint32_t i = 1; i <= strip.CountPanes(); ++i) {
        CPPane* pane = nullptr;
        if (strip.GetPaneAt(i, pane))
            if (auto* button = dynamic_cast<CPButton*>(pane)) {
                Rect frame;
                pane->GetFrame(frame);
                buttons[button->GetCommand()] = {button->IsEnabled(), int16_t(frame.right - frame.left)};
            }
    }
    EXPECT_EQ(buttons, (std::map<CPCommandID, std::pair<bool, int16_t>>{{4008, {true, 200}}, {909, {true, 50}}}));
    bool enabled = false, marked = false;
    EXPECT_TRUE(display->GetCommandStatus(4008, enabled, marked));
    EXPECT_TRUE(enabled);
    // The ten sections, and the group's column.
    EXPECT_GE(display->GetAnalyseRows().CountItems(), 10);
    EXPECT_GE(display->GetAnalyseColumns().CountItems(), 1);
    EXPECT_EQ(display->GetTableViewOfDisplay()->GetValueLineCount(), 1);
}

} // namespace file_qlm_main_window_groupe_plan_comptable_display_test
