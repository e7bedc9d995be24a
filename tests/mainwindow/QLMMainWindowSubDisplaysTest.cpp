// The lower pane's detail and chart sub-displays, and the table view that
// opens them through its display's cell viewer, in a main window over one
// open account.
#include "mainwindow/framework/QLMMainWindowCellViewer.h"
#include "mainwindow/framework/QLMMainWindowDetailSubDisplay.h"

#include "analyses/QLMCompteDetailFilter.h"
#include "analyses/QLMDetailListView.h"
#include "app/QLMContainer.h"
#include "app/QLMMainWindowContainerView.h"
#include "app/QLMMainWindowSplitView.h"
#include "account/list/QLMCompteListView.h"
#include "tests/app/QLMTestSettingsFolder.h"
#include "tests/mainwindow/QLMCompteDisplayFixture.h"
#include "tests/ui/CPTestTableHeaders.h"
#include "ui/CPSegmentedControl.h"
#include "ui/CPViewToolbarView.h"

#include <gtest/gtest.h>

namespace QLMMainWindowSubDisplaysTest {

namespace {

// Shared by the split, its two panes and the fixture's area, so a resize of the window can pass
// down the chain of containers.
constexpr uint64_t kFollowsBoth = kCPWidthFollows | kCPHeightFollows;

// One line of two months; every cell opens the account's operations.
class OperationsTable : public CPTable {
public:
    explicit OperationsTable(QLMCompte& compte) : fCompte(compte) {}
    // The same figure for each cell: these tests are about opening cells, and no expectation reads
    // a value.
    double ComputeCellValue(int16_t, int16_t, int16_t, RGBColor*, uint8_t*, uint8_t*) override { return 1.0; }
    // The coordinates are ignored, so cells (1, 1) and (2, 1) lead to the same operations. The
    // count lets a test prove that the table was not consulted at all. The table keeps no pointer
    // to the filter it creates.
    CPCellViewer* GetCellViewer(int16_t, int16_t, int16_t, bool) override
    {
        ++asked;
        return new QLMCompteDetailFilter(fCompte, false, false, kDetailAllStates, 2, 2, &application);
    }

    CPBroadcaster application;
    int asked = 0;
    CPTestTitledHeader rows{this, true, {"Loyer"}};
    CPTestTitledHeader columns{this, false, {"Janvier", "Février"}};
    CPTableTopLeft corner{this};

private:
    QLMCompte& fCompte;
};

// The module whose life the windows follow.
class TableModule : public QLMModule {
public:
    explicit TableModule(QLMCompteGroup* group) : QLMModule(nullptr, nullptr, 1001, group, nullptr, nullptr) {}
    OSType GetElementCode() const override { return CPFourCC("eTst"); }
};

// Names the module as owner of what is opened from the table. That is how the tests can follow
// detail and chart windows through the module's dependants.
class TableFace : public QLMTableModule {
public:
    explicit TableFace(QLMModule& module) : fModule(module) {}
    CPWindowOwner* GetWindowOwner() override { return &fModule; }
    int16_t GetReferenceCurrency() const override { return 0; }
    int16_t GetCurrency() const override { return 0; }

private:
    QLMModule& fModule;
};

// Windows of the detail lists and charts opened on their own.
class WindowMaker : public QLMModuleWindowMaker {
public:
    // Installing the maker returns the one it replaces, which the destructor puts back. Makers
    // must therefore be destroyed in the reverse order of their creation, or an outdated one would
    // be reinstated.
    WindowMaker() : fPrevious(QLMSetModuleWindowMaker(this)) {}
    ~WindowMaker() override { QLMSetModuleWindowMaker(fPrevious); }
    CPWindow* MakeModuleWindow(QLMModule& module) override
    {
        const Rect frame{0, 0, 500, 1000};
        ++made;
        // The window is created with the module as its owner; the maker keeps only the count, so
        // it has nothing to delete.
        return new CPWindow(&module, kCPDocumentWindow, nullptr, 14, &frame);
    }
    int made = 0;

private:
    QLMModuleWindowMaker* fPrevious;
};

// A table display: the table over a lower pane, its cell viewer the usual one.
class TableDisplay : public QLMMainWindowDisplay, public QLMMainWindowCellViewer {
public:
    // Builds from the outside in: the split in the container, the two panes in the split, then the
    // table view in the upper pane. With withViewer false the table view gets a null cell viewer,
    // although this object still is one.
    TableDisplay(QLMMainWindow& window, CPPane& container, QLMModule* module, QLMTableModule& face,
                 QLMContainer& application, OperationsTable& table, bool withViewer)
        : QLMMainWindowDisplay(window, 2001, 2101, container, nullptr), QLMMainWindowCellViewer(module)
    {
        CPWindow* cpWindow = window.GetWindow();
        auto split = std::make_unique<QLMMainWindowSplitView>(*this, cpWindow, &container, 1, 0, 0, -1, -1,
                                                              kFollowsBoth, 1);
        // Taken before the move below: split is null once SetSplitView has it, and both panes
        // still need the split view as their container.
        QLMMainWindowSplitView& splitView = *split;
        SetSplitView(std::move(split));
        upper = std::make_unique<CPContainerView>(cpWindow, &splitView, 1, 0, 0, -1, -1, kFollowsBoth);
        SetLowerPane(std::make_unique<CPContainerView>(cpWindow, &splitView, 2, 0, 0, -1, -1, kFollowsBoth));
        view = std::make_unique<QLMMainWindowTableView>(withViewer ? this : nullptr, face, &application, nullptr, 1,
                                                        nullptr, nullptr, &table, &table.corner, &table.columns,
                                                        &table.rows, cpWindow, upper.get(), 1, 0, 0, -1, -1, 0);
        view->CreateViews(cpWindow, upper.get());
        SetFlag();
    }
    // Goes from the inside out: the sub-display of the lower pane first, then the table view, then
    // the upper pane that contains it. The base class is destroyed only after this body, so the
    // split is still there meanwhile.
    ~TableDisplay() override
    {
        OpenSubDisplay(0, false);
        QLMDeletePane(view);
        QLMDeletePane(upper);
    }
    void OpenDetailSubDisplay(const QLMCellDetailRequest& request) override
    {
        QLMOpenDetailInLowerPane(*this, request);
    }
    void OpenGraphSubDisplay(const QLMCellGraphRequest& request) override { QLMOpenGraphInLowerPane(*this, request); }

    std::unique_ptr<CPContainerView> upper;
    std::unique_ptr<QLMMainWindowTableView> view;
};

// Member order matters here: container6 reads folder, and face refers to module, so each is
// declared after what it uses. The display comes last because it is built on nearly all the
// others.
class SubDisplays : public QLMCompteDisplayTest {
protected:
    SubDisplays() : container6(folder.AppFolder(), ""), module(&group), face(module), table(compte)
    {
        Show(2500);
    }
    // The display is built inside the area and the area inside the main window, so they go in that
    // order, while the base fixture still holds the window.
    ~SubDisplays() override
    {
        display.reset();
        QLMDeletePane(area);
    }

    // In a container of its own: the window replaces its display area when it shows another display.
    TableDisplay& MakeDisplay(bool withViewer = true)
    {
        // The old display must be gone before the new one is built, since both use the same area.
        // A reference returned by an earlier call is dangling from here on.
        display.reset();
        // Made on the first call only; later displays of the same test reuse it.
        if (!area)
            area = std::make_unique<CPContainerView>(window->GetWindow(), window->GetWindow(), 99, 0, 0, 800, 600,
                                                     kFollowsBoth);
        display = std::make_unique<TableDisplay>(*window, *area, &module, face, container6, table, withViewer);
        return *display;
    }
    // Null when the lower pane is empty or holds a chart, so tests check the result before using
    // it.
    QLMMainWindowDetailSubDisplay* Detail() const
    {
        return dynamic_cast<QLMMainWindowDetailSubDisplay*>(display->GetSubDisplay());
    }
    QLMTestSettingsFolder folder{"qlm-subdisplays-"};
    QLM6Container container6;
    // Declared before the module, so this maker is still installed while the module is destroyed.
    WindowMaker windows;
    TableModule module;
    TableFace face;
    OperationsTable table;
    std::unique_ptr<CPContainerView> area;
    std::unique_ptr<TableDisplay> display;
};

TEST_F(SubDisplays, ACellOpensInTheLowerPaneOrInAWindowAndATableWithoutViewerOnlyBeeps)
{
    Add("Loyer", -650.0, Day(5, 1, 2026));
    Add("Salaire", 2400.0, Day(28, 1, 2026));

    // Without a cell viewer: a beep, and the table is not even asked.
    TableDisplay& bare = MakeDisplay(false);
    const int before = beeps;
    bare.view->OpenCell(1, 1, 0, true);
    bare.view->OpenChart(nullptr, 0, 0, nullptr, true);
    // One beep for the cell and one for the chart. The counter is compared with its earlier value,
    // so beeps from the set-up do not matter.
    EXPECT_EQ(beeps, before + 2);
    EXPECT_EQ(table.asked, 0);
    EXPECT_FALSE(bare.HasSubDisplay());

    // The lower-pane form: the detail in the pane, its menu before "Fenêtres".
    TableDisplay& shown = MakeDisplay();
    ASSERT_TRUE(shown.IsLowerPaneVisible());
    shown.view->OpenCell(1, 1, 0, false);
    QLMMainWindowDetailSubDisplay* detail = Detail();
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->CountRows(), 2u);
    EXPECT_EQ(detail->GetWindow(), window->GetWindow()) << "in the main window, no window of its own";
    ASSERT_NE(detail->GetListView(), nullptr);
    EXPECT_EQ(windows.made, 0);
    std::vector<int16_t> ids = MenuIds();
    // Guards the index below: with fewer than two menus, the unsigned size() - 2 would wrap round
    // to a huge value.
    ASSERT_GE(ids.size(), 2u);
    EXPECT_EQ(ids[ids.size() - 2], 9000);
    EXPECT_EQ(ids.back(), 3);
    // Its own menus: the list's "Édition", and "Détail" once.
    detail->InstallMenus();
    // The second menu is recognised by its number of items: that of definition 9001 while the
    // detail's menus are installed, that of 130 once they are removed.
    EXPECT_EQ(factory.menuBar.menus[1].items.size(), CPMenuDefinition(9001)->items.size());
    ids = MenuIds();
    EXPECT_EQ(std::count(ids.begin(), ids.end(), int16_t(9000)), 1);
    detail->RemoveMenus();
    EXPECT_EQ(factory.menuBar.menus[1].items.size(), CPMenuDefinition(130)->items.size());
    // Menu 47 of its totals: by state, then hidden, the list taking the panel's room less a point.
    ASSERT_NE(detail->GetTotauxView(), nullptr);
    detail->GetTotauxView()->ChooseMenuItem(1);
    EXPECT_EQ(detail->GetTotalsMode(), kDetailTotalsByState);
    Rect shownFrame{}, hiddenFrame{};
    // Read while the totals are still displayed; the choice of item 4 then moves the list. With a
    // top at 100 here, the second frame would have to start at 66.
    detail->GetListView()->GetFrame(shownFrame);
    detail->GetTotauxView()->ChooseMenuItem(4);
    detail->GetListView()->GetFrame(hiddenFrame);
    EXPECT_FALSE(detail->AreTotalsShown());
    EXPECT_EQ(hiddenFrame.top, shownFrame.top - 34);
    // Another cell replaces the detail and its menu, never a second 9000.
    shown.view->OpenCell(2, 1, 0, false);
    ids = MenuIds();
    EXPECT_EQ(std::count(ids.begin(), ids.end(), int16_t(9000)), 1);

    // The in-window flag: a window even beside the lower pane, the sub-display kept.
    QLMMainWindowDetailSubDisplay* kept = Detail();
    // The cell opened before this replaced the sub-display, so the pointer in detail is stale and
    // kept was read afresh.
    shown.view->OpenCell(1, 1, 0, true);
    EXPECT_EQ(windows.made, 1);
    EXPECT_EQ(Detail(), kept);
    // Only the detail in its own window counts as a dependant of the module; the one in the lower
    // pane does not.
    EXPECT_EQ(module.GetDependants().GetCount(), 1u);
}

TEST_F(SubDisplays, DeletingTheModuleClosesItsDetailAndChartWindows)
{
    Add("Loyer", -650.0, Day(5, 1, 2026));
    TableDisplay& shown = MakeDisplay();
    shown.view->OpenCell(1, 1, 0, true);
    // The chart request carries the view and no cell, so a line is selected before it is sent.
    shown.view->GetSelection()->SelectLine(1, 0);
    QLMCellGraphRequest chart;
    chart.view = shown.view.get();
    QLMGraph* graph = shown.OpenGraphWindow(chart);
    ASSERT_NE(graph, nullptr);
    ASSERT_EQ(module.GetDependants().GetCount(), 2u);
    // One closed first leaves the module's list (ASan sees a second deletion).
    delete graph;
    EXPECT_EQ(module.GetDependants().GetCount(), 1u);
    // Brings the count back to two, so that DeleteDependants has both a detail and a chart to
    // delete. The result is not kept, because the module deletes the chart.
    shown.OpenGraphWindow(chart);
    module.DeleteDependants();
    EXPECT_EQ(module.GetDependants().GetCount(), 0u);
}

TEST_F(SubDisplays, AChartOfAStylePastTheSixSelectsNoSegment)
{
    TableDisplay& shown = MakeDisplay();
    shown.view->GetSelection()->SelectLine(1, 0);
    Str255 title;
    shown.view->OpenChart(nullptr, 0, 0, CPSetPString(title, "Loyer"), false);
    auto* chart = dynamic_cast<QLMMainWindowGraphSubDisplay*>(shown.GetSubDisplay());
    ASSERT_NE(chart, nullptr);
    ASSERT_NE(chart->GetChartView(), nullptr);
    EXPECT_EQ(chart->GetStrip().GetHeight(), QLMMainWindowGraphSubDisplay::kStripHeight);
    std::vector<int16_t> ids = MenuIds();
    EXPECT_EQ(std::count(ids.begin(), ids.end(), int16_t(133)), 1) << "the chart menu";
    ASSERT_EQ(chart->GetStyleControl()->CountSegments(), 6);
    // Each picture reads as the chart menu's item of its command, as it draws it: type 2 joins its points.
    std::vector<std::string> names;
    // The cast is to a reference: a control of another class throws and fails the test instead of
    // giving a null pointer to follow.
    for (const CPRecordingSegments::Segment& segment :
         dynamic_cast<CPRecordingSegments&>(*chart->GetStyleControl()->GetSegmentedControl()).segments)
        names.push_back(segment.tip);
    EXPECT_EQ(names, (std::vector<std::string>{"Courbes", "Aires", "Points liés", "Points", "Histogrammes", "Secteurs"}));
    // Segments count from 1 and 0 means none selected: styles 0, 4 and 5 give segments 1, 5 and 6,
    // while style 6 has no segment and gives 0.
    for (CPGraphicType style : {CPGraphicType(0), CPGraphicType(4), CPGraphicType(5), CPGraphicType(6)}) {
        chart->GetChartView()->SetGraphicType(style);
        CPViewToolbarView strip(window->GetWindow(), shown.GetLowerContainer(), 9, 0, 0, 400, 34, 0, false);
        // Run again for each style, after it is set, because the selected segment is checked on
        // the strip just built.
        chart->BuildToolbar(strip);
        EXPECT_EQ(chart->GetStyleControl()->GetSelectedSegment(), style < 6 ? style + 1 : 0) << int(style);
        // The strip is a local object placed in the lower container, so it is taken out before the
        // end of the loop body destroys it.
        strip.RemoveFromContainer();
    }
}

TEST_F(SubDisplays, ADetailLineIsShownInItsAccountsRegisterOrBeeps)
{
    Add("Loyer", -650.0, Day(5, 1, 2026));
    const uint32_t salaire = Add("Salaire", 2400.0, Day(28, 1, 2026));
    TableDisplay& shown = MakeDisplay();
    shown.view->OpenCell(1, 1, 0, false);
    QLMMainWindowDetailSubDisplay* detail = Detail();
    ASSERT_NE(detail, nullptr);
    detail->GetListView()->SelectOnly(1); // by date: Salaire second
    ASSERT_EQ(detail->GetSelectedRows().size(), 1u);
    ASSERT_EQ(detail->GetSelectedRows()[0].operation, salaire);

    const int before = beeps;
    EXPECT_TRUE(detail->ExecuteCommand(9001));
    // The fixture had shown display 2500, so the new id proves that the command switched the
    // window.
    EXPECT_EQ(window->GetDisplayId(), 2001);
    auto* list = dynamic_cast<QLMMainWindowCompteListDisplay*>(window->GetDisplay());
    ASSERT_NE(list, nullptr);
    uint32_t row = 0;
    // Stops the test if the operation has no row; otherwise the comparison below would use the
    // initial 0 as if it had been found.
    ASSERT_TRUE(list->FindOperationRow(salaire, row));
    std::vector<uint32_t> selected;
    list->GetOperationsView().GetSelectedRows(selected);
    EXPECT_EQ(selected, std::vector<uint32_t>{row});
    EXPECT_EQ(beeps, before);

    // An account without a register display: the window shows what it can, then a beep.
    application.GetDisplayMakers().Register("QLMMainWindowCompteListDisplay",
                                            [](QLMMainWindow&, int16_t, int16_t, CPPane&, void*) {
                                                return std::unique_ptr<QLMMainWindowDisplay>();
                                            });
    // Leaves the register, so the next command has to build it again and meets the maker that
    // returns null. The detail stays valid: its display belongs to the fixture and lies in a
    // separate area.
    Show(2500);
    detail->ExecuteCommand(9001);
    // The successful command added no beep, so the one counted here comes from the second command.
    EXPECT_EQ(beeps, before + 1);
}

} // namespace

} // namespace QLMMainWindowSubDisplaysTest
