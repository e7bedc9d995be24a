/*
 * Supplies the default behaviour of a storage, the holder that keeps a batch open for a scope, and
 * a storage that passes its calls on to another. The holder begins a batch when built and ends it
 * exactly once, by Commit or else by its destructor. The forwarding storage keeps no state but its
 * target, so keys, ids and batches are the target's own.
 */
#include "storage/CPResourceStorage.h"

CPResourceStorage::~CPResourceStorage() = default;

// The other operations receive the key and not the type, so a storage holding several types has to
// override this to tell them apart.
CPResourceTypeKey CPResourceStorage::OpenTypeKey(ResType) { return 0; }

void CPResourceStorage::CloseTypeKey(CPResourceTypeKey) {}

CPDataFormat CPResourceStorage::GetDataFormat() { return CPNativeDataFormat(); }

void CPResourceStorage::BeginBatch() {}
void CPResourceStorage::CommitBatch() {}
void CPResourceStorage::AbortBatch() noexcept {}

// If BeginBatch raises, the holder was never built and its destructor does not run, so no batch is
// abandoned that had not begun.
CPResourceBatch::CPResourceBatch(CPResourceStorage* storage) : fStorage(storage)
{
    if (fStorage)
        fStorage->BeginBatch();
}

CPResourceBatch::~CPResourceBatch()
{
    // Reached with a storage only when Commit was not called. This may run while a raise is
    // unwinding, which is why AbortBatch must not raise.
    if (fStorage)
        fStorage->AbortBatch();
}

void CPResourceBatch::Commit()
{
    // Ended whatever the commit answers: a failed commit has undone the batch.
    CPResourceStorage* storage = fStorage;
    // Cleared before the call, as a raise from CommitBatch runs the destructor, which would
    // otherwise abort a batch that has ended. It also makes a second Commit do nothing.
    fStorage = nullptr;
    if (storage)
        storage->CommitBatch();
}

// The key is the target's. An override that hands out other keys must translate them in each
// operation that takes one.
CPResourceTypeKey CPResourceStoragePatcher::OpenTypeKey(ResType type) { return fTarget->OpenTypeKey(type); }

void CPResourceStoragePatcher::CloseTypeKey(CPResourceTypeKey key) { fTarget->CloseTypeKey(key); }

CPDataFormat CPResourceStoragePatcher::GetDataFormat() { return fTarget->GetDataFormat(); }

ResID CPResourceStoragePatcher::NewUniqueId(CPResourceTypeKey key) { return fTarget->NewUniqueId(key); }

bool CPResourceStoragePatcher::HasResource(CPResourceTypeKey key, ResID id) { return fTarget->HasResource(key, id); }

bool CPResourceStoragePatcher::HasNamedResource(CPResourceTypeKey key, ConstStringPtr name)
{
    return fTarget->HasNamedResource(key, name);
}

void CPResourceStoragePatcher::AddResource(CPResourceTypeKey key, ResID id, const CPDataFormat* format,
                                           ConstStringPtr name, const void* data, uint32_t count, int16_t* outCount)
{
    fTarget->AddResource(key, id, format, name, data, count, outCount);
}

void CPResourceStoragePatcher::DeleteResource(CPResourceTypeKey key, ResID id) { fTarget->DeleteResource(key, id); }

int16_t CPResourceStoragePatcher::CountResources(CPResourceTypeKey key) { return fTarget->CountResources(key); }

uint32_t CPResourceStoragePatcher::GetResourceSize(CPResourceTypeKey key, ResID id)
{
    return fTarget->GetResourceSize(key, id);
}

uint32_t CPResourceStoragePatcher::ReadResource(CPResourceTypeKey key, ResID id, CPDataFormat* outFormat,
                                                void* buffer, uint32_t capacity)
{
    return fTarget->ReadResource(key, id, outFormat, buffer, capacity);
}

StringPtr CPResourceStoragePatcher::GetResourceName(CPResourceTypeKey key, ResID id, StringPtr outName)
{
    return fTarget->GetResourceName(key, id, outName);
}

ResID CPResourceStoragePatcher::GetIdOfName(CPResourceTypeKey key, ConstStringPtr name)
{
    return fTarget->GetIdOfName(key, name);
}

ResID CPResourceStoragePatcher::GetIdAtIndex(CPResourceTypeKey key, int32_t index)
{
    return fTarget->GetIdAtIndex(key, index);
}

// Record data enters the target here and through AddResource, so a derived class that alters data
// on its way in has both to override.
void CPResourceStoragePatcher::WriteResourceData(CPResourceTypeKey key, ResID id, const CPDataFormat* format,
                                                 const void* data, uint32_t count)
{
    fTarget->WriteResourceData(key, id, format, data, count);
}

void CPResourceStoragePatcher::SetResourceName(CPResourceTypeKey key, ResID id, ConstStringPtr name)
{
    fTarget->SetResourceName(key, id, name);
}

// Without these three the empty base versions would apply, and changes grouped on the patcher
// would reach the target one by one.
void CPResourceStoragePatcher::BeginBatch() { fTarget->BeginBatch(); }
void CPResourceStoragePatcher::CommitBatch() { fTarget->CommitBatch(); }
void CPResourceStoragePatcher::AbortBatch() noexcept { fTarget->AbortBatch(); }
