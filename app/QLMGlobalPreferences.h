// The application-wide settings: every setting by name, type and default
// over the preference store, the SMTP password in the credential store, and
// the last group's file. The global preferences are also the root of the
// formula providers (standard functions and variables).
#pragma once

#include "app/QLMMainWindowServices.h"
#include "core/CPFunctionsProvider.h"
#include "core/CPVariablesProvider.h"
#include "platform/CPPreferences.h"

class CPSecretText;

class QLMGlobalPreferences : public CPPreferences,
                             public CPStandardFunctions,
                             public CPStandardVariables,
                             public QLMMainWindowPreferences {
public:
    QLMGlobalPreferences();
    ~QLMGlobalPreferences() override;

    virtual void Load() = 0;

    virtual bool GetCheckNewVersion() const;
    virtual void SetCheckNewVersion(bool value);
    virtual int16_t GetCheckDelay() const;
    virtual void SetCheckDelay(int16_t days);
    // Today when no check was ever completed.
    virtual CPDate GetLastCheckDate() const;
    virtual void SetLastCheckDate(CPDate date);
    virtual bool GetWebViewHasUserAgent() const;
    virtual void SetWebViewHasUserAgent(bool value);
    virtual int16_t GetUserAgentBrowser() const;
    virtual void SetUserAgentBrowser(int16_t browser);
    // The identification text of the chosen browser (1 to 4), stored as the
    // last answered; false for any other number.
    virtual bool GetUserAgent(StringPtr out);
    virtual void SetUserAgent(ConstStringPtr text);
    virtual bool GetLoadOnlineWebPages() const;
    virtual void SetLoadOnlineWebPages(bool value);
    // Each text out holds 256 bytes.
    virtual bool GetSMTPSettings(StringPtr server, int32_t& port, bool& authentication, StringPtr login,
                                 CPSecretText& password) const;
    virtual void SetSMTPSettings(ConstStringPtr server, int32_t port, bool authentication, ConstStringPtr login,
                                 std::string_view password);
    virtual bool GetWelcomeSound() const;
    virtual void SetWelcomeSound(bool value);

    virtual bool HasLastGroup() const { return fHasLastGroup; }
    // The last group, else example group 1, else the user's choice.
    virtual bool GetStartGroupFile(CPFileSpec& out);
    virtual void SetLastGroupFile(const CPFileSpec& file);
    virtual bool GetLastGroupFile(CPFileSpec& out);
    // The example company of the examples folder (only example 1 has a name).
    virtual bool GetExampleGroupFile(int16_t n, CPFileSpec& out) const;
    virtual bool AskGroupFile(CPFileSpec&) { return false; }
    // True only when all four values were stored.
    virtual bool GetMainWindowRect(int16_t& top, int16_t& left, int16_t& bottom, int16_t& right) const;
    virtual void SetMainWindowRect(int16_t top, int16_t left, int16_t bottom, int16_t right);
    virtual void SetLeftViewVisible(bool value);
    virtual bool IsLeftViewVisible() const;
    virtual void SetLeftSplitterH(int32_t value);
    virtual int32_t GetLeftSplitterH() const;
    virtual void SetLeftSplitterV(int32_t value);
    virtual int32_t GetLeftSplitterV() const;
    virtual void SetShowViewEnabled(bool value);
    virtual bool IsShowViewEnabled() const;
    virtual void SetShowViewTheme(ConstStringPtr theme);
    virtual void GetShowViewTheme(StringPtr out) const;

    // What the main windows read and write: integer values by key.
    bool GetValue(std::string_view key, int32_t& out) const override;
    void SetValue(std::string_view key, int32_t value) override;
    bool GetLastGroupFile(CPFileSpec& out) const override;

    // The examples folder the example group is looked for in (set by the container).
    void SetExamplesFolder(const CPFileSpec& folder) { fExamplesFolder = folder; }

protected:
    bool fHasLastGroup = false;
    CPFileSpec fLastGroup{};
    CPFileSpec fExamplesFolder{};
};

// The preferences of this version: the last group's path is remembered in the store.
class QLM5GlobalPreferences : public QLMGlobalPreferences {
public:
    void Load() override;
    void SetLastGroupFile(const CPFileSpec& file) override;
    bool GetLastGroupFile(CPFileSpec& out) override;
    using QLMGlobalPreferences::GetLastGroupFile;
    // The open dialog "Où est votre groupe de comptes ?" for 'SOC3' and 'USR3'.
    bool AskGroupFile(CPFileSpec& out) override;
};

// The process-wide preferences, set by the container's start.
extern QLMGlobalPreferences* gGlobalPreferences;
