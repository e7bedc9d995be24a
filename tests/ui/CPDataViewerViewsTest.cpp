/*
 * Checks the parts around the viewer's lines: the bottom count, the drawn cells, the header with
 * its pop-up menu, clicks and printed pages. Drawing goes to a recording environment, whose calls
 * are then compared, and menu choices are set in advance on the scripted menu peer before the
 * click that opens the menu. The views read the viewer's state when they draw or are clicked, so
 * each test first attaches a provider and sets the order, selection or font that it needs.
 */
#include "core/CPPString.h"
#include "core/CPUnicode.h"
#include "tests/ui/CPDataViewerTestSupport.h"
#include "tests/ui/CPRecordingGraphicEnv.h"
#include "ui/CPGraphicContextBuilder.h"
#include "ui/CPPlatformValues.h"
#include "ui/dataviewer/CPDataViewerHeader.h"

#include <gtest/gtest.h>

#include <cmath>

namespace file_cp_data_viewer_views_test {

namespace {

// Rows "r1", "r2" and so on, so that a drawn text tells which item it came from.
std::vector<std::vector<std::string>> Numbered(size_t count)
{
    std::vector<std::vector<std::string>> rows;
    for (size_t i = 0; i < count; ++i)
        rows.push_back({"r" + std::to_string(i + 1), "x"});
    return rows;
}

} // namespace

TEST(DataViewerViews, TheBottomViewCountsLinesAndSelectedItems)
{
    struct Case {
        size_t lines;
        // Line numbers counted from 0, as the list peer holds them.
        std::set<int32_t> selected;
        const char* text;
    } cases[] = {
        {0, {}, "0 ligne, 0 sélectionnée"},
        {1, {0}, "1 ligne, 1 sélectionnée"},
        {2, {}, "2 lignes, 0 sélectionnée(s)"},
        {3, {0, 2}, "3 lignes, 2 sélectionnée(s)"},
    };
    for (const Case& c : cases) {
        CPViewerFixture f;
        CPDataViewerBottomView bottom(f.viewer, nullptr, nullptr, 2, 0, 200, 300, 20, 0);
        CPTableProvider p({"Nom"}, Numbered(c.lines));
        f.Attach(p);
        // Set straight on the peer after the lines are loaded, with no notice to the bottom view,
        // so the count has to be taken when it draws.
        f.peer.selected = c.selected;
        CPRecordingGraphicEnv env(Rect{0, 0, 20, 300});
        bottom.Draw(env, Rect{0, 0, 20, 300});
        // The no-break space of the string list before "(s)" is not there; only the words matter.
        ASSERT_EQ(env.Texts().size(), 1u) << c.lines;
        // Both 0 and 1 line take the singular form; from 2 on, the plural with "(s)" is used
        // whatever the number selected.
        EXPECT_EQ(env.Texts()[0], c.text) << c.lines;
    }
}

TEST(DataViewerViews, TheSortBoxesAndLineMovesFollowTheHandKeptOrder)
{
    struct Case {
        CPListHeaderColumnID column;
        bool ascending;
        // The darker grey goes with the one order in which lines can be moved: ascending on the
        // sort column.
        uint16_t grey;
        bool moves;
    } cases[] = {
        {kCPDataSortColumn, true, 0x9999, true},
        {kCPDataSortColumn, false, 0xDDDD, false},
        {1, true, 0xDDDD, false},
        {0, true, 0xDDDD, false},
    };
    for (const Case& c : cases) {
        CPViewerFixture f;
        CPTableProvider p({"Nom"}, Numbered(12));
        p.sortColumn = true;
        f.Attach(p);
        f.viewer.SetSortOrder(c.column, c.ascending, 0, true);
        CPRecordingGraphicEnv env(Rect{0, 0, 100, 300});
        f.list.DrawCell(env, 7, kCPDataSortColumn, Rect{0, 0, 18, 40}, 0, false);
        const auto boxes = env.Only("fill round");
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].color.red, c.grey) << c.column << c.ascending;
        // The number is drawn as the cell reads, with the provider's leading zeros, in white.
        Str255 read;
        f.list.GetCellText(7, kCPDataSortColumn, read);
        ASSERT_EQ(CPPStringView(read).substr(0, 1), "0");
        const auto texts = env.Only("text");
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0].text, CPPStringView(read));
        EXPECT_EQ(texts[0].color.red, 0xFFFF);
        CPScopedBeeps beeps;
        // In the ascending hand-kept order, line and item numbers agree, so the provider receives
        // 2 and 5 unchanged. In the other orders the move stops at one beep and the provider is
        // not asked.
        f.list.MoveLine(2, 5);
        EXPECT_EQ(beeps.count, c.moves ? 0 : 1);
        EXPECT_EQ(p.moved, (c.moves ? std::vector<int32_t>{2, 5} : std::vector<int32_t>{}));
    }
}

TEST(DataViewerViews, TheHeaderTakesTheProvidersColumnsAndTheListFont)
{
    CPMenuRecordingFactory factory;
    // The order matters further down: the fonts menu's second item is expected to be "Monaco".
    factory.families = {"Lucida Grande", "Monaco"};
    CPPreloadFonts();
    CPDataViewer viewer;
    CPDataViewerListView list(viewer, nullptr, nullptr, 1, 0, 0, 300, 200, 0);
    // A provider without columns still applies the font: Lucida Grande, 11.
    CPDataViewerDataProvider bare;
    viewer.AttachProvider(&bare, false);
    Str255 name;
    CPGetFontName(viewer.GetFontId(), name);
    EXPECT_EQ(CPPStringView(name), "Lucida Grande");
    EXPECT_EQ(viewer.GetFontSize(), 11);
    // The line is 5 higher than the font size here, 11 giving 16, as it is after the change to 14,
    // which gives 19.
    EXPECT_EQ(factory.lastList->lineHeight, 16);

    // Column 2 is untitled and 3 does not exist for the provider.
    struct Gappy : CPTableProvider {
        bool GetColumnInfo(CPListHeaderColumnID id, CPDataColumnInfo& info) override
        {
            if (id == 3)
                return false;
            // The base class writes the title, so the blank for column 2 has to come after it. The
            // answer stays true: an untitled column exists, whereas column 3 does not.
            CPTableProvider::GetColumnInfo(id, info);
            if (id == 2)
                info.title[0] = 0;
            return true;
        }
    } p;
    p.titles = {"Nom", "-", "Absent", "Ville"};
    viewer.AttachProvider(&p, false);
    std::vector<CPListHeaderColumnID> ids;
    for (uint32_t i = 1; i <= viewer.GetHeader().CountColumns(); ++i)
        if (viewer.GetHeader().GetColumnId(i) > 0)
            ids.push_back(viewer.GetHeader().GetColumnId(i));
    EXPECT_EQ(ids, (std::vector<CPListHeaderColumnID>{1, 2, 4}));

    // The pop-up lists titled columns only; choosing its second item hides "Ville".
    CPDataViewerDisplayView display(viewer, 3);
    // Header positions and column ids differ, here because column 3 was left out, so the position
    // is looked up from the id.
    const uint32_t ville = viewer.GetHeader().FindColumn(4);
    ASSERT_TRUE(viewer.GetHeader().IsColumnVisible(ville));
    // The choice must be set before Click, which returns only after the menu has answered. The
    // first number is the position in the pop-up; the other two stay 0 when no sub-menu is
    // involved.
    CPScriptedMenuPeer::next = CPMenuChoice{2, 0, 0};
    CPRecordingGraphicEnv env(Rect{0, 0, 16, 16});
    display.Click(env, Point{1, 1}, 0, 1, 0);
    std::vector<std::string> shown;
    for (const auto& item : CPScriptedMenuPeer::lastShown)
        shown.push_back(item.separator ? "-" : item.text);
    EXPECT_EQ(shown, (std::vector<std::string>{"Nom", "Ville", "-", "Police", "Taille", "-",
                                               "Présentation d'origine"}));
    // "Ville" was visible when the menu opened, so its copy is checked although the choice has
    // hidden the column since.
    EXPECT_TRUE(CPScriptedMenuPeer::lastShown[1].checked);
    EXPECT_FALSE(viewer.GetHeader().IsColumnVisible(ville));

    // Size 14 from the sizes menu: lines of 19; a font by its name.
    int16_t fourteen = 0;
    // The position of "14" is looked up, so the test does not depend on which sizes the menu
    // lists.
    ASSERT_TRUE(display.GetSizesMenu().FindItemByText(CPPString("14"), fourteen));
    // Separators count as positions: "Nom" 1, "Ville" 2, a separator 3, "Police" 4, "Taille" 5, a
    // separator 6 and "Présentation d'origine" 7. The sub-menu's id and the item within it follow.
    CPScriptedMenuPeer::next = CPMenuChoice{5, kCPSizesMenuId, fourteen};
    display.Click(env, Point{1, 1}, 0, 1, 0);
    EXPECT_EQ(viewer.GetFontSize(), 14);
    EXPECT_EQ(factory.lastList->lineHeight, 19);
    CPScriptedMenuPeer::next = CPMenuChoice{4, kCPFontsMenuId, 2};
    display.Click(env, Point{1, 1}, 0, 1, 0);
    CPGetFontName(viewer.GetFontId(), name);
    EXPECT_EQ(CPPStringView(name), "Monaco");

    // "Présentation d'origine" rebuilds the columns with their defaults.
    CPScriptedMenuPeer::next = CPMenuChoice{7, 0, 0};
    display.Click(env, Point{1, 1}, 0, 1, 0);
    // Looked up again, as a position found before the columns were rebuilt need not hold.
    EXPECT_TRUE(viewer.GetHeader().IsColumnVisible(viewer.GetHeader().FindColumn(4)));
}

TEST(DataViewerViews, ClicksGoToTheProviderBeforeTheEditDialog)
{
    struct Clicks : CPTableProvider {
        // Claims the click for one item only; takes at 0 matches none, since indexes start at 1.
        bool ClickItem(int32_t index, Point, bool, uint16_t) override { return index == takes; }
        int32_t takes = 0;
    };
    CPViewerFixture f;
    Clicks p;
    p.titles = {"Nom"};
    p.rows = {{"a"}, {"b"}};
    f.Attach(p);
    f.peer.selected = {1};
    p.takes = 2;
    f.list.ClickLine(1, Point{20, 5}, true, 0);
    EXPECT_TRUE(p.edited.empty());
    p.takes = 0;
    EXPECT_TRUE(f.list.ClickLine(1, Point{20, 5}, true, 0)); // the table selects
    EXPECT_EQ(p.edited, (std::vector<int32_t>{2}));
    EXPECT_FALSE(f.list.ClickLine(5, Point{90, 5}, false, 0)); // below the last line
}

TEST(DataViewerViews, APrintedPageDrawsItsLinesAtThePrintHeightTwoPointsLower)
{
    CPViewerFixture f;
    CPTableProvider p({"Nom"}, Numbered(30));
    f.Attach(p);
    // Set before GetPageCount, which derives the print height and the page breaks from it.
    f.peer.lineHeight = 16;
    int16_t across = 0, down = 0;
    bool flag = false;
    const Rect page{0, 0, 200, 300};
    f.viewer.GetPageCount(page, across, down, flag);
    ASSERT_GE(down, 2);
    CPDataViewerPageInfos second;
    f.viewer.GetPageInfos().GetItem(2, second);
    CPRecordingGraphicEnv env(page);
    CPPrintPage printPage(&env);
    printPage.number = 2;
    f.viewer.DrawPage(nullptr, &printPage, &env, page);
    std::vector<std::string> texts = env.Texts();
    // The titles first, then the page's lines.
    ASSERT_EQ(texts.size(), size_t(1 + second.lastLine - second.firstLine + 1));
    EXPECT_EQ(texts[1], "r" + std::to_string(second.firstLine));
    EXPECT_EQ(texts.back(), "r" + std::to_string(second.lastLine));
    const auto lines = env.Only("text");
    // Entry 0 is the title, so 1 and 2 are neighbouring lines. The absolute value makes the check
    // independent of which way the y axis runs.
    EXPECT_NEAR(std::abs(lines[2].from.y - lines[1].from.y), second.lineHeight, 0.01);
    // A page past the last draws nothing.
    CPRecordingGraphicEnv none(page);
    // A fresh environment is used for this page, so that an empty call list can only mean that
    // nothing was drawn.
    printPage.number = int16_t(down + 1);
    f.viewer.DrawPage(nullptr, &printPage, &none, page);
    EXPECT_TRUE(none.calls.empty());
}

}  // namespace file_cp_data_viewer_views_test
