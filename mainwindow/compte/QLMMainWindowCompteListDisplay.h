// Display 2001: the register of one open account in the main window. The
// display is the account's operation list itself (its first base) shown
// through the display template: the balances strip, the toolbar strip with
// the list's pull-downs and the currency pop-up, the list with its corner
// view, the totals strip under it and the bottom strip in the window's
// bottom bar. Leaving the display parks the computed rows in the account;
// coming back takes them again, or else builds them from the account.
#pragma once

#include "account/list/QLMCompteList.h"
#include "app/QLMMainWindowDisplay.h"

#include <array>
#include <memory>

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

class QLMMainWindowCompteListDisplay : public QLMCompteList, public QLMMainWindowDisplay_T<QLMCompteList> {
public:
    static constexpr int16_t kDisplayId = 2001;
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

    // The account file's name without its extension.
    void GetTitle(StringPtr out) const override;
    void Refresh() override;
    void ApplyDisplayState(const QLMDisplayState& state) override;
    std::unique_ptr<QLMDisplayState> NewDisplayState() override;
    void BuildToolbar(CPViewToolbarView& strip) override;
    bool GetCommandStatus(CPCommandID command, bool& enabled, bool& marked) override;
    bool DoCommand(CPCommandID command) override;
    // The account's entry in the sidebar and its register shown, then the operation in it.
    bool ShowOperationInAccount(QLMCompte& compte, uint32_t opId) override;
    // The group's templates of that kind.
    bool ChooseDocumentTemplate(int16_t kind, CPFileSpec& out) override;
    // The list's keys, wherever in the display they are typed.
    bool HandleKey(const CPKeyEvent& event) override { return QLMCompteList::HandleKey(event); }

    CPViewToolbarView& GetToolbar() const { return *fToolbar; }
    QLMCompteListSoldesView& GetSoldesStrip() const { return *fSoldes; }
    QLMCompteListView& GetOperationsView() const { return *fListView; }
    QLMCompteListDisplayView& GetCornerView() const { return *fCorner; }
    QLMCompteListTotauxView& GetTotauxStrip() const { return *fTotaux; }
    QLMCompteListBottomView& GetBottomStrip() const { return *fBottom; }
    // Null before BuildToolbar; the strip owns them.
    CPImagePullDownButton* GetPullDown(PullDown which) const { return fPullDowns[which]; }
    QLMDevisesPopUpButton* GetCurrencyPopUp() const { return fCurrency; }

private:
    // The parked rows back, or else every operation of the account.
    void ShowRows();

    std::unique_ptr<QLMCompteListSoldesView> fSoldes;
    std::unique_ptr<CPViewToolbarView> fToolbar;
    std::unique_ptr<QLMCompteListView> fListView;
    std::unique_ptr<QLMCompteListDisplayView> fCorner;
    std::unique_ptr<QLMCompteListTotauxView> fTotaux;
    std::unique_ptr<QLMCompteListBottomView> fBottom;
    std::array<CPImagePullDownButton*, kPullDownCount> fPullDowns{};
    QLMDevisesPopUpButton* fCurrency = nullptr;
};
