#include "group/QLMUserExternLinksSet.h"

#include "core/CPStringLists.h"
#include "group/QLMUserPreferences.h"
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
    CPResourceSet* tiers = GetGroup() ? GetGroup()->GetTiersSet() : nullptr;
    if (tiers) {
        QLMExternIDSetStore ids(GetGroup()->GetExternIDSet());
        for (int16_t i = 1; i <= tiers->CountResources(); ++i) {
            const ResID tiersId = tiers->GetIdAtIndex(i, true);
            UserTiers t;
            if (!tiers->TryReadResource(tiersId, &t, int32_t(sizeof t)))
                continue;
            bool changed = false;
            if (t.Get(UserTiers::externLinkID) == id) {
                t.Set(UserTiers::externLinkID, 0);
                for (CPField<int16_t> field : {UserTiers::personExternID, UserTiers::companyExternID}) {
                    ids.Remove(t.Get(field));
                    t.Set(field, 0);
                }
                changed = true;
            }
            if (t.Get(UserTiers::directoryID) == id) {
                t.Set(UserTiers::directoryID, 0);
                changed = true;
            }
            if (changed)
                tiers->WriteResource(tiersId, &t, int32_t(sizeof t));
        }
    }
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
