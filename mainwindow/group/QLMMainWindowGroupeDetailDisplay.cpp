/*
 * Shows the operations of a whole group as a searchable detail list, in a plain and a "find"
 * variant that differ in toolbar. The object is both the detail module and the main window's
 * display; the shared QLMDetailDisplayParts helpers do the toolbar, state and search work on it.
 * Construction goes from strip to list container to opened detail to filled toolbar, and
 * destruction has to respect the same dependencies. A search comes either from the user, through
 * Refresh, or from a saved state.
 */
#include "mainwindow/group/QLMMainWindowGroupeDetailDisplay.h"

#include "account/QLMCompte.h"
#include "account/list/QLMCompteList.h"
#include "analyses/QLMDetailFilter.h"
#include "analyses/QLMDetailListHeader.h"
#include "analyses/QLMDetailListView.h"
#include "app/QLMMainWindow.h"
#include "app/QLMMainWindowContainerView.h"
#include "core/CPPlatformUtils.h"
#include "group/QLMUserModelObject.h"
#include "group/QLMUserPreferences.h"
#include "mainwindow/compte/QLMCompteToolbars.h"
#include "mainwindow/compte/QLMDetailDisplayParts.h"
#include "mainwindow/framework/QLMDevisesPopUpButton.h"
#include "ui/CPMenuBar.h"
#include "ui/CPScrollerView.h"
#include "ui/CPViewToolbarView.h"

namespace {
constexpr int32_t kListContainerPane = 30, kToolbarPane = 31;
constexpr int16_t kToolbarHeight = 34;
constexpr int16_t kEditMenu = 2, kStandardEditMenu = 130;
constexpr uint8_t kAllStates = 7;
constexpr uint8_t kGroupKind = 1;

// The detail's base filter: sub-operations split for "Détail" alone.
QLMDetailFilter* NewBaseFilter(int16_t displayId)
{
    // The second argument follows the display id, not the class or toolbar name: 1500 gives true,
    // any other id false.
    return new QLMDetailFilter(false, displayId == 1500, kAllStates, 2, 2);
}
} // namespace

QLMMainWindowGroupeDetailDisplay::QLMMainWindowGroupeDetailDisplay(QLMMainWindow& window, int16_t itemId,
                                                                   int16_t displayId, CPPane& container,
                                                                   QLMMainWindowGroup& face,
                                                                   QLMUserPreferences& group)
    : QLMMainWindowGroupeDetailDisplay("detail", window, itemId, displayId, container, face, group)
{
}

QLMMainWindowGroupeDetailDisplay::QLMMainWindowGroupeDetailDisplay(const char* toolbar, QLMMainWindow& window,
                                                                   int16_t itemId, int16_t displayId,
                                                                   CPPane& container, QLMMainWindowGroup& face,
                                                                   QLMUserPreferences& group)
    : QLMMainWindowGroupeDetailDisplay(toolbar, NewBaseFilter(displayId), window, itemId, displayId, container, face,
                                       group)
{
}

// The other constructors end here. The filter arrives as a raw pointer and goes straight to
// QLMUserDetail; this class neither keeps nor deletes it.
QLMMainWindowGroupeDetailDisplay::QLMMainWindowGroupeDetailDisplay(const char* toolbar, QLMDetailFilter* filter,
                                                                   QLMMainWindow& window, int16_t itemId,
                                                                   int16_t displayId, CPPane& container,
                                                                   QLMMainWindowGroup& face,
                                                                   QLMUserPreferences& group)
    : QLMUserDetail(group, &group, &group.GetModelObject(), filter, group.GetMainDeviseCode(),
                    group.GetMainDeviseCode(), kGroupKind, nullptr, true),
      QLMMainWindowGroupeDisplay_T<QLMUserDetail>(this, window, itemId, displayId, container, face, group, this),
      fToolbarName(toolbar)
{
    CPWindow* cpWindow = window.GetWindow();
    auto* parent = dynamic_cast<CPPaneContainer*>(&container);
    // The same height sizes the strip and sets the top of the list container below, so changing
    // the constant moves both.
    fToolbar = std::make_unique<CPViewToolbarView>(cpWindow, parent, kToolbarPane, 0, 0, -1, kToolbarHeight,
                                                   kCPWidthFollows, false);
    list = std::make_unique<CPContainerView>(cpWindow, parent, kListContainerPane, 0, kToolbarHeight, -1, -1,
                                             kCPWidthFollows | kCPHeightFollows);
    // The detail opens into the container just made, so it cannot come earlier; nor can it come
    // after BuildToolbar, which asks for GetListView(). The lower pane is the main window's own
    // bottom view, not one made here.
    Open(cpWindow, list.get(), &window.GetBottomView());
    BuildToolbar(*fToolbar);
}

QLMMainWindowGroupeDetailDisplay::~QLMMainWindowGroupeDetailDisplay()
{
    LeaveMainWindow();
    // The items point at controls inside the strip. Clearing them before the strip is deleted
    // keeps GetCurrencyControl from returning a control that is gone.
    fItems = {};
    QLMDeletePane(fToolbar);
    // The list container goes after the detail, which deletes its views in it.
}

void QLMMainWindowGroupeDetailDisplay::InstallMenus()
{
    // Makes a repeated call harmless: otherwise a second detail menu would be inserted and the
    // first one's reference lost.
    RemoveMenus();
    QLMMainWindowGroupeDisplay::InstallMenus();
    CPMenuBar bar;
    int32_t ref = 0;
    // The Edit menu is refilled in place rather than replaced, and skipped if the bar has none.
    if (bar.GetMenuRef(kEditMenu, ref))
        bar.ClearMenu(ref, kEditMenuDefinition);
    // The reference is the only handle on the inserted menu, and RemoveMenus needs it.
    fDetailMenuRef = bar.InsertMenu(kDetailMenu, kDetailMenu, kMenusBefore);
}

void QLMMainWindowGroupeDetailDisplay::RemoveMenus()
{
    CPMenuBar bar;
    int32_t ref = 0;
    // The standard Edit menu is put back only while the group's menu is there, so the call that
    // opens a first InstallMenus leaves it alone. The test has to precede the base's RemoveMenus
    // below, which deals with the group's menus.
    if (GetGroupMenu() && bar.GetMenuRef(kEditMenu, ref))
        bar.ClearMenu(ref, kStandardEditMenu);
    if (fDetailMenuRef)
        bar.RemoveMenu(fDetailMenuRef);
    // Zero means no menu inserted; without this reset a second call would remove the same
    // reference again.
    fDetailMenuRef = 0;
    QLMMainWindowGroupeDisplay::RemoveMenus();
}

void QLMMainWindowGroupeDetailDisplay::BuildToolbar(CPViewToolbarView& strip)
{
    QLMCompteToolbarPeers peers;
    // The casts choose which side of the object each peer sees: the display for one, the detail
    // module for the other.
    peers.display = static_cast<QLMMainWindowDisplay*>(this);
    peers.module = static_cast<QLMUserDetail*>(this);
    peers.listView = GetListView();
    peers.currencies = &GetUserGroup();
    QLMDetailDisplayParts::BuildToolbar(fToolbarName, peers, GetMainWindow().GetWindow(), strip, fItems);
    // Comes after the helper has filled fItems, since the currency control is found there.
    ShowCurrency(GetDisplayCurrency());
}

void QLMMainWindowGroupeDetailDisplay::Refresh()
{
    // The search is handed to the main window as a callback instead of being started here. The
    // callback holds a bare this, so it must not run after the display is gone.
    GetMainWindow().AskOnceShown(*this, [this] { NewSearch(); });
}

std::unique_ptr<QLMDisplayState> QLMMainWindowGroupeDetailDisplay::NewDisplayState()
{
    return QLMDetailDisplayParts::NewState(*this);
}

void QLMMainWindowGroupeDetailDisplay::ApplyDisplayState(const QLMDisplayState& state)
{
    // The search is replayed before the list state is applied, so that the state meets the lines
    // it was saved with. Without the flag no search is run and the list state alone is applied.
    if (state.main.flag)
        ApplySearch(state.GetSelectionMask());
    QLMDetailDisplayParts::ApplyListState(*this, state);
}

bool QLMMainWindowGroupeDetailDisplay::GetCommandStatus(CPCommandID command, bool& enabled, bool& marked)
{
    // The search commands are asked first and the group display only if they decline. For a search
    // command, marked stays as the caller left it, since the helper does not receive it.
    return QLMDetailDisplayParts::GetSearchCommandStatus(command, enabled) ||
           QLMMainWindowGroupeDisplay_T<QLMUserDetail>::GetCommandStatus(command, enabled, marked);
}

bool QLMMainWindowGroupeDetailDisplay::ExecuteCommand(CPCommandID command)
{
    // Keeps the order of GetCommandStatus, so the side that answers for a command's status is also
    // the first to run it.
    return QLMDetailDisplayParts::DoSearchCommand(*this, command) ||
           QLMMainWindowGroupeDisplay_T<QLMUserDetail>::ExecuteCommand(command);
}

void QLMMainWindowGroupeDetailDisplay::ShowOperationInList(QLMCompte& compte, uint32_t opId)
{
    QLMDetailDisplayParts::ShowOperationInList(GetMainWindow(), &GetUserGroup(), compte, opId);
}

// Only the toolbar name is fixed here; the base filter still depends on the display id.
QLMMainWindowGroupeFindDisplay::QLMMainWindowGroupeFindDisplay(QLMMainWindow& window, int16_t itemId,
                                                               int16_t displayId, CPPane& container,
                                                               QLMMainWindowGroup& face, QLMUserPreferences& group)
    : QLMMainWindowGroupeDetailDisplay("find", window, itemId, displayId, container, face, group)
{
}

void QLMRegisterGroupeDetailDisplays(QLMDisplayMakers& makers)
{
    QLMRegisterGroupeDisplay<QLMMainWindowGroupeDetailDisplay>(makers, "QLMMainWindowGroupeDetailDisplay");
    QLMRegisterGroupeDisplay<QLMMainWindowGroupeFindDisplay>(makers, "QLMMainWindowGroupeFindDisplay");
}

// Borrowed from the strip: usable from BuildToolbar until the destructor clears fItems, and not
// for the caller to delete.
CPMenuButton* QLMMainWindowGroupeDetailDisplay::GetCurrencyControl() const { return fItems.currency; }
