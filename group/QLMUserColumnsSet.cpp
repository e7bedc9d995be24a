/*
 * Keeps named column layouts as a sorted set whose type and title text come from the constructor.
 */
#include "group/QLMUserColumnsSet.h"

#include "core/CPAlerts.h"

QLMUserColumnsSet::QLMUserColumnsSet(QLMUserPreferences* group, CPResourceStorage* storage, ResType type,
                                     int16_t title)
    : CPSortedResourceSet(storage, type, -1), QLMUserSetLink(group), fTitle(title)
{
}

StringPtr QLMUserColumnsSet::GetItemsLabel(StringPtr outLabel)
{
    return GetAppListString(kQLMUserSetLabelsList, fTitle, outLabel);
}

bool QLMUserColumnsSet::RunEditDialog(StringPtr name, void*, uint32_t)
{
    // The record and its size are ignored, so renaming cannot alter the columns.
    return CPAskTextFromList(kQLMUserSetLabelsList, 44, name);
}
