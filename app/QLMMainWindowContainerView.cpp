/*
 * Defers a change of document or display to the next idle tick, and passes resizes of the left
 * view on to the window. A request waits in the root view's fields while its timer runs. The tick
 * takes the item before the display, so the display is shown after the item has been switched.
 */
#include "app/QLMMainWindowContainerView.h"

#include "app/QLMMainWindow.h"

QLMMainWindowContainerView::QLMMainWindowContainerView(QLMMainWindow& window, CPWindow* cpWindow,
                                                       CPPaneContainer* parent, int32_t id, int16_t left,
                                                       int16_t top, int16_t width, int16_t height,
                                                       uint64_t autoresize)
    : CPContainerView(cpWindow, parent, id, left, top, width, height, autoresize), fMainWindow(window)
{
}

void QLMMainWindowContainerView::PostShowRequest(int16_t itemId, int16_t displayId, bool flag)
{
    // One request is held at a time: a second post before the tick overwrites all three fields, so
    // posting (0, 201) after (3, 0) drops the item change.
    fItemId = itemId;
    fDisplayId = displayId;
    fFlag = flag;
    StartIdleTimer();
}

void QLMMainWindowContainerView::SpendIdleTime()
{
    // Cleared before each call: the switch may post again.
    if (const int16_t item = fItemId) {
        fItemId = 0;
        fMainWindow.ShowDocumentItem(item, fFlag, true);
    }
    if (const int16_t display = fDisplayId) {
        fDisplayId = 0;
        fMainWindow.ShowDisplay(display, fFlag);
        fMainWindow.RunHandOverTask();
    }
    // A display posted by ShowDocumentItem is still taken in this tick; what the display calls
    // post keeps the timer running for the next one.
    if (!HasPendingRequest())
        StopIdleTimer();
}

QLMMainWindowLeftView::QLMMainWindowLeftView(QLMMainWindow& window, CPWindow* cpWindow, CPPaneContainer* parent,
                                             int32_t id, int16_t left, int16_t top, int16_t width, int16_t height,
                                             uint64_t autoresize)
    : CPContainerView(cpWindow, parent, id, left, top, width, height, autoresize), fMainWindow(window)
{
    if (SupportsVibrancy())
        InsertVibrancyView();
}

void QLMMainWindowLeftView::FrameChanged(int16_t width, int16_t height)
{
    // The base resizes first, so the bars are laid out against the view's new frame.
    CPContainerView::FrameChanged(width, height);
    fMainWindow.LayoutBottomBars();
}
