#include "mainwindow/group/summary/QLMMainWindowSyntheseDisplay.h"

#include "app/QLMMainWindow.h"
#include "mainwindow/group/summary/QLMProUserSyntheseView.h"

namespace {
constexpr uint64_t kFollowsBoth = kCPWidthFollows | kCPHeightFollows;
}

QLMMainWindowSyntheseDisplay::QLMMainWindowSyntheseDisplay(QLMMainWindow& window, int16_t itemId, int16_t itemValue,
                                                           CPPane& container, QLMMainWindowGroup& face,
                                                           QLMUserPreferences& group, const QLMSyntheseClock& clock)
    : QLMProUserSynthese(group, clock),
      QLMMainWindowGroupeDisplay_T<QLMProUserSynthese>(this, window, itemId, itemValue, container, face, group, this)
{
    try {
        SetApplication(&window.GetApplication());
        SetView(new QLMProUserSyntheseView(*this, window.GetWindow(), &container, kViewPane, 0, 0, -1, -1,
                                           kFollowsBoth));
        StartListening();
    } catch (...) {
        DeleteView();
        throw;
    }
}

QLMMainWindowSyntheseDisplay::~QLMMainWindowSyntheseDisplay() { DeleteView(); }

void QLMMainWindowSyntheseDisplay::DeleteView()
{
    QLMProUserSyntheseView* view = GetView();
    if (!view)
        return;
    SetView(nullptr);
    view->RemoveFromContainer();
    delete view;
}

// In the lower pane the accounts display asks the summary first: the group and the application are left to the
// accounts display's own chain, so that they do not answer before its list (the model's chain goes on to them).
bool QLMMainWindowSyntheseDisplay::GetCommandStatus(CPCommandID command, bool& enabled, bool& marked)
{
    return QLMMainWindowGroupeDisplay::GetCommandStatus(command, enabled, marked) ||
           CPWindowOwner::GetCommandStatus(command, enabled, marked);
}

bool QLMMainWindowSyntheseDisplay::ExecuteCommand(CPCommandID command)
{
    return QLMMainWindowGroupeDisplay::ExecuteCommand(command) || CPWindowOwner::DoCommand(command);
}
