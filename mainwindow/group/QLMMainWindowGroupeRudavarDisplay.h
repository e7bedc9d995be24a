// Displays 1001 to 1003, "Liste des comptes": the group's accounts list module
// (its first base) in the main window with a toolbar strip of account
// actions, the list with its header and corner view, and a lower pane under
// a divider kept per module in the group's display records; its placard with
// "Préférences" sits in the window's bottom bar. Its menus are the
// group's, "Édition" from 1101, then "Rudavar" (1100) and "Extras" (1102).
// Opening an account selects its entry of the sidebar, so its register shows.
#pragma once

#include "group/QLMUserRudavar.h"
#include "group/QLMUserRudavarViews.h"
#include "mainwindow/group/QLMMainWindowGroupeDisplay.h"

#include <memory>

class CPContainerView;
class CPImageButton;
class CPImagePullDownButton;
class CPSegmentedControl;
class CPViewToolbarView;
class QLMDevisesPopUpButton;
class QLMMainWindowGroupeRudavarDisplay;
class QLMUserRudavarDisplayView;

// The list pane of the display: the module's list view, whose opening of the
// selection goes through the display (the sidebar's entry rather than a window).
class QLMMainWindowGroupeRudavarList : public QLMUserRudavarListView {
public:
    QLMMainWindowGroupeRudavarList(QLMMainWindowGroupeRudavarDisplay& display, CPWindow* window,
                                   CPPaneContainer* parent, int32_t id, int16_t left, int16_t top, int16_t width,
                                   int16_t height, uint64_t autoresize);
    // Through the display: the account's entry of the sidebar rather than a window.
    void OpenSelection() override;

private:
    QLMMainWindowGroupeRudavarDisplay& fDisplay;
};

class QLMMainWindowGroupeRudavarDisplay : public QLMUserRudavar,
                                          public QLMMainWindowGroupeDisplay_T<QLMUserRudavar> {
public:
    static constexpr int16_t kEditMenu = 2;
    static constexpr int16_t kEditMenuDefinition = 1101;
    static constexpr int16_t kStandardEditMenu = 130;
    static constexpr int16_t kRudavarMenu = 1100;
    static constexpr int16_t kExtrasMenu = 1102;
    static constexpr int16_t kLeastDivider = 50;
    static constexpr ResID kDisplayRecordId = QLMUserRudavar::kModuleId;

    QLMMainWindowGroupeRudavarDisplay(QLMMainWindow& window, int16_t itemId, int16_t displayId, CPPane& container,
                                      QLMMainWindowGroup& face, QLMUserPreferences& group);
    ~QLMMainWindowGroupeRudavarDisplay() override;

    static void Register(QLMDisplayMakers& makers);

    void InstallMenus() override;
    void RemoveMenus() override;
    void BuildToolbar(CPViewToolbarView& strip) override;
    void Refresh() override;
    void ApplyDisplayState(const QLMDisplayState& state) override;
    std::unique_ptr<QLMDisplayState> NewDisplayState() override;
    void CreateTopView(CPPane& pane) override;
    void DeleteTopView() override;
    bool GetCommandStatus(CPCommandID command, bool& enabled, bool& marked) override;
    bool ExecuteCommand(CPCommandID command) override;
    bool DoCommand(CPCommandID command) override { return RunAsMenuItem(command); }
    // Return or Enter opens the selected accounts (2005), Backspace sends 15.
    bool HandleKey(const CPKeyEvent& event) override;
    void OnActivate() override { InstallMenus(); }
    // Kinds 1001 to 1003: the group's summary.
    std::unique_ptr<QLMMainWindowDisplay> CreateSubDisplay(int16_t kind, CPContainerView& container) override;

    void RefreshCurrency() override;
    void SetSortMode(uint8_t mode) override;
    CPMenuButton* GetCurrencyMenu() override;
    CPMenuButton* GetSortMenu() override;
    CPMenuButton* GetActionsMenu() override;
    // The first selected account's entry of the sidebar selected; accounts without one are left.
    void OpenSelectedInSidebar();
    // A page kept in a display of its own shows that display; the others open the group's dialog there.
    void OpenPreferencesPage(int16_t page) override;
    // The display a preference page shows, 0 for a page of the dialog.
    static int16_t DisplayOfPreferencesPage(int16_t page);

    QLMMainWindowGroupeRudavarList& GetList() const { return *fList; }
    QLMUserRudavarDisplayView& GetCorner() const { return *fCorner; }
    QLMUserRudavarBottomView& GetBottom() const { return *fBottom; }
    CPViewToolbarView& GetToolbar() const { return *fToolbar; }
    int16_t GetLowerPaneKind() const { return fLowerPaneKind; }
    CPSegmentedControl* GetTopSegments() const { return fSegments.get(); }
    // The shop button is there only with the shop flag set and its byte 518 clear.
    bool HasShopButton() const { return fShopButton != nullptr; }
    int32_t CountToolbarItems() const { return fToolbarItems; }

private:
    void RestoreSplit();
    void DeletePanes();

    int16_t fLowerPaneKind;
    std::unique_ptr<CPContainerView> fUpper;
    std::unique_ptr<CPViewToolbarView> fToolbar;
    std::unique_ptr<QLMMainWindowGroupeRudavarList> fList;
    std::unique_ptr<QLMUserRudavarDisplayView> fCorner;
    std::unique_ptr<QLMUserRudavarBottomView> fBottom;
    CPImageButton* fNewButton = nullptr;
    CPImageButton* fAddButton = nullptr;
    CPImagePullDownButton* fSortButton = nullptr;
    QLMDevisesPopUpButton* fCurrency = nullptr;
    CPImagePullDownButton* fActionsButton = nullptr;
    CPImageButton* fUpdateButton = nullptr;
    CPImageButton* fShopButton = nullptr;
    int32_t fToolbarItems = 0;
    std::unique_ptr<CPSegmentedControl> fSegments;
    int32_t fRudavarMenuRef = 0;
    int32_t fExtrasMenuRef = 0;
};
