// An order of the members that the user shapes by moving them, kept in an
// index store of the document so that it survives closing and reopening.
#pragma once

#include "core/CPArray.h"
#include "storage/CPResourceSet_T.h"
#include "storage/CPResourceSetIndex.h"

#include <unordered_map>
#include <vector>

// One entry of a sortable or hierarchic index (8 bytes, stored).
struct CPHierResourceItem {
    int16_t kind;  // 0 a member of the owning set (a parent), 1 a record of the linked set
    int16_t id;    // kind 0 with id 0: the no-parent entry
    int32_t extra; // 0, or 100 on sub-items kept by a hierarchic Rebuild

    bool operator==(const CPHierResourceItem& o) const { return kind == o.kind && id == o.id; }
};

// The entry array shared by the sortable and hierarchic indexes. Positions are
// 1-based entry positions.
//
// A look-up of each (kind, id) to its first position answers FindEntry without
// a scan, so that adding n members costs n steps rather than n squared. An
// insertion or removal moves the positions after it, as the array's own
// memmove does; any other change drops the look-up, built again when asked.
class CPHierResourceItemArray : public CPArray_T<CPHierResourceItem> {
public:
    CPHierResourceItemArray() : CPArray_T<CPHierResourceItem>(5) {}

    using CPArray_T<CPHierResourceItem>::FlipItemForWrite;
    using CPArray_T<CPHierResourceItem>::FlipItemAfterRead;
    void FlipItemForWrite(CPHierResourceItem& item, const CPDataFormat* format) override;
    void FlipItemAfterRead(CPHierResourceItem& item, const CPDataFormat* format) override;

    CPHierResourceItem EntryAt(int16_t position) const;
    // Position of the first entry of that kind and id, 0 when none.
    int16_t FindEntry(int16_t kind, ResID id) const;
    // Replaces the whole content.
    void Assign(const std::vector<CPHierResourceItem>& entries);
    std::vector<CPHierResourceItem> Entries() const;

    using CPArray_T<CPHierResourceItem>::InsertItemAt;
    using CPArray_T<CPHierResourceItem>::SetItem;
    using CPArray_T<CPHierResourceItem>::AddItem;
    using CPArray_T<CPHierResourceItem>::ForEach;
    using CPArray_T<CPHierResourceItem>::ForEachInRange;
    using CPArray_T<CPHierResourceItem>::Sort;
    using CPArray_T<CPHierResourceItem>::InsertSorted;
    void InsertItemAt(uint32_t index, const void* item) override;
    void RemoveItemAt(uint32_t index) override;
    void RemoveAllItems() override;
    uint32_t SetCount(uint32_t count) override;
    void AppendItems(uint32_t count, const void* source) override;
    void AppendItemsFlipped(uint32_t count, const void* source, const CPDataFormat* format) override;
    bool AppendArray(const CPArray& other) override;
    void AppendFromBuffer(const void* buffer, uint32_t size) override;
    void AppendFromBufferFlipped(const void* buffer, uint32_t size, const CPDataFormat* format) override;
    void AppendFromHandle(Handle h) override;
    void AppendFromHandleFlipped(Handle h, const CPDataFormat* format) override;
    void SetItem(uint32_t index, const void* item) override;
    void AddItem(const void* item, uint32_t* outIndex = nullptr) override;
    void MoveItem(uint32_t from, uint32_t to) override;
    void SwapItems(uint32_t a, uint32_t b) override;
    bool ForEach(void* context, CPArrayForEachProc function) override;
    bool ForEachInRange(void* context, uint32_t first, uint32_t last, CPArrayForEachProc function) override;
    bool Sort(void* context, CPArrayCompareProc compare) override;
    uint32_t InsertSorted(const void* item, void* context, CPArrayCompareProc compare) override;
    void Read(CPStream& stream, const CPDataFormat* format) override;

private:
    static uint32_t KeyOf(int16_t kind, ResID id) { return uint32_t(uint16_t(kind)) << 16 | uint16_t(id); }
    static uint32_t KeyOf(const CPHierResourceItem& e) { return KeyOf(e.kind, e.id); }
    struct Place {
        uint32_t first; // position of the first entry of that key
        uint32_t count; // entries of that key
    };
    void Forget() { fLookupValid = false; }
    void BuildLookup() const;
    // The entries from position first on moved by delta (+1 or -1).
    void ShiftLookup(uint32_t first, int delta);

    mutable std::unordered_map<uint32_t, Place> fLookup;
    mutable bool fLookupValid = false;
};

class CPSortableResourceIndex : public CPResourceSetIndex, public CPHierResourceItemArray {
public:
    // store: the set that keeps index records (not owned, may be null); key:
    // the id of this index's record there.
    CPSortableResourceIndex(CPResourceSet* owner, CPResourceSet* store, ResID key);
    ~CPSortableResourceIndex() override;

    void LoadOrder() override;
    void SaveOrder() override;
    void Rebuild(CPResourceSet* linkedSet = nullptr) override;
    void Refresh() override;
    int16_t Count() override;
    ResID GetIdAt(int16_t position, bool flag) override;
    int16_t GetPositionOfId(ResID id) override;
    void InsertId(ResID id, ConstStringPtr name, int16_t position, int16_t* outPosition) override;
    void RemoveId(ResID id) override;
    bool ContainsId(ResID id) override { return FindEntry(0, id) != 0; }
    bool CanMove(int16_t from, int16_t to) override;
    void Move(int16_t from, int16_t to) override;
    bool CanSort() override;
    // The entry array's sort stays callable beside the index's own.
    using CPHierResourceItemArray::Sort;
    void Sort() override;

    virtual int16_t CompareKeys(ConstStringPtr nameA, const void* recordA, uint32_t sizeA, ConstStringPtr nameB,
                                const void* recordB, uint32_t sizeB);
    virtual int16_t CompareItems(const CPHierResourceItem& a, const CPHierResourceItem& b);

    CPResourceSet* GetIndexStore() const { return fStore; }
    ResID GetIndexKey() const { return fKey; }

protected:
    // Used by the hierarchic index, which builds and saves itself.
    struct NoBuild {};
    CPSortableResourceIndex(CPResourceSet* owner, CPResourceSet* store, ResID key, NoBuild);
    // Reads the stored entries and rebuilds; the constructors' common part.
    void ReadStoredOrder();
    void SaveOrderNamed(ConstStringPtr name);
    void InsertParent(ResID id, int16_t position, int16_t* outPosition);

    CPResourceSet* fStore; // not owned
    ResID fKey;
    bool fSaveOnDestruction = true;
};

class CPSortableResourceSet : public CPIndexedResourceSet<CPSortableResourceIndex> {
public:
    CPSortableResourceSet(CPResourceStorage* storage, ResType type, CPResourceSet* indexStore, ResID key,
                          int32_t recordSize);

    // The new member is placed right after afterId.
    void InsertResource(ResID afterId, ResID id, StringPtr name, const void* data, int32_t count,
                        int16_t* outPosition = nullptr) override;
};

template <class T>
class CPSortableResourceSet_T : public CPTypedResourceSet<T, CPSortableResourceSet> {
public:
    CPSortableResourceSet_T(CPResourceStorage* storage, ResType type, CPResourceSet* indexStore, ResID key)
        : CPTypedResourceSet<T, CPSortableResourceSet>(storage, type, indexStore, key, int32_t(sizeof(T)))
    {
    }
};
