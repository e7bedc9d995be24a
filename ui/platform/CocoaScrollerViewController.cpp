/*
 * Hosts a scrolling document in a QScrollArea and reports what happens to it to the portable
 * scroller. The background widget is the area's document: child views are reparented into it, its
 * size gives the scroll range, and it paints the colour kept by the controller. Scroll bar changes
 * and viewport resizes go out as ClipBoundsChanged and ClipFrameChanged, while presses on the
 * background go out as BackgroundClick. The scroller pointer is dropped when the pane goes, and
 * the widget may go before the controller, so the methods test both before using them.
 */
#include "ui/platform/CocoaScrollerViewController.h"

#include "ui/CPScrollerView.h"
#include "ui/platform/CPQtEvents.h"
#include "ui/platform/CPQuartzGraphicEnv.h"

#include <QEvent>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

namespace {
// Side of the square document until SetDocumentSize gives it a real size.
constexpr int kInitialDocumentSize = 3000;
}

void CocoaScrollerBackground::paintEvent(QPaintEvent* event)
{
    if (fController && fController->backgroundColor().isValid()) {
        QPainter painter(this);
        painter.fillRect(event->rect(), fController->backgroundColor());
    }
}

// Runs the scroller's click handler with a drawing environment over a one-pixel scratch image,
// since no paint event is under way; what should be seen comes from the update afterwards. Other
// buttons are accepted too, but reach no handler.
void CocoaScrollerBackground::Press(QMouseEvent* event, int16_t clickCount)
{
    CPScrollerView* scroller = fController ? fController->cp_scrollerView() : nullptr;
    if (scroller && event->button() == Qt::LeftButton) {
        QImage scratch(1, 1, QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&scratch);
        CPQuartzGraphicEnv env(painter, Rect{0, 0, int16_t(height()), int16_t(width())}, false);
        const QPoint at = event->position().toPoint();
        // The click handler may destroy this widget, so it is touched again only if the guard
        // still holds it.
        QPointer<CocoaScrollerBackground> self(this);
        CPQtGuard([&] {
            // Point takes the vertical coordinate first: a click at x 40, y 120 is passed as {120,
            // 40}.
            scroller->BackgroundClick(env, Point{int16_t(at.y()), int16_t(at.x())}, clickCount,
                                      CPQtModifiers(event->modifiers()));
        });
        if (self)
            update();
    }
    event->accept();
}

void CocoaScrollerBackground::mousePressEvent(QMouseEvent* event) { Press(event, 1); }

// Qt sends an ordinary press before the double-click event, so a double click arrives as a click
// of count 1, then one of count 2.
void CocoaScrollerBackground::mouseDoubleClickEvent(QMouseEvent* event) { Press(event, 2); }

CocoaScrollerViewController::CocoaScrollerViewController(CPScrollerView& scroller, const CPPeerFrame& frame)
    : CocoaViewControllerT(new QScrollArea), fScroller(&scroller)
{
    fScrollArea = static_cast<QScrollArea*>(view());
    fScrollArea->setGeometry(CPQtRect(frame));
    fScrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    fScrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The document keeps the size it is given; a resizable one would be stretched with the
    // viewport.
    fScrollArea->setWidgetResizable(false);
    fScrollArea->setFrameShape(QFrame::NoFrame);
    // The frame of what it shows: its views take the keys, the frame itself is no stop of Tab.
    fScrollArea->setFocusPolicy(Qt::NoFocus);
    fBackgroundView = new CocoaScrollerBackground(this);
    fBackgroundView->resize(kInitialDocumentSize, kInitialDocumentSize);
    fScrollArea->setWidget(fBackgroundView);
    // A widget not yet shown gets its resize event on showing, so the first size is reported by
    // hand.
    SizeChanged(fScrollArea->size());
    fScrollArea->viewport()->installEventFilter(this);
    auto scrolled = [this] {
        if (fScroller && cp_pane())
            CPQtGuard([this] { fScroller->ClipBoundsChanged(); });
    };
    QObject::connect(fScrollArea->horizontalScrollBar(), &QScrollBar::valueChanged, this, scrolled);
    QObject::connect(fScrollArea->verticalScrollBar(), &QScrollBar::valueChanged, this, scrolled);
}

CocoaScrollerViewController::~CocoaScrollerViewController()
{
    // Cleared first, so that nothing the teardown sets off calls the scroller.
    fScroller = nullptr;
    if (view()) {
        fScrollArea->viewport()->removeEventFilter(this);
        fBackgroundView->setScrollerViewController(nullptr);
    }
}

void CocoaScrollerViewController::SetPane(CPPane* pane)
{
    CocoaViewControllerT::SetPane(pane);
    if (!pane)
        fScroller = nullptr;
}

bool CocoaScrollerViewController::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize && view() && watched == fScrollArea->viewport() && fScroller && cp_pane())
        CPQtGuard([this] { fScroller->ClipFrameChanged(); });
    // The event is watched, not consumed: the scroll area must still handle its viewport's resize.
    return false;
}

Rect CocoaScrollerViewController::GetClipFrame() const
{
    if (!view())
        return Rect{};
    // Before the area is laid out its viewport has no size yet: the whole area is visible.
    const QSize size = fScrollArea->isVisible() ? fScrollArea->viewport()->size() : fScrollArea->size();
    return CPMakeRect(0, 0, size.width(), size.height());
}

Point CocoaScrollerViewController::GetClipOrigin() const
{
    if (!view())
        return Point{};
    return Point{int16_t(fScrollArea->verticalScrollBar()->value()),
                 int16_t(fScrollArea->horizontalScrollBar()->value())};
}

// Each bar clamps its value to its range and signals only a real change, so one call can bring
// none, one or two ClipBoundsChanged.
void CocoaScrollerViewController::ScrollClipTo(int32_t h, int32_t v)
{
    if (!view())
        return;
    fScrollArea->horizontalScrollBar()->setValue(h);
    fScrollArea->verticalScrollBar()->setValue(v);
}

void CocoaScrollerViewController::AddToDocument(CPViewPeer& child)
{
    auto* peer = dynamic_cast<CocoaViewController*>(&child);
    if (!peer || !peer->view() || !view())
        return;
    // Qt hides a widget when its parent changes, so visibility is set again after this, from the
    // peer's own hidden flag.
    peer->view()->setParent(fBackgroundView);
    peer->view()->setVisible(!peer->IsHidden());
    CPQtJoinAccessibleTree(*peer->view());
    peer->ParentChanged();
}

// The scroll area watches its widget's size and renews the bars' ranges; shrinking the document
// can therefore move the clip origin and report a scroll.
void CocoaScrollerViewController::SetDocumentSize(int32_t width, int32_t height)
{
    if (view())
        fBackgroundView->resize(width, height);
}

void CocoaScrollerViewController::SetLineSteps(int32_t h, int32_t v)
{
    if (!view())
        return;
    // A step is at least 1, or the bar's arrows would do nothing: 0 becomes 1, 16 stays 16.
    fScrollArea->horizontalScrollBar()->setSingleStep(std::max<int32_t>(h, 1));
    fScrollArea->verticalScrollBar()->setSingleStep(std::max<int32_t>(v, 1));
}

Rect CocoaScrollerViewController::GetDocumentFrame() const
{
    if (!view())
        return Rect{};
    return CPMakeRect(0, 0, fBackgroundView->width(), fBackgroundView->height());
}

// The colour is kept even when the widget is gone; the repaint needs the widget.
void CocoaScrollerViewController::SetBackgroundColor(double red, double green, double blue)
{
    fBackground = QColor::fromRgbF(float(red), float(green), float(blue));
    if (view())
        fBackgroundView->update();
}
