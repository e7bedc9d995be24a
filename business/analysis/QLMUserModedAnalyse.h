// A group table whose display modes are its own rather than the frame's
// five (the sales tables' seven, the dashboard's four): the mode kept, the
// table view told how many value lines a cell shows in it, and a hook for
// the display after each change.
#pragma once

#include "analyses/QLMUserAnalyse.h"

class QLMUserModedAnalyse : public QLMUserAnalyse {
public:
    // Opens in the window (none: its own, titled and shown), in the mode kept.
    virtual void OpenView(CPWindow* window);
    virtual void DisplayModeChanged() {}

    // A mode outside 1 to the table's last gives mode 1.
    void SetDisplayMode(int16_t mode);
    int16_t GetDisplayMode() const { return fMode; }

protected:
    // modes: the last mode; lineCount: the value lines of a mode.
    QLMUserModedAnalyse(QLMUserPreferences& group, uint8_t kind, int16_t moduleId, bool registered,
                        QLMUserModuleSlot slot, int16_t modes, int16_t (*lineCount)(int16_t));
    // The stored mode taken, as SetDisplayMode would, before any view shows it.
    void TakeMode(int16_t mode) { fMode = ValidMode(mode); }

private:
    int16_t ValidMode(int16_t mode) const { return mode >= 1 && mode <= fModes ? mode : int16_t(1); }

    int16_t fModes;
    int16_t (*fLineCount)(int16_t);
    int16_t fMode = 1;
};
