/*
 * Shows the group's outstanding receipts and expenses as two displays that differ in the filter
 * they hand to a common base. The base adds the list's sort to the state that
 * QLMDetailDisplayParts makes, and on the way back sets the sort before the rest of that state.
 * The registration function at the end ties both classes to the names they are made by.
 */
#include "mainwindow/group/QLMMainWindowGroupeEncoursRecettesDisplay.h"

#include "analyses/QLMUserRecordDetailFilters.h"
#include "app/QLMDisplayState.h"
#include "mainwindow/compte/QLMDetailDisplayParts.h"

namespace {
// The accounts whose business flag is set.
constexpr uint8_t kBusinessAccountsKind = 12;
// Put in shortValue to say that value holds a sort. A state without this mark leaves the present
// sort alone, so a plain 0 in value is not mistaken for sort key 0, descending.
constexpr int16_t kSortKept = 1;
// The first bit above the 8-bit sort key, so key and direction share one integer without touching
// each other.
constexpr int32_t kAscendingBit = 0x100;
} // namespace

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
    std::unique_ptr<QLMDisplayState> state = QLMDetailDisplayParts::NewState(*this);
    uint8_t key = 0;
    bool ascending = true;
    GetSort(key, ascending);
    state->shortValue = kSortKept;
    // Key 5 gives 0x105 when ascending and 0x005 when descending. ApplyDisplayState splits them
    // again with the 0xFF mask and the same bit, so a change of layout must be made in both
    // places.
    state->value = key | (ascending ? kAscendingBit : 0);
    return state;
}

void QLMMainWindowGroupeEncoursDisplay::ApplyDisplayState(const QLMDisplayState& state)
{
    // The sort goes first, so that the scroll and selection applied next meet the rows in the
    // order they were saved in.
    if (state.shortValue == kSortKept)
        SetSort(uint8_t(state.value & 0xFF), (state.value & kAscendingBit) != 0);
    QLMDetailDisplayParts::ApplyListState(*this, state);
}

// The new filter goes straight to the base as a raw pointer; this class keeps no copy of it.
QLMMainWindowGroupeEncoursRecettesDisplay::QLMMainWindowGroupeEncoursRecettesDisplay(QLMMainWindow& window,
                                                                                     int16_t itemId, int16_t displayId,
                                                                                     CPPane& container,
                                                                                     QLMMainWindowGroup& face,
                                                                                     QLMUserPreferences& group)
    : QLMMainWindowGroupeEncoursDisplay(new QLMUserEncoursRecettesDetailFilter(group, kBusinessAccountsKind), window,
                                        itemId, displayId, container, face, group)
{
}

QLMMainWindowGroupeEncoursDepensesDisplay::QLMMainWindowGroupeEncoursDepensesDisplay(QLMMainWindow& window,
                                                                                     int16_t itemId, int16_t displayId,
                                                                                     CPPane& container,
                                                                                     QLMMainWindowGroup& face,
                                                                                     QLMUserPreferences& group)
    : QLMMainWindowGroupeEncoursDisplay(new QLMUserEncoursDepensesDetailFilter(group, kBusinessAccountsKind), window,
                                        itemId, displayId, container, face, group)
{
}

void QLMRegisterGroupeEncoursDisplays(QLMDisplayMakers& makers)
{
    // The string repeats the class name by hand, so renaming the class does not rename its entry.
    QLMRegisterGroupeDisplay<QLMMainWindowGroupeEncoursRecettesDisplay>(makers,
                                                                        "QLMMainWindowGroupeEncoursRecettesDisplay");
    QLMRegisterGroupeDisplay<QLMMainWindowGroupeEncoursDepensesDisplay>(makers,
                                                                        "QLMMainWindowGroupeEncoursDepensesDisplay");
}
