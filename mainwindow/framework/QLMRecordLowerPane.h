#pragma once
// The lower pane of a list display: the selected record's operations, or the help line without one;
// and the divider and visibility a display record kept for it.

#include "core/CPTypes.h"

#include <cstdint>

class CPResourceSet;
class QLMMainWindowDisplay;

// Whether the display's lower pane shows its help line.
bool QLMIsHelpShown(const QLMMainWindowDisplay& display);
// Opens the detail sub-display when the record changes (or the help was shown), the help without a
// record (id 0); `shown` is the record the detail shows, kept by the display.
void QLMShowRecordOrHelp(QLMMainWindowDisplay& display, ResID id, ResID& shown, int16_t detailKind,
                         int16_t helpKind);
// The divider (at least `least`) and the collapsed pane of the record `recordId` of `set`, if any;
// `animated`, the pane collapses as the user's command collapses it.
void QLMApplyLowerPaneRecord(QLMMainWindowDisplay& display, CPResourceSet* set, ResID recordId, int32_t least,
                             bool animated = false);
// Keeps the divider and whether the lower pane shows in the record `recordId` of `set`.
void QLMStoreLowerPaneRecord(const QLMMainWindowDisplay& display, CPResourceSet* set, ResID recordId);
