// Display 1901: the group's preferences in the main window, the tab form of
// eight pages with "Enregistrer" and "Par défaut", in a scroll view filling
// the display. The display is a window owner over the main window's window
// (which it does not own); the selected tab's code is what it leaves in the
// history, and it comes back on that tab.
#pragma once

#include "mainwindow/group/QLMMainWindowGroupeDisplay.h"
#include "mainwindow/framework/QLMMainWindowPrefsPane_T.h"
#include "ui/CPWindow.h"

#include <memory>

class QLMUserPrefsTabForWindowFormView;

class QLMMainWindowGroupePrefsDisplay : public CPWindowOwner, public QLMMainWindowGroupeDisplay_T<CPWindowOwner> {
public:
    using Pane = QLMMainWindowPrefsPane_T<QLMUserPrefsTabForWindowFormView>;

    QLMMainWindowGroupePrefsDisplay(QLMMainWindow& window, int16_t itemId, int16_t displayId, CPPane& container,
                                    QLMMainWindowGroup& face, QLMUserPreferences& group);
    ~QLMMainWindowGroupePrefsDisplay() override;

    // The selected tab's code in the short value.
    std::unique_ptr<QLMDisplayState> NewDisplayState() override;
    void ApplyDisplayState(const QLMDisplayState& state) override;
    // The group display's commands, then the window owner's, but never its close:
    // the window is the main window's.
    bool GetCommandStatus(CPCommandID command, bool& enabled, bool& marked) override;
    bool ExecuteCommand(CPCommandID command) override;
    bool DoCommand(CPCommandID command) override { return RunAsMenuItem(command); }

    QLMUserPrefsTabForWindowFormView& GetForm() const { return fPane->GetForm(); }
    CPScrollerView& GetScroller() const { return fPane->GetScroller(); }

private:
    std::unique_ptr<Pane> fPane;
};

void QLMRegisterGroupePrefsDisplay(QLMDisplayMakers& makers);
