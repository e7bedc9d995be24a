// The application's chart window over a table view of two lines, a host
// double that keeps the group's options record, and the recording peers.
#include "app/QLMGraph.h"

#include "tests/ui/CPRecordingGraphicEnv.h"
#include "tests/ui/CPRecordingMenuBar.h"
#include "tests/ui/CPRecordingPeers.h"
#include "tests/ui/CPTestMenuDefinitions.h"
#include "ui/CPMenuBar.h"
#include "ui/CPScrollerView.h"
#include "tests/ui/CPTestTableHeaders.h"
#include "ui/tables/CPTableView.h"

#include "core/CPDate.h"
#include "core/CPUnicode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

namespace {
// Two lines of three months, both selected in their view: two series.
class MonthsTable : public CPTable {
public:
    MonthsTable()
    {
        view.CreateViews(nullptr, nullptr);
        view.GetSelection()->SelectLine(1, 0);
        view.GetSelection()->SelectLine(2, kCPTableToggleModifier);
    }
    double ComputeCellValue(int16_t l, int16_t c, int16_t, RGBColor*, uint8_t*, uint8_t*) override
    {
        return (l == 1 ? 100.0 : 50.0) * c;
    }
    CPCellViewer* GetCellViewer(int16_t l, int16_t c, int16_t, bool) override
    {
        // The cell asked for is recorded and no viewer is returned, so a test can see which value
        // was opened without a second window.
        opened.push_back({l, c});
        return nullptr;
    }

    CPTestTitledHeader rows{this, true, {"Loyer", "Courses"}};
    CPTestTitledHeader columns{this, false, {"Jan", "Fev", "Mar"}};
    CPTableTopLeft corner{this};
    // The view takes the addresses of the corner and the two headers, so it is declared after
    // them: they are built before it and destroyed after it.
    CPTableView view{this, &corner, &columns, &rows, nullptr, nullptr, 1, 0, 0, 400, 300, 0};
    std::vector<std::pair<int16_t, int16_t>> opened;
};

// The open group's 'PREF' 1041 record, when a group is open.
class GroupHost : public QLMGraphHost {
public:
    // Three cases: without a group the result is false; with a group but no record it is true and
    // out keeps what the caller put in it; with both, out receives the record. Whether group holds
    // a value is what counts, not the bool inside it.
    bool ReadOptions(QLMGraphViewPrefs& out) const override
    {
        if (!group || !stored)
            return group.has_value();
        out = *stored;
        return true;
    }
    bool WriteOptions(const QLMGraphViewPrefs& record) override
    {
        if (!group)
            return false;
        // The record replaces the previous one, and writes counts accepted records: a call without
        // a group has already returned false.
        stored = record;
        ++writes;
        return true;
    }
    void GetWindowCommandStatus(CPCommandID command, int16_t kind, bool& enabled, bool&) override
    {
        // The question is kept with its kind and answered with disabled, so a test can tell that a
        // command reached the host. The last flag is left as the caller set it.
        asked.push_back({command, kind});
        enabled = false;
    }
    std::vector<uint8_t> Bytes() const
    {
        // The seven bytes of the record, or an empty vector when none was stored. A test that
        // indexes the result needs a record first.
        return stored ? std::vector<uint8_t>(stored->Bytes(), stored->Bytes() + 7) : std::vector<uint8_t>{};
    }

    std::optional<bool> group;
    std::optional<QLMGraphViewPrefs> stored;
    int writes = 0;
    std::vector<std::pair<CPCommandID, int16_t>> asked;
};

using MenuBarDouble = CPRecordingMenuBar;

// Hands out one recording menu bar, so the tests can read which menus the chart's window adds and
// removes.
class ChartFactory : public CPRecordingFactory {
public:
    CPMenuBarPeer* GetMenuBar() override { return &menuBar; }
    MenuBarDouble menuBar;
};

class ChartWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Menu 133 has twelve entries, the two separators included. The first six commands choose
        // the chart's type, counted from 910: 912 gives type 2 and 915 gives type 5.
        menus.Add({"Graphique", 133, 12,
                   {{1, "line", "Courbes", 910, "1", 256, 0},
                    {2, "line", "Aires", 911, "2", 256, 0},
                    {3, "line", "Points", 912, "3", 256, 0},
                    {4, "line", "Points liés", 913, "4", 256, 0},
                    {5, "line", "Histogrammes", 914, "5", 256, 0},
                    {6, "line", "Secteurs", 915, "6", 256, 0},
                    {7, "sep", "", 0, "", 0, 0},
                    {8, "line", "Légende", 921, "L", 256, 0},
                    {9, "line", "Tableau des valeurs", 922, "T", 256, 0},
                    {10, "sep", "", 0, "", 0, 0},
                    {11, "line", "Afficher les montants", 924, "M", 256, 0},
                    {12, "line", "Montants en pourcentage", 925, "B", 256, 0}}});
        // The bar starts with two menus, ids 129 and 3. The chart's menu has to find its place
        // between them.
        factory.menuBar.AddMenu("Fichier", 129);
        factory.menuBar.AddMenu("Fenêtres", 3);
    }
    // A chart in a window of its own, as the table opens it.
    QLMGraph* Open()
    {
        // The caller owns the chart: a test ends it with delete or with the close command, never
        // with both.
        auto* graph =
            new QLMGraph(nullptr, table.view, 1, 0, CPPString("Soldes {Graphique : Loyer}"), nullptr, host);
        graph->OpenWindow(nullptr, nullptr);
        return graph;
    }

    // The factory is declared first because the table creates its views in its constructor and
    // needs the recording peers by then. The host comes last, and the charts that refer to it are
    // gone before the fixture is.
    ChartFactory factory;
    CPTestMenuDefinitions menus;
    MonthsTable table;
    GroupHost host;
};
} // namespace

TEST_F(ChartWindow, TheDefaultRecordAppliesAndWithoutAGroupNothingIsStored)
{
    QLMGraph* graph = Open();
    EXPECT_EQ(graph->GetSeriesCount(), 2);
    double value = 0;
    ASSERT_TRUE(graph->GetValue(2, 3, value));
    EXPECT_EQ(value, 150);
    CPAbstractGraphView* view = graph->GetChartView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetGraphicType(), 4);
    EXPECT_EQ(view->GetGraphicColor(), 1);
    EXPECT_TRUE(view->GetShowGrid());
    EXPECT_TRUE(view->GetShowLegend());
    EXPECT_TRUE(view->GetShowValue());
    EXPECT_FALSE(view->GetShowPerCent());
    EXPECT_TRUE(graph->GetShowValueTable());
    EXPECT_TRUE(graph->GetLegendCorner()->IsVisible());
    // Index 1 is the pane of the value list, which stays open beside the chart.
    EXPECT_FALSE(factory.lastSplit->collapsed[1]);
    // Its own window: titled, shown, owned.
    EXPECT_TRUE(graph->OwnsWindow());
    EXPECT_TRUE(factory.lastWindow->visible);
    EXPECT_EQ(factory.lastWindow->title, "Soldes {Graphique : Loyer}");
    // Close (4) deletes the chart and its window; no group, no record.
    EXPECT_TRUE(graph->DoCommand(4));
    // The host refuses a record without a group and does not count it, so zero holds even if the
    // chart tried to write one.
    EXPECT_EQ(host.writes, 0);
}

TEST_F(ChartWindow, PiesChosenBeforeClosingAreTheNextChartsType)
{
    // A group without a record: the first chart still starts from the defaults, type 4.
    host.group = true;
    QLMGraph* graph = Open();
    EXPECT_EQ(graph->GetChartView()->GetGraphicType(), 4);
    ASSERT_TRUE(graph->DoCommand(915));
    delete graph;
    // One write for the whole life of the chart, the change of type and the deletion together.
    ASSERT_EQ(host.writes, 1);
    // Pies have no colour mode of their own; the drawn chart keeps its grid.
    EXPECT_EQ(host.Bytes(), (std::vector<uint8_t>{5, 0, 1, 1, 1, 1, 0}));

    // The second chart reads the record the first one left in the host, whose first byte is the
    // type, 5.
    graph = Open();
    EXPECT_EQ(graph->GetChartView()->GetGraphicType(), 5);
    delete graph;
}

TEST_F(ChartWindow, AStoredHiddenValueListStaysHiddenAndIsSavedSo)
{
    host.group = true;
    QLMGraphViewPrefs stored;
    // The defaults are filled in first, so the record differs from them in showValues alone.
    InitQLMGraphViewPrefs(stored);
    stored.Set(QLMGraphViewPrefs::showValues, 0);
    host.stored = stored;
    QLMGraph* graph = Open();
    EXPECT_FALSE(graph->GetShowValueTable());
    EXPECT_FALSE(graph->GetLegendCorner()->IsVisible());
    // The chart takes the list's place.
    EXPECT_TRUE(factory.lastSplit->collapsed[1]);
    // Both flags start at the opposite of what is expected, so the checks fail if the call leaves
    // them untouched.
    bool enabled = false, marked = true;
    ASSERT_TRUE(graph->GetCommandStatus(922, enabled, marked));
    EXPECT_TRUE(enabled);
    EXPECT_FALSE(marked);
    delete graph;
    // Byte 4 of the record is showValues.
    EXPECT_EQ(host.Bytes()[4], 0);

    // "Tableau des valeurs" brings it back.
    graph = Open();
    graph->DoCommand(922);
    EXPECT_TRUE(graph->GetShowValueTable());
    EXPECT_TRUE(graph->GetLegendCorner()->IsVisible());
    EXPECT_FALSE(factory.lastSplit->collapsed[1]);
    delete graph;
    EXPECT_EQ(host.Bytes()[4], 1);
}

TEST_F(ChartWindow, AChartInAGivenWindowLeavesItOpen)
{
    CPWindowOwner displayOwner;
    CPWindow display(&displayOwner, kCPDocumentWindow, nullptr, 0, nullptr);
    // Taken before the chart is opened, so it is the peer of display whatever the factory creates
    // afterwards.
    CPRecordingWindow* peer = factory.lastWindow;
    auto* graph = new QLMGraph(nullptr, table.view, 0, 0, CPPString("Affichage"), nullptr, host);
    graph->OpenWindow(&display, &display);
    EXPECT_FALSE(graph->OwnsWindow());
    EXPECT_FALSE(peer->visible);
    // The chart was given the title "Affichage", but a window that is not its own keeps its title
    // and is not shown by it.
    EXPECT_EQ(peer->title, "");
    EXPECT_EQ(display.CountPanes(), 1u);
    delete graph;
    EXPECT_FALSE(peer->closed);
    // Deleting the chart takes its pane out of the window, so the window does not keep a pane that
    // no longer exists.
    EXPECT_EQ(display.CountPanes(), 0u);
}

TEST_F(ChartWindow, TheChartMenuIsInTheBarWhileTheWindowIsMain)
{
    QLMGraph* graph = Open();
    CPWindow* window = graph->GetWindow();
    window->BecameMain();
    ASSERT_EQ(factory.menuBar.menus.size(), 3u);
    // A reference into the bar's list: it is read before ResignedMain takes the menu out, and not
    // after.
    const MenuBarDouble::Menu& chart = factory.menuBar.menus[1];
    EXPECT_EQ(chart.id, 133);
    EXPECT_EQ(chart.title, "Graphique");
    // The menu is inserted before the one with id 3, which is why it stands at index 1 and menu 3
    // moves to index 2.
    EXPECT_EQ(factory.menuBar.lastBefore, 3);
    EXPECT_EQ(factory.menuBar.menus[2].id, 3);
    EXPECT_EQ(chart.items.size(), 12u);
    // The chart remembers the reference given by the bar, not the menu id 133; 0 means that no
    // menu is inserted.
    EXPECT_EQ(graph->GetInsertedMenu(), chart.ref);
    window->ResignedMain();
    EXPECT_EQ(factory.menuBar.menus.size(), 2u);
    EXPECT_EQ(graph->GetInsertedMenu(), 0);
    // Gone with the chart as well.
    window->BecameMain();
    // The window is still main here, so no ResignedMain has removed the menu: the deletion itself
    // must do it.
    delete graph;
    EXPECT_EQ(factory.menuBar.menus.size(), 2u);
}

TEST_F(ChartWindow, CommandsGoToTheApplicationTheChartViewThenThePrinting)
{
    QLMGraph* graph = Open();
    bool enabled = true, marked = false;
    EXPECT_TRUE(graph->GetCommandStatus(100, enabled, marked));
    EXPECT_FALSE(enabled);
    ASSERT_EQ(host.asked.size(), 1u);
    EXPECT_EQ(host.asked[0], (std::pair<CPCommandID, int16_t>{100, 1004}));
    // The host disabled the command, yet it counts as handled.
    EXPECT_TRUE(graph->DoCommand(100));
    for (CPCommandID command : {910, 915, 921, 924, 9, 930, 8, 4}) {
        // Reset on each turn, or the true left by one command would hide a later one that sets
        // nothing.
        enabled = false;
        EXPECT_TRUE(graph->GetCommandStatus(command, enabled, marked)) << command;
        EXPECT_TRUE(enabled) << command;
    }
    EXPECT_TRUE(graph->DoCommand(912));
    EXPECT_EQ(graph->GetChartView()->GetGraphicType(), 2);
    // The value behind a click is the table's to open.
    graph->OpenItem(2, 3);
    EXPECT_EQ(table.opened, (std::vector<std::pair<int16_t, int16_t>>{{2, 3}}));
    delete graph;
}

TEST_F(ChartWindow, ThePrintedPageHasTheHeaderTheChartAndTheFooter)
{
    QLMGraph* graph = Open();
    int16_t across = 0, down = 0;
    bool acrossFirst = false;
    // The sides are top, left, bottom, right: a page 560 wide and 800 high, whose middle is at
    // 280.
    const Rect pageRect{0, 0, 800, 560};
    graph->GetPageCount(pageRect, across, down, acrossFirst);
    EXPECT_EQ(across, 1);
    EXPECT_EQ(down, 1);

    CPRecordingGraphicEnv env(Rect{0, 0, 800, 560}, true);
    CPPrintPage page(&env);
    page.pageRect = pageRect;
    static_cast<CPPrintable*>(graph)->Print(nullptr, &page, &env, pageRect);
    const auto texts = env.Only("text");
    // The header is taken as the first text and the footer as the last, with the chart's texts
    // between them, so fewer than three would leave nothing to check.
    ASSERT_GE(texts.size(), 3u);
    Str255 date;
    CPDateToLocalePString(CPGetCurrentDate(), date);
    const std::string header = "Soldes {Graphique : Loyer} - " + CPPStringToUTF8String(date);
    EXPECT_EQ(texts.front().text, header);
    EXPECT_EQ(texts.back().text, "Page 1/1");
    // Baselines 8 points above the header band's bottom (21) and 3 above the page's.
    EXPECT_DOUBLE_EQ(texts.front().from.y, 13);
    EXPECT_DOUBLE_EQ(texts.back().from.y, 797);
    // Centred on the page.
    EXPECT_NEAR(texts.front().from.x + env.charWidth * header.size() / 2.0, 280, env.charWidth);
    // The chart lies between the bands: its legend names the series.
    const bool legend = std::any_of(texts.begin() + 1, texts.end() - 1, [](const auto& t) { return t.text == "Loyer"; });
    EXPECT_TRUE(legend);
    // The first and last texts are left out: their baselines, 13 and 797, lie outside the 21 to
    // 780 allowed to the chart.
    for (auto it = texts.begin() + 1; it != texts.end() - 1; ++it) {
        EXPECT_GE(it->from.y, 21) << it->text;
        EXPECT_LE(it->from.y, 780) << it->text;
    }
    delete graph;
}

TEST(ChartSplitView, ANewWidthMovesTheDividerByTheChange)
{
    CPRecordingFactory factory;
    CPWindow window(nullptr, kCPDocumentWindow, nullptr, 0, nullptr);
    QLMGraphSplitView split(&window, &window, 1, 0, 0, 1000, 500, 48);
    CPRecordingSplit* peer = factory.lastSplit;
    CPContainerView chart(&window, &split, 2, 0, 0, 780, -1, 48);
    // The list starts one point after the divider's position: 780 + 1 + 219 fills the width of
    // 1000.
    CPContainerView list(&window, &split, 3, 781, 0, 219, -1, 48);
    split.SetDividerPosition(1, 780);
    ASSERT_EQ(peer->wanted, 780);
    // The peer has its new frame when it tells the pane.
    split.SetSize(1200, 500, false);
    split.FrameChanged(1200, 500);
    // The width grew by 200, so the divider goes from 780 to 980 and the list keeps its 219
    // points.
    EXPECT_EQ(peer->wanted, 980);
    split.FrameChanged(1200, 600);
    // Only the height changed, so the divider stays; a move here would mean that the same 200
    // points were added twice.
    EXPECT_EQ(peer->wanted, 980);
}
