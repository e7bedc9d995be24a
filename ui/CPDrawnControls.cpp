/*
 * Moves a single position, fKeys, among controls numbered from 1, and tells the view of arrivals
 * and presses through its virtual methods.
 */
#include "ui/CPDrawnControls.h"

void CPDrawnControls::Reach(int16_t index)
{
    // Stored before the call, so that an override asking GetKeysControl gets the new control.
    fKeys = index;
    DrawnControlReached(index);
}

void CPDrawnControls::TakeKeys(bool backwards)
{
    const int16_t count = CountDrawnControls();
    if (count < 1) {
        fKeys = 0;
        return;
    }
    if (fKeys >= 1 && fKeys <= count && !backwards)
        return;
    Reach(backwards ? count : int16_t(1));
}

void CPDrawnControls::PutKeys(int16_t index)
{
    if (index >= 1 && index <= CountDrawnControls())
        Reach(index);
}

bool CPDrawnControls::MoveKeys(bool forward)
{
    const int16_t next = int16_t(fKeys + (forward ? 1 : -1));
    // Without the fKeys < 1 test, moving forward from 0 would land on control 1.
    if (fKeys < 1 || next < 1 || next > CountDrawnControls())
        return false;
    Reach(next);
    return true;
}

bool CPDrawnControls::HandleDrawnControlKey(const CPKeyEvent& event)
{
    const bool presses = event.charCode == ' ' || event.charCode == 13 || event.charCode == 3;
    if (!presses || event.modifiers != 0 || fKeys < 1 || fKeys > CountDrawnControls())
        return false;
    PressDrawnControl(fKeys);
    return true;
}
