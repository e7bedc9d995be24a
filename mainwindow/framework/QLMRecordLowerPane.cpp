/*
 * Chooses what a list display's lower pane shows, and carries its divider and visibility to and
 * from a resource record. The type of the current sub-display tells whether help is up, and the
 * caller's shown id tells which record the detail has, so a sub-display is reopened only on a
 * change.
 */
#include "mainwindow/framework/QLMRecordLowerPane.h"

#include "app/QLMMainWindowDisplay.h"
#include "app/QLMMainWindowSplitView.h"
#include "mainwindow/framework/QLMMainWindowMessageSubDisplay.h"
#include "records/QLMCompteListPrefsRecords.h"
#include "storage/CPResourceSet.h"

#include <algorithm>

bool QLMIsHelpShown(const QLMMainWindowDisplay& display)
{
    return dynamic_cast<QLMMainWindowMessageSubDisplay*>(display.GetSubDisplay()) != nullptr;
}

void QLMShowRecordOrHelp(QLMMainWindowDisplay& display, ResID id, ResID& shown, int16_t detailKind,
                         int16_t helpKind)
{
    if (id != 0) {
        // The help test matters when the id is unchanged but help has taken the pane: the detail
        // must then be opened again.
        if (id != shown || QLMIsHelpShown(display)) {
            shown = id;
            display.OpenSubDisplay(detailKind, true);
        }
        return;
    }
    shown = 0;
    if (!QLMIsHelpShown(display))
        display.OpenSubDisplay(helpKind, true);
}

void QLMApplyLowerPaneRecord(QLMMainWindowDisplay& display, CPResourceSet* set, ResID recordId, int32_t least,
                             bool animated)
{
    QLMMainWindowSplitView* split = display.GetSplitView();
    QLMModuleDisplayPrefs record;
    if (!split || !set || !set->TryReadResource(recordId, &record, int32_t(sizeof(record))))
        return;
    // The displayID field holds the divider position here. A stored -1, written when there was no
    // split view, is raised to the least value.
    split->SetDividerPosition(1, std::max(least, record.Get(QLMModuleDisplayPrefs::displayID)));
    // From here the pane can only be hidden: a record marked visible leaves it as it is.
    if (record.Get(QLMModuleDisplayPrefs::visible) != 0 || !display.IsLowerPaneVisible())
        return;
    if (animated)
        display.SetLowerPaneVisible(false);
    else
        split->CollapsePane(2, false);
}

void QLMStoreLowerPaneRecord(const QLMMainWindowDisplay& display, CPResourceSet* set, ResID recordId)
{
    if (!set)
        return;
    QLMModuleDisplayPrefs record;
    InitQLMModuleDisplayPrefs(record);
    record.Set(QLMModuleDisplayPrefs::visible, uint8_t(display.IsLowerPaneVisible() ? 1 : 0));
    const QLMMainWindowSplitView* split = display.GetSplitView();
    record.Set(QLMModuleDisplayPrefs::displayID, split ? split->GetSplitPosition() : int32_t(-1));
    const unsigned char noName[1] = {0};
    set->SetResource(recordId, noName, &record, int32_t(sizeof(record)));
}
