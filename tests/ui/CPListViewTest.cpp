/*
 * Checks the column naming function, a header model without a view, and a bare list view's command
 * handling. The header and list tests attach the same recording listener and compare everything it
 * heard, in order, so a missing, extra or reordered message fails them.
 */
#include "core/CPPString.h"
#include "tests/ui/CPRecordingPeers.h"
#include "ui/CPControl.h"
#include "ui/lists/CPListWithHeaderView.h"

#include <gtest/gtest.h>

namespace {

TEST(ListColumnName, ShortTitlesTakeTheBracketsOrDropTheRemark)
{
    // Brackets win over parentheses: "Solde (fin) [S]" gives "S", not "Solde". Without brackets
    // the remark goes, along with the spaces around the name, and with shortTitles false the title
    // comes back whole.
    struct Case {
        const char* title;
        bool shortTitles;
        const char* name;
    } cases[] = {
        {"Montant [Mt]", true, "Mt"},
        {"Libellé (banque)", true, "Libellé"},
        {"  Tiers  (nom)", true, "Tiers"},
        {"Montant [Mt]", false, "Montant [Mt]"},
        {"Libellé (banque)", false, "Libellé (banque)"},
        {"Date", true, "Date"},
        {"Solde (fin) [S]", true, "S"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CPListColumnName(c.title, c.shortTitles), c.name) << c.title;
}

class Listener : public CPListener {
public:
    void ListenToMessage(CPBroadcaster*, OSType code, int32_t subCode, void*) override
    {
        heard.push_back({code, subCode});
    }
    std::vector<std::pair<OSType, int32_t>> heard;
};

// wantedWidth is left unset here, so a later value in it comes from the header.
CPListHeaderItem Column(int16_t id, uint16_t width, bool visible = true)
{
    CPListHeaderItem item;
    item.columnId = id;
    item.width = width;
    item.visible = visible;
    return item;
}

class PlainHeader : public CPListHeader {
public:
    CPListView* GetListView() const override { return nullptr; }
};

TEST(ListHeader, WidthsMovesAndPositions)
{
    PlainHeader header;
    for (int16_t id : {10, 20, 30})
        header.GetItems().AddItem(Column(id, 50, id != 20));
    // Attached after the columns are added, so the list expected at the end covers just the calls
    // below.
    Listener listener;
    header.AddListener(&listener);
    // Positions are 1-based and count the hidden column 20; 0 means not found.
    EXPECT_EQ(header.FindColumn(30), 3u);
    EXPECT_EQ(header.FindColumn(99), 0u);
    // The hidden column takes no room.
    EXPECT_EQ(header.ColumnAtX(60), 3u);
    // Past the last column the answer is the count plus one, here 3 + 1.
    EXPECT_EQ(header.ColumnAtX(500), 4u);
    header.SetColumnWidth(1, 80);
    CPListHeaderItem item;
    header.GetItems().GetItem(1, item);
    EXPECT_EQ(item.width, 80);
    EXPECT_EQ(item.wantedWidth, 80);
    header.MoveColumn(3, 1);
    header.GetItems().GetItem(1, item);
    EXPECT_EQ(item.columnId, 30);
    EXPECT_EQ(listener.heard, (std::vector<std::pair<OSType, int32_t>>{{kCPListHeaderMessage, 3},
                                                                       {kCPListHeaderMessage, 8},
                                                                       {kCPListHeaderMessage, 4},
                                                                       {kCPListHeaderMessage, 8}}));
}

TEST(ListView, SelectAllIsTheListsOwnCommand)
{
    // Declared before the list, so it exists during the list's construction and outlives it.
    CPRecordingFactory factory;
    struct PlainList : CPListView {
        PlainList() : CPListView(nullptr, nullptr, 1, 0, 0, 100, 100, 0) {}
        void LineChanged(int32_t) override {}
    } list;
    // Both start opposite to the expected values, so the checks fail unless GetCommandStatus
    // writes them.
    bool enabled = false, marked = true;
    EXPECT_TRUE(list.GetCommandStatus(16, enabled, marked));
    EXPECT_TRUE(enabled);
    EXPECT_FALSE(marked);
    EXPECT_FALSE(list.GetCommandStatus(15, enabled, marked));
    Listener listener;
    list.CPListView::AddListener(&listener);
    EXPECT_TRUE(list.DoCommand(16));
    EXPECT_FALSE(list.DoCommand(17));
    // One message in all: the refused command 17 adds none.
    EXPECT_EQ(listener.heard, (std::vector<std::pair<OSType, int32_t>>{{kCPCommandsChanged, 1}}));
}

} // namespace
