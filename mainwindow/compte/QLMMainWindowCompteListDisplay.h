// Display 2001: the register of one open account in the main window. The
// display is the account's operation list itself (its first base) shown
// through the display template: the balances strip, the toolbar strip with
// the list's pull-downs, its reconciliation-mode button, the currency pop-up
// and "Présentation d'origine", the list with its corner
// view, the totals strip under it and the bottom strip in the window's
// bottom bar. Leaving the display parks the computed rows in the account;
// coming back takes them again, with the changes made meanwhile, or else
// builds them from the account. While it is shown it asks once to adjust the
// reconciliation dates when an edit leaves them behind. The first time it
// shows after the account opened, the account's due events are processed.
#pragma once

#include "account/list/QLMCompteList.h"
#include "mainwindow/compte/QLMMainWindowCompteDisplay.h"

#include <array>
#include <memory>

class CPButton;
class CPImagePullDownButton;
class CPViewToolbarView;
class QLMCompteListBottomView;
class QLMCompteListDisplayView;
class QLMCompteListSoldesView;
class QLMCompteListTotauxView;
class QLMCompteListView;
class QLMDevisesPopUpButton;
class QLMDisplayMakers;
class QLMMainWindowCompte;

class QLMMainWindowCompteListDisplay : public QLMCompteList, public QLMMainWindowCompteDisplay_T<QLMCompteList> {
public:
    static constexpr int16_t kDisplayId = 2001;
    // The list menus: "Liste" of a securities account, of the others, and the list's "Édition".
    static constexpr int16_t kTitresListMenu = 2110;
    static constexpr int16_t kListMenu = 2100;
    static constexpr int16_t kListEditMenu = 2150;
    // The message bar's kind of the reconciliation-date prompt, and its command.
    static constexpr int16_t kPointageMessage = 1;
    static constexpr CPCommandID kAdjustPointageCommand = 3109;
    // "Afficher les soldes".
    static constexpr CPCommandID kBalancesCommand = 3105;
    // "Tout montrer", which also empties the window's search field.
    static constexpr CPCommandID kShowAllCommand = 3103;
    // The seven pull-downs of the toolbar strip, in their order.
    enum PullDown : uint8_t { kSearch, kColours, kNewOperations, kNewSousOperations, kNotes, kEnclosures, kActions };
    static constexpr size_t kPullDownCount = 7;

    // The face is the window's account (the display's document), the account its document.
    QLMMainWindowCompteListDisplay(QLMMainWindow& window, int16_t itemId, int16_t displayId, CPPane& container,
                                   QLMMainWindowCompte& face, QLMCompte& compte);
    ~QLMMainWindowCompteListDisplay() override;

    // Registers the display's maker under its class name; an account without
    // its document behind the window's face gets no display.
    static void Register(QLMDisplayMakers& makers);

    // The account's menus, the list's "Édition" and its "Liste".
    void InstallMenus() override;
    void RemoveMenus() override;
    void Refresh() override;
    void ApplyDisplayState(const QLMDisplayState& state) override;
    std::unique_ptr<QLMDisplayState> NewDisplayState() override;
    void BuildToolbar(CPViewToolbarView& strip) override;
    bool GetCommandStatus(CPCommandID command, bool& enabled, bool& marked) override;
    bool DoCommand(CPCommandID command) override;
    // The account's entry in the sidebar and its register shown, then the operation in it.
    bool ShowOperationInAccount(QLMCompte& compte, uint32_t opId) override;
    CPMenuButton* GetNewOperationPopUp() override;
    CPMenuButton* GetCurrencyPopUpControl() override;
    CPMenuButton* GetNewSousOperationPopUp() override;
    CPMenuButton* GetSelectionsPopUp() override;
    CPMenuButton* GetColorPopUp() override;
    CPMenuButton* GetNotesPopUp() override;
    CPMenuButton* GetEnclosuresPopUp() override;
    CPMenuButton* GetActionsPopUp() override;
    // The group's templates of that kind.
    bool ChooseDocumentTemplate(int16_t kind, CPFileSpec& out) override;
    // The list's keys, wherever in the display they are typed.
    bool HandleKey(const CPKeyEvent& event) override { return QLMCompteList::HandleKey(event); }
    bool ExecuteCommand(CPCommandID command) override;
    // Operations the list adds or changes may leave the reconciliation dates behind.
    void OperationAdded(uint32_t id, const Operation& op) override;
    void OperationChanged(uint32_t id, const Operation& previous, const Operation& op) override;
    // The reconciliation-date prompt evaluated again: shown at most once
    // until the dates have been adjusted again.
    void CheckPointageDates();

    CPViewToolbarView& GetToolbar() const { return *fToolbar; }
    QLMCompteListSoldesView& GetSoldesStrip() const { return *fSoldes; }
    QLMCompteListView& GetOperationsView() const { return *fListView; }
    QLMCompteListDisplayView& GetCornerView() const { return *fCorner; }
    QLMCompteListTotauxView& GetTotauxStrip() const { return *fTotaux; }
    QLMCompteListBottomView& GetBottomStrip() const { return *fBottom; }
    // Null before BuildToolbar; the strip owns them.
    CPImagePullDownButton* GetPullDown(PullDown which) const { return fPullDowns[which]; }
    QLMDevisesPopUpButton* GetCurrencyPopUp() const { return fCurrency; }
    // The reconciliation-mode on/off button and "Présentation d'origine".
    CPButton* GetModeButton() const { return fModeButton; }
    CPButton* GetDefaultColumnsButton() const { return fDefaultColumnsButton; }

private:
    // The parked rows back, or else every operation of the account; false when rebuilt.
    // token: the one the rows were parked with, 0 to read their operations again.
    bool ShowRows(uint64_t token);
    // The balances strip shown or hidden, the toolbar strip and the list following it.
    void MoveUnderBalances(bool show);
    void ToggleBalancesStrip();
    // The changes recorded while the display was away, on the rows taken back.
    void ReplayChanges(const QLMDisplayState& state);

    std::unique_ptr<QLMCompteListSoldesView> fSoldes;
    std::unique_ptr<CPViewToolbarView> fToolbar;
    std::unique_ptr<QLMCompteListView> fListView;
    std::unique_ptr<QLMCompteListDisplayView> fCorner;
    std::unique_ptr<QLMCompteListTotauxView> fTotaux;
    std::unique_ptr<QLMCompteListBottomView> fBottom;
    std::array<CPImagePullDownButton*, kPullDownCount> fPullDowns{};
    QLMDevisesPopUpButton* fCurrency = nullptr;
    CPButton* fModeButton = nullptr;
    CPButton* fDefaultColumnsButton = nullptr;
    // Whether the reconciliation-date prompt may be shown; set while the display is built.
    bool fPromptAllowed = true;
    // Set when the list added or changed an operation during a command.
    bool fOperationsEdited = false;
};
