/*
 * Maps the percent of the current phase onto a bar of 0..100 and brings the window up late or not
 * at all. The message, value and cursor calls pass through ShowIfDue, so the caller's own updates,
 * not a timer, make the window appear. fDelay carries the state: positive is waiting, 0 is shown,
 * negative is never shown.
 */
#include "ui/CPDialDialog.h"

#include "core/CPDate.h"
#include "core/CPPString.h"
#include "core/CPStringLists.h"
#include "ui/CPPeerFactory.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

namespace {

constexpr int32_t kProgressDialogID = 906;
constexpr int16_t kMessageItem = 1;
constexpr int16_t kBarItem = 2;
constexpr std::array<int16_t, 8> kCursorCycle = {2, 100, 101, 102, 103, 104, 105, 106};

} // namespace

CPProgressBarDialogItem::CPProgressBarDialogItem(CPDialog& dialog, int16_t index, double value)
    : CPDialogControlItem(dialog, index)
{
    SetBarValue(value);
}

void CPProgressBarDialogItem::SetBarValue(double value)
{
    if (fPlatformItem)
        fPlatformItem->SetValue(value);
}

int16_t CPProgressBarDialogItem::GetBarValue() const
{
    return fPlatformItem ? int16_t(std::trunc(fPlatformItem->GetValue())) : int16_t(0);
}

CPDialDialog::CPDialDialog(ConstStringPtr message, int16_t percent, int16_t delay, CPDialClock clock)
    : CPDialog(kProgressDialogID, 0, nullptr, 0, 0), fClock(std::move(clock))
{
    fBar = std::make_unique<CPProgressBarDialogItem>(*this, kBarItem, percent);
    CPSetCursor(kCursorCycle[0]);
    fLastCursorTime = Now();
    // Delay and show time are set before SetMessage and SetValue, because both consult them
    // through ShowIfDue.
    fDelay = delay;
    fShowTime = fLastCursorTime + CPDate(std::max<int16_t>(delay, 0));
    SetMessage(message);
    SetValue(percent);
    if (fDelay == 0)
        Show();
}

CPDialDialog::~CPDialDialog()
{
    CPSetCursor(1);
    fBar.reset();
}

CPDate CPDialDialog::Now() const { return fClock ? fClock() : CPGetCurrentDate(); }

bool CPDialDialog::ShowIfDue()
{
    if (fDelay == 0)
        return true;
    if (fDelay < 0)
        return false;
    // Strictly later: with a show time of 103 the window appears from 104 on. Setting fDelay to 0
    // then makes later calls return true at once.
    if (Now() > fShowTime) {
        fDelay = 0;
        Show();
        GetController()->ProcessEvents();
        return true;
    }
    return false;
}

void CPDialDialog::SpinCursor()
{
    const CPDate now = Now();
    // After a step at 100, the time 101 is still too early and 102 moves on.
    if (now <= fLastCursorTime + 1)
        return;
    fLastCursorTime = now;
    fCursorStep = int16_t((fCursorStep + 1) % 8);
    CPSetCursor(kCursorCycle[size_t(fCursorStep)]);
    ShowIfDue();
}

void CPDialDialog::SetMessage(ConstStringPtr text)
{
    SetStaticText(kMessageItem, text ? text : reinterpret_cast<ConstStringPtr>(""));
    if (ShowIfDue())
        GetController()->ProcessEvents();
}

void CPDialDialog::SetMessageFromList(int16_t list, int16_t index)
{
    Str255 text;
    SetMessage(CPGetIndString(list, index, text));
}

void CPDialDialog::SetRange(int16_t low, int16_t high)
{
    fLow = std::max<int16_t>(low, 0);
    fHigh = std::min<int16_t>(high, 100);
}

void CPDialDialog::SetValue(int16_t percent)
{
    const bool visible = ShowIfDue();
    // In a phase of 50..100, 50 percent gives 50 + 50 * 50 / 100 = 75. The product is formed in 32
    // bits.
    int32_t value = fLow + int32_t(fHigh - fLow) * percent / 100;
    value = std::clamp<int32_t>(value, 0, 100);
    // With 40 shown, 41 is dropped without a repaint or a cursor step, and 42 passes.
    if (std::abs(value - fShownValue) < 2)
        return;
    fBar->SetBarValue(value);
    fShownValue = int16_t(value);
    SpinCursor();
    if (visible)
        GetController()->ProcessEvents();
}

int16_t CPDialDialog::GetValue() const { return fBar->GetBarValue(); }

CPDialDialogFromList::CPDialDialogFromList(int16_t list, int16_t index, int16_t percent, int16_t delay,
                                           CPDialClock clock)
    : CPDialDialog(CPPString(list, index), percent, delay, std::move(clock))
{
}
