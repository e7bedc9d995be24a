/*
 * Checks the table classes from the cell array up to the messages sent to listeners. Headers say
 * how many lines and columns there are, the table computes the cells and fills a cache from them,
 * and totals and running sums are read from that cache. The tests use small headers and tables
 * with public data, so they can change a count or a value and then tell the table about it.
 * Positions count from 1, with the Total and Cumul items after the regular ones.
 */
#include "tests/storage/MemoryResourceStorage.h"
#include "ui/tables/CPTable.h"
#include "ui/tables/CPTableArray.h"
#include "ui/tables/CPTableHeader.h"
#include "ui/tables/QLMTableBuffer.h"

#include "storage/CPHierarchicResourceIndex.h"
#include "storage/CPResourceSet.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace file_cp_table_model_test {

namespace {

// Turns a Pascal string into a std::string: the first byte is the length and the text follows it.
std::string Text(ConstStringPtr p) { return std::string(reinterpret_cast<const char*>(p + 1), p[0]); }

// A grid of 16-bit cells with a default of 99.
struct Grid {
    // Declared before the array because the array's constructor receives its address.
    int16_t fill = 99;
    CPTableArray array{sizeof(int16_t), &fill};

    void Shape(int16_t lines, int16_t columns)
    {
        for (int16_t c = 1; c <= columns; ++c)
            array.AddColumn();
        for (int16_t l = 1; l <= lines; ++l)
            array.AddLine();
        for (int16_t l = 1; l <= lines; ++l)
            for (int16_t c = 1; c <= columns; ++c) {
                const int16_t v = int16_t(l * 10 + c);
                array.SetCell(CPTableCell(l, c), &v);
            }
    }
    // Reads line by line, which is the order of the expected lists below.
    std::vector<int16_t> Cells() const
    {
        std::vector<int16_t> out;
        for (int16_t l = 1; l <= array.CountLines(); ++l)
            for (int16_t c = 1; c <= array.CountColumns(); ++c) {
                int16_t v = 0;
                array.GetCell(CPTableCell(l, c), &v);
                out.push_back(v);
            }
        return out;
    }
};

// Each case shapes a grid, applies one action and compares counts and cells; new cells must hold
// the default 99 and the old ones must keep their order.
TEST(TableArray, LinesAndColumnsMoveWholeAndOutsidePositionsAreRefused)
{
    struct Case {
        const char* name;
        int16_t lines, columns;
        std::function<void(CPTableArray&)> act;
        int16_t expectedLines, expectedColumns;
        std::vector<int16_t> cells;
    } cases[] = {
        {"a line and no column holds nothing", 0, 0, [](CPTableArray& a) { a.AddLine(); }, 1, 0, {}},
        {"then a column makes one default cell", 0, 0,
         [](CPTableArray& a) {
             a.AddLine();
             a.AddColumn();
         },
         1, 1, {99}},
        {"a line inserted first pushes the others down", 2, 3, [](CPTableArray& a) { a.InsertLine(1); }, 3, 3,
         {99, 99, 99, 11, 12, 13, 21, 22, 23}},
        {"removing it gives them back", 2, 3,
         [](CPTableArray& a) {
             a.InsertLine(1);
             a.RemoveLine(1);
         },
         2, 3, {11, 12, 13, 21, 22, 23}},
        {"a column inserted second in every line", 3, 2, [](CPTableArray& a) { a.InsertColumn(2); }, 3, 3,
         {11, 99, 12, 21, 99, 22, 31, 99, 32}},
        {"removing the first column of every line", 3, 2, [](CPTableArray& a) { a.RemoveColumn(1); }, 3, 1,
         {12, 22, 32}},
    };
    for (const Case& c : cases) {
        // A new grid for each case, so that no action sees the result of another.
        Grid grid;
        grid.Shape(c.lines, c.columns);
        c.act(grid.array);
        EXPECT_EQ(grid.array.CountLines(), c.expectedLines) << c.name;
        EXPECT_EQ(grid.array.CountColumns(), c.expectedColumns) << c.name;
        EXPECT_EQ(grid.array.GetCount(), uint32_t(c.expectedLines * c.expectedColumns)) << c.name;
        EXPECT_EQ(grid.Cells(), c.cells) << c.name;
    }
    Grid grid;
    grid.Shape(2, 3);
    // The 7 shows that a refused read leaves the caller's variable alone.
    int16_t v = 7;
    // One step past the end and position 0, each tried for the line and for the column.
    for (CPTableCell outside : {CPTableCell(3, 1), CPTableCell(1, 4), CPTableCell(0, 1), CPTableCell(1, 0)}) {
        EXPECT_FALSE(grid.array.GetCell(outside, &v)) << outside.first << "," << outside.second;
        EXPECT_FALSE(grid.array.SetCell(outside, &v));
    }
    EXPECT_EQ(v, 7);
    EXPECT_EQ(grid.Cells(), (std::vector<int16_t>{11, 12, 13, 21, 22, 23}));
}

// A header of n regular items titled "Lx", with Total and Cumul on demand.
class ListHeader : public CPTableHeader {
public:
    ListHeader(CPTable* table, bool row, int16_t n, bool total, bool cumul)
        : CPTableHeader(table, row), count(n), total(total), cumul(cumul)
    {
    }
    int16_t CountItems() override { return count; }
    bool HasTotal() override { return total; }
    bool HasCumul() override { return cumul; }
    // Indexes beyond the regular items go to the base class, which supplies Total and Cumul. When
    // title is set, all regular items share it.
    StringPtr GetItemTitle(int16_t index, StringPtr text, bool* extra, RGBColor* colour) override
    {
        if (index >= 1 && index <= count)
            return CPSetPString(text, title.empty() ? "L" + std::to_string(index) : title);
        return CPTableHeader::GetItemTitle(index, text, extra, colour);
    }
    // Public so that a test can change the layout; the table learns of it only through
    // HeaderChanged.
    int16_t count;
    bool total, cumul;
    std::string title;
};

// Cells (l, c) hold l-th line's value table[l - 1][c - 1] times the value line.
class ComputedTable : public CPTable {
public:
    ComputedTable() = default;
    // Counts each call, even one outside the values, so a test can tell a fill from a plain read.
    // Value line k holds k times the stored number.
    double ComputeCellValue(int16_t l, int16_t c, int16_t k, RGBColor*, uint8_t*, uint8_t*) override
    {
        ++computed;
        if (l < 1 || l > int16_t(values.size()) || c < 1 || c > int16_t(values[size_t(l - 1)].size()))
            return 0;
        return values[size_t(l - 1)][size_t(c - 1)] * k;
    }
    // k counts from 1; a value line without a name gives an empty text.
    void GetCellMarkText(int16_t k, StringPtr text, RGBColor*) override
    {
        CPSetPString(text, k <= int16_t(names.size()) ? names[size_t(k - 1)] : std::string());
    }
    std::vector<std::vector<double>> values;
    std::vector<std::string> names;
    int computed = 0;
};

struct Recorder : CPListener {
    void ListenToMessage(CPBroadcaster*, OSType code, int32_t sub, void*) override
    {
        // Other messages are ignored, so codes lists only what the table reported, in order.
        if (code == kCPTableMessage)
            codes.push_back(sub);
    }
    std::vector<int32_t> codes;
};

// Two lines of three columns, with Total and Cumul lines and a Total column. Both headers exist
// before the cache is set, so setting it fills it at once.
TEST(TableModel, TotalsAndRunningSumsAreDerivedFromTheCache)
{
    ComputedTable table;
    table.values = {{1, 2, 3}, {10, 20, 30}};
    ListHeader rows(&table, true, 2, true, true);
    ListHeader columns(&table, false, 3, true, false);
    QLMTableBuffer cache;
    table.SetCache(&cache);
    ASSERT_TRUE(table.IsCacheValid());
    auto at = [&](int16_t l, int16_t c) { return table.GetCellValue(l, c, 1, nullptr, nullptr, nullptr); };
    // Two items plus Total and Cumul make 4 lines; three items plus Total make 4 columns.
    EXPECT_EQ(table.GetRowInfo(), 4);
    EXPECT_EQ(table.GetColumnInfo(), 4);
    for (int16_t c = 1; c <= 3; ++c) {
        // The second value is the column's total: for column 2 it is 2 + 20 = 22, the same as the
        // cell in the Total line.
        EXPECT_EQ(table.GetCellSecondValue(c, 1, nullptr, nullptr, nullptr), 11.0 * c);
        EXPECT_EQ(at(3, c), 11.0 * c);
    }
    // The third value runs along the column totals 11, 22 and 33, giving 11, 33 and 66.
    EXPECT_EQ(table.GetCellThirdValue(1, 1, nullptr, nullptr, nullptr), 11);
    EXPECT_EQ(table.GetCellThirdValue(2, 1, nullptr, nullptr, nullptr), 33);
    EXPECT_EQ(table.GetCellThirdValue(3, 1, nullptr, nullptr, nullptr), 66);
    EXPECT_EQ(at(1, 4), 6);
    EXPECT_EQ(at(2, 4), 60);
    EXPECT_EQ(at(3, 4), 66);
    EXPECT_EQ(at(4, 4), 0) << "the Cumul line meets the Total column: not computed";
    // Each value line is summed on its own.
    EXPECT_EQ(table.GetCellValue(3, 4, 2, nullptr, nullptr, nullptr), 132);
    // Two lines, three columns and three value lines make 18 computations. All the reads above
    // added none, and the totals are not computed through this method.
    EXPECT_EQ(table.computed, 2 * 3 * 3);
}

// Filling needs a cache and both headers; until then, and again after InvalidateCache, every kind
// of value reads 0.
TEST(TableModel, ACacheThatIsNotValidReadsZeroUntilALineIsPrepared)
{
    ComputedTable table;
    table.values = {{5}};
    QLMTableBuffer cache;
    table.SetCache(&cache); // no header yet: nothing filled
    EXPECT_FALSE(table.IsCacheValid());
    ListHeader rows(&table, true, 1, true, true);
    EXPECT_EQ(table.GetCellValue(1, 1, 1, nullptr, nullptr, nullptr), 0);
    table.PrepareLine(1);
    EXPECT_FALSE(table.IsCacheValid()) << "no column header: FillCache does nothing";
    ListHeader columns(&table, false, 1, false, false);
    EXPECT_EQ(table.GetCellValue(1, 1, 1, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(table.GetCellSecondValue(1, 1, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(table.GetCellThirdValue(1, 1, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(table.computed, 0) << "reading never fills";
    // Choosing a current item is what fills the cache here, now that both headers exist.
    rows.SetCurrentItem(1);
    EXPECT_EQ(table.GetCellValue(1, 1, 1, nullptr, nullptr, nullptr), 5);
    EXPECT_EQ(table.GetCellSecondValue(1, 1, nullptr, nullptr, nullptr), 5);
    EXPECT_EQ(table.GetCellThirdValue(1, 1, nullptr, nullptr, nullptr), 5);
    // The cell still has its 5 in the table, but reads return to 0 because they do not compute it
    // again.
    table.InvalidateCache();
    EXPECT_EQ(table.GetCellValue(1, 1, 1, nullptr, nullptr, nullptr), 0);
}

// Shrinks the table from five lines to three and adds a Cumul line, with the same cache in use
// throughout.
TEST(TableModel, AfterShrinkingNoCellKeepsANumberOfTheFormerLayout)
{
    ComputedTable table;
    table.values = {{1, 2}, {3, 4}, {5, 6}, {7, 8}, {9, 10}};
    ListHeader rows(&table, true, 5, true, false);
    ListHeader columns(&table, false, 2, true, true);
    QLMTableBuffer cache;
    table.SetCache(&cache);
    ASSERT_EQ(cache.GetValue(CPTableCell(6, 3), 1), 55);
    // The former Total line becomes the Cumul line, where it meets the Total column.
    table.values = {{100, 200}, {300, 400}, {500, 600}};
    rows.count = 3;
    rows.cumul = true;
    table.HeaderChanged(&rows);
    ASSERT_EQ(cache.CountLines(), 5);
    ASSERT_EQ(cache.CountColumns(), 4);
    const double expected[5][4] = {
        {100, 200, 300, 300}, {300, 400, 700, 1000}, {500, 600, 1100, 2100}, {900, 1200, 2100, 0}, {900, 2100, 0, 0}};
    for (int16_t l = 1; l <= 5; ++l)
        for (int16_t c = 1; c <= 4; ++c)
            EXPECT_EQ(cache.GetValue(CPTableCell(l, c), 1), expected[l - 1][c - 1]) << l << "," << c;
}

// Numbers are shown with a comma and two decimals. 0.004 rounds to zero and is left blank, while
// -0.005 rounds away from zero to -0,01.
TEST(TableModel, TextsFormatsAndNames)
{
    ComputedTable table;
    table.values = {{0, 1234.5, 0.004, -0.005}};
    table.names = {"Engage", ""};
    ListHeader rows(&table, true, 1, false, false);
    ListHeader columns(&table, false, 4, false, false);
    Str255 text = {0};
    // 9 is only a marker, to see whether the call writes the alignment.
    uint8_t align = 9;
    table.GetCellText(1, 1, 1, text, nullptr, nullptr, &align);
    EXPECT_EQ(Text(text), "");
    EXPECT_EQ(align, 9) << "an empty cell keeps the caller's alignment";
    table.GetCellText(1, 2, 1, text, nullptr, nullptr, &align);
    EXPECT_EQ(Text(text), "1234,50");
    EXPECT_EQ(align, kCPTableAlignRight);
    // Rounded where it is shown: a value that shows as 0 shows nothing.
    table.GetCellText(1, 3, 1, text, nullptr, nullptr, nullptr);
    EXPECT_EQ(Text(text), "");
    table.GetCellText(1, 4, 1, text, nullptr, nullptr, nullptr);
    EXPECT_EQ(Text(text), "-0,01");
    // The mark is the first letter of the value line's name, or 0 when the name is empty.
    EXPECT_EQ(table.GetCellMarkChar(1, nullptr), 'E');
    EXPECT_EQ(table.GetCellMarkChar(2, nullptr), 0);
}

TEST(TableHeaders, ExtraItemsAndLabels)
{
    ComputedTable table;
    // Three value lines: one with a short name, one without a name, and one whose name cannot fit
    // beside a long title.
    table.names = {"Prevu", "", std::string(200, 'n')};
    ListHeader both(&table, true, 3, true, true);
    bool extra = false;
    Str255 text = {0};
    EXPECT_EQ(both.GetItemInfo(), 5);
    EXPECT_EQ(Text(both.GetItemTitle(4, text, &extra, nullptr)), "Total");
    EXPECT_TRUE(extra);
    // Reset so that the next call must set it itself.
    extra = false;
    EXPECT_EQ(Text(both.GetItemTitle(5, text, &extra, nullptr)), "Cumul");
    EXPECT_TRUE(extra);
    ListHeader totalOnly(&table, false, 2, true, false);
    ListHeader cumulOnly(&table, false, 2, false, true);
    // A header with only one of the two extra items puts it directly after the regular ones, so
    // item 3 is Total here and Cumul in the next line.
    EXPECT_EQ(Text(totalOnly.GetItemTitle(3, text, &extra, nullptr)), "Total");
    EXPECT_EQ(Text(cumulOnly.GetItemTitle(3, text, &extra, nullptr)), "Cumul");
    CPTableHeader bare(&table, false);
    CPSetPString(text, "kept");
    extra = false;
    // The bare header has no item 2 and leaves both the text and the flag as they were.
    bare.GetItemTitle(2, text, &extra, nullptr);
    EXPECT_EQ(Text(text), "kept");
    EXPECT_FALSE(extra);
    EXPECT_EQ(Text(both.GetItemLabel(2, 1, text, &extra, nullptr)), "L2 (Prevu)");
    EXPECT_EQ(Text(both.GetItemLabel(2, 2, text, &extra, nullptr)), "L2");
    both.title = std::string(200, 't');
    // Title and name of 200 bytes each, with the space and parentheses, would need 403 bytes; the
    // label is cut to 255.
    const std::string cut = Text(both.GetItemLabel(2, 3, text, &extra, nullptr));
    EXPECT_EQ(cut.size(), 255u);
    EXPECT_EQ(cut.back(), ')') << "the name keeps its parenthesis";
}

// Record 31 (and member 10) are drawn in red; the others have no colour.
struct ColouredSet : CPResourceSet {
    using CPResourceSet::CPResourceSet;
    // For records without a colour, out is not written, so the caller's colour stays.
    bool GetResourceColor(ResID id, CPRGBColor& out) override
    {
        if (id != 31 && id != 10)
            return false;
        out = CPRGBColor{0xFFFF, 0, 0};
        return true;
    }
};

// The header takes its items from the set: four records, then the item for no record, then Total.
// Adding a record must reach the listeners and the cache without a call from the test.
TEST(TableHeaders, ItemsOfAResourceSetFollowIt)
{
    MemoryResourceStorage storage;
    ColouredSet set(&storage, CPFourCC("CATE"), 0);
    for (ResID id : {30, 31, 32, 33}) {
        Str255 name = {0};
        CPSetPString(name, "R" + std::to_string(id));
        set.AddResource(id, name, nullptr, 0);
    }
    struct WithNone : CPResourceTableHeader {
        using CPResourceTableHeader::CPResourceTableHeader;
        bool HasNoneItem() override { return true; }
        bool HasTotal() override { return true; }
    };
    ComputedTable table;
    WithNone rows(&table, &set, true);
    ListHeader columns(&table, false, 1, false, false);
    QLMTableBuffer cache;
    table.SetCache(&cache);
    Str255 text = {0};
    bool extra = false;
    // The none item counts as a regular one: 4 + 1 = 5, and Total follows as item 6.
    EXPECT_EQ(rows.CountItems(), 5);
    EXPECT_EQ(Text(rows.GetItemTitle(2, text, &extra, nullptr)), "R31");
    // A colour that no record has, to show whether the call writes it.
    CPRGBColor colour{1, 2, 3};
    rows.GetItemTitle(1, text, &extra, &colour);
    EXPECT_EQ(colour, (CPRGBColor{1, 2, 3})) << "a record without colour leaves the title's";
    rows.GetItemTitle(2, text, &extra, &colour);
    EXPECT_EQ(colour, (CPRGBColor{0xFFFF, 0, 0}));
    EXPECT_EQ(Text(rows.GetItemTitle(5, text, &extra, nullptr)), "Non d\x8E" "fini");
    EXPECT_FALSE(extra);
    EXPECT_EQ(Text(rows.GetItemTitle(6, text, &extra, nullptr)), "Total");
    // Resource id 0 stands for the none item, in both directions; an id that is not in the set
    // gives index 0, which is no item.
    EXPECT_EQ(rows.GetItemIndex(0), 5);
    EXPECT_EQ(rows.GetItemId(5), 0);
    EXPECT_EQ(rows.GetItemId(3), 32);
    EXPECT_EQ(rows.GetItemIndex(33), 4);
    EXPECT_EQ(rows.GetItemIndex(99), 0);
    Recorder recorder;
    table.AddListener(&recorder);
    Str255 name = {0};
    CPSetPString(name, "R34");
    set.AddResource(34, name, nullptr, 0);
    ASSERT_FALSE(recorder.codes.empty());
    EXPECT_EQ(recorder.codes.back(), kCPTableRowItemsChanged);
    // Five records, the none item and Total make 7 lines.
    EXPECT_EQ(cache.CountLines(), 7) << "the table refilled its cache for the new record";
}

// The columns are the members of one group, chosen with SetGroup. Only a1 is placed under g1, so
// a2 has no index although it is in the member set.
TEST(TableHeaders, TheMembersOfAGroupOfAGroupedSet)
{
    MemoryResourceStorage storage;
    CPResourceSet store(&storage, CPFourCC("HIER"), -1);
    ColouredSet members(&storage, CPFourCC("ACCT"), 0);
    CPResourceSet groups(&storage, CPFourCC("CATE"), 0);
    auto add = [](CPResourceSet& set, ResID id, const char* n) {
        Str255 name = {0};
        CPSetPString(name, n);
        set.AddResource(id, name, nullptr, 0);
    };
    add(groups, 1, "g1");
    add(members, 10, "a1");
    add(members, 11, "a2");
    CPHierarchicResourceSet grouping(&storage, CPFourCC("CATE"), &store, 3, 0);
    grouping.SetLinkedSet(&members);
    grouping.MoveResource(3, 2); // a1 under g1
    ComputedTable table;
    CPSubResourceTableHeader columns(&table, &grouping, &members, false);
    ListHeader rows(&table, true, 1, false, false);
    columns.SetGroup(1);
    Str255 text = {0};
    bool extra = false;
    EXPECT_EQ(columns.CountItems(), 1);
    CPRGBColor colour;
    EXPECT_EQ(Text(columns.GetItemTitle(1, text, &extra, &colour)), "a1");
    EXPECT_EQ(colour, (CPRGBColor{0xFFFF, 0, 0})) << "a member takes its colour from the member set";
    EXPECT_EQ(columns.GetItemId(1), 10);
    EXPECT_EQ(columns.GetItemIndex(10), 1);
    EXPECT_EQ(columns.GetItemIndex(11), 0);
    columns.SetGroup(7);
    EXPECT_EQ(columns.CountItems(), 0) << "a group that names no record has no item";
    // Group 1 is chosen again before the recorder is attached, so this change is not among the
    // recorded messages.
    columns.SetGroup(1);
    Recorder recorder;
    table.AddListener(&recorder);
    // A record added to the grouping reaches the listeners as a change of the column header.
    add(grouping, 2, "g2");
    ASSERT_FALSE(recorder.codes.empty());
    EXPECT_EQ(recorder.codes.back(), kCPTableColumnHeaderChanged);
}

// Calls each change method in turn and compares the codes in order: row and column headers give 1
// and 2, their items 3 and 4, a cell 5 and the contents 6.
TEST(TableModel, ChangeMessagesSayWhichHeader)
{
    ComputedTable table, other;
    ListHeader rows(&table, true, 1, false, false);
    ListHeader columns(&table, false, 1, false, false);
    ListHeader foreign(&other, true, 1, false, false);
    QLMTableBuffer cache;
    table.SetCache(&cache);
    Recorder recorder;
    table.AddListener(&recorder);
    table.HeaderChanged(&rows);
    table.HeaderChanged(&columns);
    table.HeaderItemChanged(&rows);
    table.HeaderItemChanged(&columns);
    table.CellChanged(CPTableCell(1, 1));
    table.ContentsChanged();
    table.InvalidateCache();
    // Taken just before the call, because the refill for a header of another table shows only in
    // the number of computations.
    const int before = table.computed;
    table.HeaderChanged(&foreign);
    EXPECT_GT(table.computed, before) << "a foreign header still refills";
    EXPECT_EQ(recorder.codes, (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 6}));
}

TEST(TableBuffer, AThreeNumberCellIgnoresAFourthValueLine)
{
    QLMTableBuffer cache;
    cache.Resize(1, false, false, 1, false, false);
    cache.SetValue(CPTableCell(1, 1), 2, 7.5);
    cache.SetValue(CPTableCell(1, 1), 4, 9);
    EXPECT_EQ(cache.GetValue(CPTableCell(1, 1), 2), 7.5);
    EXPECT_EQ(cache.GetValue(CPTableCell(1, 1), 4), 0);
    EXPECT_EQ(cache.GetValue(CPTableCell(1, 1), 1), 0);
    EXPECT_EQ(cache.GetValue(CPTableCell(1, 1), 3), 0);
}

} // namespace

}  // namespace file_cp_table_model_test
