/*
 * Puts the reconciliation module of an account into a split main-window display, with balances,
 * toolbar and downloaded lines above and candidate operations below. The constructor builds the
 * views from parent to child, then opens the module and reloads both lists; the destructor closes
 * the module first and deletes the views from child to parent. The card pop-up is added and
 * removed around the module's own mode changes. The pane layout is kept in an account record,
 * while scroll and selection travel in the display state.
 */
#include "mainwindow/compte/QLMMainWindowCompteInternetDisplay.h"

#include "app/QLMDisplayState.h"
#include "app/QLMMainWindow.h"
#include "app/QLMMainWindowContainerView.h"
#include "app/QLMMainWindowSplitView.h"
#include "documents/QLM3Compte.h"
#include "group/QLMUserPreferences.h"
#include "mainwindow/compte/QLMCompteToolbars.h"
#include "mainwindow/compte/QLMDetailDisplayParts.h"
#include "mainwindow/framework/QLMRecordLowerPane.h"
#include "statements/reconcile/QLMInternetViews.h"
#include "ui/CPPopUpButton.h"
#include "ui/CPScrollerView.h"
#include "ui/CPViewToolbarView.h"

#include <utility>

namespace {
// Values repeat under different parents: 1 is the split view in the container, the upper pane in
// the split view, the balances band in the upper pane and the inner container in the lower pane.
enum : int32_t {
    kSplitPane = 1,
    kUpperPane = 1,
    kLowerPane = 2,
    kSoldesPane = 1,
    kToolbarPane = 2,
    kLinesPane = 3,
    kLinesCornerPane = 4,
    kLowerPaneContainer = 1,
    kOperationsPane = 2,
    kOperationsCornerPane = 4,
    kCardPane = 12,
    kBottomPane = 30,
};
constexpr int16_t kBankLabelsDisplay = 2910;
// The lines list starts below the two fixed-height bands, the balances and the strip, so a change
// to either height moves it.
constexpr int16_t kListTop = QLMInternetSoldesView::kHeight + CPViewToolbarView::kHeight;
constexpr int16_t kBottomHeight = 16;
constexpr int16_t kCardTop = 3, kCardWidth = 150, kCardHeight = 26;
constexpr uint8_t kTopOverBottom = 1;
constexpr uint64_t kFollowsBoth = kCPWidthFollows | kCPHeightFollows;
constexpr uint64_t kStaysTopLeft = kCPBottomFlexible | kCPRightFlexible;

// A reference cast throws std::bad_cast when the account is of another type. The constructor calls
// this for its first base, so it then fails before any view is made.
QLM3Compte& FileCompte(QLMCompte& compte) { return dynamic_cast<QLM3Compte&>(compte); }

// One list's scroll and selection (0-based list indexes) into a state's list slot and back.
void KeepList(const CPListView& view, const std::vector<int32_t>& selected, QLMDisplayListState& out)
{
    out.firstVisibleLine = view.FirstVisibleLine();
    // Indexes are added after whatever the slot already holds, so the caller passes an empty one,
    // as NewDisplayState does with its fresh state.
    for (int32_t index : selected)
        out.selectedIds.AddItem(long(index));
}
std::vector<int32_t> SelectionOf(const QLMDisplayListState& state)
{
    std::vector<int32_t> out;
    // Positions in the array count from 1, while the values stored are 0-based. A selection of 0
    // and 4 is held at positions 1 and 2 and comes back as 0 and 4.
    for (uint32_t i = 1; i <= state.selectedIds.GetCount(); ++i) {
        long index = 0;
        state.selectedIds.GetItem(i, index);
        out.push_back(int32_t(index));
    }
    return out;
}
} // namespace

QLMMainWindowCompteInternetDisplay::QLMMainWindowCompteInternetDisplay(QLMMainWindow& window, int16_t itemId,
                                                                       int16_t displayId, CPPane& container,
                                                                       QLMMainWindowCompte& face, QLMCompte& compte)
    : QLMCompteTel(FileCompte(compte)),
      QLMMainWindowCompteDisplay_T<QLMCompteTel>(this, window, itemId, displayId, container, face, compte)
{
    CPWindow* cpWindow = window.GetWindow();
    auto split = std::make_unique<QLMMainWindowSplitView>(*this, cpWindow, &container, kSplitPane, 0, 0, -1, -1,
                                                          kFollowsBoth, kTopOverBottom);
    // The reference is taken before the move, because split is null afterwards and the panes below
    // still need the view as their parent.
    QLMMainWindowSplitView& splitView = *split;
    SetSplitView(std::move(split));
    fUpper = std::make_unique<CPContainerView>(cpWindow, &splitView, kUpperPane, 0, 0, -1, -1, kCPWidthFollows);
    fSoldes = std::make_unique<QLMInternetSoldesView>(*this, cpWindow, fUpper.get(), kSoldesPane, 0, 0, -1,
                                                      QLMInternetSoldesView::kHeight,
                                                      kCPWidthFollows | kCPBottomFlexible);
    fToolbar = std::make_unique<CPViewToolbarView>(cpWindow, fUpper.get(), kToolbarPane, 0,
                                                   QLMInternetSoldesView::kHeight, -1, CPViewToolbarView::kHeight,
                                                   kCPWidthFollows, true);
    fLines = std::make_unique<QLMInternetDataListView>(*this, cpWindow, fUpper.get(), kLinesPane, 0, kListTop, -1, -1,
                                                       kFollowsBoth);
    // The corner view is built on the list itself, which is why the destructor deletes it before
    // the list.
    fLinesCorner = std::make_unique<QLMInternetDataDisplayView>(*this, *fLines, kLinesCornerPane);
    SetLowerPane(std::make_unique<CPContainerView>(cpWindow, &splitView, kLowerPane, 0, 0, -1, -1, kFollowsBoth));
    fLowerPaneContainer = std::make_unique<CPContainerView>(cpWindow, static_cast<CPContainerView*>(GetLowerPane()),
                                                            kLowerPaneContainer, 0, 0, -1, -1, kFollowsBoth);
    fOperations = std::make_unique<QLMInternetOpListView>(*this, cpWindow, fLowerPaneContainer.get(),
                                                          kOperationsPane, 0, 0, -1, -1, kFollowsBoth);
    fOperationsCorner = std::make_unique<QLMStdListDisplayView>(*this, *fOperations, kOperationsCornerPane);
    // This view's parent is the window's bottom bar, not the split view, so it lies outside the
    // display's own pane tree.
    fBottom = std::make_unique<QLMInternetBottomView>(*this, cpWindow, &window.GetBottomView(), kBottomPane, 0, 0,
                                                      -1, kBottomHeight, kFollowsBoth);
    // The division is an integer one: a height of 401 puts the divider at 200.
    splitView.SetDividerPosition(1, splitView.GetHeight() / 2);
    // Needs fLines, whose pointer is given to the strip's items.
    BuildToolbar(*fToolbar);
    SetPrintViews(fSoldes.get(), fLines.get());
    // The module opens once all the views exist, and the two reloads follow so that the lists show
    // its opened content.
    OpenModule(cpWindow);
    fLines->Reload();
    fOperations->Reload();
}

QLMMainWindowCompteInternetDisplay::~QLMMainWindowCompteInternetDisplay()
{
    LeaveMainWindow();
    // A destructor is noexcept by default, so an exception leaving it would end the program.
    // Closing comes while the views still exist.
    try {
        CloseModule();
    } catch (...) {
        // The list file stays as it was; the display goes anyway.
    }
    // The module holds plain pointers to two of the views, so they are reset before those views
    // are deleted.
    SetPrintViews(nullptr, nullptr);
    // The strip owns the card pop-up. With this pointer null, RemoveCardPopUp returns at once and
    // GetCardPopUp answers null.
    fCardPopUp = nullptr;
    fColorPullDown = nullptr;
    // Deletion runs from child to parent: a corner before its list, a list before its container,
    // and the upper pane last.
    QLMDeletePane(fBottom);
    QLMDeletePane(fOperationsCorner);
    QLMDeletePane(fOperations);
    QLMDeletePane(fLowerPaneContainer);
    QLMDeletePane(fLinesCorner);
    QLMDeletePane(fLines);
    QLMDeletePane(fToolbar);
    QLMDeletePane(fSoldes);
    QLMDeletePane(fUpper);
}

void QLMMainWindowCompteInternetDisplay::Register(QLMDisplayMakers& makers)
{
    QLMRegisterCompteDisplay<QLMMainWindowCompteInternetDisplay>(makers, "QLMMainWindowCompteInternetDisplay");
}

void QLMMainWindowCompteInternetDisplay::InstallMenus() { InstallDisplayMenus(kInternetEditMenu, kInternetMenu); }

void QLMMainWindowCompteInternetDisplay::RemoveMenus() { RemoveDisplayMenus(); }

void QLMMainWindowCompteInternetDisplay::BuildToolbar(CPViewToolbarView& strip)
{
    QLMCompteToolbarPeers peers;
    peers.module = static_cast<QLMCompteTel*>(this);
    peers.listView = fLines.get();
    peers.broadcaster = &GetTelBroadcaster();
    const QLMCompteToolbarMaker maker(peers, GetMainWindow().GetWindow(), strip);
    // Only pull-downs, buttons and on-off items are made here; other kinds in the table are
    // skipped. The pull-down is kept for GetColorPopUp, so if the table held several, the last
    // would be the one returned.
    for (const QLMCompteToolbarItem& item : QLMCompteToolbar("internet")) {
        if (item.kind == QLMCompteToolbarKind::pullDown)
            fColorPullDown = &maker.AddPullDown(item);
        else if (item.kind == QLMCompteToolbarKind::button || item.kind == QLMCompteToolbarKind::onOff)
            maker.AddButton(item);
    }
}

void QLMMainWindowCompteInternetDisplay::AddCardPopUp()
{
    // Entering a second card mode from the first finds the pop-up already there and adds no other.
    if (fCardPopUp || !fToolbar)
        return;
    auto card = std::make_unique<CPPopUpButton>(static_cast<QLMCompteTel*>(this), nullptr, kQLMTelCardCommand,
                                                GetMainWindow().GetWindow(), fToolbar.get(), kCardPane, 0, kCardTop,
                                                kCardWidth, kCardHeight, kStaysTopLeft);
    // The plain pointer is taken before ownership passes to the strip; from then on the strip
    // decides how long the pop-up lives.
    fCardPopUp = card.get();
    fToolbar->AddPopUp(std::move(card), kCPToolbarItemLeft);
}

void QLMMainWindowCompteInternetDisplay::RemoveCardPopUp()
{
    if (!fCardPopUp)
        return;
    // The member is cleared before the removal, so GetCardPopUp never answers a pop-up that is
    // being deleted.
    CPPopUpButton* card = std::exchange(fCardPopUp, nullptr);
    fToolbar->RemoveItem(*card, true);
}

bool QLMMainWindowCompteInternetDisplay::EnterOutstandingConsultation()
{
    // Added before the module enters the mode, so that GetCardPopUp can already answer it during
    // the entry.
    AddCardPopUp();
    const bool entered = QLMCompteTel::EnterOutstandingConsultation();
    // The pop-up lasts exactly as long as a card mode.
    if (!IsInOutstandingMode())
        RemoveCardPopUp();
    return entered;
}

bool QLMMainWindowCompteInternetDisplay::EnterOutstandingPointing(int32_t shownLine)
{
    AddCardPopUp();
    const bool entered = QLMCompteTel::EnterOutstandingPointing(shownLine);
    // Same rule as for consultation: the mode in force decides, not the value of entered.
    if (!IsInOutstandingMode())
        RemoveCardPopUp();
    return entered;
}

bool QLMMainWindowCompteInternetDisplay::LeaveOutstanding()
{
    // The pop-up goes first, so GetCardPopUp answers null while the module leaves the mode.
    RemoveCardPopUp();
    return QLMCompteTel::LeaveOutstanding();
}

CPMenuButton* QLMMainWindowCompteInternetDisplay::GetCardPopUp() { return fCardPopUp; }

CPMenuButton* QLMMainWindowCompteInternetDisplay::GetColorPopUp() { return fColorPullDown; }

void QLMMainWindowCompteInternetDisplay::Refresh()
{
    // Only the pane layout is applied again, from record 1006 with 50 as the least divider
    // position; the lists are not reloaded here.
    QLMApplyLowerPaneRecord(*this, GetTelCompte().GetSetOfType(CPFourCC("MODD")), kLowerPaneRecord, kLeastDivider);
}

void QLMMainWindowCompteInternetDisplay::ApplyDisplayState(const QLMDisplayState& state)
{
    // The layout comes first because it sets the height of the lists, and so which lines can be
    // shown once they are scrolled.
    Refresh();
    fLines->ScrollTo(state.main.firstVisibleLine);
    SelectLineIndexes(SelectionOf(state.main));
    fOperations->ScrollTo(state.second.firstVisibleLine);
    SelectRowIndexes(SelectionOf(state.second));
}

std::unique_ptr<QLMDisplayState> QLMMainWindowCompteInternetDisplay::NewDisplayState()
{
    // Taking a state also writes to the account: the divider and the lower pane's visibility go
    // into its record, not into the returned object.
    QLMStoreLowerPaneRecord(*this, GetTelCompte().GetSetOfType(CPFourCC("MODD")), kLowerPaneRecord);
    auto state = std::make_unique<QLMDisplayState>();
    // The slot main belongs to the downloaded lines and second to the operations;
    // ApplyDisplayState reads them back in the same way, so both must change together.
    KeepList(*fLines, GetSelectedLineIndexes(), state->main);
    KeepList(*fOperations, GetSelectedRowIndexes(), state->second);
    return state;
}

void QLMMainWindowCompteInternetDisplay::ShowOperationInList(uint32_t position)
{
    // Showing the register deletes this display: only the window and the account are used from here on.
    QLMDetailDisplayParts::ShowOperationInList(GetMainWindow(), GetGroupDocument(), GetTelCompte(), position);
}

void QLMMainWindowCompteInternetDisplay::ShowBankLabels()
{
    QLMUserPreferences* group = GetGroupDocument();
    QLMMainWindow& window = GetMainWindow();
    ResID id = 0;
    int16_t item = 0;
    // When there is no group, the group does not list the account, or the window has no item for
    // it, the module's own ShowBankLabels takes over. The checks run in that order, since the id
    // found by the second is needed by the third.
    if (!group || !group->GetCompteIdOfCompte(GetTelCompte(), id) || !window.FindCompteItem(id, item)) {
        QLMCompteTel::ShowBankLabels();
        return;
    }
    // Showing the other display deletes this one: only the window is used from here on.
    window.ShowDocumentItem(item, true, true);
    window.ShowDisplay(kBankLabelsDisplay, false);
}

bool QLMMainWindowCompteInternetDisplay::GetCommandStatus(CPCommandID command, bool& enabled, bool& marked)
{
    return QLMMainWindowCompteDisplay_T<QLMCompteTel>::GetCommandStatus(command, enabled, marked);
}

bool QLMMainWindowCompteInternetDisplay::DoCommand(CPCommandID command) { return RunAsMenuItem(command); }

bool QLMMainWindowCompteInternetDisplay::ExecuteCommand(CPCommandID command)
{
    // The command may replace and delete this display, so the result is returned directly and no
    // member is read afterwards.
    return QLMMainWindowCompteDisplay_T<QLMCompteTel>::ExecuteCommand(command);
}
