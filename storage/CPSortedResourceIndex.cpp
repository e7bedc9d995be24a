/*
 * Lists a set's members by name, holding only their ids and asking the owner for names when it
 * must compare. Rebuild sorts everything at once, InsertId places single ids, and both put equal
 * names in order of arrival. fInOrder links them to renaming: NoteRenamed clears it when an entry
 * no longer fits between its neighbours, InsertId then stops using its binary search, and the next
 * Rebuild sets it again.
 */
#include "storage/CPSortedResourceIndex.h"

#include "core/CPException.h"
#include "core/CPPString.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

CPSortedResourceIndex::CPSortedResourceIndex(CPResourceSet* owner)
    : CPResourceSetIndex(owner), CPArray_T<short>(5)
{
    // CompareKeys is virtual, but during construction this class's version runs; an override takes
    // part only in later sorting and insertion.
    Rebuild();
    owner->SetIndex(this);
}

CPSortedResourceIndex::~CPSortedResourceIndex()
{
    if (fOwner->GetIndex() == this)
        fOwner->SetIndex(nullptr);
}

int16_t CPSortedResourceIndex::CompareKeys(ConstStringPtr nameA, ConstStringPtr nameB)
{
    int c = CPComparePStrings(nameA, nameB);
    // Reduced to the sign before narrowing, because a large int cut to 16 bits could lose it:
    // 65536 would become 0, that is, equal.
    return int16_t(c < 0 ? -1 : (c > 0 ? 1 : 0));
}

ResID CPSortedResourceIndex::EntryAt(int16_t position)
{
    short id = 0;
    GetItem(uint32_t(position), id);
    return id;
}

int16_t CPSortedResourceIndex::FindEntry(ResID id)
{
    uint32_t n = GetCount();
    if (n == 0)
        return 0;
    // The raw pointer is used only while the handle is locked. The scan is linear, and its
    // zero-based offset is raised by one for the position.
    CPHandleLock lock(GetHandle());
    const auto* entries = reinterpret_cast<const short*>(lock.GetPtr());
    const short* found = std::find(entries, entries + n, short(id));
    return found == entries + n ? 0 : int16_t(found - entries + 1);
}

void CPSortedResourceIndex::Rebuild(CPResourceSet*)
{
    // Inserting each record in storage order after its equals is a stable
    // sort of the storage order; the names are read once.
    struct Record {
        ResID id;
        Str255 name;
    };
    int16_t n = fOwner->CountResources();
    std::vector<Record> records(size_t(std::max<int16_t>(n, 0)));
    for (int16_t i = 1; i <= n; ++i) {
        Record& r = records[size_t(i - 1)];
        r.id = fOwner->GetIdAtIndex(i, false);
        fOwner->GetResourceName(r.id, r.name);
    }
    // Stability keeps equal names in storage order: 4 Pear, 2 Apple, 9 Pear gives 2, 4, 9.
    std::stable_sort(records.begin(), records.end(),
                     [this](const Record& a, const Record& b) { return CompareKeys(a.name, b.name) < 0; });
    std::vector<short> ids;
    ids.reserve(records.size());
    for (const Record& r : records)
        ids.push_back(r.id);
    RemoveAllItems();
    if (!ids.empty())
        AppendItems(uint32_t(ids.size()), ids.data());
    fInOrder = true;
}

void CPSortedResourceIndex::Refresh()
{
    if (int32_t(GetCount()) != fOwner->CountResources())
        Rebuild();
}

int16_t CPSortedResourceIndex::Count() { return int16_t(GetCount()); }

ResID CPSortedResourceIndex::GetIdAt(int16_t position, bool)
{
    if (position < 1 || uint32_t(position) > GetCount())
        CPThrowCode(kCPErrIndexOutOfRange);
    return EntryAt(position);
}

int16_t CPSortedResourceIndex::GetPositionOfId(ResID id)
{
    int16_t p = FindEntry(id);
    if (p == 0)
        CPThrowCode(kCPErrNotFound);
    return p;
}

void CPSortedResourceIndex::InsertId(ResID id, ConstStringPtr name, int16_t, int16_t* outPosition)
{
    if (FindEntry(id) != 0)
        return;
    int16_t n = int16_t(GetCount());
    int16_t at = int16_t(n + 1);
    Str255 other;
    if (fInOrder) {
        // First entry whose name sorts after the new one.
        int16_t lo = 1, hi = int16_t(n + 1);
        // The answer stays within lo..hi, and hi may be one past the end. Adding Bee to Ant, Bee,
        // Bee, Cat: mid 3 is Bee, so lo becomes 4; mid 4 is Cat, so hi becomes 4, and the new
        // entry lands behind its equals.
        while (lo < hi) {
            int16_t mid = int16_t(lo + (hi - lo) / 2);
            fOwner->GetResourceName(EntryAt(mid), other);
            if (CompareKeys(name, other) < 0)
                hi = mid;
            else
                lo = int16_t(mid + 1);
        }
        at = lo;
    } else {
        // Halving needs ordered names, so after an unsettling rename the entries are scanned from
        // the front.
        for (int16_t i = 1; i <= n; ++i) {
            fOwner->GetResourceName(EntryAt(i), other);
            if (CompareKeys(name, other) < 0) {
                at = i;
                break;
            }
        }
    }
    InsertItemAt(uint32_t(at), short(id));
    if (outPosition)
        *outPosition = at;
}

void CPSortedResourceIndex::RemoveId(ResID id)
{
    int16_t p = FindEntry(id);
    if (p != 0)
        RemoveItemAt(uint32_t(p));
}

void CPSortedResourceIndex::NoteRenamed(ResID id)
{
    if (!fInOrder)
        return;
    int16_t p = FindEntry(id);
    if (p == 0)
        return;
    Str255 name, other;
    fOwner->GetResourceName(id, name);
    // The entries were in order before the rename, so only the two neighbours can disagree. In
    // Ant, Bee, Cat, renaming Bee to Bat changes nothing, while Dog sorts after Cat and clears the
    // flag. Equal names are still in order.
    if (p > 1) {
        fOwner->GetResourceName(EntryAt(int16_t(p - 1)), other);
        if (CompareKeys(other, name) > 0)
            fInOrder = false;
    }
    if (fInOrder && uint32_t(p) < GetCount()) {
        fOwner->GetResourceName(EntryAt(int16_t(p + 1)), other);
        if (CompareKeys(name, other) > 0)
            fInOrder = false;
    }
}

CPSortedResourceSet::CPSortedResourceSet(CPResourceStorage* storage, ResType type, int32_t recordSize)
    : CPIndexedResourceSet(storage, type, recordSize)
{
}

void CPSortedResourceSet::SetResourceName(ResID id, StringPtr name)
{
    // The name must be stored first, since NoteRenamed reads the new one back from the set.
    CPResourceSet::SetResourceName(id, name);
    NoteRenamed(id);
}
