/*
 * Shows the operations of one account in the main window, as one object that is both the detail
 * module and the window's display. The constructor creates the toolbar strip and the list
 * container in the same pane container, opens the module in the list container, then fills the
 * strip. Commands go to the shared search commands first and to the account display's handling
 * when those decline. List state leaves through NewDisplayState and returns through
 * ApplyDisplayState.
 */
#include "mainwindow/compte/QLMMainWindowCompteDetailDisplay.h"

#include "account/QLMCompte.h"
#include "analyses/QLMDetailFilter.h"
#include "app/QLMMainWindow.h"
#include "app/QLMMainWindowContainerView.h"
#include "group/QLMUserPreferences.h"
#include "mainwindow/compte/QLMCompteToolbars.h"
#include "mainwindow/compte/QLMDetailDisplayParts.h"
#include "mainwindow/framework/QLMDevisesPopUpButton.h"
#include "ui/CPScrollerView.h"
#include "ui/CPViewToolbarView.h"

namespace {
enum : int32_t { kCompteDetailToolbarPane = 1, kCompteDetailListPane = 2 };
constexpr uint8_t kCompteDetailStates = 7;
constexpr uint8_t kCompteDetailKind = 1;
} // namespace

QLMMainWindowCompteDetailDisplay::QLMMainWindowCompteDetailDisplay(QLMMainWindow& window, int16_t itemId,
                                                                   int16_t displayId, CPPane& container,
                                                                   QLMMainWindowCompte& face, QLMCompte& compte)
    : QLMCompteDetail(compte, &compte, &compte.GetModelObject(), new QLMDetailFilter(false, true, kCompteDetailStates, 2, 2),
                      compte.GetDevise(), compte.GetDevise(), kCompteDetailKind, nullptr, true),
      QLMMainWindowCompteDisplay_T<QLMCompteDetail>(this, window, itemId, displayId, container, face, compte)
{
    CPWindow* cpWindow = window.GetWindow();
    auto* parent = dynamic_cast<CPPaneContainer*>(&container);
    fToolbar = std::make_unique<CPViewToolbarView>(cpWindow, parent, kCompteDetailToolbarPane, 0, 0, -1,
                                                   CPViewToolbarView::kHeight, kCPWidthFollows, false);
    // The list begins where the strip ends and follows both dimensions, while the strip follows
    // the width alone. The pointer sits in the first base, and bases are destroyed in reverse
    // order, so it is released after QLMCompteDetail.
    list = std::make_unique<CPContainerView>(cpWindow, parent, kCompteDetailListPane, 0, CPViewToolbarView::kHeight, -1,
                                             -1, kCPWidthFollows | kCPHeightFollows);
    Open(cpWindow, list.get(), &window.GetBottomView());
    // Filling the strip passes GetListView() to its items, so it waits until the module is open.
    BuildToolbar(*fToolbar);
}

QLMMainWindowCompteDetailDisplay::~QLMMainWindowCompteDetailDisplay()
{
    LeaveMainWindow();
    // These are plain pointers to items of the strip; they are cleared before the strip is deleted
    // so that the getters cannot return dangling ones.
    fItems = {};
    QLMDeletePane(fToolbar);
    // The list container goes after the detail, which deletes its views in it.
}

void QLMMainWindowCompteDetailDisplay::Register(QLMDisplayMakers& makers)
{
    QLMRegisterCompteDisplay<QLMMainWindowCompteDetailDisplay>(makers, "QLMMainWindowCompteDetailDisplay");
}

void QLMMainWindowCompteDetailDisplay::InstallMenus() { InstallDisplayMenus(kEditMenuDefinition, kDetailMenu); }

void QLMMainWindowCompteDetailDisplay::RemoveMenus() { RemoveDisplayMenus(); }

void QLMMainWindowCompteDetailDisplay::BuildToolbar(CPViewToolbarView& strip)
{
    QLMCompteToolbarPeers peers;
    // Each cast selects one base of this object, and the two base addresses can differ.
    peers.display = static_cast<QLMMainWindowDisplay*>(this);
    peers.module = static_cast<QLMCompteDetail*>(this);
    peers.listView = GetListView();
    // Null when the account's group is not a QLMUserPreferences.
    peers.currencies = dynamic_cast<QLMUserPreferences*>(GetDisplayCompte().GetGroup());
    QLMDetailDisplayParts::BuildToolbar("detail", peers, GetMainWindow().GetWindow(), strip, fItems);
    ShowCurrency(GetDisplayCurrency());
}

void QLMMainWindowCompteDetailDisplay::Refresh()
{
    // The search is passed as a callback that captures this, so it may run only while the display
    // exists.
    GetMainWindow().AskOnceShown(*this, [this] { NewSearch(); });
}

std::unique_ptr<QLMDisplayState> QLMMainWindowCompteDetailDisplay::NewDisplayState()
{
    return QLMDetailDisplayParts::NewState(*this);
}

void QLMMainWindowCompteDetailDisplay::ApplyDisplayState(const QLMDisplayState& state)
{
    // The search comes before the list state, so that scroll and selection apply to the rows it
    // finds. Without the flag no search is made, but the list state is still applied.
    if (state.main.flag)
        ApplySearch(state.GetSelectionMask());
    QLMDetailDisplayParts::ApplyListState(*this, state);
}

bool QLMMainWindowCompteDetailDisplay::GetCommandStatus(CPCommandID command, bool& enabled, bool& marked)
{
    // A search command stops here and leaves marked as the caller set it, since only enabled is
    // passed on.
    return QLMDetailDisplayParts::GetSearchCommandStatus(command, enabled) ||
           QLMMainWindowCompteDisplay_T<QLMCompteDetail>::GetCommandStatus(command, enabled, marked);
}

bool QLMMainWindowCompteDetailDisplay::ExecuteCommand(CPCommandID command)
{
    // The base is tried only when the search commands return false, so a command never runs twice.
    return QLMDetailDisplayParts::DoSearchCommand(*this, command) ||
           QLMMainWindowCompteDisplay_T<QLMCompteDetail>::ExecuteCommand(command);
}

void QLMMainWindowCompteDetailDisplay::ShowOperationInList(QLMCompte& compte, uint32_t opId)
{
    QLMDetailDisplayParts::ShowOperationInList(GetMainWindow(), dynamic_cast<QLMUserPreferences*>(compte.GetGroup()),
                                               compte, opId);
}

CPMenuButton* QLMMainWindowCompteDetailDisplay::GetCurrencyControl() const { return fItems.currency; }
