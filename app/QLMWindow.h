// An application window: a window that the application container keeps in
// its windows list for its whole life, and that becomes the container's
// front window when it becomes main.
#pragma once

#include "ui/CPWindow.h"

class QLMContainer;

// The display number that keeps the first position of the container's list.
constexpr int16_t kQLMFirstWindowDisplay = 1014;

class QLMWindow : public CPWindow {
public:
    // Registered with the container at once; title and frame may be null.
    QLMWindow(QLMContainer& application, CPWindowOwner* owner, int16_t kind, ConstStringPtr title,
              uint32_t attributes, const Rect* frame, int16_t displayNumber = 0);
    ~QLMWindow() override;

    void BecameMain() override;
    int16_t GetDisplayNumber() const { return fDisplayNumber; }

private:
    QLMContainer& fApplication;
    int16_t fDisplayNumber;
};

// Where the gathering puts a window of that frame on that screen (both
// top, left, bottom, right in screen coordinates).
Rect QLMGatheredFrame(const Rect& frame, const Rect& screen);
