/*
 * Tests a CPTableView from its selection to its Qt peer: settings, menus, clicks, drawing, text
 * copies, exports, printed pages, keys, accessibility and the charts made from it. Most tests
 * build a Sheet, which joins a TextTable of strings to titled headers and a view, act on the view,
 * and then read what the table recorded, what a recording graphic environment drew or what Qt's
 * accessibility reports. The chart test uses a RecordTable instead, whose lines follow a set of
 * records. Lines, columns and value lines count from 1 in the table's own calls and from 0 in
 * Qt's.
 */
#include "tests/records/QLMTestFilePanels.h"
#include "tests/ui/CPRecordingGraphicEnv.h"
#include "tests/ui/platform/CPPDFProbes.h"
#include "tests/ui/platform/CPQtMenuProbe.h"
#include "ui/CPPrintHandler.h"
#include "ui/platform/CPQtPrintInfo.h"
#include "ui/platform/CocoaTableViewController.h"
#include "tests/storage/MemoryResourceStorage.h"
#include "ui/tables/CPTableGraph.h"
#include "tests/ui/CPTestTableHeaders.h"
#include "ui/tables/QLMTableBuffer.h"
#include "ui/tables/CPTableView.h"

#include "core/CPAtomicFile.h"
#include "core/CPFilePath.h"
#include "core/CPPlatformUtils.h"
#include "storage/CPHandleStream.h"
#include "storage/CPSortableResourceIndex.h"
#include "storage/CPTabCrStream.h"

#include <QAccessible>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QImage>
#include <QTest>
#include <QScrollBar>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace file_cp_qt_table_view_test {

namespace {

// A Str255 holds its length in the first byte and its characters after it, with no terminator to
// rely on.
std::string Text(ConstStringPtr p) { return std::string(reinterpret_cast<const char*>(p + 1), p[0]); }

// Counts its live instances in the table's viewers, so a test can tell whether the view deleted
// the one it was given.
struct Viewer : CPCellViewer {
    explicit Viewer(int* alive) : alive(alive) { ++*alive; }
    ~Viewer() override { --*alive; }
    int* alive;
};

// Cells give the texts of a grid; value line k > 1 gives the text with k appended.
class TextTable : public CPTable {
public:
    void GetCellText(int16_t l, int16_t c, int16_t k, StringPtr text, RGBColor*, uint8_t*, uint8_t* align) override
    {
        text[0] = 0;
        if (l >= 1 && l <= int16_t(cells.size()) && c >= 1 && c <= int16_t(cells[size_t(l - 1)].size()))
            CPSetPString(text, cells[size_t(l - 1)][size_t(c - 1)] + (k > 1 ? std::to_string(k) : ""));
        if (align)
            *align = kCPTableAlignRight;
    }
    // A value line past the names gets an empty name.
    void GetCellMarkText(int16_t k, StringPtr text, RGBColor*) override
    {
        CPSetPString(text, k <= int16_t(names.size()) ? names[size_t(k - 1)] : std::string());
    }
    // The opening is recorded even when no viewer is returned, so opened tells what was asked for
    // and withDetail only what is answered. The caller becomes the owner of the viewer.
    CPCellViewer* GetCellViewer(int16_t l, int16_t c, int16_t k, bool) override
    {
        opened.push_back({l, c, k});
        return withDetail ? new Viewer(&viewers) : nullptr;
    }
    // A title opened: a line as (line, 0), a column as (0, column).
    int16_t OpenRowHeaderItem(int16_t index, bool) override
    {
        opened.push_back({index, 0, 0});
        return index;
    }
    int16_t OpenColumnHeaderItem(int16_t index, bool) override
    {
        opened.push_back({0, index, 0});
        return index;
    }
    std::vector<std::vector<std::string>> cells;
    std::vector<std::string> names;
    struct Open {
        int16_t line, column, k;
        bool operator==(const Open&) const = default;
    };
    std::vector<Open> opened;
    bool withDetail = false;
    int viewers = 0;
};

// A 2 x 2 table: K1 K2 / L1 L2 / a b c d.
struct Sheet {
    explicit Sheet(std::vector<std::string> lineTitles = {"L1", "L2"},
                   std::vector<std::string> columnTitles = {"K1", "K2"})
        : lines(&table, true, std::move(lineTitles)), columns(&table, false, std::move(columnTitles))
    {
        table.cells = {{"a", "b"}, {"c", "d"}};
        table.names = {"Prevu", "2"};
        // The grid and the names are filled in before the views are created, so nothing the views
        // read at that point is missing.
        view.CreateViews(nullptr, nullptr);
    }
    // Returns the bytes exactly as CopyAsText wrote them, separators included. Their length is the
    // handle's size, and the lock holds the block in place while it is read.
    std::string Copy(int16_t k = 1, bool titles = true)
    {
        CPHandleStream handle;
        CPTabCrStream stream(handle, true);
        view.CopyAsText(k, stream, titles);
        Handle h = handle.GetHandle();
        CPHandleLock lock(h);
        return std::string(static_cast<const char*>(lock.GetPtr()), CPGetHandleSize(h));
    }
    CPTableSelection& Selection() { return *view.GetSelection(); }
    // The table's peer shown 500 x 300; the widget of its cells, null without one.
    QWidget* ShowCells()
    {
        auto* peer = dynamic_cast<CocoaTableViewController*>(view.GetTablePeer());
        if (!peer)
            return nullptr;
        peer->scrollView()->resize(500, 300);
        peer->scrollView()->show();
        peer->SetAllViews(false);
        auto* cellsPeer = dynamic_cast<CocoaViewController*>(view.GetCellsView()->GetNSView());
        return cellsPeer ? cellsPeer->view() : nullptr;
    }

    // The order of these members matters: the corner and the headers take the table's address and
    // the view takes the address of them all. Being last, the view is also destroyed first, while
    // what it points to still exists.
    TextTable table;
    CPTableTopLeft corner{&table};
    CPTestTitledHeader lines;
    CPTestTitledHeader columns;
    CPTableView view{&table, &corner, &columns, &lines, nullptr, nullptr, 1, 0, 0, 500, 300, 0};
};

// Keeps the code and sub-code of each message in order of arrival, so a test can check the last
// one, or that there was none.
struct Recorder : CPListener {
    void ListenToMessage(CPBroadcaster*, OSType code, int32_t sub, void*) override
    {
        messages.push_back({code, sub});
    }
    std::vector<std::pair<OSType, int32_t>> messages;
};

TEST(TableSelection, ClicksOnLinesAndStatesTheyComeBackFrom)
{
    Sheet sheet({"1", "2", "3", "4", "5", "6"});
    CPTableSelection& s = sheet.Selection();
    Recorder recorder;
    sheet.view.AddListener(&recorder);
    s.SelectLine(3, 0);
    EXPECT_EQ(s.GetKind(), kCPTableSelectLines);
    EXPECT_TRUE(s.IsLineSelected(3));
    EXPECT_EQ(s.GetAnchor(), CPTableSelectionItem(0, 3));
    ASSERT_FALSE(recorder.messages.empty());
    EXPECT_EQ(recorder.messages.back(), (std::pair<OSType, int32_t>{CPFourCC("CMDN"), 1}));
    // Selecting a line already selected must not add it a second time.
    s.SelectLine(3, 0);
    EXPECT_EQ(s.CountItems(), 1);
    s.SelectLine(5, kCPTableToggleModifier);
    EXPECT_EQ(s.CountItems(), 2);
    EXPECT_TRUE(s.IsCellSelected(2, 5)) << "a cell of a selected line is selected";
    s.SelectLine(3, kCPTableToggleModifier);
    EXPECT_FALSE(s.IsLineSelected(3));
    EXPECT_TRUE(s.IsLineSelected(5));
    EXPECT_EQ(s.GetAnchor(), CPTableSelectionItem());
    s.SelectLine(9, 0);
    EXPECT_EQ(s.CountItems(), 1) << "a line beyond the view changes nothing";
    // A plain click in the other direction replaces the selection, so lines and columns do not mix
    // here. SetState below can still bring such a mix back.
    s.SelectColumn(2, 0);
    EXPECT_EQ(s.GetKind(), kCPTableSelectColumns);
    EXPECT_FALSE(s.IsLineSelected(5));
    s.SelectCell(1, 4);
    s.MoveBy(-1, 0, 0);
    EXPECT_TRUE(s.IsCellSelected(1, 4)) << "the arrows stop at the first column";
    s.SelectLine(6, 0);
    s.MoveBy(0, 1, 0);
    EXPECT_TRUE(s.IsLineSelected(6));
    // The kind is worked out from the items given back: a line with a column counts as lines, a
    // line with a cell as cells, a column alone as columns. The number of items must survive,
    // mixed or not.
    struct Case {
        std::vector<CPTableSelectionItem> items;
        uint8_t kind;
    } cases[] = {
        {{{0, 2}, {3, 0}}, kCPTableSelectLines},
        {{{0, 2}, {3, 4}}, kCPTableSelectCells},
        {{{3, 0}}, kCPTableSelectColumns},
    };
    for (const Case& c : cases) {
        s.DeselectAll();
        CPArray_T<CPTableSelectionItem> items;
        for (const CPTableSelectionItem& item : c.items)
            items.AddItem(item);
        s.SetState(items, c.items.front());
        EXPECT_EQ(s.GetKind(), c.kind);
        CPArray_T<CPTableSelectionItem> back;
        CPTableSelectionItem anchor;
        s.GetState(back, anchor);
        EXPECT_EQ(back.GetCount(), c.items.size());
    }
    // Selecting everything is kept as one item for each line, six here, and not as cells.
    sheet.view.SelectAll();
    EXPECT_EQ(s.GetKind(), kCPTableSelectLines);
    EXPECT_EQ(s.CountItems(), 6);
}

TEST(TableView, SettingsRaiseSizesForTheFontAndTheValueLines)
{
    Sheet sheet;
    CPTableView& view = sheet.view;
    struct Case {
        uint16_t font;
        int16_t heights;
    } fonts[] = {{12, 20}, {20, 26}, {24, 31}};
    // The settings are read back after being set, since the view adjusts them to the font: at 12
    // points both heights are 20, at 20 points 26 and at 24 points 31.
    for (const Case& c : fonts) {
        CPTableDisplaySettings settings;
        settings.fontSize = c.font;
        view.SetDisplayInfos(settings);
        CPTableDisplaySettings now;
        view.GetDisplayInfos(now);
        EXPECT_EQ(now.columnHeaderHeight, c.heights) << c.font;
        EXPECT_EQ(now.lineHeight, c.heights) << c.font;
    }
    view.SetDisplayInfos(CPTableDisplaySettings());
    // Changing the number of value lines keeps the height of each: one line of 20 becomes three in
    // 60, and the reverse. From two lines in 41 to three gives 61, not 3 x 20 = 60, so the odd
    // point is not lost.
    struct Lines {
        int16_t from, to, before, after;
    } lines[] = {{1, 3, 20, 60}, {3, 1, 60, 20}, {2, 3, 41, 61}};
    for (const Lines& c : lines) {
        CPTableDisplaySettings settings;
        settings.valueLines = c.from;
        settings.lineHeight = c.before;
        view.SetDisplayInfos(settings);
        view.SetValueLineCount(c.to);
        EXPECT_EQ(view.GetLineHeight(1), c.after) << c.from << "->" << c.to;
    }
    CPTableDisplaySettings settings;
    settings.separators = true;
    view.SetDisplayInfos(settings);
    // A separator comes before items 1, 4 and 7, thus every third one. The question may go past
    // the two lines of this sheet, as the answer depends on the number alone.
    std::vector<int> before;
    for (int16_t i = 1; i <= 8; ++i)
        if (view.HasSeparatorBefore(0, i))
            before.push_back(i);
    EXPECT_EQ(before, (std::vector<int>{1, 4, 7}));
    view.ToggleSeparators();
    EXPECT_FALSE(view.HasSeparatorBefore(1, 1));
    Recorder recorder;
    view.AddListener(&recorder);
    view.SetColumnWidth(1, view.GetColumnWidth(1));
    EXPECT_TRUE(recorder.messages.empty()) << "an unchanged width says nothing";
}

// A view answers in two parts: GetCommandStatus returns whether it knows the command, and its
// enabled argument whether the command can run now. The groups below cover known but disabled,
// known and enabled, and unknown.
TEST(TableView, MenusAndCommandsFollowTheValueLinesAndTheSelection)
{
    Sheet sheet;
    CPTableView& view = sheet.view;
    // The menu has 14 items without value lines. With them come a copy item and an export item for
    // each, and two items more: 14 + 2 + 2 x 1 = 18 for one value line, 14 + 2 + 2 x 3 = 22 for
    // three.
    for (auto [n, items] : {std::pair{0, 14}, {1, 18}, {3, 22}}) {
        CPTableDisplaySettings settings;
        settings.valueLines = int16_t(n);
        view.SetDisplayInfos(settings);
        CPMenu menu(int16_t(0));
        EXPECT_EQ(view.BuildContextMenu(menu), items) << n;
        EXPECT_EQ(menu.CountItems(), items) << n;
    }
    CPMenu menu(int16_t(0));
    view.BuildContextMenu(menu);
    Str255 text = {0};
    // The loop left three value lines. Their copy items are 16 to 18, one item stands between the
    // groups, and the exports start at 20.
    EXPECT_EQ(Text(menu.GetItemText(16, text)), "Copier la ligne Prevu");
    EXPECT_EQ(Text(menu.GetItemText(20, text)), "Exporter la ligne Prevu");
    // Nothing is selected yet, so these commands are known but disabled, and DoCommand must refuse
    // them as well instead of relying on the status having been asked.
    for (CPCommandID command : {900, 901, 902, 903, 905, 906, 907, 908}) {
        bool enabled = true, marked = false;
        EXPECT_TRUE(view.GetCommandStatus(command, enabled, marked)) << command;
        EXPECT_FALSE(enabled) << command;
        EXPECT_FALSE(view.DoCommand(command)) << command;
    }
    // These three need no selection.
    for (CPCommandID command : {909, 13, 501}) {
        bool enabled = false, marked = false;
        EXPECT_TRUE(view.GetCommandStatus(command, enabled, marked)) << command;
        EXPECT_TRUE(enabled) << command;
    }
    bool enabled = false, marked = false;
    EXPECT_FALSE(view.GetCommandStatus(904, enabled, marked));
    EXPECT_FALSE(view.DoCommand(904));
    sheet.Selection().SelectCell(2, 1);
    view.GetCommandStatus(900, enabled, marked);
    EXPECT_TRUE(enabled);
    EXPECT_TRUE(view.DoCommand(905));
    ASSERT_EQ(sheet.table.opened.size(), 1u);
    EXPECT_EQ(sheet.table.opened[0], (TextTable::Open{1, 2, 0}));
}

TEST(TableView, ClicksOnHeadersAndCells)
{
    Sheet sheet({"Une ligne au titre assez long", "L2"});
    CPTableView& view = sheet.view;
    CPTableHeaderView* columns = view.GetHeaderView(1);
    CPTableCellsView* cells = view.GetCellsView();
    ASSERT_TRUE(columns && cells);
    // Both sizes are taken before the double click, so that the test can tell which of the two it
    // changed.
    const int16_t lineHeader = view.GetHeaderSize(0);
    const int16_t columnWidth = view.GetColumnWidth(1);
    CPRecordingGraphicEnv env(Rect{0, 0, 300, 500});
    // A double click on column 1's start divider sizes the line header, not the columns.
    columns->Click(env, Point{5, 1}, 1, 2, 0);
    EXPECT_NE(view.GetHeaderSize(0), lineHeader);
    EXPECT_EQ(view.GetColumnWidth(1), columnWidth);
    // On a cell: the cell's number with a detail, else 0.
    EXPECT_EQ(cells->TrackSelection(Point{25, 150}, 2, 2, 1, 2, 0), 0);
    sheet.table.withDetail = true;
    EXPECT_EQ(cells->TrackSelection(Point{25, 150}, 2, 2, 1, 2, 0), 2 + 2 * 2);
    EXPECT_EQ(sheet.table.viewers, 0) << "the base view deletes what it was given";
    EXPECT_EQ(sheet.table.opened.back(), (TextTable::Open{2, 2, 0}));
    // A click outside every cell.
    EXPECT_FALSE(cells->Click(env, Point{int16_t(view.GetLineHeight(1) * 3), 5}, 1, 1, 0));
}

// A line of 40 with two value lines is split into two bands of 20, so "a2" is drawn 20 below or
// above "a", and the next line's "c" is 40 away from it.
TEST(TableView, CellsShowTheirValueLinesInBandsAndTheLineHeaderTheirSymbols)
{
    Sheet sheet;
    CPTableView& view = sheet.view;
    CPTableDisplaySettings settings;
    settings.valueLines = 2;
    settings.lineHeight = 40;
    settings.lineSymbols = true;
    view.SetDisplayInfos(settings);
    CPRecordingGraphicEnv cellsEnv(Rect{0, 0, 80, 200});
    view.GetCellsView()->Draw(cellsEnv, Rect{0, 0, 80, 200});
    // Keyed by text, which loses nothing here because the 2 x 2 x 2 = 8 texts are all different.
    std::map<std::string, double> baselines;
    for (const auto& call : cellsEnv.Only("text"))
        baselines[call.text] = call.from.y;
    ASSERT_EQ(baselines.size(), 8u);
    EXPECT_NEAR(std::abs(baselines["a2"] - baselines["a"]), 20, 0.5) << "two bands of 20 points";
    EXPECT_NEAR(std::abs(baselines["c"] - baselines["a"]), 40, 0.5);
    CPRecordingGraphicEnv headerEnv(Rect{0, 0, 80, 120});
    view.GetHeaderView(0)->Draw(headerEnv, Rect{0, 0, 80, 120});
    std::vector<std::string> texts;
    for (const auto& call : headerEnv.Only("text"))
        texts.push_back(call.text);
    // The line header draws each title followed by one symbol for each value line: "P" for the
    // value line named "Prevu", "-2" for the one named "2".
    EXPECT_EQ(texts, (std::vector<std::string>{"L1", "P", "-2", "L2", "P", "-2"}));
}

// What is selected decides both the cells and the titles copied. TAB separates fields and CR ends
// a record.
TEST(TableView, TextCopiesFollowTheSelection)
{
    Sheet sheet;
    CPTableSelection& s = sheet.Selection();
    // With nothing selected the whole table is copied. The leading TAB leaves an empty field above
    // the line titles, so the columns line up.
    EXPECT_EQ(sheet.Copy(), "\tK1\tK2\rL1\ta\tb\rL2\tc\td\r");
    s.SelectLine(2, 0);
    // A selected line brings its own title but no row of column titles; a selected column, below,
    // does the reverse.
    EXPECT_EQ(sheet.Copy(), "L2\tc\td\r");
    s.SelectColumn(2, 0);
    EXPECT_EQ(sheet.Copy(), "K2\rb\rd\r");
    s.SelectCell(1, 2);
    // One cell alone is copied bare, without a TAB or a closing CR, so that it can be pasted into
    // a text.
    EXPECT_EQ(sheet.Copy(), "c");
    CPArray_T<CPTableSelectionItem> both;
    both.AddItem(CPTableSelectionItem(1, 1));
    both.AddItem(CPTableSelectionItem(2, 1));
    s.DeselectAll();
    s.SetState(both, CPTableSelectionItem(2, 1));
    // Two cells of the same line make one record, without titles although titles were asked for.
    EXPECT_EQ(sheet.Copy(), "a\tb\r");
    s.DeselectAll();
    EXPECT_EQ(sheet.Copy(2, false), "a2\tb2\rc2\td2\r");
    // A text's own TAB, CR or LF would break its field or record.
    sheet.table.cells[0][0] = "x\ty\rz\nw";
    // Each of the three characters becomes one space, so "x\ty\rz\nw" stays a single field.
    EXPECT_EQ(sheet.Copy(), "\tK1\tK2\rL1\tx y z w\tb\rL2\tc\td\r");
    Sheet empty({"L1", "L2"}, {});
    // Without columns the row of titles is an empty record, and the line titles have no TAB after
    // them.
    EXPECT_EQ(empty.Copy(), "\rL1\rL2\r");
}

TEST(TableView, AnExportIsCRSeparatedTextAndAFailureKeepsTheFormerFile)
{
    QTemporaryDir folder;
    const std::string path = folder.filePath("table.txt").toStdString();
    CPFileSpec spec;
    ASSERT_TRUE(CPUTF8PathToFileSpec(path, spec));
    // The panels are given the file in advance, so ExportValueLine finds its destination without a
    // user.
    QLMTestFilePanels panels({spec});
    Sheet sheet;
    sheet.table.cells[0][1] = "b, \"quoted\"";
    sheet.view.ExportValueLine(1);
    const auto bytes = CPReadWholeFile(path);
    ASSERT_TRUE(bytes);
    // The quotes are written as they are, neither doubled nor enclosed, as the field is delimited
    // by TABs alone.
    EXPECT_EQ(*bytes, "\tK1\tK2\rL1\ta\tb, \"quoted\"\rL2\tc\td\r");
    EXPECT_EQ(bytes->find('\n'), std::string::npos);
    // The script is passed to the shell inside double quotes, so its own strings must use single
    // ones. newline='' keeps Python from translating the CRs, which leaves the csv reader to find
    // the ends of the records itself.
    const std::string script =
        "import csv,sys; rows=list(csv.reader(open(sys.argv[1], newline=''), delimiter='\\t')); "
        "print(len(rows), rows[1][2])";
    int status = -1;
    const std::string out = CPRunProbe("python3 -c \"" + script + "\" " + CPQuoted(path), &status);
    EXPECT_EQ(status, 0) << out;
    EXPECT_EQ(out, "3 b, \"quoted\"\n");
    // A folder in the way of the rename: the export fails and what was there stays whole.
    ASSERT_TRUE(QDir(folder.path()).mkpath("blocked"));
    // A file inside keeps the folder from being empty, so that no rename can replace it.
    const std::string inside = folder.filePath("blocked/former.txt").toStdString();
    ASSERT_TRUE(CPWriteFileAtomically(inside, "former"));
    CPFileSpec blocked;
    ASSERT_TRUE(CPUTF8PathToFileSpec(folder.filePath("blocked").toStdString(), blocked));
    QLMTestFilePanels again({blocked});
    // The failure must reach the caller as an exception, not pass for an export that worked.
    EXPECT_ANY_THROW(sheet.view.ExportValueLine(1));
    EXPECT_EQ(CPReadWholeFile(inside).value_or(""), "former");
}

// Each page repeats the titles, so their 20 points of height and 50 of width are taken off before
// counting the lines of 20 and the columns of 100 that fit.
TEST(TableView, PagesAreCutInBandsAndColumns)
{
    Sheet sheet({"1", "2", "3", "4", "5"}, {"K1", "K2", "K3"});
    CPTableView& view = sheet.view;
    CPTableDisplaySettings settings;
    settings.lineHeight = 20;
    settings.columnHeaderHeight = 20;
    settings.lineHeaderWidth = 50;
    settings.columnWidth = 100;
    view.SetDisplayInfos(settings);
    // A page's Rect is top, left, bottom, right. At 70 high, (70 - 20) / 20 = 2 lines fit, and
    // five lines take three pages of 2, 2 and 1. At 260 wide, (260 - 50) / 100 = 2 columns fit,
    // and three columns take two pages. At 120 wide the division gives 0, which is raised to one
    // column.
    struct Case {
        Rect page;
        int16_t across, down;
        std::vector<std::vector<int>> pages; // first column, first line, columns, lines
    } cases[] = {
        {Rect{0, 0, 220, 400}, 1, 1, {{1, 1, 3, 5}}},
        {Rect{0, 0, 70, 400}, 1, 3, {{1, 1, 3, 2}, {1, 3, 3, 2}, {1, 5, 3, 1}}},
        {Rect{0, 0, 220, 260}, 2, 1, {{1, 1, 2, 5}, {3, 1, 1, 5}}},
        // Narrower than one column: each column gets a page of its own, none is empty.
        {Rect{0, 0, 220, 120}, 3, 1, {{1, 1, 1, 5}, {2, 1, 1, 5}, {3, 1, 1, 5}}},
    };
    for (const Case& c : cases) {
        int16_t across = 0, down = 0;
        bool flag = false;
        view.GetPrintPageCount(c.page, across, down, flag);
        EXPECT_EQ(across, c.across);
        EXPECT_EQ(down, c.down);
        EXPECT_TRUE(flag);
        std::vector<std::vector<int>> pages;
        const auto& infos = view.GetPrintPages();
        // The page infos count from 1, so the last index is the count itself.
        for (uint32_t i = 1; i <= infos.GetCount(); ++i) {
            CPTableViewPrintInfos p;
            infos.GetItem(i, p);
            pages.push_back({p.firstColumn, p.firstLine, p.columnCount, p.lineCount});
        }
        EXPECT_EQ(pages, c.pages) << c.page.bottom << "x" << c.page.right;
    }
}

TEST(TableView, EveryPrintedPageRepeatsTheTitles)
{
    QTemporaryDir folder;
    CPQtPrintInfo& info = CPQtSharedPrintInfo();
    info.GetPrinter().setOutputFormat(QPrinter::PdfFormat);
    const QString out = folder.filePath("table.pdf");
    info.GetPrinter().setOutputFileName(out);
    info.GetPrinter().setPageSize(QPageSize(QPageSize::A4));
    // Takes the place of the print panel, which would otherwise wait for a user; returning true
    // accepts the printing.
    info.printPanelAnswer = [](QPrinter& printer) {
        printer.setPrintRange(QPrinter::AllPages);
        return true;
    };
    Sheet sheet({"Ligne1", "Ligne2", "Ligne3", "Ligne4", "Ligne5"}, {"Janvier", "Fevrier"});
    sheet.table.cells = {{"a", "b"}, {"c", "d"}, {"e", "f"}, {"g", "h"}, {"i", "j"}};
    CPTableDisplaySettings settings;
    // Five lines of 300 points cannot fit on one A4 page, which is 842 points high, so the titles
    // have to be repeated.
    settings.lineHeight = 300;
    sheet.view.SetDisplayInfos(settings);
    CPPrintFormat format;
    CPPrintHandler(&sheet.view, &format).Print(true);
    // The print info is shared, so the answer is taken back before another test prints with it.
    info.printPanelAnswer = nullptr;
    const int pages = CPProbePageCount(out.toStdString());
    ASSERT_GE(pages, 2);
    std::map<int, std::vector<std::string>> words;
    for (const CPProbeWord& w : CPProbeWords(out.toStdString()))
        words[w.page].push_back(w.text);
    int lineTitles = 0;
    for (int page = 1; page <= pages; ++page) {
        const auto& on = words[page];
        EXPECT_NE(std::find(on.begin(), on.end(), "Janvier"), on.end()) << page;
        EXPECT_NE(std::find(on.begin(), on.end(), "Fevrier"), on.end()) << page;
        // rfind from position 0 matches only at the start of the word. The sum runs over all the
        // pages, so a line title printed twice or missed shows up as a total other than 5.
        lineTitles += int(std::count_if(on.begin(), on.end(), [](const std::string& t) { return t.rfind("Ligne", 0) == 0; }));
    }
    EXPECT_EQ(lineTitles, 5) << "each line's title on its own page only";
}

// A month title too long for its column takes the month's abbreviation, then is cut only if it must be.
TEST(TableView, AMonthTooLongForItsColumnIsAbbreviated)
{
    // "Septembre" is long enough to need shortening at a width of 60, whereas "Mai" fits and must
    // be left alone.
    Sheet sheet({"L1", "L2"}, {"Septembre 26", "Mai 26"});
    for (int16_t item : {1, 2})
        sheet.view.SetItemSize(kCPColumnHeader, item, 60);
    CPTableHeaderView* header = sheet.view.GetHeaderView(kCPColumnHeader);
    ASSERT_NE(header, nullptr);
    // Draws one title into a fresh environment and returns the first text recorded, or an empty
    // string if none was drawn. Each call sees the width set just before it.
    const auto drawn = [&](int16_t item) {
        CPRecordingGraphicEnv env(Rect{0, 0, 40, 400});
        header->DrawItem(env, item, false);
        const std::vector<std::string> texts = env.Texts();
        return texts.empty() ? std::string() : texts.front();
    };
    EXPECT_EQ(drawn(1), "Sept. 26");
    EXPECT_EQ(drawn(2), "Mai 26");
    // Wide enough, the whole name; narrower than the abbreviation, the abbreviation cut.
    sheet.view.SetItemSize(kCPColumnHeader, 1, 120);
    EXPECT_EQ(drawn(1), "Septembre 26");
    sheet.view.SetItemSize(kCPColumnHeader, 1, 40);
    EXPECT_EQ(drawn(1), "Sep...");
}

// A table whose columns fit their figures widens them as wide as its own "fit the columns" command would when a
// figure grows, so that a figure of 15 digits reads whole; a width the user made larger stays, and a table that
// does not fit its figures keeps its widths.
TEST(TableView, ColumnsFittedToTheirFiguresWidenAsAFigureGrows)
{
    // Three sheets with the same contents: fitted follows its figures, adjusted is sized by the
    // command and serves as the measure, and plain does neither.
    Sheet fitted, adjusted, plain;
    fitted.view.FitColumnsToFigures();
    const int16_t before = fitted.view.GetColumnWidth(1);
    EXPECT_EQ(before, plain.view.GetColumnWidth(1)) << "short figures fit already";
    // All three get the same long figure and the same notice, so only their settings can explain a
    // difference in width.
    for (Sheet* sheet : {&fitted, &adjusted, &plain}) {
        sheet->table.cells[1][0] = "-123456789012345";
        sheet->table.ContentsChanged();
    }
    adjusted.view.AutoSizeColumns();
    EXPECT_GT(fitted.view.GetColumnWidth(1), before);
    EXPECT_EQ(fitted.view.GetColumnWidth(1), adjusted.view.GetColumnWidth(1));
    EXPECT_EQ(plain.view.GetColumnWidth(1), before);
    // 400 is wider than the figures need. The next, longer figure starts another fitting, which
    // may widen a column but must not shrink this one.
    fitted.view.SetColumnWidth(1, 400);
    fitted.table.cells[0][1] = "-12345678901234567";
    fitted.table.ContentsChanged();
    EXPECT_EQ(fitted.view.GetColumnWidth(1), 400);
}

// A cell draws inside its column: a figure wider than it is marked "###" (cut, it would read as another number, and
// whole it would run over its neighbour), a text wider than it ends with "…"; what fits is drawn whole, and a screen
// reader still reads every cell whole.
TEST(TableView, ACellTooNarrowForItsFigureDrawsItMarkedAndItsTextCut)
{
    Sheet sheet;
    // One cell for each outcome: a figure too wide, a text too wide, and a date and a figure that
    // both fit within 60 points.
    sheet.table.cells = {{"-999999997034,89", "Frais de tenue de compte"}, {"01/01/2026", "12,50"}};
    for (int16_t item : {1, 2})
        sheet.view.SetItemSize(kCPColumnHeader, item, 60);
    CPRecordingGraphicEnv env(Rect{0, 0, 80, 200});
    sheet.view.GetCellsView()->Draw(env, Rect{0, 0, 80, 200});
    const std::vector<std::string> drawn = env.Texts();
    // The escaped bytes are the ellipsis in UTF-8. A text keeps its beginning, but a figure is
    // replaced whole, as any part of it would look like a valid amount.
    EXPECT_EQ(drawn, (std::vector<std::string>{"###", "Frais de \xE2\x80\xA6", "01/01/2026", "12,50"}));
    // Each drawn inside its own column: 4 points in from its edges.
    const std::vector<CPRecordingGraphicEnv::Call> texts = env.Only("text");
    // The texts come line by line, so even positions belong to the first column, which starts at
    // 0, and odd ones to the second, which starts at 60.
    for (size_t i = 0; i < texts.size(); ++i) {
        const double left = texts[i].from.x, columnLeft = i % 2 == 0 ? 0 : 60;
        // The length is counted on a QString, where the ellipsis is one character; the std::string
        // holds three bytes for it and would make the text seem too wide.
        const double right = left + env.charWidth * double(QString::fromStdString(texts[i].text).size());
        EXPECT_GE(left, columnLeft + 4) << texts[i].text;
        EXPECT_LE(right, columnLeft + 56) << texts[i].text;
    }

    QWidget* cells = sheet.ShowCells();
    ASSERT_NE(cells, nullptr);
    // The accessible names come from the table's texts and not from what was drawn, so "###" must
    // not appear in them.
    QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(cells);
    ASSERT_TRUE(reader && reader->tableInterface());
    EXPECT_EQ(reader->tableInterface()->cellAt(0, 0)->text(QAccessible::Name), QStringLiteral("-999999997034,89"));
    EXPECT_EQ(reader->tableInterface()->cellAt(0, 1)->text(QAccessible::Name),
              QStringLiteral("Frais de tenue de compte"));
}

// 30 lines of 20 and 8 columns of 100 exceed the 500 x 300 view in both directions, so there is
// room to scroll.
TEST(TableView, ThePeerScrollsByCellsAndTakesTheDraggedSizeAsItsStep)
{
    Sheet sheet({"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13", "14", "15", "16", "17", "18",
                 "19", "20", "21", "22", "23", "24", "25", "26", "27", "28", "29", "30"},
                {"a", "b", "c", "d", "e", "f", "g", "h"});
    auto* peer = dynamic_cast<CocoaTableViewController*>(sheet.view.GetTablePeer());
    ASSERT_NE(peer, nullptr);
    peer->scrollView()->resize(500, 300);
    peer->scrollView()->show();
    peer->SetAllViews(false);
    // One column and two lines: 1 x 100 across and 2 x 20 down.
    sheet.view.ScrollByCells(1, 2);
    const Point origin = peer->ScrollPosition();
    EXPECT_EQ(origin.h, 100);
    EXPECT_EQ(origin.v, 40);
    sheet.view.SetItemSize(kCPColumnHeader, 1, 80);
    EXPECT_EQ(sheet.view.GetColumnWidth(1), 80);
    // The scroll bar's step must follow the new width, or one click on its arrow would no longer
    // move by a whole column.
    EXPECT_EQ(peer->scrollView()->horizontalScrollBar()->singleStep(), 80);
}

// A screen reader reads the cells as a table: each cell's text (its value lines), under its line's and its
// column's titles, at the place it is drawn.
TEST(TableView, AScreenReaderReadsTheCellsAsATableUnderTheirTitles)
{
    Sheet sheet;
    QWidget* cells = sheet.ShowCells();
    ASSERT_NE(cells, nullptr);
    QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(cells);
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(reader->role(), QAccessible::Table);
    QAccessibleTableInterface* grid = reader->tableInterface();
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->rowCount(), 2);
    EXPECT_EQ(grid->columnCount(), 2);
    EXPECT_EQ(grid->columnDescription(1), QStringLiteral("K2"));
    EXPECT_EQ(grid->rowDescription(0), QStringLiteral("L1"));
    // The children are the cells, line after line: row 1, column 1 is number 1 x 2 + 1 = 3, and
    // child and indexOfChild must agree on it.
    ASSERT_EQ(reader->childCount(), 4);
    QAccessibleInterface* d = grid->cellAt(1, 1);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(reader->child(3), d);
    EXPECT_EQ(reader->indexOfChild(d), 3);
    EXPECT_EQ(d->role(), QAccessible::Cell);
    EXPECT_EQ(d->text(QAccessible::Name), QStringLiteral("d"));
    QAccessibleTableCellInterface* place = d->tableCellInterface();
    ASSERT_NE(place, nullptr);
    ASSERT_EQ(place->rowHeaderCells().size(), 1);
    EXPECT_EQ(place->rowHeaderCells().front()->text(QAccessible::Name), QStringLiteral("L2"));
    ASSERT_EQ(place->columnHeaderCells().size(), 1);
    EXPECT_EQ(place->columnHeaderCells().front()->text(QAccessible::Name), QStringLiteral("K2"));
    const int width = sheet.view.GetColumnWidth(1), height = sheet.view.GetLineHeight(1);
    // The cell d has one column to its left and one line above it, so it starts one width and one
    // height from the widget's corner.
    EXPECT_EQ(d->rect(), QRect(cells->mapToGlobal(QPoint(width, height)), QSize(width, height)));
    // A row past the last gives null, not an empty cell.
    EXPECT_EQ(grid->cellAt(2, 0), nullptr);
    // Two value lines: both read, each after its name (the symbols that tell them apart on the screen).
    CPTableDisplaySettings settings;
    // The current settings are read first, so that only the number of value lines changes.
    sheet.view.GetDisplayInfos(settings);
    settings.valueLines = 2;
    sheet.view.SetDisplayInfos(settings);
    EXPECT_EQ(grid->cellAt(0, 1)->text(QAccessible::Name), QStringLiteral("Prevu : b ; 2 : b2"));
}

namespace {

// Returns null for a null pane, or for one whose peer is not a CocoaViewController.
QWidget* ViewWidget(CPPane* pane)
{
    auto* peer = pane ? dynamic_cast<CocoaViewController*>(pane->GetNSView()) : nullptr;
    return peer ? peer->view() : nullptr;
}

} // namespace

// The arrows move a cell focus: with nothing selected the first one starts on the first cell; the cell the keys
// are on reads as the grid's focused child, focused and selected, and the frame is drawn around it; the titles'
// views read no texts of their own (the cells read them).
TEST(TableView, TheArrowsMoveACellFocusReadAsFocusedAndFramed)
{
    Sheet sheet;
    QWidget* cells = sheet.ShowCells();
    ASSERT_NE(cells, nullptr);
    QWidget* top = cells->window();
    top->activateWindow();
    // A cell reads as focused only while the grid has the keyboard focus, which in turn needs an
    // active window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(top));
    cells->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(cells);
    QAccessibleTableInterface* grid = reader->tableInterface();
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(reader->focusChild(), nullptr) << "nothing selected, no cell has the keys";
    // The steps build on each other: Down from no selection enters the first cell, Right and Down
    // go from there to d, and Home returns to a from the opposite corner.
    struct Step {
        Qt::Key key;
        int row, column;
        const char* name;
    } steps[] = {{Qt::Key_Down, 0, 0, "a"}, {Qt::Key_Right, 0, 1, "b"}, {Qt::Key_Down, 1, 1, "d"}, {Qt::Key_Home, 0, 0, "a"}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        QTest::keyClick(cells, step.key);
        QCoreApplication::processEvents();
        QAccessibleInterface* cell = grid->cellAt(step.row, step.column);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(reader->focusChild(), cell);
        EXPECT_TRUE(cell->state().focused && cell->state().selected);
        // The table has two lines, so 1 - row is the other one. Its cell in the same column must
        // have lost the focus, or never had it.
        EXPECT_FALSE(grid->cellAt(1 - step.row, step.column)->state().focused);
        EXPECT_EQ(cell->text(QAccessible::Name), QString::fromLatin1(step.name));
        EXPECT_EQ(grid->selectedCellCount(), 1);
        // The frame: dark on the cell's left edge, none on the other line's.
        const QImage shot = cells->grab().toImage();
        const int width = sheet.view.GetColumnWidth(1), height = sheet.view.GetLineHeight(1);
        // Looks at one pixel, just inside the cell's left edge and halfway down, where the frame
        // passes and the text does not reach.
        const auto dark = [&](int row, int column) {
            return qGray(shot.pixel(column * width + 1, row * height + height / 2)) < 100;
        };
        EXPECT_TRUE(dark(step.row, step.column));
        EXPECT_FALSE(dark(1 - step.row, step.column));
    }
    // Away from the grid no cell reads as focused.
    cells->clearFocus();
    EXPECT_FALSE(grid->cellAt(0, 0)->state().focused);
    EXPECT_EQ(reader->focusChild(), nullptr);
    // Without this, a reader would go through the titles once as loose texts and again with each
    // cell.
    for (CPPane* titles : {static_cast<CPPane*>(sheet.view.GetTopLeftView()), static_cast<CPPane*>(sheet.view.GetHeaderView(0)),
                           static_cast<CPPane*>(sheet.view.GetHeaderView(1))}) {
        QAccessibleInterface* node = QAccessible::queryAccessibleInterface(ViewWidget(titles));
        ASSERT_NE(node, nullptr);
        EXPECT_NE(node->role(), QAccessible::StaticText);
        EXPECT_EQ(node->text(QAccessible::Name), QString()) << "not \"L1 L2\" or \"K1 K2\"";
    }
}

// The keys reach what the titles' and the corner's clicks do: Shift+Space selects the line the keys are in and
// Ctrl+Space their column, as a click on its title (which a chart follows); Return opens what a double click
// opens; the menu key, or Shift+F10, opens the menu of the line's or the column's title selected, else the
// table's own, the corner's.
TEST(TableView, TheKeysSelectALineOrAColumnOpenAndOpenTheMenusAsTheClicksDo)
{
    // With a single value line the menu of a title has one copy and one export item, which keeps
    // the expected lists short.
    Sheet sheet;
    CPTableDisplaySettings settings;
    settings.valueLines = 1;
    sheet.view.SetDisplayInfos(settings);
    QWidget* cells = sheet.ShowCells();
    ASSERT_NE(cells, nullptr);
    cells->window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(cells->window()));
    cells->setFocus(Qt::TabFocusReason);
    QTest::keyClick(cells, Qt::Key_Down);
    QTest::keyClick(cells, Qt::Key_Right);
    QTest::keyClick(cells, Qt::Key_Return);
    ASSERT_EQ(sheet.table.opened.size(), 1u);
    EXPECT_EQ(sheet.table.opened.back(), (TextTable::Open{1, 2, 0})) << "the cell b";
    // Sends the context menu event with its Keyboard reason straight to the cells, which tells it
    // apart from a right click at the same point.
    const auto menuKey = [cells] {
        QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(5, 5), cells->mapToGlobal(QPoint(5, 5)));
        QCoreApplication::sendEvent(cells, &event);
    };
    const QStringList cellsMenu = CPMenuTitlesOpenedBy(menuKey);
    ASSERT_FALSE(cellsMenu.isEmpty());
    EXPECT_EQ(cellsMenu.first(), QStringLiteral("Tout sélectionner")) << "the corner's menu";
    EXPECT_TRUE(cellsMenu.contains(QStringLiteral("Copier la ligne Prevu")));
    bool enabled = true, marked = false;
    // A single cell gives nothing to chart. The command becomes available once a whole column is
    // selected.
    sheet.view.GetCommandStatus(kCPTableCommandChart, enabled, marked);
    EXPECT_FALSE(enabled);
    QTest::keyClick(cells, Qt::Key_Space, Qt::ControlModifier);
    EXPECT_EQ(sheet.Selection().GetKind(), kCPTableSelectColumns);
    EXPECT_TRUE(sheet.Selection().IsColumnSelected(2));
    sheet.view.GetCommandStatus(kCPTableCommandChart, enabled, marked);
    EXPECT_TRUE(enabled) << "a chart of the column selected";
    const QStringList columnMenu = CPMenuTitlesOpenedBy([cells] { QTest::keyClick(cells, Qt::Key_F10, Qt::ShiftModifier); });
    EXPECT_EQ(columnMenu, (QStringList{QStringLiteral("Copier la ligne Prevu"), QStringLiteral("-"),
                                       QStringLiteral("Exporter la ligne Prevu")}))
        << "the title's menu, not the table's: " << columnMenu.join(u'|').toStdString();
    // Return acts on what is selected: a cell before, now the column, recorded with 0 for its
    // line.
    QTest::keyClick(cells, Qt::Key_Return);
    EXPECT_EQ(sheet.table.opened.back(), (TextTable::Open{0, 2, 0})) << "the column K2 opened";
    // The line selected is 1, the line of the cell b: the place of the keys was kept while the
    // whole column was selected.
    QTest::keyClick(cells, Qt::Key_Space, Qt::ShiftModifier);
    EXPECT_EQ(sheet.Selection().GetKind(), kCPTableSelectLines);
    EXPECT_TRUE(sheet.Selection().IsLineSelected(1));
    EXPECT_FALSE(CPMenuTitlesOpenedBy(menuKey).contains(QStringLiteral("Tout sélectionner"))) << "the line's title's";
    QTest::keyClick(cells, Qt::Key_Return);
    EXPECT_EQ(sheet.table.opened.back(), (TextTable::Open{1, 0, 0})) << "the line L1 opened";
    // Space alone is no click of a title.
    QTest::keyClick(cells, Qt::Key_Home);
    // Without Shift or Ctrl, Space must leave the cell selection reached by Home as it is.
    QTest::keyClick(cells, Qt::Key_Space);
    EXPECT_EQ(sheet.Selection().GetKind(), kCPTableSelectCells);
}

// Lines are the records of a set (names R<id>), columns three months; a cell
// holds id x 100 + column, value line k adds k / 10.
class RecordTable : public CPTable {
public:
    explicit RecordTable(CPResourceSet& set) : rows(this, &set, true), columns(this, false, {"Jan", "Fev", "Mar"})
    {
        SetCache(&cache);
    }
    double ComputeCellValue(int16_t l, int16_t c, int16_t k, RGBColor*, uint8_t*, uint8_t*) override
    {
        return rows.GetItemId(l) * 100 + c + k / 10.0;
    }
    void GetCellMarkText(int16_t k, StringPtr text, RGBColor*) override
    {
        CPSetPString(text, k == 1 ? "Prevu" : "2");
    }
    struct Totals : CPResourceTableHeader {
        using CPResourceTableHeader::CPResourceTableHeader;
        bool HasTotal() override { return true; }
    };
    QLMTableBuffer cache;
    Totals rows;
    CPTestTitledHeader columns;
};

// A chart's series must stay tied to the records they were made from, not to line numbers, when
// the set is sorted or loses a record, and must follow the number of value lines shown.
TEST(TableChart, SeriesFollowTheirRecordsAndTheValueLinesShown)
{
    MemoryResourceStorage storage;
    CPResourceSet store(&storage, CPFourCC("INDX"), -1);
    CPSortableResourceSet set(&storage, CPFourCC("CATE"), &store, 7, 0);
    for (ResID id : {15, 14, 13, 12, 11}) {
        Str255 name = {0};
        CPSetPString(name, "R" + std::to_string(id));
        set.AddResource(id, name, nullptr, 0);
    }
    RecordTable table(set);
    CPTableTopLeft corner(&table);
    CPTableView view(&table, &corner, &table.columns, &table.rows, nullptr, nullptr, 1, 0, 0, 500, 300, 0);
    view.CreateViews(nullptr, nullptr);
    CPTableDisplaySettings settings;
    settings.valueLines = 2;
    view.SetDisplayInfos(settings);
    // The lines are selected before the chart is built, since the chart takes its series from the
    // view's selection.
    view.GetSelection()->SelectLine(2, 0);
    view.GetSelection()->SelectLine(5, kCPTableToggleModifier);
    CPTableGraph chart(&view);
    // Asks the chart again at each call, so the same helper shows the series before and after each
    // change. Series count from 1.
    auto names = [&] {
        std::vector<std::string> out;
        for (int16_t s = 1; s <= chart.GetSeriesCount(); ++s) {
            Str255 name = {0};
            chart.GetSerieName(s, name);
            out.push_back(Text(name));
        }
        return out;
    };
    // Two lines with two value lines each make four series, grouped by record and then by value
    // line.
    EXPECT_EQ(names(), (std::vector<std::string>{"R14 (Prevu)", "R14 (2)", "R11 (Prevu)", "R11 (2)"}));
    EXPECT_EQ(chart.GetItemCount(), 3) << "the months are the categories";
    double v = 0;
    // Series 2 is R14 with its second value line, and item 3 is the third month.
    ASSERT_TRUE(chart.GetValue(2, 3, v));
    EXPECT_DOUBLE_EQ(v, 1403.2);
    Str255 symbol = {0};
    chart.GetSerieSubtitle(2, symbol);
    EXPECT_EQ(Text(symbol), "-2");
    chart.GetSerieSubtitle(1, symbol);
    EXPECT_EQ(Text(symbol), "P");
    set.SortIndex();
    // The names and their order are the same as before the sort, although the lines beneath have
    // moved.
    EXPECT_EQ(names(), (std::vector<std::string>{"R14 (Prevu)", "R14 (2)", "R11 (Prevu)", "R11 (2)"}));
    // After the sort the order is R11, R12, R13, R14, R15.
    EXPECT_EQ(chart.GetSerie(1)->GetItem(), 4) << "R14 is now the fourth line";
    set.DeleteResource(11);
    // Both series of the deleted record go, and those of R14 stay.
    EXPECT_EQ(names(), (std::vector<std::string>{"R14 (Prevu)", "R14 (2)"}));
    view.SetValueLineCount(1);
    // With one value line shown, the series of the second is dropped, and the name still carries
    // its value line.
    EXPECT_EQ(names(), (std::vector<std::string>{"R14 (Prevu)"}));
}

} // namespace

}  // namespace file_cp_qt_table_view_test
