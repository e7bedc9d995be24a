/*
 * Drives the application object from platform events and menu commands. AwakeFromNib calls the
 * maker, then Run installs the menu bar, starts the application object and makes sure a main
 * window is open. Later events reach either that object or the front main window, and do nothing
 * when their target is absent. fApplication is null before launch, after a failed launch and after
 * the quit event, so code added here must test it first.
 */
#include "app/MainController.h"

#include "app/QLMMainWindow.h"
#include "ui/CPMenuBar.h"

#include <filesystem>

namespace {
constexpr int16_t kFileMenu = 1;
constexpr int16_t kEditMenu = 2;
constexpr int16_t kFileMenuDefinition = 129;
constexpr int16_t kEditMenuDefinition = 130;
constexpr int16_t kWindowsMenu = 3;
constexpr int16_t kHelpMenu = 4;
constexpr int16_t kWindowsMenuDefinition = 131;
constexpr int16_t kHelpMenuDefinition = 134;
constexpr int16_t kAboutDisplay = 2;

QLMMainWindow* FrontWindow()
{
    if (QLMMainWindow* front = QLMMainWindow::GetFrontWindow())
        return front;
    return nullptr;
}
} // namespace

MainController::MainController(ApplicationMaker maker) : fMaker(std::move(maker)) {}

MainController::~MainController()
{
    // The bar is still alive here, because members are destroyed after this body. Putting the
    // previous texts back now keeps the command texts from pointing at a deleted bar while
    // fApplication, destroyed after fMenuBar, is torn down.
    if (fMenuBar)
        CPSetMenuCommandTexts(fPreviousTexts);
}

void MainController::AwakeFromNib()
{
    try {
        fApplication = fMaker();
    } catch (...) {
        // A throwing maker ends here, so no exception reaches the platform's launch call.
        fApplication.reset();
        return;
    }
    if (fApplication)
        Run();
}

void MainController::Run()
{
    // The bar and its command texts are in place before Start, so a window opened during the start
    // already finds them.
    fMenuBar = std::make_unique<CPMenuBar>();
    // The texts the handlers give their commands as the menus open ("Annuler Coller") go to the bar.
    fPreviousTexts = CPSetMenuCommandTexts(fMenuBar.get());
    int32_t ref = 0;
    // Menus are looked up by position (1 to 4) but filled from a definition number (129, 130, 131,
    // 134). ref is shared by the four lookups, so it is used just when its own lookup succeeded.
    if (fMenuBar->GetMenuRef(kFileMenu, ref))
        fMenuBar->ClearMenu(ref, kFileMenuDefinition);
    if (fMenuBar->GetMenuRef(kEditMenu, ref))
        fMenuBar->ClearMenu(ref, kEditMenuDefinition);
    // "Fenêtres" and "Aide" keep their items for the program's life.
    if (fMenuBar->GetMenuRef(kWindowsMenu, ref))
        fMenuBar->ClearMenu(ref, kWindowsMenuDefinition);
    if (fMenuBar->GetMenuRef(kHelpMenu, ref))
        fMenuBar->ClearMenu(ref, kHelpMenuDefinition);
    fApplication->Start();
    // Start may already have opened a window; a second one is not added.
    if (QLMMainWindow::CountOpenWindows() == 0)
        fApplication->OpenMainWindow();
}

void MainController::ReopenMainWindow()
{
    // An activation event can arrive while the application object is still starting. The ready
    // test keeps it from opening a window before Run does.
    if (fApplication && fApplication->IsReady() && QLMMainWindow::CountOpenWindows() == 0)
        fApplication->OpenMainWindow();
}

void MainController::ApplicationDidBecomeActive() { ReopenMainWindow(); }

bool MainController::ApplicationShouldHandleReopen(bool)
{
    // The platform's flag for visible windows is ignored; the count of open main windows decides.
    ReopenMainWindow();
    return true;
}

bool MainController::ApplicationShouldTerminate()
{
    fApplication.reset();
    return true;
}

bool MainController::ApplicationShouldTerminateAfterLastWindowClosed()
{
    // Having no window is normal during the start, so zero counts as "last one closed" once the
    // object is ready.
    return fApplication && fApplication->IsReady() && QLMMainWindow::CountOpenWindows() == 0;
}

bool MainController::OpenFile(std::string_view utf8Path)
{
    // Started in /home/u/docs, "../a" becomes "/home/u/docs/../a" and then "/home/u/a". The normal
    // form is worked out on the text alone, so symbolic links stay as written.
    std::error_code error;
    // A name given relative to the folder the program started in: documents
    // keep full paths (their side files, their accounts, the recent lists).
    const std::filesystem::path path =
        std::filesystem::absolute(std::filesystem::path(std::string(utf8Path)), error).lexically_normal();
    if (error || !std::filesystem::is_regular_file(path, error))
        return false;
    CPFileSpec spec;
    if (!fApplication || !CPUTF8PathToFileSpec(path.string(), spec))
        return false;
    return fApplication->OpenFile(spec);
}

void MainController::SendToFrontWindow(CPCommandID command)
{
    // Without a main window the command is dropped.
    if (QLMMainWindow* front = FrontWindow())
        front->DoCommand(command);
}

void MainController::Preferences() { SendToFrontWindow(kQLMPreferencesCommand); }

void MainController::OrderFrontStandardAboutPanel()
{
    if (QLMMainWindow* front = FrontWindow())
        front->ShowDisplay(kAboutDisplay, false);
}

void MainController::CheckUpdate() { SendToFrontWindow(kQLMCheckUpdateCommand); }

void MainController::GetSupportInfos() { SendToFrontWindow(kQLMSupportInfosCommand); }

void MainController::RunPageLayout() { SendToFrontWindow(kQLMPageSetupCommand); }

void MainController::Print() { SendToFrontWindow(kQLMPrintCommand); }

bool MainController::ValidateMenuCommand(CPCommandID command)
{
    // GetCommandStatus answers whether the command is known and reports its state in enabled, so
    // both must be true. The mark is not used here.
    bool enabled = false;
    bool marked = false;
    switch (command) {
    case kQLMPreferencesCommand:
    case kQLMAboutCommand:
    case kQLMCheckUpdateCommand:
    case kQLMPageSetupCommand:
    case kQLMPrintCommand:
        if (QLMMainWindow* front = FrontWindow())
            return front->GetCommandStatus(command, enabled, marked) && enabled;
        return false;
    default:
        break;
    }
    return fApplication && fApplication->GetCommandStatus(command, enabled, marked) && enabled;
}

void MainController::HandleMenuCommand(CPCommandID command)
{
    // The application menu's own items go to the front main window.
    switch (command) {
    case kQLMCheckUpdateCommand:
        CheckUpdate();
        return;
    case kQLMSupportInfosCommand:
        GetSupportInfos();
        return;
    case kQLMPageSetupCommand:
        RunPageLayout();
        return;
    case kQLMPrintCommand:
        Print();
        return;
    default:
        break;
    }
    if (fApplication)
        fApplication->DoCommand(command);
}
