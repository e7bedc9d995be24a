// The application delegate: turns the platform's launch, activation, reopen,
// open-file and quit events and the standard items of the application menu
// into calls on the application object and on the front main window.
#pragma once

#include "app/QLMMainWindowServices.h"
#include "core/CPCommandHandler.h"
#include "ui/CPApplicationDelegate.h"

#include <functional>
#include <memory>

class CPMenuBar;

// The application object as the controller drives it.
class QLMControllerApplication : public QLMMainWindowApplication {
public:
    // Deletes every main window, then closes the documents.
    ~QLMControllerApplication() override = default;
    // Global preferences and the ready flag.
    virtual void Start() = 0;
    // A new main window showing the current group.
    virtual QLMMainWindow* OpenMainWindow() = 0;
    virtual bool OpenFile(const CPFileSpec& file) = 0;
};

// Commands the controller sends to the front main window.
enum : CPCommandID {
    kQLMPreferencesCommand = 99999,
    kQLMAboutCommand = 1,
    kQLMCheckUpdateCommand = 9901,
    kQLMSupportInfosCommand = 9903,
    kQLMPageSetupCommand = 8,
    kQLMPrintCommand = 9,
};

class MainController : public CPApplicationDelegate {
public:
    using ApplicationMaker = std::function<std::unique_ptr<QLMControllerApplication>()>;

    explicit MainController(ApplicationMaker maker);
    ~MainController() override;

    // Makes the application object and runs its start routine; a failing
    // construction leaves no application object and nothing else happens.
    void AwakeFromNib() override;
    void ApplicationDidBecomeActive() override;
    bool ApplicationShouldHandleReopen(bool hasVisibleWindows) override;
    // Deletes the application object; answers true.
    bool ApplicationShouldTerminate() override;
    // True once the last main window went: the application quits as "Quitter" does.
    bool ApplicationShouldTerminateAfterLastWindowClosed() override;
    // False for a path that names no existing file (a folder does not count).
    bool OpenFile(std::string_view utf8Path) override;
    void Preferences() override;
    void OrderFrontStandardAboutPanel() override;
    void CheckUpdate();
    void GetSupportInfos();
    void RunPageLayout();
    void Print();
    bool ValidateMenuCommand(CPCommandID command) override;
    void HandleMenuCommand(CPCommandID command) override;

    QLMControllerApplication* GetApplication() const { return fApplication.get(); }
    CPMenuBar* GetMenuBar() const { return fMenuBar.get(); }

private:
    void Run();
    void SendToFrontWindow(CPCommandID command);
    void ReopenMainWindow();

    ApplicationMaker fMaker;
    std::unique_ptr<QLMControllerApplication> fApplication;
    std::unique_ptr<CPMenuBar> fMenuBar;
    // The texts handlers give their commands ("Annuler Coller") before the bar was installed.
    CPMenuCommandTexts* fPreviousTexts = nullptr;
};
