/*
 * Turns drags and arrow keys on the divider into calls on the portable split view, and slides the
 * two pane widgets to a new layout. The widget reaches the portable view through its controller,
 * and either may be null once the pane or the controller is gone. A move by keys starts in
 * TakeKeysFrom, which notes where the focus and the divider were, goes on in keyPressEvent and
 * ends in GiveKeysBack. AnimateSubviews blocks in its own event loop, and fAnimation points to its
 * local animation while that runs.
 */
#include "ui/platform/CocoaSplitViewController.h"

#include "ui/CPSplitView.h"
#include "platform/CPDesktopMotion.h"
#include "ui/platform/CPQtEvents.h"

#include <QEventLoop>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

CocoaSplitView::CocoaSplitView(CocoaSplitViewController* controller) : fController(controller)
{
    // A stop of F8 alone, never of Tab.
    setFocusPolicy(Qt::NoFocus);
    setAccessibleName(QStringLiteral("Séparateur"));
}

void CocoaSplitView::paintEvent(QPaintEvent* event)
{
    // The panes cover everything but the divider, in the focus's colour while it has the keys.
    QPainter painter(this);
    painter.fillRect(event->rect(), hasFocus() ? palette().color(QPalette::Highlight) : QColor(Qt::darkGray));
}

// Walks outwards from the parent of the focused widget. A split view with no portable view, or
// whose divider offset is negative, is passed over and the next one outside is tried; nothing
// changes when none fits.
bool CocoaSplitView::TakeKeysFrom(QWidget& focus)
{
    for (QWidget* up = focus.parentWidget(); up; up = up->parentWidget()) {
        auto* split = dynamic_cast<CocoaSplitView*>(up);
        CPSplitView* portable = split && split->fController ? split->fController->cp_splitview() : nullptr;
        int offset = -1;
        if (portable)
            CPQtGuard([&] { offset = portable->GetDividerOffset(); });
        if (offset < 0)
            continue;
        // Noted for the end of the move: the widget to give the keys back to, and the offset
        // Escape restores.
        split->fKeysFrom = &focus;
        split->fKeysStart = offset;
        // Taken and given back as a pop-up's: the pane keeps the place of its keys inside.
        split->setFocus(Qt::PopupFocusReason);
        split->update();
        return true;
    }
    return false;
}

void CocoaSplitView::keyPressEvent(QKeyEvent* event)
{
    // The keys a pane inside leaves pass by to the window.
    if (!hasFocus()) {
        QWidget::keyPressEvent(event);
        return;
    }
    CPSplitView* split = fController ? fController->cp_splitview() : nullptr;
    const int key = event->key();
    const bool vertical = fController && fController->IsVertical();
    int delta = 0;
    // Vertical means panes side by side, so Left and Right move the divider by 10 and Up and Down
    // do not: in such a split Up leaves the delta at 0 and goes on to the base class.
    if (key == (vertical ? Qt::Key_Left : Qt::Key_Up))
        delta = -10;
    else if (key == (vertical ? Qt::Key_Right : Qt::Key_Down))
        delta = 10;
    if (delta != 0 && split) {
        CPQtGuard([&] { split->MoveDividerBy(delta); });
        return;
    }
    // Restoring comes before GiveKeysBack, which resets the start to -1. With a start of 200,
    // three presses of Right and then Escape ask for 200 again. Without a start or a split view,
    // Escape falls to the next test and just gives the keys back.
    if (key == Qt::Key_Escape && split && fKeysStart >= 0) {
        CPQtGuard([&] { split->DividerDragged(fKeysStart); });
        GiveKeysBack();
        return;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_F8 || key == Qt::Key_Escape) {
        GiveKeysBack();
        return;
    }
    QWidget::keyPressEvent(event);
}

// Tab and Shift+Tab both end the move, whichever way they point; true tells Qt the focus has been
// dealt with. Without the focus, this is the Tab of a widget inside, which Qt passes up through
// its parents.
bool CocoaSplitView::focusNextPrevChild(bool next)
{
    if (!hasFocus())
        return QWidget::focusNextPrevChild(next);
    GiveKeysBack();
    return true;
}

// Repaints because the divider's colour follows the focus. The noted widget and offset stay, so a
// move can go on if the focus comes back.
void CocoaSplitView::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    update();
}

void CocoaSplitView::GiveKeysBack()
{
    fKeysStart = -1;
    // The pointer is null if the widget was destroyed meanwhile. A widget that is gone, hidden or
    // disabled cannot take the keys, so they go to the next one in Tab order. The base class is
    // named because this class's override would call GiveKeysBack again.
    if (QWidget* back = fKeysFrom; back && back->isVisible() && back->isEnabled())
        back->setFocus(Qt::PopupFocusReason);
    else
        QWidget::focusNextPrevChild(true);
    fKeysFrom = nullptr;
    update();
}

void CocoaSplitView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (fController)
        fController->SizeChanged(event->size());
}

void CocoaSplitView::mousePressEvent(QMouseEvent* event)
{
    fDragging = fController && fController->cp_splitview() && event->button() == Qt::LeftButton;
    // A press that starts no drag is left for the parent widget.
    event->setAccepted(fDragging);
}

void CocoaSplitView::mouseMoveEvent(QMouseEvent* event)
{
    CPSplitView* split = fController ? fController->cp_splitview() : nullptr;
    if (!fDragging || !split)
        return;
    const QPoint at = event->position().toPoint();
    // The coordinate along the split: a pointer at (240, 15) gives 240 in a vertical split and 15
    // in a horizontal one.
    const int position = fController->IsVertical() ? at.x() : at.y();
    CPQtGuard([&] { split->DividerDragged(position); });
}

void CocoaSplitView::mouseReleaseEvent(QMouseEvent*) { fDragging = false; }

CocoaSplitViewController::CocoaSplitViewController(CPSplitView& split, const CPPeerFrame& frame, uint8_t direction)
    : CocoaViewControllerT(new CocoaSplitView(nullptr)), fSplit(&split), fVertical(direction == 0)
{
    auto* widget = static_cast<CocoaSplitView*>(view());
    widget->setController(this);
    widget->setGeometry(CPQtRect(frame));
    widget->setCursor(fVertical ? Qt::SplitHCursor : Qt::SplitVCursor);
    // The widget is not shown yet and its resize event waits for that, so the size is reported by
    // hand.
    SizeChanged(widget->size());
}

CocoaSplitViewController::~CocoaSplitViewController()
{
    StopAnimation();
    // The widget may outlive the controller; its handlers test for null.
    if (auto* widget = static_cast<CocoaSplitView*>(view()))
        widget->setController(nullptr);
}

void CocoaSplitViewController::SetPane(CPPane* pane)
{
    CocoaViewControllerT::SetPane(pane);
    if (!pane)
        fSplit = nullptr;
}

// Only the first pane's size is kept; GetWantedSize answers -1 for the other.
void CocoaSplitViewController::SetWantedSize(int index, int32_t size)
{
    if (index == 0)
        fWantedViewSize = size;
}

bool CocoaSplitViewController::IsSubviewCollapsed(int index) const
{
    return index == 0 ? fFirstViewCollapsed : index == 1 ? fSecondViewCollapsed : false;
}

// At most one pane is collapsed: collapsing pane 1 while pane 0 is collapsed opens pane 0. Opening
// one leaves the other's flag alone.
void CocoaSplitViewController::SetSubviewCollapsed(int index, bool collapsed)
{
    if (index == 0) {
        fFirstViewCollapsed = collapsed;
        if (collapsed)
            fSecondViewCollapsed = false;
    } else if (index == 1) {
        fSecondViewCollapsed = collapsed;
        if (collapsed)
            fFirstViewCollapsed = false;
    }
}

// Returns false without starting a slide when motion is reduced, the time is not positive or a
// widget is missing. True means a slide ran, even if StopAnimation cut it short and left the
// widgets between start and end.
bool CocoaSplitViewController::AnimateSubviews(CPViewPeer& first, const Rect& firstEnd, CPViewPeer& second,
                                               const Rect& secondEnd, int32_t milliseconds)
{
    StopAnimation();
    auto* firstPeer = dynamic_cast<CocoaViewController*>(&first);
    auto* secondPeer = dynamic_cast<CocoaViewController*>(&second);
    if (CPDesktopReducesMotion() || milliseconds <= 0 || !firstPeer || !secondPeer || !firstPeer->view() ||
        !secondPeer->view())
        return false;
    // Gone widgets are left alone: the split view lays out what remains at the end.
    const QPointer<QWidget> views[2] = {firstPeer->view(), secondPeer->view()};
    const QRect starts[2] = {views[0]->geometry(), views[1]->geometry()};
    const auto rect = [](const Rect& r) { return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top); };
    const QRect ends[2] = {rect(firstEnd), rect(secondEnd)};
    QVariantAnimation animation;
    animation.setStartValue(0.0);
    animation.setEndValue(1.0);
    animation.setDuration(milliseconds);
    animation.setEasingCurve(QEasingCurve::InOutQuad);
    // The value is already eased. Each coordinate is start + (end - start) * t, cut to an integer:
    // from 100 to 200, t = 0.25 gives 125, and t = 1 gives the end exactly.
    QObject::connect(&animation, &QVariantAnimation::valueChanged, [&](const QVariant& value) {
        const double t = value.toDouble();
        for (int i = 0; i < 2; ++i)
            if (views[i])
                views[i]->setGeometry(QRect(QPoint(int(starts[i].x() + (ends[i].x() - starts[i].x()) * t),
                                                   int(starts[i].y() + (ends[i].y() - starts[i].y()) * t)),
                                            QSize(int(starts[i].width() + (ends[i].width() - starts[i].width()) * t),
                                                  int(starts[i].height() +
                                                      (ends[i].height() - starts[i].height()) * t))));
    });
    QEventLoop loop;
    // Its end, or a stop, leaves the loop.
    QObject::connect(&animation, &QAbstractAnimation::stateChanged, &loop,
                     [&loop](QAbstractAnimation::State state) {
                         if (state == QAbstractAnimation::Stopped)
                             loop.quit();
                     });
    // Set before the start, so IsAnimating and StopAnimation work for whatever start() itself
    // calls.
    fAnimation = &animation;
    // If the slide stops within start(), quit() comes before the loop runs and has no effect; the
    // state test below keeps exec() from then waiting for an end that has passed.
    animation.start();
    // The slide's own loop, as the platform's blocking animations run: the panes are drawn,
    // the user's clicks and keys wait.
    if (animation.state() == QAbstractAnimation::Running)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    // Cleared before the local animation is destroyed, or StopAnimation would follow a dangling
    // pointer.
    fAnimation = nullptr;
    if (auto* widget = view())
        widget->update();
    return true;
}

// Stopping makes the state handler quit the loop; AnimateSubviews clears the pointer itself when
// the loop returns.
void CocoaSplitViewController::StopAnimation()
{
    if (fAnimation)
        fAnimation->stop();
}
