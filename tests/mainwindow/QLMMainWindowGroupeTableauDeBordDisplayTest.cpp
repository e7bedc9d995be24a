// The dashboard (3107) and the sales tables (3020 to 3022) in the main
// window: their bars, menus and strips (the lines selectors showing the
// stored mode), a sales figure's cell empty below and its documents handed
// to the invoices display at the next idle tick, a sales cell's invoices
// likewise, and the tables' layouts under their keys; Back giving a table
// its selection and detail again; the deals family's tables: their menus,
// the records' commands and where they lead.
#include "mainwindow/group/QLMMainWindowGroupeTableauDeBordDisplay.h"
#include "mainwindow/group/QLMMainWindowGroupeVentesParArticlesDisplay.h"
#include "mainwindow/group/QLMMainWindowGroupeFacturesDisplay.h"

#include "mainwindow/group/QLMMainWindowGroupeAffairesParMoisDisplay.h"
#include "mainwindow/group/QLMMainWindowGroupeRecettesParMoisDisplay.h"
#include "mainwindow/group/QLMMainWindowGroupeRecordsDisplay.h"
#include "core/CPCommandHandler.h"

#include "app/QLMMainWindowSegmentTopView.h"
#include "mainwindow/framework/QLMBilanLinesSegmentedControl.h"
#include "mainwindow/framework/QLMPeriodSegmentedControl.h"
#include "mainwindow/framework/QLMVentesLinesSegmentedControl.h"
#include "mainwindow/group/QLMMainWindowGroupeResultatParMoisDisplay.h"
#include "mainwindow/group/QLMSalesDocumentsRequest.h"
#include "records/UserTiersRecords.h"
#include "storage/CPResourceSet.h"
#include "ui/tables/CPTableSelection.h"
#include "tests/mainwindow/QLMGroupeDisplayFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>

namespace file_qlm_main_window_groupe_tableau_de_bord_display_test {

namespace {


// The constructor registers the makers before a test calls Show, which needs them to build a
// display from its id. The window, the group and the application come from the base fixture, and
// the derived fixture further down adds the deals and records makers to these.
class GroupeTdBDisplays : public QLMGroupeDisplayTestT<QLMGroupeTestFactory, QLMLayoutsTestGroup> {
protected:
    GroupeTdBDisplays()
    {
        QLMMainWindowGroupeResultatParMoisDisplay::Register(application.GetDisplayMakers());
        QLMRegisterGroupeVentesDisplays(application.GetDisplayMakers());
        QLMMainWindowGroupeFacturesDisplay::Register(application.GetDisplayMakers());
    }
    // Reads the stored prefs before changing the mode and the period, so the other fields keep
    // what they had. The period is the whole of 2026, which makes the third month column March;
    // the filter checks of the dashboard test rest on that.
    void StoreDashboardMode(int16_t mode)
    {
        QLMUserTdBPrefs prefs;
        group.GetTdBPrefs(prefs);
        prefs.Set(QLMUserTdBPrefs::displayMode, mode);
        prefs.Set(QLMUserTdBPrefs::period, PeriodRec{CPMakeDate(1, 1, 2026), CPMakeDate(31, 12, 2026)});
        group.SetTdBPrefs(prefs);
    }
    // The filter the invoices display took, shown at the next tick once asked for.
    std::optional<QLMFacturesQuickFilter> HandedOver()
    {
        // Running the idle time carries out the request that command 900 left pending, so the
        // window changes display here and not before. The result is empty when the window shows
        // another id than 3012 or a display that is not a QLMUserFactures, and the caller's
        // assertion then fails instead of reading a wrong filter.
        window->GetRootView().SpendIdleTime();
        auto* invoices = dynamic_cast<QLMUserFactures*>(window->GetDisplay());
        if (window->GetDisplayId() != 3012 || !invoices)
            return std::nullopt;
        return invoices->GetQuickFilter();
    }
    bool Stored(ResType type, ResID id) const
    {
        // A group that has no set of this type gives null, which counts as not stored.
        CPResourceSet* set = group.FindGroupSet(type);
        return set && set->HasResource(id);
    }
};

TEST_F(GroupeTdBDisplays, TheDashboardShowsItsModeOnceAndHandsASalesFiguresDocumentsToTheInvoices)
{
    // Pairs of stored mode and expected segment. The segments do not follow the mode numbers: mode
    // 2 is the first segment (0), mode 1 the second, and modes 3 and 4 jump to segments 4 and 5.
    for (auto [mode, segment] : {std::pair(2, 0), std::pair(1, 1), std::pair(3, 4), std::pair(4, 5)}) {
        SCOPED_TRACE(mode);
        // There is no window yet on the first turn. On the later ones the dashboard is left for
        // 1004 before the prefs are written, so that the dashboard shown next starts from the new
        // mode and not from the one of the turn before.
        if (window)
            Show(1004);
        StoreDashboardMode(int16_t(mode));
        auto* display = dynamic_cast<QLMMainWindowGroupeTableauDeBordDisplay*>(Show(3107));
        ASSERT_NE(display, nullptr);
        ASSERT_NE(window->GetSegmentBar(), nullptr);
        EXPECT_EQ(window->GetSegmentBar()->GetSelectedDisplay(), 3107);
        EXPECT_EQ(MenuIds(), (std::vector<int16_t>{1, 2, 1000, 5100, 3}));
        ASSERT_NE(display->GetControls().lines, nullptr);
        EXPECT_EQ(display->GetControls().lines->GetSelectedSegment(), segment);
        EXPECT_EQ(display->GetDisplayMode(), mode);
        // The 18 rows are the same in the four modes: the mode changes what the cells show and not
        // the list of analyses.
        EXPECT_EQ(display->GetAnalyseRows().CountItems(), 18);
    }
    // The loop's pointer is out of scope, so the display is taken from the window again. It is the
    // one of the last turn, in mode 4, hence the segment 5 expected below.
    auto* display = dynamic_cast<QLMMainWindowGroupeTableauDeBordDisplay*>(window->GetDisplay());
    ASSERT_NE(display, nullptr);
    // Cmd-8: two lines a cell; the selector keeps its segment.
    EXPECT_TRUE(display->ExecuteCommand(9103));
    EXPECT_EQ(display->GetTableViewOfDisplay()->GetValueLineCount(), 2);
    EXPECT_EQ(display->GetControls().lines->GetSelectedSegment(), 5);
    EXPECT_TRUE(display->ExecuteCommand(9100));

    // "Chiffre d'affaires" of March: nothing below, its invoices at the next tick once asked.
    display->GetTableViewOfDisplay()->GetSelection()->SelectCell(3, 14);
    display->SelectionChanged();
    EXPECT_EQ(display->GetSubDisplayKind(), kQLMTableCellPane);
    EXPECT_EQ(display->GetSubDisplay(), nullptr) << "the lower pane stays empty";
    const std::vector<int16_t> menus = MenuIds();
    EXPECT_EQ(std::find(menus.begin(), menus.end(), 9000), menus.end()) << "no \"Détail\"";
    // January's "Suivi des recettes": its detail below, with "Détail".
    display->GetTableViewOfDisplay()->GetSelection()->SelectCell(1, 1);
    display->SelectionChanged();
    EXPECT_NE(display->GetSubDisplay(), nullptr);
    display->GetTableViewOfDisplay()->GetSelection()->SelectCell(3, 14);
    display->SelectionChanged();
    EXPECT_EQ(window->GetDisplay(), display);
    // The command only leaves a request: the dashboard must still be the window's display when it
    // returns, since replacing it there would destroy the object whose method is running.
    EXPECT_TRUE(display->ExecuteCommand(900));
    EXPECT_EQ(window->GetDisplay(), display) << "not from inside the command";
    const std::optional<QLMFacturesQuickFilter> filter = HandedOver();
    ASSERT_TRUE(filter);
    EXPECT_EQ(std::tuple(int(filter->kind), filter->quotedOnly, filter->unpaid, filter->overdue),
              std::tuple(3, false, false, false));
    // One cell is one month, so the range starts and ends in the same one: March 2026 on both
    // sides.
    EXPECT_EQ(std::tuple(filter->fromMonth, filter->fromYear, filter->toMonth, filter->toYear),
              std::tuple(int16_t(3), uint16_t(2026), int16_t(3), uint16_t(2026)));
    // The invoices display took the filter when it was shown in HandedOver, so nothing may be left
    // for a later display to pick up by mistake.
    QLMHandOverFilter again;
    EXPECT_FALSE(window->TakeHandOverFilter(again)) << "taken once";
    // Both resources are looked for after the invoices display has replaced the dashboard, so what
    // the dashboard writes on leaving is in the group's sets by now.
    EXPECT_TRUE(Stored(CPFourCC("MODD"), QLMUserTdB::kModuleId));
    EXPECT_TRUE(Stored(CPFourCC("CALC"), 1008));
}

TEST_F(GroupeTdBDisplays, TheSalesTablesShowTheirModeAndHandACellsInvoicesToTheInvoices)
{
    Article article;
    InitArticle(article);
    // The table needs at least one article to have a row: this one is row 1 in the cell selected
    // further down, and its id is what the filter must carry.
    const ResID vis = AddGroupRecord(*group.GetArticlesSet(), "Vis", article);
    QLMUserVentesParArticlesPrefs prefs;
    group.GetVentesParArticlesPrefs(prefs);
    prefs.Set(QLMUserVentesParArticlesPrefs::displayMode, int16_t(6));
    // January to May is five months, a length chosen against the 12 months command below: the
    // period control must show its free segment first and another one after it.
    prefs.Set(QLMUserVentesParArticlesPrefs::period, PeriodRec{CPMakeDate(1, 1, 2026), CPMakeDate(31, 5, 2026)});
    group.SetVentesParArticlesPrefs(prefs);

    auto* display = dynamic_cast<QLMMainWindowGroupeVentesParArticlesDisplay*>(Show(3020));
    ASSERT_NE(display, nullptr);
    ASSERT_NE(window->GetSegmentBar(), nullptr);
    // Asking for 3020 selects 3021 in the bar, so the id passed to Show and the one the bar marks
    // may differ.
    EXPECT_EQ(window->GetSegmentBar()->GetSelectedDisplay(), 3021);
    EXPECT_EQ(MenuIds(), (std::vector<int16_t>{1, 2, 1000, 6300, 3}));
    // These controls are dereferenced below, so a missing one ends the test here.
    ASSERT_TRUE(display->GetAmountsControl() && display->GetYearsControl() && display->GetControls().period &&
                display->GetControls().periodText && display->GetControls().currency);
    EXPECT_EQ(display->GetControls().lines, nullptr);
    // Mode 6: "M" and "N/N-2"; five months: "...".
    EXPECT_EQ(display->GetAmountsControl()->GetSelectedSegment(), 1);
    EXPECT_EQ(display->GetYearsControl()->GetSelectedSegment(), 3);
    // A period that fits no fixed length is remembered by the control as its own segment; with
    // five months the remembered and the selected segments are therefore equal.
    EXPECT_EQ(display->GetControls().period->GetRememberedSegment(),
              display->GetControls().period->GetSelectedSegment());
    const int16_t free = display->GetControls().period->GetSelectedSegment();
    display->ExecuteCommand(9113);
    EXPECT_NE(display->GetControls().period->GetSelectedSegment(), free) << "12 months: \"12\"";
    // Each mode's segments; none for a mode the tables do not have.
    const std::tuple<int16_t, int16_t, int16_t> segments[] = {{1, 1, 1}, {3, 3, 1}, {5, 2, 2}, {6, 1, 3},
                                                              {7, 2, 3}, {8, 0, 0}, {0, 0, 0}};
    for (auto [mode, amounts, years] : segments)
        EXPECT_EQ(std::pair(QLMVentesAmountsSegment(mode), QLMVentesYearsSegment(mode)), std::pair(amounts, years))
            << mode;
    // Mode 5 from the menu: "Q" and "N/N-1".
    display->ExecuteCommand(7001);
    display->ExecuteCommand(9103);
    EXPECT_EQ(display->GetDisplayMode(), 5);
    EXPECT_EQ(display->GetAmountsControl()->GetSelectedSegment(), 2);
    EXPECT_EQ(display->GetYearsControl()->GetSelectedSegment(), 2);

    // The article's March: its invoices by their accounting month, at the next tick.
    display->GetTableViewOfDisplay()->GetSelection()->SelectCell(3, 1);
    EXPECT_TRUE(display->ExecuteCommand(900));
    EXPECT_EQ(window->GetDisplay(), display);
    const std::optional<QLMFacturesQuickFilter> filter = HandedOver();
    ASSERT_TRUE(filter);
    // The filter holds the article's id in 16 bits, hence the cast of the ResID. Here useMonth is
    // set, and March is both ends of the range.
    EXPECT_EQ(std::tuple(int(filter->kind), filter->article, filter->useMonth, filter->fromMonth, filter->toMonth),
              std::tuple(3, int16_t(vis), true, int16_t(3), int16_t(3)));
    EXPECT_TRUE(Stored(CPFourCC("CALC"), 1027));

    // By client: its own container, its own layout.
    auto* clients = dynamic_cast<QLMMainWindowGroupeVentesParClientsDisplay*>(Show(3022));
    ASSERT_NE(clients, nullptr);
    EXPECT_EQ(window->GetSegmentBar()->GetSelectedDisplay(), 3022);
    ASSERT_NE(clients->GetInnerContainer(), nullptr);
    // The clients' table is left before its layout is looked for, as the articles' table was left
    // for the invoices before 1027 was checked.
    Show(1004);
    EXPECT_TRUE(Stored(CPFourCC("CALC"), 1074));
    const std::vector<int16_t> menus = MenuIds();
    EXPECT_EQ(std::find(menus.begin(), menus.end(), 6300), menus.end()) << "\"Ventes\" left";
}

TEST_F(GroupeTdBDisplays, BackGivesATableItsSelectionAndItsDetailAgain)
{
    // The receipts and expenses displays, 3082 and 3092 below, are registered in this test because
    // the fixture's constructor leaves them out.
    QLMRegisterGroupeRecettesDepensesDisplays(application.GetDisplayMakers());
    Article article;
    InitArticle(article);
    AddGroupRecord(*group.GetArticlesSet(), "Vis", article);
    // The sales by article: a cell selected, another display, then Back.
    auto* sales = dynamic_cast<QLMMainWindowGroupeVentesParArticlesDisplay*>(Show(3021));
    ASSERT_NE(sales, nullptr);
    sales->GetTableViewOfDisplay()->GetSelection()->SelectCell(2, 1);
    Show(3022);
    window->GoBack();
    // The display is asked of the window again after GoBack, since the pointer from before
    // Show(3022) may belong to a display that is gone.
    sales = dynamic_cast<QLMMainWindowGroupeVentesParArticlesDisplay*>(window->GetDisplay());
    ASSERT_NE(sales, nullptr);
    const CPTableSelection* selection = sales->GetTableViewOfDisplay()->GetSelection();
    EXPECT_EQ(selection->GetKind(), kCPTableSelectCells);
    EXPECT_EQ(selection->CountItems(), 1);

    // The receipts by month: Back gives the cell and its detail below.
    auto* receipts = dynamic_cast<QLMMainWindowGroupeRecettesParMoisDisplay*>(Show(3082));
    ASSERT_NE(receipts, nullptr);
    receipts->GetTableViewOfDisplay()->GetSelection()->SelectCell(1, 1);
    receipts->SelectionChanged();
    // Asserted before leaving: without a detail here, finding one after Back would prove nothing.
    ASSERT_EQ(receipts->GetSubDisplayKind(), kQLMTableCellPane);
    Show(3092);
    window->GoBack();
    receipts = dynamic_cast<QLMMainWindowGroupeRecettesParMoisDisplay*>(window->GetDisplay());
    ASSERT_NE(receipts, nullptr);
    EXPECT_EQ(receipts->GetTableViewOfDisplay()->GetSelection()->GetKind(), kCPTableSelectCells);
    EXPECT_EQ(receipts->GetSubDisplayKind(), kQLMTableCellPane) << "its detail below again";
}

using CommandTexts = QLMCommandTextsRecorder;

class GroupeAffairesTables : public GroupeTdBDisplays {
protected:
    GroupeAffairesTables()
    {
        // The base fixture's constructor has already run, so these makers are added to the
        // dashboard and sales ones.
        QLMMainWindowGroupeAffairesParMoisDisplay::Register(application.GetDisplayMakers());
        QLMRegisterGroupeRecordsDisplays(application.GetDisplayMakers());
    }
};

TEST_F(GroupeAffairesTables, TheDealsTablesNameTheirRecordsAndLeadToTheListOrTheSettings)
{
    auto* byMonth = dynamic_cast<QLMMainWindowGroupeAffairesParMoisDisplay*>(Show(3060));
    ASSERT_NE(byMonth, nullptr);
    ASSERT_NE(window->GetSegmentBar(), nullptr);
    // As with the sales tables, the id asked for is not the one marked: 3060 selects 3062 in the
    // bar.
    EXPECT_EQ(window->GetSegmentBar()->GetSelectedDisplay(), 3062);
    EXPECT_EQ(MenuIds(), (std::vector<int16_t>{1, 2, 1000, 5800, 3}));
    // "Affaires…": the deals list alone, at the next tick.
    EXPECT_TRUE(byMonth->ExecuteCommand(4110));
    EXPECT_EQ(window->GetDisplay(), byMonth);
    window->GetRootView().SpendIdleTime();
    EXPECT_EQ(window->GetDisplayId(), 3000);
    EXPECT_EQ(window->GetSegmentBar(), nullptr);

    // The cross tables: "Suivi" names the deals and the columns' records; 4610 opens the group's deals page.
    for (int16_t id : {3063, 3064, 3065}) {
        SCOPED_TRACE(id);
        QLMMainWindowDisplay* display = Show(id);
        ASSERT_NE(display, nullptr);
        EXPECT_EQ(MenuIds(), (std::vector<int16_t>{1, 2, 1000, 6600, 3}));
        // The recorder must exist before the status calls below, because it is during
        // GetCommandStatus that the texts of the commands are set; it keeps them by command id.
        CommandTexts texts;
        for (CPCommandID command : {4610, 4611, 4612, 4613}) {
            bool enabled = false, marked = false;
            EXPECT_TRUE(display->GetCommandStatus(command, enabled, marked)) << command;
            EXPECT_TRUE(enabled) << command;
        }
        Str255 label;
        // The expected texts are built from the set's own label, so the test holds whatever the
        // label says: the sort command is "Trier les " followed by it.
        const std::string deals(CPPStringView(group.GetAffairesSet()->GetItemsLabel(label)));
        EXPECT_EQ(texts.texts[4610], deals);
        EXPECT_EQ(texts.texts[4611], "Trier les " + deals);
        // The tab is first set to 1, so that the 17 read afterwards can only come from this turn's
        // command and not from the id before.
        group.SetPrefsDialogTab(1);
        EXPECT_TRUE(display->ExecuteCommand(4610));
        EXPECT_EQ(group.GetPrefsDialogTab(), 17);
        EXPECT_EQ(window->GetDisplay(), display) << "the table stays";
    }
}

} // namespace

} // namespace file_qlm_main_window_groupe_tableau_de_bord_display_test
