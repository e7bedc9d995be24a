/*
 * Builds and runs a main window: a toolbar, a side pane with the documents list above the displays
 * list, a display area on the right, and two bars at the bottom. The constructor restores the
 * frame and dividers from the global preferences and then registers with the application; the
 * destructor stores them and unregisters. In between, commands go from the window to the current
 * display and then to the application, while messages from the application, the group and the
 * comptes change or refresh what is shown. Process-wide variables count the windows and remember
 * the front one.
 */
#include "app/QLMMainWindow.h"

#include "app/QLMMainWindowContainerView.h"
#include "app/QLMMainWindowDisplay.h"
#include "app/QLMMainWindowDocumentItem.h"
#include "app/QLMMainWindowDocumentsView.h"
#include "app/QLMMainWindowMessageView.h"
#include "app/QLMMainWindowSegmentTopView.h"
#include "app/QLMMainWindowSideSplit.h"
#include "app/QLMMainWindowWebDisplay.h"
#include "core/CPPString.h"
#include "core/CPUnicode.h"
#include "ui/CPMenuBar.h"
#include "ui/CPSplitView.h"

#include <algorithm>
#include <cstring>

namespace {
// The main windows of the process.
int32_t gOpenWindows = 0;
// Numbers the windows. Closing one does not give its number back: with 1 and 2 open, closing 1 and
// opening another gives 3. It starts again from 1 once no window is left.
int32_t gWindowCounter = 0;
QLMMainWindow* gFrontWindow = nullptr;
// Where the last main window to close was, for the next one.
struct LastState {
    int16_t itemId = 0;
    int16_t displayId = 0;
    // Compared with the current group by address and not followed, since the group may have gone
    // by then.
    QLMMainWindowGroup* group = nullptr;
} gLastState;

constexpr const char* kLeftSplitterV = "QLMLeftSplitter:Position:V";
constexpr const char* kLeftSplitterH = "QLMLeftSplitter:Position:H";
constexpr const char* kLeftViewVisible = "QLMLeftView:Visible";
constexpr const char* kRectKeys[4] = {"QLMMainWindow:Position:Top", "QLMMainWindow:Position:Left",
                                      "QLMMainWindow:Position:Bottom", "QLMMainWindow:Position:Right"};
constexpr const char* kTitle = "Quillmont Vuvudoreve";
// Document window, resizable, closable, miniaturisable.
constexpr uint32_t kMainWindowAttributes = 14;
constexpr int16_t kBottomBarHeight = 21;
constexpr int16_t kMessageHeight = 25;
constexpr uint64_t kFollowsBoth = kCPWidthFollows | kCPHeightFollows;

// Menu definitions of the menu bar without a display.
constexpr int16_t kFileMenu = 1;
constexpr int16_t kEditMenu = 2;
constexpr int16_t kFileMenuDefinition = 129;
constexpr int16_t kEditMenuDefinition = 1101;
// The about page and the user's manual among the start page's displays.
constexpr int16_t kAboutDisplay = 2;
constexpr int16_t kManualDisplay = 103;
} // namespace

int32_t QLMMainWindow::CountOpenWindows() { return gOpenWindows; }

QLMMainWindow* QLMMainWindow::GetFrontWindow() { return gFrontWindow; }

QLMMainWindow::QLMMainWindow(QLMMainWindowApplication& application)
    : CPWindowOwner(&application), fApplication(application)
{
    InitQLMTVAReportInfos(fHandOverValue);
    int32_t leftWidth = GetPreference(kLeftSplitterV, 200);
    const int32_t documentsHeight = GetPreference(kLeftSplitterH, 220);
    // Counted before the window is made, because UpdateTitle needs fNumber; the catch block takes
    // the count back.
    ++gOpenWindows;
    fNumber = ++gWindowCounter;

    // Top, left, bottom, right, in the order of kRectKeys. The frame is used when all four keys
    // are stored; if one is missing the window opens zoomed.
    int32_t stored[4] = {10, 10, 500, 800};
    bool hasRect = true;
    for (int i = 0; i < 4; ++i)
        hasRect = fApplication.GetGlobalPreferences().GetValue(kRectKeys[i], stored[i]) && hasRect;
    Rect frame = {int16_t(stored[0]), int16_t(stored[1]), int16_t(stored[2]), int16_t(stored[3])};

    try {
        fWindow = new CPWindow(this, kCPDocumentWindow, nullptr, kMainWindowAttributes, &frame);
        SetWindow(fWindow);
        SetOwnsWindow(true);
        UpdateTitle(nullptr);
        fWindow->SetMinSize(1024, 500);
        fWindow->PrepareToolbar("");
        fWindow->EnableFullScreen(true);
        BuildToolbar();
        Rect content;
        fWindow->GetFrameRect(content);
        BuildPanes(int16_t(content.bottom - content.top));
        fMainSplit->SetDividerPosition(1, leftWidth);
        fLeftSplit->SetDividerPosition(1, documentsHeight);

        ShowStartPage();
        // With no width of the user's, the lists show their entries whole in the desktop's font.
        int32_t storedWidth = 0;
        // With no stored width, a default of 200 and lists needing 240 and 260, the side pane
        // opens at 260. A stored width is kept even if entries are cut off.
        if (!fApplication.GetGlobalPreferences().GetValue(kLeftSplitterV, storedWidth))
            leftWidth = std::max<int32_t>({leftWidth, fDocuments->GetNeededWidth(), fDisplays->GetNeededWidth()});
        if (hasRect) {
            fWindow->ConstrainToScreen(frame);
            fWindow->SetGlobalFrame(frame);
        } else {
            fWindow->SetZoomed(true);
        }
        // Set again: leftWidth may have grown since the first call, and the window may have
        // changed size in between.
        fMainSplit->SetDividerPosition(1, leftWidth);
        const bool visible = GetPreference(kLeftViewVisible, 1) != 0;
        ShowLeftView(visible, false);
        // The segments count from 1 in the order BuildToolbar adds their pictures: 1 shows the
        // side pane, 2 hides it.
        fWindow->SelectSegmentedControlSegment(kQLMLeftViewItem, visible ? 1 : 2);
        // Registered late, once the panes exist, as a message handled in ListenToMessage can
        // change what they show.
        fApplication.AddMainWindow(this);
        fApplication.AddListener(this, true);
        fWindow->Show();
        // A window just shown is the front one until another becomes main.
        gFrontWindow = this;
    } catch (...) {
        // The destructor does not run for an object whose constructor throws, so what it would
        // undo for the application and the counters is undone here. The removals also run when the
        // failure came before the registration.
        fApplication.RemoveMainWindow(this);
        fApplication.RemoveListener(this);
        --gOpenWindows;
        if (gOpenWindows <= 0)
            gOpenWindows = gWindowCounter = 0;
        fItem.reset();
        fDisplay.reset();
        throw;
    }
}

QLMMainWindow::~QLMMainWindow()
{
    // Tests the count before lowering it: with two windows open it compares 2 and leaves 1, with
    // one open it goes in and records where this window was. That has to happen before
    // SetGroup(nullptr, true) below, which may change the three fields.
    if (gOpenWindows-- <= 1) {
        gOpenWindows = 0;
        gWindowCounter = 0;
        gLastState = {fItemId, fDisplayId, fGroup};
    }
    if (gFrontWindow == this)
        gFrontWindow = nullptr;
    // Needs the group and the dividers, so it comes before the group is let go and the panes are
    // deleted.
    StoreLeftSplitInGroup();
    QLMMainWindowPreferences& prefs = fApplication.GetGlobalPreferences();
    prefs.SetValue(kLeftViewVisible, IsLeftViewVisible() ? 1 : 0);
    prefs.SetValue(kLeftSplitterV, fMainSplit->GetDividerPosition(1));
    prefs.SetValue(kLeftSplitterH, fLeftSplit->GetDividerPosition(1));

    SetGroup(nullptr, true);
    fApplication.RemoveMainWindow(this);
    fApplication.RemoveListener(this);
    if (CPWindow* window = GetWindow()) {
        Rect frame;
        window->GetGlobalFrame(frame);
        const int32_t values[4] = {frame.top, frame.left, frame.bottom, frame.right};
        for (int i = 0; i < 4; ++i)
            prefs.SetValue(kRectKeys[i], values[i]);
    }
    ClearDocumentsList();

    if (fDisplay) {
        // The menus go while the display still exists. The display is then moved to a local, so
        // fDisplay is already null to code that its destructor calls.
        fDisplay->RemoveMenus();
        auto display = std::move(fDisplay);
        display.reset();
    }
    if (fItem) {
        fItem->RemoveOutline();
        fItem.reset();
    }
    // Children before their parents: the two lists before fLeftSplit, that before fLeftView, and
    // fRoot last because the main split and the bars lie in it.
    QLMDeletePane(fMessage);
    QLMDeletePane(fHiddenMessage);
    QLMDeletePane(fDisplayArea);
    QLMDeletePane(fBar);
    QLMDeletePane(fDisplays);
    QLMDeletePane(fDocuments);
    QLMDeletePane(fLeftSplit);
    QLMDeletePane(fLeftView);
    QLMDeletePane(fRightPane);
    QLMDeletePane(fMainSplit);
    QLMDeletePane(fRightBar);
    QLMDeletePane(fLeftBar);
    QLMDeletePane(fRoot);
    StopListening();
}

int32_t QLMMainWindow::GetPreference(std::string_view key, int32_t fallback) const
{
    int32_t value = fallback;
    return fApplication.GetGlobalPreferences().GetValue(key, value) ? value : fallback;
}

void QLMMainWindow::UpdateTitle(ConstStringPtr displayTitle)
{
    if (!fWindow)
        return;
    // The first window shows no number. Window 3 with the display title Factures reads kTitle
    // followed by 3 - Factures; a null or empty display title adds nothing.
    std::string title = kTitle;
    if (fNumber > 1)
        title += " " + std::to_string(fNumber);
    if (displayTitle && displayTitle[0])
        title += " - " + CPPStringToUTF8String(displayTitle);
    Str255 text;
    CPUTF8StringToPString(title, text);
    fWindow->SetTitle(text);
}

void QLMMainWindow::BuildToolbar()
{
    CPWindow& w = *fWindow;
    w.AddToolbarButton(1, "Accueil", "Accueil", "home.tiff", kQLMHomeCommand, true);
    w.AddToolbarSegmentedControl(kQLMNavigationItem, "Précédent/Suivant", 0, 65, true);
    // No menu item sends the segments' commands: each picture is named by what it does.
    w.AddSegmentedControlImage(kQLMNavigationItem, "tb_nav_previous.png", kQLMBackCommand, "Précédent");
    w.AddSegmentedControlImage(kQLMNavigationItem, "tb_nav_next.png", kQLMForwardCommand, "Suivant");
    w.AddToolbarButton(5, "Nouvelle fenêtre", "Ouvrir une nouvelle fenêtre principale", "app.tiff", 9391, false);
    w.AddToolbarSpace(true);
    w.AddToolbarSegmentedControl(kQLMLeftViewItem, "Volet latéral", 1, 65, true);
    w.AddSegmentedControlImage(kQLMLeftViewItem, "tb_frame_left.png", kQLMShowLeftViewCommand,
                               "Afficher le volet latéral");
    w.AddSegmentedControlImage(kQLMLeftViewItem, "tb_frame_noleft.png", kQLMHideLeftViewCommand,
                               "Masquer le volet latéral");
    w.AddToolbarSegmentedControl(kQLMLowerPaneItem, "Affichage", 1, 65, true);
    w.AddSegmentedControlImage(kQLMLowerPaneItem, "tb_frame_one.png", kQLMHideLowerPaneCommand,
                               "Masquer le volet inférieur");
    w.AddSegmentedControlImage(kQLMLowerPaneItem, "tb_frame_two.png", kQLMShowLowerPaneCommand,
                               "Afficher le volet inférieur");
    w.AddToolbarSpace(true);
    w.AddToolbarButton(21, "Imprimer", "Imprimer le contenu de la fenêtre courante", "print.tiff", 9, false);
    w.AddToolbarButton(22, "Aperçu", "Aperçu avant impression", "print_preview.tiff", 930, false);
    w.AddToolbarButton(23, "Couper", "Couper", "cut.tiff", 12, true);
    w.AddToolbarButton(24, "Copier", "Copier", "copy.tiff", 13, true);
    w.AddToolbarButton(25, "Coller", "Coller", "paste.tiff", 14, true);
    w.AddToolbarButton(26, "Supprimer", "Supprime l'élément selectionné", "delete.tiff", 15, false);
    w.AddToolbarSpace(false);
    w.AddToolbarButton(31, "Ouvrir un groupe", "Ouvrir un groupe", "tb_open_groupe.tiff", 1025, false);
    w.AddToolbarButton(32, "Ouvrir un compte", "Ouvrir un compte", "tb_open_compte.tiff", 3, false);
    w.AddToolbarSpace(true);
    w.AddToolbarButton(51, "Factures", "Factures", "file_edit.tiff", 2023, true);
    w.AddToolbarSpace(true);
    w.AddToolbarButton(53, "Liste", "Liste des opérations", "app_options.tiff", 1100, true);
    w.AddToolbarButton(54, "Web", "Site web de la banque", "web.tiff", 1121, true);
    w.AddToolbarButton(55, "Trésorerie", "Courbe de trésorerie", "app_chart.tiff", 1101, true);
    w.AddToolbarSpace(true);
    w.AddToolbarButton(56, "Synchronisation", "Synchronisation", "synchro.tiff", 2400, true);
    w.AddToolbarSpace(true);
    w.AddToolbarButton(61, "Calculette", "Calculette", "calculator.tiff", 9800, true);
    w.AddToolbarButton(62, "Aide", "Aide", "help.tiff", 9603, true);
    w.AddToolbarSpace(true);
    w.AddToolbarSearch(kQLMSearchItem, "Recherche", 9201, true);
    // The history is still empty at this point, so both navigation segments start out disabled.
    w.EnableSegmentedControlSegment(kQLMNavigationItem, 1, false);
    w.EnableSegmentedControlSegment(kQLMNavigationItem, 2, false);
    w.EnableSearchMenu();
    w.InstallToolbar();
}

// Lays out the panes from the outside in, as each constructor takes its parent's pointer. With a
// height of 700 the main split gets 679 and the two bars sit at 679, 21 high. At a side width of
// 200 the left bar covers 0 to 200 and the right bar starts there.
void QLMMainWindow::BuildPanes(int16_t h)
{
    CPWindow* w = fWindow;
    const int16_t v = int16_t(GetPreference(kLeftSplitterV, 200));
    const int16_t docs = int16_t(GetPreference(kLeftSplitterH, 220));
    fRoot = std::make_unique<QLMMainWindowContainerView>(*this, w, w, 0, 0, 0, -1, -1, kFollowsBoth);
    fMainSplit = std::make_unique<QLMMainWindowSideSplit>(w, fRoot.get(), 1, 0, 0, -1,
                                                          int16_t(h - kBottomBarHeight), kFollowsBoth, 0);
    fLeftBar = std::make_unique<CPContainerView>(w, fRoot.get(), 2, 0, int16_t(h - kBottomBarHeight), v,
                                                 kBottomBarHeight, kCPTopFlexible);
    fRightBar = std::make_unique<CPContainerView>(w, fRoot.get(), 3, v, int16_t(h - kBottomBarHeight), -1,
                                                  kBottomBarHeight, kCPTopFlexible | kCPWidthFollows);
    fLeftView = std::make_unique<QLMMainWindowLeftView>(*this, w, fMainSplit.get(), 1, 0, 0, v, -1,
                                                        kCPHeightFollows);
    fRightPane = std::make_unique<CPContainerView>(w, fMainSplit.get(), 2, 0, 0, -1, -1, kFollowsBoth);
    fLeftSplit = std::make_unique<CPSplitView>(w, fLeftView.get(), 4, 0, 0, -1, -1, kFollowsBoth, 1);
    fDocuments = std::make_unique<QLMMainWindowDocumentsView>(*this, w, fLeftSplit.get(), 1, 0, 0, -1, docs,
                                                              kCPWidthFollows);
    Str255 header;
    fDocuments->SetTitle(CPUTF8StringToPString("Groupes & Rudavar", header), 3);
    fDisplays = std::make_unique<QLMMainWindowDisplayView>(*this, w, fLeftSplit.get(), 2, 0, 0, -1, -1,
                                                           kFollowsBoth);
    fDisplays->SetTitle(CPUTF8StringToPString("Affichages", header), 3);
    fDisplayArea = std::make_unique<CPContainerView>(w, fRightPane.get(), 7, 0, 0, -1, -1, kFollowsBoth);
}

// ---- Window

void QLMMainWindow::ShowLeftView(bool show, bool animate)
{
    // The state is taken from the split view and not from a flag, so a pane collapsed by other
    // means is seen too. Asking for the present state does nothing.
    if (show == IsLeftViewVisible())
        return;
    if (show)
        fMainSplit->UncollapsePane(1, animate);
    else
        fMainSplit->CollapsePane(1, animate);
}

bool QLMMainWindow::IsLeftViewVisible() const { return fMainSplit && !fMainSplit->IsPaneCollapsed(1); }

void QLMMainWindow::LayoutBottomBars()
{
    // Does nothing until the four panes exist. The bars follow the documents list: at a list width
    // of 240 in a split of 1000, the left bar becomes 240 wide and the right bar moves to 240 with
    // a width of 760. GetPosition supplies the vertical place, which MoveTo needs and which stays
    // the same.
    if (!fLeftBar || !fRightBar || !fDocuments || !fMainSplit)
        return;
    const int16_t width = fDocuments->GetWidth();
    fLeftBar->SetSize(width, fLeftBar->GetHeight(), true);
    int16_t h = 0;
    int16_t v = 0;
    fRightBar->GetPosition(h, v);
    fRightBar->MoveTo(width, v, true);
    fRightBar->SetSize(int16_t(fMainSplit->GetWidth() - width), fRightBar->GetHeight(), true);
}

void QLMMainWindow::ShowMessage(int16_t kind, std::string_view text, std::string_view buttonTitle,
                                CPCommandHandler* handler, CPCommandID command)
{
    // The area is shifted along with a new bar alone, so a second message replaces the text and
    // does not push the area down again. An area at 0 with a height of 600 goes to 25 with 575.
    if (!fMessage) {
        QLMDeletePane(fHiddenMessage);
        fMessage = std::make_unique<QLMMainWindowMessageView>(*this, fWindow, fRightPane.get(), 8, 0, 0, -1,
                                                              kMessageHeight, kCPWidthFollows);
        if (CPPane* area = GetDisplayArea()) {
            area->MoveBy(0, kMessageHeight, true);
            area->SizeBy(0, -kMessageHeight, true);
        }
    }
    fMessageKind = kind;
    fMessage->SetMessage(text, buttonTitle, handler, command);
}

void QLMMainWindow::HideMessage()
{
    fMessageKind = 0;
    if (!fMessage)
        return;
    // The bar's close box may be the caller: the bar goes when the next one comes, or with the window.
    QLMDeletePane(fHiddenMessage);
    fMessage->Hide();
    // The hidden bar lives on for a while, and its handler may not; from here on it can no longer
    // send to it.
    fMessage->ForgetHandler();
    fHiddenMessage = std::move(fMessage);
    // The exact reverse of the shift in ShowMessage; the return above keeps it from running
    // without a bar.
    if (CPPane* area = GetDisplayArea()) {
        area->MoveBy(0, -kMessageHeight, true);
        area->SizeBy(0, kMessageHeight, true);
    }
}

CPPane* QLMMainWindow::GetDisplayArea() const
{
    if (fBar)
        return fBar.get();
    return fDisplayArea.get();
}

void QLMMainWindow::PostShowRequest(int16_t itemId, int16_t displayId, bool flag)
{
    fRoot->PostShowRequest(itemId, displayId, flag);
}

void QLMMainWindow::SetHandOverValue(const QLMTVAReportInfos& report)
{
    // Holds one report until it is taken; a second call before that replaces the first. The id and
    // the filter below work in the same way, each with its own flag.
    fHandOverValue = report;
    fHasHandOverValue = true;
}

bool QLMMainWindow::TakeHandOverValue(QLMTVAReportInfos& out)
{
    // A report can be taken once. On false, out is left as it was.
    if (!fHasHandOverValue)
        return false;
    out = fHandOverValue;
    fHasHandOverValue = false;
    return true;
}

void QLMMainWindow::SetHandOverId(int16_t id)
{
    fHandOverId = id;
    fHasHandOverId = true;
}

bool QLMMainWindow::TakeHandOverId(int16_t& out)
{
    if (!fHasHandOverId)
        return false;
    out = fHandOverId;
    fHasHandOverId = false;
    return true;
}

void QLMMainWindow::SetHandOverTask(std::function<void()> task) { fHandOverTask = std::move(task); }

void QLMMainWindow::RunHandOverTask()
{
    // Taken first: the task may post again.
    std::function<void()> task = std::move(fHandOverTask);
    // A moved-from std::function is in an unspecified state, so it is emptied explicitly; a task
    // posted from inside the task then stays for the next call.
    fHandOverTask = nullptr;
    if (task)
        task();
}

void QLMMainWindow::SetHandOverFilter(const QLMHandOverFilter& filter)
{
    fHandOverFilter = filter;
    fHasHandOverFilter = true;
}

bool QLMMainWindow::TakeHandOverFilter(QLMHandOverFilter& out)
{
    if (!fHasHandOverFilter)
        return false;
    out = fHandOverFilter;
    fHasHandOverFilter = false;
    return true;
}

void QLMMainWindow::ShowCurrentGroup()
{
    // When this is the sole open window and the group is the one the last closed window showed,
    // that window's item and display come back. Otherwise the group is shown in the usual way;
    // without a group nothing happens.
    QLMMainWindowGroup* current = fApplication.GetCurrentGroup();
    if (gOpenWindows == 1 && gLastState.group && gLastState.group == current)
        ShowState(current, gLastState.itemId, gLastState.displayId);
    else if (current)
        SetGroup(current, true);
}

void QLMMainWindow::CopyStateFrom(QLMMainWindow& other)
{
    ShowState(other.fGroup, other.fItemId, other.fDisplayId);
}

void QLMMainWindow::SetLowerPaneVisible(bool visible)
{
    if (fDisplay)
        fDisplay->SetLowerPaneVisible(visible);
}

bool QLMMainWindow::IsLowerPaneVisible() const { return fDisplay && fDisplay->IsLowerPaneVisible(); }

// ---- Commands

bool QLMMainWindow::GetCommandStatus(CPCommandID command, bool& enabled, bool& marked)
{
    // Returns true on each path, so the question ends here: a command neither the display nor the
    // application knows is reported as disabled. DoCommand asks in the same order.
    marked = false;
    switch (command) {
    case kCPCloseCommand:
    case kQLMToggleLeftViewCommand:
    case kQLMShowLeftViewCommand:
    case kQLMHideLeftViewCommand:
    case kQLMSupportCommand:
    case kQLMShowAboutCommand:
        enabled = true;
        return true;
    case kQLMShowHelpCommand:
        // The manual is not always shipped.
        enabled = !QLMFindWebDisplayPage(fApplication, kManualDisplay).address.empty();
        return true;
    case kQLMHomeCommand:
        // On display 1 of the welcome item the command belongs to the display, which has to know
        // it and set home as well. Elsewhere it leads to the start page.
        if (fItemId == kQLMWelcomeItem && fDisplayId == 1) {
            bool home = false;
            enabled = fDisplay && fDisplay->GetHomeCommandStatus(command, home) && home;
        } else {
            enabled = true;
        }
        return true;
    case kQLMBackCommand:
        // The position runs from 0 to the history's count. With 3 entries, position 3 allows going
        // back only, 0 forward only, and 1 or 2 both.
        enabled = fHistoryPosition != 0;
        return true;
    case kQLMForwardCommand:
        enabled = fHistoryPosition < fHistory.GetCount();
        return true;
    case kQLMShowLowerPaneCommand:
    case kQLMHideLowerPaneCommand:
        // Both are enabled whichever is in force; DoCommand skips the one that would change
        // nothing.
        enabled = fDisplay && fDisplay->HasSubDisplay();
        return true;
    default:
        break;
    }
    if (fDisplay && fDisplay->GetCommandStatus(command, enabled, marked))
        return true;
    if (fApplication.GetCommandStatus(command, enabled, marked))
        return true;
    enabled = false;
    return true;
}

bool QLMMainWindow::DoCommand(CPCommandID command)
{
    switch (command) {
    case kCPCloseCommand:
        Close();
        return true;
    case kQLMHomeCommand:
        if (fItemId == kQLMWelcomeItem && fDisplayId == 1 && fDisplay)
            fDisplay->DoHomeCommand(command);
        else
            ShowStartPage();
        return true;
    case kQLMBackCommand:
        GoBack();
        return true;
    case kQLMForwardCommand:
        GoForward();
        return true;
    case kQLMShowLowerPaneCommand:
        if (fDisplay && !fDisplay->IsLowerPaneVisible())
            fDisplay->SetLowerPaneVisible(true);
        return true;
    case kQLMHideLowerPaneCommand:
        if (fDisplay && fDisplay->IsLowerPaneVisible())
            fDisplay->SetLowerPaneVisible(false);
        return true;
    case kQLMShowGroupCommand:
        if (fGroup) {
            ShowDocumentItem(kQLMGroupItem, false, true);
            fDocuments->SelectQuietly(kQLMGroupItem);
        } else {
            ShowStartPage();
        }
        fApplication.CloseAllRudavar();
        return true;
    case kQLMToggleLeftViewCommand:
        ShowLeftView(!IsLeftViewVisible(), true);
        return true;
    case kQLMShowLeftViewCommand:
        ShowLeftView(true, true);
        return true;
    case kQLMHideLeftViewCommand:
        ShowLeftView(false, true);
        return true;
    case kQLMSupportCommand:
        ShowStartPage();
        ShowDisplay(901, false);
        return true;
    case kQLMShowAboutCommand:
        ShowDisplay(kAboutDisplay, false);
        return true;
    case kQLMShowHelpCommand:
        ShowStartPage();
        ShowDisplay(kManualDisplay, false);
        return true;
    default:
        break;
    }
    if (fDisplay) {
        bool enabled = false;
        bool marked = false;
        // Asks whether the display knows the command; enabled is not looked at. A known command
        // stays with the display, and its answer is final even when false.
        if (fDisplay->GetCommandStatus(command, enabled, marked))
            return fDisplay->ExecuteCommand(command);
    }
    return fApplication.DoCommand(command);
}

bool QLMMainWindow::HandleKey(const CPKeyEvent& event) { return fDisplay && fDisplay->HandleKey(event); }

void QLMMainWindow::OnActivate()
{
    // A display brings its own menus. Without one, the bar is emptied and the file and edit menus
    // are set from the definitions above; a menu the bar does not find is skipped.
    if (fDisplay) {
        fDisplay->InstallMenus();
        return;
    }
    CPMenuBar bar;
    bar.RemoveAllMenus();
    int32_t ref = 0;
    if (bar.GetMenuRef(kFileMenu, ref))
        bar.ClearMenu(ref, kFileMenuDefinition);
    if (bar.GetMenuRef(kEditMenu, ref))
        bar.ClearMenu(ref, kEditMenuDefinition);
}

void QLMMainWindow::OnDeactivate()
{
    if (fDisplay)
        fDisplay->RemoveMenus();
}

void QLMMainWindow::WindowBecameMain(CPWindow* window)
{
    CPWindowOwner::WindowBecameMain(window);
    // Stays set when the window resigns, until another main window takes over or this one is
    // destroyed.
    gFrontWindow = this;
}

void QLMMainWindow::WindowResignedMain(CPWindow* window)
{
    // It stays the front main window while a dialog or another application
    // is active: the application menu's items still reach it.
    CPWindowOwner::WindowResignedMain(window);
}

// Sorts messages by code, then by number, as a number has a meaning only together with its code.
// The type behind parameter follows from the two, and the casts from void* are not checked, so a
// new case has to use the type its sender passes.
void QLMMainWindow::ListenToMessage(CPBroadcaster* sender, OSType code, int32_t number, void* parameter)
{
    if (code == kQLMContainerMessage && sender == &fApplication) {
        switch (number) {
        case kQLMGroupOpened:
            // From void* the cast gives a correct pointer when the sender converted a
            // QLMMainWindowGroup* and not a pointer to a derived class. The same holds for the
            // comptes below.
            SetGroup(static_cast<QLMMainWindowGroup*>(parameter), true);
            break;
        case kQLMDocumentClosing:
            RemoveDisplayStatesOf(parameter);
            break;
        case kQLMGroupClosed:
            SetGroup(nullptr, true);
            break;
        case kQLMCompteOpened:
            OnCompteOpened(*static_cast<QLMMainWindowCompte*>(parameter));
            break;
        case kQLMCompteClosed:
            OnCompteClosed(*static_cast<QLMMainWindowCompte*>(parameter));
            break;
        case kQLMShowCompte:
            ShowCompte(*static_cast<QLMMainWindowCompte*>(parameter));
            break;
        default:
            break;
        }
        return;
    }
    if (code == kQLMGroupMessage && fGroup && sender == fGroup) {
        switch (number) {
        case kUserReopened:
            // Shown already: the group comes forward where it is not, and its display stays as it is.
            if (fItemId == kQLMGroupItem && fGroup == fApplication.GetCurrentGroup())
                break;
            SetGroup(fApplication.GetCurrentGroup(), true);
            break;
        case kUserCompteAdded:
            SetGroup(fApplication.GetCurrentGroup(), true);
            break;
        case kUserCompteRemoved:
            SetGroup(fApplication.GetCurrentGroup(), false);
            break;
        case kUserChangesBegin:
        case kUserHistoryChanging:
            // Off between a begin message and its end, and between history changing and changed.
            // It is a flag and not a count, so the first end message turns it on again even after
            // two begins.
            fListsOtherComptes = false;
            break;
        case kUserChangesEnd:
            fListsOtherComptes = true;
            break;
        case kUserImmosChanged:
            if (fDisplayId != 1901)
                RefreshDisplay();
            break;
        case kUserHistoryChanged:
            // Turned on before the item is shown again, so ShowDocumentItem runs with the flag
            // restored.
            fListsOtherComptes = true;
            ShowDocumentItem(fItemId, true, true);
            break;
        default:
            break;
        }
        return;
    }
    const bool addedOrDeleted = number == kCpteOperationAdded || number == kCpteOperationDeleted;
    if (code == kQLMCompteMessage && parameter && addedOrDeleted) {
        if (auto* compte = dynamic_cast<QLMMainWindowCompte*>(sender)) {
            const auto& message = *static_cast<const QLMCpteOperationMsg*>(parameter);
            if (!message.operation)
                return;
            if (number == kCpteOperationAdded)
                RecordOperationAdded(*compte, int32_t(message.position), *message.operation);
            else
                RecordOperationDeleted(*compte, int32_t(message.position), *message.operation);
        }
        return;
    }
    if (code == kQLMCompteMessage && parameter && number == kCpteOperationChanged) {
        if (auto* compte = dynamic_cast<QLMMainWindowCompte*>(sender)) {
            const auto& message = *static_cast<const QLMCpteOperationChangeMsg*>(parameter);
            if (message.oldOperation && message.newOperation)
                RecordOperationChanged(*compte, int32_t(message.position), *message.oldOperation,
                                       *message.newOperation);
        }
        return;
    }
    // A sub-operation changes its operation's row and sums: the list away
    // takes it as a change of that operation.
    const bool sousOperation = number == kCpteSousOperationAdded || number == kCpteSousOperationDeleted ||
                               number == kCpteSousOperationChanging;
    if (code == kQLMCompteMessage && parameter && sousOperation) {
        if (auto* compte = dynamic_cast<QLMMainWindowCompte*>(sender)) {
            const Operation* operation = nullptr;
            uint32_t position = 0;
            // The two kinds of message have types of their own, so number has to pick the cast.
            // Both branches leave the operation and its position in the locals.
            if (number == kCpteSousOperationChanging) {
                const auto& message = *static_cast<const QLMCpteSousOperationChangeMsg*>(parameter);
                operation = message.operation;
                position = message.operationPosition;
            } else {
                const auto& message = *static_cast<const QLMCpteSousOperationMsg*>(parameter);
                operation = message.operation;
                position = message.operationPosition;
            }
            // The same operation is passed as old and new, because it is its sub-operation that
            // changed.
            if (operation)
                RecordOperationChanged(*compte, int32_t(position), *operation, *operation);
        }
        return;
    }
    if (code == kQLMCompteMessage && number == 19) {
        // The portfolio displays cannot stay on an account that no longer has securities.
        const auto* compte = dynamic_cast<QLMMainWindowCompte*>(sender);
        // For a compte without securities, displays 2400 and 2401 give way to 2001. Otherwise the
        // current display is refreshed, except 2901, which is left alone: 2400 on a compte that
        // still has securities is refreshed.
        if (compte && !compte->HasTitres() && (fDisplayId == 2400 || fDisplayId == 2401))
            ShowDisplay(2001, true);
        else if (fDisplayId != 2901)
            RefreshDisplay();
    }
}
