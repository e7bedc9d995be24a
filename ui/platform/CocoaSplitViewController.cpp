#include "ui/platform/CocoaSplitViewController.h"

#include "ui/CPSplitView.h"
#include "ui/platform/CPQtEvents.h"

#include <QMouseEvent>
#include <QPainter>

void CocoaSplitView::paintEvent(QPaintEvent* event)
{
    // The panes cover everything but the divider.
    QPainter painter(this);
    painter.fillRect(event->rect(), Qt::darkGray);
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
    event->setAccepted(fDragging);
}

void CocoaSplitView::mouseMoveEvent(QMouseEvent* event)
{
    CPSplitView* split = fController ? fController->cp_splitview() : nullptr;
    if (!fDragging || !split)
        return;
    const QPoint at = event->position().toPoint();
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
    SizeChanged(widget->size());
}

CocoaSplitViewController::~CocoaSplitViewController()
{
    if (auto* widget = static_cast<CocoaSplitView*>(view()))
        widget->setController(nullptr);
}

void CocoaSplitViewController::SetPane(CPPane* pane)
{
    CocoaViewControllerT::SetPane(pane);
    if (!pane)
        fSplit = nullptr;
}

void CocoaSplitViewController::SetWantedSize(int index, int32_t size)
{
    if (index == 0)
        fWantedViewSize = size;
}

bool CocoaSplitViewController::IsSubviewCollapsed(int index) const
{
    return index == 0 ? fFirstViewCollapsed : index == 1 ? fSecondViewCollapsed : false;
}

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
