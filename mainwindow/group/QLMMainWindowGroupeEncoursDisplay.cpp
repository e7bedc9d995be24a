/*
 * Shows outstanding amounts through the group's detail list, with four final classes that differ
 * only in the filter they give it. The shared class adds the sort to the detail's history state
 * and restores it before the rest. Showing an operation switches the window to the account's
 * register, which ends this display, so the last step is left to a task that depends on the group
 * and not on the display.
 */
#include "mainwindow/group/QLMMainWindowGroupeEncoursDisplay.h"

#include "account/QLMCompte.h"
#include "account/list/QLMCompteList.h"
#include "analyses/QLMUserRecordDetailFilters.h"
#include "app/QLMDisplayState.h"
#include "app/QLMMainWindow.h"
#include "business/records/QLMUserTiersDetailFilters.h"
#include "core/CPPlatformUtils.h"
#include "group/QLMUserPreferences.h"
#include "mainwindow/compte/QLMDetailDisplayParts.h"

namespace {
// The outstanding amounts' module kind, which is the business accounts'; the register's display.
constexpr uint8_t kEncoursModule = 12;
constexpr int16_t kCompteListDisplay = 2001;
// Marks a state whose value holds a sort. Without it a value of 0 would be ambiguous, since it
// also stands for key 0 in descending order.
constexpr int16_t kSortKept = 1;
// Lies just above the byte of the sort key, so both fit in one number: key 5 is stored as 0x105
// ascending and as 0x005 descending.
constexpr int32_t kAscendingBit = 0x100;
} // namespace

// The filter arrives as a raw pointer and the detail takes it over, so a derived class must pass a
// new one and not delete it.
QLMMainWindowGroupeEncoursDisplay::QLMMainWindowGroupeEncoursDisplay(QLMDetailFilter* filter, QLMMainWindow& window,
                                                                     int16_t itemId, int16_t displayId,
                                                                     CPPane& container, QLMMainWindowGroup& face,
                                                                     QLMUserPreferences& group)
    : QLMMainWindowGroupeDetailDisplay("encours", filter, window, itemId, displayId, container, face, group)
{
}

QLMMainWindowGroupeEncoursDisplay::~QLMMainWindowGroupeEncoursDisplay() = default;

std::unique_ptr<QLMDisplayState> QLMMainWindowGroupeEncoursDisplay::NewDisplayState()
{
    // The detail fills the state first; only the short value and the value are then written, which
    // leaves its columns, scroll and selection as saved.
    std::unique_ptr<QLMDisplayState> state = QLMMainWindowGroupeDetailDisplay::NewDisplayState();
    uint8_t key = 0;
    bool ascending = true;
    GetSort(key, ascending);
    state->shortValue = kSortKept;
    state->value = key | (ascending ? kAscendingBit : 0);
    return state;
}

void QLMMainWindowGroupeEncoursDisplay::ApplyDisplayState(const QLMDisplayState& state)
{
    // The sort is set before the detail restores its scroll and selection, because these belong to
    // the rows in their saved order. For 0x105 the low byte gives key 5 and the remaining bit
    // gives ascending. A state without the mark keeps the current sort.
    if (state.shortValue == kSortKept)
        SetSort(uint8_t(state.value & 0xFF), (state.value & kAscendingBit) != 0);
    QLMMainWindowGroupeDetailDisplay::ApplyDisplayState(state);
}

void QLMMainWindowGroupeEncoursDisplay::ShowOperationInList(QLMCompte& compte, uint32_t opId)
{
    QLMMainWindow& window = GetMainWindow();
    // Copied to a local pointer so that the task below can capture the group without capturing
    // this display.
    QLMUserPreferences* group = &GetUserGroup();
    ResID id = 0;
    int16_t itemId = 0;
    // An account without an id in the group, or without an item in the window, ends the request
    // silently: nothing is posted and there is no beep.
    if (!group->GetCompteIdOfCompte(compte, id) || !window.FindCompteItem(id, itemId))
        return;
    // This display goes with the switch: nothing of it is used once the command has returned.
    window.PostShowRequest(itemId, kCompteListDisplay, false);
    // The captures are the group pointer, the account's id and the operation's id, all by value.
    // The account is looked up again when the task runs, instead of keeping the reference passed
    // in. The group must still exist at that time.
    window.SetHandOverTask([group, id, opId] {
        QLMCompte* shown = nullptr;
        // The list stays null if the account is not open, if no account comes back, or if its list
        // module is of another type.
        auto* list = group->FindOpenCompteById(id, shown, false) && shown
                         ? dynamic_cast<QLMCompteList*>(shown->GetListModule())
                         : nullptr;
        // A missing list and an operation the list cannot show end the same way, in a beep.
        if (!list || !list->ShowOperation(opId))
            CPBeep();
    });
}

// The filter is created while the base's arguments are evaluated, before any part of the display
// exists, so it can be given the group but nothing of the display. The three classes below do the
// same.
QLMMainWindowGroupeEncoursClientsDisplay::QLMMainWindowGroupeEncoursClientsDisplay(QLMMainWindow& window,
                                                                                   int16_t itemId, int16_t displayId,
                                                                                   CPPane& container,
                                                                                   QLMMainWindowGroup& face,
                                                                                   QLMUserPreferences& group)
    : QLMMainWindowGroupeEncoursDisplay(new QLMUserEncoursClientsDetailFilter(group, kEncoursModule), window, itemId,
                                        displayId, container, face, group)
{
}

QLMMainWindowGroupeEncoursFournisseursDisplay::QLMMainWindowGroupeEncoursFournisseursDisplay(
    QLMMainWindow& window, int16_t itemId, int16_t displayId, CPPane& container, QLMMainWindowGroup& face,
    QLMUserPreferences& group)
    : QLMMainWindowGroupeEncoursDisplay(new QLMUserEncoursFournisseursDetailFilter(group, kEncoursModule), window,
                                        itemId, displayId, container, face, group)
{
}

QLMMainWindowGroupeEncoursRecettesDisplay::QLMMainWindowGroupeEncoursRecettesDisplay(QLMMainWindow& window,
                                                                                     int16_t itemId, int16_t displayId,
                                                                                     CPPane& container,
                                                                                     QLMMainWindowGroup& face,
                                                                                     QLMUserPreferences& group)
    : QLMMainWindowGroupeEncoursDisplay(new QLMUserEncoursRecettesDetailFilter(group, kEncoursModule), window, itemId,
                                        displayId, container, face, group)
{
}

QLMMainWindowGroupeEncoursDepensesDisplay::QLMMainWindowGroupeEncoursDepensesDisplay(QLMMainWindow& window,
                                                                                     int16_t itemId, int16_t displayId,
                                                                                     CPPane& container,
                                                                                     QLMMainWindowGroup& face,
                                                                                     QLMUserPreferences& group)
    : QLMMainWindowGroupeEncoursDisplay(new QLMUserEncoursDepensesDetailFilter(group, kEncoursModule), window, itemId,
                                        displayId, container, face, group)
{
}

// The string is the key a maker is registered under and is written by hand, so renaming a class
// does not change it. The shared base gets no entry: its constructor is protected, and the
// registered maker could not create it.
void QLMRegisterGroupeEncoursDisplays(QLMDisplayMakers& makers)
{
    QLMRegisterGroupeDisplay<QLMMainWindowGroupeEncoursClientsDisplay>(makers,
                                                                       "QLMMainWindowGroupeEncoursClientsDisplay");
    QLMRegisterGroupeDisplay<QLMMainWindowGroupeEncoursFournisseursDisplay>(
        makers, "QLMMainWindowGroupeEncoursFournisseursDisplay");
    QLMRegisterGroupeDisplay<QLMMainWindowGroupeEncoursRecettesDisplay>(makers,
                                                                        "QLMMainWindowGroupeEncoursRecettesDisplay");
    QLMRegisterGroupeDisplay<QLMMainWindowGroupeEncoursDepensesDisplay>(makers,
                                                                        "QLMMainWindowGroupeEncoursDepensesDisplay");
}
