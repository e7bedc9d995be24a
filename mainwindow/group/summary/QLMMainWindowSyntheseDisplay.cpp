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
        // The page in a scroller that fills the pane: a pane smaller than the page scrolls it.
        fScroller = std::make_unique<CPScrollerView>(window.GetWindow(), &container, kScrollerPane, 0, 0, -1, -1,
                                                     kFollowsBoth);
        fScroller->SetBackgroundColor(RGBColor{65535, 65535, 65535});
        SetView(new QLMProUserSyntheseView(*this, window.GetWindow(), fScroller.get(), kViewPane, 0, 0, -1, -1,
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
    if (QLMProUserSyntheseView* view = GetView()) {
        SetView(nullptr);
        view->RemoveFromContainer();
        delete view;
    }
    if (fScroller) {
        fScroller->RemoveFromContainer();
        fScroller.reset();
    }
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
