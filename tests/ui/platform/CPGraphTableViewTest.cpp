// The chart commands of a table view, over a real table, with Qt menus.
#include "ui/CPGraphTableView.h"
#include "ui/CPMenu.h"
#include "ui/tables/CPTableHeader.h"

#include "core/CPPString.h"
#include "core/CPUnicode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
// One recorded call of the OpenChart hook. The title is held as a UTF-8 std::string, so it
// compares with plain literals and outlives the caller's buffer.
struct ChartRequest {
    void* owner;
    int16_t orientation;
    CPGraphicType type;
    std::string title;
    bool flag;
};

class SixItems : public CPTableHeader {
public:
    using CPTableHeader::CPTableHeader;
    int16_t CountItems() override { return 6; }
};

// Opening a header item of the table itself is recorded.
class OpeningTable : public CPTable {
public:
    // Counts the calls that reach the table, so a test can tell the table's own action
    // (ownActions) from a chart (the view's charts).
    int16_t OpenRowHeaderItem(int16_t index, bool) override
    {
        ++ownActions;
        return index;
    }
    int ownActions = 0;
};

// The table and its headers, made before the view that shows them.
struct ChartParts {
    int module = 0;
    OpeningTable table;
    SixItems lines{&table, true};
    SixItems columns{&table, false};
    CPTableTopLeft corner{&table};
};

// A table view with a recorded chart hook.
class ChartTable : public ChartParts, public CPGraphTableView {
public:
    // Bases are built in declaration order, so ChartParts has to stay first: the addresses given
    // to CPGraphTableView then belong to objects already constructed, and these outlive the view.
    explicit ChartTable(int16_t valueLines)
        : CPGraphTableView(&module, &table, &corner, &columns, &lines, nullptr, nullptr, 1, 0, 0, 400, 300, 0)
    {
        CreateViews(nullptr, nullptr);
        CPTableDisplaySettings settings;
        // This setting decides the table's own items in the header menu: 0 gives none, 1 gives
        // three.
        settings.valueLines = valueLines;
        SetDisplayInfos(settings);
    }
    // The index goes in unchanged, so (0, 7) gives "Ligne 7" and (1, 3) gives "Colonne 3", and a
    // test can read from the title which item was asked for.
    void GetChartTitle(int16_t orientation, int16_t index, StringPtr out) override
    {
        CPUTF8StringToPString((orientation ? "Colonne " : "Ligne ") + std::to_string(index), out);
    }
    void OpenChart(void* owner, int16_t orientation, CPGraphicType type, ConstStringPtr title, bool flag) override
    {
        charts.push_back({owner, orientation, type, CPPStringToUTF8String(title), flag});
    }
    // Nothing here sets the switch back, so a test forbids an orientation after the checks that
    // need it allowed.
    void Forbid(int16_t orientation) { (orientation ? fAllowOrientation1 : fAllowOrientation0) = false; }
    // Starts from an empty selection, so kCPTableSelectNone, which matches no branch, leaves
    // nothing selected. For cells the one number serves as both coordinates: 3 selects cell (3,
    // 3).
    void Select(uint8_t kind, int16_t first)
    {
        GetSelection()->DeselectAll();
        if (kind == kCPTableSelectLines)
            GetSelection()->SelectLine(first, 0);
        else if (kind == kCPTableSelectColumns)
            GetSelection()->SelectColumn(first, 0);
        else if (kind == kCPTableSelectCells)
            GetSelection()->SelectCell(first, first);
    }

    std::vector<ChartRequest> charts;
};

std::string ItemText(const CPMenu& menu, int16_t item)
{
    // A zero length byte makes this an empty Pascal string from the start.
    Str255 text = {0};
    menu.GetItemText(item, text);
    return CPPStringToUTF8String(text);
}
} // namespace

// The chart item follows the table's own items after one item with empty text: 3 own items give 3
// + 1 + 1 = 5. Without own items there is no separator, and the chart item is item 1.
TEST(GraphTableView, TheChartItemEndsTheHeaderMenu)
{
    struct Case {
        int16_t valueLines;
        int16_t base;
        int16_t count;
    };
    for (const Case& c : {Case{0, 0, 1}, Case{1, 3, 5}}) {
        ChartTable table(c.valueLines);
        CPMenu menu(0);
        EXPECT_EQ(table.BuildHeaderMenu(table.GetHeaderView(0), 2, menu), c.count) << c.valueLines;
        EXPECT_EQ(table.GetBaseMenuItemCount(), c.base);
        ASSERT_EQ(menu.CountItems(), c.count) << c.valueLines;
        EXPECT_EQ(ItemText(menu, c.count), "Générer un graphique");
        if (c.base > 0) {
            EXPECT_EQ(ItemText(menu, c.base + 1), "");
        }
    }
}

TEST(GraphTableView, TheChartChoiceOpensAChartOfAnAllowedSelectionOnly)
{
    ChartTable table(1);
    CPMenu menu(0);
    table.Select(kCPTableSelectLines, 2);
    table.BuildHeaderMenu(table.GetHeaderView(0), 7, menu);
    // The table view's own items (the separator between copy and export here) stay its own.
    table.HandleHeaderMenuChoice(table.GetHeaderView(0), 7, true, 2);
    table.HandleHeaderMenuChoice(table.GetHeaderView(0), 7, false, 5);
    EXPECT_TRUE(table.charts.empty());

    table.HandleHeaderMenuChoice(table.GetHeaderView(0), 7, true, 5);
    ASSERT_EQ(table.charts.size(), 1u);
    // Valid only until the next chart is recorded, since push_back may move the elements; the
    // later checks index the vector again.
    const ChartRequest& chart = table.charts[0];
    EXPECT_EQ(chart.owner, &table.module);
    EXPECT_EQ(chart.orientation, 0);
    EXPECT_EQ(chart.type, 0);
    EXPECT_EQ(chart.title, "Ligne 7");
    EXPECT_TRUE(chart.flag);

    table.Select(kCPTableSelectColumns, 3);
    // The menu is not rebuilt for the column header, so item 5 still counts from the build above.
    table.HandleHeaderMenuChoice(table.GetHeaderView(1), 3, true, 5);
    ASSERT_EQ(table.charts.size(), 2u);
    EXPECT_EQ(table.charts[1].orientation, 1);
    EXPECT_EQ(table.charts[1].title, "Colonne 3");

    // Cells, nothing, or a forbidden orientation: nothing happens.
    for (uint8_t kind : {kCPTableSelectCells, kCPTableSelectNone}) {
        table.Select(kind, 3);
        table.HandleHeaderMenuChoice(table.GetHeaderView(1), 3, true, 5);
    }
    table.Forbid(1);
    table.Select(kCPTableSelectColumns, 3);
    table.HandleHeaderMenuChoice(table.GetHeaderView(1), 3, true, 5);
    EXPECT_EQ(table.charts.size(), 2u);
}

// The chart type is the command's distance from 910: 912 gives 912 - 910 = 2, which GetChartType
// reports and the status marks.
TEST(GraphTableView, ChartTypeCommandsMarkTheirTypeAndOpenTheChart)
{
    ChartTable table(1);
    // Starting from true, the check for false below passes only if the status call has written
    // enabled.
    bool enabled = true, marked = true;
    // A cell: every chart command is off, and running one opens nothing.
    table.Select(kCPTableSelectCells, 2);
    for (CPCommandID command = 910; command <= 915; ++command) {
        ASSERT_TRUE(table.GetCommandStatus(command, enabled, marked)) << command;
        EXPECT_FALSE(enabled) << command;
    }
    table.DoCommand(911);
    EXPECT_TRUE(table.charts.empty());

    table.Select(kCPTableSelectColumns, 5);
    EXPECT_TRUE(table.DoCommand(912));
    for (CPCommandID command = 910; command <= 915; ++command) {
        // marked has to be written on each call: the true set for 912 must be false again at 913.
        table.GetCommandStatus(command, enabled, marked);
        EXPECT_TRUE(enabled) << command;
        EXPECT_EQ(marked, command == 912) << command;
    }
    ASSERT_EQ(table.charts.size(), 1u);
    EXPECT_EQ(table.charts[0].type, 2);
    EXPECT_EQ(table.charts[0].orientation, 1);
    EXPECT_EQ(table.charts[0].title, "Colonne 5");
    EXPECT_TRUE(table.charts[0].flag);
    EXPECT_EQ(table.GetChartType(), 2);

    // Other commands are the table view's: 903 for a line or column selection.
    EXPECT_TRUE(table.GetCommandStatus(903, enabled, marked));
    EXPECT_TRUE(enabled);
    EXPECT_FALSE(table.GetCommandStatus(904, enabled, marked));
}

// With lines forbidden, opening a line header falls back to the table's OpenRowHeaderItem, while a
// column header still opens a chart. Its flag is false on this path, where the menu and the
// commands gave true.
TEST(GraphTableView, AForbiddenOrientationKeepsTheTablesOwnAction)
{
    ChartTable table(1);
    table.Forbid(0);
    table.OpenHeaderItem(0, 2, false);
    EXPECT_EQ(table.table.ownActions, 1);
    EXPECT_TRUE(table.charts.empty());
    table.OpenHeaderItem(1, 2, false);
    ASSERT_EQ(table.charts.size(), 1u);
    EXPECT_FALSE(table.charts[0].flag);
    bool enabled = true, marked = false;
    table.Select(kCPTableSelectLines, 2);
    table.GetCommandStatus(910, enabled, marked);
    EXPECT_FALSE(enabled);
}
