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
#include "mainwindow/compte/QLMMainWindowTresoDisplay.h"

#include <memory>

class QLMCompteTresorSimuBottomView;
class QLMCompteTresorSimuDisplayView;
class QLMCompteTresorSimuListView;

class QLMMainWindowCompteTresoDisplay
    : public QLMMainWindowTresoDisplay_T<QLMCompteTresor, QLMMainWindowCompteDisplay_T<QLMCompteTresor>,
                                         QLMCompteTresorView_T> {
public:
    static constexpr int16_t kDisplayId = 2002;
    static constexpr int16_t kTresorMenu = 2300;
    static constexpr int16_t kTresorEditMenu = 2301;
    // The lower pane's record in the account, and the least divider position it restores.
    static constexpr ResID kLowerPaneRecord = QLMCompteTresor::kModuleId;
    static constexpr int32_t kLeastDivider = 50;

    QLMMainWindowCompteTresoDisplay(QLMMainWindow& window, int16_t itemId, int16_t displayId, CPPane& container,
                                    QLMMainWindowCompte& face, QLMCompte& compte);
    ~QLMMainWindowCompteTresoDisplay() override;

    static void Register(QLMDisplayMakers& makers);

    void InstallMenus() override;
    void RemoveMenus() override;
    void BuildToolbar(CPViewToolbarView& strip) override;
    void DidExpandLowerPane() override { FillLowerPane(); }
    void WillCollapseLowerPane() override { FillLowerPane(); }
    // The hidden pane gives its detail up, and with it the menu.
    void DidCollapseLowerPane() override { FillLowerPane(); }

    // Hooks of the treasury module.
    CPMenuButton* GetCurrencyPopup() override;
    CPMenuButton* GetAdjustPopup() override;
    void UpdateLayout() override;
    void ShowSimulations(bool on) override;
    void AdjustDatesPointage() override;

    QLMCompteTresorView& GetCurveView() const { return GetCurvePane(); }
    QLMCompteTresorScrollView& GetScrollView() const { return GetScrollPane(); }
    QLMCompteTresorSimuListView* GetSimulationsList() const { return fSimulations.get(); }
    QLMCompteTresorSimuDisplayView* GetSimulationsCorner() const { return fSimulationsCorner.get(); }
    QLMCompteTresorSimuBottomView* GetSimulationsStrip() const { return fSimulationsStrip.get(); }

protected:
    void OpenModule(CPWindow* window) override { OpenTresor(window); }
    // The account's lower-pane record applied: the divider, then hidden unless simulating.
    void RestoreLowerPane() override;
    QLMCellDetailRequest NewDetailRequest(int16_t states, CPDate first, CPDate last) override;
    // The simulations list in simulation mode, else the chosen dates' operations or the help text.
    void FillLowerPane() override;

private:
    void DeleteSimulations();

    std::unique_ptr<QLMCompteTresorSimuListView> fSimulations;
    std::unique_ptr<QLMCompteTresorSimuDisplayView> fSimulationsCorner;
    std::unique_ptr<QLMCompteTresorSimuBottomView> fSimulationsStrip;
};
