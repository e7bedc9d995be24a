// A two-level order: every member of the set is followed by the records of a
// linked set that belong to it; the records that belong to no member come
// last, under the no-parent entry. Kept in the document's index store.
#pragma once

#include "storage/CPSortableResourceIndex.h"

class CPHierarchicResourceIndex : public CPSortableResourceIndex {
public:
    CPHierarchicResourceIndex(CPResourceSet* owner, CPResourceSet* store, ResID key);
    ~CPHierarchicResourceIndex() override;

    void SaveOrder() override;
    void Rebuild(CPResourceSet* linkedSet = nullptr) override;
    void Refresh() override;
    int16_t Count() override;
    ResID GetIdAt(int16_t position, bool flag) override;
    int16_t GetPositionOfId(ResID id) override;
    bool CanSort() override;
    int16_t CountSubItems(ResID memberId) override;
    ResID GetSubItemAt(ResID memberId, int16_t position) override;
    bool GetSubItemPosition(ResID memberId, ResID subItemId, int16_t& outPosition) override;
    int16_t CountEntries(bool withSubItems) override;
    int16_t GetEntryOfId(ResID memberId, bool withSubItems) override;
    ResID GetIdAtEntry(int16_t entry, bool withSubItems, bool& outIsSubItem) override;
    bool FindSubItemEntry(ResID subItemId, int16_t& outEntry) override;

private:
    int16_t ParentEntry(ResID memberId); // bare code 1 when absent

    Str255 fLabel; // the owner's items label when the index was built
};

class CPHierarchicResourceSet : public CPIndexedResourceSet<CPHierarchicResourceIndex> {
public:
    CPHierarchicResourceSet(CPResourceStorage* storage, ResType type, CPResourceSet* indexStore, ResID key,
                            int32_t recordSize);

    // The new member is placed after afterId and its sub-items.
    void InsertResource(ResID afterId, ResID id, StringPtr name, const void* data, int32_t count,
                        int16_t* outPosition = nullptr) override;
};

template <class T>
class CPHierResourceSet_T : public CPTypedResourceSet<T, CPHierarchicResourceSet> {
public:
    CPHierResourceSet_T(CPResourceStorage* storage, ResType type, CPResourceSet* indexStore, ResID key)
        : CPTypedResourceSet<T, CPHierarchicResourceSet>(storage, type, indexStore, key, int32_t(sizeof(T)))
    {
    }
};
