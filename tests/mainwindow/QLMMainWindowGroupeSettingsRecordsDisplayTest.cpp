// The group's categories, allocations and budget items under "Paramètres du
// groupe" (1903 to 1905): a selected line lists its record's operations below
// with the running balance, the same line again rebuilds nothing, no line
// gives the help back; each keeps its own lower-pane record, and without one
// the list takes a third of the height over an open lower pane.
#include "mainwindow/group/QLMMainWindowGroupeRecordsDisplay.h"

#include "analyses/QLMUserDetailFilter.h"
#include "analyses/QLMUserRecordDetailFilters.h"
#include "app/QLMMainWindowSplitView.h"
#include "mainwindow/framework/QLMMainWindowDetailSubDisplay.h"
#include "mainwindow/framework/QLMMainWindowMessageSubDisplay.h"
#include "records/CategorieRecords.h"
#include "records/QLMCompteListPrefsRecords.h"
#include "records/UserCompteRecords.h"
#include "storage/CPResourceSet.h"
#include "tests/mainwindow/QLMGroupeDisplayFixture.h"
#include "ui/dataviewer/CPDataViewerListView.h"

#include <gtest/gtest.h>

namespace file_qlm_main_window_groupe_settings_records_display_test {

namespace {

constexpr const char* kHelp = "Cliquez sur une ligne pour voir les opérations associées.";

class GroupeSettingsRecords : public QLMGroupeDisplayTestT<QLMGroupeTestFactory, QLMRecordsTestGroup> {
protected:
    GroupeSettingsRecords()
    {
        QLMRegisterGroupeRecordsDisplays(application.GetDisplayMakers());
        Categorie categorie;
        InitCategorie(categorie);
        loyer = AddGroupRecord(*group.GetCategoriesSet(), "Loyer", categorie);
        Affectation affectation;
        InitAffectation(affectation);
        chantier = AddGroupRecord(*group.GetAffectationsSet(), "Chantier", affectation);
        Poste poste;
        InitPoste(poste);
        logement = AddGroupRecord(*group.GetPostesSet(), "Logement", poste);
    }
    QLMMainWindowGroupeRecordsDisplay* ShowList(int16_t id)
    {
        return dynamic_cast<QLMMainWindowGroupeRecordsDisplay*>(Show(id));
    }
    static QLMDetailFilter* Filter(QLMMainWindowDisplay& display)
    {
        auto* detail = dynamic_cast<QLMMainWindowDetailSubDisplay*>(display.GetSubDisplay());
        return detail ? detail->GetFilter() : nullptr;
    }
    ResID loyer = 0, chantier = 0, logement = 0;
};

TEST_F(GroupeSettingsRecords, ALineListsItsRecordsOperationsOnceAndNoLineTheHelp)
{
    struct Case {
        int16_t id;
        ResID record;
        bool (*kind)(QLMDetailFilter*);
    } cases[] = {
        {1903, loyer, [](QLMDetailFilter* f) { return dynamic_cast<QLMUserCategorieDetailFilter*>(f) != nullptr; }},
        {1904, chantier, [](QLMDetailFilter* f) { return dynamic_cast<QLMUserAffectationDetailFilter*>(f) != nullptr; }},
        {1905, logement, [](QLMDetailFilter* f) { return dynamic_cast<QLMUserPosteDetailFilter*>(f) != nullptr; }},
        // The same lists under the budget's bar.
        {3112, loyer, [](QLMDetailFilter* f) { return dynamic_cast<QLMUserCategorieDetailFilter*>(f) != nullptr; }},
        {3113, logement, [](QLMDetailFilter* f) { return dynamic_cast<QLMUserPosteDetailFilter*>(f) != nullptr; }},
    };
    for (const Case& c : cases) {
        QLMMainWindowGroupeRecordsDisplay* display = ShowList(c.id);
        ASSERT_NE(display, nullptr) << c.id;
        ASSERT_EQ(display->GetList().CountLinesLoaded(), 1u) << c.id;
        EXPECT_EQ(QLMLowerPaneHelp(*display).substr(0, std::string(kHelp).size()), kHelp) << c.id;
        QLMSelectListLines(display->GetListPane(), {1});
        QLMDetailFilter* filter = Filter(*display);
        ASSERT_NE(filter, nullptr) << c.id;
        EXPECT_TRUE(c.kind(filter)) << c.id;
        EXPECT_TRUE(filter->ShowsSolde()) << c.id;
        EXPECT_EQ(display->GetShownRecord(), c.record) << c.id;
        QLMMainWindowDisplay* shown = display->GetSubDisplay();
        QLMSelectListLines(display->GetListPane(), {1});
        EXPECT_EQ(display->GetSubDisplay(), shown) << c.id << ": the same line again rebuilds nothing";
        QLMSelectListLines(display->GetListPane(), {});
        EXPECT_EQ(Filter(*display), nullptr) << c.id;
        EXPECT_EQ(display->GetShownRecord(), 0) << c.id;
        EXPECT_FALSE(QLMLowerPaneHelp(*display).empty()) << c.id;
        // Chosen again, built anew.
        QLMSelectListLines(display->GetListPane(), {1});
        EXPECT_NE(Filter(*display), nullptr) << c.id;
    }
}

TEST_F(GroupeSettingsRecords, EachKeepsItsOwnLowerPaneRecordAndOpensAtAThirdWithoutOne)
{
    struct Case {
        int16_t id;
        ResID record;
    } cases[] = {{1903, 1036}, {1904, 1038}, {1905, 1055}};
    for (const Case& c : cases) {
        QLMMainWindowGroupeRecordsDisplay* display = ShowList(c.id);
        ASSERT_NE(display, nullptr) << c.id;
        EXPECT_EQ(display->GetSplitView()->GetDividerPosition(1), display->GetSplitView()->GetHeight() / 3) << c.id;
        EXPECT_TRUE(display->IsLowerPaneVisible()) << c.id;
        // Left with the lower pane collapsed over a divider of 30.
        display->GetSplitView()->SetDividerPosition(1, 30);
        display->GetSplitView()->CollapsePane(2, false);
        ShowList(c.id == 1903 ? 1904 : 1903);
        QLMModuleDisplayPrefs record;
        ASSERT_TRUE(group.GetModuleDisplayPrefsSet()->TryReadResource(c.record, &record, int32_t(sizeof(record))))
            << c.id;
        EXPECT_EQ(record.Get(QLMModuleDisplayPrefs::visible), 0) << c.id;
        EXPECT_EQ(record.Get(QLMModuleDisplayPrefs::displayID), 30) << c.id;
        // It comes back collapsed; opened and left at 20, it comes back at no less than 50.
        display = ShowList(c.id);
        ASSERT_NE(display, nullptr) << c.id;
        EXPECT_FALSE(display->IsLowerPaneVisible()) << c.id;
        display->SetLowerPaneVisible(true);
        display->GetSplitView()->SetDividerPosition(1, 20);
        ShowList(c.id == 1903 ? 1904 : 1903);
        display = ShowList(c.id);
        ASSERT_NE(display, nullptr) << c.id;
        EXPECT_TRUE(display->IsLowerPaneVisible()) << c.id;
        EXPECT_EQ(display->GetSplitView()->GetDividerPosition(1), 50) << c.id;
        // The other display shown meanwhile leaves no record for the next case's first look.
        ShowList(c.id == 1903 ? 1904 : 1903);
        group.GetModuleDisplayPrefsSet()->DeleteResource(c.id == 1903 ? 1038 : 1036);
    }
}

} // namespace

} // namespace file_qlm_main_window_groupe_settings_records_display_test
