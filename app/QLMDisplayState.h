// The state a display leaves behind when the user goes to another one, kept
// by the main window for the life of the window and handed back when the
// same display of the same document returns. A plain holder: each display
// decides which slots it fills and reads. The window fills the three keys
// and the pending changes of an account's list display.
#pragma once

#include "core/CPArray_T.h"
#include "core/CPTypes.h"
#include "records/QLMExportComptableInfosRecords.h"
#include "records/QLMSelectionMask.h"
#include "ui/lists/CPListHeader.h"
#include "ui/tables/CPTableSelection.h"

#include <memory>

// A change made to an account while its list display was not shown: the
// operation's id, the number the message carried, and the operation record
// (a copy for a change, the default record otherwise).
struct QLMMainWindowOpChange {
    int32_t operationId = 0;
    int32_t number = 0;
    uint8_t record[252] = {0};
};
static_assert(sizeof(QLMMainWindowOpChange) == 260);
using QLMMainWindowOpChanges = CPArray_T<QLMMainWindowOpChange>;

// One list or table of a display: its scroll position, selection and columns.
struct QLMDisplayListState {
    int32_t firstVisibleLine = 0;
    CPArray_T<long> selectedIds;
    CPEncodableArray_T<CPListHeaderItem> columns;
    int64_t value = 0;
    int32_t firstVisibleRow = 0;
    int32_t selectionKind = 0;
    CPArray_T<CPTableSelectionItem> selectionItems;
    int32_t selectionAnchor = 0;
    Str255 text = {0};
    uint8_t flag = 0;
};

class QLMDisplayState {
public:
    QLMDisplayState();
    virtual ~QLMDisplayState();
    QLMDisplayState(const QLMDisplayState&) = delete;
    QLMDisplayState& operator=(const QLMDisplayState&) = delete;

    // The keys: documents-list entry, display id, document.
    int16_t itemId = 0;
    int16_t displayId = 0;
    void* document = nullptr;

    // The main content; `main.value` is the first of its two 64-bit slots.
    QLMDisplayListState main;
    int64_t value2 = 0;
    QLMSelectionMask& GetSelectionMask() { return fMask.Get(); }
    const QLMSelectionMask& GetSelectionMask() const { return const_cast<QLMSelectionMaskHolder&>(fMask).Get(); }
    // A display's own number (a segment or a mode, as 16 bits).
    int32_t value = 0;
    // Print previews: the page and the zoom level (-1 to 2).
    int32_t page = 1;
    int32_t zoom = 1;
    int16_t shortValue = 0;

    // A second list or table of the display (its lower or side content); the
    // VAT report display sets its flag when it fills the next record.
    QLMDisplayListState second;
    QLMTVAReportInfos reportPeriod;
    uint8_t reportByte = 0;
    // The account statements: whether a third party is kept, and its id.
    uint8_t tiersFlag = 0;
    int16_t tiers = 0;

    // Created on first use by the window; they move to the state that replaces this one.
    std::unique_ptr<QLMMainWindowOpChanges> added;
    std::unique_ptr<QLMMainWindowOpChanges> changed;
    std::unique_ptr<QLMMainWindowOpChanges> deleted;

private:
    QLMSelectionMaskHolder fMask;
};
