// Display 1005, "Courbe de trésorerie": the group's treasury curve with its
// header, rule and scroller in the upper pane, zoom, period and currency
// controls in its toolbar, and a lower pane that lists the operations of
// the day or range the user chose on the curve (with the menu "Détail"), or
// a help text until then. The display is the group treasury module itself
// (its first base); the lower pane's visibility and divider are kept in the
// group's display records under the module's id.
#pragma once

#include "group/QLMUserTresor.h"
#include "group/QLMUserTresorViews.h"
#include "mainwindow/compte/QLMMainWindowTresoDisplay.h"
#include "mainwindow/group/QLMMainWindowGroupeDisplay.h"

class QLMMainWindowUserTresoDisplay
    : public QLMMainWindowTresoDisplay_T<QLMUserTresor, QLMMainWindowGroupeDisplay_T<QLMUserTresor>> {
public:
    static constexpr int16_t kDisplayId = 1005;
    static constexpr int16_t kEditMenu = 2;
    static constexpr int16_t kStandardEditMenu = 130;
    static constexpr int16_t kTresorMenu = 5300;
    static constexpr int16_t kLeastDivider = 50;
    static constexpr ResID kDisplayRecordId = QLMUserTresor::kModuleId;

    QLMMainWindowUserTresoDisplay(QLMMainWindow& window, int16_t itemId, int16_t displayId, CPPane& container,
                                  QLMMainWindowGroup& face, QLMUserPreferences& group);
    ~QLMMainWindowUserTresoDisplay() override;

    static void Register(QLMDisplayMakers& makers);

    void InstallMenus() override;
    void RemoveMenus() override;
    void BuildToolbar(CPViewToolbarView& strip) override;
    void DidCollapseLowerPane() override { FillLowerPane(); }
    void WillExpandLowerPane() override { FillLowerPane(); }
    void DidExpandLowerPane() override { FillLowerPane(); }
    void OnActivate() override { InstallMenus(); }

    // Hooks of the module.
    void PeriodChanged() override { UpdatePeriodText(); }
    CPMenuButton* GetCurrencyPopUp() override;

    QLMUserTresorView& GetChart() const { return GetCurvePane(); }
    QLMUserTresorHeaderView& GetHeader() const { return GetHeaderPane(); }

protected:
    void OpenModule(CPWindow* window) override { Show(window); }
    void RestoreLowerPane() override;
    QLMCellDetailRequest NewDetailRequest(int16_t states, CPDate first, CPDate last) override;

private:
    int32_t fTresorMenuRef = 0;
};
