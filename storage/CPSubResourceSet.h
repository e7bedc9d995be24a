// A filtered view of another resource set: only the source records that pass
// a membership test, in the source's order. Reads and writes act on the
// source; counts, lookups and positions act on the members. The view follows
// the source's 'RSRC' messages and tells its own listeners what changed.
#pragma once

#include "core/CPArray.h"
#include "core/CPBroadcaster.h"
#include "storage/CPResourceSet_T.h"

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class CPSubResourceSetFilter {
public:
    virtual ~CPSubResourceSetFilter() = default;
    // record: the source record in host form.
    virtual bool IsMember(ConstStringPtr name, const void* record, uint32_t size) = 0;
};

// The stored record as a whole T: a shorter record (an older layout) is
// padded with zeros, a longer one cut.
template <class T>
T CPWholeRecord(const void* record, uint32_t size)
{
    T whole;
    std::memset(&whole, 0, sizeof(T));
    std::memcpy(&whole, record, size < sizeof(T) ? size : sizeof(T));
    return whole;
}

template <class T>
class CPSubResourceSetFilter_T : public CPSubResourceSetFilter {
public:
    bool IsMember(ConstStringPtr name, const void* record, uint32_t size) override
    {
        return IsMemberRecord(name, CPWholeRecord<T>(record, size));
    }
    virtual bool IsMemberRecord(ConstStringPtr name, const T& record) = 0;
};

struct CPSubResourceItem {
    ResID id;
    int16_t secondKey; // position in the source when the list was built
};

// The ids of the source records that pass the filter, built on first use.
class CPSubResourceSetArray : public CPArray_T<CPSubResourceItem> {
public:
    CPSubResourceSetArray(CPResourceSet* source, CPSubResourceSetFilter* filter);

    void Update();
    void Invalidate() { fBuilt = false; }
    void Rebuild();
    bool IsBuilt() const { return fBuilt; }

    bool FindPosition(ResID id, int16_t& outPosition, int16_t& outSourcePosition);
    bool FindPositionBySecondKey(int16_t sourcePosition, int16_t& outPosition);
    // Compared ignoring case and accents.
    bool ContainsName(ConstStringPtr name);
    ResID GetIdOfName(ConstStringPtr name);
    ResID GetIdAt(int16_t position);
    StringPtr GetNameAt(int16_t position, StringPtr outName);
    int16_t GetPositionOfId(ResID id);
    int16_t Count();

    // Membership as the view last told its listeners, kept across
    // invalidations so that a change can tell whether the record was a member.
    bool WasMember(ResID id);
    void NoteMember(ResID id, bool member);
    // The view position a known member had; 0 when unknown.
    int16_t FormerPosition(ResID id);

private:
    CPResourceSet* fSource;           // not owned
    CPSubResourceSetFilter* fFilter;  // not owned
    bool fBuilt;
    // Read once per build: positions by id and by source position, member names.
    std::unordered_map<ResID, int16_t> fById;
    std::unordered_map<int16_t, int16_t> fBySecondKey;
    std::vector<std::string> fNames;
    std::unordered_set<ResID> fKnown;
    bool fKnownValid = false;
};

class CPSubResourceSet : public CPResourceSet, public CPSubResourceSetFilter, public CPListener {
public:
    explicit CPSubResourceSet(CPResourceSet* source);
    ~CPSubResourceSet() override;

    CPResourceSet* GetSource() const { return fSource; }
    CPSubResourceSetArray& GetMembers() { return fMembers; }

    virtual bool IsMemberId(ResID id);
    bool IsMember(ConstStringPtr name, const void* record, uint32_t size) override = 0;
    void ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t subCode, void* data) override;

    // Answered by the view itself.
    void SetRecordSize(int32_t size) override;
    int32_t GetRecordSize() override;
    void SetDirty(bool dirty) override;
    bool IsDirty() override;
    int16_t CountResources() override;
    bool HasResource(ResID id) override;
    bool HasNamedResource(ConstStringPtr name) override;
    void AddResource(ResID id, StringPtr name, const void* data, int32_t count,
                     int16_t* outPosition = nullptr) override;
    void StoreNewResource(ResID id, const CPDataFormat& format, StringPtr name, const void* data, int32_t count,
                          int16_t* outPosition) override;
    void InsertResource(ResID afterId, ResID id, StringPtr name, const void* data, int32_t count,
                        int16_t* outPosition = nullptr) override;
    void DeleteResourceAt(ResID id, int16_t position) override;
    void DeleteResource(ResID id) override;
    ResID GetIdOfName(ConstStringPtr name) override;
    ResID GetIdAtIndex(int16_t position, bool useIndex = true) override;
    StringPtr GetNameAtIndex(int16_t position, StringPtr outName) override;
    int16_t GetIndexOfId(ResID id) override;
    bool AddResourceWithDialog(ResID& outId, StringPtr name, int16_t* outPosition = nullptr) override;
    bool EditResourceWithDialog(ResID id, StringPtr outName, int16_t* outPosition = nullptr) override;
    bool DuplicateResource(ResID id, StringPtr name, bool dialog, ResID& outNewId,
                           int16_t* outPosition = nullptr) override;

    // Handed to the source unchanged.
    void WriteToStream(CPStream& stream, const CPDataFormat* format) override;
    void ReadFromStream(CPStream& stream, const CPDataFormat* format) override;
    ResType GetType() override;
    CPResourceStorage* GetStorage() override;
    CPResourceTypeKey GetTypeKey() override;
    StringPtr GetItemsLabel(StringPtr outLabel) override;
    StringPtr GetUndefinedLabel(StringPtr outLabel) override;
    ResID NewUniqueId() override;
    bool WantsUniqueNames() override;
    void MakeUniqueName(StringPtr name) override;
    uint32_t GetRecordSizeOrZero() override;
    void InitRecord(ResID id, void* record) override;
    CPDataFormat GetDataFormat() override;
    bool CanAdd() override;
    StringPtr GetDefaultName(StringPtr outName) override;
    bool CanDeleteHook() override;
    bool CanDelete(ResID id) override;
    uint32_t GetResourceSize(ResID id) override;
    uint32_t ReadResource(ResID id, void* buffer, int32_t count) override;
    uint32_t ReadResourceRaw(ResID id, CPDataFormat& outFormat, void* buffer, int32_t count) override;
    StringPtr GetResourceName(ResID id, StringPtr outName) override;
    bool GetResourceColor(ResID id, CPRGBColor& outColor) override;
    bool IsEditable() override;
    void WriteResource(ResID id, const void* data, int32_t count) override;
    void WriteResourceRaw(ResID id, const CPDataFormat& format, const void* data, int32_t count) override;
    void SetResourceName(ResID id, StringPtr name) override;
    void ConvertToFormat(ResID id, void* record, int32_t count, const CPDataFormat& format) override;
    void ConvertFromFormat(ResID id, void* record, int32_t count, const CPDataFormat& format) override;
    void BroadcastBeginChanges() override;
    void BroadcastEndChanges() override;
    void CopyResourceTo(ResID id, CPResourceSet& target) override;
    void CopyAllTo(CPResourceSet& target, bool broadcasting) override;
    bool TryReadResource(ResID id, void* buffer, int32_t count) override;
    bool TryReadResourceToHandle(ResID id, Handle& handle) override;
    void SetResource(ResID id, ConstStringPtr name, const void* data, int32_t count) override;
    void SetResourceFromHandle(ResID id, ConstStringPtr name, Handle handle) override;
    bool ReadArrayResource(ResID id, CPArray& array) override;
    void WriteArrayResource(ResID id, ConstStringPtr name, CPArray& array) override;
    bool CanMoveResource(int16_t from, int16_t to) override;
    void BroadcastIndexBegin() override;
    void BroadcastIndexEnd() override;
    void MoveResource(int16_t from, int16_t to) override;
    bool CanSortIndex() override;
    void SortIndex() override;
    int16_t CompareNames(ConstStringPtr nameA, const void* dataA, uint32_t sizeA, ConstStringPtr nameB,
                         const void* dataB, uint32_t sizeB) override;
    bool RunEditDialog(StringPtr name, void* record, uint32_t count) override;
    bool ImportsByPosition() override;
    bool HasLinkedSet() override;
    CPResourceSet* GetLinkedSet() override;
    int16_t CountSubItems(ResID id) override;
    ResID GetSubItemAt(ResID id, int16_t position) override;
    bool GetSubItemPosition(ResID parentId, ResID id, int16_t& outPosition) override;
    bool MoveEntryAfter(ResID subItemId, ResID targetId) override;
    bool FindParentOfSubItem(ResID id, ResID& outParentId) override;
    bool FindPositionInParent(ResID id, int16_t& outPosition) override;
    int16_t CountEntries(bool withSubItems) override;
    ResID GetIdAtEntry(int16_t entry, bool withSubItems, bool& outIsSubItem) override;
    int16_t GetEntryOfId(ResID id, bool withSubItems) override;
    bool FindSubItemEntry(ResID id, int16_t& outEntry) override;

private:
    void Broadcast(int32_t subCode, void* data) { BroadcastMessage(kCPResourceMessage, subCode, data); }
    // Reaction to a written or renamed source record.
    void ReactToChange(ResID id, int32_t subCode);

    CPResourceSet* fSource; // not owned
    CPSubResourceSetArray fMembers;
    // Taken when the source announces a delete, used when it reports it.
    ResID fDeletingId = 0;
    int16_t fDeletingPosition = 0;
};

// Typed view: the membership test receives the record as a T.
template <class T>
class CPSubResourceSet_T : public CPTypedResourceSet<T, CPSubResourceSet> {
public:
    explicit CPSubResourceSet_T(CPResourceSet* source) : CPTypedResourceSet<T, CPSubResourceSet>(source) {}

    bool IsMember(ConstStringPtr name, const void* record, uint32_t size) override
    {
        return IsMemberRecord(name, CPWholeRecord<T>(record, size));
    }
    virtual bool IsMemberRecord(ConstStringPtr name, const T& record) = 0;
    // A member is edited, added and copied with its source's dialog.
    bool RunRecordEditDialog(StringPtr name, T& record) override
    {
        return this->GetSource()->RunEditDialog(name, &record, uint32_t(sizeof(T)));
    }
};
