// The collection of all records of one resource type in one resource storage:
// conversion to the storage's data format, unique names, an optional index
// and linked set, and an 'RSRC' message for every change.
#pragma once

#include "core/CPBroadcaster.h"
#include "core/CPDataFormat.h"
#include "core/CPPersistent.h"
#include "core/CPTypes.h"
#include "storage/CPResourceStorage.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CPArray;
class CPResourceSetIndex;
class CPStream;
struct CPRGBColor;

#include "core/CPHandle.h"

// Message class of every resource set and its sub-codes.
constexpr OSType kCPResourceMessage = CPFourCC("RSRC");
enum : int32_t {
    kRsrcMsgRebuilt = 1,
    kRsrcMsgBeginChanges = 2,
    kRsrcMsgEndChanges = 3,
    kRsrcMsgAdded = 4,        // data: the 16-bit id
    kRsrcMsgWritten = 5,      // data: the 16-bit id
    kRsrcMsgRenamed = 6,      // data: the 16-bit id
    kRsrcMsgWillDelete = 7,   // data: the 16-bit id, still present
    kRsrcMsgDeleted = 8,      // data: CPRsrcDeletedInfo
    kRsrcMsgIndexBegin = 9,
    kRsrcMsgIndexEnd = 10,
    kRsrcMsgMoved = 11,       // data: CPRsrcMovedInfo
    kRsrcMsgSorted = 12,
};

struct CPRsrcDeletedInfo {
    int16_t position; // former position
    ResID id;
};

struct CPRsrcMovedInfo {
    int16_t from;
    int16_t to;
};

class CPResourceSet : public CPPersistent, public CPBroadcaster {
public:
    // recordSize -1 means records of variable size.
    CPResourceSet(CPResourceStorage* storage, ResType type, int32_t recordSize);
    ~CPResourceSet() override;

    CPResourceSet(const CPResourceSet&) = delete;
    CPResourceSet& operator=(const CPResourceSet&) = delete;

    // Persisted image of the whole set (CPReadSetImage, CPWriteSetImage).
    void ReadFromStream(CPStream& stream, const CPDataFormat* format) override;
    void WriteToStream(CPStream& stream, const CPDataFormat* format) override;

    virtual ResType GetType();
    virtual CPResourceStorage* GetStorage();
    virtual CPResourceTypeKey GetTypeKey();
    virtual void SetRecordSize(int32_t size);
    virtual int32_t GetRecordSize();
    virtual void SetDirty(bool dirty);
    virtual bool IsDirty();
    // The out buffers of labels and names hold 256 bytes.
    virtual StringPtr GetItemsLabel(StringPtr outLabel);
    virtual int16_t CountResources();
    virtual StringPtr GetUndefinedLabel(StringPtr outLabel);
    virtual ResID NewUniqueId();
    virtual bool WantsUniqueNames();
    virtual void MakeUniqueName(StringPtr name);
    virtual uint32_t GetRecordSizeOrZero();
    virtual void InitRecord(ResID id, void* record);
    virtual CPDataFormat GetDataFormat();
    virtual bool HasResource(ResID id);
    virtual bool HasNamedResource(ConstStringPtr name);
    virtual bool CanAdd();
    virtual StringPtr GetDefaultName(StringPtr outName);
    // name is a 256-byte buffer that receives the final (unique) name;
    // count -1 stands for the record size.
    virtual void AddResource(ResID id, StringPtr name, const void* data, int32_t count,
                             int16_t* outPosition = nullptr);
    virtual void StoreNewResource(ResID id, const CPDataFormat& format, StringPtr name,
                                  const void* data, int32_t count, int16_t* outPosition);
    virtual void InsertResource(ResID afterId, ResID id, StringPtr name, const void* data,
                                int32_t count, int16_t* outPosition = nullptr);
    virtual bool CanDeleteHook();
    virtual bool CanDelete(ResID id);
    virtual void DeleteResourceAt(ResID id, int16_t position);
    virtual void DeleteResource(ResID id);
    virtual uint32_t GetResourceSize(ResID id);
    virtual uint32_t ReadResource(ResID id, void* buffer, int32_t count);
    virtual uint32_t ReadResourceRaw(ResID id, CPDataFormat& outFormat, void* buffer, int32_t count);
    // Every stored byte, whatever record size the set keeps in memory (a
    // record stored in another form may be longer), in the stored format.
    std::vector<unsigned char> ReadStoredResource(ResID id, CPDataFormat& outFormat);
    virtual StringPtr GetResourceName(ResID id, StringPtr outName);
    virtual ResID GetIdOfName(ConstStringPtr name);
    virtual bool GetResourceColor(ResID id, CPRGBColor& outColor);
    virtual bool IsEditable();
    virtual void WriteResource(ResID id, const void* data, int32_t count);
    virtual void WriteResourceRaw(ResID id, const CPDataFormat& format, const void* data, int32_t count);
    // name is a 256-byte buffer; it may be made unique.
    virtual void SetResourceName(ResID id, StringPtr name);
    // In place, host form to the format and back; the base converts nothing.
    virtual void ConvertToFormat(ResID id, void* record, int32_t count, const CPDataFormat& format);
    virtual void ConvertFromFormat(ResID id, void* record, int32_t count, const CPDataFormat& format);
    virtual void BroadcastBeginChanges();
    virtual void BroadcastEndChanges();
    // Runs many changes as one: between 'RSRC' 2 and 3 and inside one batch
    // of the storage, committed once at the end. When they or the commit
    // fail, the storage and the order are as before and the failure is raised.
    // Imports, copies and repairs go through here. Without broadcast, the
    // members' own messages go out but not 'RSRC' 2 and 3 (one record's
    // changes, which need no listener to read every member again).
    void RunChanges(const std::function<void()>& changes, bool broadcast = true);
    virtual void CopyResourceTo(ResID id, CPResourceSet& target);
    // CPCopySetTo: a failure on either side reaches the caller.
    virtual void CopyAllTo(CPResourceSet& target, bool broadcasting);
    virtual void MergeInto(CPResourceSet& target, bool both, bool replace);
    // The tentative reads answer false on any failure.
    virtual bool TryReadResource(ResID id, void* buffer, int32_t count);
    virtual bool TryReadNamedResource(ConstStringPtr name, ResID& outId, void* buffer, int32_t count);
    virtual bool TryReadResourceToHandle(ResID id, Handle& handle);
    // Writes when the id exists, adds otherwise; failures reach the caller.
    virtual void SetResource(ResID id, ConstStringPtr name, const void* data, int32_t count);
    virtual void SetResourceFromHandle(ResID id, ConstStringPtr name, Handle handle);
    virtual bool ReadArrayResource(ResID id, CPArray& array);
    virtual void WriteArrayResource(ResID id, ConstStringPtr name, CPArray& array);
    virtual ResID GetIdAtIndex(int16_t position, bool useIndex = true);
    virtual StringPtr GetNameAtIndex(int16_t position, StringPtr outName);
    virtual int16_t GetIndexOfId(ResID id);
    virtual bool CanMoveResource(int16_t from, int16_t to);
    virtual void BroadcastIndexBegin();
    virtual void BroadcastIndexEnd();
    // A move, a sort or a member put at a place of its own writes the order at once (SaveIndexOrder).
    virtual void MoveResource(int16_t from, int16_t to);
    virtual bool CanSortIndex();
    virtual void SortIndex();
    virtual bool IsSortedByName();
    virtual int16_t CompareNames(ConstStringPtr nameA, const void* dataA, uint32_t sizeA,
                                 ConstStringPtr nameB, const void* dataB, uint32_t sizeB);
    // Editor of one record; the base has none.
    virtual bool RunEditDialog(StringPtr name, void* record, uint32_t count);
    virtual bool AddResourceWithDialog(ResID& outId, StringPtr name, int16_t* outPosition = nullptr);
    virtual bool EditResourceWithDialog(ResID id, StringPtr outName, int16_t* outPosition = nullptr);
    virtual bool DuplicateResource(ResID id, StringPtr name, bool dialog, ResID& outNewId,
                                   int16_t* outPosition = nullptr);
    virtual bool ImportsByPosition();
    virtual void SetIndex(CPResourceSetIndex* index);
    virtual CPResourceSetIndex* GetIndex();
    virtual void LoadIndexOrder();
    virtual void SaveIndexOrder();
    virtual void RefreshIndex();
    // While held (holds nest), the set's messages are kept instead of sent;
    // the last release sends them in their order (tell) or drops them, so
    // that changes a batch of the storage may still undo reach no listener
    // before the batch is kept.
    void HoldMessages();
    void ReleaseMessages(bool tell);
    virtual void SetLinkedSet(CPResourceSet* linkedSet);
    virtual bool HasLinkedSet();
    virtual CPResourceSet* GetLinkedSet();
    virtual int16_t CountSubItems(ResID id);
    virtual ResID GetSubItemAt(ResID id, int16_t position);
    virtual bool GetSubItemPosition(ResID parentId, ResID id, int16_t& outPosition);
    virtual bool MoveEntryAfter(ResID subItemId, ResID targetId);
    virtual bool FindParentOfSubItem(ResID id, ResID& outParentId);
    virtual bool FindPositionInParent(ResID id, int16_t& outPosition);
    virtual int16_t CountEntries(bool withSubItems);
    virtual ResID GetIdAtEntry(int16_t entry, bool withSubItems, bool& outIsSubItem);
    virtual int16_t GetEntryOfId(ResID id, bool withSubItems);
    virtual bool FindSubItemEntry(ResID id, int16_t& outEntry);
    virtual void ReadRecordFromStream(CPStream& stream, ResID id, StringPtr name, uint32_t count,
                                      const CPDataFormat* format);
    virtual void WriteRecordToStream(CPStream& stream, ResID id, const CPDataFormat* format);

protected:
    // Adds as AddResource, asking the index to place the new entry at indexPosition.
    void AddResourceAt(int16_t indexPosition, ResID id, StringPtr name, const void* data, int32_t count,
                       int16_t* outPosition);
    // The format of the next add or write, and whether records must be converted.
    CPDataFormat StorageFormat(bool& foreign);
    // Whether a member other than id holds name (a storage may compare names loosely).
    bool IsNameHeldByOther(ResID id, ConstStringPtr name);
    // The first numbered form of name that no record other than id holds.
    void MakeUniqueNameFor(ResID id, StringPtr name);
    // hinted: numbers known taken since the last call for the same name are
    // not tried again (names given one after another cost one lookup each).
    void MakeNumberedName(StringPtr name, const std::function<bool(ConstStringPtr)>& taken, bool hinted = false);
    void MergeMembersInto(CPResourceSet& target, bool both, bool replace);

    CPResourceStorage* fStorage;      // not owned
    CPResourceSetIndex* fIndex;       // not owned
    CPResourceSet* fLinkedSet;        // not owned
    CPResourceTypeKey fTypeKey;
    ResType fType;
    int32_t fRecordSize;
    bool fDirty;
    int16_t fInsertPosition = 0; // index position of the add in progress, 0 when the index chooses
    // The last numbered name given, while no name has been let go since.
    struct NumberHint {
        std::string base;
        int number = 0;
        uint32_t freed = 0;
    } fNumberHint;
    uint32_t fNamesFreed = 0;

private:
    // Sends a message of the set, or keeps it (its data's bytes) while held.
    void Tell(int32_t subCode, const void* data, size_t size);
    int fHoldDepth = 0;
    struct HeldMessage {
        int32_t subCode;
        bool hasData;
        std::vector<unsigned char> data;
    };
    std::vector<HeldMessage> fHeld;
};
