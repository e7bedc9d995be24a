/*
 * Keeps the display mode within the table's range and passes each change on in order: the view's
 * line count, the table's contents, then the subclass hook. Opening a view ends with the same
 * steps, applied to the mode kept.
 */
#include "business/analysis/QLMUserModedAnalyse.h"

#include "ui/tables/CPTableView.h"

QLMUserModedAnalyse::QLMUserModedAnalyse(QLMUserPreferences& group, uint8_t kind, int16_t moduleId, bool registered,
                                         QLMUserModuleSlot slot, int16_t modes, int16_t (*lineCount)(int16_t))
    : QLMUserAnalyse(group, kind, moduleId, registered, slot), fModes(modes), fLineCount(lineCount)
{
}

void QLMUserModedAnalyse::OpenView(CPWindow* window)
{
    OpenAnalyseWindow(window);
    SetDisplayMode(fMode);
}

void QLMUserModedAnalyse::SetDisplayMode(int16_t mode)
{
    fMode = ValidMode(mode);
    if (CPTableView* view = GetTableView())
        view->SetValueLineCount(fLineCount(fMode));
    GetAnalyseTable().ContentsChanged();
    DisplayModeChanged();
}
