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
#include "mainwindow/group/QLMMainWindowGroupeDisplay.h"

#include <memory>

class CPContainerView;
class CPMainWindowPeriodStaticText;
class CPSegmentedControl;
class CPViewToolbarView;
class QLMDevisesPopUpButton;
class QLMMainWindowDetailSubDisplay;
class QLMMainWindowMessageSubDisplay;
class QLMPeriodSegmentedControl;

class QLMMainWindowUserTresoDisplay : public QLMUserTresor, public QLMMainWindowGroupeDisplay_T<QLMUserTresor> {
public:
    static constexpr int16_t kDisplayId = 1005;
    static constexpr int16_t kEditMenu = 2;
    static constexpr int16_t kStandardEditMenu = 130;
    static constexpr int16_t kTresorMenu = 5300;
    static constexpr int16_t kDetailMenu = 9000;
    static constexpr int16_t kLeastDivider = 50;
    static constexpr ResID kDisplayRecordId = QLMUserTresor::kModuleId;
    static constexpr int16_t kHelpSubDisplay = kFirstSubDisplay;

    QLMMainWindowUserTresoDisplay(QLMMainWindow& window, int16_t itemId, int16_t displayId, CPPane& container,
                                  QLMMainWindowGroup& face, QLMUserPreferences& group);
    ~QLMMainWindowUserTresoDisplay() override;

    static void Register(QLMDisplayMakers& makers);
    // The lower pane's text without a selection.
    static const char* HelpText();

    void InstallMenus() override;
    void RemoveMenus() override;
    void BuildToolbar(CPViewToolbarView& strip) override;
    void Refresh() override;
    void ApplyDisplayState(const QLMDisplayState& state) override;
    std::unique_ptr<QLMDisplayState> NewDisplayState() override;
    void DidCollapseLowerPane() override { FillLowerPane(); }
    void WillExpandLowerPane() override { FillLowerPane(); }
    void DidExpandLowerPane() override { FillLowerPane(); }
    std::unique_ptr<QLMMainWindowDisplay> CreateSubDisplay(int16_t kind, CPContainerView& container) override;
    bool GetCommandStatus(CPCommandID command, bool& enabled, bool& marked) override;
    bool ExecuteCommand(CPCommandID command) override;
    bool DoCommand(CPCommandID command) override { return ExecuteCommand(command); }
    bool HandleKey(const CPKeyEvent& event) override;
    void OnActivate() override { InstallMenus(); }

    // Hooks of the module.
    void PeriodChanged() override;
    void BroadcastSelection() override;
    CPMenuButton* GetCurrencyPopUp() override;
    // In the lower pane, in place of what it showed.
    void OpenDetailOf(int16_t states, CPDate first, CPDate last) override;

    CPViewToolbarView& GetToolbar() const { return *fToolbar; }
    QLMUserTresorView& GetChart() const { return *fChart; }
    QLMUserTresorHeaderView& GetHeader() const { return *fHeader; }
    CPMainWindowPeriodStaticText* GetPeriodText() const { return fPeriodText; }
    QLMMainWindowMessageSubDisplay* GetHelpSubDisplay() const;
    QLMMainWindowDetailSubDisplay* GetDetailSubDisplay() const;

private:
    void FillLowerPane();
    void RestoreSplit();
    void DeletePanes();

    std::unique_ptr<CPContainerView> fUpper;
    std::unique_ptr<CPViewToolbarView> fToolbar;
    std::unique_ptr<QLMUserTresorHeaderView> fHeader;
    std::unique_ptr<QLMUserTresorScrollView> fScroll;
    std::unique_ptr<QLMUserTresorView> fChart;
    std::unique_ptr<QLMUserTresorRuleView> fRule;
    QLMPeriodSegmentedControl* fPeriodControl = nullptr;
    CPSegmentedControl* fHorizontalZoom = nullptr;
    CPSegmentedControl* fVerticalZoom = nullptr;
    CPMainWindowPeriodStaticText* fPeriodText = nullptr;
    QLMDevisesPopUpButton* fCurrency = nullptr;
    int32_t fTresorMenuRef = 0;
    bool fBuilt = false;
    // What the detail in the pane shows.
    int16_t fDetailStates = 0;
    CPDate fDetailFirst = 0;
    CPDate fDetailLast = 0;
};
