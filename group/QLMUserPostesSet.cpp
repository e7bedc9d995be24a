#include "group/QLMUserPostesSet.h"

#include "group/QLMUserColorsSet.h"
#include "group/QLMUserPreferences.h"
#include "group/QLMUserRecordDialogs.h"

#include <cstring>

namespace {
constexpr int16_t kUnassignedList = 359, kUnassigned = 4;
}

QLMUserPostesSet::QLMUserPostesSet(QLMUserPreferences* group, CPResourceStorage* storage, CPResourceSet* indexes)
    : CPResourceSetArray_T(storage, CPFourCC("PBDG"), indexes, kQLMPostesOrderId, -1), QLMUserSetLink(group)
{
}

QLMUserPostesSet::~QLMUserPostesSet()
{
    // Saved while the set still knows its title; the index then saves nothing.
    try {
        SaveIndexOrder();
    } catch (...) {
    }
    fStore = nullptr;
}

void QLMUserPostesSet::SaveIndexOrder()
{
    if (fStore)
        QLMUserSaveOrder(*this, *this, true);
}

StringPtr QLMUserPostesSet::GetItemsLabel(StringPtr outLabel)
{
    return GetAppListString(kQLMUserSetLabelsList, 22, outLabel);
}

StringPtr QLMUserPostesSet::GetDefaultName(StringPtr outName)
{
    return GetAppListString(kQLMUserSetLabelsList, 23, outName);
}

StringPtr QLMUserPostesSet::GetResourceName(ResID id, StringPtr outName)
{
    if (id == 0)
        return GetAppListString(kUnassignedList, kUnassigned, outName);
    return CPResourceSetArray_T::GetResourceName(id, outName);
}

bool QLMUserPostesSet::GetResourceColor(ResID id, CPRGBColor& outColor)
{
    Poste header;
    if (!ReadRecord(id, header) || header.Get(Poste::colorID) <= 0)
        return false;
    // The colour is shown even when the table has no such entry.
    GetColorOfId(header.Get(Poste::colorID), outColor);
    return true;
}

bool QLMUserPostesSet::RunEditDialog(StringPtr name, void* record, uint32_t count)
{
    QLMUserRecordDialogs* dialogs = GetDialogs();
    CPResourceSet* colors = GetGroup() ? GetGroup()->GetColorsSet() : nullptr;
    if (!dialogs || !colors)
        return false;
    Poste header;
    InitHeader(header);
    std::memcpy(&header, record, std::min<size_t>(count, sizeof(header)));
    if (!dialogs->RunPosteDialog(name, header, *colors))
        return false;
    std::memcpy(record, &header, std::min<size_t>(count, sizeof(header)));
    return true;
}

QLMUserPostesExtraSet::QLMUserPostesExtraSet(CPResourceStorage* storage, CPResourceSet* postes)
    : CPResourceSetArray_T(storage, CPFourCC("PBDX"), -1), fPostes(postes)
{
    if (fPostes)
        fPostes->AddListener(this, true);
}

QLMUserPostesExtraSet::~QLMUserPostesExtraSet() = default;

void QLMUserPostesExtraSet::ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t subCode, void* data)
{
    if (code != kCPResourceMessage || broadcaster != fPostes)
        return;
    if (subCode == kRsrcMsgRebuilt || subCode == kRsrcMsgDeleted) {
        Synchronize();
    } else if (subCode == kRsrcMsgRenamed && data) {
        const ResID id = *static_cast<ResID*>(data);
        if (HasResource(id)) {
            Str255 name;
            fPostes->GetResourceName(id, name);
            SetResourceName(id, name);
        }
    }
}

void QLMUserPostesExtraSet::Synchronize()
{
    if (!fPostes)
        return;
    std::vector<ResID> ids;
    for (int16_t p = 1, n = CountResources(); p <= n; ++p)
        ids.push_back(GetIdAtIndex(p));
    for (ResID id : ids) {
        if (!fPostes->HasResource(id)) {
            DeleteResource(id);
            continue;
        }
        Str255 mine, theirs;
        GetResourceName(id, mine);
        fPostes->GetResourceName(id, theirs);
        if (!CPEqualPStrings(mine, theirs, true))
            SetResourceName(id, theirs);
    }
}
