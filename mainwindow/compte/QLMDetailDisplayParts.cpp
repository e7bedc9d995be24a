/*
 * Gives the detail displays their toolbar, their two search commands and the saving and restoring
 * of their list. BuildToolbar fills the caller's item record with pointers to controls the strip
 * owns, so they must be dropped with the strip. NewState copies the list's columns, scroll and
 * selection into a history state, and ApplyListState puts them back; the two must agree on what a
 * stored line number means. The functions are static and keep nothing between calls.
 */
#include "mainwindow/compte/QLMDetailDisplayParts.h"

#include "account/list/QLMCompteList.h"
#include "analyses/QLMCompteDetail.h"
#include "analyses/QLMDetailListHeader.h"
#include "analyses/QLMDetailListView.h"
#include "app/QLMDisplayState.h"
#include "app/QLMMainWindow.h"
#include "core/CPPlatformUtils.h"
#include "group/QLMUserPreferences.h"
#include "mainwindow/compte/QLMCompteToolbars.h"
#include "ui/CPViewToolbarView.h"

#include <utility>

void QLMDetailDisplayParts::BuildToolbar(const char* toolbar, const QLMCompteToolbarPeers& peers, CPWindow* window,
                                         CPViewToolbarView& strip, QLMDetailToolbarItems& items)
{
    constexpr CPCommandID kEnclosureChoiceCommand = 9011, kNoteChoiceCommand = 9012;
    const QLMCompteToolbarMaker maker(peers, window, strip);
    for (const QLMCompteToolbarItem& item : QLMCompteToolbar(toolbar)) {
        switch (item.kind) {
        // Pull-downs with other commands still go on the strip, but no pointer to them is kept.
        case QLMCompteToolbarKind::pullDown: {
            CPMenuButton& pullDown = maker.AddPullDown(item);
            if (item.command == kNoteChoiceCommand)
                items.notes = &pullDown;
            else if (item.command == kEnclosureChoiceCommand)
                items.enclosures = &pullDown;
            break;
        }
        case QLMCompteToolbarKind::button: {
            CPImageButton& button = maker.AddButton(item);
            if (item.command == kDetailNewSearchCommand)
                items.criteria = &button;
            else if (item.command == kDetailNewWindowCommand)
                items.newWindow = &button;
            break;
        }
        case QLMCompteToolbarKind::currency: items.currency = &maker.AddCurrency(item); break;
        // A row of a kind not handled above adds nothing to the strip.
        default: break;
        }
    }
}

int16_t QLMDetailDisplayParts::TakeChoice(CPMenuButton* pullDown)
{
    return int16_t(QLMCompteList::TakePopUpChoice(pullDown));
}

// For a foreign command enabled is left untouched, so the caller can go on to ask another handler.
// The two commands accepted here must stay those DoSearchCommand runs.
bool QLMDetailDisplayParts::GetSearchCommandStatus(CPCommandID command, bool& enabled)
{
    if (command != kDetailNewSearchCommand && command != kDetailNewWindowCommand)
        return false;
    enabled = true;
    return true;
}

bool QLMDetailDisplayParts::DoSearchCommand(QLMSearchDetail& detail, CPCommandID command)
{
    if (command == kDetailNewSearchCommand)
        detail.NewSearch();
    else if (command == kDetailNewWindowCommand)
        detail.NewSearchWindow();
    else
        return false;
    return true;
}

std::unique_ptr<QLMDisplayState> QLMDetailDisplayParts::NewState(QLMSearchDetail& detail)
{
    auto state = std::make_unique<QLMDisplayState>();
    // The const header is asked for on purpose of reading only; the loop copies the items one by
    // one, counting from 1.
    const CPArray_T<CPListHeaderItem>& columns = std::as_const(detail.GetListHeader()).GetItems();
    for (uint32_t i = 1; i <= columns.GetCount(); ++i) {
        CPListHeaderItem item;
        columns.GetItem(i, item);
        state->main.columns.AddItem(item);
    }
    if (QLMDetailListView* view = detail.GetListView()) {
        state->main.firstVisibleLine = view->FirstVisibleLine();
        for (uint32_t line : view->GetSelectedLines())
            state->main.selectedIds.AddItem(long(line));
    }
    // The flag tells whether the state holds a search; without one the mask is left as the new
    // state made it.
    state->main.flag = detail.IsSearching() ? 1 : 0;
    if (detail.IsSearching())
        QLMSelectionMask::Copy(detail.GetLastSearch(), state->GetSelectionMask());
    return state;
}

void QLMDetailDisplayParts::ApplyListState(QLMDetail& detail, const QLMDisplayState& state)
{
    // A state without columns keeps the header's present ones rather than emptying it.
    if (state.main.columns.GetCount() > 0) {
        CPArray_T<CPListHeaderItem>& items = detail.GetListHeader().GetItems();
        items.RemoveAllItems();
        for (uint32_t i = 1; i <= state.main.columns.GetCount(); ++i) {
            CPListHeaderItem item;
            state.main.columns.GetItem(i, item);
            items.AddItem(item);
        }
        // The items were replaced behind the header's back, so it has to be told once they are all
        // in.
        detail.GetListHeader().ColumnsChanged();
    }
    if (QLMDetailListView* view = detail.GetListView()) {
        view->ScrollTo(state.main.firstVisibleLine);
        CPLineIndexArray lines;
        for (uint32_t i = 1; i <= state.main.selectedIds.GetCount(); ++i) {
            long line = 0;
            state.main.selectedIds.GetItem(i, line);
            lines.AddItem(int64_t(line) - 1);
        }
        view->SelectLines(lines);
    }
}

void QLMDetailDisplayParts::ShowOperationInList(QLMMainWindow& window, QLMUserPreferences* group, QLMCompte& compte,
                                                uint32_t opId)
{
    constexpr int16_t kCompteListDisplay = 2001;
    ResID id = 0;
    int16_t itemId = 0;
    // The order matters: the group fills in the account's id, which the window then looks up. A
    // missing group stops before either call.
    if (!group || !group->GetCompteIdOfCompte(compte, id) || !window.FindCompteItem(id, itemId))
        return;
    window.ShowDocumentItem(itemId, false, true);
    window.ShowDisplay(kCompteListDisplay, false);
    // The list module is asked for after its display has been shown. If it is not a QLMCompteList,
    // the register stays shown and a beep is the only answer.
    if (auto* list = dynamic_cast<QLMCompteList*>(compte.GetListModule()))
        list->ShowOperation(opId);
    else
        CPBeep();
}
