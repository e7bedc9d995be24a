// The group's deals list (3000 alone, 3061 under the deals' bar): one
// selected deal lists its operations below with "Solde", the same deal again
// rebuilds nothing, several or none give the help line; its menus; the
// lower pane's record 1037 shared by both ids.
#include "mainwindow/group/QLMMainWindowGroupeRecordsDisplay.h"

#include "analyses/QLMDetailFilter.h"
#include "app/QLMMainWindowSegmentTopView.h"
#include "app/QLMMainWindowSplitView.h"
#include "mainwindow/framework/QLMMainWindowDetailSubDisplay.h"
#include "mainwindow/framework/QLMMainWindowMessageSubDisplay.h"
#include "records/QLMCompteListPrefsRecords.h"
#include "records/UserTiersRecords.h"
#include "ui/dataviewer/CPDataViewerListView.h"
#include "storage/CPResourceSet.h"
#include "tests/mainwindow/QLMGroupeDisplayFixture.h"

#include <gtest/gtest.h>

namespace file_qlm_main_window_groupe_affaires_display_test {

namespace {

class GroupeAffairesDisplay : public QLMGroupeDisplayTestT<QLMGroupeTestFactory, QLMRecordsTestGroup> {
protected:
    GroupeAffairesDisplay()
    {
        // The makers must be registered before a test calls Show, which is why this is done in the
        // constructor.
        QLMRegisterGroupeRecordsDisplays(application.GetDisplayMakers());
        // Exactly two deals, so that the tests can select one, both or none. Each pass initialises
        // a fresh record before adding it.
        for (const char* name : {"Chantier Nord", "Chantier Sud"}) {
            UserAffaire affaire;
            InitUserAffaire(affaire);
            AddGroupRecord(*group.GetAffairesSet(), name, affaire);
        }
    }
    QLMMainWindowGroupeAffairesDisplay* ShowDeals(int16_t id)
    {
        // The result is null when the display shown is of another type, so callers assert on it
        // before use.
        return dynamic_cast<QLMMainWindowGroupeAffairesDisplay*>(Show(id));
    }
    static void Select(QLMMainWindowGroupeAffairesDisplay& display, std::initializer_list<int32_t> lines)
    {
        // An empty list of lines leaves nothing selected, as the "none" case below relies on.
        QLMSelectListLines(display.GetListPane(), lines);
    }
    static std::string Help(QLMMainWindowDisplay& display) { return QLMLowerPaneHelp(display); }
};

constexpr const char* kHelp = "Cliquez sur une ligne pour voir les opérations associées.";

TEST_F(GroupeAffairesDisplay, OneDealListsItsOperationsTheSameAgainRebuildsNothingSeveralOrNoneGiveTheHelp)
{
    QLMMainWindowGroupeAffairesDisplay* display = ShowDeals(3000);
    ASSERT_NE(display, nullptr);
    EXPECT_EQ(window->GetSegmentBar(), nullptr) << "alone";
    ASSERT_EQ(display->CountLinesLoaded(), 2u);
    EXPECT_EQ(Help(*display), kHelp);
    EXPECT_EQ(MenuIds(), (std::vector<int16_t>{1, 2, 1000, 9200, 3}));

    Select(*display, {1});
    auto* detail = dynamic_cast<QLMMainWindowDetailSubDisplay*>(display->GetSubDisplay());
    ASSERT_NE(detail, nullptr);
    ASSERT_NE(detail->GetFilter(), nullptr);
    EXPECT_TRUE(detail->GetFilter()->ShowsSolde());
    // Kept to be compared at the end, when the first deal is selected again.
    const ResID first = display->GetShownRecord();
    EXPECT_NE(first, 0);
    Select(*display, {1});
    EXPECT_EQ(display->GetSubDisplay(), detail) << "the same deal again rebuilds nothing";

    // The cases run in order on one display, each starting from the selection the previous one
    // left. They thus cover the change from detail to help and back, twice.
    struct Case {
        const char* what;
        std::initializer_list<int32_t> lines;
        bool detailed;
    } cases[] = {
        {"both deals", {1, 2}, false},
        {"the second alone", {2}, true},
        {"none", {}, false},
        {"the first again", {1}, true},
    };
    for (const Case& c : cases) {
        Select(*display, c.lines);
        // The cast gives null when the lower pane holds something other than a detail list, such
        // as the help line.
        EXPECT_EQ(dynamic_cast<QLMMainWindowDetailSubDisplay*>(display->GetSubDisplay()) != nullptr, c.detailed)
            << c.what;
        EXPECT_EQ(Help(*display), c.detailed ? "" : kHelp) << c.what;
        // The shown record goes back to 0 whenever the help line is up, so a deal no longer
        // selected is not remembered.
        EXPECT_EQ(display->GetShownRecord() != 0, c.detailed) << c.what;
    }
    EXPECT_EQ(display->GetShownRecord(), first);
}

TEST_F(GroupeAffairesDisplay, AloneAndUnderTheBarTheDealsShareTheirLowerPaneRecord)
{
    QLMMainWindowGroupeAffairesDisplay* display = ShowDeals(3061);
    ASSERT_NE(display, nullptr);
    ASSERT_NE(window->GetSegmentBar(), nullptr);
    EXPECT_EQ(window->GetSegmentBar()->GetSelectedDisplay(), 3061);
    // One third of the height until a record says otherwise.
    EXPECT_EQ(display->GetSplitView()->GetDividerPosition(1), display->GetSplitView()->GetHeight() / 3);
    // The divider is moved before the pane collapses, because 120 is the position the record must
    // keep. Collapsing must not replace it.
    display->GetSplitView()->SetDividerPosition(1, 120);
    display->GetSplitView()->CollapsePane(2, false);
    // Showing 3000 replaces the display under the bar, so the pointer is taken anew and the old
    // one is not used again.
    display = ShowDeals(3000);
    ASSERT_NE(display, nullptr);
    // The pane was collapsed under 3061 and is found hidden under 3000, which shows that both ids
    // read the same record.
    EXPECT_FALSE(display->IsLowerPaneVisible());
    // Hidden, the divider before collapsing.
    QLMModuleDisplayPrefs record;
    // The record is filled only by a successful read, hence the ASSERT before its fields are
    // looked at.
    ASSERT_TRUE(group.GetModuleDisplayPrefsSet()->TryReadResource(1037, &record, int32_t(sizeof(record))));
    EXPECT_EQ(record.Get(QLMModuleDisplayPrefs::visible), 0);
    // In this record the displayID field carries the divider's position, here the 120 set above,
    // and not the id of a display.
    EXPECT_EQ(record.Get(QLMModuleDisplayPrefs::displayID), 120);
}

} // namespace

} // namespace file_qlm_main_window_groupe_affaires_display_test
