// The web displays of the main window: the welcome and about pages, the help
// pages, the documentation files, the publisher's and the banks' sites, the
// support page and the online shop. Each shows one web view in its container,
// under a browser strip when asked (history, home, reload, stop, the address
// and the default browser), and the view's status in the window's bottom
// bar. Only pages of the installed help run command links.
#pragma once

#include "app/QLMMainWindowDisplay.h"
#include "app/QLMMainWindowServices.h"

#include <memory>
#include <string>
#include <string_view>

class CPSegmentedControl;
class CPTextControl;
class CPViewToolbarView;
class CPWebStatusView;
class CPWebView;
class QLMDisplayMakers;
class QLMMainWindowApplication;

// A group with an online shop: its address, empty without one.
class QLMMainWindowShopSite {
public:
    virtual ~QLMMainWindowShopSite() = default;
    virtual std::string GetShopAddress() const = 0;
};

// "Afficher la page courante dans le navigateur par défaut": an http or https
// address goes to the desktop's opener as it stands (never through a shell);
// any other is refused with an alert. False when nothing was opened.
bool QLMOpenInBrowser(std::string_view address);

// Compared ignoring case and diacritics; an empty setting matches nothing.
bool QLMIsExternalLinkHost(const QLMWebLinkHosts& hosts, std::string_view host);

class QLMMainWindowWebDisplay : public QLMMainWindowDisplay {
public:
    // The page of address (the start page) is loaded at once; helpFolder (a
    // path, possibly empty) is where the pages that run command links live.
    QLMMainWindowWebDisplay(QLMMainWindow& window, int16_t itemId, int16_t displayId, CPPane& container,
                            QLMMainWindowApplication& application, std::string address, bool toolbar,
                            std::string helpFolder = {});
    ~QLMMainWindowWebDisplay() override;

    const std::string& GetAddress() const { return fAddress; }
    bool HasToolbar() const { return fToolbar != nullptr; }
    CPViewToolbarView* GetToolbar() const { return fToolbar.get(); }
    CPWebView& GetWebView() const { return *fWebView; }
    CPWebStatusView& GetStatusView() const { return *fStatus; }
    QLMMainWindowApplication& GetApplication() const { return fApplication; }
    // Loads the start page again.
    void Reload();

    // The browser strip's address text (at most 255 bytes); empty without the strip.
    virtual std::string GetAddressText() const;
    // Replaces the field's whole text; the web view sets it when its address changes.
    virtual void SetAddressText(std::string_view address);
    // The page finished loading.
    virtual void PageLoaded() {}

    // Page setup and print of the page, from the window's menus; the strip's
    // commands: home 990, back 991, forward 992, reload 993, stop 994, load
    // the address 995 and open it in the browser 997 (both while there is an
    // address text).
    bool GetCommandStatus(CPCommandID command, bool& enabled, bool& marked) override;
    bool ExecuteCommand(CPCommandID command) override;

    void ShowStatus();
    // The browser strip, left to right.
    void BuildToolbar(CPViewToolbarView& strip) override;
    // The link policy's hosts: the application's, unless told otherwise.
    const QLMWebLinkHosts& GetLinkHosts() const { return fLinkHosts; }
    void SetLinkHosts(QLMWebLinkHosts hosts) { fLinkHosts = std::move(hosts); }

private:
    QLMMainWindowApplication& fApplication;
    std::string fAddress;
    std::unique_ptr<CPViewToolbarView> fToolbar;
    std::unique_ptr<CPWebStatusView> fStatus;
    std::unique_ptr<CPWebView> fWebView;
    // Owned by the strip.
    CPSegmentedControl* fNavigation = nullptr;
    CPTextControl* fAddressField = nullptr;
    QLMWebLinkHosts fLinkHosts;
};

// The start page, which the window's home button shows again.
class QLMMainWindowWelcomeDisplay : public QLMMainWindowWebDisplay {
public:
    using QLMMainWindowWebDisplay::QLMMainWindowWebDisplay;
    bool GetHomeCommandStatus(CPCommandID, bool& enabled) override
    {
        enabled = true;
        return true;
    }
    bool DoHomeCommand(CPCommandID) override
    {
        Reload();
        return true;
    }
    // The page is where a user starts: its links take the keys once it has loaded, unless they walk the window's
    // side lists.
    void PageLoaded() override;
};

// The about page, which shows the program's version: the page's script
// variable "version", then its function "updateContents".
class QLMMainWindowAboutDisplay : public QLMMainWindowWebDisplay {
public:
    using QLMMainWindowWebDisplay::QLMMainWindowWebDisplay;
    void PageLoaded() override;
};

class QLMMainWindowSupportDisplay : public QLMMainWindowWebDisplay {
public:
    using QLMMainWindowWebDisplay::QLMMainWindowWebDisplay;
};

// What a web display id shows: its address and, for a page of the installed
// help, the help folder. An empty address: the id has no page here.
struct QLMWebDisplayPage {
    std::string address;
    std::string helpFolder;
};
QLMWebDisplayPage QLMFindWebDisplayPage(const QLMMainWindowApplication& application, int16_t displayId);

// The four web display classes, each building nothing for an id without a page.
void QLMRegisterWebDisplays(QLMDisplayMakers& makers);
