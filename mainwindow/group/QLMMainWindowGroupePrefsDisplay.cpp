#include "mainwindow/group/QLMMainWindowGroupePrefsDisplay.h"

#include "app/QLMMainWindow.h"
#include "app/QLMMainWindowContainerView.h"
#include "app/QLMMainWindowServices.h"
#include "prefs/QLMUserPrefsTabFormView.h"
#include "ui/CPScrollerView.h"

QLMMainWindowGroupePrefsDisplay::QLMMainWindowGroupePrefsDisplay(QLMMainWindow& window, int16_t itemId,
                                                                 int16_t displayId, CPPane& container,
                                                                 QLMMainWindowGroup& face, QLMUserPreferences& group)
    : CPWindowOwner(&group),
      QLMMainWindowGroupeDisplay_T<CPWindowOwner>(this, window, itemId, displayId, container, face, group, this)
{
    CPWindow* cpWindow = window.GetWindow();
    SetWindow(cpWindow);
    auto* parent = dynamic_cast<CPPaneContainer*>(&container);
    try {
        fScroller = std::make_unique<CPScrollerView>(cpWindow, parent, kScrollPane, 0, 0, -1, -1,
                                                     kCPWidthFollows | kCPHeightFollows);
        fForm = std::make_unique<QLMUserPrefsTabForWindowFormView>(group, cpWindow, fScroller.get(), kFormPane, 0, 0,
                                                                   800, 600, 0, nullptr);
        fForm->SizeToItems(true);
        fScroller->SetAllViews();
        fForm->Open();
    } catch (...) {
        QLMDeletePane(fForm);
        QLMDeletePane(fScroller);
        throw;
    }
}

QLMMainWindowGroupePrefsDisplay::~QLMMainWindowGroupePrefsDisplay()
{
    QLMDeletePane(fForm);
    QLMDeletePane(fScroller);
    // The main window keeps its window.
    SetWindow(nullptr);
}

std::unique_ptr<QLMDisplayState> QLMMainWindowGroupePrefsDisplay::NewDisplayState()
{
    auto state = std::make_unique<QLMDisplayState>();
    state->shortValue = fForm->GetPageCode();
    return state;
}

void QLMMainWindowGroupePrefsDisplay::ApplyDisplayState(const QLMDisplayState& state)
{
    fForm->SelectPageByCode(state.shortValue);
    fScroller->SetAllViews();
}

bool QLMMainWindowGroupePrefsDisplay::GetCommandStatus(CPCommandID command, bool& enabled, bool& marked)
{
    if (command == kCPCloseCommand)
        return QLMMainWindowGroupeDisplay::GetCommandStatus(command, enabled, marked);
    return QLMMainWindowGroupeDisplay_T<CPWindowOwner>::GetCommandStatus(command, enabled, marked);
}

bool QLMMainWindowGroupePrefsDisplay::ExecuteCommand(CPCommandID command)
{
    if (command == kCPCloseCommand)
        return QLMMainWindowGroupeDisplay::ExecuteCommand(command);
    return QLMMainWindowGroupeDisplay_T<CPWindowOwner>::ExecuteCommand(command);
}

void QLMRegisterGroupePrefsDisplay(QLMDisplayMakers& makers)
{
    QLMRegisterGroupeDisplay<QLMMainWindowGroupePrefsDisplay>(makers, "QLMMainWindowGroupePrefsDisplay");
}
