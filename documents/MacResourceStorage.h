// The storage of the records of account, group and company documents: one
// resource a record in an open resource file, reached through the resource
// manager. The storage neither opens nor closes its file; its owner does.
// Every add, data write, rename and delete is on disk when the call returns,
// or, inside a batch, with the batch's one commit. The batch is the open
// file's: storages on one file share it.
#pragma once

#include "storage/CPResourceStorage.h"

class MacResourceStorage : public CPResourceStorage {
public:
    // refNum 0: a placeholder until the owner has opened the file.
    explicit MacResourceStorage(int32_t refNum = 0) : fRefNum(refNum) {}

    void SetRefNum(int32_t refNum) { fRefNum = refNum; }
    int32_t GetRefNum() const { return fRefNum; }

    CPResourceTypeKey OpenTypeKey(ResType type) override;
    void CloseTypeKey(CPResourceTypeKey key) override;
    CPDataFormat GetDataFormat() override;
    ResID NewUniqueId(CPResourceTypeKey key) override;
    bool HasResource(CPResourceTypeKey key, ResID id) override;
    bool HasNamedResource(CPResourceTypeKey key, ConstStringPtr name) override;
    void AddResource(CPResourceTypeKey key, ResID id, const CPDataFormat* format, ConstStringPtr name,
                     const void* data, uint32_t count, int16_t* outCount = nullptr) override;
    void DeleteResource(CPResourceTypeKey key, ResID id) override;
    int16_t CountResources(CPResourceTypeKey key) override;
    uint32_t GetResourceSize(CPResourceTypeKey key, ResID id) override;
    uint32_t ReadResource(CPResourceTypeKey key, ResID id, CPDataFormat* outFormat, void* buffer,
                          uint32_t capacity) override;
    StringPtr GetResourceName(CPResourceTypeKey key, ResID id, StringPtr outName) override;
    ResID GetIdOfName(CPResourceTypeKey key, ConstStringPtr name) override;
    ResID GetIdAtIndex(CPResourceTypeKey key, int32_t index) override;
    void WriteResourceData(CPResourceTypeKey key, ResID id, const CPDataFormat* format, const void* data,
                           uint32_t count) override;
    void SetResourceName(CPResourceTypeKey key, ResID id, ConstStringPtr name) override;
    void BeginBatch() override;
    void CommitBatch() override;
    void AbortBatch() noexcept override;

private:
    int32_t fRefNum;
};
