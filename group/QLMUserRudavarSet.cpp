/*
 * Keeps two sets of a group's records in step: the account references and, under the same ids,
 * their cached schedule entries. The second set listens to the first, and a resource message from
 * it starts a sweep that deletes the entries whose account id is gone. Cached entries are handed
 * out only when their header carries the valid version.
 */
#include "group/QLMUserRudavarSet.h"

#include "core/CPPString.h"
#include "group/QLMUserPreferences.h"
#include "group/QLMUserRecordDialogs.h"

QLMUserRudavarSet::QLMUserRudavarSet(QLMUserPreferences* group, CPResourceStorage* storage, CPResourceSet* indexes)
    : QLMUserSet_T<UserCompte, CPHierResourceSet_T<UserCompte>>(group, {26, 27}, storage, CPFourCC("CPTE"),
                                                                 indexes, kQLMRudavarOrderId)
{
}

bool QLMUserRudavarSet::RunRecordEditDialog(StringPtr name, UserCompte& record)
{
    QLMUserRecordDialogs* dialogs = GetDialogs();
    if (!dialogs || !GetGroup())
        return false;
    CPFileSpec groupFile;
    GetGroup()->GetFileSpec(groupFile);
    return dialogs->RunCompteRefDialog(*GetGroup(), name, record, groupFile);
}

QLMUserRudavarEventsSet::QLMUserRudavarEventsSet(CPResourceStorage* storage, CPResourceSet* rudavar)
    : CPResourceSetArray_T(storage, CPFourCC("CEVT"), -1), fRudavar(rudavar)
{
    if (fRudavar)
        fRudavar->AddListener(this, true);
}

QLMUserRudavarEventsSet::~QLMUserRudavarEventsSet() = default;

void QLMUserRudavarEventsSet::ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t, void*)
{
    if (code == kCPResourceMessage && broadcaster == fRudavar)
        PurgeOrphans();
}

void QLMUserRudavarEventsSet::PurgeOrphans()
{
    if (!fRudavar)
        return;
    // Gather first, delete after: a deletion during the walk could shift the indexes behind it, so
    // that the record following a deleted one would be skipped.
    std::vector<ResID> orphans;
    for (int16_t p = 1, n = CountResources(); p <= n; ++p) {
        const ResID id = GetIdAtIndex(p);
        if (!fRudavar->HasResource(id))
            orphans.push_back(id);
    }
    for (ResID id : orphans)
        DeleteResource(id);
}

bool QLMUserRudavarEventsSet::ReadValidItems(ResID compteId, std::vector<QLMUserEcheancierItem>& out)
{
    QLMUserEcheancierHeader header;
    out.clear();
    // The caller's list is already empty here, so a missing or outdated cache leaves no older
    // entries in it.
    if (!ReadRecord(compteId, header) || header.Get(QLMUserEcheancierHeader::version) != kValidVersion)
        return false;
    ReadItems(compteId, out);
    return true;
}

StringPtr QLMCompteShownName(StringPtr name)
{
    Str255 extension;
    // Shortening the length byte drops the four characters of the extension: "Courses.cpt" goes
    // from 11 to 7 and reads "Courses".
    if (CPPStringEndsWith(name, CPSetPString(extension, ".cpt"), false))
        name[0] = uint8_t(name[0] - 4);
    return name;
}
