// Relocatable memory handles, the scoped holders that lock, own or release
// them on every exit path, and the error reporting of the memory manager.
#pragma once

#include "core/CPTypes.h"

#include <cstddef>

// A handle is the address of a master pointer: *h is the block's current
// address, which may change whenever the block is resized while unlocked.
using Handle = char**;
using Ptr = char*;

// Memory manager error codes.
enum : int16_t {
    kCPMemNoErr = 0,
    kCPMemFullErr = -108,  // not enough memory, or a locked block cannot grow in place
    kCPMemNilHandleErr = -109,
};

// State byte: the lock bit pins the block.
constexpr uint8_t kCPHandleLockedBit = 0x80;

// Raw memory manager: never throws, records the outcome in CPMemError().
Handle CPNewHandleClearRaw(uint32_t size);
void CPDisposeHandleRaw(Handle h);
void CPSetHandleSizeRaw(Handle h, uint32_t size);
// Room for at least capacity bytes without changing the size: a block about
// to grow by many appends is not copied at each step. Fails like a resize.
void CPReserveHandleRaw(Handle h, uint32_t capacity);
uint32_t CPGetHandleSizeRaw(Handle h);
void CPHLock(Handle h);
void CPHUnlock(Handle h);
uint8_t CPHGetState(Handle h);
void CPHSetState(Handle h, uint8_t state);
bool CPIsHandleLocked(Handle h);
// Last error of the raw memory manager.
int16_t CPMemError();

// Handle functions: each raises CPException on failure (the memory error code,
// message list 258 item 2 for allocations and resizes, item 1 for copies and
// appends); the handle passed in is left as it was.
Handle CPNewHandle(uint32_t size);
Handle CPNewEmptyHandle();
Handle CPNewHandleWithData(const void* bytes, uint32_t size);
// A copy of the handle and its contents; null stays null.
Handle CPDuplicateHandle(Handle h);
// Disposes the handle and sets the variable to null.
void CPDisposeHandle(Handle& h);
// 0 for null.
uint32_t CPGetHandleSize(Handle h);
// A null handle is ignored and null returned; otherwise returns h.
Handle CPSetHandleSize(Handle h, uint32_t size);
void CPAppendToHandle(Handle h, const void* bytes, uint32_t size);
void CPAppendHandleToHandle(Handle destination, Handle source);

// Locks a handle for its own lifetime and restores the saved state byte on
// destruction (a handle that was locked before stays locked). Null is allowed.
class CPHandleLock {
public:
    explicit CPHandleLock(Handle h);
    ~CPHandleLock();
    CPHandleLock(const CPHandleLock&) = delete;
    CPHandleLock& operator=(const CPHandleLock&) = delete;

    // The block's address; null for a null handle.
    Ptr GetPtr() const { return fHandle ? *fHandle : nullptr; }

private:
    Handle fHandle;
    uint8_t fState = 0;
};

// A zero-filled block owned and locked for the holder's whole life.
class CPStackPtr {
public:
    explicit CPStackPtr(uint32_t size);
    CPStackPtr(const void* bytes, uint32_t size);
    virtual ~CPStackPtr();
    CPStackPtr(const CPStackPtr&) = delete;
    CPStackPtr& operator=(const CPStackPtr&) = delete;

    Ptr GetPtr() const { return *fHandle; }
    uint32_t GetSize() const { return CPGetHandleSize(fHandle); }

private:
    Handle fHandle;
};

// One owned handle, or null; disposed on destruction.
class CPStackHandle {
public:
    CPStackHandle();
    explicit CPStackHandle(uint32_t size);
    CPStackHandle(const void* bytes, uint32_t size);
    // Adopts an existing handle, which may be null.
    explicit CPStackHandle(Handle h);
    virtual ~CPStackHandle();
    CPStackHandle(const CPStackHandle&) = delete;
    CPStackHandle& operator=(const CPStackHandle&) = delete;

    // The holder keeps ownership.
    Handle GetHandle() const { return fHandle; }
    // A reference to the owned handle, for functions that create or replace it.
    Handle& GetHandleRef() { return fHandle; }
    // Gives up ownership and returns the handle.
    Handle Detach();

private:
    Handle fHandle;
};
