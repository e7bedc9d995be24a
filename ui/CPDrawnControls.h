// The controls a view draws itself (areas a click presses: a page's arrows, its tabs), which the keys reach as
// they reach the toolkit's own: each one a stop of Tab in its order, the first from the stop before the view and
// the last from the one after it, pressed by Return or Space as a click presses it, read as a button (or as a
// tab, chosen when its page is the one shown) under its name. The view says what they are and answers a press;
// the mix-in keeps the control the keys are on, from 1, 0 while they are on none.
#pragma once

#include "core/CPKeyEvent.h"
#include "ui/CPGeometry.h"

#include <cstdint>
#include <string>

struct CPDrawnControl {
    // In the view's coordinates, as its clicks come.
    Rect area{};
    std::string name;
    bool tab = false;
    bool chosen = false;
};

class CPDrawnControls {
public:
    virtual ~CPDrawnControls() = default;

    virtual int16_t CountDrawnControls() const = 0;
    virtual CPDrawnControl GetDrawnControl(int16_t index) const = 0;
    virtual void PressDrawnControl(int16_t index) = 0;
    // The keys came onto the control: the view shows it (a page larger than its pane scrolls it into view).
    virtual void DrawnControlReached(int16_t /*index*/) {}

    int16_t GetKeysControl() const { return fKeys; }
    // The view takes the keys: on its first control, on its last when they come backwards (Shift+Tab); one they
    // are on already stays (the window comes back).
    void TakeKeys(bool backwards);
    void LeaveKeys() { fKeys = 0; }
    // The keys put on that control (the view built again where they were); none out of range.
    void PutKeys(int16_t index);
    // Tab among the controls: false, the keys where they were, when it leaves the view past its last (or before
    // its first) control.
    bool MoveKeys(bool forward);
    // Return, Enter or Space on the control the keys are on; false for another key or none.
    bool HandleDrawnControlKey(const CPKeyEvent& event);

private:
    void Reach(int16_t index);

    int16_t fKeys = 0;
};
