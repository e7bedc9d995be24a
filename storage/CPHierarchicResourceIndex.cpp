#include "storage/CPHierarchicResourceIndex.h"

#include "core/CPException.h"

#include <unordered_set>

CPHierarchicResourceIndex::CPHierarchicResourceIndex(CPResourceSet* owner, CPResourceSet* store, ResID key)
    : CPSortableResourceIndex(owner, store, key, NoBuild{})
{
    // The base's destructor must not save again: this one saves a trimmed order.
    fSaveOnDestruction = false;
    ReadStoredOrder();
    owner->GetItemsLabel(fLabel);
    owner->SetIndex(this);
}

CPHierarchicResourceIndex::~CPHierarchicResourceIndex()
{
    try {
        // The records without parent are found again by the next Rebuild.
        int16_t noParent = FindEntry(0, 0);
        if (noParent != 0)
            while (GetCount() >= uint32_t(noParent))
                RemoveItemAt(GetCount());
        SaveOrder();
    } catch (...) {
    }
}

void CPHierarchicResourceIndex::SaveOrder() { SaveOrderNamed(fLabel); }

void CPHierarchicResourceIndex::Rebuild(CPResourceSet* linkedSet)
{
    if (!linkedSet)
        linkedSet = fOwner->GetLinkedSet();
    std::vector<CPHierResourceItem> entries = Entries();
    std::vector<CPHierResourceItem> kept;
    std::unordered_set<ResID> parents;
    size_t i = 0;
    while (i < entries.size() && entries[i].kind > 0)
        ++i;
    while (i < entries.size()) {
        CPHierResourceItem e = entries[i++];
        if (e.kind > 0) {
            e.extra = 100;
            kept.push_back(e);
        } else if (e.id != 0 && !parents.count(e.id) && fOwner->HasResource(e.id)) {
            kept.push_back(e);
            parents.insert(e.id);
        } else {
            // A parent that is gone takes its sub-items with it.
            while (i < entries.size() && entries[i].kind > 0)
                ++i;
        }
    }
    int16_t n = fOwner->CountResources();
    for (int16_t p = 1; p <= n; ++p) {
        ResID id = fOwner->GetIdAtIndex(p, false);
        if (parents.insert(id).second)
            kept.push_back({0, id, 0});
    }
    if (linkedSet) {
        kept.push_back({0, 0, 0});
        std::unordered_set<ResID> subItems;
        for (const CPHierResourceItem& e : kept)
            if (e.kind == 1)
                subItems.insert(e.id);
        std::unordered_set<ResID> linked;
        int16_t m = linkedSet->CountResources();
        for (int16_t p = 1; p <= m; ++p) {
            ResID id = linkedSet->GetIdAtIndex(p, true);
            linked.insert(id);
            if (subItems.insert(id).second)
                kept.push_back({1, id, 0});
        }
        std::vector<CPHierResourceItem> cleaned;
        cleaned.reserve(kept.size());
        for (const CPHierResourceItem& e : kept) {
            if (e.kind == 0 || (e.kind == 1 && linked.count(e.id)))
                cleaned.push_back(e);
        }
        kept.swap(cleaned);
    }
    Assign(kept);
}

void CPHierarchicResourceIndex::Refresh()
{
    int32_t expected = fOwner->CountResources();
    if (CPResourceSet* linked = fOwner->GetLinkedSet())
        expected += linked->CountResources() + 1;
    if (int32_t(GetCount()) != expected)
        Rebuild(fOwner->GetLinkedSet());
}

int16_t CPHierarchicResourceIndex::Count() { return fOwner->CountResources(); }

ResID CPHierarchicResourceIndex::GetIdAt(int16_t position, bool)
{
    Refresh();
    if (!fOwner->HasLinkedSet()) {
        if (position < 1 || uint32_t(position) > GetCount())
            CPThrowCode(kCPErrIndexOutOfRange);
        return EntryAt(position).id;
    }
    int16_t rank = 0;
    for (const CPHierResourceItem& e : Entries())
        if (e.kind == 0 && e.id != 0 && ++rank == position)
            return e.id;
    CPThrowCode(kCPErrNotFound);
}

int16_t CPHierarchicResourceIndex::GetPositionOfId(ResID id)
{
    if (!fOwner->HasLinkedSet())
        return CPSortableResourceIndex::GetPositionOfId(id);
    int16_t rank = 0;
    for (const CPHierResourceItem& e : Entries()) {
        if (e.kind == 0 && e.id != 0) {
            ++rank;
            if (e.id == id)
                return rank;
        }
    }
    CPThrowCode(kCPErrNotFound);
}

bool CPHierarchicResourceIndex::CanSort() { return !fOwner->HasLinkedSet(); }

int16_t CPHierarchicResourceIndex::ParentEntry(ResID memberId)
{
    int16_t p = FindEntry(0, memberId);
    if (p == 0)
        CPThrowCode(kCPErrNotFound);
    return p;
}

int16_t CPHierarchicResourceIndex::CountSubItems(ResID memberId)
{
    Refresh();
    int16_t p = ParentEntry(memberId);
    int16_t n = int16_t(GetCount());
    int16_t k = 0;
    while (p + k < n && EntryAt(int16_t(p + k + 1)).kind > 0)
        ++k;
    return k;
}

ResID CPHierarchicResourceIndex::GetSubItemAt(ResID memberId, int16_t position)
{
    Refresh();
    int16_t p = ParentEntry(memberId);
    if (position <= 0)
        return memberId;
    if (p + position > int16_t(GetCount()))
        CPThrowCode(kCPErrNotFound);
    for (int16_t j = 1; j <= position; ++j)
        if (EntryAt(int16_t(p + j)).kind <= 0)
            CPThrowCode(kCPErrNotFound);
    return EntryAt(int16_t(p + position)).id;
}

bool CPHierarchicResourceIndex::GetSubItemPosition(ResID memberId, ResID subItemId, int16_t& outPosition)
{
    Refresh();
    int16_t p = ParentEntry(memberId);
    int16_t n = int16_t(GetCount());
    for (int16_t j = int16_t(p + 1); j <= n; ++j) {
        CPHierResourceItem e = EntryAt(j);
        if (e.kind == 0)
            break;
        if (e.kind == 1 && e.id == subItemId) {
            outPosition = int16_t(j - p);
            return true;
        }
    }
    return false;
}

int16_t CPHierarchicResourceIndex::CountEntries(bool withSubItems)
{
    Refresh();
    return withSubItems ? int16_t(GetCount()) : fOwner->CountResources();
}

int16_t CPHierarchicResourceIndex::GetEntryOfId(ResID memberId, bool withSubItems)
{
    Refresh();
    if (withSubItems && fOwner->HasLinkedSet())
        return ParentEntry(memberId);
    return GetPositionOfId(memberId);
}

ResID CPHierarchicResourceIndex::GetIdAtEntry(int16_t entry, bool withSubItems, bool& outIsSubItem)
{
    if (withSubItems && fOwner->HasLinkedSet()) {
        Refresh();
        if (entry < 1 || uint32_t(entry) > GetCount())
            CPThrowCode(kCPErrNotFound);
        CPHierResourceItem e = EntryAt(entry);
        outIsSubItem = e.kind > 0;
        return e.id;
    }
    outIsSubItem = false;
    return GetIdAt(entry, true);
}

bool CPHierarchicResourceIndex::FindSubItemEntry(ResID subItemId, int16_t& outEntry)
{
    int16_t p = FindEntry(1, subItemId);
    if (p == 0)
        return false;
    outEntry = p;
    return true;
}

CPHierarchicResourceSet::CPHierarchicResourceSet(CPResourceStorage* storage, ResType type,
                                                 CPResourceSet* indexStore, ResID key, int32_t recordSize)
    : CPIndexedResourceSet(storage, type, recordSize, indexStore, key)
{
}

void CPHierarchicResourceSet::InsertResource(ResID afterId, ResID id, StringPtr name, const void* data,
                                             int32_t count, int16_t* outPosition)
{
    int16_t at = FindEntry(0, afterId);
    if (at != 0) {
        int16_t n = int16_t(GetCount());
        while (at < n && EntryAt(int16_t(at + 1)).kind > 0)
            ++at;
        ++at;
    }
    AddResourceAt(at, id, name, data, count, outPosition);
}
