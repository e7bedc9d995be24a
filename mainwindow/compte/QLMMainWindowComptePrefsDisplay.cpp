#include "mainwindow/compte/QLMMainWindowComptePrefsDisplay.h"

#include "account/QLMCompte.h"
#include "app/QLMMainWindow.h"
#include "app/QLMMainWindowContainerView.h"
#include "app/QLMMainWindowServices.h"
#include "prefs/QLMComptePrefsTabFormView.h"
#include "ui/CPScrollerView.h"

QLMMainWindowComptePrefsDisplay::QLMMainWindowComptePrefsDisplay(QLMMainWindow& window, int16_t itemId,
                                                                 int16_t displayId, CPPane& container,
                                                                 QLMMainWindowCompte& face, QLMCompte& compte)
    : CPWindowOwner(&compte),
      QLMMainWindowCompteDisplay_T<CPWindowOwner>(this, window, itemId, displayId, container, face, compte)
{
    CPWindow* cpWindow = window.GetWindow();
    SetWindow(cpWindow);
    auto* parent = dynamic_cast<CPPaneContainer*>(&container);
    try {
        fScroller = std::make_unique<CPScrollerView>(cpWindow, parent, kScrollPane, 0, 0, -1, -1,
                                                     kCPWidthFollows | kCPHeightFollows);
        fForm = std::make_unique<QLMComptePrefsTabForWindowFormView>(compte, cpWindow, fScroller.get(), kFormPane, 0,
                                                                     0, 800, 600, 0, nullptr);
        fForm->SizeToItems(true);
        fScroller->SetAllViews();
        fForm->Open();
    } catch (...) {
        QLMDeletePane(fForm);
        QLMDeletePane(fScroller);
        throw;
    }
}

QLMMainWindowComptePrefsDisplay::~QLMMainWindowComptePrefsDisplay()
{
    QLMDeletePane(fForm);
    QLMDeletePane(fScroller);
    // The main window keeps its window.
    SetWindow(nullptr);
}

void QLMMainWindowComptePrefsDisplay::Register(QLMDisplayMakers& makers)
{
    QLMRegisterCompteDisplay<QLMMainWindowComptePrefsDisplay>(makers, "QLMMainWindowComptePrefsDisplay");
}

std::unique_ptr<QLMDisplayState> QLMMainWindowComptePrefsDisplay::NewDisplayState()
{
    auto state = std::make_unique<QLMDisplayState>();
    state->shortValue = fForm->GetPageCode();
    return state;
}

void QLMMainWindowComptePrefsDisplay::ApplyDisplayState(const QLMDisplayState& state)
{
    fForm->SelectPageByCode(state.shortValue);
    fScroller->SetAllViews();
}

bool QLMMainWindowComptePrefsDisplay::GetCommandStatus(CPCommandID command, bool& enabled, bool& marked)
{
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
