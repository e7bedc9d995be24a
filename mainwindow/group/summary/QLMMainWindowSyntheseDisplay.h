// The summary in the lower pane of "Liste des comptes": the model and the
// group display base in one object, with the summary's page in a scroller
// that fills the pane. It has no toolbar item, menu or command of its own: the commands the
// group display base leaves go to the model's window-owner part.
#pragma once

#include "mainwindow/group/QLMMainWindowGroupeDisplay.h"
#include "mainwindow/group/summary/QLMProUserSynthese.h"
#include "ui/CPScrollerView.h"

#include <memory>

class QLMMainWindowSyntheseDisplay : public QLMProUserSynthese,
                                     public QLMMainWindowGroupeDisplay_T<QLMProUserSynthese> {
public:
    static constexpr int32_t kViewPane = 2;
    static constexpr int32_t kScrollerPane = 3;

    QLMMainWindowSyntheseDisplay(QLMMainWindow& window, int16_t itemId, int16_t itemValue, CPPane& container,
                                 QLMMainWindowGroup& face, QLMUserPreferences& group,
                                 const QLMSyntheseClock& clock = QLMSystemSyntheseClock());
    // Both halves answer the same group.
    using QLMProUserSynthese::GetGroup;

    // The view leaves the pane and goes before the model stops listening.
    ~QLMMainWindowSyntheseDisplay() override;

    bool GetCommandStatus(CPCommandID command, bool& enabled, bool& marked) override;
    bool ExecuteCommand(CPCommandID command) override;
    bool DoCommand(CPCommandID command) override { return RunAsMenuItem(command); }
    // The model handles no key.
    bool HandleKey(const CPKeyEvent&) override { return false; }
    QLMProUserSynthese* GetModel() const override { return const_cast<QLMMainWindowSyntheseDisplay*>(this); }
    CPScrollerView* GetScroller() const { return fScroller.get(); }

private:
    void DeleteView();

    std::unique_ptr<CPScrollerView> fScroller;
};
