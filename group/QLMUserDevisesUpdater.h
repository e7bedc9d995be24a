// The currency rate update (command 2021): a parameters assistant (import
// every reported currency, a connection log, the conditions of use), the
// downloadable currency script run against the group's reference currency,
// each reported rate stored into the group's currencies, and a results
// assistant (done, or the run's error). The script is reached through the
// runner the program's entry installs.
#pragma once

#include "core/CPDate.h"
#include "core/CPFilePath.h"
#include "ui/CPAssistantForm.h"

#include <string>
#include <vector>

class CPAssistantFormCheckBox;
class CPStream;
class CPWebView;
class QLMUserPreferences;

// The parameter record of one update, copied between the updater and its assistants.
struct QLMUserDevisesUpdateParams {
    bool importAll = false;
    bool log = false;
    CPFileSpec logFile;
    bool showList = false;
    bool failed = false;
    Str255 message = {0};
};

// The dialog-owner pattern: the owner told by kind when an owned dialog closes.
template <class T>
class CPDialogOwner_T {
public:
    virtual ~CPDialogOwner_T() = default;
    virtual void DialogClosed(int16_t kind, const T& params, bool ok) = 0;
};

template <class T>
class CPDialogOwned_T {
public:
    CPDialogOwned_T(CPDialogOwner_T<T>* owner, int16_t kind) : fDialogOwner(owner), fKind(kind) {}
    T& GetParams() { return fParams; }
    int16_t GetKind() const { return fKind; }
    CPDialogOwner_T<T>* GetDialogOwner() const { return fDialogOwner; }
    // The owner went first: nobody is told.
    void ForgetDialogOwner() { fDialogOwner = nullptr; }

protected:
    CPDialogOwner_T<T>* fDialogOwner;
    T fParams;
    int16_t fKind;
};

// Tells the owner once, when it leaves scope (also through an exception).
template <class T>
class CPDialogOwnedStackReturn_T {
public:
    CPDialogOwnedStackReturn_T(CPDialogOwner_T<T>* owner, const T& params, int16_t kind, bool ok)
        : fOwner(owner), fParams(params), fKind(kind), fOk(ok)
    {
    }
    ~CPDialogOwnedStackReturn_T()
    {
        if (fOwner)
            fOwner->DialogClosed(fKind, fParams, fOk);
    }
    CPDialogOwnedStackReturn_T(const CPDialogOwnedStackReturn_T&) = delete;
    CPDialogOwnedStackReturn_T& operator=(const CPDialogOwnedStackReturn_T&) = delete;

private:
    CPDialogOwner_T<T>* fOwner;
    T fParams;
    int16_t fKind;
    bool fOk;
};

// Each rate the script reports: code (3 characters), name, date, rate.
using QLMDevisesRateCallback = bool (*)(void* userData, ConstStringPtr code, ConstStringPtr name, CPDate date,
                                        double rate);

// The currency script as the entry reaches it (the application's script
// address, the script cache of one day, the web access).
class QLMDevisesScriptRunner {
public:
    virtual ~QLMDevisesScriptRunner() = default;
    // The address of the currency script; false when there is none.
    virtual bool GetScriptURL(std::string& out) = 0;
    // Runs the script named name from folderURL with DEVISE_REF set to
    // reference; false, with the error's text in errorText, when it raised.
    virtual bool RunScript(const std::string& folderURL, ConstStringPtr name, ConstStringPtr reference,
                           QLMDevisesRateCallback callback, void* userData, StringPtr errorText, CPWebView* webView,
                           CPStream* log) = 0;
};

// Installs the runner (not owned; null removes it); returns the previous one.
QLMDevisesScriptRunner* QLMSetDevisesScriptRunner(QLMDevisesScriptRunner* runner);
QLMDevisesScriptRunner* QLMGetDevisesScriptRunner();

class QLMUserDevisesUpdater : public CPDialogOwner_T<QLMUserDevisesUpdateParams> {
public:
    enum : int16_t { kParamsAssistant = 1, kResultsAssistant = 2 };

    // owner: the context of the assistant windows (both hosts give the group).
    QLMUserDevisesUpdater(QLMUserPreferences& group, void* owner, bool deleteWhenDone);
    // An open results assistant no longer tells it.
    ~QLMUserDevisesUpdater() override;

    // Keeps the web view (may be null), then runs the parameters assistant modally.
    virtual void Start(CPWebView* webView);
    void DialogClosed(int16_t kind, const QLMUserDevisesUpdateParams& params, bool ok) override;
    // The update with those parameters, then the results assistant.
    virtual void Run(QLMUserDevisesUpdateParams params);
    bool RateReceived(ConstStringPtr code, ConstStringPtr name, CPDate date, double rate);
    static bool RateCallback(void* updater, ConstStringPtr code, ConstStringPtr name, CPDate date, double rate);

    QLMUserPreferences& GetGroup() const { return fGroup; }
    const QLMUserDevisesUpdateParams& GetParams() const { return fParams; }
    // The results assistant opened last (null once it closed).
    CPAssistantForm* GetResultsAssistant() const;
    // An assistant of the updater is deleted.
    void AssistantGone(CPAssistantForm* assistant);

protected:
    // Opens the assistant (modal or not); tests may stop here.
    virtual void OpenAssistant(CPAssistantForm& assistant, bool modal) { assistant.Open(modal); }

private:
    QLMUserPreferences& fGroup;
    void* fOwner;
    bool fDeleteWhenDone;
    CPWebView* fWebView = nullptr;
    QLMUserDevisesUpdateParams fParams;
    std::vector<std::string> fRefused;
    class QLMUserDevisesUpdateAssistantBase* fResults = nullptr;
};

// Both assistants: window title "Assistant de mise à jour des devises".
class QLMUserDevisesUpdateAssistantBase : public CPAssistantForm,
                                          public CPDialogOwned_T<QLMUserDevisesUpdateParams> {
public:
    QLMUserDevisesUpdateAssistantBase(QLMUserPreferences& group, CPDialogOwner_T<QLMUserDevisesUpdateParams>* owner,
                                      int16_t kind, void* windowOwner);
    ~QLMUserDevisesUpdateAssistantBase() override;
    void Finish(bool ok) override;
    QLMUserPreferences& GetGroup() const { return fGroup; }

private:
    QLMUserPreferences& fGroup;
};

class QLMUserDevisesUpdateAssistantForm final : public QLMUserDevisesUpdateAssistantBase {
public:
    QLMUserDevisesUpdateAssistantForm(QLMUserPreferences& group, CPDialogOwner_T<QLMUserDevisesUpdateParams>* owner,
                                      void* windowOwner);
    CPAssistantFormPanel* CreatePage(int16_t page) override;
    bool GetNextPage(int16_t& page) override;
    bool GetPreviousPage(int16_t& page) override;
};

class QLMUserDevisesUpdateParamsAssistantForm final : public QLMUserDevisesUpdateAssistantBase {
public:
    QLMUserDevisesUpdateParamsAssistantForm(QLMUserPreferences& group,
                                            CPDialogOwner_T<QLMUserDevisesUpdateParams>* owner,
                                            void* windowOwner);
    CPAssistantFormPanel* CreatePage(int16_t page) override;
    bool GetNextPage(int16_t& page) override;
};

class QLMUserDevisesUpdateAssistantWelcomePanel final : public CPAssistantFormPanel {
public:
    explicit QLMUserDevisesUpdateAssistantWelcomePanel(QLMUserDevisesUpdateAssistantBase& form);
    void HandleItemChanged(CPFormView* form, CPFormViewItem* item, int16_t flag) override;
    CPAssistantFormCheckBox* GetImportBox() const { return fImport; }
    CPAssistantFormCheckBox* GetLogBox() const { return fLog; }

private:
    QLMUserDevisesUpdateAssistantBase& fForm;
    CPAssistantFormCheckBox* fImport = nullptr;
    CPAssistantFormCheckBox* fLog = nullptr;
};

class QLMUserDevisesUpdateAssistantUpdatePanel final : public CPAssistantFormPanel {
public:
    explicit QLMUserDevisesUpdateAssistantUpdatePanel(QLMUserDevisesUpdateAssistantBase& form);
};

// The done page and the error page: "Suite" asks for the currencies list.
class QLMUserDevisesUpdateAssistantResultPanel : public CPAssistantFormPanel {
public:
    QLMUserDevisesUpdateAssistantResultPanel(QLMUserDevisesUpdateAssistantBase& form);
    void HandleItemChanged(CPFormView* form, CPFormViewItem* item, int16_t flag) override;

protected:
    QLMUserDevisesUpdateAssistantBase& fForm;
};

class QLMUserDevisesUpdateAssistantDonePanel final : public QLMUserDevisesUpdateAssistantResultPanel {
public:
    explicit QLMUserDevisesUpdateAssistantDonePanel(QLMUserDevisesUpdateAssistantBase& form);
};

class QLMUserDevisesUpdateAssistantErrorPanel final : public QLMUserDevisesUpdateAssistantResultPanel {
public:
    explicit QLMUserDevisesUpdateAssistantErrorPanel(QLMUserDevisesUpdateAssistantBase& form);
};
