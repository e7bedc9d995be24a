// Display 2003: the bank's web site of one open account, in a web view
// under a browser strip (back and forward, home, remember, reload, stop,
// login, balance, the address field stretched between them, text size,
// default browser), with the "Site web" menu. The display is the web module
// itself (its first base). Its history state is the page's address, loaded
// again when it comes back; like every address the module loads, only an
// http or https one.
#pragma once

#include "mainwindow/compte/QLMMainWindowCompteDisplay.h"
#include "statements/web/QLMCompteWeb.h"

#include <memory>

class CPSegmentedControl;
class CPTextField;
class CPViewToolbarView;
class QLMCompteWebBottomView;
class QLMCompteWebView;

class QLMMainWindowCompteWebDisplay : public QLMCompteWeb, public QLMMainWindowCompteDisplay_T<QLMCompteWeb> {
public:
    static constexpr int16_t kDisplayId = 2003;
    static constexpr int16_t kWebMenu = 3100;

    QLMMainWindowCompteWebDisplay(QLMMainWindow& window, int16_t itemId, int16_t displayId, CPPane& container,
                                  QLMMainWindowCompte& face, QLMCompte& compte);
    ~QLMMainWindowCompteWebDisplay() override;

    static void Register(QLMDisplayMakers& makers);

    void InstallMenus() override;
    void RemoveMenus() override;
    void BuildToolbar(CPViewToolbarView& strip) override;
    void ApplyDisplayState(const QLMDisplayState& state) override;
    std::unique_ptr<QLMDisplayState> NewDisplayState() override;
    bool GetCommandStatus(CPCommandID command, bool& enabled, bool& marked) override;
    bool DoCommand(CPCommandID command) override { return RunAsMenuItem(command); }
    bool ExecuteCommand(CPCommandID command) override;

    // The address field's text, at most 255 characters.
    std::string GetEnteredAddress() override;
    void ShowAddress(std::string_view address) override;
    // The account's entry selected, then display 2004.
    void ShowReconciliation() override;

    CPViewToolbarView& GetToolbar() const { return *fToolbar; }
    CPTextField* GetAddressField() const { return fAddress; }
    QLMCompteWebView& GetView() const { return *fView; }

private:
    std::unique_ptr<CPViewToolbarView> fToolbar;
    std::unique_ptr<QLMCompteWebView> fView;
    std::unique_ptr<QLMCompteWebBottomView> fBottom;
    CPSegmentedControl* fNavigation = nullptr;
    CPTextField* fAddress = nullptr;
};
