#include "group/QLMUserExternLinksSet.h"

#include "core/CPStringLists.h"
#include "group/QLMUserPreferences.h"
#include "group/QLMUserRecordDialogs.h"
#include "group/QLMUserTiersSet.h"

namespace {

constexpr int16_t kUnassignedItem = 21;

} // namespace

QLMUserExternLinksSet::QLMUserExternLinksSet(QLMUserPreferences* group, CPResourceStorage* storage)
    : QLMUserSet_T<QLMExternLink, CPResourceSet_T<QLMExternLink>>(group, {22, 23, kQLMBusinessSetLabelsList},
                                                                   storage, CPFourCC("EXTL"))
{
}

void QLMUserExternLinksSet::DeleteResourceAt(ResID id, int16_t position)
{
    if (GetGroup())
        GetGroup()->ClearTiersLink(id);
    QLMUserSet_T<QLMExternLink, CPResourceSet_T<QLMExternLink>>::DeleteResourceAt(id, position);
}

QLMUserFamiliesSet::QLMUserFamiliesSet(QLMUserPreferences* group, CPResourceStorage* storage, CPResourceSet* indexes,
                                       CPResourceSet* categories)
    : QLMUserSet_T<UserCatFamily, CPHierResourceSet_T<UserCatFamily>>(
          group, {19, 20, kQLMBusinessSetLabelsList}, storage, CPFourCC("FCAT"), indexes, kQLMFamiliesOrderId)
{
    if (categories)
        SetLinkedSet(categories);
}

StringPtr QLMUserFamiliesSet::GetResourceName(ResID id, StringPtr outName)
{
    if (id == 0)
        return GetAppListString(kQLMBusinessSetLabelsList, kUnassignedItem, outName);
    return QLMUserSet_T<UserCatFamily, CPHierResourceSet_T<UserCatFamily>>::GetResourceName(id, outName);
}

bool QLMUserFamiliesSet::GetResourceColor(ResID id, CPRGBColor& outColor)
{
    UserCatFamily record;
    return id != 0 && TryReadRecord(id, record) && GetColorOfId(record.Get(UserCatFamily::colorID), outColor);
}

bool QLMUserExternLinksSet::RunRecordEditDialog(StringPtr name, QLMExternLink& record)
{
    QLMUserRecordDialogs* dialogs = GetDialogs();
    QLMUserPreferences* group = GetGroup();
    return dialogs && group && dialogs->RunExternLinkDialog(*group, name, record);
}

bool QLMUserFamiliesSet::RunRecordEditDialog(StringPtr name, UserCatFamily& record)
{
    QLMUserRecordDialogs* dialogs = GetDialogs();
    QLMUserPreferences* group = GetGroup();
    return dialogs && group && dialogs->RunFamilleDialog(*group, name, record);
}
