// The root view of a main window, which performs the show requests posted by
// displays on its next idle tick, and the left view that holds the two source
// lists and keeps the bottom bars under them.
#pragma once

#include "ui/CPScrollerView.h"

#include <memory>

class QLMMainWindow;

class QLMMainWindowContainerView : public CPContainerView {
public:
    QLMMainWindowContainerView(QLMMainWindow& window, CPWindow* cpWindow, CPPaneContainer* parent, int32_t id,
                               int16_t left, int16_t top, int16_t width, int16_t height, uint64_t autoresize);

    // 0 for none; starts the idle timer.
    void PostShowRequest(int16_t itemId, int16_t displayId, bool flag);
    bool HasPendingRequest() const { return fItemId || fDisplayId; }
    void SpendIdleTime() override;

private:
    QLMMainWindow& fMainWindow;
    int16_t fItemId = 0;
    int16_t fDisplayId = 0;
    bool fFlag = false;
};

class QLMMainWindowLeftView : public CPContainerView {
public:
    QLMMainWindowLeftView(QLMMainWindow& window, CPWindow* cpWindow, CPPaneContainer* parent, int32_t id,
                          int16_t left, int16_t top, int16_t width, int16_t height, uint64_t autoresize);

    void FrameChanged(int16_t width, int16_t height) override;

private:
    QLMMainWindow& fMainWindow;
};

// Removes the pane from its container, then deletes it.
template <class T>
void QLMDeletePane(std::unique_ptr<T>& pane)
{
    if (pane) {
        pane->RemoveFromContainer();
        pane.reset();
    }
}
