// The chart commands of a table view, over a table double, with Qt menus.
#include "ui/CPGraphTableView.h"
#include "ui/CPMenu.h"

#include "core/CPPString.h"
#include "core/CPUnicode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
struct ChartRequest {
    void* owner;
    int16_t orientation;
    CPGraphicType type;
    std::string title;
    bool flag;
};

// A table with its own contextual items, a selection and a recorded chart hook.
class ChartTable : public CPGraphTableView {
public:
    explicit ChartTable(int16_t ownItems) : CPGraphTableView(&module), own(ownItems) {}

    int16_t GetSelectionKind() const override { return kind; }
    int16_t GetFirstSelectedIndex() const override { return first; }
    void GetChartTitle(int16_t orientation, int16_t index, StringPtr out) override
    {
        CPUTF8StringToPString((orientation ? "Colonne " : "Ligne ") + std::to_string(index), out);
    }
    void OpenChart(void* owner, int16_t orientation, CPGraphicType type, ConstStringPtr title, bool flag) override
    {
        charts.push_back({owner, orientation, type, CPPStringToUTF8String(title), flag});
    }
    void Forbid(int16_t orientation) { (orientation ? fAllowOrientation1 : fAllowOrientation0) = false; }

    int module = 0;
    int16_t own;
    int16_t kind = kCPTableSelectionLines;
    int16_t first = 4;
    std::vector<ChartRequest> charts;
    std::vector<int16_t> ownChoices;
    int ownActions = 0;

protected:
    int16_t BuildTableContextMenu(CPMenu& menu) override
    {
        for (int16_t i = 0; i < own; ++i)
            menu.AppendItem(CPPString("Trier"), true, false, false);
        return own;
    }
    void DoTableContextMenuChoice(int16_t, bool, int16_t choice) override { ownChoices.push_back(choice); }
    void DoTableHeaderAction(int16_t, int16_t, bool) override { ++ownActions; }
};

std::string ItemText(const CPMenu& menu, int16_t item)
{
    Str255 text = {0};
    menu.GetItemText(item, text);
    return CPPStringToUTF8String(text);
}
} // namespace

TEST(GraphTableView, TheChartItemEndsTheContextMenu)
{
    struct Case {
        int16_t own;
        int16_t answered;
        int16_t count;
    };
    for (const Case& c : {Case{0, 1, 1}, Case{2, 4, 4}}) {
        ChartTable table(c.own);
        CPMenu menu(0);
        EXPECT_EQ(table.BuildContextMenu(menu), c.answered) << c.own;
        EXPECT_EQ(table.GetBaseMenuItemCount(), c.own);
        ASSERT_EQ(menu.CountItems(), c.count) << c.own;
        EXPECT_EQ(ItemText(menu, c.count), "Générer un graphique");
        if (c.own > 0) {
            EXPECT_EQ(ItemText(menu, c.own + 1), "");
        }
    }
}

TEST(GraphTableView, TheChartChoiceOpensAChartOfAnAllowedSelectionOnly)
{
    ChartTable table(2);
    CPMenu menu(0);
    table.BuildContextMenu(menu);
    // The table's own items stay its own.
    table.DoContextMenuChoice(7, true, 2);
    table.DoContextMenuChoice(7, false, 4);
    EXPECT_EQ(table.ownChoices, (std::vector<int16_t>{2, 4}));
    EXPECT_TRUE(table.charts.empty());

    table.DoContextMenuChoice(7, true, 4);
    ASSERT_EQ(table.charts.size(), 1u);
    const ChartRequest& chart = table.charts[0];
    EXPECT_EQ(chart.owner, &table.module);
    EXPECT_EQ(chart.orientation, 0);
    EXPECT_EQ(chart.type, 0);
    EXPECT_EQ(chart.title, "Ligne 7");
    EXPECT_TRUE(chart.flag);

    table.kind = kCPTableSelectionColumns;
    table.DoContextMenuChoice(3, true, 4);
    ASSERT_EQ(table.charts.size(), 2u);
    EXPECT_EQ(table.charts[1].orientation, 1);
    EXPECT_EQ(table.charts[1].title, "Colonne 3");

    // Cells, nothing, or a forbidden orientation: nothing happens.
    for (int16_t kind : {kCPTableSelectionCells, kCPTableSelectionNone}) {
        table.kind = kind;
        table.DoContextMenuChoice(3, true, 4);
    }
    table.Forbid(1);
    table.kind = kCPTableSelectionColumns;
    table.DoContextMenuChoice(3, true, 4);
    EXPECT_EQ(table.charts.size(), 2u);
    EXPECT_TRUE(table.ownChoices.size() == 2);
}

TEST(GraphTableView, ChartTypeCommandsMarkTheirTypeAndOpenTheChart)
{
    ChartTable table(0);
    bool enabled = true, marked = true;
    // A block of cells: every chart command is off, and running one opens nothing.
    table.kind = kCPTableSelectionCells;
    for (CPCommandID command = 910; command <= 915; ++command) {
        ASSERT_TRUE(table.GetCommandStatus(command, enabled, marked)) << command;
        EXPECT_FALSE(enabled) << command;
    }
    table.DoCommand(911);
    EXPECT_TRUE(table.charts.empty());

    table.kind = kCPTableSelectionColumns;
    table.first = 5;
    EXPECT_TRUE(table.DoCommand(912));
    for (CPCommandID command = 910; command <= 915; ++command) {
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

    // Other commands are the table's: 903 for a line or column selection.
    EXPECT_TRUE(table.GetCommandStatus(903, enabled, marked));
    EXPECT_TRUE(enabled);
    EXPECT_FALSE(table.GetCommandStatus(904, enabled, marked));
}

TEST(GraphTableView, AForbiddenOrientationKeepsTheTablesOwnAction)
{
    ChartTable table(0);
    table.Forbid(0);
    table.DoHeaderAction(0, 2, false);
    EXPECT_EQ(table.ownActions, 1);
    EXPECT_TRUE(table.charts.empty());
    table.DoHeaderAction(1, 2, false);
    ASSERT_EQ(table.charts.size(), 1u);
    EXPECT_FALSE(table.charts[0].flag);
    bool enabled = true, marked = false;
    table.kind = kCPTableSelectionLines;
    table.GetCommandStatus(910, enabled, marked);
    EXPECT_FALSE(enabled);
}
