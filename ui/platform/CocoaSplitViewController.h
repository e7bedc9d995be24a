// The split-view peer: a widget that keeps the wanted size of the first pane
// and the collapse flags, lays its two panes out through the portable split
// view and lets the user drag the divider, or move it with the keys: F8 from a
// pane gives the divider the keys (as the desktop's paned views do), the arrows
// move it, Return, Tab or F8 leave it there and Escape puts it back, the keys
// going back to where they came from.
#pragma once

#include "ui/platform/CocoaViewController.h"

#include <QPointer>
#include <QVariantAnimation>

class CPSplitView;
class CocoaSplitViewController;

class CocoaSplitView : public QWidget {
public:
    explicit CocoaSplitView(CocoaSplitViewController* controller);
    void setController(CocoaSplitViewController* controller) { fController = controller; }
    // F8 from that widget inside: the innermost split view around it takes the keys; false when none does.
    static bool TakeKeysFrom(QWidget& focus);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void GiveKeysBack();

    CocoaSplitViewController* fController;
    bool fDragging = false;
    QPointer<QWidget> fKeysFrom;
    int fKeysStart = -1;
};

class CocoaSplitViewController : public CocoaViewControllerT<CPSplitPeer> {
public:
    CocoaSplitViewController(CPSplitView& split, const CPPeerFrame& frame, uint8_t direction);
    ~CocoaSplitViewController() override;

    void SetPane(CPPane* pane) override;
    int32_t GetWantedSize(int index) const override { return index == 0 ? fWantedViewSize : -1; }
    void SetWantedSize(int index, int32_t size) override;
    bool IsSubviewCollapsed(int index) const override;
    void SetSubviewCollapsed(int index, bool collapsed) override;
    bool DisplaysCollapsedDivider() const override { return fDisplayCollapsedDivider; }
    void SetDisplayCollapsedDivider(bool flag) override { fDisplayCollapsedDivider = flag; }
    bool IsCollapsing() const override { return fCollapsing; }
    void SetCollapsing(bool flag) override { fCollapsing = flag; }
    bool IsVertical() const override { return fVertical; }
    int DividerThickness() const override { return 1; }
    // An ease-in-out slide of both panes' widgets; the user's input waits for its end.
    bool AnimateSubviews(CPViewPeer& first, const Rect& firstEnd, CPViewPeer& second, const Rect& secondEnd,
                         int32_t milliseconds) override;
    bool IsAnimating() const override { return fAnimation != nullptr; }
    void StopAnimation() override;

    CPSplitView* cp_splitview() const { return fSplit; }
    // The running slide, or null.
    QVariantAnimation* animation() const { return fAnimation; }

private:
    CPSplitView* fSplit;
    bool fVertical;
    int32_t fWantedViewSize = -1;
    bool fFirstViewCollapsed = false;
    bool fSecondViewCollapsed = false;
    bool fDisplayCollapsedDivider = false;
    bool fCollapsing = false;
    QVariantAnimation* fAnimation = nullptr;
};
