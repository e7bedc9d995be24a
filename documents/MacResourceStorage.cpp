#include "documents/MacResourceStorage.h"

#include "core/CPException.h"
#include "platform/MacErrors.h"
#include "platform/MacResourceManager.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int16_t kErrorList = 258;
constexpr int16_t kGeneralErrorItem = 1;
constexpr int16_t kMemoryErrorItem = 2;
constexpr int16_t kFileErrorItem = 3;
constexpr int16_t kResourceErrorItem = 4;

ResType TypeOf(CPResourceTypeKey key) { return ResType(key); }

// Makes the storage's file current for one call and the previous one current
// again afterwards, whichever way the call leaves.
class OneFileCall {
public:
    explicit OneFileCall(int32_t refNum) : fManager(MacResourceManager::Shared()), fRefNum(int16_t(refNum))
    {
        fManager.UseResFile(fRefNum);
    }
    MacResourceManager* operator->() { return &fManager; }

    // A lookup that failed: the manager's error as an exception, or the bare
    // code 1 when it reported none.
    [[noreturn]] void ThrowMissing()
    {
        OSErr err = fManager.ResError();
        if (err != kMacNoErr)
            throw CPException(err, kErrorList, kResourceErrorItem);
        CPThrowCode(kCPErrNotFound);
    }

    // Makes one change of the file, then commits it, unless a batch is open
    // whose end commits it. change answers through the manager's error and
    // changes nothing when it fails. Raises when either fails: the file, and
    // what the storage answers, are then as before the call.
    template <typename Change> void Change1(int16_t failureItem, Change change)
    {
        MacResourceFile* file = fManager.GetFile(fRefNum);
        if (file)
            file->BeginBatch();
        change();
        const OSErr err = fManager.ResError();
        const OSErr committed = file ? file->CommitBatch() : kMacNoErr;
        if (err != kMacNoErr)
            throw CPException(err, kErrorList, err == kMacMemFullErr ? kMemoryErrorItem : failureItem);
        ThrowIfFailed(committed);
    }

    static void ThrowIfFailed(OSErr committed)
    {
        if (committed == kMacNoErr)
            return;
        // A map past the format's limits is the resources' fault, not the disk's.
        const int16_t item = committed == kMacMemFullErr    ? kMemoryErrorItem
                             : committed == kMacAddResFailed ? kResourceErrorItem
                                                             : kFileErrorItem;
        throw CPException(committed, kErrorList, item);
    }

private:
    MacCurResFileSaver fSaver;
    MacResourceManager& fManager;
    int16_t fRefNum;
};

} // namespace

CPResourceTypeKey MacResourceStorage::OpenTypeKey(ResType type)
{
    OneFileCall call(fRefNum);
    // A resource of id 0 stands for no resource: drop a stray one (on disk
    // with the next update of the file).
    if (call->Get1Resource(type, 0))
        call->RemoveResource(type, 0);
    return CPResourceTypeKey(type);
}

void MacResourceStorage::CloseTypeKey(CPResourceTypeKey) {}

CPDataFormat MacResourceStorage::GetDataFormat() { return CPMacResourceDataFormat(); }

ResID MacResourceStorage::NewUniqueId(CPResourceTypeKey key)
{
    OneFileCall call(fRefNum);
    ResID id = call->Unique1ID(TypeOf(key));
    // 0 comes only from a file that is not open or a type with no id left:
    // asking again would never end.
    if (id == 0)
        throw CPException(call->ResError() != kMacNoErr ? call->ResError() : kMacAddResFailed, kErrorList,
                          kResourceErrorItem);
    return id;
}

bool MacResourceStorage::HasResource(CPResourceTypeKey key, ResID id)
{
    OneFileCall call(fRefNum);
    return call->Get1Resource(TypeOf(key), id);
}

bool MacResourceStorage::HasNamedResource(CPResourceTypeKey key, ConstStringPtr name)
{
    OneFileCall call(fRefNum);
    return call->Get1NamedResource(TypeOf(key), name);
}

void MacResourceStorage::AddResource(CPResourceTypeKey key, ResID id, const CPDataFormat*, ConstStringPtr name,
                                     const void* data, uint32_t count, int16_t* outCount)
{
    OneFileCall call(fRefNum);
    const ResType type = TypeOf(key);
    if (call->Get1Resource(type, id))
        CPThrowCode(kCPErrAlreadyExists); // would hide the resource already there
    call.Change1(kResourceErrorItem,
                 [&] { call->AddResource({static_cast<const uint8_t*>(data), data ? count : 0}, type, id, name); });
    if (outCount)
        *outCount = call->Count1Resources(type);
}

void MacResourceStorage::DeleteResource(CPResourceTypeKey key, ResID id)
{
    OneFileCall call(fRefNum);
    const ResType type = TypeOf(key);
    if (!call->Get1Resource(type, id))
        throw CPException(call->ResError() != kMacNoErr ? call->ResError() : kMacResNotFound, kErrorList,
                          kGeneralErrorItem);
    call.Change1(kGeneralErrorItem, [&] { call->RemoveResource(type, id); });
}

int16_t MacResourceStorage::CountResources(CPResourceTypeKey key)
{
    OneFileCall call(fRefNum);
    return call->Count1Resources(TypeOf(key));
}

uint32_t MacResourceStorage::GetResourceSize(CPResourceTypeKey key, ResID id)
{
    OneFileCall call(fRefNum);
    MacResourceInfo info;
    if (!call->Get1Resource(TypeOf(key), id, &info))
        call.ThrowMissing();
    return info.size;
}

uint32_t MacResourceStorage::ReadResource(CPResourceTypeKey key, ResID id, CPDataFormat* outFormat, void* buffer,
                                          uint32_t capacity)
{
    OneFileCall call(fRefNum);
    const ResType type = TypeOf(key);
    if (!call->Get1Resource(type, id))
        call.ThrowMissing();
    std::span<const uint8_t> bytes = call->Get1ResourceData(type, id);
    // A capacity of 0xFFFFFFFF asks for the whole record.
    const uint32_t copied = buffer ? uint32_t(std::min<uint64_t>(bytes.size(), capacity)) : 0;
    if (copied > 0)
        std::memcpy(buffer, bytes.data(), copied);
    if (outFormat)
        *outFormat = CPMacResourceDataFormat();
    return copied;
}

StringPtr MacResourceStorage::GetResourceName(CPResourceTypeKey key, ResID id, StringPtr outName)
{
    OneFileCall call(fRefNum);
    MacResourceInfo info;
    if (outName && call->Get1Resource(TypeOf(key), id, &info))
        CPCopyPString(info.name, outName);
    return outName;
}

ResID MacResourceStorage::GetIdOfName(CPResourceTypeKey key, ConstStringPtr name)
{
    OneFileCall call(fRefNum);
    MacResourceInfo info;
    if (!call->Get1NamedResource(TypeOf(key), name, &info))
        call.ThrowMissing();
    return info.id;
}

ResID MacResourceStorage::GetIdAtIndex(CPResourceTypeKey key, int32_t index)
{
    OneFileCall call(fRefNum);
    MacResourceInfo info;
    if (!call->Get1IndResource(TypeOf(key), index, &info) || info.id == 0)
        throw CPException(kCPErrNotFound, kErrorList, kGeneralErrorItem);
    return info.id;
}

void MacResourceStorage::WriteResourceData(CPResourceTypeKey key, ResID id, const CPDataFormat*, const void* data,
                                           uint32_t count)
{
    OneFileCall call(fRefNum);
    const ResType type = TypeOf(key);
    if (!call->Get1Resource(type, id))
        call.ThrowMissing();
    // The same bytes again change nothing: the file is not rewritten for them.
    const std::span<const uint8_t> stored = call->Get1ResourceData(type, id);
    if (stored.size() == (data ? count : 0) && (count == 0 || !data || std::memcmp(stored.data(), data, count) == 0))
        return;
    // The new block is complete before it replaces the old one: a failed
    // resize leaves the record as it was and copies nothing.
    call.Change1(kResourceErrorItem,
                 [&] { call->SetResourceData(type, id, {static_cast<const uint8_t*>(data), data ? count : 0}); });
}

void MacResourceStorage::SetResourceName(CPResourceTypeKey key, ResID id, ConstStringPtr name)
{
    OneFileCall call(fRefNum);
    const ResType type = TypeOf(key);
    MacResourceInfo info;
    if (!call->Get1Resource(type, id, &info))
        call.ThrowMissing();
    const uint8_t length = name ? name[0] : 0;
    if (info.name[0] == length && (length == 0 || std::memcmp(info.name + 1, name + 1, length) == 0))
        return;
    // On disk when the call returns, as every other change.
    call.Change1(kResourceErrorItem, [&] { call->SetResInfo(type, id, name); });
}

void MacResourceStorage::BeginBatch()
{
    if (MacResourceFile* file = MacResourceManager::Shared().GetFile(int16_t(fRefNum)))
        file->BeginBatch();
}

void MacResourceStorage::CommitBatch()
{
    // A file closed before the end of its batch has dropped the batch's changes.
    MacResourceFile* file = MacResourceManager::Shared().GetFile(int16_t(fRefNum));
    OneFileCall::ThrowIfFailed(file ? file->CommitBatch() : kMacResFNotFound);
}

void MacResourceStorage::AbortBatch() noexcept
{
    if (MacResourceFile* file = MacResourceManager::Shared().GetFile(int16_t(fRefNum)))
        file->AbortBatch();
}
