// The order of a resource set's members, and the sub-items that a linked set
// contributes to them. The base answers as an index that orders nothing.
#pragma once

#include "core/CPTypes.h"

class CPResourceSet;

class CPResourceSetIndex {
public:
    explicit CPResourceSetIndex(CPResourceSet* owner) : fOwner(owner) {}
    virtual ~CPResourceSetIndex() = default;

    CPResourceSetIndex(const CPResourceSetIndex&) = delete;
    CPResourceSetIndex& operator=(const CPResourceSetIndex&) = delete;

    virtual void LoadOrder() {}
    virtual void SaveOrder() {}
    virtual void Rebuild(CPResourceSet* linkedSet = nullptr);
    virtual void Refresh() {}
    virtual int16_t Count() { return 0; }
    virtual ResID GetIdAt(int16_t position, bool flag);
    virtual int16_t GetPositionOfId(ResID id);
    // position 0 lets the index choose; outPosition may be null.
    virtual void InsertId(ResID id, ConstStringPtr name, int16_t position, int16_t* outPosition);
    virtual void RemoveId(ResID id);
    virtual bool CanMove(int16_t from, int16_t to);
    virtual void Move(int16_t from, int16_t to);
    virtual bool CanSort() { return false; }
    virtual void Sort() {}
    virtual int16_t CountSubItems(ResID memberId);
    virtual ResID GetSubItemAt(ResID memberId, int16_t position);
    virtual bool GetSubItemPosition(ResID memberId, ResID subItemId, int16_t& outPosition);
    virtual bool FindParentOfSubItem(ResID subItemId, ResID& outMemberId);
    virtual bool FindPositionInParent(ResID subItemId, int16_t& outPosition);
    virtual int16_t CountEntries(bool withSubItems);
    virtual int16_t GetEntryOfId(ResID memberId, bool withSubItems);
    virtual ResID GetIdAtEntry(int16_t entry, bool withSubItems, bool& outIsSubItem);
    virtual bool FindSubItemEntry(ResID subItemId, int16_t& outEntry);

    // Whether InsertId would find the id already there (a member entry).
    virtual bool ContainsId(ResID) { return false; }

    CPResourceSet* GetOwner() const { return fOwner; }

protected:
    CPResourceSet* fOwner; // not owned

private:
    bool FindSubItem(ResID subItemId, ResID& outMemberId, int16_t& outPosition);
};
