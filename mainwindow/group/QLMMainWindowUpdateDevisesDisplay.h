// Display 1909: the group's currency rate update in the main window. A web
// display whose web view the group's updater borrows: the updater's
// parameters assistant opens as soon as the display is built, the currency
// script's pages show in the view while the rates are read, and "Suite" on
// the results page shows the group's currencies (display 1902).
#pragma once

#include "app/QLMMainWindowWebDisplay.h"
#include "group/QLMUserDevisesUpdater.h"

class QLMUserPreferences;

class QLMMainWindowUpdateDevisesDisplay : public QLMMainWindowWebDisplay, public QLMUserDevisesUpdater {
public:
    static constexpr int16_t kDevisesDisplay = 1902;
    static constexpr CPCommandID kUpdateCommand = 2021;

    // start: whether the updater starts at once (the factory's maker does).
    QLMMainWindowUpdateDevisesDisplay(QLMMainWindow& window, int16_t itemId, int16_t displayId, CPPane& container,
                                      QLMUserPreferences& group, bool start = true);
    ~QLMMainWindowUpdateDevisesDisplay() override;

    bool GetCommandStatus(CPCommandID command, bool& enabled, bool& marked) override;
    bool ExecuteCommand(CPCommandID command) override;
    // "Suite" on the results page shows the currencies; the rest is the updater's.
    void DialogClosed(int16_t kind, const QLMUserDevisesUpdateParams& params, bool ok) override;

    static void Register(QLMDisplayMakers& makers);
};

// The currency script as the program reaches it: the application's script
// address, the script cache of one day in the user's caches, the web access
// with the options given; the entry installs one with QLMSetDevisesScriptRunner.
class QLMDevisesScriptAccess : public QLMDevisesScriptRunner {
public:
    bool GetScriptURL(std::string& out) override;
    bool RunScript(const std::string& folderURL, ConstStringPtr name, ConstStringPtr reference,
                   QLMDevisesRateCallback callback, void* userData, StringPtr errorText, CPWebView* webView,
                   CPStream* log) override;

    // The script address when set (tests), else the application's.
    std::string scriptURL;
    bool useScriptURL = false;
    // The cache folder when set, else the user's caches' script folder.
    std::string cacheFolder;
    std::string caFile;
};
