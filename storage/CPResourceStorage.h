// The abstract store behind every persistent collection of a document:
// resources addressed by four-character type and 16-bit id, each with an
// optional name and a block of bytes. Only resource sets talk to it.
//
// A document storage makes every single change durable before the call
// returns. A batch (CPResourceBatch) groups many changes into one commit at
// its end, all or nothing, as safe against a crash as a single change: a
// batch that fails or is left without its commit leaves the storage as it
// was before the batch. A batch opened inside another joins it, and an inner
// batch that is abandoned makes the outer one fail too. Imports, copies and
// repairs run inside one batch.
#pragma once

#include "core/CPDataFormat.h"
#include "core/CPTypes.h"

#include <cstdint>

// What OpenTypeKey hands out for a type; its meaning belongs to the
// implementation (a type code, a dictionary pointer, ...). 0 is the null key.
using CPResourceTypeKey = uintptr_t;

class CPResourceStorage {
public:
    virtual ~CPResourceStorage();

    // Asked once by a set when it is built; the base answers the null key.
    virtual CPResourceTypeKey OpenTypeKey(ResType type);
    // Asked once by a set when it dies; the base does nothing.
    virtual void CloseTypeKey(CPResourceTypeKey key);
    // The form records must be in when handed over; the base answers native.
    virtual CPDataFormat GetDataFormat();

    // An id the type does not use yet, never 0.
    virtual ResID NewUniqueId(CPResourceTypeKey key) = 0;
    virtual bool HasResource(CPResourceTypeKey key, ResID id) = 0;
    virtual bool HasNamedResource(CPResourceTypeKey key, ConstStringPtr name) = 0;
    // format: the one the data was converted to. When outCount is given it
    // may receive the number of resources of the type after the addition.
    virtual void AddResource(CPResourceTypeKey key, ResID id, const CPDataFormat* format, ConstStringPtr name,
                             const void* data, uint32_t count, int16_t* outCount = nullptr) = 0;
    virtual void DeleteResource(CPResourceTypeKey key, ResID id) = 0;
    virtual int16_t CountResources(CPResourceTypeKey key) = 0;
    virtual uint32_t GetResourceSize(CPResourceTypeKey key, ResID id) = 0;
    // Copies the first min(capacity, stored size) bytes and answers how many;
    // outFormat (when given) receives the format the bytes are stored in.
    virtual uint32_t ReadResource(CPResourceTypeKey key, ResID id, CPDataFormat* outFormat, void* buffer,
                                  uint32_t capacity) = 0;
    // outName: a 256-byte buffer; answers it (empty for an unnamed resource).
    virtual StringPtr GetResourceName(CPResourceTypeKey key, ResID id, StringPtr outName) = 0;
    virtual ResID GetIdOfName(CPResourceTypeKey key, ConstStringPtr name) = 0;
    // index: 1-based, in the implementation's own order of the type.
    virtual ResID GetIdAtIndex(CPResourceTypeKey key, int32_t index) = 0;
    // Replaces the data of an existing resource; its size becomes count.
    virtual void WriteResourceData(CPResourceTypeKey key, ResID id, const CPDataFormat* format, const void* data,
                                   uint32_t count) = 0;
    virtual void SetResourceName(CPResourceTypeKey key, ResID id, ConstStringPtr name) = 0;

    // The base does nothing: a storage that keeps its changes in memory, or
    // writes each at once, has nothing to group. CommitBatch raises when the
    // changes could not be committed; they are then undone.
    virtual void BeginBatch();
    virtual void CommitBatch();
    virtual void AbortBatch() noexcept;
};

// A batch on a storage for the life of the holder: Commit ends it; leaving
// the scope without Commit (a raise) abandons it. A null storage makes a
// holder that does nothing.
class CPResourceBatch {
public:
    explicit CPResourceBatch(CPResourceStorage* storage);
    ~CPResourceBatch();
    CPResourceBatch(const CPResourceBatch&) = delete;
    CPResourceBatch& operator=(const CPResourceBatch&) = delete;

    void Commit();

private:
    CPResourceStorage* fStorage;
};

// Forwards every operation to another storage (not owned); a derived class
// overrides only the operations it changes.
class CPResourceStoragePatcher : public CPResourceStorage {
public:
    explicit CPResourceStoragePatcher(CPResourceStorage* target) : fTarget(target) {}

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

    CPResourceStorage* GetTarget() const { return fTarget; }

private:
    CPResourceStorage* fTarget;
};
