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

// The budget items whose categories' choice is answered as told instead of shown.
class AnsweredPostes : public QLMUserPostesListe {
public:
    using QLMUserPostesListe::QLMUserPostesListe;
    bool ChooseCategories(ConstStringPtr, std::vector<ResID>& ids) override
    {
        ids = answer;
        return true;
    }
    std::vector<ResID> answer;
};
using AnsweredPostesDisplay = QLMMainWindowGroupeRecordsDisplay_T<AnsweredPostes>;

class GroupePostesDetail : public QLMGroupeDisplayTestT<QLMGroupeTestFactory, QLMRecordsTestGroup> {
protected:
    GroupePostesDetail()
    {
        QLMRegisterGroupeDisplay<AnsweredPostesDisplay>(application.GetDisplayMakers(),
                                                        "QLMMainWindowGroupePostesDisplay");
        Categorie categorie;
        InitCategorie(categorie);
        frais = AddGroupRecord(*group.GetCategoriesSet(), "Frais bancaires", categorie);
        Poste poste;
        InitPoste(poste);
        essai = AddGroupRecord(*group.GetPostesSet(), "Essai", poste);
        // An account of the group with a bank charge, in its own category of the same name.
        CPFileSpec spec;
        compte.GetFileSpec(spec);
        container.files[CPFileSpecToUTF8Path(spec)] = &compte;
        group.AddCompte(spec, 0);
        const ResID own = AddGroupRecord(*compte.GetCategoriesSet(), "Frais bancaires", categorie);
        Operation op;
        InitOperation(op);
        op.Set(Operation::montant, -12.5);
        op.Set(Operation::categorie, int16_t(own));
        op.Set(Operation::date, CPMakeDate(3, 3, 2025));
        op.Set(Operation::status, uint8_t(kOpPointe));
        uint32_t position = 0;
        compte.AddOperation(op, position, false);
    }
    uint32_t Rows(QLMMainWindowDisplay& display) const
    {
        auto* detail = dynamic_cast<QLMMainWindowDetailSubDisplay*>(display.GetSubDisplay());
        return detail ? detail->CountRows() : 0;
    }
    QLMTestCompte compte{&container, &group, "Courant"};
    ResID frais = 0, essai = 0;
};

// The item shown below takes a category by a double click in its "Catégories" cell: the operations of that category
// are listed below at once, and none once it is taken back, without choosing the line again.
TEST_F(GroupePostesDetail, TheItemsOperationsFollowTheCategoriesChosenForIt)
{
    auto* display = dynamic_cast<AnsweredPostesDisplay*>(Show(1905));
    ASSERT_NE(display, nullptr);
    QLMSelectListLines(display->GetListPane(), {1});
    ASSERT_EQ(display->GetShownRecord(), essai);
    EXPECT_EQ(Rows(*display), 0u) << "no category yet";

    display->answer = {frais};
    ASSERT_TRUE(display->ClickCell(1, QLMUserPostesListe::kCategoriesColumn, Point{}, true, 0));
    EXPECT_EQ(display->CategoriesOf(essai), std::vector<ResID>{frais});
    EXPECT_EQ(Rows(*display), 1u) << "the bank charge, at once";

    display->answer = {};
    ASSERT_TRUE(display->ChooseCategoriesOf(essai));
    EXPECT_EQ(Rows(*display), 0u);
}

} // namespace

} // namespace file_qlm_main_window_groupe_settings_records_display_test
