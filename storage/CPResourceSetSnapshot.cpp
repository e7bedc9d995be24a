/*
 * Copies the records of a set into memory on construction; Restore then brings them back through
 * the set's own delete and set calls.
 */
#include "storage/CPResourceSetSnapshot.h"

#include "storage/CPResourceSet.h"

#include <algorithm>

std::string CPReadResourceBytes(CPResourceSet& set, ResID id)
{
    std::vector<char> bytes(set.GetResourceSize(id));
    if (!bytes.empty())
        set.ReadResource(id, bytes.data(), int32_t(bytes.size()));
    return std::string(bytes.begin(), bytes.end());
}

CPResourceSetSnapshot::CPResourceSetSnapshot(CPResourceSet* s) : set(s)
{
    for (int16_t i = 1, n = set->CountResources(); i <= n; ++i) {
        const ResID id = set->GetIdAtIndex(i, false);
        Str255 name;
        set->GetResourceName(id, name);
        fEntries.push_back({id, CPPString(name), CPReadResourceBytes(*set, id)});
    }
}

void CPResourceSetSnapshot::Restore()
{
    std::vector<ResID> added;
    for (int16_t i = 1, n = set->CountResources(); i <= n; ++i) {
        const ResID id = set->GetIdAtIndex(i, false);
        if (std::none_of(fEntries.begin(), fEntries.end(), [id](const Entry& e) { return e.id == id; }))
            added.push_back(id);
    }
    // The ids are gathered before the first deletion, because deleting inside the loop above would
    // shift the positions it walks.
    for (ResID id : added)
        set->DeleteResource(id);
    // SetResource adds an id that is no longer present, so records deleted since the snapshot come
    // back too.
    for (const Entry& e : fEntries)
        set->SetResource(e.id, e.name.GetPtr(), e.bytes.data(), int32_t(e.bytes.size()));
}
