// A main window: a toolbar, the documents and displays lists on the left, one
// display on the right (built by the display factory, ShowDisplay), an
// optional message bar and two bottom bars. Each window has its own group,
// document item, display and back/forward history. The window heads the
// command chain of its window: its own commands, then the current display's,
// then the application's.
//
// Invariants: after construction there is always a current document item;
// the busy flag makes a display switch requested during another one a no-op;
// the history position is 0 before the first entry, else 1..count.
#pragma once

#include "app/QLMMainWindowServices.h"
#include "core/CPArray_T.h"
#include "records/QLMExportComptableInfosRecords.h"
#include "ui/CPWindow.h"

#include <functional>
#include <memory>
#include <vector>

class CPContainerView;
class CPSplitView;
class QLMDisplayState;
class QLMMainWindowContainerView;
class QLMMainWindowDisplay;
class QLMMainWindowDisplayView;
class QLMMainWindowDocumentItem;
class QLMMainWindowDocumentsView;
class QLMMainWindowLeftView;
class QLMMainWindowMessageView;
class QLMMainWindowSegmentTopView;
struct Operation;

// Commands the window answers itself.
enum : CPCommandID {
    kQLMHomeCommand = 970,
    kQLMBackCommand = 971,
    kQLMForwardCommand = 972,
    kQLMShowLowerPaneCommand = 980,
    kQLMHideLowerPaneCommand = 981,
    kQLMShowGroupCommand = 1035,
    kQLMToggleLeftViewCommand = 9392,
    kQLMShowLeftViewCommand = 9393,
    kQLMHideLeftViewCommand = 9394,
    kQLMSupportCommand = 9903,
    // "À propos de Quillmont Vuvudoreve…" and the help: their pages in the window.
    kQLMShowAboutCommand = 1,
    kQLMShowHelpCommand = 9603,
    // The documents list's context menu.
    kQLMForgetCommand = 15,
    kQLMShowFileCommand = 2003,
    kQLMRemoveCompteCommand = 2007,
};
// Toolbar items the window updates.
enum : int32_t {
    kQLMNavigationItem = 3,
    kQLMLeftViewItem = 11,
    kQLMLowerPaneItem = 13,
    kQLMSearchItem = 1001,
};
// Document-item ids.
enum : int16_t {
    kQLMWelcomeItem = 1,
    kQLMRecentSection = 2,
    kQLMLastGroupItem = 3,
    kQLMGroupItem = 6,
    kQLMOtherComptesSection = 7,
};

struct QLMMainWindowHistoric {
    int16_t itemId = 0;
    int16_t displayId = 0;
    QLMMainWindowGroup* group = nullptr;
    QLMMainWindowCompte* compte = nullptr;
};

struct QLMMainWindowCompteInfos {
    int16_t itemId = 0;
    // 0 for an account outside the group.
    ResID compteId = 0;
    QLMMainWindowCompte* compte = nullptr;
};

// The eleven values a sales display hands to the sales documents display.
struct QLMHandOverFilter {
    uint8_t bytes[4] = {0};
    int16_t a = 0;
    int16_t b = 0;
    uint8_t flag = 0;
    int16_t c = 0;
    int16_t d = 0;
    int16_t e = 0;
    int16_t f = 0;
};

class QLMMainWindow : public CPWindowOwner, public CPListener {
public:
    // Builds and shows the window on the start page; failures propagate with nothing left behind.
    explicit QLMMainWindow(QLMMainWindowApplication& application);
    ~QLMMainWindow() override;

    // ---- Process-wide values of the main windows.
    static int32_t CountOpenWindows();
    static QLMMainWindow* GetFrontWindow();

    // ---- Commands
    bool GetCommandStatus(CPCommandID command, bool& enabled, bool& marked) override;
    bool DoCommand(CPCommandID command) override;
    bool HandleKey(const CPKeyEvent& event) override;
    void OnActivate() override;
    void OnDeactivate() override;
    void WindowBecameMain(CPWindow* window) override;
    void WindowResignedMain(CPWindow* window) override;
    void ListenToMessage(CPBroadcaster* sender, OSType code, int32_t number, void* parameter) override;

    // ---- Window
    void ShowLeftView(bool show, bool animate);
    bool IsLeftViewVisible() const;
    void LayoutBottomBars();
    // UTF-8 texts; the button sends the command to the handler.
    void ShowMessage(int16_t kind, std::string_view text, std::string_view buttonTitle, CPCommandHandler* handler,
                     CPCommandID command);
    void HideMessage();
    int16_t GetMessageKind() const { return fMessageKind; }
    bool HasMessage() const { return fMessage != nullptr; }
    QLMMainWindowMessageView* GetMessageView() const { return fMessage.get(); }
    void PostShowRequest(int16_t itemId, int16_t displayId, bool flag);
    QLMMainWindowContainerView& GetRootView() const { return *fRoot; }
    void ShowCurrentGroup();
    void CopyStateFrom(QLMMainWindow& other);

    // One-shot values for the display built next: a take answers false when nothing is set.
    void SetHandOverValue(const QLMTVAReportInfos& report);
    bool TakeHandOverValue(QLMTVAReportInfos& out);
    void SetHandOverId(int16_t id);
    bool TakeHandOverId(int16_t& out);
    void SetHandOverFilter(const QLMHandOverFilter& filter);
    bool TakeHandOverFilter(QLMHandOverFilter& out);
    // Runs once after the display posted next is shown (an operation to show in the register built then).
    void SetHandOverTask(std::function<void()> task);
    void RunHandOverTask();

    // ---- Accessors
    QLMMainWindowApplication& GetApplication() const { return fApplication; }
    QLMMainWindowDocumentsView& GetDocumentsView() const { return *fDocuments; }
    QLMMainWindowDisplayView& GetDisplayView() const { return *fDisplays; }
    CPContainerView& GetBottomView() const { return *fRightBar; }
    CPContainerView& GetLeftBottomView() const { return *fLeftBar; }
    CPSplitView& GetMainSplit() const { return *fMainSplit; }
    CPSplitView& GetLeftSplit() const { return *fLeftSplit; }
    QLMMainWindowGroup* GetGroup() const { return fGroup; }
    QLMMainWindowCompte* GetCurrentCompte() const { return fCompte; }
    int16_t GetDocumentItemId() const { return fItemId; }
    QLMMainWindowDocumentItem* GetDocumentItem() const { return fItem.get(); }
    int16_t GetDisplayId() const { return fDisplayId; }
    QLMMainWindowDisplay* GetDisplay() const { return fDisplay.get(); }
    CPPane* GetDisplayArea() const;
    QLMMainWindowSegmentTopView* GetSegmentBar() const { return fBar.get(); }
    int32_t GetWindowNumber() const { return fNumber; }
    // A user walks the side lists or the segments with the keys: a display shown leaves them there.
    bool SidesHoldFocus() const;
    void SetLowerPaneVisible(bool visible);
    bool IsLowerPaneVisible() const;

    // ---- Display factory
    void ShowDisplay(int16_t displayId, bool force);
    // What the display being built asks the user (its criteria, its report's
    // parameters) waits for the switch to end: the window then shows it, with
    // its menus in the bar and its title. At once when no switch runs.
    void AskOnceShown(QLMMainWindowDisplay& display, std::function<void()> ask);
    // A display the keys moved onto along a bar: shown, and what it asks in a window waits until the user presses
    // its segment (AskHeld), as moving along a bar opens no window.
    void ShowDisplayMovedTo(int16_t displayId);
    // What the display shown asked and was held, asked now; nothing when it asked nothing.
    void AskHeld();
    void ExpandDisplayNode(int16_t id);
    // Called by the current display's destructor.
    void DetachDisplay();
    // Shows the current document item's outline and display again.
    bool RefreshDisplay();

    // ---- Source lists
    bool ShowDocumentItem(int16_t itemId, bool force, bool select);
    void ShowStartPage();
    void SetGroup(QLMMainWindowGroup* group, bool flag);
    void ShowState(QLMMainWindowGroup* group, int16_t itemId, int16_t displayId);
    void OnCompteOpened(QLMMainWindowCompte& compte);
    void OnCompteClosed(QLMMainWindowCompte& compte);
    void ShowCompte(QLMMainWindowCompte& compte);
    bool FindCompteInfo(int16_t itemId, QLMMainWindowCompteInfos& out) const;
    bool FindCompteItem(ResID compteId, int16_t& itemId) const;
    bool GetItemToolTip(int16_t itemId, StringPtr out) const;
    const std::vector<CPFileSpec>& GetRecentGroups() const { return fRecentGroups; }
    void ClearDocumentsList();
    void NotifyDocumentItem(int16_t a, int16_t b);
    // A command of an entry's context menu: show its file, forget the recent
    // groups or one of them, take an account out of the group.
    bool DoDocumentCommand(int16_t itemId, CPCommandID command);
    bool ListsOtherComptes() const { return fListsOtherComptes; }
    // Whether "Paramètres du compte" was expanded when the last account outline was removed.
    bool IsCompteSettingsExpanded() const { return fCompteSettingsExpanded; }
    void SetCompteSettingsExpanded(bool expanded) { fCompteSettingsExpanded = expanded; }
    // Whether "Paramètres du groupe" was expanded when the last group outline was removed.
    bool IsGroupSettingsExpanded() const { return fGroupSettingsExpanded; }
    void SetGroupSettingsExpanded(bool expanded) { fGroupSettingsExpanded = expanded; }

    // ---- History and saved states
    void AddToHistory();
    void GoBack();
    void GoForward();
    void GoToHistory(uint32_t position);
    void GoToHistoryEntry(const QLMMainWindowHistoric& entry);
    void MakeHistoryEntry(QLMMainWindowHistoric& out) const;
    const CPArray_T<QLMMainWindowHistoric>& GetHistory() const { return fHistory; }
    uint32_t GetHistoryPosition() const { return fHistoryPosition; }
    QLMDisplayState* FindDisplayState(int16_t itemId, int16_t displayId, void* document, uint32_t* position) const;
    void RemoveDisplayStatesOf(void* document);
    uint32_t CountDisplayStates() const { return uint32_t(fStates.size()); }
    // Changes of an account's operations while its list display is not shown,
    // kept in the list's saved state for when it comes back.
    void RecordOperationAdded(QLMMainWindowCompte& compte, int32_t number, const Operation& operation);
    void RecordOperationChanged(QLMMainWindowCompte& compte, int32_t number, const Operation& operation,
                                const Operation& changed);
    void RecordOperationDeleted(QLMMainWindowCompte& compte, int32_t number, const Operation& operation);

private:
    void BuildToolbar();
    void BuildPanes(int16_t contentHeight);
    void UpdateHistorySegments();
    void UpdateToolbarState();
    void UpdateTitle(ConstStringPtr displayTitle);
    void StoreLeftSplitInGroup();
    // The window's group and its accounts in the documents list, in place of what it showed.
    void FillGroupDocuments();
    void SaveState(QLMMainWindowDisplay& display);
    void SelectInDisplays(int16_t displayId);
    // The steps of ShowDisplay, while the window is busy.
    void SwitchDisplay(int16_t displayId);
    QLMMainWindowCompteInfos* FindInfos(const QLMMainWindowCompte& compte);
    // kind: 1 added, 2 changed, 3 deleted; record null: the empty operation.
    void RecordOperationChange(QLMMainWindowCompte& compte, int kind, int32_t id, int32_t number,
                               const Operation* record);
    int32_t GetPreference(std::string_view key, int32_t fallback) const;

    QLMMainWindowApplication& fApplication;
    CPWindow* fWindow = nullptr;
    int32_t fNumber = 0;

    CPArray_T<QLMMainWindowHistoric> fHistory;
    uint32_t fHistoryPosition = 0;
    bool fNavigating = false;

    QLMMainWindowGroup* fGroup = nullptr;
    QLMMainWindowCompte* fCompte = nullptr;
    std::vector<QLMMainWindowCompteInfos> fComptes;
    std::vector<std::unique_ptr<QLMDisplayState>> fStates;
    std::vector<CPFileSpec> fRecentGroups;

    std::unique_ptr<QLMMainWindowContainerView> fRoot;
    std::unique_ptr<CPSplitView> fMainSplit;
    std::unique_ptr<QLMMainWindowLeftView> fLeftView;
    std::unique_ptr<CPContainerView> fRightPane;
    std::unique_ptr<CPSplitView> fLeftSplit;
    std::unique_ptr<QLMMainWindowDocumentsView> fDocuments;
    std::unique_ptr<QLMMainWindowDisplayView> fDisplays;
    std::unique_ptr<CPContainerView> fDisplayArea;
    std::unique_ptr<QLMMainWindowSegmentTopView> fBar;
    std::unique_ptr<CPContainerView> fLeftBar;
    std::unique_ptr<CPContainerView> fRightBar;
    std::unique_ptr<QLMMainWindowMessageView> fMessage;
    std::unique_ptr<QLMMainWindowMessageView> fHiddenMessage;
    int16_t fMessageKind = 0;

    std::unique_ptr<QLMMainWindowDocumentItem> fItem;
    int16_t fItemId = 0;
    std::unique_ptr<QLMMainWindowDisplay> fDisplay;
    int16_t fDisplayId = 0;

    int16_t fGroupComptes = 0;
    int16_t fOtherComptes = 0;
    bool fListsOtherComptes = true;
    bool fCompteSettingsExpanded = false;
    bool fGroupSettingsExpanded = false;
    bool fBusy = false;
    // The display built again puts the keys back where they were, not on its first control.
    bool fKeysPutBack = false;

    // The documents list shows the recent groups of the start page.
    bool fListsRecentGroups = false;
    int64_t fTopSpacer = 0;
    int64_t fTopEntry = 0;
    int64_t fOtherSpacer = 0;
    int64_t fOtherEntry = 0;

    QLMTVAReportInfos fHandOverValue;
    bool fHasHandOverValue = false;
    int16_t fHandOverId = 0;
    bool fHasHandOverId = false;
    QLMHandOverFilter fHandOverFilter;
    bool fHasHandOverFilter = false;
    std::function<void()> fHandOverTask;
    std::vector<std::pair<QLMMainWindowDisplay*, std::function<void()>>> fAsks;
    std::vector<std::pair<QLMMainWindowDisplay*, std::function<void()>>> fHeldAsks;
    bool fHoldsAsks = false;
};
