/*
 * Checks how a CocoaTableViewController scrolls, drags, takes keys and answers a screen reader,
 * against a fake table with round sizes. Sheet answers the peer's questions about widths, titles,
 * texts and the current cell, and records what comes back in sizes, keys and the header's pressed.
 * The QtTable fixture shows the peer at 500 x 300 before each test, so expected positions follow
 * from columns of 80, lines of 20 and titles of 60 and 24. A Point is written vertical first, (v,
 * h), while Qt's points are (x, y).
 */
#include "tests/ui/CPRecordingPeers.h"
#include "ui/CPPlatformTableView.h"
#include "ui/CPView.h"
#include "ui/platform/CPQtFocus.h"
#include "ui/platform/CocoaTableViewController.h"

#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A header that starts a boundary drag on every press.
class BoundaryHeader : public CPView {
public:
    BoundaryHeader() : CPView(nullptr, nullptr, 0, 0, 0, 10, 10, 0) {}
    // The point is recorded before the drag starts, so a test can check where the press landed in
    // the header's own coordinates. Returning true claims the click even when no table is set.
    bool Click(CPGraphicEnv&, Point where, int16_t, int16_t, uint16_t) override
    {
        pressed.push_back(where);
        if (table)
            table->GetTablePeer()->InitDragging(boundary);
        return true;
    }
    CPPlatformTableView* table = nullptr;
    int16_t boundary = 3;
    std::vector<Point> pressed;
};

// The cells hand their keys to the table, as a table's cells view does.
class Cells : public CPView {
public:
    Cells() : CPView(nullptr, nullptr, 0, 0, 0, 10, 10, 0) {}
    // Without a table the key is reported as not handled; with one, the table's own answer is
    // passed back.
    bool HandleKey(const CPKeyEvent& event) override { return table && table->HandleKey(event.charCode, event.modifiers); }
    CPPlatformTableView* table = nullptr;
};

// One width serves all 24 columns and one height all 50 lines, so the content is 1920 x 1000 at
// the start and its width follows each accepted column drag.
class Sheet : public CPPlatformTableView {
public:
    Sheet() : CPPlatformTableView(nullptr, nullptr, 1, 0, 0, 500, 300, 0)
    {
        columnHeader.table = this;
        cells.table = this;
    }
    CPPane* GetTopLeftView() override { return &corner; }
    CPPane* GetHeaderView(int16_t kind) override
    {
        // Any kind other than kCPColumnHeader gets the line titles.
        return kind == kCPColumnHeader ? static_cast<CPPane*>(&columnHeader) : &rowHeader;
    }
    CPPane* GetCellsView() override { return &cells; }
    int16_t GetColumnWidth() const override { return width; }
    int16_t GetRowHeight() const override { return 20; }
    void GetCellSizeLimits(int16_t& minW, int16_t& maxW, int16_t& minH, int16_t& maxH) const override
    {
        minW = 20, maxW = 120, minH = 10, maxH = 60;
    }
    int16_t GetHeaderSize(int16_t kind) const override { return kind == kCPRowHeader ? 60 : 24; }
    void GetHeaderSizeLimits(int16_t, int16_t& min, int16_t& max) const override { min = 10, max = 200; }
    int16_t GetContentWidth() const override { return int16_t(width * 24); }
    int16_t GetContentHeight() const override { return 20 * 50; }
    // Each call is recorded, but the width changes only for a column numbered from 1. As the
    // columns share it, dragging one boundary resizes them all, and boundary 3 moves three times
    // as far as the width grows.
    void SetItemSize(int16_t kind, int16_t index, int16_t size) override
    {
        sizes.push_back({kind, index, size});
        if (kind == kCPColumnHeader && index > 0)
            width = size;
    }
    bool HandleKey(int16_t code, uint16_t) override
    {
        keys.push_back(code);
        return true;
    }
    int16_t CountShownColumns() const override { return 24; }
    int16_t CountShownLines() const override { return 50; }
    std::string GetShownCellText(int16_t column, int16_t line) override
    {
        return std::to_string(line) + "," + std::to_string(column);
    }
    std::string GetShownTitle(int16_t kind, int16_t index) override
    {
        return (kind == kCPColumnHeader ? "Mois " : "Case ") + std::to_string(index);
    }
    bool GetShownCurrentCell(int16_t& column, int16_t& line) const override
    {
        column = current.h;
        line = current.v;
        return line > 0;
    }
    struct Size {
        int16_t kind, index, size;
        bool operator==(const Size&) const = default;
    };
    CPView corner{nullptr, nullptr, 0, 0, 0, 10, 10, 0};
    BoundaryHeader columnHeader;
    CPView rowHeader{nullptr, nullptr, 0, 0, 0, 10, 10, 0};
    Cells cells;
    int16_t width = 80;
    std::vector<Size> sizes;
    std::vector<int16_t> keys;
    // The cell the keys are on: (line, column) from 1, none at 0.
    Point current{0, 0};
};

// An origin is rounded down to a whole cell, then kept between 0 and the document's size less the
// view's. 250 gives 3 x 80 = 240; 1900 is past the end and gives 2000 - 500 = 1500, which is no
// multiple of 80: the end of the document wins over the snapping.
TEST(TableScroll, OriginsSnapToWholeColumnsWithinTheDocument)
{
    struct Case {
        int proposed, expected;
    } cases[] = {{250, 240}, {79, 0}, {-30, 0}, {1900, 1500}, {1460, 1440}};
    for (const Case& c : cases) {
        const Point p = CocoaTableViewController::ConstrainScrollPoint(Point{0, int16_t(c.proposed)}, 2000, 800, 500,
                                                                       300, 80, 20);
        EXPECT_EQ(p.h, c.expected) << c.proposed;
    }
    // The vertical part snaps by the line height in the same way: 45 gives 2 x 20 = 40.
    EXPECT_EQ(CocoaTableViewController::ConstrainScrollPoint(Point{45, 0}, 2000, 800, 500, 300, 80, 20).v, 40);
}

struct QtTable : ::testing::Test {
    Sheet sheet;
    CocoaTableViewController* peer = nullptr;
    void SetUp() override
    {
        peer = dynamic_cast<CocoaTableViewController*>(sheet.GetTablePeer());
        // A fatal failure in SetUp keeps the test's body from running, so the tests can use peer
        // without checking it again.
        ASSERT_NE(peer, nullptr);
        peer->scrollView()->resize(500, 300);
        peer->scrollView()->show();
        peer->SetAllViews(true);
    }
};

// Pressed at x = 300, past line titles of 60, the mouse is at 240 in the header: the end of the
// third column, 3 x 80.
TEST_F(QtTable, DraggingAColumnBoundaryWidensEveryColumnAndKeepsItUnderTheMouse)
{
    QWidget* header = dynamic_cast<CocoaViewController*>(sheet.columnHeader.GetNSView())->view();
    EXPECT_EQ(header->geometry(), QRect(60, 0, 80 * 24, 24));
    peer->Press(QPoint(300, 10), 300, 10, 1, 0);
    ASSERT_EQ(sheet.columnHeader.pressed.size(), 1u);
    EXPECT_EQ(sheet.columnHeader.pressed[0], (Point{10, 240}));
    ASSERT_TRUE(peer->IsDragging());
    peer->DragTo(310, 10);
    // Ten points of mouse travel add ten to the width, 80 to 90. Boundary 3 then lies at 60 + 3 x
    // 90 = 330 while the mouse is at 310, so the peer scrolls by 20 to bring it back under the
    // mouse.
    EXPECT_EQ(sheet.sizes, (std::vector<Sheet::Size>{{kCPColumnHeader, 3, 90}}));
    EXPECT_EQ(peer->OffsetX(), 20);
    // Past the maximum width nothing changes.
    peer->DragTo(400, 10);
    // The width asked for would be 80 + 100 = 180, above the limit of 120. The move is dropped
    // rather than cut to 120, so neither a second size nor a new offset appears.
    EXPECT_EQ(sheet.sizes.size(), 1u);
    EXPECT_EQ(peer->OffsetX(), 20);
    peer->Release();
    EXPECT_FALSE(peer->IsDragging());
}

// The pane must already have a CocoaViewController as its peer, since the result of the cast is
// used directly.
QWidget* SheetWidgetOf(CPPane& pane) { return dynamic_cast<CocoaViewController*>(pane.GetNSView())->view(); }

// Each key goes through the cells' widget to Cells::HandleKey and from there to Sheet::HandleKey,
// which stores the code. The expected codes stand in the order of the keys pressed.
TEST_F(QtTable, KeysReachTheTableAsPortableCodes)
{
    QWidget* cells = SheetWidgetOf(sheet.cells);
    for (Qt::Key key : {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down, Qt::Key_PageDown})
        QTest::keyClick(cells, key);
    EXPECT_EQ(sheet.keys, (std::vector<int16_t>{28, 29, 30, 31, 12}));
}

// The table is one stop of Tab, its cells, read as a table named after its pane whose cells read under their
// column's and their line's titles; neither its corner, its titles nor what holds them is a stop of Tab.
TEST_F(QtTable, TheTableIsOneStopOfTabReadAsCellsUnderTheirTitles)
{
    // The order of the next steps sets the order of Tab: Qt appends each widget to the window's
    // focus chain as it joins it, so the table must be given its new parent between the two line
    // edits.
    QWidget top;
    top.resize(520, 400);
    auto* before = new QLineEdit(&top);
    peer->scrollView()->setParent(&top);
    peer->scrollView()->setGeometry(0, 30, 500, 300);
    auto* after = new QLineEdit(&top);
    after->move(0, 340);
    top.show();
    top.activateWindow();
    // QApplication::focusWidget() is null until one of the application's windows is active, and
    // the keys below are sent to whatever it returns.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&top));
    CPQtSetPaneTitle(*peer->scrollView(), QStringLiteral("Calcul de TVA"));
    before->setFocus(Qt::TabFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QWidget* cells = SheetWidgetOf(sheet.cells);
    EXPECT_EQ(QApplication::focusWidget(), cells);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), after) << "Tab leaves the table at once";
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    ASSERT_EQ(QApplication::focusWidget(), cells);
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(QApplication::focusWidget());
    ASSERT_NE(table->tableInterface(), nullptr);
    EXPECT_EQ(table->role(), QAccessible::Table);
    EXPECT_EQ(table->text(QAccessible::Name).toStdString(), "Calcul de TVA");
    EXPECT_TRUE(table->state().focused);
    QAccessibleTableCellInterface* cell = table->tableInterface()->cellAt(1, 2)->tableCellInterface();
    ASSERT_NE(cell, nullptr);
    ASSERT_EQ(cell->columnHeaderCells().size(), 1);
    ASSERT_EQ(cell->rowHeaderCells().size(), 1);
    EXPECT_EQ(cell->columnHeaderCells().front()->text(QAccessible::Name).toStdString(), "Mois 3");
    EXPECT_EQ(cell->rowHeaderCells().front()->text(QAccessible::Name).toStdString(), "Case 2");
    EXPECT_EQ(table->tableInterface()->cellAt(1, 2)->text(QAccessible::Name).toStdString(), "2,3");
    // A QWidget deletes its children, so the scroll view must leave top before top goes out of
    // scope, as the peer still uses it.
    peer->scrollView()->setParent(nullptr);
}

// The cell the keys move to is scrolled into view by whole cells, the least that shows it beside the titles, and
// reads as showing; one in view moves nothing.
TEST_F(QtTable, TheCellTheKeysAreOnIsScrolledIntoView)
{
    QWidget* cells = SheetWidgetOf(sheet.cells);
    cells->window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(cells->window()));
    cells->setFocus(Qt::TabFocusReason);
    QAccessibleTableInterface* grid = QAccessible::queryAccessibleInterface(cells)->tableInterface();
    ASSERT_NE(grid, nullptr);
    // 500 x 300 less the scroll bars, beside titles of 60 and 24: five whole columns of 80 and thirteen lines
    // of 20 show.
    struct Case {
        int16_t line, column;
        int16_t v, h;
    } cases[] = {{3, 2, 0, 0}, {30, 2, 340, 0}, {30, 12, 340, 560}, {20, 12, 340, 560}, {2, 1, 20, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "line " << c.line << ", column " << c.column);
        sheet.current = Point{c.line, c.column};
        // Changing current tells the peer nothing by itself; this call makes it ask the table
        // again and scroll.
        peer->CurrentCellChanged();
        EXPECT_EQ(peer->ScrollPosition(), (Point{c.v, c.h}));
        EXPECT_FALSE(grid->cellAt(c.line - 1, c.column - 1)->state().offscreen);
    }
}

// The views of the titles are moved by the scrolled distance, which cancels the scrolling of what
// holds them. The corner sits at the origin itself, (240, 40), and the column titles 60 further
// right.
TEST_F(QtTable, TheHeadersStayInViewWhileTheCellsScroll)
{
    peer->ScrollTo(Point{45, 250});
    const Point origin = peer->ScrollPosition();
    EXPECT_EQ(origin.h, 240);
    EXPECT_EQ(origin.v, 40);
    QWidget* corner = dynamic_cast<CocoaViewController*>(sheet.corner.GetNSView())->view();
    EXPECT_EQ(corner->pos(), QPoint(240, 40));
    auto* columns = dynamic_cast<CocoaViewController*>(sheet.columnHeader.GetNSView());
    EXPECT_EQ(columns->view()->pos(), QPoint(300, 40));
    // The header's widget stays put on the screen, so its bounds origin carries the horizontal
    // offset: it starts with the fourth column, after 240 / 80 = 3. Its vertical part stays 0.
    EXPECT_EQ(columns->GetBoundsOrigin(), (Point{0, 240}));
}

// Scrolled sideways and down, a screen reader finds every cell at its place, where the cells view draws it:
// those in view say they show, those scrolled away (under the titles or past the view's edge) that they are
// off the screen, and a point in view finds its own cell, never one scrolled away under it.
TEST_F(QtTable, CellsOutOfViewSayTheyAreOffTheScreenAtTheirOwnPlaces)
{
    peer->ScrollTo(Point{40, 240});
    QWidget* cellsView = dynamic_cast<CocoaViewController*>(sheet.cells.GetNSView())->view();
    QAccessibleInterface* grid = QAccessible::queryAccessibleInterface(cellsView);
    ASSERT_NE(grid, nullptr);
    ASSERT_NE(grid->tableInterface(), nullptr);
    // After scrolling by two lines and three columns, the widget's top left corner is where row 2,
    // column 3 (from 0) is drawn. The other places are counted from it.
    const QPoint drawn = cellsView->mapToGlobal(QPoint(0, 0));
    struct Case {
        int row, column;
        bool inView;
    } cases[] = {{0, 0, false}, {2, 2, false}, {1, 3, false}, {2, 3, true}, {5, 6, true}, {2, 23, false}, {49, 4, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "cell " << c.row << "," << c.column);
        QAccessibleInterface* cell = grid->tableInterface()->cellAt(c.row, c.column);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->text(QAccessible::Name).toStdString(),
                  std::to_string(c.row + 1) + "," + std::to_string(c.column + 1));
        // For row 5, column 6 that is 6 x 80 - 240 = 240 across and 5 x 20 - 40 = 60 down. A cell
        // scrolled away keeps its place too, with a negative offset when it lies before the
        // origin.
        EXPECT_EQ(cell->rect(), QRect(drawn + QPoint(c.column * 80 - 240, c.row * 20 - 40), QSize(80, 20)));
        EXPECT_EQ(cell->state().offscreen, !c.inView);
        EXPECT_EQ(cell->state().invisible, !c.inView);
        // The hit test must return the very interface cellAt gave, and null at the centre of a
        // hidden cell.
        EXPECT_EQ(grid->childAt(cell->rect().center().x(), cell->rect().center().y()), c.inView ? cell : nullptr);
    }
}

} // namespace
