/*
 * Keeps a user-made order of a set's members as an array of entries and reconciles it with the
 * members that exist. Opening reads the stored entries and passes them through Rebuild; inserting,
 * removing and moving then edit the array, and the destructor writes it back. Positions are found
 * through a hash look-up that must agree with the array: single insertions and removals patch it,
 * while other edits invalidate it and the next FindEntry builds it again. The owner, and the store
 * if there is one, must outlive the index, because the destructor uses both.
 */
#include "storage/CPSortableResourceIndex.h"

#include "core/CPException.h"
#include "core/CPPString.h"
#include "core/CPPlatformUtils.h"

#include <algorithm>
#include <cstring>
#include <unordered_set>

// ---------------------------------------------------------------------------
// Entry array

void CPHierResourceItemArray::FlipItemForWrite(CPHierResourceItem& item, const CPDataFormat* format)
{
    if (!CPDataFormatNeedsSwap(format))
        return;
    item.kind = int16_t(CPSwap16(uint16_t(item.kind)));
    item.id = int16_t(CPSwap16(uint16_t(item.id)));
    item.extra = int32_t(CPSwap32(uint32_t(item.extra)));
}

void CPHierResourceItemArray::FlipItemAfterRead(CPHierResourceItem& item, const CPDataFormat* format)
{
    // Swapping bytes twice restores them, so reading and writing share one conversion.
    FlipItemForWrite(item, format);
}

CPHierResourceItem CPHierResourceItemArray::EntryAt(int16_t position) const
{
    CPHierResourceItem item{};
    GetItem(uint32_t(position), item);
    return item;
}

int16_t CPHierResourceItemArray::FindEntry(int16_t kind, ResID id) const
{
    // Built on first use; the look-up fields are mutable so that this const search can fill them.
    if (!fLookupValid)
        BuildLookup();
    const auto found = fLookup.find(KeyOf(kind, id));
    return found == fLookup.end() ? int16_t(0) : int16_t(found->second.first);
}

void CPHierResourceItemArray::BuildLookup() const
{
    fLookup.clear();
    const uint32_t n = GetCount();
    if (n > 0) {
        fLookup.reserve(n);
        CPHandleLock lock(GetHandle());
        const auto* entries = reinterpret_cast<const CPHierResourceItem*>(lock.GetPtr());
        // Walked from the end so that the lowest position is written last and stays in first. With
        // keys A, B, A, the A place gets first 3, then first 1 with count 2. A new place starts at
        // zero, which the increment relies on.
        for (uint32_t i = n; i >= 1; --i) {
            Place& place = fLookup[KeyOf(entries[i - 1])];
            place.first = i;
            ++place.count;
        }
    }
    fLookupValid = true;
}

// Runs after the array has moved its entries, with the look-up still holding the old positions.
// Only a key whose recorded first position belongs to the moved entry is changed; later duplicates
// leave it alone.
void CPHierResourceItemArray::ShiftLookup(uint32_t first, int delta)
{
    const uint32_t n = GetCount();
    // Nothing moved when the change was at the end; this also covers an array that has just become
    // empty.
    if (first > n)
        return;
    CPHandleLock lock(GetHandle());
    const auto* entries = reinterpret_cast<const CPHierResourceItem*>(lock.GetPtr());
    // Read at their new positions: an entry now at i was at i - delta. Walked
    // against the move, so that a key's first position moves once only.
    auto shift = [&](uint32_t i) {
        Place& place = fLookup[KeyOf(entries[i - 1])];
        if (place.first == uint32_t(int64_t(i) - delta))
            place.first = i;
    };
    // Suppose A was at 2 and 3 and an insertion moved it to 3 and 4. Going down, 4 does not match
    // the recorded 2, then 3 does and first becomes 3. Going up, first would become 3 and then
    // wrongly 4.
    if (delta > 0)
        for (uint32_t i = n; i >= first; --i)
            shift(i);
    else
        for (uint32_t i = first; i <= n; ++i)
            shift(i);
}

void CPHierResourceItemArray::InsertItemAt(uint32_t index, const void* item)
{
    const uint32_t before = GetCount();
    CPArray_T<CPHierResourceItem>::InsertItemAt(index, item);
    // Tested after the base call, so a look-up dropped during the insertion is not patched.
    if (!fLookupValid)
        return;
    // An index past the end counts as an append: with 4 entries, index 9 is recorded as 5.
    const uint32_t at = std::min(index, before + 1);
    CPHierResourceItem inserted{};
    std::memcpy(static_cast<void*>(&inserted), item, sizeof inserted);
    // The entries behind the new one are shifted before it is recorded, so its own position is not
    // taken for an old one.
    ShiftLookup(at + 1, 1);
    // A key that is already present keeps its place, and first becomes the lower of the two
    // positions. A new key starts with count 0, raised to 1 below.
    Place& place = fLookup.try_emplace(KeyOf(inserted), Place{at, 0}).first->second;
    place.first = std::min(place.first, at);
    ++place.count;
}

void CPHierResourceItemArray::RemoveItemAt(uint32_t index)
{
    // The key is copied before the removal, since afterwards the slot holds the following entry or
    // none.
    const CPHierResourceItem removed = index >= 1 && index <= GetCount() ? EntryAt(int16_t(index))
                                                                        : CPHierResourceItem{};
    CPArray_T<CPHierResourceItem>::RemoveItemAt(index);
    if (!fLookupValid)
        return;
    auto place = fLookup.find(KeyOf(removed));
    if (place == fLookup.end() || place->second.count > 1) {
        // The next entry of that key would have to be looked for.
        Forget();
        return;
    }
    // This was the key's only entry, so its place goes. Removing position 2 of 4 leaves the old 3
    // and 4 at 2 and 3, which the shift by -1 records.
    fLookup.erase(place);
    ShiftLookup(index, -1);
}

// Every other change takes the look-up away.
void CPHierResourceItemArray::RemoveAllItems()
{
    // The first Forget keeps code that runs during the change from using old positions; the second
    // drops a look-up that a FindEntry may have built in the meantime. The pairs further down
    // serve the same end.
    Forget();
    CPArray_T<CPHierResourceItem>::RemoveAllItems();
    Forget();
}

uint32_t CPHierResourceItemArray::SetCount(uint32_t count)
{
    Forget();
    return CPArray_T<CPHierResourceItem>::SetCount(count);
}

void CPHierResourceItemArray::AppendItems(uint32_t count, const void* source)
{
    Forget();
    CPArray_T<CPHierResourceItem>::AppendItems(count, source);
    Forget();
}

void CPHierResourceItemArray::AppendItemsFlipped(uint32_t count, const void* source, const CPDataFormat* format)
{
    Forget();
    CPArray_T<CPHierResourceItem>::AppendItemsFlipped(count, source, format);
    Forget();
}

bool CPHierResourceItemArray::AppendArray(const CPArray& other)
{
    Forget();
    const bool done = CPArray_T<CPHierResourceItem>::AppendArray(other);
    Forget();
    return done;
}

void CPHierResourceItemArray::AppendFromBuffer(const void* buffer, uint32_t size)
{
    Forget();
    CPArray_T<CPHierResourceItem>::AppendFromBuffer(buffer, size);
    Forget();
}

void CPHierResourceItemArray::AppendFromBufferFlipped(const void* buffer, uint32_t size, const CPDataFormat* format)
{
    Forget();
    CPArray_T<CPHierResourceItem>::AppendFromBufferFlipped(buffer, size, format);
    Forget();
}

void CPHierResourceItemArray::AppendFromHandle(Handle h)
{
    Forget();
    CPArray_T<CPHierResourceItem>::AppendFromHandle(h);
    Forget();
}

void CPHierResourceItemArray::AppendFromHandleFlipped(Handle h, const CPDataFormat* format)
{
    Forget();
    CPArray_T<CPHierResourceItem>::AppendFromHandleFlipped(h, format);
    Forget();
}

void CPHierResourceItemArray::SetItem(uint32_t index, const void* item)
{
    Forget();
    CPArray_T<CPHierResourceItem>::SetItem(index, item);
    Forget();
}

void CPHierResourceItemArray::AddItem(const void* item, uint32_t* outIndex)
{
    Forget();
    CPArray_T<CPHierResourceItem>::AddItem(item, outIndex);
    Forget();
}

void CPHierResourceItemArray::MoveItem(uint32_t from, uint32_t to)
{
    Forget();
    CPArray_T<CPHierResourceItem>::MoveItem(from, to);
    Forget();
}

void CPHierResourceItemArray::SwapItems(uint32_t a, uint32_t b)
{
    Forget();
    CPArray_T<CPHierResourceItem>::SwapItems(a, b);
    Forget();
}

bool CPHierResourceItemArray::ForEach(void* context, CPArrayForEachProc function)
{
    Forget();
    Forget(); // the function may change the entries in place
    const bool all = CPArray_T<CPHierResourceItem>::ForEach(context, function);
    Forget();
    return all;
}

bool CPHierResourceItemArray::ForEachInRange(void* context, uint32_t first, uint32_t last,
                                             CPArrayForEachProc function)
{
    Forget();
    const bool all = CPArray_T<CPHierResourceItem>::ForEachInRange(context, first, last, function);
    Forget();
    return all;
}

bool CPHierResourceItemArray::Sort(void* context, CPArrayCompareProc compare)
{
    Forget(); // the comparison may look entries up while they move
    const bool sorted = CPArray_T<CPHierResourceItem>::Sort(context, compare);
    Forget();
    return sorted;
}

uint32_t CPHierResourceItemArray::InsertSorted(const void* item, void* context, CPArrayCompareProc compare)
{
    Forget();
    const uint32_t index = CPArray_T<CPHierResourceItem>::InsertSorted(item, context, compare);
    Forget();
    return index;
}

void CPHierResourceItemArray::Read(CPStream& stream, const CPDataFormat* format)
{
    Forget();
    CPArray_T<CPHierResourceItem>::Read(stream, format);
    Forget();
}

void CPHierResourceItemArray::Assign(const std::vector<CPHierResourceItem>& entries)
{
    // An empty list simply leaves the array empty.
    RemoveAllItems();
    if (!entries.empty())
        AppendItems(uint32_t(entries.size()), entries.data());
}

std::vector<CPHierResourceItem> CPHierResourceItemArray::Entries() const
{
    std::vector<CPHierResourceItem> entries(GetCount());
    if (!entries.empty())
        CopyItemsTo(entries.data());
    return entries;
}

// ---------------------------------------------------------------------------
// Sortable index

CPSortableResourceIndex::CPSortableResourceIndex(CPResourceSet* owner, CPResourceSet* store, ResID key, NoBuild)
    : CPResourceSetIndex(owner), fStore(store), fKey(key)
{
}

CPSortableResourceIndex::CPSortableResourceIndex(CPResourceSet* owner, CPResourceSet* store, ResID key)
    : CPSortableResourceIndex(owner, store, key, NoBuild{})
{
    // Virtual calls made during construction reach this class's Rebuild, not an override, so a
    // derived index with its own Rebuild needs the NoBuild constructor and must do these two steps
    // itself.
    ReadStoredOrder();
    owner->SetIndex(this);
}

CPSortableResourceIndex::~CPSortableResourceIndex()
{
    if (fSaveOnDestruction) {
        // An exception leaving a destructor would end the program, so a failed save is swallowed
        // and the order is lost quietly.
        try {
            SaveOrder();
        } catch (...) {
        }
    }
    // Another index may have been attached since; that one must stay.
    if (fOwner->GetIndex() == this)
        fOwner->SetIndex(nullptr);
}

void CPSortableResourceIndex::ReadStoredOrder()
{
    if (fStore)
        fStore->ReadArrayResource(fKey, *this);
    // Runs without a store too, where it starts from the entries already in the array: none at
    // construction, the current order on a later LoadOrder.
    Rebuild(fOwner->GetLinkedSet());
}

void CPSortableResourceIndex::LoadOrder() { ReadStoredOrder(); }

void CPSortableResourceIndex::SaveOrderNamed(ConstStringPtr name)
{
    if (fStore)
        fStore->WriteArrayResource(fKey, name, *this);
}

void CPSortableResourceIndex::SaveOrder()
{
    Str255 label;
    fOwner->GetItemsLabel(label);
    SaveOrderNamed(label);
}

// Works on a copy of the entries and replaces the array at the end. With stored ids 5, 9, 5, 3 and
// members 3, 5, 7 in storage order, 9 and the second 5 are dropped, 7 is added, and the result is
// 5, 3, 7.
void CPSortableResourceIndex::Rebuild(CPResourceSet*)
{
    std::vector<CPHierResourceItem> kept;
    std::unordered_set<ResID> present;
    for (const CPHierResourceItem& e : Entries()) {
        // Sub-items, the no-parent entry, repeated ids and ids the owner no longer has are left
        // out.
        if (e.kind != 0 || e.id == 0 || present.count(e.id) || !fOwner->HasResource(e.id))
            continue;
        kept.push_back(e);
        present.insert(e.id);
    }
    // Records missing from the stored order come last, in storage order.
    int16_t n = fOwner->CountResources();
    for (int16_t i = 1; i <= n; ++i) {
        ResID id = fOwner->GetIdAtIndex(i, false);
        // The insertion into present succeeds only for ids not kept above, so no member is listed
        // twice.
        if (present.insert(id).second)
            kept.push_back({0, id, 0});
    }
    Assign(kept);
}

void CPSortableResourceIndex::Refresh()
{
    // Only the counts are compared, which spares checking each entry on every access.
    if (int32_t(GetCount()) != fOwner->CountResources())
        Rebuild(fOwner->GetLinkedSet());
}

int16_t CPSortableResourceIndex::Count() { return int16_t(GetCount()); }

ResID CPSortableResourceIndex::GetIdAt(int16_t position, bool)
{
    // Comes before the range check, so the position is judged against the refreshed order. A bad
    // position beeps and yields 0 instead of throwing.
    Refresh();
    if (position < 1 || uint32_t(position) > GetCount()) {
        CPBeep();
        return 0;
    }
    return EntryAt(position).id;
}

int16_t CPSortableResourceIndex::GetPositionOfId(ResID id)
{
    int16_t p = FindEntry(0, id);
    if (p == 0)
        CPThrowCode(kCPErrNotFound);
    return p;
}

void CPSortableResourceIndex::InsertParent(ResID id, int16_t position, int16_t* outPosition)
{
    int16_t p = FindEntry(0, id);
    // An id that is already listed is not moved; its present position is reported.
    if (p == 0) {
        CPHierResourceItem item{0, id, 0};
        if (position >= 1) {
            // Positions past the end append: 9 with 4 entries becomes 5.
            p = int16_t(std::min<uint32_t>(uint32_t(position), GetCount() + 1));
        } else {
            // A position below 1 means no preference: the id goes just before the no-parent entry,
            // or to the end when there is none.
            int16_t noParent = FindEntry(0, 0);
            p = noParent != 0 ? noParent : int16_t(GetCount() + 1);
        }
        // InsertItemAt keeps the look-up usable, whereas AddItem would drop it and make each of
        // many additions rebuild it.
        InsertItemAt(uint32_t(p), item);
    }
    if (outPosition)
        *outPosition = p;
}

void CPSortableResourceIndex::InsertId(ResID id, ConstStringPtr, int16_t position, int16_t* outPosition)
{
    // The name plays no part in the placing, as the order belongs to the user.
    InsertParent(id, position, outPosition);
}

void CPSortableResourceIndex::RemoveId(ResID id)
{
    int16_t p = FindEntry(0, id);
    if (p != 0)
        RemoveItemAt(uint32_t(p));
}

bool CPSortableResourceIndex::CanMove(int16_t, int16_t) { return true; }

void CPSortableResourceIndex::Move(int16_t from, int16_t to)
{
    int16_t n = int16_t(GetCount());
    if (from == to)
        return;
    // A target past the end is cut to the last position before the check below, so it is not
    // refused.
    if (to > n)
        to = n;
    if (from < 1 || from > n || to < 1) {
        CPBeep();
        return;
    }
    CPHierResourceItem item = EntryAt(from);
    if (item.kind > 0) {
        // A sub-item may not come first, since no parent would stand above it.
        if (to == 1) {
            CPBeep();
            return;
        }
    } else if (item.id == 0) {
        // The no-parent entry itself cannot be moved.
        CPBeep();
        return;
    } else {
        // A parent never goes to or below the no-parent entry.
        int16_t k = FindEntry(0, 0);
        if (k != 0 && to >= k)
            to = int16_t(k - 1);
    }
    // Compared again because the limit may have changed the target: with the no-parent entry at 4,
    // moving 3 to 6 becomes 3 to 3 and does nothing.
    if (from != to)
        MoveItem(uint32_t(from), uint32_t(to));
}

bool CPSortableResourceIndex::CanSort() { return true; }

int16_t CPSortableResourceIndex::CompareKeys(ConstStringPtr nameA, const void* recordA, uint32_t sizeA,
                                             ConstStringPtr nameB, const void* recordB, uint32_t sizeB)
{
    return fOwner->CompareNames(nameA, recordA, sizeA, nameB, recordB, sizeB);
}

int16_t CPSortableResourceIndex::CompareItems(const CPHierResourceItem& a, const CPHierResourceItem& b)
{
    auto read = [this](ResID id, std::vector<unsigned char>& bytes, uint32_t& size, StringPtr name) {
        size = fOwner->GetResourceSize(id);
        // The buffer has at least the set's record size, zero-filled, so a short record can be
        // read as a whole one: 6 stored bytes of an 8-byte record leave two zeros. The size handed
        // on is still the stored one.
        bytes.assign(std::max(size, fOwner->GetRecordSizeOrZero()), 0);
        fOwner->ReadResource(id, bytes.data(), int32_t(size));
        fOwner->GetResourceName(id, name);
    };
    std::vector<unsigned char> recordA, recordB;
    uint32_t sizeA = 0, sizeB = 0;
    Str255 nameA, nameB;
    read(a.id, recordA, sizeA, nameA);
    read(b.id, recordB, sizeB, nameB);
    return CompareKeys(nameA, recordA.data(), sizeA, nameB, recordB.data(), sizeB);
}

void CPSortableResourceIndex::Sort()
{
    // The lambda captures nothing, so it can serve as a plain function pointer; the index travels
    // as the context. Each comparison reads both records and names again.
    auto compare = [](const CPHierResourceItem& a, const CPHierResourceItem& b, uint32_t, void* context) -> int32_t {
        return static_cast<CPSortableResourceIndex*>(context)->CompareItems(a, b);
    };
    CPArray_T<CPHierResourceItem>::Sort(this, compare);
}

CPSortableResourceSet::CPSortableResourceSet(CPResourceStorage* storage, ResType type, CPResourceSet* indexStore,
                                             ResID key, int32_t recordSize)
    : CPIndexedResourceSet(storage, type, recordSize, indexStore, key)
{
}

void CPSortableResourceSet::InsertResource(ResID afterId, ResID id, StringPtr name, const void* data, int32_t count,
                                           int16_t* outPosition)
{
    int16_t after = FindEntry(0, afterId);
    // With afterId at 3 the new member asks for 4. An unknown afterId gives 0, which InsertParent
    // takes as no preference.
    AddResourceAt(after != 0 ? int16_t(after + 1) : 0, id, name, data, count, outPosition);
}
