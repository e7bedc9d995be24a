// Display 2002: the account's treasury curve over its period, with its rule
// and header strip, and a lower pane that shows the operations of the date or
// range the user chose on the curve (with the menu "Détail"), a help text
// until then, or, in simulation mode, the simulations list. The day the
// curve takes at opening is not a choice: the help text stays. The display is
// the treasury module itself (its first base). The lower pane's visibility
// and divider are kept in the account (record 'MODD' 1005) each time the
// display is left.
#pragma once

#include "account/tresor/QLMCompteTresor.h"
#include "account/tresor/QLMCompteTresorViews.h"
#include "mainwindow/compte/QLMMainWindowCompteDisplay.h"

#include <memory>

class CPContainerView;
class CPImagePullDownButton;
class CPMainWindowPeriodStaticText;
class CPSegmentedControl;
class CPViewToolbarView;
class QLMCompteTresorSimuBottomView;
class QLMCompteTresorSimuDisplayView;
class QLMCompteTresorSimuListView;
class QLMDevisesPopUpButton;
class QLMMainWindowDetailSubDisplay;
class QLMMainWindowMessageSubDisplay;
class QLMPeriodSegmentedControl;

class QLMMainWindowCompteTresoDisplay : public QLMCompteTresor, public QLMMainWindowCompteDisplay_T<QLMCompteTresor> {
public:
    static constexpr int16_t kDisplayId = 2002;
    static constexpr int16_t kTresorMenu = 2300;
    static constexpr int16_t kTresorEditMenu = 2301;
    // The lower pane's record in the account, and the least divider position it restores.
    static constexpr ResID kLowerPaneRecord = QLMCompteTresor::kModuleId;
    static constexpr int32_t kLeastDivider = 50;
    static constexpr int16_t kHelpSubDisplay = kFirstSubDisplay;

    QLMMainWindowCompteTresoDisplay(QLMMainWindow& window, int16_t itemId, int16_t displayId, CPPane& container,
                                    QLMMainWindowCompte& face, QLMCompte& compte);
    ~QLMMainWindowCompteTresoDisplay() override;

    static void Register(QLMDisplayMakers& makers);
    // The help text of the lower pane without a selection.
    static const char* HelpText();

    void InstallMenus() override;
    void RemoveMenus() override;
    void BuildToolbar(CPViewToolbarView& strip) override;
    void Refresh() override;
    void ApplyDisplayState(const QLMDisplayState& state) override;
    std::unique_ptr<QLMDisplayState> NewDisplayState() override;
    void DidExpandLowerPane() override { FillLowerPane(); }
    void WillCollapseLowerPane() override { FillLowerPane(); }
    // The hidden pane gives its detail up, and with it the menu.
    void DidCollapseLowerPane() override { FillLowerPane(); }
    std::unique_ptr<QLMMainWindowDisplay> CreateSubDisplay(int16_t kind, CPContainerView& container) override;
    bool GetCommandStatus(CPCommandID command, bool& enabled, bool& marked) override;
    bool DoCommand(CPCommandID command) override;
    bool HandleKey(const CPKeyEvent& event) override;

    // Hooks of the treasury module.
    CPMenuButton* GetCurrencyPopup() override;
    CPMenuButton* GetAdjustPopup() override;
    void UpdateLayout() override;
    void BroadcastSelection() override;
    void ShowSimulations(bool on) override;
    void AdjustDatesPointage() override;
    // In the lower pane, in place of what it showed.
    void OpenDetailOf(int16_t states, CPDate first, CPDate last) override;

    CPViewToolbarView& GetToolbar() const { return *fToolbar; }
    CPContainerView& GetUpperContainer() const { return *fUpper; }
    QLMCompteTresorView& GetCurveView() const { return *fCurve; }
    QLMCompteTresorScrollView& GetScrollView() const { return *fScroll; }
    CPMainWindowPeriodStaticText* GetPeriodText() const { return fPeriodText; }
    // The help text of the lower pane, or null when it shows something else.
    QLMMainWindowMessageSubDisplay* GetHelpSubDisplay() const;
    // The operations of the chosen dates, or null.
    QLMMainWindowDetailSubDisplay* GetDetailSubDisplay() const;
    QLMCompteTresorSimuListView* GetSimulationsList() const { return fSimulations.get(); }
    QLMCompteTresorSimuDisplayView* GetSimulationsCorner() const { return fSimulationsCorner.get(); }
    QLMCompteTresorSimuBottomView* GetSimulationsStrip() const { return fSimulationsStrip.get(); }

private:
    // The help text, or the simulations list in simulation mode.
    void FillLowerPane();
    void DeleteSimulations();
    // The account's lower-pane record applied: the divider, then hidden unless simulating.
    void ApplyLowerPaneRecord();
    void UpdatePeriodText();

    std::unique_ptr<CPContainerView> fUpper;
    std::unique_ptr<CPViewToolbarView> fToolbar;
    std::unique_ptr<QLMCompteTresorHeaderView> fHeader;
    std::unique_ptr<QLMCompteTresorScrollView> fScroll;
    std::unique_ptr<QLMCompteTresorView> fCurve;
    std::unique_ptr<QLMCompteTresorRuleView> fRule;
    std::unique_ptr<QLMCompteTresorSimuListView> fSimulations;
    std::unique_ptr<QLMCompteTresorSimuDisplayView> fSimulationsCorner;
    std::unique_ptr<QLMCompteTresorSimuBottomView> fSimulationsStrip;
    QLMPeriodSegmentedControl* fPeriod = nullptr;
    CPSegmentedControl* fHorizontalZoom = nullptr;
    CPSegmentedControl* fVerticalZoom = nullptr;
    CPImagePullDownButton* fAction = nullptr;
    CPMainWindowPeriodStaticText* fPeriodText = nullptr;
    QLMDevisesPopUpButton* fCurrency = nullptr;
    bool fBuilt = false;
    // What the detail in the pane shows.
    int16_t fDetailStates = 0;
    CPDate fDetailFirst = 0;
    CPDate fDetailLast = 0;
};
