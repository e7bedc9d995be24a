// The split view of a display with a sub-display: it tells its display before
// and after the lower pane is hidden or shown and keeps the divider position
// while the lower pane is hidden.
#pragma once

#include "ui/CPSplitView.h"

class QLMMainWindowDisplay;

class QLMMainWindowSplitView : public CPSplitView {
public:
    QLMMainWindowSplitView(QLMMainWindowDisplay& display, CPWindow* window, CPPaneContainer* parent, int32_t id,
                           int16_t left, int16_t top, int16_t width, int16_t height, uint64_t autoresize,
                           uint8_t direction);

    // The animation runs in the peer.
    void SpendIdleTime() override {}
    void CollapsePane(int16_t pane, bool animate) override;
    void UncollapsePane(int16_t pane, bool animate) override;
    // The view's own flag, whatever the pane.
    bool IsPaneCollapsed(int16_t pane) const override;
    bool IsCollapsing() const { return fCollapsing; }
    bool IsExpanding() const { return fExpanding; }
    // The position before collapsing while collapsed.
    int32_t GetSplitPosition() const;

private:
    QLMMainWindowDisplay& fDisplay;
    bool fCollapsed = false;
    bool fCollapsing = false;
    bool fExpanding = false;
    int16_t fSavedPosition = 0;
};
