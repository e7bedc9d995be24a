/*
 * Puts the group's preferences form into the main window by acting as a window owner over a window
 * that belongs to someone else. The form lives in one pane object, to which the display state
 * calls are forwarded.
 */
#include "mainwindow/group/QLMMainWindowGroupePrefsDisplay.h"

#include "app/QLMMainWindow.h"
#include "app/QLMMainWindowContainerView.h"
#include "app/QLMMainWindowServices.h"
#include "prefs/QLMUserPrefsTabFormView.h"

QLMMainWindowGroupePrefsDisplay::QLMMainWindowGroupePrefsDisplay(QLMMainWindow& window, int16_t itemId,
                                                                 int16_t displayId, CPPane& container,
                                                                 QLMMainWindowGroup& face, QLMUserPreferences& group)
    : CPWindowOwner(&group),
      QLMMainWindowGroupeDisplay_T<CPWindowOwner>(this, window, itemId, displayId, container, face, group, this)
{
    CPWindow* cpWindow = window.GetWindow();
    // Set before the pane is built, so the owner already has its window when the form is created
    // in it.
    SetWindow(cpWindow);
    fPane = std::make_unique<Pane>(group, cpWindow, container);
}

QLMMainWindowGroupePrefsDisplay::~QLMMainWindowGroupePrefsDisplay()
{
    // The form goes while the owner still has its window; only then is the window let go.
    fPane.reset();
    // The main window keeps its window.
    SetWindow(nullptr);
}

std::unique_ptr<QLMDisplayState> QLMMainWindowGroupePrefsDisplay::NewDisplayState() { return fPane->NewDisplayState(); }

void QLMMainWindowGroupePrefsDisplay::ApplyDisplayState(const QLMDisplayState& state)
{
    fPane->ApplyDisplayState(state);
}

bool QLMMainWindowGroupePrefsDisplay::GetCommandStatus(CPCommandID command, bool& enabled, bool& marked)
{
    // The qualified call steps over the window owner's share of the command handling, which the
    // branch below includes.
    if (command == kCPCloseCommand)
        return QLMMainWindowGroupeDisplay::GetCommandStatus(command, enabled, marked);
    return QLMMainWindowGroupeDisplay_T<CPWindowOwner>::GetCommandStatus(command, enabled, marked);
}

bool QLMMainWindowGroupePrefsDisplay::ExecuteCommand(CPCommandID command)
{
    // Must make the same choice as GetCommandStatus, or the command's state and its action would
    // come from different handlers.
    if (command == kCPCloseCommand)
        return QLMMainWindowGroupeDisplay::ExecuteCommand(command);
    return QLMMainWindowGroupeDisplay_T<CPWindowOwner>::ExecuteCommand(command);
}

void QLMRegisterGroupePrefsDisplay(QLMDisplayMakers& makers)
{
    QLMRegisterGroupeDisplay<QLMMainWindowGroupePrefsDisplay>(makers, "QLMMainWindowGroupePrefsDisplay");
}
