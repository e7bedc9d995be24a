// The bank web-site module of an account: a browser on the bank's site
// opened on the address of the account's reconciliation settings (record
// 904), with commands to navigate, to type the stored identifier into the
// page, to read a selected balance and keep it for an account, to keep the
// current address as the bank's and to move the filtering date of imports.
//
// The identifier goes only into an https page whose host is the stored
// address's host or one below it; anywhere else the command beeps. No
// password is ever typed or read here. Only http and https addresses load. The display answers the three hooks
// (the address field's text, writing into it, opening the reconciliation).
#pragma once

#include "account/QLMCompteModule.h"
#include "records/QLMCompteListPrefsRecords.h"

#include <string>
#include <string_view>

class QLMCompteWebBottomView;
class QLMCompteWebView;
class QLMUserPreferences;

class QLMCompteWeb : public QLMCompteModule {
public:
    static constexpr int16_t kModuleId = 1071;

    // A registered module is the account's bank web-site module, kept in its slot while it lives.
    QLMCompteWeb(QLMCompte& compte, bool registered);
    ~QLMCompteWeb() override;

    virtual void OpenModule(CPWindow* window);
    // Called by the web view after every download with the file it announced.
    virtual void DownloadFinished(const CPFileSpec& file);
    virtual void ShowReconciliation() {}
    virtual std::string GetEnteredAddress() { return {}; }
    virtual void ShowAddress(std::string_view) {}
    virtual void OpenAddress(std::string_view address);
    virtual void StoreBankAddress(std::string_view address);
    virtual void OpenInBrowser(std::string_view address);
    virtual void ReadBalance();
    virtual void EnterIdentifier();
    virtual QLMUserPreferences* GetGroupDocument() const;

    // Whether the web view may load address: one of the http or https
    // scheme (any case), or none at all, the blank page. An address of any
    // other scheme (file:, javascript:, data:…) never loads, whether typed,
    // stored or taken from the history.
    static bool IsWebAddress(std::string_view address);
    // Loads address when it is a web address; false, nothing loaded, otherwise.
    bool LoadAddress(std::string_view address);
    void GoToBankSite();
    void MoveFilterDateBack();
    void SetWebView(QLMCompteWebView* view) { fWebView = view; }
    QLMCompteWebView* GetWebView() const { return fWebView; }
    // Set and cleared by the band itself.
    void SetStatusBand(QLMCompteWebBottomView* band) { fStatusBand = band; }
    QLMCompteWebBottomView* GetStatusBand() const { return fStatusBand; }
    // Whether the identifier may be typed into the page at address, the
    // bank's stored address being bankAddress.
    static bool IsBankPage(std::string_view address, std::string_view bankAddress);
    // The selection's amount as the balance reading keeps it; false when no number is left.
    static bool ParseBalance(std::string_view selection, double& out);
    // Process-wide, off at start; once on it stays on.
    static bool IsDebugMode();
    static void SetDebugMode();

    OSType GetElementCode() const override { return CPFourCC("eWeb"); }
    bool GetCommandStatus(CPCommandID command, bool& enabled, bool& marked) override;
    bool DoCommand(CPCommandID command) override;

private:
    QLMComptePointagePrefs ReadSettings() const;

    bool fRegistered;
    QLMCompteWebView* fWebView = nullptr;
    QLMCompteWebBottomView* fStatusBand = nullptr;
};
