/*
 * Drives a data viewer through its fixture and compares what it lists, selects, edits, deletes and
 * paginates with a small table of texts. The provider's item indexes count from 1 and follow its
 * own order, while the viewer keeps a list of those indexes in line order, which sorting and
 * searching rearrange. The peer's selection holds line numbers from 0, so a test often has to go
 * from line to index to text. A provider is attached and its lines loaded before the checks, and
 * later changes reach the viewer through the provider's broadcasts.
 */
#include "core/CPPString.h"
#include "storage/CPDataStructure.h"
#include "tests/core/CPTestAlerts.h"
#include "tests/ui/CPDataViewerTestSupport.h"

#include <gtest/gtest.h>

#include <array>

namespace file_cp_data_viewer_test {

namespace {

using Rows = std::vector<std::vector<std::string>>;

// One field a column, of the given types.
struct TypedColumns {
    // The order of the types is the order of the columns; the structure is built last because it
    // takes the finished field list and its count.
    explicit TypedColumns(std::vector<OSType> types)
    {
        for (OSType t : types)
            fields.push_back(CPSchemaField{CPFourCC("fld "), t, 0, 4, 4});
        structure = std::make_unique<CPDataStructure>(int16_t(fields.size()), fields);
    }
    std::vector<CPSchemaField> fields;
    std::unique_ptr<CPDataStructure> structure;
};

// Reads the provider's rows through the viewer's line order, so the result shows the order alone,
// not how cells are drawn. Each index in Lines() must still exist in the rows.
std::vector<std::string> Column(CPViewerFixture& f, CPTableProvider& p, int c)
{
    std::vector<std::string> out;
    for (uint32_t index : f.Lines())
        out.push_back(p.rows[index - 1][size_t(c - 1)]);
    return out;
}

} // namespace

TEST(DataViewer, ABareProviderShowsNothingAndAllowsNothing)
{
    CPViewerFixture f;
    CPDataViewerDataProvider bare;
    f.Attach(bare);
    EXPECT_TRUE(f.Lines().empty());
    for (uint32_t position = 1; position <= f.viewer.GetHeader().CountColumns(); ++position)
        EXPECT_LE(f.viewer.GetHeader().GetColumnId(position), 0); // the font item alone
    // Enabled is false both for a command the viewer does not answer and for one it answers as
    // disabled.
    for (CPCommandID c : {13, 14, 15, 500, 501, 950, 951, 952, 953, 954, 955, 958})
        EXPECT_FALSE(f.Enabled(c)) << c;
    // The starting values differ from the expected 1, 0 and false, so the check fails if
    // GetPageCount leaves one of them unset.
    int16_t across = 0, down = 5;
    bool flag = true;
    f.viewer.GetPageCount(Rect{0, 0, 700, 500}, across, down, flag);
    EXPECT_EQ(std::make_tuple(across, down, flag), std::make_tuple(int16_t(1), int16_t(0), false));
    // Without a provider the commands go to the printing part, which leaves 950 alone.
    CPViewerFixture none;
    bool enabled = false, marked = false;
    // The return value is checked here, not the enabled flag: false means that the command was not
    // handled.
    EXPECT_FALSE(none.viewer.GetCommandStatus(950, enabled, marked));
}

TEST(DataViewer, LinesSortByTypedColumnsThenBySecondaryThenByIndex)
{
    struct Case {
        const char* what;
        OSType type;
        std::vector<std::string> texts;
        bool ascending;
        std::vector<std::string> expected;
    } cases[] = {
        {"numbers with French decimals", kCPFieldNum, {"100,5", "9,5", "99,9", "10,2"}, true,
         {"9,5", "10,2", "99,9", "100,5"}},
        {"flags: Oui, Yes and 1 follow Non, nothing and 0", kCPFieldBool, {"Oui", "Non", "Yes", "", "1", "0"}, true,
         {"", "0", "Non", "1", "Oui", "Yes"}}, // ties as text
        {"dates by day, month and year", kCPFieldDate, {"03/02/2025", "15/01/2025", "01/12/2024"}, true,
         {"01/12/2024", "15/01/2025", "03/02/2025"}},
        {"integers as numbers", kCPFieldShrt, {"12", "-3", "100"}, false, {"100", "12", "-3"}},
        // Codes are unsigned: one beginning with a byte above 127 sorts last.
        {"four-character codes", kCPFieldCode, {"\xA5x", "AAAA", "zz"}, true, {"AAAA", "zz", "\xA5x"}},
        {"untyped fields as text", kCPFieldPStr, {"b", "c", "a"}, true, {"a", "b", "c"}},
    };
    for (const Case& c : cases) {
        CPViewerFixture f;
        Rows rows;
        // One row a text, so item index and position in the case's list agree.
        for (const std::string& t : c.texts)
            rows.push_back({t});
        CPTableProvider p({"Valeur"}, rows);
        TypedColumns types({c.type});
        f.Attach(p, types.structure.get());
        f.viewer.SetSortOrder(1, c.ascending, 0, true);
        EXPECT_EQ(Column(f, p, 1), c.expected) << c.what;
    }

    // Equal primary texts: the secondary column, then the index.
    CPViewerFixture f;
    CPTableProvider p({"Nom", "Ville"}, {{"B", "Lyon"}, {"A", "Paris"}, {"B", "Caen"}, {"B", "Caen"}, {"A", "Albi"}});
    f.Attach(p);
    f.viewer.SetSortOrder(1, true, 2, false);
    // The last argument is the direction of the secondary column. Under "A", Paris (2) comes
    // before Albi (5) as cities descend; under "B", Lyon (1) comes before the two Caen. Those tie
    // on both columns and fall back to the index, 3 then 4, which follows the primary's ascending
    // direction.
    EXPECT_EQ(f.Lines(), (std::vector<uint32_t>{2, 5, 1, 3, 4}));
    f.viewer.SetSortOrder(1, false, 0, false);
    // With no secondary column the index breaks the ties, and it descends with the primary: the
    // "B" items come as 4, 3, 1, then the "A" items as 5, 2.
    EXPECT_EQ(f.Lines(), (std::vector<uint32_t>{4, 3, 1, 5, 2}));
    // No column: the provider's order, reversed when descending.
    f.viewer.SetSortOrder(0, false, 0, true);
    EXPECT_EQ(f.Lines(), (std::vector<uint32_t>{5, 4, 3, 2, 1}));
}

TEST(DataViewer, TheHandKeptOrderIsTheProvidersOrderBeyondThreeDigits)
{
    CPViewerFixture f;
    // A thousand items are needed because the padded cells have three digits: compared as text,
    // "1000" would come before "999".
    CPTableProvider p({"Nom"}, Rows(1000, {"x"}));
    p.sortColumn = true;
    f.Attach(p);
    f.viewer.SetSortOrder(kCPDataSortColumn, true, 0, true);
    const std::vector<uint32_t> lines = f.Lines();
    // The vector counts from 0, so entry 998 is the 999th line.
    EXPECT_EQ(lines[998], 999u);
    EXPECT_EQ(lines[999], 1000u);
}

TEST(DataViewer, FindingKeepsItemsWhoseCellBeginsWithThePattern)
{
    struct Case {
        const char* pattern;
        std::vector<uint32_t> kept;
    } cases[] = {
        {"ecole", {1, 3}}, // case and accents aside
        {"", {1, 2, 3, 4}},
        {"paris", {2}},    // any column
        {"ecoles maternelles de la ville", {}},
    };
    for (const Case& c : cases) {
        CPViewerFixture f;
        // The first literal is split because a hexadecimal escape takes every hex digit that
        // follows, and the "c" of "cole" is one.
        CPTableProvider p({"Nom", "Ville"}, {{"\x83" "cole", "Lyon"}, {"Mairie", "Paris"}, {"ECOLE B", ""}, {"", ""}});
        f.Attach(p);
        Str255 pattern;
        f.viewer.FindText(CPSetPString(pattern, c.pattern));
        EXPECT_EQ(f.Lines(), c.kept) << c.pattern;
        // The list peer's row count has to shrink with the search, or the list would offer lines
        // that have no item.
        EXPECT_EQ(f.peer.lines, int32_t(c.kept.size())) << c.pattern;
        // 958 is enabled only while the search leaves something out: one item kept of four enables
        // it, and the empty pattern, which keeps all four, does not.
        EXPECT_EQ(f.Enabled(958), c.kept.size() < 4) << c.pattern;
        // It brings back all the items, and does no harm when nothing was left out.
        f.viewer.DoCommand(958);
        EXPECT_EQ(f.Lines().size(), 4u) << c.pattern;
    }
}

TEST(DataViewer, AddedItemsLandAtTheirSortedPlaceAndDeletedOnesRenumberTheLines)
{
    CPViewerFixture f;
    CPTableProvider p({"Nom"}, {{"d"}, {"b"}, {"f"}});
    f.Attach(p);
    f.viewer.SetSortOrder(1, true, 0, true);
    f.peer.selected = {2}; // "f"
    p.pending = {"c"};
    p.addAt = 2;
    // The rows become d, c, b, f: "f" passes from index 3 to 4, and the selection has to follow
    // the item, not the number.
    p.AddItem();
    EXPECT_EQ(Column(f, p, 1), (std::vector<std::string>{"b", "c", "d", "f"}));
    EXPECT_EQ(f.Selected(), (std::vector<uint32_t>{4})); // still "f", renumbered
    EXPECT_EQ(f.peer.lines, 4);
    // During "Nouveau…" the new line alone is selected.
    p.pending = {"a"};
    // 0 adds at the end, so "a" becomes item 5 while its sorted place is the first line.
    p.addAt = 0;
    f.viewer.DoCommand(950);
    EXPECT_EQ(Column(f, p, 1).front(), "a");
    EXPECT_EQ(f.Selected(), (std::vector<uint32_t>{5}));

    // A deletion keeps the other selected items; through 952 nothing stays selected.
    f.peer.selected = {0, 4}; // "a" (5) and "f" (4)
    p.Remove(2);              // "c"
    EXPECT_EQ(Column(f, p, 1), (std::vector<std::string>{"a", "b", "d", "f"}));
    // Once item 2 is gone the rows are d, b, f, a. Line order puts "a" (4) before "f" (3).
    EXPECT_EQ(f.Selected(), (std::vector<uint32_t>{4, 3}));
    CPRecordingPresenter alerts;
    f.viewer.DoCommand(952);
    // Item 4 is deleted first, which leaves index 3 still pointing at "f"; the lower one first
    // would have shifted the other.
    EXPECT_EQ(p.deleted, (std::vector<int32_t>{4, 3}));
    EXPECT_TRUE(f.peer.selected.empty());
    EXPECT_EQ(Column(f, p, 1), (std::vector<std::string>{"b", "d"}));
    // Cancelled, nothing goes.
    alerts.answer = false;
    f.peer.selected = {0};
    f.viewer.DoCommand(952);
    EXPECT_EQ(p.rows.size(), 2u);

    // A deleted item that the search left out still renumbers the lines above it.
    Str255 pattern;
    f.viewer.FindText(CPSetPString(pattern, "b"));
    // Only "b" (2) is listed when "d" (1) goes, so no line disappears but the remaining one must
    // now name item 1.
    p.Remove(1);
    EXPECT_EQ(f.Lines(), (std::vector<uint32_t>{1}));
}

TEST(DataViewer, ItemsReplacedByTheProviderAreLoadedAgainAtOnce)
{
    CPViewerFixture f;
    CPTableProvider p({"Nom"}, {{"a"}});
    // Attached, not yet loaded: the list has its rows, which show nothing.
    f.viewer.AttachProvider(&p, false);
    EXPECT_EQ(f.peer.lines, 1);
    Str255 text = {0};
    f.list.PrepareLine(1);
    // The item exists, yet its cell stays empty until LoadLines has run.
    f.list.GetCellText(1, 1, text);
    EXPECT_EQ(text[0], 0);
    EXPECT_TRUE(f.list.ClickLine(0, Point{5, 5}, false, 0));
    f.Attach(p);
    // LoadLines is not called here; the provider's message alone has to bring in the new rows.
    p.Replace({{"x"}, {"y"}, {"z"}});
    EXPECT_EQ(f.Lines(), (std::vector<uint32_t>{1, 2, 3}));
    EXPECT_EQ(f.peer.lines, 3);
}

TEST(DataViewer, EditStopsAtTheFirstRefusalAndKeysRunTheirCommands)
{
    CPViewerFixture f;
    CPTableProvider p({"Nom"}, {{"a"}, {"b"}, {"c"}});
    f.Attach(p);
    f.peer.selected = {0, 2};
    p.editAnswer = false;
    EXPECT_FALSE(f.viewer.EditSelectedItems());
    EXPECT_EQ(p.edited, (std::vector<int32_t>{1}));
    p.editAnswer = true;
    p.edited.clear();
    struct Case {
        int16_t key;
        bool viewerAnswer, listAnswer;
        size_t edits, deletes;
    } cases[] = {
        {3, true, false, 2, 0},  // Enter
        {13, true, false, 2, 0}, // Return, the key left to others by the list
        {8, true, true, 0, 2},   // Backspace
        {'a', false, false, 0, 0},
    };
    CPRecordingPresenter alerts;
    // The answer is set before the loop because the Backspace case asks for a confirmation from
    // both the viewer and the list.
    alerts.answer = false; // the deletions stop at the confirmation
    for (const Case& c : cases) {
        p.edited.clear();
        EXPECT_EQ(f.viewer.HandleKey(c.key), c.viewerAnswer) << c.key;
        // A false answer does not mean that the list did nothing: for Enter and Return it runs the
        // edit and still passes the key on.
        EXPECT_EQ(f.list.HandleKey(c.key, 0), c.listAnswer) << c.key;
        // The key goes to the viewer and then to the list, and each edits both selected items: 2 x
        // 2 = 4 for Enter.
        EXPECT_EQ(p.edited.size(), 2 * c.edits) << c.key;
    }
    // One question from the viewer and one from the list, both for Backspace.
    EXPECT_EQ(alerts.asked.size(), 2u);
    // Nothing selected: nothing runs.
    f.peer.selected.clear();
    p.edited.clear();
    f.viewer.HandleKey(13);
    EXPECT_TRUE(p.edited.empty());
}

namespace {

// Fixes the number of lines on a page so that the page breaks can be checked without depending on
// fonts or paper.
class FiveLinesAPage : public CPDataViewer {
public:
    void LayoutPage(const Rect& page, CPDataViewerPageLayout& layout) override
    {
        // The base class fills in the whole layout, linesPerPage included, so the override must
        // come after it.
        CPDataViewer::LayoutPage(page, layout);
        layout.linesPerPage = perPage;
    }
    int16_t perPage = 5;
};

} // namespace

TEST(DataViewer, LinesArePaginatedByThePagesRoomAndAPageHoldsOneLineAtLeast)
{
    struct Case {
        int lines;
        int16_t perPage;
        std::vector<std::pair<int, int>> pages;
    } cases[] = {
        {10, 5, {{1, 5}, {6, 10}}},
        {11, 5, {{1, 5}, {6, 10}, {11, 11}}},
        {2, 0, {{1, 1}, {2, 2}}},
        {0, 5, {}},
    };
    for (const Case& c : cases) {
        // Declared before the list view, whose peer comes from the factory.
        CPFormRecordingFactory factory;
        FiveLinesAPage viewer;
        viewer.perPage = c.perPage;
        CPDataViewerListView list(viewer, nullptr, nullptr, 1, 0, 0, 300, 200, 0);
        CPTableProvider p({"Nom"}, Rows(size_t(c.lines), {"x"}));
        viewer.AttachProvider(&p, false);
        viewer.LoadLines();
        int16_t across = 0, down = 0;
        bool flag = true;
        // The pages are worked out by this call, so the page infos are read only after it.
        viewer.GetPageCount(Rect{0, 0, 700, 500}, across, down, flag);
        std::vector<std::pair<int, int>> pages;
        for (uint32_t i = 1; i <= viewer.GetPageInfos().GetCount(); ++i) {
            CPDataViewerPageInfos infos;
            viewer.GetPageInfos().GetItem(i, infos);
            pages.emplace_back(infos.firstLine, infos.lastLine);
        }
        EXPECT_EQ(pages, c.pages) << c.lines << " at " << c.perPage;
        EXPECT_EQ(down, int16_t(c.pages.size()));
    }
    // The page's own geometry: lines 10 % taller than on screen, under the titles.
    CPViewerFixture f;
    f.peer.lineHeight = 16;
    CPDataViewerPageLayout layout(Rect{0, 0, 400, 300});
    f.viewer.LayoutPage(Rect{0, 0, 400, 300}, layout);
    // 16 x 1.1 is 17.6, cut to 17.
    EXPECT_EQ(layout.lineHeight, 17);
    EXPECT_EQ(layout.titleTop, 5);
    EXPECT_EQ(layout.titleBottom, 5 + 18);
    // A Rect is top, left, bottom, right, so this page is 400 high: 361 / 17 gives 21 whole lines.
    EXPECT_EQ(layout.linesPerPage, (401 - 22 - 18) / 17);
}

}  // namespace file_cp_data_viewer_test
