// Display 2004: the internet reconciliation of one open account. The display
// is the reconciliation module itself (its first base): in the upper pane the
// balances band, the toolbar strip (the colour pull-down, the module's
// buttons, and the card pop-up while a card mode lasts) and the downloaded
// lines; in the lower pane, split at half height, the candidate operations;
// the selection summary in the window's bottom bar. The divider and the
// lower pane's visibility are the account's display record 1006; the history
// keeps both lists' scroll and selection. Leaving the display closes the
// module, which writes the list file back.
#pragma once

#include "mainwindow/compte/QLMMainWindowCompteDisplay.h"
#include "statements/reconcile/QLMCompteTel.h"

#include <memory>

class CPContainerView;
class CPImagePullDownButton;
class CPPopUpButton;
class CPViewToolbarView;
class QLMInternetBottomView;
class QLMInternetDataDisplayView;
class QLMInternetDataListView;
class QLMInternetOpListView;
class QLMInternetSoldesView;
class QLMStdListDisplayView;

class QLMMainWindowCompteInternetDisplay : public QLMCompteTel,
                                           public QLMMainWindowCompteDisplay_T<QLMCompteTel> {
public:
    static constexpr int16_t kDisplayId = 2004;
    static constexpr int16_t kInternetMenu = 2400;
    static constexpr int16_t kInternetEditMenu = 2401;
    // The account's display record of the divider and the lower pane.
    static constexpr ResID kLowerPaneRecord = 1006;
    static constexpr int32_t kLeastDivider = 50;

    // The face is the window's account; the account must be an account file.
    QLMMainWindowCompteInternetDisplay(QLMMainWindow& window, int16_t itemId, int16_t displayId, CPPane& container,
                                       QLMMainWindowCompte& face, QLMCompte& compte);
    ~QLMMainWindowCompteInternetDisplay() override;

    static void Register(QLMDisplayMakers& makers);

    void InstallMenus() override;
    void RemoveMenus() override;
    void BuildToolbar(CPViewToolbarView& strip) override;
    void Refresh() override;
    void ApplyDisplayState(const QLMDisplayState& state) override;
    std::unique_ptr<QLMDisplayState> NewDisplayState() override;
    bool GetCommandStatus(CPCommandID command, bool& enabled, bool& marked) override;
    bool DoCommand(CPCommandID command) override;
    bool ExecuteCommand(CPCommandID command) override;
    bool HandleKey(const CPKeyEvent& event) override { return QLMCompteTel::HandleKey(event); }
    CPMenuButton* GetCardPopUp() override;
    CPMenuButton* GetColorPopUp() override;
    // The account's display of bank labels in this window.
    void ShowBankLabels() override;
    // The account's register in this window, on the operation.
    void ShowOperationInList(uint32_t position) override;
    // The card pop-up joins the strip for a card mode and leaves it with the mode.
    bool EnterOutstandingConsultation() override;
    bool EnterOutstandingPointing(int32_t shownLine) override;
    bool LeaveOutstanding() override;

    QLMInternetSoldesView& GetSoldesView() const { return *fSoldes; }
    QLMInternetDataListView& GetLinesView() const { return *fLines; }
    QLMInternetOpListView& GetOperationsView() const { return *fOperations; }
    QLMInternetBottomView& GetBottomStrip() const { return *fBottom; }
    CPViewToolbarView& GetToolbar() const { return *fToolbar; }

private:
    // The card pop-up in the strip when none is; out of it.
    void AddCardPopUp();
    void RemoveCardPopUp();

    std::unique_ptr<CPContainerView> fUpper;
    std::unique_ptr<CPContainerView> fLowerPaneContainer;
    std::unique_ptr<QLMInternetSoldesView> fSoldes;
    std::unique_ptr<CPViewToolbarView> fToolbar;
    std::unique_ptr<QLMInternetDataListView> fLines;
    std::unique_ptr<QLMInternetDataDisplayView> fLinesCorner;
    std::unique_ptr<QLMInternetOpListView> fOperations;
    std::unique_ptr<QLMStdListDisplayView> fOperationsCorner;
    std::unique_ptr<QLMInternetBottomView> fBottom;
    CPPopUpButton* fCardPopUp = nullptr;
    CPImagePullDownButton* fColorPullDown = nullptr;
};
