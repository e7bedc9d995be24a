/*
 * Joins portable panes to Qt widgets in both directions. The controller carries frames, scrolling,
 * focus and idle time to its widget and disposes of it at the end; the custom view widget hands
 * Qt's paint, mouse, key, focus and help events to the portable view, and answers questions about
 * drawn controls and grid cells. Portable coordinates include the bounds origin: it is added to
 * points on the way in and subtracted from areas on the way out. New sizes meet in SizeChanged,
 * whether they come from SetFrame or from Qt. The controllers share one memory of the last cursor
 * choice.
 */
#include "ui/platform/CocoaViewController.h"

#include "core/CPPString.h"
#include "core/CPUnicode.h"
#include "ui/CPDrawnControls.h"
#include "ui/CPDrawnGrid.h"
#include "ui/CPView.h"
#include "ui/platform/CPQtEvents.h"
#include "ui/platform/CPQtFocus.h"
#include "ui/platform/CPQtTextCollectingEnv.h"
#include "ui/platform/CPQuartzGraphicEnv.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QFocusEvent>
#include <QHelpEvent>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include "ui/platform/CPQtPeerFactory.h"
#include <QResizeEvent>
#include <QToolTip>

#include <algorithm>

namespace {
// Widget property that holds the controller's address; Of() reads it to get from a widget back to
// its controller.
const char* const kPeerProperty = "qlmPeer";
constexpr int kIdleMilliseconds = 100;

// The pane that last chose the cursor and where that choice stays valid.
CPPane* gCursorPane = nullptr;
// In portable coordinates, as the mouse point tested against it already has the bounds origin
// added.
Rect gCursorArea;
} // namespace

// A negative width or height becomes 0, so a frame 50 wide and -5 high gives a 50 by 0 rectangle.
QRect CPQtRect(const CPPeerFrame& frame)
{
    return QRect(int(frame.left), int(frame.top), frame.width < 0 ? 0 : int(frame.width),
                 frame.height < 0 ? 0 : int(frame.height));
}

// ---- Controller base

CocoaViewController::CocoaViewController(QWidget* widget) : fWidget(widget)
{
    widget->setProperty(kPeerProperty, QVariant::fromValue(quintptr(this)));
    // Hidden until AddSubview gives it a parent, because a visible widget without a parent is a
    // window of its own.
    widget->hide();
    fLastSize = widget->size();
}

CocoaViewController::~CocoaViewController()
{
    // A pane made later could get the same address and be taken for the one that chose the cursor.
    if (gCursorPane == fPane)
        gCursorPane = nullptr;
    // Before the widget goes: the timer is its child and would be deleted with it.
    StopTimer();
    if (fWidget) {
        // Cleared first, so that Of() finds no controller on a widget that is being disposed of.
        fWidget->setProperty(kPeerProperty, QVariant());
        CPQtDisposeWidget(fWidget);
    }
}

// Null for a null widget and for one without a controller, so callers may pass the result of a
// failed cast.
CocoaViewController* CocoaViewController::Of(const QWidget* widget)
{
    if (!widget)
        return nullptr;
    const QVariant peer = widget->property(kPeerProperty);
    return peer.isValid() ? reinterpret_cast<CocoaViewController*>(peer.value<quintptr>()) : nullptr;
}

void CocoaViewController::SetPane(CPPane* pane)
{
    if (!pane)
        StopTimer();
    // The remembered cursor area belongs to the old pane, so the next mouse move has to ask again.
    if (gCursorPane && gCursorPane == fPane)
        gCursorPane = nullptr;
    fPane = pane;
}

void CocoaViewController::AddSubview(CPViewPeer& child)
{
    auto* peer = dynamic_cast<CocoaViewController*>(&child);
    QWidget* content = ContentWidget();
    if (!peer || !peer->fWidget || !content)
        return;
    peer->fWidget->setParent(content);
    // Qt hides a widget when its parent is set, so the wanted state is applied again from fHidden.
    peer->fWidget->setVisible(!peer->fHidden);
    CPQtJoinAccessibleTree(*peer->fWidget);
    peer->ParentChanged();
}

void CocoaViewController::RemoveFromSuperview()
{
    if (fWidget && fWidget->parentWidget()) {
        // Leaves fHidden alone: added to a parent again, the view shows or stays hidden as it was
        // last told.
        fWidget->hide();
        CPQtLeaveAccessibleTree(*fWidget, true);
    }
}

Rect CocoaViewController::GetFrame() const
{
    if (!fWidget)
        return Rect{};
    const QRect g = fWidget->geometry();
    return CPMakeRect(g.x(), g.y(), g.width(), g.height());
}

void CocoaViewController::SetFrame(const Rect& frame)
{
    if (!fWidget)
        return;
    const QRect old = fWidget->geometry();
    const QRect next(frame.left, frame.top, std::max(0, frame.Width()), std::max(0, frame.Height()));
    if (old == next)
        return;
    // Worked out before setGeometry, which on a visible widget can run resizeEvent at once and so
    // update fLastSize. Going from 100 to 200 wide, the event then does the work and the
    // SizeChanged call below returns early; tested afterwards, the size would look unchanged and
    // the pane would be told a second time.
    const bool sized = next.size() != fLastSize;
    fWidget->setGeometry(next);
    // Qt tells a hidden widget of its new size only when it is shown: the
    // layout must follow at once.
    if (sized)
        SizeChanged(next.size());
    else if (fPane)
        CPQtGuard([&] { fPane->FrameChanged(int16_t(next.width()), int16_t(next.height())); });
}

// Runs once per new size, whichever of SetFrame and resizeEvent comes first. Subviews are laid out
// before the pane hears of the change, so the pane finds them in their new places; its container
// is told last, with the old size.
void CocoaViewController::SizeChanged(QSize newSize)
{
    if (!fWidget || newSize == fLastSize)
        return;
    const QSize old = fLastSize;
    // Set before anything is told, so a nested call with the same size returns at once.
    fLastSize = newSize;
    // The overlay image was drawn for the old size.
    fDrawnImage = QImage();
    // Subviews are resized here only if they sit directly in this widget, not in a separate
    // content widget.
    if (QWidget* content = ContentWidget(); content == fWidget)
        for (QObject* object : content->children()) {
            auto* child = qobject_cast<QWidget*>(object);
            CocoaViewController* peer = Of(child);
            if (!peer || child->isWindow())
                continue;
            // SetFrame leads to the child's own SizeChanged, so the layout works its way down the
            // tree.
            peer->SetFrame(CPAutoresizeFrame(peer->fMask, peer->GetFrame(), old.width(), old.height(),
                                             newSize.width(), newSize.height()));
        }
    if (fPane)
        CPQtGuard([&] {
            fPane->FrameChanged(int16_t(newSize.width()), int16_t(newSize.height()));
            if (CPPaneContainer* parent = fPane->GetParentContainer())
                parent->PaneResized(*fPane, int16_t(old.width()), int16_t(old.height()));
        });
}

// The frame's size placed at the scrolled origin: a 300 by 200 widget with origin h 0, v 40 has
// top 40 and bottom 240.
Rect CocoaViewController::GetBounds() const
{
    if (!fWidget)
        return Rect{};
    return CPMakeRect(fBoundsOrigin.h, fBoundsOrigin.v, fWidget->width(), fWidget->height());
}

void CocoaViewController::SetBoundsOrigin(int16_t h, int16_t v)
{
    // Point takes v first: h 10, v 40 is Point{40, 10}.
    if (fBoundsOrigin == Point{v, h})
        return;
    fBoundsOrigin = Point{v, h};
    Invalidate();
}

Rect CocoaViewController::GetVisibleRect() const
{
    if (!fWidget)
        return Rect{};
    const QRect visible = fWidget->visibleRegion().boundingRect();
    return CPMakeRect(visible.x() + fBoundsOrigin.h, visible.y() + fBoundsOrigin.v, visible.width(),
                      visible.height());
}

void CocoaViewController::SetAutoresizeMask(uint32_t mask) { fMask = mask; }

void CocoaViewController::SetHidden(bool hidden)
{
    fHidden = hidden;
    // Without a parent only the wish is kept, for AddSubview to apply; showing the widget now
    // would open it as a window.
    if (fWidget && fWidget->parentWidget())
        fWidget->setVisible(!hidden);
}

bool CocoaViewController::IsFirstResponder() const { return fWidget && fWidget->hasFocus(); }

// Unlike IsFirstResponder, also true when a widget inside this one has the focus.
bool CocoaViewController::HoldsFocus() const
{
    const QWidget* focus = QApplication::focusWidget();
    return fWidget && focus && (focus == fWidget || fWidget->isAncestorOf(focus));
}

void CocoaViewController::Invalidate()
{
    // The overlay from SetDrawnImage lasts only until the view is next invalidated, in whole or in
    // part.
    fDrawnImage = QImage();
    if (fWidget)
        fWidget->update();
}

void CocoaViewController::InvalidateRect(const Rect& r)
{
    fDrawnImage = QImage();
    // From portable to widget coordinates: with origin v 40, an area whose top is 50 is repainted
    // from 10.
    if (fWidget)
        fWidget->update(QRect(r.left - fBoundsOrigin.h, r.top - fBoundsOrigin.v, r.Width(), r.Height()));
}

void CocoaViewController::StartTimer()
{
    // A second start replaces the timer; two would give the pane idle time twice as often.
    StopTimer();
    if (!fWidget)
        return;
    fTimer = new QTimer(fWidget);
    fTimer->setInterval(kIdleMilliseconds);
    QObject::connect(fTimer, &QTimer::timeout, fTimer, [this] {
        // The pane can be detached, or idle work paused, while the timer runs; such ticks do
        // nothing.
        if (fPane && !CPQtIdlePaused())
            CPQtGuard([this] { fPane->SpendIdleTime(); });
    });
    fTimer->start();
}

void CocoaViewController::StopTimer()
{
    delete fTimer;
    fTimer = nullptr;
}

// Forgets the choice, so the next move over the pane with no button down picks the cursor anew.
void CocoaViewController::CursorChanged()
{
    if (gCursorPane == fPane)
        gCursorPane = nullptr;
}

// In portable coordinates, and not limited to the view: left of it or above it the result lies
// outside GetBounds().
Point CocoaViewController::GetMouseLocation() const
{
    if (!fWidget)
        return Point{};
    const QPoint local = fWidget->mapFromGlobal(QCursor::pos());
    return Point{int16_t(local.y() + fBoundsOrigin.v), int16_t(local.x() + fBoundsOrigin.h)};
}

bool CocoaViewController::IsDarkMode() const
{
    const QPalette palette = fWidget ? fWidget->palette() : QPalette();
    // Lightness runs from 0 to 255, so a window background of 50 counts as dark and one of 240 as
    // light.
    return palette.color(QPalette::Window).lightness() < 128;
}

// Takes a picture of the widget with its children, which CocoaContainerView then paints in place
// of its usual background. False when there is no widget or the picture is empty.
bool CocoaViewController::CacheImage()
{
    fCachedImage = fWidget ? fWidget->grab() : QPixmap();
    return !fCachedImage.isNull();
}

void CocoaViewController::FocusFirstControl()
{
    if (!fWidget)
        return;
    // Once the widgets just built show: the focus does not go to a hidden control.
    // A web page is left to take them when a user goes into it: with the keys it would answer the bar's
    // edit commands in place of the display.
    QTimer::singleShot(0, fWidget.data(), [widget = fWidget] {
        // The call holds the widget and not the controller, which may be gone by the time it runs.
        QWidget* control = widget && widget->isVisible() ? CPQtFirstControl(*widget) : nullptr;
        // Looks from the control up to this widget, the control itself included, for a web page.
        for (QWidget* up = control; up && up != widget; up = up->parentWidget())
            if (up->inherits("QWebEngineView"))
                return;
        if (control)
            CPQtGiveKeys(*control);
    });
}

void CocoaViewController::TakeFocus()
{
    // In a window not shown yet, the view takes the keys as the window shows.
    if (fWidget && fWidget->isEnabled() && fWidget->isVisibleTo(fWidget->window()))
        CPQtGiveKeys(*fWidget);
}

void CocoaViewController::FocusFirstAnswer()
{
    if (fWidget)
        CPQtFocusFirstAnswer(*fWidget);
}

void CocoaViewController::NameFieldsByLabels()
{
    if (fWidget)
        CPQtNameFieldsByLabels(*fWidget);
}

void CocoaViewController::TabInDrawnOrder()
{
    if (!fWidget)
        return;
    // Once the widgets just built show, each with its own stop of Tab or none.
    QTimer::singleShot(0, fWidget.data(), [widget = fWidget] {
        if (widget)
            CPQtTabInDrawnOrder(*widget);
    });
}

void CocoaViewController::SetReaderTitle(std::string_view utf8)
{
    if (fWidget)
        CPQtSetPaneTitle(*fWidget, CPQtFromUTF8(utf8));
}

// Lays an image over the view's own drawing. Calls update() directly, as Invalidate() would throw
// the image away again.
void CocoaViewController::SetDrawnImage(const QImage& image)
{
    fDrawnImage = image;
    if (fWidget)
        fWidget->update();
}

// ---- Custom view

CocoaCustomView::CocoaCustomView(CocoaCustomViewController* controller)
    : CPQtDrawnTexts(static_cast<QWidget&>(*this)), fController(controller)
{
    // Without tracking, Qt sends moves only while a button is down, and the cursor would not
    // follow the pointer.
    setMouseTracking(true);
    // Takes no focus until showEvent can ask the portable view what it accepts.
    setFocusPolicy(Qt::NoFocus);
}

// Runs the view's normal drawing into an environment that gathers the text, so what is read
// matches what the view draws.
QString CocoaCustomView::DrawnTexts() const
{
    CPView* view = PortableView();
    if (!view)
        return {};
    CPQtTextCollectingEnv env;
    CPQtGuard([&] { view->DrawFromPeer(env, int16_t(width()), int16_t(height())); });
    return env.Text();
}

// Null once the controller has let go of the widget or the pane has been detached. A view that is
// not null also means fController is set, which the handlers rely on when they read the bounds
// origin.
CPView* CocoaCustomView::PortableView() const { return fController ? fController->cp_view() : nullptr; }

bool CocoaCustomView::OpensMenu() const
{
    // Asked also while the portable view is being destroyed, when it is a pane no more than a view.
    const CPPane* pane = PortableView();
    const auto* view = dynamic_cast<const CPView*>(pane);
    return view && view->OpensMenu();
}

void CocoaCustomView::OpenMenu()
{
    if (CPView* view = PortableView(); view && view->OpensMenu())
        CPQtGuard([view] { view->OpenMenu(); });
}

void CocoaCustomView::paintEvent(QPaintEvent* event)
{
    CPView* view = PortableView();
    if (!view) {
        QWidget::paintEvent(event);
        return;
    }
    QPainter painter(this);
    const Point origin = fController->GetBoundsOrigin();
    // Puts the bounds origin at the widget's top left corner: with origin v 40, what the view
    // draws at 50 appears at 10.
    painter.translate(-origin.h, -origin.v);
    const int16_t width = int16_t(this->width());
    const int16_t height = int16_t(this->height());
    CPQuartzGraphicEnv env(painter, Rect{0, 0, height, width}, true);
    CPQtGuard([&] { view->DrawFromPeer(env, width, height); });
    if (!fController->DrawnImage().isNull()) {
        // The image is in widget coordinates and must not move with the scrolling.
        painter.resetTransform();
        painter.drawImage(0, 0, fController->DrawnImage());
    }
    CPQtPaintFocusFrame(*this, painter);
}

// Passes a left or right press to the portable view as button 1 or 2, with the click count. The
// view may destroy this widget while it handles the click, hence the guarded pointer before the
// repaint.
void CocoaCustomView::Press(QMouseEvent* event, int16_t clickCount)
{
    CPView* view = PortableView();
    const bool left = event->button() == Qt::LeftButton;
    if (!view || (!left && event->button() != Qt::RightButton)) {
        // A middle press on a view is swallowed without effect. With no view, a left press is
        // still accepted, while others go on to the parent.
        event->setAccepted(view != nullptr || left);
        return;
    }
    // Left to the parent widget. Release and drag make the same test, so the whole gesture goes
    // one way.
    if (left && fController->HandlesMouseDown()) {
        event->ignore();
        return;
    }
    const Point origin = fController->GetBoundsOrigin();
    const QPoint at = event->position().toPoint();
    const Point where{int16_t(at.y() + origin.v), int16_t(at.x() + origin.h)};
    // The click handler needs an environment to draw in, but Qt widgets paint in paintEvent; what
    // it draws lands on this throwaway pixel, and update() brings the real change to the screen.
    QImage scratch(1, 1, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&scratch);
    CPQuartzGraphicEnv env(painter, Rect{0, 0, int16_t(height()), int16_t(width())}, true);
    QPointer<CocoaCustomView> self(this);
    CPQtGuard([&] {
        view->ClickFromPeer(env, where, left ? 1 : 2, clickCount, CPQtModifiers(event->modifiers()));
    });
    event->accept();
    if (left && self)
        update();
}

void CocoaCustomView::mousePressEvent(QMouseEvent* event) { Press(event, 1); }

// Qt sends press, release, double click, release, so the view gets a click count of 1 and then of
// 2.
void CocoaCustomView::mouseDoubleClickEvent(QMouseEvent* event) { Press(event, 2); }

// With origin h 5, v 40, a press at x 12, y 8 becomes h 17, v 48. Callers check for a portable
// view first, as fController is used unchecked.
Point CocoaCustomView::ViewPoint(const QMouseEvent* event) const
{
    const Point origin = fController->GetBoundsOrigin();
    const QPoint at = event->position().toPoint();
    return Point{int16_t(at.y() + origin.v), int16_t(at.x() + origin.h)};
}

void CocoaCustomView::mouseReleaseEvent(QMouseEvent* event)
{
    CPView* view = PortableView();
    if (!view || event->button() != Qt::LeftButton || fController->HandlesMouseDown()) {
        event->ignore();
        return;
    }
    const Point where = ViewPoint(event);
    CPQtGuard([&] { view->MouseUp(where, CPQtModifiers(event->modifiers())); });
    event->accept();
}

void CocoaCustomView::mouseMoveEvent(QMouseEvent* event)
{
    CPView* view = PortableView();
    // A drag is the left button alone; with a second button down, the move is ignored.
    if (view && event->buttons() == Qt::LeftButton && !fController->HandlesMouseDown()) {
        const Point where = ViewPoint(event);
        CPQtGuard([&] { view->MouseDragged(where, CPQtModifiers(event->modifiers())); });
        event->accept();
        return;
    }
    if (!view || event->buttons() != Qt::NoButton) {
        event->ignore();
        return;
    }
    const Point origin = fController->GetBoundsOrigin();
    const QPoint at = event->position().toPoint();
    const Point where{int16_t(at.y() + origin.v), int16_t(at.x() + origin.h)};
    // Asks for a cursor only when the pointer comes from another pane or leaves the area where the
    // last answer holds.
    if (gCursorPane != view || !CPPointInRect(where, gCursorArea)) {
        Rect area{};
        CPQtAdjustCursor(*this, *view, where, area);
        gCursorPane = view;
        gCursorArea = area;
    }
}

// A code of 0 is a key the view is not asked about. Keys it does not consume are ignored, so Qt
// offers them to the parent widget.
void CocoaCustomView::keyPressEvent(QKeyEvent* event)
{
    CPView* view = PortableView();
    const int16_t code = CPQtKeyCode(*event);
    bool consumed = false;
    // The key may close the view, and this widget with it. The event belongs to the caller and can
    // still be marked afterwards.
    QPointer<CocoaCustomView> self(this);
    if (view && code != 0)
        CPQtGuard([&] { consumed = view->KeyFromPeer(code, CPQtModifiers(event->modifiers())); });
    if (consumed && self)
        KeysMoved();
    event->setAccepted(consumed);
}

// Null unless the portable view also draws its own controls; the methods below then answer 0, -1
// or an empty record.
CPDrawnControls* CocoaCustomView::Controls() const
{
    CPPane* pane = PortableView();
    return dynamic_cast<CPDrawnControls*>(pane);
}

const CPDrawnGrid* CocoaCustomView::Grid() const
{
    const CPPane* pane = PortableView();
    return dynamic_cast<const CPDrawnGrid*>(pane);
}

// Repaints and reports the new place of the keys after a key, a Tab or a focus change. A view that
// is both grid and controls is treated as a grid.
void CocoaCustomView::KeysMoved()
{
    if (Grid()) {
        update();
        CPQtTellGridCurrentCell(*this);
    } else if (Controls()) {
        update();
        CPQtTellKeysControl(*this);
    }
}

void CocoaCustomView::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    if (CPDrawnControls* controls = Controls()) {
        // Back to the window or from a menu, the keys are where they were.
        const bool back = event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason;
        CPQtGuard([&] {
            // Control numbers start at 1, and 0 means that none has the keys, so even a return to
            // the window then picks one. TakeKeys is told whether the focus came by moving
            // backwards.
            if (!back || controls->GetKeysControl() == 0)
                controls->TakeKeys(event->reason() == Qt::BacktabFocusReason);
        });
        KeysMoved();
    }
}

void CocoaCustomView::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    if (CPDrawnControls* controls = Controls()) {
        // When only the window loses the focus or a menu opens, the control keeps its keys, for
        // focusInEvent to find them there.
        if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason)
            controls->LeaveKeys();
        update();
    }
}

// Tab moves among the drawn controls first and goes on to the next widget once MoveKeys reports no
// move. Qt also passes a child's Tab up through its parents, so the drawn controls move only when
// this widget itself has the focus.
bool CocoaCustomView::focusNextPrevChild(bool next)
{
    if (CPDrawnControls* controls = Controls(); controls && hasFocus()) {
        bool moved = false;
        QPointer<CocoaCustomView> self(this);
        CPQtGuard([&] { moved = controls->MoveKeys(next); });
        if (moved) {
            if (self)
                KeysMoved();
            // The Tab is used up even if the move destroyed this widget.
            return true;
        }
    }
    return QWidget::focusNextPrevChild(next);
}

int CocoaCustomView::DrawnControlCount() const
{
    const CPDrawnControls* controls = Controls();
    return controls ? CPQtAsked<int>([&] { return controls->CountDrawnControls(); }) : 0;
}

// Indexes here count from 0, portable numbers from 1: index 0 asks for control 1. The area comes
// back in widget coordinates.
CPQtDrawnControl CocoaCustomView::DrawnControlAt(int index) const
{
    const CPDrawnControls* controls = Controls();
    if (!controls || index < 0)
        return {};
    const CPDrawnControl control =
        CPQtAsked<CPDrawnControl>([&] { return controls->GetDrawnControl(int16_t(index + 1)); });
    const Point origin = fController->GetBoundsOrigin();
    const Rect& r = control.area;
    return CPQtDrawnControl{QRect(r.left - origin.h, r.top - origin.v, r.Width(), r.Height()),
                            CPQtFromUTF8(control.name), control.tab, control.chosen};
}

// Portable 3 becomes 2, and 0 for no control becomes -1, the same answer as for a view without
// drawn controls.
int CocoaCustomView::KeysControl() const
{
    const CPDrawnControls* controls = Controls();
    return controls ? controls->GetKeysControl() - 1 : -1;
}

void CocoaCustomView::PressDrawnControl(int index)
{
    CPDrawnControls* controls = Controls();
    // Pressing the control may close the view, so the repaint checks that the widget still exists.
    QPointer<CocoaCustomView> self(this);
    if (controls && index >= 0)
        CPQtGuard([&] { controls->PressDrawnControl(int16_t(index + 1)); });
    if (self)
        update();
}

int CocoaCustomView::GridRows() const
{
    const CPDrawnGrid* grid = Grid();
    return grid ? CPQtAsked<int>([&] { return grid->CountGridRows(); }) : 0;
}

int CocoaCustomView::GridColumns() const
{
    const CPDrawnGrid* grid = Grid();
    return grid ? CPQtAsked<int>([&] { return grid->CountGridColumns(); }) : 0;
}

// Row 0, column 2 asks the grid for cell 1, 3; the other cell and title methods shift in the same
// way.
QString CocoaCustomView::CellText(int row, int column) const
{
    const CPDrawnGrid* grid = Grid();
    return grid ? CPQtFromUTF8(CPQtAsked<std::string>(
                      [&] { return grid->GetGridCellText(int16_t(row + 1), int16_t(column + 1)); }))
                : QString();
}

QString CocoaCustomView::RowTitle(int row) const
{
    const CPDrawnGrid* grid = Grid();
    return grid ? CPQtFromUTF8(CPQtAsked<std::string>([&] { return grid->GetGridRowTitle(int16_t(row + 1)); }))
                : QString();
}

QString CocoaCustomView::ColumnTitle(int column) const
{
    const CPDrawnGrid* grid = Grid();
    return grid ? CPQtFromUTF8(CPQtAsked<std::string>([&] { return grid->GetGridColumnTitle(int16_t(column + 1)); }))
                : QString();
}

// Moved by the bounds origin: a cell with top 60 under origin v 40 is at 20 in the widget. Empty
// without a grid.
QRect CocoaCustomView::CellRect(int row, int column) const
{
    const CPDrawnGrid* grid = Grid();
    if (!grid)
        return {};
    const Rect r = CPQtAsked<Rect>([&] { return grid->GetGridCellRect(int16_t(row + 1), int16_t(column + 1)); });
    const Point origin = fController->GetBoundsOrigin();
    return QRect(r.left - origin.h, r.top - origin.v, r.Width(), r.Height());
}

// Leaves row and column untouched when it returns false. Portable cell 3, 1 comes back as 2, 0.
bool CocoaCustomView::CurrentCell(int& row, int& column) const
{
    const CPDrawnGrid* grid = Grid();
    int16_t r = 0, c = 0;
    if (!grid || !CPQtAsked<bool>([&] { return grid->GetGridKeysCell(r, c); }))
        return false;
    row = r - 1;
    column = c - 1;
    return true;
}

bool CocoaCustomView::CellSelected(int row, int column) const
{
    const CPDrawnGrid* grid = Grid();
    return grid && CPQtAsked<bool>([&] { return grid->IsGridCellSelected(int16_t(row + 1), int16_t(column + 1)); });
}

// Offered to the view as a key without modifiers; if there is no code for it or the view declines,
// the parent gets the event.
void CocoaCustomView::contextMenuEvent(QContextMenuEvent* event)
{
    CPView* view = PortableView();
    const int16_t code = CPQtMenuKeyCode(*event);
    bool consumed = false;
    if (view && code != 0)
        CPQtGuard([&] { consumed = view->KeyFromPeer(code, 0); });
    event->setAccepted(consumed);
}

void CocoaCustomView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Has no effect when SetFrame has already passed on this size.
    if (fController)
        fController->SizeChanged(event->size());
}

void CocoaCustomView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    UpdateFocusPolicy();
    // A view shown as it is made answers as its own kind once it is whole.
    QTimer::singleShot(0, this, [self = QPointer(this)] {
        if (self)
            self->UpdateFocusPolicy();
    });
}

void CocoaCustomView::UpdateFocusPolicy()
{
    // Asked once the portable view is fully built. A view that holds controls (a strip, a form) is their
    // frame: they take the keys, and a click beside them leaves the focus where it is.
    CPView* view = PortableView();
    if (!view)
        return;
    const QObjectList& inside = children();
    // Windows parented to the view, such as dialogs, do not count as controls inside it.
    const bool holds = std::any_of(inside.begin(), inside.end(), [](const QObject* child) {
        return child->isWidgetType() && !static_cast<const QWidget*>(child)->isWindow();
    });
    // A pop-up is reached by Tab, and a click that opens its menu leaves the focus where it is, as the
    // toolkit's own menu buttons do.
    const Qt::FocusPolicy takes = OpensMenu() ? Qt::TabFocus : Qt::StrongFocus;
    setFocusPolicy(view->AcceptsFirstResponder() && !holds && !CPQtTakesNoFocus(*this) ? takes : Qt::NoFocus);
    // A grid it draws reads as a table, and counts as a list where a user starts.
    if (Grid() && CPQtGridOf(this) != this) {
        CPQtMarkAsGrid(*this, this);
        CPQtMarkAsList(*this);
        CPQtNameFromPane(*this);
    }
}

bool CocoaCustomView::event(QEvent* event)
{
    // Gaining or losing a child can change whether the view is only a frame for controls.
    // ChildPolished is used because at ChildAdded the child may not be fully constructed.
    if (event->type() == QEvent::ChildPolished || event->type() == QEvent::ChildRemoved)
        UpdateFocusPolicy();
    if (event->type() == QEvent::ToolTip)
        if (CPView* view = PortableView()) {
            auto* help = static_cast<QHelpEvent*>(event);
            const Point origin = fController->GetBoundsOrigin();
            const Point where{int16_t(help->pos().y() + origin.v), int16_t(help->pos().x() + origin.h)};
            Str255 text = {0};
            Rect area;
            bool has = false;
            CPQtGuard([&] { has = view->GetToolTip(where, text, area); });
            // The first byte of the Pascal string is its length, so 0 means there is no text to
            // show.
            if (has && text[0]) {
                // Qt takes the tip away when the pointer leaves this area, which has to be in
                // widget coordinates.
                const QRect rect(area.left - origin.h, area.top - origin.v, area.Width(), area.Height());
                QToolTip::showText(help->globalPos(), CPQtFromUTF8(CPPStringToUTF8String(text)), this, rect);
            } else {
                QToolTip::hideText();
                // An ignored help event goes on to the parent widget, which may have a tip of its
                // own.
                event->ignore();
            }
            return true;
        }
    return QWidget::event(event);
}

CocoaCustomViewController::CocoaCustomViewController(CPView* view, const CPPeerFrame& frame)
    : CocoaCustomViewController(view, new CocoaCustomView(nullptr), frame)
{
}

CocoaCustomViewController::CocoaCustomViewController(CPView* view, CocoaCustomView* widget, const CPPeerFrame& frame)
    : CocoaViewControllerT(widget), fView(view)
{
    widget->setController(this);
    widget->setGeometry(CPQtRect(frame));
    // A hidden widget gets no resize event yet. Without this call fLastSize would keep the
    // widget's default size, and the first layout of the subviews would start from it.
    SizeChanged(widget->size());
}

// Runs before the base destructor disposes of the widget, so events that arrive meanwhile find no
// portable view to call.
CocoaCustomViewController::~CocoaCustomViewController()
{
    if (auto* widget = static_cast<CocoaCustomView*>(view()))
        widget->setController(nullptr);
}

void CocoaCustomViewController::SetPane(CPPane* pane)
{
    CocoaViewControllerT::SetPane(pane);
    // Only detaching changes fView; a pane that is set later does not replace the view given at
    // construction.
    if (!pane)
        fView = nullptr;
}

void CocoaContainerView::paintEvent(QPaintEvent* event)
{
    auto* peer = controller();
    // While a cached image exists it stands in for the container's background, drawn unscaled from
    // the top left corner.
    if (peer && !peer->CachedImage().isNull()) {
        QPainter painter(this);
        painter.drawPixmap(0, 0, peer->CachedImage());
        return;
    }
    QWidget::paintEvent(event);
}

// With a null view, the inherited event handlers find no portable view and fall back to their
// defaults.
CocoaContainerViewController::CocoaContainerViewController(const CPPeerFrame& frame)
    : CocoaCustomViewController(nullptr, new CocoaContainerView(nullptr), frame)
{
}
