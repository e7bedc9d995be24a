/*
 * Lays out the corner, the two headers and the cells of a table on one background widget inside a
 * scroll area, and turns mouse events there into clicks and boundary drags. SetAllViews sizes the
 * background and the panes; RepositionViews then moves the panes along with the scroll and shifts
 * their bounds origins instead. Scroll bar changes go through Snap first, and fDontChangeBounds is
 * raised while the code itself alters bars or sizes, so that the scroll handler does not run
 * again.
 */
#include "ui/platform/CocoaTableViewController.h"

#include "ui/platform/CPQtAccessible.h"
#include "ui/platform/CPQtEvents.h"
#include "ui/platform/CPQtFocus.h"
#include "ui/platform/CPQuartzGraphicEnv.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

namespace {
// Clicks hand the portable side an environment that draws nowhere.
template <class F>
void WithClickEnv(const QSize& size, F&& call)
{
    // One pixel is enough for the painter; the environment is still told the full size. Both live
    // only for the call, so the callee must not keep the environment.
    QImage image(1, 1, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    CPQuartzGraphicEnv env(painter, CPMakeRect(0, 0, size.width(), size.height()), true);
    call(env);
}
} // namespace

void CocoaTableViewBackground::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0xEE, 0xEE, 0xEE));
}

void CocoaTableViewBackground::mousePressEvent(QMouseEvent* event)
{
    // The local position finds the pane, the window position measures drags: a drag can scroll the
    // background, and local positions would then shift under a mouse that stands still.
    const QPoint window = mapTo(this->window(), event->position().toPoint());
    fController.Press(event->position().toPoint(), window.x(), window.y(), 1, CPQtModifiers(event->modifiers()));
}

void CocoaTableViewBackground::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QPoint window = mapTo(this->window(), event->position().toPoint());
    fController.Press(event->position().toPoint(), window.x(), window.y(), 2, CPQtModifiers(event->modifiers()));
}

void CocoaTableViewBackground::mouseMoveEvent(QMouseEvent* event)
{
    if (!fController.IsDragging())
        return;
    const QPoint window = mapTo(this->window(), event->position().toPoint());
    fController.DragTo(window.x(), window.y());
}

void CocoaTableViewBackground::mouseReleaseEvent(QMouseEvent*) { fController.Release(); }

CocoaTableViewController::CocoaTableViewController(CPPlatformTableView& table, const CPPeerFrame& frame)
    : CocoaViewControllerT<CPTablePeer>(new QScrollArea), fTable(&table)
{
    QScrollArea* scroll = scrollView();
    scroll->setGeometry(CPQtRect(frame));
    // SetAllViews computes the background's size; a resizable widget would be stretched by the
    // scroll area instead.
    scroll->setWidgetResizable(false);
    fBackground = new CocoaTableViewBackground(*this);
    fBackground->resize(3000, 3000);
    // The cells take the keys, the arrows among them (their view hands them to the table); neither the scroll
    // area around them nor what holds them and their titles is a stop of Tab.
    fBackground->setFocusPolicy(Qt::NoFocus);
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setWidget(fBackground);
    // Skips changes made by the code itself and those before all four panes exist. Back at the
    // left edge the panes are laid out afresh, because the background's size depends on fOffsetX;
    // elsewhere moving them is enough.
    auto scrolled = [this] {
        if (fDontChangeBounds || !HasAllPanes())
            return;
        Snap();
        const Point origin = ScrollPosition();
        fOffsetX = origin.h;
        if (origin.h != 0)
            RepositionViews();
        else
            SetAllViews(false);
    };
    QObject::connect(scroll->horizontalScrollBar(), &QScrollBar::valueChanged, scrolled);
    QObject::connect(scroll->verticalScrollBar(), &QScrollBar::valueChanged, scrolled);
}

// The cells widget was given this object as its source of texts and must not keep it.
CocoaTableViewController::~CocoaTableViewController() { UnmarkGrid(); }

void CocoaTableViewController::SetPane(CPPane* pane)
{
    CocoaViewControllerT<CPTablePeer>::SetPane(pane);
    if (!pane) {
        UnmarkGrid();
        fTable = nullptr;
    }
}

void CocoaTableViewController::UnmarkGrid()
{
    if (fGrid)
        CPQtMarkAsGrid(*fGrid, nullptr);
    fGrid = nullptr;
}

int CocoaTableViewController::GridRows() const
{
    return fTable ? CPQtAsked<int>([&] { return fTable->CountShownLines(); }) : 0;
}

int CocoaTableViewController::GridColumns() const
{
    return fTable ? CPQtAsked<int>([&] { return fTable->CountShownColumns(); }) : 0;
}

// Rows and columns count from 0 here and from 1 in the table, which takes the column first: row 0,
// column 2 is asked for as (3, 1).
QString CocoaTableViewController::CellText(int row, int column) const
{
    if (!fTable)
        return {};
    return CPQtFromUTF8(
        CPQtAsked<std::string>([&] { return fTable->GetShownCellText(int16_t(column + 1), int16_t(row + 1)); }));
}

QString CocoaTableViewController::RowTitle(int row) const
{
    if (!fTable)
        return {};
    return CPQtFromUTF8(CPQtAsked<std::string>([&] { return fTable->GetShownTitle(kCPRowHeader, int16_t(row + 1)); }));
}

QString CocoaTableViewController::ColumnTitle(int column) const
{
    if (!fTable)
        return {};
    return CPQtFromUTF8(
        CPQtAsked<std::string>([&] { return fTable->GetShownTitle(kCPColumnHeader, int16_t(column + 1)); }));
}

bool CocoaTableViewController::CurrentCell(int& row, int& column) const
{
    int16_t c = 0, l = 0;
    if (!fTable || !CPQtAsked<bool>([&] { return fTable->GetShownCurrentCell(c, l); }))
        return false;
    row = l - 1;
    column = c - 1;
    return true;
}

bool CocoaTableViewController::CellSelected(int row, int column) const
{
    return fTable && CPQtAsked<bool>([&] { return fTable->IsShownCellSelected(int16_t(column + 1), int16_t(row + 1)); });
}

// Scrolls only while the cells have the focus, so a change made from elsewhere does not move the
// view.
void CocoaTableViewController::CurrentCellChanged()
{
    if (!fGrid)
        return;
    fGrid->update();
    int row = -1, column = -1;
    if (fGrid->hasFocus() && HasAllPanes() && CurrentCell(row, column))
        ScrollIntoView(row, column);
    CPQtTellGridCurrentCell(*fGrid);
}

void CocoaTableViewController::ScrollIntoView(int row, int column)
{
    // The cells show beside the titles, which stay in view: whole cells scroll in, the least that shows the cell.
    const int width = std::max<int>(fTable->GetColumnWidth(), 1), height = std::max<int>(fTable->GetRowHeight(), 1);
    const int shownWidth = scrollView()->viewport()->width() - fTable->GetHeaderSize(kCPRowHeader);
    const int shownHeight = scrollView()->viewport()->height() - fTable->GetHeaderSize(kCPColumnHeader);
    // Gives the new origin along one axis. With rows of 20, 110 shown and the origin at 0, the
    // cell at 100 ends 10 too low; this is rounded up to 20, since Snap rounds down and would undo
    // a scroll of 10. The outer remainder keeps an exact multiple from gaining another step. A
    // cell larger than the space shows from its start.
    const auto into = [](int at, int start, int size, int shown) {
        if (start < at || shown < size)
            return start;
        if (start + size > at + shown)
            return start + size - shown + (size - (start + size - shown) % size) % size;
        return at;
    };
    const Point origin = ScrollPosition();
    const Point wanted{int16_t(into(origin.v, row * height, height, shownHeight)),
                       int16_t(into(origin.h, column * width, width, shownWidth))};
    if (wanted != origin)
        ScrollTo(wanted);
}

// In the cells widget's coordinates, so a cell scrolled off to the left or top has negative ones:
// with columns of 80 and an origin of 160, column 1 starts at -80.
QRect CocoaTableViewController::CellRect(int row, int column) const
{
    CPPane* pane = fTable ? fTable->GetCellsView() : nullptr;
    auto* cells = pane ? dynamic_cast<CocoaViewController*>(pane->GetNSView()) : nullptr;
    if (!cells)
        return {};
    // One width and one height for every cell; the cells view draws from its bounds' origin.
    const int width = fTable->GetColumnWidth(), height = fTable->GetRowHeight();
    const Point origin = cells->GetBoundsOrigin();
    return QRect(column * width - origin.h, row * height - origin.v, width, height);
}

QWidget* CocoaTableViewController::WidgetOf(CPPane* pane)
{
    auto* peer = pane ? dynamic_cast<CocoaViewController*>(pane->GetNSView()) : nullptr;
    return peer ? peer->view() : nullptr;
}

bool CocoaTableViewController::HasAllPanes() const
{
    return fTable && fTable->GetTopLeftView() && fTable->GetHeaderView(kCPRowHeader) &&
           fTable->GetHeaderView(kCPColumnHeader) && fTable->GetCellsView();
}

// Rounds down to whole steps, then holds the result between 0 and the furthest scroll. With
// columns of 80, a document of 1000 and a clip of 400, 170 becomes 160, while 700 rounds to 640
// and is held at 600, though that is no multiple of 80. A document smaller than the clip gives 0;
// a step of 0 leaves its axis unrounded.
Point CocoaTableViewController::ConstrainScrollPoint(Point proposed, int documentWidth, int documentHeight,
                                                     int clipWidth, int clipHeight, int columnWidth, int rowHeight)
{
    const int maxX = documentWidth - clipWidth;
    const int maxY = documentHeight - clipHeight;
    int x = proposed.h, y = proposed.v;
    if (columnWidth > 0)
        x = columnWidth * (x / columnWidth);
    if (rowHeight > 0)
        y = rowHeight * (y / rowHeight);
    x = std::max(x, 0);
    if (x >= maxX)
        x = std::max(maxX, 0);
    y = std::max(y, 0);
    if (y >= maxY)
        y = std::max(maxY, 0);
    return Point{int16_t(y), int16_t(x)};
}

void CocoaTableViewController::Snap()
{
    QScrollArea* scroll = scrollView();
    const Point proposed = ScrollPosition();
    const Point snapped =
        ConstrainScrollPoint(proposed, fBackground->width(), fBackground->height(), scroll->viewport()->width(),
                             scroll->viewport()->height(), fTable->GetColumnWidth(), fTable->GetRowHeight());
    if (snapped == proposed)
        return;
    fDontChangeBounds = true;
    scroll->horizontalScrollBar()->setValue(snapped.h);
    scroll->verticalScrollBar()->setValue(snapped.v);
    fDontChangeBounds = false;
}

void CocoaTableViewController::SetAllViews(bool add)
{
    if (!HasAllPanes())
        return;
    CPPlatformTableView& table = *fTable;
    const int cw = table.GetContentWidth(), ch = table.GetContentHeight();
    const int rw = table.GetHeaderSize(kCPRowHeader), hh = table.GetHeaderSize(kCPColumnHeader);
    const int u = std::max<int>(table.GetColumnWidth(), 1), v = std::max<int>(table.GetRowHeight(), 1);
    const int W = cw + rw, H = ch + hh;
    // Resizing the background can move the bars and so re-enter this method through the scroll
    // handler. The flag is a plain bool, not a count: it is down after a layout whatever it was
    // before, so DragTo raises it again afterwards.
    fDontChangeBounds = true;
    const int m = scrollView()->viewport()->width(), n = scrollView()->viewport()->height();
    // The remainders let the last whole column and row scroll fully into view.
    const int width = m > W - fOffsetX ? m + fOffsetX : W + (m - rw) % u;
    // With rows of 20, a header of 30, 1000 of content, a viewport of 245 and no offset, the
    // remainder is 215 % 20 = 15 and the height 1045. The furthest scroll is then 800, a whole
    // number of rows; without the 15 it would be 785, snapped to 780, and the last row would be
    // cut.
    const int height = n > H + fOffsetY ? n - fOffsetY : H + (n - hh) % v;
    fBackground->resize(width, height);
    CPPane* panes[4] = {table.GetTopLeftView(), table.GetHeaderView(kCPColumnHeader),
                        table.GetHeaderView(kCPRowHeader), table.GetCellsView()};
    const QSize sizes[4] = {QSize(rw, hh), QSize(cw, hh), QSize(rw, ch), QSize(cw, ch)};
    for (int i = 0; i < 4; ++i) {
        QWidget* widget = WidgetOf(panes[i]);
        if (!widget)
            continue;
        if (add && widget->parentWidget() != fBackground) {
            // setParent hides a widget, hence the show() below. The corner and titles, the first
            // three, give up the focus; the cells keep it.
            widget->setParent(fBackground);
            CPQtJoinAccessibleTree(*widget);
            if (i < 3)
                CPQtTakeNoFocus(*widget);
        }
        widget->resize(sizes[i]);
        widget->show();
    }
    // Only for a new cells widget, so that a repeated layout does not mark it twice; the former
    // grid is released first.
    if (QWidget* cells = WidgetOf(table.GetCellsView()); cells && cells != fGrid) {
        UnmarkGrid();
        CPQtMarkAsGrid(*cells, this);
        CPQtMarkAsList(*cells);
        CPQtNameFromPane(*cells);
        fGrid = cells;
        // The titles read at the cells, under which a reader hears them, not as texts of their own.
        for (CPPane* titles : {table.GetTopLeftView(), table.GetHeaderView(kCPColumnHeader), table.GetHeaderView(kCPRowHeader)})
            if (QWidget* widget = WidgetOf(titles))
                CPQtReadNoDrawnTexts(*widget);
    }
    // The table takes the keys as it is laid out, unless a user has them in another control.
    if (const QWidget* focus = QApplication::focusWidget(); fGrid && (!focus || scrollView()->isAncestorOf(focus)))
        fGrid->setFocus();
    fDontChangeBounds = false;
    RepositionViews();
}

// Each pane moves by the scroll position and so stands still in the viewport, while its bounds
// origin picks the part it draws. With a corner of 50 by 20 and a scroll of 160, 40, the cells sit
// at 210, 60 and draw from 160, 40. The column header's origin follows only the horizontal scroll,
// the row header's only the vertical.
void CocoaTableViewController::RepositionViews()
{
    if (!HasAllPanes())
        return;
    const Point origin = ScrollPosition();
    const int x = origin.h, y = origin.v;
    QWidget* corner = WidgetOf(fTable->GetTopLeftView());
    const int cw0 = corner ? corner->width() : 0, ch0 = corner ? corner->height() : 0;
    auto place = [](CPPane* pane, int left, int top, int h, int v) {
        auto* peer = pane ? dynamic_cast<CocoaViewController*>(pane->GetNSView()) : nullptr;
        if (!peer || !peer->view())
            return;
        peer->view()->move(left, top);
        peer->SetBoundsOrigin(int16_t(h), int16_t(v));
    };
    place(fTable->GetTopLeftView(), x, y, 0, 0);
    place(fTable->GetHeaderView(kCPColumnHeader), x + cw0, y, x, 0);
    place(fTable->GetHeaderView(kCPRowHeader), x, y + ch0, 0, y);
    place(fTable->GetCellsView(), x + cw0, y + ch0, x, y);
    scrollView()->viewport()->update();
}

void CocoaTableViewController::ScrollTo(Point origin)
{
    scrollView()->horizontalScrollBar()->setValue(origin.h);
    scrollView()->verticalScrollBar()->setValue(origin.v);
}

void CocoaTableViewController::ScrollToOffset(int16_t dh, int16_t dv)
{
    QScrollBar* h = scrollView()->horizontalScrollBar();
    QScrollBar* v = scrollView()->verticalScrollBar();
    h->setValue(h->value() + dh);
    v->setValue(v->value() + dv);
}

void CocoaTableViewController::SetHorizontalLine(int16_t size)
{
    scrollView()->horizontalScrollBar()->setSingleStep(std::max<int>(size, 1));
}

void CocoaTableViewController::SetVerticalLine(int16_t size)
{
    scrollView()->verticalScrollBar()->setSingleStep(std::max<int>(size, 1));
}

// Point takes v before h, so the vertical bar comes first.
Point CocoaTableViewController::ScrollPosition() const
{
    return Point{int16_t(scrollView()->verticalScrollBar()->value()),
                 int16_t(scrollView()->horizontalScrollBar()->value())};
}

// Finds the pane under the point, given in background coordinates, and passes it the click. fIndex
// and fHeaderKind are reset so that nothing of an earlier drag remains; a press on a header notes
// the mouse position from which DragTo measures.
void CocoaTableViewController::Press(QPoint at, int windowX, int windowY, int16_t clickCount, uint16_t modifiers)
{
    CPPlatformTableView* table = fTable;
    if (!HasAllPanes())
        return;
    fIndex = 0;
    QWidget* columnHeader = WidgetOf(table->GetHeaderView(kCPColumnHeader));
    QWidget* rowHeader = WidgetOf(table->GetHeaderView(kCPRowHeader));
    QWidget* corner = WidgetOf(table->GetTopLeftView());
    // The cells are the default: a point on none of the title panes goes to them, even beyond the
    // last row or column.
    CPPane* target = table->GetCellsView();
    QWidget* targetWidget = WidgetOf(target);
    fHeaderKind = -1;
    if (columnHeader && columnHeader->geometry().contains(at)) {
        fHeaderKind = kCPColumnHeader;
        fOldMouseX = windowX;
        target = table->GetHeaderView(kCPColumnHeader);
        targetWidget = columnHeader;
    } else if (rowHeader && rowHeader->geometry().contains(at)) {
        fHeaderKind = kCPRowHeader;
        fOldMouseY = windowY;
        target = table->GetHeaderView(kCPRowHeader);
        targetWidget = rowHeader;
    } else if (corner && corner->geometry().contains(at)) {
        target = table->GetTopLeftView();
        targetWidget = corner;
    }
    if (!target || !targetWidget)
        return;
    // The pane draws from its bounds origin, so that is added: 30 from the left edge of cells
    // scrolled to 160 gives 190.
    const QPoint local = targetWidget->mapFrom(fBackground, at);
    auto* peer = dynamic_cast<CocoaViewController*>(target->GetNSView());
    const Point origin = peer ? peer->GetBoundsOrigin() : Point{};
    const Point where{int16_t(local.y() + origin.v), int16_t(local.x() + origin.h)};
    WithClickEnv(fBackground->size(), [&](CPGraphicEnv& env) {
        CPQtGuard([&] { target->Click(env, where, 1, clickCount, modifiers); });
    });
}

void CocoaTableViewController::DragTo(int windowX, int windowY)
{
    CPPlatformTableView* table = fTable;
    if (!fDragging || !table || fHeaderKind < 0)
        return;
    // The column header drags widths along x, the row header heights along y.
    const bool columns = fHeaderKind == kCPColumnHeader;
    const int16_t other = columns ? kCPRowHeader : kCPColumnHeader;
    int& old = columns ? fOldMouseX : fOldMouseY;
    int& offset = columns ? fOffsetX : fOffsetY;
    const int position = columns ? windowX : windowY;
    const int d = position - old;
    int16_t minWidth = 0, maxWidth = 0, minHeight = 0, maxHeight = 0;
    table->GetCellSizeLimits(minWidth, maxWidth, minHeight, maxHeight);
    int16_t min = columns ? minWidth : minHeight, max = columns ? maxWidth : maxHeight;
    int t = columns ? table->GetColumnWidth() : table->GetRowHeight();
    if (fIndex == 0) {
        // The boundary of the header itself: the other header's size.
        t = table->GetHeaderSize(other);
        table->GetHeaderSizeLimits(other, min, max);
    }
    if (t + d >= min && t + d <= max) {
        // All columns change by d, so the boundary after column 3 moves by three times d while the
        // mouse moved by one; scrolling by the other two keeps them together. From a width of 80
        // to 85 it goes from 240 to 255, and the offset grows by 10.
        offset = std::max(0, offset + d * (fIndex - 1));
        CPQtGuard([&] {
            // Index 0 on the column header sets the row header's width, and on the row header the
            // column header's height.
            table->SetItemSize(fIndex > 0 ? fHeaderKind : other, fIndex, int16_t(t + d));
            SetAllViews(false);
            if (fIndex == 0)
                return;
            // The dragged boundary stays under the mouse; the kept offset is the drag's.
            fDontChangeBounds = true;
            // With the flag up neither Snap nor the handler's placement runs, so the offset may
            // rest between whole columns, and RepositionViews has to be called here.
            QScrollBar* bar = columns ? scrollView()->horizontalScrollBar() : scrollView()->verticalScrollBar();
            bar->setValue(offset);
            fDontChangeBounds = false;
            RepositionViews();
        });
    }
    old = position;
}
