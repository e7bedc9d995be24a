/*
 * Builds the accounts list in the main window: a split view with toolbar and list above and a
 * container for a sub-display below, plus a bottom view in the window's own bottom bar. The
 * constructor makes the panes, fills the toolbar, opens the module on the window, loads the list
 * and opens the lower pane. Later, commands pass through GetCommandStatus and ExecuteCommand,
 * which handle the segments and opening an account and leave the rest to the base. The divider and
 * the lower pane's visibility live in one group record, written by NewDisplayState and read by
 * RestoreSplit.
 */
#include "mainwindow/group/QLMMainWindowGroupeRudavarDisplay.h"

#include "app/QLMMainWindow.h"
#include "app/QLMMainWindowContainerView.h"
#include "app/QLMMainWindowSplitView.h"
#include "core/CPUnicode.h"
#include "group/QLMUserPreferences.h"
#include "group/QLMUserRudavarViews.h"
#include "mainwindow/compte/QLMCompteToolbars.h"
#include "mainwindow/framework/QLMDevisesPopUpButton.h"
#include "mainwindow/framework/QLMRecordLowerPane.h"
#include "mainwindow/group/summary/QLMMainWindowSyntheseDisplay.h"
#include "storage/CPResourceSet.h"
#include "ui/CPButton.h"
#include "ui/CPScrollerView.h"
#include "ui/CPMenuBar.h"
#include "ui/CPPopUpButton.h"
#include "ui/CPSegmentedControl.h"
#include "ui/CPViewToolbarView.h"

namespace {
enum : int32_t {
    kSplitPane = 1,
    kUpperPane = 2,
    kToolbarPane = 3,
    kListPane = 4,
    kCornerPane = 5,
    kLowerPane = 6,
    kBottomPane = 7
};
constexpr int16_t kBottomHeight = 16;
// The preference pages (list 604) that the main window keeps in displays of their own.
struct PageDisplay {
    int16_t page;
    int16_t display;
};
// Searched by DisplayOfPreferencesPage. A page missing here, such as 11 or 19, yields 0 and so
// falls to the module's own OpenPreferencesPage, while page 8 leads to display 1301.
constexpr PageDisplay kPageDisplays[] = {
    {3, 1908}, {4, 1902},  {5, 1907},  {6, 1903},  {7, 1904},  {8, 1301},  {9, 1905},  {10, 1501},
    {14, 3124}, {15, 3001}, {16, 3051}, {17, 3000}, {18, 3200}, {21, 1906}, {22, 1910},
};
enum : int32_t { kSegmentsPane = 40 };
constexpr uint64_t kFollowsWidth = kCPWidthFollows;
constexpr uint64_t kFollowsBoth = kCPWidthFollows | kCPHeightFollows;
constexpr uint8_t kTopOverBottom = 1;
constexpr int16_t kToolbarHeight = 34;
// The three numbers must stay consecutive and in the order of the labels: CreateTopView adds the
// segment's index to the first, and ExecuteCommand subtracts the first to get the index back.
constexpr CPCommandID kFirstSegmentCommand = 2050, kLastSegmentCommand = 2052;
constexpr CPCommandID kShopCommand = 2031;
constexpr CPCommandID kUpdateDevisesCommand = 2021;
} // namespace

QLMMainWindowGroupeRudavarList::QLMMainWindowGroupeRudavarList(QLMMainWindowGroupeRudavarDisplay& display,
                                                               CPWindow* window, CPPaneContainer* parent, int32_t id,
                                                               int16_t left, int16_t top, int16_t width,
                                                               int16_t height, uint64_t autoresize)
    : QLMUserRudavarListView(display, window, parent, id, left, top, width, height, autoresize), fDisplay(display)
{
}

void QLMMainWindowGroupeRudavarList::OpenSelection() { fDisplay.OpenSelectedInSidebar(); }

// QLMUserRudavar is the first base, so it is complete when `this` is handed to the group display
// as its module. The display id doubles as the first lower pane kind: display 1002 opens with kind
// 1002.
QLMMainWindowGroupeRudavarDisplay::QLMMainWindowGroupeRudavarDisplay(QLMMainWindow& window, int16_t itemId,
                                                                     int16_t displayId, CPPane& container,
                                                                     QLMMainWindowGroup& face,
                                                                     QLMUserPreferences& group)
    : QLMUserRudavar(group),
      QLMMainWindowGroupeDisplay_T<QLMUserRudavar>(this, window, itemId, displayId, container, face, group, this),
      fLowerPaneKind(displayId)
{
    CPWindow* cpWindow = window.GetWindow();
    // If a step throws, this class's destructor does not run, so the handler takes the panes down
    // itself in the order DeletePanes keeps, then passes the exception on.
    try {
        auto split = std::make_unique<QLMMainWindowSplitView>(*this, cpWindow, &container, kSplitPane, 0, 0, -1, -1,
                                                              kFollowsBoth, kTopOverBottom);
        // Taken before the move below, which empties `split`; the view itself stays at the same
        // address and is the parent of the upper and lower panes.
        QLMMainWindowSplitView& splitView = *split;
        SetSplitView(std::move(split));
        fUpper = std::make_unique<CPContainerView>(cpWindow, &splitView, kUpperPane, 0, 0, -1, -1, kFollowsBoth);
        fToolbar = std::make_unique<CPViewToolbarView>(cpWindow, fUpper.get(), kToolbarPane, 0, 0, -1,
                                                       kToolbarHeight, kFollowsWidth, false);
        // Starts at the toolbar's height, 34, so that it lies under the strip. It must exist
        // before the corner view, which takes a reference to it, and before BuildToolbar, which
        // hands it to the buttons' maker.
        fList = std::make_unique<QLMMainWindowGroupeRudavarList>(*this, cpWindow, fUpper.get(), kListPane, 0,
                                                                 kToolbarHeight, -1, -1, kFollowsBoth);
        fCorner = std::make_unique<QLMUserRudavarDisplayView>(*this, *fList, kCornerPane);
        // Its parent is the window's bottom view, not the split view, so it is not part of this
        // display's own pane tree.
        fBottom = std::make_unique<QLMUserRudavarBottomView>(*this, cpWindow, &window.GetBottomView(), kBottomPane, 0,
                                                             0, -1, kBottomHeight, kFollowsBoth);
        SetLowerPane(std::make_unique<CPContainerView>(cpWindow, &splitView, kLowerPane, 0, 0, -1, -1, kFollowsBoth));
        // A first position only: a split view 600 high puts the divider at 200. RestoreSplit
        // replaces it when the group has a record.
        splitView.SetDividerPosition(1, int16_t(splitView.GetHeight() / 3));
        BuildToolbar(*fToolbar);
        OpenRudavarWindow(cpWindow);
        fList->Reload();
        // Comes after SetLowerPane, which supplies the container for the sub-display.
        OpenSubDisplay(fLowerPaneKind, false);
    } catch (...) {
        DeletePanes();
        throw;
    }
}

QLMMainWindowGroupeRudavarDisplay::~QLMMainWindowGroupeRudavarDisplay()
{
    // Called here, while the panes exist and virtual calls still reach this class's overrides; in
    // a base destructor both would be gone.
    LeaveMainWindow();
    DeletePanes();
}

// Takes panes down from child to parent: the corner before the list it refers to, then the list
// and the toolbar before the upper container that holds them. The constructor's handler also calls
// it, when only some of the panes may have been made.
void QLMMainWindowGroupeRudavarDisplay::DeletePanes()
{
    fSegments.reset();
    QLMDeletePane(fBottom);
    QLMDeletePane(fCorner);
    QLMDeletePane(fList);
    // These point at controls of the toolbar without owning them, so they are cleared before it
    // goes; the menu getters then return null instead of a dangling pointer.
    fNewButton = fAddButton = fUpdateButton = fShopButton = nullptr;
    fSortButton = fActionsButton = nullptr;
    fCurrency = nullptr;
    QLMDeletePane(fToolbar);
    QLMDeletePane(fUpper);
}

void QLMMainWindowGroupeRudavarDisplay::Register(QLMDisplayMakers& makers)
{
    QLMRegisterGroupeDisplay<QLMMainWindowGroupeRudavarDisplay>(makers, "QLMMainWindowGroupeRudavarDisplay");
}

void QLMMainWindowGroupeRudavarDisplay::InstallMenus()
{
    // OnActivate calls this method at every activation, so the earlier menus are taken out first;
    // otherwise each activation would insert another pair and lose the refs of the last one.
    RemoveMenus();
    QLMMainWindowGroupeDisplay::InstallMenus();
    CPMenuBar bar;
    int32_t ref = 0;
    if (bar.GetMenuRef(kEditMenu, ref))
        bar.ClearMenu(ref, kEditMenuDefinition);
    fRudavarMenuRef = bar.InsertMenu(kRudavarMenu, kRudavarMenu, kMenusBefore);
    fExtrasMenuRef = bar.InsertMenu(kExtrasMenu, kExtrasMenu, kMenusBefore);
}

void QLMMainWindowGroupeRudavarDisplay::RemoveMenus()
{
    CPMenuBar bar;
    int32_t ref = 0;
    // Asks for the group menu before the base's RemoveMenus runs at the end. Without a group menu
    // the edit menu is left as it is.
    if (GetGroupMenu() && bar.GetMenuRef(kEditMenu, ref))
        bar.ClearMenu(ref, kStandardEditMenu);
    if (fRudavarMenuRef)
        bar.RemoveMenu(fRudavarMenuRef);
    if (fExtrasMenuRef)
        bar.RemoveMenu(fExtrasMenuRef);
    // A ref of 0 means not inserted, so a second call, or the one InstallMenus makes the first
    // time, skips both removals.
    fRudavarMenuRef = fExtrasMenuRef = 0;
    QLMMainWindowGroupeDisplay::RemoveMenus();
}

void QLMMainWindowGroupeRudavarDisplay::BuildToolbar(CPViewToolbarView& strip)
{
    QLMCompteToolbarPeers peers;
    peers.display = static_cast<QLMMainWindowDisplay*>(this);
    peers.listView = fList.get();
    peers.currencies = &QLMUserRudavar::GetGroup();
    const QLMCompteToolbarMaker maker(peers, GetMainWindow().GetWindow(), strip);
    QLMUserSiteMarchandPrefs shop;
    QLMUserRudavar::GetGroup().GetSiteMarchandPrefs(shop);
    const bool withShop = shop.Bytes()[0] != 0 && shop.Bytes()[518] == 0;
    fToolbarItems = 0;
    for (const QLMCompteToolbarItem& item : QLMCompteToolbar("rudavar")) {
        switch (item.kind) {
        case QLMCompteToolbarKind::pullDown: {
            // A pull-down with a command other than the sort one is taken as the actions button.
            CPImagePullDownButton& button = maker.AddPullDown(item);
            (item.command == kRudavarSortMenuCommand ? fSortButton : fActionsButton) = &button;
            break;
        }
        case QLMCompteToolbarKind::currency:
            fCurrency = &maker.AddCurrency(item);
            break;
        case QLMCompteToolbarKind::button:
            // The `continue` goes on to the next item of the strip and so passes over the count
            // below: CountToolbarItems leaves out a shop button that was not made.
            if (item.command == kShopCommand && !withShop)
                continue;
            {
                CPImageButton& button = maker.AddButton(item);
                if (item.command == 2)
                    fNewButton = &button;
                else if (item.command == kRudavarAddExistingCommand)
                    fAddButton = &button;
                else if (item.command == kUpdateDevisesCommand)
                    fUpdateButton = &button;
                else if (item.command == kShopCommand)
                    fShopButton = &button;
            }
            break;
        default:
            continue;
        }
        ++fToolbarItems;
    }
    // Filled only after the loop, once the buttons that GetSortMenu and GetActionsMenu return are
    // set.
    FillSortMenu();
    FillActionsMenu();
}

// Without a split view, a record set or a readable record, the divider and the lower pane stay as
// they are.
void QLMMainWindowGroupeRudavarDisplay::RestoreSplit()
{
    QLMMainWindowSplitView* split = GetSplitView();
    CPResourceSet* set = QLMUserRudavar::GetGroup().GetModuleDisplayPrefsSet();
    QLMModuleDisplayPrefs record;
    if (!split || !set || !set->TryReadResource(kDisplayRecordId, &record, int32_t(sizeof record)))
        return;
    // The record's displayID field holds the divider's position here. A stored 0 becomes 50, while
    // 240 is kept. The next test can only hide the lower pane; a nonzero flag does not show it
    // again.
    split->SetDividerPosition(1, int16_t(std::max<int32_t>(record.Get(QLMModuleDisplayPrefs::displayID), kLeastDivider)));
    if (record.Get(QLMModuleDisplayPrefs::visible) == 0)
        SetLowerPaneVisible(false);
}

void QLMMainWindowGroupeRudavarDisplay::Refresh() { RestoreSplit(); }

void QLMMainWindowGroupeRudavarDisplay::ApplyDisplayState(const QLMDisplayState& state)
{
    RestoreSplit();
    fList->ScrollTo(state.main.firstVisibleLine);
    std::vector<uint32_t> lines;
    // The id list counts from 1, hence the inclusive bound. Its values are line numbers of the
    // list, as NewDisplayState put them there, not account ids.
    for (uint32_t i = 1; i <= state.main.selectedIds.GetCount(); ++i) {
        long line = 0;
        state.main.selectedIds.GetItem(i, line);
        lines.push_back(uint32_t(line));
    }
    SelectLines(lines);
}

std::unique_ptr<QLMDisplayState> QLMMainWindowGroupeRudavarDisplay::NewDisplayState()
{
    auto state = std::make_unique<QLMDisplayState>();
    state->main.firstVisibleLine = fList->FirstVisibleLine();
    std::vector<uint32_t> lines;
    GetSelectedLines(lines);
    for (uint32_t line : lines)
        state->main.selectedIds.AddItem(long(line));
    // Taking the state also writes the group's record, under the id RestoreSplit reads, so the
    // divider outlives the returned state.
    QLMStoreLowerPaneRecord(*this, QLMUserRudavar::GetGroup().GetModuleDisplayPrefsSet(), kDisplayRecordId);
    return state;
}

void QLMMainWindowGroupeRudavarDisplay::CreateTopView(CPPane& pane)
{
    auto* container = dynamic_cast<CPPaneContainer*>(&pane);
    fSegments = std::make_unique<CPSegmentedControl>(static_cast<QLMMainWindowDisplay*>(this), nullptr,
                                                     GetMainWindow().GetWindow(), container, kSegmentsPane, 0, 0, 200,
                                                     24, 0, 1, 0);
    Str255 label;
    const char* const kLabels[] = {"Liste", "Web", "Trésorerie"};
    for (int i = 0; i < 3; ++i)
        fSegments->AppendSegment(CPUTF8StringToPString(kLabels[i], label), CPCommandID(kFirstSegmentCommand + i),
                                 false);
    // Segments count from 1: kind 1002 selects segment 2, "Web". A display opened with a kind
    // outside the range selects none.
    if (fLowerPaneKind >= 1001 && fLowerPaneKind <= 1003)
        fSegments->SelectSegment(int16_t(fLowerPaneKind - 1000));
}

std::unique_ptr<QLMMainWindowDisplay> QLMMainWindowGroupeRudavarDisplay::CreateSubDisplay(int16_t kind,
                                                                                        CPContainerView& container)
{
    if (kind < 1001 || kind > 1003)
        return nullptr;
    // The kind is not passed on, so the three kinds give the same summary.
    return std::make_unique<QLMMainWindowSyntheseDisplay>(GetMainWindow(), GetItemId(), 0, container, GetGroupFace(),
                                                          QLMUserRudavar::GetGroup());
}

void QLMMainWindowGroupeRudavarDisplay::DeleteTopView() { fSegments.reset(); }

bool QLMMainWindowGroupeRudavarDisplay::GetCommandStatus(CPCommandID command, bool& enabled, bool& marked)
{
    if (command >= kFirstSegmentCommand && command <= kLastSegmentCommand) {
        enabled = true;
        return true;
    }
    // "Mise à jour des devises…" (menu and toolbar) shows display 1909 through the group command table.
    if (command == kUpdateDevisesCommand) {
        enabled = true;
        return true;
    }
    return QLMMainWindowGroupeDisplay_T<QLMUserRudavar>::GetCommandStatus(command, enabled, marked);
}

bool QLMMainWindowGroupeRudavarDisplay::ExecuteCommand(CPCommandID command)
{
    // Every segment shows the summary in the lower pane.
    if (command >= kFirstSegmentCommand && command <= kLastSegmentCommand) {
        // Command 2052 gives kFirstSubDisplay + 2. The kind is kept in the field so that
        // CreateTopView can select the matching segment when the top view is made again.
        fLowerPaneKind = int16_t(QLMMainWindowDisplay::kFirstSubDisplay + (command - kFirstSegmentCommand));
        OpenSubDisplay(fLowerPaneKind, true);
        return true;
    }
    if (command == kRudavarOpenCommand) {
        OpenSelectedInSidebar();
        return true;
    }
    return QLMMainWindowGroupeDisplay_T<QLMUserRudavar>::ExecuteCommand(command);
}

bool QLMMainWindowGroupeRudavarDisplay::HandleKey(const CPKeyEvent& event)
{
    if (event.charCode == '\r' || event.charCode == 3)
        return ExecuteCommand(kRudavarOpenCommand);
    if (event.charCode == kCPKeyDelete)
        return ExecuteCommand(15);
    return false;
}

void QLMMainWindowGroupeRudavarDisplay::RefreshCurrency()
{
    UpdateCurrencyMenu(GetCurrency());
    QLMUserRudavar::RefreshCurrency();
}

void QLMMainWindowGroupeRudavarDisplay::SetSortMode(uint8_t mode)
{
    QLMUserRudavar::SetSortMode(mode);
    // The list is null until the constructor makes it and after DeletePanes; the mode can be set
    // then without a reload.
    if (fList)
        fList->Reload();
}

// Null until BuildToolbar meets a currency item, and again after DeletePanes; the sort and actions
// getters below behave alike.
CPMenuButton* QLMMainWindowGroupeRudavarDisplay::GetCurrencyMenu() { return fCurrency; }
CPMenuButton* QLMMainWindowGroupeRudavarDisplay::GetSortMenu() { return fSortButton; }
CPMenuButton* QLMMainWindowGroupeRudavarDisplay::GetActionsMenu() { return fActionsButton; }

void QLMMainWindowGroupeRudavarDisplay::OpenSelectedInSidebar()
{
    std::vector<uint32_t> lines;
    GetSelectedLines(lines);
    for (uint32_t line : lines) {
        const QLMUserRudavarItem item = Line(line);
        if (item.compteId == 0)
            continue;
        // Stays 0 when the sidebar has no entry for the account, and then nothing is shown.
        int16_t itemId = 0;
        QLMMainWindow& window = GetMainWindow();
        QLMMainWindowCompteInfos infos;
        // An open account (the summary opens the result accounts) shows its register with its entry selected,
        // as opening a closed one does; this display goes with it.
        if (window.FindCompteItem(item.compteId, itemId) && window.FindCompteInfo(itemId, infos) && infos.compte)
            window.ShowCompte(*infos.compte);
        else if (itemId != 0)
            window.ShowDocumentItem(itemId, false, true);
        // Leaves even if that account had no entry. It also keeps the loop from using this display
        // again once ShowCompte has replaced it.
        return;
    }
}

int16_t QLMMainWindowGroupeRudavarDisplay::DisplayOfPreferencesPage(int16_t page)
{
    for (const PageDisplay& entry : kPageDisplays)
        if (entry.page == page)
            return entry.display;
    return 0;
}

void QLMMainWindowGroupeRudavarDisplay::OpenPreferencesPage(int16_t page)
{
    // Shown once the menu is over: the new display replaces this one.
    if (const int16_t display = DisplayOfPreferencesPage(page))
        GetMainWindow().PostShowRequest(0, display, false);
    else
        QLMUserRudavar::OpenPreferencesPage(page);
}
