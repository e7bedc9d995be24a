// Display 2901: an account's preferences in the main window, the tab form
// of six pages with "Enregistrer" and "Par défaut", in a scroll view filling
// the display. The display is a window owner over the main window's window
// (which it does not own); the selected tab's code is what it leaves in the
// history, and it comes back on that tab. No strip, no menu of its own.
#pragma once

#include "mainwindow/compte/QLMMainWindowCompteDisplay.h"
#include "mainwindow/framework/QLMMainWindowPrefsPane_T.h"
#include "ui/CPWindow.h"

#include <memory>

class QLMComptePrefsTabForWindowFormView;

class QLMMainWindowComptePrefsDisplay : public CPWindowOwner, public QLMMainWindowCompteDisplay_T<CPWindowOwner> {
public:
    static constexpr int16_t kDisplayId = 2901;
    using Pane = QLMMainWindowPrefsPane_T<QLMComptePrefsTabForWindowFormView>;

    QLMMainWindowComptePrefsDisplay(QLMMainWindow& window, int16_t itemId, int16_t displayId, CPPane& container,
                                    QLMMainWindowCompte& face, QLMCompte& compte);
    ~QLMMainWindowComptePrefsDisplay() override;

    static void Register(QLMDisplayMakers& makers);

    // The selected tab's code in the short value.
    std::unique_ptr<QLMDisplayState> NewDisplayState() override;
    void ApplyDisplayState(const QLMDisplayState& state) override;
    // The account display's commands, then the window owner's, but never its
    // close: the window is the main window's, which closes it whole.
    bool GetCommandStatus(CPCommandID command, bool& enabled, bool& marked) override;
    bool ExecuteCommand(CPCommandID command) override;
    bool DoCommand(CPCommandID command) override { return RunAsMenuItem(command); }

    QLMComptePrefsTabForWindowFormView& GetForm() const { return fPane->GetForm(); }
    CPScrollerView& GetScroller() const { return fPane->GetScroller(); }

private:
    std::unique_ptr<Pane> fPane;
};
