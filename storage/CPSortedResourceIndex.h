// Members listed in ascending order of their names, computed from the names
// and never stored.
#pragma once

#include "core/CPArray.h"
#include "storage/CPResourceSet_T.h"
#include "storage/CPResourceSetIndex.h"

class CPSortedResourceIndex : public CPResourceSetIndex, public CPArray_T<short> {
public:
    // Builds the order from the set's names and attaches itself to the set.
    explicit CPSortedResourceIndex(CPResourceSet* owner);
    ~CPSortedResourceIndex() override;

    void Rebuild(CPResourceSet* linkedSet = nullptr) override;
    void Refresh() override;
    int16_t Count() override;
    ResID GetIdAt(int16_t position, bool flag) override;
    int16_t GetPositionOfId(ResID id) override;
    // Placed after every entry whose name does not sort after the new one.
    void InsertId(ResID id, ConstStringPtr name, int16_t position, int16_t* outPosition) override;
    void RemoveId(ResID id) override;
    bool ContainsId(ResID id) override { return FindEntry(id) != 0; }

    virtual int16_t CompareKeys(ConstStringPtr nameA, ConstStringPtr nameB);

    // A record was renamed: its entry stays where it is (until the next
    // Rebuild), which may leave the entries out of name order.
    void NoteRenamed(ResID id);

private:
    int16_t FindEntry(ResID id);
    ResID EntryAt(int16_t position);

    // While the entries are in name order, insertion is a binary search.
    bool fInOrder = true;
};

class CPSortedResourceSet : public CPIndexedResourceSet<CPSortedResourceIndex> {
public:
    CPSortedResourceSet(CPResourceStorage* storage, ResType type, int32_t recordSize);

    void SetResourceName(ResID id, StringPtr name) override;
};

template <class T>
class CPSortedResourceSet_T : public CPTypedResourceSet<T, CPSortedResourceSet> {
public:
    CPSortedResourceSet_T(CPResourceStorage* storage, ResType type)
        : CPTypedResourceSet<T, CPSortedResourceSet>(storage, type, int32_t(sizeof(T)))
    {
    }
};
