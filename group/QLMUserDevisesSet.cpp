/*
 * Decides what the currency list shows and edits for one id, and lets the monies set answer with
 * names read from the records instead of the source set's own names.
 */
#include "group/QLMUserDevisesSet.h"

#include "group/QLMUserPreferences.h"
#include "group/QLMUserRecordDialogs.h"

QLMUserDevisesSet::QLMUserDevisesSet(QLMUserPreferences* group, CPResourceStorage* storage, CPResourceSet* indexes)
    : QLMUserSortableSet_T<Devise>(group, {15, 17}, storage, CPFourCC("DEVI"), indexes, kQLMDevisesOrderId)
{
}

bool QLMUserDevisesSet::GetResourceColor(ResID id, CPRGBColor& outColor)
{
    if (id != kMainDeviseId)
        return false;
    outColor = kMainDeviseColor;
    return true;
}

bool QLMUserDevisesSet::RunRecordEditDialog(StringPtr name, Devise& record)
{
    // With no dialogs or no group, the edit ends as if cancelled.
    QLMUserRecordDialogs* dialogs = GetDialogs();
    QLMUserPreferences* group = GetGroup();
    return dialogs && group && dialogs->RunDeviseDialog(*group, name, record, group->UsesThousandsSeparator());
}

StringPtr QLMUserMonnaiesSet::GetResourceName(ResID id, StringPtr outName)
{
    Devise devise;
    // Cleared so that no field starts from leftover stack contents.
    devise.Clear();
    GetSource()->ReadResource(id, &devise, int32_t(sizeof(devise)));
    return CPCopyPString(devise.Text(Devise::monnaie), outName);
}

StringPtr QLMUserMonnaiesSet::GetNameAtIndex(int16_t position, StringPtr outName)
{
    return GetResourceName(GetIdAtIndex(position), outName);
}
