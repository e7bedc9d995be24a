// The progress window of long operations: a message and a bar, shown only
// once the work has lasted longer than the caller's delay (0 at once, a
// negative delay never), while the cursor steps through its cycle. The caller
// keeps the control: the window only reflects the updates and repaints
// without handling user input. A caller may split the bar into phases with
// SetRange; each phase then reports its own 0..100 percent.
#pragma once

#include "ui/CPDialog.h"
#include "ui/CPDialogControlItem.h"

#include <functional>
#include <memory>

class CPProgressBarDialogItem : public CPDialogControlItem {
public:
    CPProgressBarDialogItem(CPDialog& dialog, int16_t index, double value);
    void SetBarValue(double value);
    int16_t GetBarValue() const;
};

// Where the dialog reads the time; tests give their own.
using CPDialClock = std::function<CPDate()>;

class CPDialDialog : public CPDialog {
public:
    CPDialDialog(ConstStringPtr message, int16_t percent, int16_t delay, CPDialClock clock = {});
    ~CPDialDialog() override;

    // Whether the window is visible, showing it when its time has come.
    virtual bool ShowIfDue();
    // A step of the cursor cycle, at most once every two seconds.
    virtual void SpinCursor();
    virtual void SetMessage(ConstStringPtr text);
    virtual void SetMessageFromList(int16_t list, int16_t index);
    // Bounded to 0..100.
    virtual void SetRange(int16_t low, int16_t high);
    // The current phase's percent; the bar moves only by 2 or more.
    virtual void SetValue(int16_t percent);
    virtual int16_t GetValue() const;

    int16_t GetCursorStep() const { return fCursorStep; }

private:
    CPDate Now() const;

    std::unique_ptr<CPProgressBarDialogItem> fBar;
    CPDialClock fClock;
    int16_t fShownValue = 0;
    int16_t fCursorStep = 0;
    CPDate fLastCursorTime = 0;
    int16_t fDelay = 0;
    CPDate fShowTime = 0;
    int16_t fLow = 0;
    int16_t fHigh = 100;
};

class CPDialDialogFromList : public CPDialDialog {
public:
    CPDialDialogFromList(int16_t list, int16_t index, int16_t percent, int16_t delay, CPDialClock clock = {});
};
