/*
 * Lays out the panes of the operation list, fills their toolbar and runs the list's commands.
 * Construction makes the strips and opens the list, but rows arrive only with Refresh or
 * ApplyDisplayState, which both go through ShowRows. NewDisplayState prepares what
 * ApplyDisplayState puts back: parked rows, scroll position, selection and a prompt still waiting.
 * Commands pass through ExecuteCommand, where fOperationsEdited, raised by the list's add and
 * change notifications, decides whether the reconciliation dates are checked. fPromptAllowed is
 * shared by all these paths and keeps the prompt from coming back at each edit.
 */
#include "mainwindow/compte/QLMMainWindowCompteListDisplay.h"
#include "mainwindow/compte/QLMCompteToolbars.h"
#include "mainwindow/compte/QLMCompteViewCommands.h"

#include "account/QLMDocTemplateChooser.h"
#include "account/list/QLMCompteListBottomView.h"
#include "account/list/QLMCompteListDisplayView.h"
#include "account/list/QLMCompteListHeader.h"
#include "account/list/QLMCompteListSoldesView.h"
#include "account/list/QLMCompteListTotauxView.h"
#include "account/list/QLMCompteListView.h"
#include "app/QLMContainerFaces.h"
#include "app/QLMMainWindow.h"
#include "app/QLMMainWindowContainerView.h"
#include "app/QLMMainWindowMessageView.h"
#include "app/QLMMainWindowServices.h"
#include "core/CPUnicode.h"
#include "group/QLMUserPreferences.h"
#include "mainwindow/framework/QLMDevisesPopUpButton.h"
#include "ui/CPButton.h"
#include "ui/CPPopUpButton.h"
#include "ui/CPViewToolbarView.h"
#include "ui/CPWindow.h"

#include <cstring>

namespace {
// The panes, in the order they are made.
enum : int32_t { kSoldesPane = 1, kToolbarPane, kListPane, kCornerPane, kTotauxPane, kBottomPane };
constexpr int16_t kBalancesHeight = 50;
constexpr int16_t kListTop = 83;
constexpr int16_t kTotauxHeight = 35;
constexpr int16_t kBottomHeight = 16;
constexpr uint64_t kFollowsWidth = kCPWidthFollows;
constexpr uint64_t kFollowsBoth = kCPWidthFollows | kCPHeightFollows;

// The reconciliation-mode button, pressed while the list is in that mode
// whatever changed it (the button, the menu or a key).
class PointageModeButton : public CPPushOnPushOffImageButton {
public:
    PointageModeButton(QLMCompteList& list, const QLMCompteToolbarItem& item, ConstStringPtr picture,
                       ConstStringPtr toolTip, CPCommandHandler* handler, CPWindow* window, CPPaneContainer* strip)
        : CPPushOnPushOffImageButton(picture, toolTip, handler, nullptr, item.command, window, strip, item.pane,
                                     item.left, item.top, item.width, item.height, item.autoresize, true, nullptr)
    {
        // The listener hears only later changes, so the mode in force is read from the preferences
        // first.
        SetState(list.GetListPrefs().Get(QLMCompteListPrefs::clickMode) == kListModePointage ? 1 : 0);
        list.AddListener(this);
    }
    void ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t subCode, void* data) override
    {
        // The new mode comes as one byte behind data. A null data goes to the base class along
        // with every other message.
        if (code == kQLMListMessage && subCode == kListClickMode && data)
            SetState(*static_cast<const uint8_t*>(data) == kListModePointage ? 1 : 0);
        else
            CPPushOnPushOffImageButton::ListenToMessage(broadcaster, code, subCode, data);
    }
};
} // namespace

// The order matters: the panes exist before the toolbar is built, because BuildToolbar hands the
// list view to the buttons, and the toolbar exists before its pop-ups are filled, because their
// pointers are null until then.
QLMMainWindowCompteListDisplay::QLMMainWindowCompteListDisplay(QLMMainWindow& window, int16_t itemId,
                                                               int16_t displayId, CPPane& container,
                                                               QLMMainWindowCompte& face, QLMCompte& compte)
    : QLMCompteList(compte),
      QLMMainWindowCompteDisplay_T<QLMCompteList>(this, window, itemId, displayId, container, face, compte)
{
    CPWindow* cpWindow = window.GetWindow();
    fSoldes = std::make_unique<QLMCompteListSoldesView>(compte, *this, cpWindow, &container, kSoldesPane, 0, 0, -1,
                                                        kBalancesHeight, kFollowsWidth | kCPBottomFlexible);
    fToolbar = std::make_unique<CPViewToolbarView>(cpWindow, &container, kToolbarPane, 0, kBalancesHeight, -1,
                                                   CPViewToolbarView::kHeight, kFollowsWidth, true);
    fListView = std::make_unique<QLMCompteListView>(compte, *this, cpWindow, &container, kListPane, 0, kListTop, -1,
                                                    -1, kFollowsBoth, GetHeader());
    // Receives the list view by reference, so it is made after that view and deleted before it.
    fCorner = std::make_unique<QLMCompteListDisplayView>(compte, *this, *fListView, cpWindow, &container, kCornerPane);
    fTotaux = std::make_unique<QLMCompteListTotauxView>(compte, *this, cpWindow, &container, kTotauxPane, 0, 0, -1,
                                                        kTotauxHeight, kFollowsWidth | kCPTopFlexible);
    // Unlike the other panes, this one sits in the window's bottom view and not in the container.
    fBottom = std::make_unique<QLMCompteListBottomView>(compte, *this, cpWindow, &window.GetBottomView(),
                                                        kBottomPane, 0, 0, -1, kBottomHeight, kFollowsBoth);
    // The totals strip under the list, which gives up its height.
    fListView->SizeBy(0, -kTotauxHeight, false);
    // The height is read after the list gave up its 35: a list at top 83 that was 400 high is now
    // 365 high, so the totals strip moves to 83 + 365 = 448.
    int16_t left = 0;
    int16_t top = 0;
    fListView->GetPosition(left, top);
    fTotaux->MoveTo(left, int16_t(top + fListView->GetHeight()), false);
    BuildToolbar(*fToolbar);
    FillToolbarPopUps();
    // The module lives in the main window's window; the rows come when the display is shown.
    Open(cpWindow);
    GetHeader().Refresh();
    // The balances strip is placed here, with the toolbar strip; the list's settings place the totals strip.
    const bool balances = GetListPrefs().Get(QLMCompteListPrefs::showSoldes) != 0;
    // The panes were made in the layout with balances showing, so only the hidden case needs a
    // move. Calling this with true here would push the toolbar and the list 49 too low.
    if (!balances)
        MoveUnderBalances(false);
    ApplyStripsVisibility();
    // From here the prompt stays silent until CheckPointageDates finds the dates adjusted, the
    // adjust command runs, or a restored state says the question was pending.
    fPromptAllowed = false;
}

// The display leaves the window while its panes still exist. The panes then go while the list they
// refer to is still whole.
QLMMainWindowCompteListDisplay::~QLMMainWindowCompteListDisplay()
{
    LeaveMainWindow();
    QLMDeletePane(fBottom);
    QLMDeletePane(fTotaux);
    QLMDeletePane(fCorner);
    QLMDeletePane(fListView);
    QLMDeletePane(fSoldes);
    QLMDeletePane(fToolbar);
}

void QLMMainWindowCompteListDisplay::Register(QLMDisplayMakers& makers)
{
    QLMRegisterCompteDisplay<QLMMainWindowCompteListDisplay>(makers, "QLMMainWindowCompteListDisplay");
}

void QLMMainWindowCompteListDisplay::InstallMenus()
{
    // Accounts with titres get list menu 2110, the others 2100. The edit menu, 2150, is the same
    // for both.
    InstallDisplayMenus(kListEditMenu, GetCompteFace().HasTitres() ? kTitresListMenu : kListMenu);
}

void QLMMainWindowCompteListDisplay::RemoveMenus() { RemoveDisplayMenus(); }

// Pull-downs are stored by position, so those of the "list" toolbar must come in the order of the
// PullDown enum. The third one met lands in slot 2, kNewOperations, whatever its command is;
// adding or moving one without changing the enum makes the accessors below return the wrong
// control.
void QLMMainWindowCompteListDisplay::BuildToolbar(CPViewToolbarView& strip)
{
    QLMCompteToolbarPeers peers;
    peers.display = static_cast<QLMMainWindowDisplay*>(this);
    // "Présentation d'origine" is the list view's own command.
    peers.listView = fListView.get();
    // Null when the account's group is not a QLMUserPreferences.
    peers.currencies = dynamic_cast<QLMUserPreferences*>(GetCompte().GetGroup());
    CPWindow* cpWindow = GetMainWindow().GetWindow();
    const QLMCompteToolbarMaker maker(peers, cpWindow, strip);
    size_t pullDowns = 0;
    for (const QLMCompteToolbarItem& item : QLMCompteToolbar("list")) {
        switch (item.kind) {
        case QLMCompteToolbarKind::pullDown:
            // The test guards the making as well as the slot: a pull-down beyond the seventh would
            // not be added to the strip at all.
            if (pullDowns < kPullDownCount)
                fPullDowns[pullDowns++] = &maker.AddPullDown(item);
            break;
        case QLMCompteToolbarKind::onOff: {
            Str255 picture, toolTip;
            // Made here and not by the maker, because this button needs the list itself to follow
            // its mode.
            auto mode = std::make_unique<PointageModeButton>(*this, item, CPUTF8StringToPString(item.picture, picture),
                                                             CPUTF8StringToPString(item.toolTip, toolTip),
                                                             maker.Handler(item), cpWindow, &strip);
            // Taken before the move, which leaves mode empty. The strip owns the button from then
            // on.
            fModeButton = mode.get();
            strip.AddButton(std::move(mode), item.placement);
            break;
        }
        case QLMCompteToolbarKind::currency:
            fCurrency = &maker.AddCurrency(item);
            break;
        case QLMCompteToolbarKind::button:
            // A single pointer is kept, so the toolbar is expected to hold one plain button; with
            // two, the later one would win.
            fDefaultColumnsButton = &maker.AddButton(item);
            break;
        default:
            break;
        }
    }
}

CPMenuButton* QLMMainWindowCompteListDisplay::GetNewOperationPopUp() { return fPullDowns[kNewOperations]; }

CPMenuButton* QLMMainWindowCompteListDisplay::GetCurrencyPopUpControl() { return fCurrency; }

CPMenuButton* QLMMainWindowCompteListDisplay::GetNewSousOperationPopUp() { return fPullDowns[kNewSousOperations]; }

// The selections pop-up is the slot named kSearch, the first pull-down of the strip.
CPMenuButton* QLMMainWindowCompteListDisplay::GetSelectionsPopUp() { return fPullDowns[kSearch]; }

CPMenuButton* QLMMainWindowCompteListDisplay::GetColorPopUp() { return fPullDowns[kColours]; }

CPMenuButton* QLMMainWindowCompteListDisplay::GetNotesPopUp() { return fPullDowns[kNotes]; }

CPMenuButton* QLMMainWindowCompteListDisplay::GetEnclosuresPopUp() { return fPullDowns[kEnclosures]; }

CPMenuButton* QLMMainWindowCompteListDisplay::GetActionsPopUp() { return fPullDowns[kActions]; }

bool QLMMainWindowCompteListDisplay::ShowRows(uint64_t token)
{
    if (RestoreRows(token))
        return true;
    // With no parked rows the list is loaded from the account as it stands now. The false returned
    // tells ApplyDisplayState not to replay changes that these rows already contain.
    ShowAll();
    LoadOperations();
    return false;
}

// Brings rows taken back up to date. Only the ids of the recorded changes are used: the contents
// come from the account, or from the list itself for the previous version, so several edits of one
// operation end in its present state.
void QLMMainWindowCompteListDisplay::ReplayChanges(const QLMDisplayState& state)
{
    QLMCompte& compte = GetDisplayCompte();
    uint32_t row = 0;
    auto each = [](const std::unique_ptr<QLMMainWindowOpChanges>& changes, auto&& apply) {
        if (!changes)
            return;
        // Items are numbered from 1. A null change list was left out above.
        for (uint32_t i = 1; i <= changes->GetCount(); ++i) {
            QLMMainWindowOpChange change;
            changes->GetItem(i, change);
            Operation recorded;
            std::memcpy(&recorded, change.record, sizeof(change.record));
            apply(uint32_t(change.number), recorded);
        }
        // Reached only when every item went through: if one throws, this change list keeps its
        // items.
        changes->RemoveAllItems();
    };
    // Operations that may have gone since are read again: a failed read skips the change.
    auto current = [&compte](uint32_t id, Operation& op) {
        try {
            compte.ReadOperation(id, op);
            // An operation can still be readable yet marked deleted, and then it counts as gone.
            // One that was added and deleted while the display was away therefore never gets a
            // row.
            return op.Get(Operation::header).Get(CompteDataHeader::deleted) == 0;
        } catch (...) {
            return false;
        }
    };
    auto replay = [&] {
        // The order lets a new operation have its row before its changes are looked at. If
        // operation 12 was added at 100 and then changed to 80, it is inserted at 80, and its
        // change then goes from 80 to 80, which leaves the totals alone. An id that already has a
        // row is not added again.
        each(state.added, [&](uint32_t id, const Operation&) {
            Operation op;
            if (!FindOperationRow(id, row) && current(id, op))
                OperationAdded(id, op);
        });
        // The rows' totals hold the operations as the list has them (parked,
        // or read back as they stand now): a change counts from there, or it
        // would be counted twice.
        each(state.changed, [&](uint32_t id, const Operation&) {
            Operation op;
            if (FindOperationRow(id, row) && current(id, op)) {
                const Operation previous = GetOperation(id);
                OperationChanged(id, previous, op);
            }
        });
        each(state.deleted, [&](uint32_t id, const Operation&) {
            // The account is not asked here: the version to take out of the totals is the one the
            // list still holds. Without a row there is nothing to remove.
            if (FindOperationRow(id, row)) {
                const Operation previous = GetOperation(id);
                OperationDeleted(id, previous);
            }
        });
    };
    auto count = [](const std::unique_ptr<QLMMainWindowOpChanges>& changes) {
        return changes ? changes->GetCount() : 0u;
    };
    if (count(state.added) + count(state.changed) + count(state.deleted) == 0)
        return;
    // One batch: each change regrouping the whole list would cost a full pass over its rows.
    BeginBulk();
    try {
        replay();
    } catch (...) {
        // The batch is closed on the failing path too, otherwise the list would stay in bulk mode
        // after the exception.
        EndBulk();
        throw;
    }
    EndBulk();
}

void QLMMainWindowCompteListDisplay::Refresh()
{
    // Token 0 matches no particular parking, so parked rows are accepted only with their
    // operations read again.
    ShowRows(0);
    QLMCompteListViewLink* view = GetListView();
    // Rows are numbered from 1, so the count is also the number of the last row. An empty list is
    // not scrolled.
    if (view && CountRows() > 0)
        view->ScrollToRow(CountRows());
    ProcessEventsAtOpening();
}

void QLMMainWindowCompteListDisplay::ApplyDisplayState(const QLMDisplayState& state)
{
    // The window replays every change made since the state was left: the
    // operations parked with it stand as its rows do.
    const bool takenBack = ShowRows(uint64_t(state.value2));
    // The state is the window's; its lists are emptied once replayed.
    if (takenBack)
        ReplayChanges(const_cast<QLMDisplayState&>(state));
    QLMCompteListViewLink* view = GetListView();
    if (view) {
        view->RestorePosition(uint64_t(state.main.value));
        std::vector<uint32_t> rows;
        // The selection was kept as operation ids because the replay can shift rows: an operation
        // at row 5 is found at row 6 once another is added above it. Ids with no row any more are
        // dropped, and rebuilt rows start with nothing selected.
        for (uint32_t i = 1; takenBack && i <= state.main.selectedIds.GetCount(); ++i) {
            long id = 0;
            state.main.selectedIds.GetItem(i, id);
            uint32_t row = 0;
            if (id > 0 && FindOperationRow(uint32_t(id), row))
                rows.push_back(row);
        }
        // The ids follow the row order of the time they were saved, which the replay may have
        // changed.
        std::sort(rows.begin(), rows.end());
        view->SelectRows(rows);
    }
    // Its question, left unanswered with the display, is asked again while it stands.
    if (state.main.flag != 0)
        fPromptAllowed = true;
    // The constructor left fPromptAllowed false, so unless the flag above set it this call cannot
    // ask. It can still allow the prompt again when it finds the dates adjusted.
    CheckPointageDates();
    ProcessEventsAtOpening();
}

std::unique_ptr<QLMDisplayState> QLMMainWindowCompteListDisplay::NewDisplayState()
{
    auto state = std::make_unique<QLMDisplayState>();
    // The position and selection are read before SaveRows parks the rows, since GetRow still needs
    // them in the list.
    if (QLMCompteListViewLink* view = GetListView()) {
        state->main.value = int64_t(view->SavePosition());
        std::vector<uint32_t> rows;
        view->GetSelectedRows(rows);
        for (uint32_t row : rows) {
            const ListDataItem item = GetRow(row);
            // Rows of other types stand for no single operation and are left out of the saved
            // selection.
            if (ListRowType(item) == kListRowOperation)
                state->main.selectedIds.AddItem(long(ListRowFirst(item)));
        }
    }
    // The token under which the rows are parked. ApplyDisplayState hands it back to ShowRows to
    // claim the same ones.
    state->value2 = int64_t(SaveRows());
    // The window's bar goes with the display: whether it was asking.
    const QLMMainWindowMessageView* bar = GetMainWindow().GetMessageView();
    // True only for this display's own question: the same kind of message shown for another
    // handler does not count. The comparison uses the base pointer that CheckPointageDates gives
    // to ShowMessage.
    state->main.flag = bar && GetMainWindow().GetMessageKind() == kPointageMessage &&
                               bar->GetHandler() == static_cast<const QLMMainWindowDisplay*>(this)
                           ? 1
                           : 0;
    return state;
}

bool QLMMainWindowCompteListDisplay::GetCommandStatus(CPCommandID command, bool& enabled, bool& marked)
{
    if (command == kBalancesCommand) {
        enabled = true;
        marked = fSoldes->IsVisible();
        return true;
    }
    return QLMMainWindowCompteDisplay_T<QLMCompteList>::GetCommandStatus(command, enabled, marked);
}

bool QLMMainWindowCompteListDisplay::DoCommand(CPCommandID command) { return RunAsMenuItem(command); }

// Hiding gives d = 1 - 50 = -49: the list's top goes from 83 to 34 and its height grows by 49, so
// its bottom edge and the totals strip stay where they are. Showing applies the exact opposite.
// The moves are relative, so a call that doesn't change the strip's state would shift everything
// once too often.
void QLMMainWindowCompteListDisplay::MoveUnderBalances(bool show)
{
    // The toolbar strip overlaps the balances strip's last line.
    const int16_t d = show ? int16_t(kBalancesHeight - 1) : int16_t(1 - kBalancesHeight);
    fSoldes->SetVisible(show);
    fToolbar->MoveBy(0, d, true);
    fListView->MoveBy(0, d, true);
    fListView->SizeBy(0, int16_t(-d), true);
}

void QLMMainWindowCompteListDisplay::ToggleBalancesStrip()
{
    const bool show = !fSoldes->IsVisible();
    MoveUnderBalances(show);
    // This is a copy, so the choice takes effect only through SetListPrefs. The constructor reads
    // it back to lay out the next display.
    QLMCompteListPrefs prefs = GetListPrefs();
    prefs.Set(QLMCompteListPrefs::showSoldes, show ? 1 : 0);
    SetListPrefs(prefs);
}

bool QLMMainWindowCompteListDisplay::ExecuteCommand(CPCommandID command)
{
    if (command == kBalancesCommand) {
        ToggleBalancesStrip();
        return true;
    }
    // A view command or a group's display replaces this display: nothing of it may be touched after.
    if (ReplacesDisplay(command))
        return QLMMainWindowCompteDisplay_T<QLMCompteList>::ExecuteCommand(command);
    // Cleared first so that only this command's edits count. Those made outside a command, such as
    // the replay of recorded changes, raise the flag too.
    fOperationsEdited = false;
    const bool done = QLMMainWindowCompteDisplay_T<QLMCompteList>::ExecuteCommand(command);
    // The list adjusts the dates; the prompt may come again whatever it did.
    if (command == kShowAllCommand && done) {
        // The field is emptied only when the command succeeded, so a refused one leaves the search
        // text in place.
        if (CPWindow* window = GetMainWindow().GetWindow())
            window->ClearSearchString();
    } else if (command == kAdjustPointageCommand) {
        fPromptAllowed = true;
        // Only the reconciliation prompt is taken down; any other message in the bar stays.
        if (GetMainWindow().GetMessageKind() == kPointageMessage)
            GetMainWindow().HideMessage();
    } else if (done && fOperationsEdited) {
        CheckPointageDates();
    }
    fOperationsEdited = false;
    return done;
}

// The base updates the rows first, and the flag goes up only if it did not throw. Deletions have
// no such override, so a command that only deletes does not lead to a date check.
void QLMMainWindowCompteListDisplay::OperationAdded(uint32_t id, const Operation& op)
{
    QLMCompteList::OperationAdded(id, op);
    fOperationsEdited = true;
}

void QLMMainWindowCompteListDisplay::OperationChanged(uint32_t id, const Operation& previous, const Operation& op)
{
    QLMCompteList::OperationChanged(id, previous, op);
    fOperationsEdited = true;
}

// Say the prompt is allowed and an edit leaves the dates behind: it is shown and the permission is
// spent. If the bar is then closed, further edits ask nothing. Once a check finds the dates
// adjusted, the prompt is withdrawn and allowed again.
void QLMMainWindowCompteListDisplay::CheckPointageDates()
{
    QLMMainWindow& window = GetMainWindow();
    if (GetDisplayCompte().ArePointageDatesAdjusted()) {
        if (window.GetMessageKind() == kPointageMessage)
            window.HideMessage();
        fPromptAllowed = true;
        return;
    }
    // Any message already in the bar is left alone, this prompt included. The permission is not
    // spent, so a later check can still ask.
    if (window.HasMessage())
        return;
    if (fPromptAllowed)
        window.ShowMessage(kPointageMessage,
                           "Les dates de pointage du compte ne sont pas ajustées, voulez-vous les ajuster ?",
                           "Ajuster", static_cast<QLMMainWindowDisplay*>(this), kAdjustPointageCommand);
    fPromptAllowed = false;
}

bool QLMMainWindowCompteListDisplay::ChooseDocumentTemplate(int16_t kind, CPFileSpec& out)
{
    auto* group = dynamic_cast<QLMUserPreferences*>(GetCompte().GetGroup());
    // Said, with the folder where one goes: with no template the command could only end silently.
    CPFileSpec folder;
    // The folder is reset so that nothing a failed lookup may have written into it is used.
    if (!group || !group->GetTemplateFolder(kind, folder))
        folder = CPFileSpec{};
    return QLMHasDocTemplatesOrSay(folder) && group->ChooseTemplate(kind, out, false, true);
}

bool QLMMainWindowCompteListDisplay::ShowOperationInAccount(QLMCompte& compte, uint32_t opId)
{
    auto* group = dynamic_cast<QLMUserPreferences*>(compte.GetGroup());
    QLMMainWindow& window = GetMainWindow();
    ResID id = 0;
    int16_t item = 0;
    // All the lookups come before the switch. An account with no group, id or entry in this window
    // is left to the list's own handling.
    if (!group || !group->GetCompteIdOfCompte(compte, id) || !window.FindCompteItem(id, item))
        return QLMCompteList::ShowOperationInAccount(compte, opId);
    // Switching displays may delete this one: only the window is used from here on.
    window.ShowDocumentItem(item, true, true);
    window.ShowDisplay(kDisplayId, false);
    // The window may now show nothing, another kind of display or another account, so each is
    // ruled out before the operation is looked for. Otherwise the result is false.
    auto* shown = dynamic_cast<QLMMainWindowCompteListDisplay*>(window.GetDisplay());
    return shown && &shown->GetCompte() == &compte && shown->ShowOperation(opId);
}
