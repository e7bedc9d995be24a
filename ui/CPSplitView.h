// Split views: two panes side by side (direction 0) or stacked, with a
// divider between them. Minimum and maximum pane sizes come from the portable
// class so that derived split views impose their own. Pane numbers are 1-based.
#pragma once

#include "ui/CPPane.h"

class CPSplitView : public CPPane {
public:
    CPSplitView(CPWindow* window, CPPaneContainer* parent, int32_t id, int16_t left, int16_t top, int16_t width,
                int16_t height, uint64_t autoresize, uint8_t direction);

    // A resize of the split view lays its panes out again.
    void HookFrameChanged(int16_t width, int16_t height) override;

    // The wanted size of the first pane for divider 1, -1 for any other.
    virtual int32_t GetDividerPosition(int16_t divider) const;
    virtual void SetDividerPosition(int16_t divider, int32_t position);
    static constexpr int32_t kCollapseMilliseconds = 2000;
    // Animated, the pane slides out or in over two seconds (at once where the desktop asks
    // for reduced motion); the call returns once it is in place.
    virtual void CollapsePane(int16_t pane, bool animated);
    virtual void UncollapsePane(int16_t pane, bool animated);
    // The pane's slide, its collapse flag set to collapsing; false when nothing slid.
    bool StartCollapseAnimation(int16_t pane, bool collapsing);
    void StopCollapseAnimation();
    virtual bool IsPaneCollapsed(int16_t pane) const;
    // While set, the minimum sizes are ignored.
    virtual void SetCollapsing(bool collapsing);
    virtual int32_t GetMinimumPaneSize(int16_t /*pane*/) const { return 100; }
    virtual int32_t GetMaximumPaneSize(int16_t /*pane*/) const { return 10000; }

    uint8_t GetDirection() const { return fDirectionCopy; }
    int32_t GetDividerThickness() const;
    void SetDisplayCollapsedDivider(bool flag);

    // ---- Entry points of the peer.
    void RepositionSubViews();
    // The user dragged divider 1 to position: kept within the first pane's minimum and maximum.
    void DividerDragged(int32_t position);
    // Where divider 1 stands: the first pane's size along the axis; -1 while a pane is collapsed.
    int32_t GetDividerOffset() const;
    // The keys moved divider 1 by delta, kept as a drag is; nothing while a pane is collapsed.
    void MoveDividerBy(int32_t delta);
    // The band around the divider that reacts to the mouse; empty when the first pane is collapsed.
    Rect GetDividerHitArea() const;

private:
    // The views of the two panes, or false when the split view does not hold exactly two.
    bool GetSubviews(CPViewPeer*& first, CPViewPeer*& second) const;
    int32_t AxisSize() const;
    // The first pane's size along the axis when neither pane is collapsed.
    int32_t FirstPaneSize() const;
    Rect AxisFrame(const CPViewPeer& view, int32_t start, int32_t size, int32_t across) const;
    void SetAxisFrame(CPViewPeer& view, int32_t start, int32_t size, int32_t across) const;

    CPSplitPeer* fPeer;
    uint8_t fDirection;
    uint8_t fDirectionCopy;
};

// The same behaviour under its older name.
class CPOldSplitView : public CPSplitView {
public:
    using CPSplitView::CPSplitView;
};
