/*
 * Edits a dictionary word through a plain text prompt that works on the caller's name buffer,
 * leaving the empty record untouched.
 */
#include "group/QLMUserDicoSet.h"

#include "core/CPAlerts.h"

QLMUserDicoSet::QLMUserDicoSet(QLMUserPreferences* group, CPResourceStorage* storage, CPResourceSet* indexes)
    : QLMUserSortableSet_T<CPNullStruct>(group, {57, 58}, storage, CPFourCC("TIER"), indexes, kQLMDicoOrderId)
{
}

bool QLMUserDicoSet::RunRecordEditDialog(StringPtr name, CPNullStruct&)
{
    Str255 prompt;
    return CPAskText(GetAppListString(kQLMUserSetLabelsList, 59, prompt), name);
}
