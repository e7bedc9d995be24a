/*
 * Hides and shows the lower pane while keeping its own record of the state beside the toolkit's.
 * Both directions work either at once or animated, with fCollapsing or fExpanding true only during
 * the animated call, and end by telling the display. GetSplitPosition depends on fCollapsed and on
 * the position saved at the start of a collapse.
 */
#include "app/QLMMainWindowSplitView.h"

#include "app/QLMMainWindowDisplay.h"

QLMMainWindowSplitView::QLMMainWindowSplitView(QLMMainWindowDisplay& display, CPWindow* window,
                                               CPPaneContainer* parent, int32_t id, int16_t left, int16_t top,
                                               int16_t width, int16_t height, uint64_t autoresize,
                                               uint8_t direction)
    : CPSplitView(window, parent, id, left, top, width, height, autoresize, direction), fDisplay(display)
{
}

void QLMMainWindowSplitView::CollapsePane(int16_t pane, bool animate)
{
    if (animate && !fDisplay.GetLowerPane())
        return;
    // An animated collapse is announced only by its end.
    if (!animate)
        fDisplay.WillCollapseLowerPane();
    // Read before the divider moves: with a height of 400 and the divider at 250, the direct
    // collapse puts it at 400 while GetSplitPosition goes on answering 250.
    fSavedPosition = int16_t(GetDividerPosition(1));
    if (animate) {
        fCollapsed = true;
        fCollapsing = true;
        // The toolkit's slide of two seconds, at once where the desktop asks for reduced motion.
        CPSplitView::CollapsePane(pane, true);
        fCollapsing = false;
    } else {
        CPSplitView::CollapsePane(pane, false);
        SetDividerPosition(1, GetHeight());
        fCollapsed = true;
    }
    fDisplay.DidCollapseLowerPane();
}

void QLMMainWindowSplitView::UncollapsePane(int16_t pane, bool animate)
{
    if (animate && !fDisplay.GetLowerPane())
        return;
    fDisplay.WillExpandLowerPane();
    if (animate) {
        fExpanding = true;
        // Cleared before the slide, so GetSplitPosition follows the moving divider.
        fCollapsed = false;
        CPSplitView::UncollapsePane(pane, true);
        fExpanding = false;
    } else {
        CPSplitView::UncollapsePane(pane, false);
        fCollapsed = false;
    }
    fDisplay.DidExpandLowerPane();
}

bool QLMMainWindowSplitView::IsPaneCollapsed(int16_t) const { return fCollapsed; }

int32_t QLMMainWindowSplitView::GetSplitPosition() const
{
    return fCollapsed ? fSavedPosition : GetDividerPosition(1);
}
