// The scroller peer: a scroll area whose document view (the background) holds
// the scrolling views, and tells the portable scroller when it scrolls or
// is resized; clicks on the background go to the main view.
#pragma once

#include "ui/platform/CocoaViewController.h"

#include <QColor>
#include <QScrollArea>

class CPScrollerView;
class CocoaScrollerViewController;

// The widget set into the scroll area as its document. It asks the controller for the colour and
// the scroller at each event, so it keeps no copy that could go stale.
class CocoaScrollerBackground : public QWidget {
public:
    explicit CocoaScrollerBackground(CocoaScrollerViewController* controller) : fController(controller) {}
    // Null detaches the widget from a dying controller: it then paints no background and passes no
    // clicks on.
    void setScrollerViewController(CocoaScrollerViewController* controller) { fController = controller; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void Press(QMouseEvent* event, int16_t clickCount);
    CocoaScrollerViewController* fController;
};

// QObject is a base for the viewport's event filter and as the context of the scroll bar
// connections, which end with it.
class CocoaScrollerViewController : public CocoaViewControllerT<CPScrollerPeer>, public QObject {
public:
    CocoaScrollerViewController(CPScrollerView& scroller, const CPPeerFrame& frame);
    ~CocoaScrollerViewController() override;

    void SetPane(CPPane* pane) override;
    Rect GetClipFrame() const override;
    Point GetClipOrigin() const override;
    void ScrollClipTo(int32_t h, int32_t v) override;
    void AddToDocument(CPViewPeer& child) override;
    void SetDocumentSize(int32_t width, int32_t height) override;
    Rect GetDocumentFrame() const override;
    void SetBackgroundColor(double red, double green, double blue) override;
    void SetLineSteps(int32_t h, int32_t v) override;

    CPScrollerView* cp_scrollerView() const { return fScroller; }
    const QColor& backgroundColor() const { return fBackground; }
    QScrollArea* scrollerView() const { return fScrollArea; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Not owned; null once SetPane gets a null pane.
    CPScrollerView* fScroller;
    QScrollArea* fScrollArea;
    // Owned by the scroll area, so usable only while view() is not null.
    CocoaScrollerBackground* fBackgroundView;
    // Invalid until a colour is set, and an invalid colour paints nothing.
    QColor fBackground;
};
