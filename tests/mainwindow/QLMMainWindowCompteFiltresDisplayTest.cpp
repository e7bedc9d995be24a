// The filters display of an account over the recording peers: its sheet
// entries of the outline, its menus and toolbar, and the lower pane that
// says in itself when a sum of filters has no detail.
#include "app/QLMMainWindowDocumentsView.h"
#include "mainwindow/compte/QLMMainWindowCompteAnalyseDisplay.h"
#include "mainwindow/framework/QLMMainWindowDetailSubDisplay.h"
#include "mainwindow/framework/QLMMainWindowMessageSubDisplay.h"
#include "tests/analyses/QLMFiltresTestCompte.h"
#include "tests/mainwindow/QLMCompteDisplayFixture.h"
#include "ui/CPMenuDefinition.h"
#include "ui/CPPopUpButton.h"
#include "ui/CPViewToolbarView.h"

namespace QLMMainWindowCompteFiltresDisplayTest {

namespace {

const char* const kNoDetail = "Impossible d'obtenir le détail de sommes de filtres, désolé !";

class CompteFiltresDisplay : public QLMCompteDisplayTest_T<QLMFiltresTestCompte> {
protected:
    CompteFiltresDisplay()
    {
        QLMRegisterCompteAnalyseDisplays(application.GetDisplayMakers());
        loyer = AddCategorie("Loyer");
        Add("Loyer janvier", -650, Day(5, 1, 2026), kOpEngage, [&](Operation& op) {
            op.Set(Operation::mois, int16_t(1));
            op.Set(Operation::categorie, loyer);
        });
        for (const char* name : {"Mensuel", "Annuel"}) {
            CPPString text(name);
            sheets.push_back(compte.GetFiltersSetsSet()->NewUniqueId());
            compte.GetFiltersSetsSet()->AddResource(sheets.back(), text, "", 0);
        }
        // One filter of the rent in the second sheet.
        QLMSelectionMaskHolder mask;
        const int16_t id = loyer;
        mask.Get().Set(QLMSelectionMask::categories, CPNewHandleWithData(&id, 2));
        CPPString name("Loyers");
        auto& filters = dynamic_cast<QLMCompteFiltersSet&>(*compte.GetFiltersSet());
        filtre = filters.NewUniqueId();
        filters.AddRecord(filtre, name, mask.Get());
        compte.GetFiltersSetsSet()->MoveEntryAfter(filtre, sheets[1]);
    }
    QLMMainWindowCompteFiltresDisplay* Filtres(int16_t displayId)
    {
        return dynamic_cast<QLMMainWindowCompteFiltresDisplay*>(Show(displayId));
    }
    std::string PaneText(const QLMMainWindowCompteAnalyseViews& views) const
    {
        QLMMainWindowMessageSubDisplay* help = views.GetHelpSubDisplay();
        return help ? help->GetText() : std::string("(no message)");
    }
    int64_t OutlineSelection() const
    {
        int64_t selected = 0;
        window->GetDisplayView().GetSelectedId(selected, nullptr);
        return selected;
    }

    QLMRealMasks masks;
    QLMScriptedPresenter alerts;
    ResID loyer = 0, filtre = 0;
    std::vector<ResID> sheets;
};

TEST_F(CompteFiltresDisplay, EachSheetEntryShowsItsSheetAndSelectsItsEntry)
{
    // 2202 the first sheet, 2203 the second, with its filter.
    QLMMainWindowCompteFiltresDisplay* display = Filtres(2202);
    ASSERT_NE(display, nullptr);
    EXPECT_EQ(display->GetSheet(), sheets[0]);
    EXPECT_EQ(OutlineSelection(), 2202);
    display = Filtres(2203);
    ASSERT_NE(display, nullptr);
    EXPECT_EQ(display->GetSheet(), sheets[1]);
    EXPECT_EQ(OutlineSelection(), 2203);
    EXPECT_EQ(display->GetAnalyseRows().CountItems(), 1);
    EXPECT_NE(display->GetSheetPopUp(), nullptr);

    // 2201 shows the sheet remembered and moves the outline there.
    display = Filtres(2201);
    ASSERT_NE(display, nullptr);
    EXPECT_EQ(display->GetSheet(), sheets[1]);
    EXPECT_EQ(OutlineSelection(), 2203);

    // The base sheet, and a sheet that went: the base sheet's entry.
    display->SelectSheet(0);
    EXPECT_EQ(OutlineSelection(), 2201);
    EXPECT_EQ(display->GetAnalyseRows().CountItems(), 0);
    display->SelectSheet(sheets[0]);
    EXPECT_EQ(OutlineSelection(), 2202);
    display->SelectSheet(999);
    EXPECT_EQ(display->GetSheet(), 0);
    EXPECT_EQ(OutlineSelection(), 2201);

    // A new sheet shows in the outline as it is made, and is selected there.
    alerts.answers = {"Trimestre"};
    EXPECT_TRUE(window->DoCommand(kFiltresNewSheetCommand));
    EXPECT_EQ(display->GetSheetName().View(), "Trimestre");
    EXPECT_EQ(OutlineSelection(), 2204);
}

TEST_F(CompteFiltresDisplay, ItsMenusAndToolbar)
{
    QLMMainWindowCompteFiltresDisplay* display = Filtres(2203);
    ASSERT_NE(display, nullptr);
    EXPECT_EQ(MenuIds(), (std::vector<int16_t>{1, 2, 1000, 2000, 2600, 3}));
    EXPECT_EQ(factory.menuBar.menus[4].items.size(), CPMenuDefinition(2600)->items.size());
    EXPECT_EQ(factory.menuBar.menus[1].items.size(), CPMenuDefinition(2601)->items.size());
    // The sheets, five filter buttons, the period, its text, the currency and the layout.
    EXPECT_EQ(display->GetViews().GetToolbar().CountItems(), 10u);
    EXPECT_EQ(display->GetViews().GetLinesSelector(), nullptr);
    Show(2001);
    EXPECT_EQ(MenuIds(), (std::vector<int16_t>{1, 2, 1000, 2000, 2100, 3}));
}

TEST_F(CompteFiltresDisplay, TheLowerPaneShowsTheDetailOrSaysTheSumsHaveNone)
{
    QLMMainWindowCompteFiltresDisplay* display = Filtres(2203);
    ASSERT_NE(display, nullptr);
    QLMMainWindowCompteAnalyseViews& views = display->GetViews();
    ASSERT_TRUE(display->IsLowerPaneVisible());
    CPTableSelection& selection = *views.GetTableView().GetSelection();

    // The filter's January: its operations, menu 9000.
    selection.SelectCell(1, 1);
    EXPECT_NE(dynamic_cast<QLMMainWindowDetailSubDisplay*>(display->GetSubDisplay()), nullptr);
    EXPECT_EQ(MenuIds(), (std::vector<int16_t>{1, 2, 1000, 2000, 2600, 9000, 3}));

    // The Total row: said in the pane, no alert, no menu.
    selection.SelectCell(1, 2);
    EXPECT_EQ(PaneText(views), kNoDetail);
    EXPECT_TRUE(alerts.shown.empty());
    EXPECT_EQ(MenuIds(), (std::vector<int16_t>{1, 2, 1000, 2000, 2600, 3}));

    // The next change shows the usual content again.
    selection.DeselectAll();
    EXPECT_EQ(PaneText(views), QLMMainWindowCompteAnalyseViews::HelpText());

    // Asked for a window, the refusal is an alert: no pane would say it.
    selection.SelectCell(1, 2);
    EXPECT_TRUE(window->DoCommand(900));
    EXPECT_EQ(alerts.shown, std::vector<std::string>{"Impossible d'obtenir le d\216tail de sommes de filtres, d\216sol\216 !"});
}

} // namespace

} // namespace QLMMainWindowCompteFiltresDisplayTest
