// Display 1004, "Echéancier": the group's schedule as a month calendar under
// a strip that moves between months, writes the schedule into the group's
// calendar file and names the month shown. The display is the schedule
// module itself (its first base); it has no lower pane.
#pragma once

#include "group/QLMUserEcheancier.h"
#include "mainwindow/group/QLMMainWindowGroupeDisplay.h"

#include <memory>

class CPContainerView;
class CPSegmentedControl;
class CPStaticText;
class CPViewToolbarView;
class QLMUserEcheancierView;

class QLMMainWindowGroupeEcheancierDisplay : public QLMUserEcheancier,
                                             public QLMMainWindowGroupeDisplay_T<QLMUserEcheancier> {
public:
    static constexpr int16_t kDisplayId = 1004;
    static constexpr int16_t kEditMenu = 2;
    static constexpr int16_t kStandardEditMenu = 130;
    static constexpr int16_t kEcheancierMenu = 6700;

    QLMMainWindowGroupeEcheancierDisplay(QLMMainWindow& window, int16_t itemId, int16_t displayId,
                                         CPPane& container, QLMMainWindowGroup& face, QLMUserPreferences& group);
    ~QLMMainWindowGroupeEcheancierDisplay() override;

    static void Register(QLMDisplayMakers& makers);
    // "<month> <year>" of the month shown.
    static std::string MonthTitle(CPDate month);

    void InstallMenus() override;
    void RemoveMenus() override;
    void BuildToolbar(CPViewToolbarView& strip) override;
    void ApplyDisplayState(const QLMDisplayState& state) override;
    std::unique_ptr<QLMDisplayState> NewDisplayState() override;
    bool GetCommandStatus(CPCommandID command, bool& enabled, bool& marked) override;
    bool ExecuteCommand(CPCommandID command) override;
    bool DoCommand(CPCommandID command) override { return RunAsMenuItem(command); }
    void OnActivate() override { InstallMenus(); }
    // The month goes into the strip's title, not the window's.
    void UpdateTitle() override;

    CPViewToolbarView& GetToolbar() const { return *fToolbar; }
    QLMUserEcheancierView& GetCalendar() const { return *fCalendar; }
    CPStaticText* GetMonthText() const { return fMonthText; }
    CPSegmentedControl* GetNavigation() const { return fNavigation; }

private:
    void DeletePanes();

    std::unique_ptr<CPContainerView> fContainer;
    std::unique_ptr<CPViewToolbarView> fToolbar;
    std::unique_ptr<QLMUserEcheancierView> fCalendar;
    CPSegmentedControl* fNavigation = nullptr;
    CPStaticText* fMonthText = nullptr;
    int32_t fMenuRef = 0;
};
