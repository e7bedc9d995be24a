/*
 * Shows an account's preferences by leaving the work to a single pane object, which holds the
 * form, its scroller and the tab state. The constructor attaches the main window's window before
 * building the pane on it, and the destructor undoes both in reverse order. Display states are
 * made and applied by the pane alone.
 */
#include "mainwindow/compte/QLMMainWindowComptePrefsDisplay.h"

#include "account/QLMCompte.h"
#include "app/QLMMainWindow.h"
#include "app/QLMMainWindowContainerView.h"
#include "app/QLMMainWindowServices.h"
#include "prefs/QLMComptePrefsTabFormView.h"

QLMMainWindowComptePrefsDisplay::QLMMainWindowComptePrefsDisplay(QLMMainWindow& window, int16_t itemId,
                                                                 int16_t displayId, CPPane& container,
                                                                 QLMMainWindowCompte& face, QLMCompte& compte)
    : CPWindowOwner(&compte),
      QLMMainWindowCompteDisplay_T<CPWindowOwner>(this, window, itemId, displayId, container, face, compte)
{
    CPWindow* cpWindow = window.GetWindow();
    SetWindow(cpWindow);
    fPane = std::make_unique<Pane>(compte, cpWindow, container);
}

QLMMainWindowComptePrefsDisplay::~QLMMainWindowComptePrefsDisplay()
{
    // The pane was built on the window, so it goes while the window is still attached.
    fPane.reset();
    // The main window keeps its window.
    SetWindow(nullptr);
}

void QLMMainWindowComptePrefsDisplay::Register(QLMDisplayMakers& makers)
{
    QLMRegisterCompteDisplay<QLMMainWindowComptePrefsDisplay>(makers, "QLMMainWindowComptePrefsDisplay");
}

std::unique_ptr<QLMDisplayState> QLMMainWindowComptePrefsDisplay::NewDisplayState() { return fPane->NewDisplayState(); }

void QLMMainWindowComptePrefsDisplay::ApplyDisplayState(const QLMDisplayState& state)
{
    fPane->ApplyDisplayState(state);
}

bool QLMMainWindowComptePrefsDisplay::GetCommandStatus(CPCommandID command, bool& enabled, bool& marked)
{
    // The qualified call skips the template layer that adds the window owner's commands;
    // ExecuteCommand makes the same exception, so that status and action agree.
    if (command == kCPCloseCommand)
        return QLMMainWindowCompteDisplay::GetCommandStatus(command, enabled, marked);
    return QLMMainWindowCompteDisplay_T<CPWindowOwner>::GetCommandStatus(command, enabled, marked);
}

bool QLMMainWindowComptePrefsDisplay::ExecuteCommand(CPCommandID command)
{
    if (command == kCPCloseCommand)
        return QLMMainWindowCompteDisplay::ExecuteCommand(command);
    return QLMMainWindowCompteDisplay_T<CPWindowOwner>::ExecuteCommand(command);
}
