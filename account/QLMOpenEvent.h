// The events due when an account opens, in the order the dialog shows them,
// and the marks the user sets on them.
#pragma once

#include "core/CPArray_T.h"
#include "core/CPTypes.h"

enum : uint8_t { kQLMEventAuto = 0, kQLMEventVirement = 1, kQLMEventTitres = 2 };
enum : uint8_t {
    kQLMEventCreatePrevu = 0,
    kQLMEventCreateEngage = 1,
    kQLMEventCommitGenerated = 2,
    kQLMEventAdd = 3,
    kQLMEventModify = 4,
    kQLMEventCommit = 5,
    kQLMEventDelete = 6,
};

struct QLMOpenEvent {
    QLMOpenEvent() = default;
    // Kind and action keep their low 8 bits.
    QLMOpenEvent(int32_t kindIn, int32_t actionIn) : kind(uint8_t(kindIn)), action(uint8_t(actionIn)) {}

    uint8_t kind = 0;
    uint8_t action = 0;
    uint8_t repeat = 0; // 0 for the first occurrence of a source in a run
    uint8_t skip = 0;   // drop it for good
    uint8_t leave = 0;  // nothing now, back next time
    CPDate date = 0;
    Str255 label = {0};
    uint8_t status = 0;
    int16_t sourceId = 0;
    uint32_t transferKey = 0;
};

using QLMOpenEvents = CPArray_T<QLMOpenEvent>;

// By day, then kind, then label.
int32_t QLMCompareOpenEvents(const QLMOpenEvent& a, const QLMOpenEvent& b, uint32_t, void*);
void QLMInsertOpenEvent(QLMOpenEvents& events, const QLMOpenEvent& event);

// The dialog's three buttons on the event at index (1-based). Leave marks it
// and the following occurrences of its source up to the next first one; skip
// and clear take the leave mark off the earlier occurrences back to the first
// one, except those skipped.
void QLMLeaveOpenEvent(QLMOpenEvents& events, uint32_t index);
void QLMSkipOpenEvent(QLMOpenEvents& events, uint32_t index);
void QLMClearOpenEvent(QLMOpenEvents& events, uint32_t index);
// The row text of list 375 for an event, its label in place of "^1": by its
// action (a securities event: the quotes' update), empty for another action.
StringPtr QLMGetOpenEventText(const QLMOpenEvent& event, StringPtr out);
