/*
 * Implements resizable memory blocks reached through a handle that keeps its value while the block
 * moves. A raw layer allocates, grows and frees, and leaves its outcome in one shared error code;
 * the functions above it read that code at once and raise an exception. A lock bit forbids growth
 * that would move the block, and the scoped holders use it to keep an address usable, or dispose
 * of the handle they own. A plain pointer taken from an unlocked handle must be fetched again
 * after a resize.
 */
#include "core/CPHandle.h"

#include "core/CPException.h"

#include <cstdlib>
#include <cstring>
#include <functional>

namespace {

// The master pointer comes first, so a Handle (its address) is also the
// address of the record.
struct HandleRecord {
    char* block;
    // The size is what callers see; the capacity is what is allocated, never below the size nor
    // below 1. Bytes between the two may hold old data.
    uint32_t size;
    uint32_t capacity;
    uint8_t state;
};

// One code serves all handles and is overwritten by later raw calls, even by CPGetHandleSizeRaw,
// so it must be read right after the call it concerns.
int16_t gMemError = kCPMemNoErr;

HandleRecord* RecordOf(Handle h) { return reinterpret_cast<HandleRecord*>(h); }

// Blocks always hold at least one byte, so that a locked empty handle still
// gives a valid address.
uint32_t CapacityFor(uint32_t size) { return size == 0 ? 1 : size; }

// A code of 0 is replaced by memory full, so the exception never carries "no error".
[[noreturn]] void ThrowMemory(int16_t error) { throw CPException(error ? error : int16_t(kCPMemFullErr), 258, 2); }
[[noreturn]] void ThrowCopy(int16_t error) { throw CPException(error ? error : int16_t(kCPMemFullErr), 258, 1); }

} // namespace

int16_t CPMemError() { return gMemError; }

Handle CPNewHandleClearRaw(uint32_t size)
{
    auto* record = static_cast<HandleRecord*>(std::malloc(sizeof(HandleRecord)));
    if (!record) {
        gMemError = kCPMemFullErr;
        return nullptr;
    }
    uint32_t capacity = CapacityFor(size);
    record->block = static_cast<char*>(std::calloc(capacity, 1));
    if (!record->block) {
        std::free(record);
        gMemError = kCPMemFullErr;
        return nullptr;
    }
    record->size = size;
    record->capacity = capacity;
    record->state = 0;
    gMemError = kCPMemNoErr;
    return &record->block;
}

// The lock bit is not consulted: a locked handle is freed as well.
void CPDisposeHandleRaw(Handle h)
{
    if (!h) {
        gMemError = kCPMemNilHandleErr;
        return;
    }
    HandleRecord* record = RecordOf(h);
    std::free(record->block);
    std::free(record);
    gMemError = kCPMemNoErr;
}

namespace {

// Gives the block room for size bytes, wanted if it can; false when locked or
// out of memory (the error recorded).
bool GrowBlock(HandleRecord* record, uint32_t size, uint32_t wanted)
{
    // Room already allocated is granted even to a locked block, since nothing moves.
    if (size <= record->capacity)
        return true;
    // A locked block must keep its address.
    if (record->state & kCPHandleLockedBit) {
        gMemError = kCPMemFullErr;
        return false;
    }
    uint32_t capacity = wanted;
    char* block = static_cast<char*>(std::realloc(record->block, capacity));
    if (!block) {
        // A failed realloc leaves the old block valid, so the exact size can still be tried, and
        // after a second failure the handle is unchanged.
        block = static_cast<char*>(std::realloc(record->block, size));
        capacity = size;
    }
    if (!block) {
        gMemError = kCPMemFullErr;
        return false;
    }
    record->block = block;
    record->capacity = capacity;
    return true;
}

} // namespace

void CPReserveHandleRaw(Handle h, uint32_t capacity)
{
    if (!h) {
        gMemError = kCPMemNilHandleErr;
        return;
    }
    if (GrowBlock(RecordOf(h), capacity, capacity))
        gMemError = kCPMemNoErr;
}

void CPSetHandleSizeRaw(Handle h, uint32_t size)
{
    if (!h) {
        gMemError = kCPMemNilHandleErr;
        return;
    }
    HandleRecord* record = RecordOf(h);
    // Room for further growth, so that repeated appends stay linear.
    const uint64_t wanted = uint64_t(size) + size / 2;
    // Half as much again is asked for: growing to 200 reserves 300, so a later resize to 280 moves
    // nothing. The sum is made in 64 bits and capped, as it could wrap in 32.
    if (!GrowBlock(record, size, wanted > UINT32_MAX ? UINT32_MAX : uint32_t(wanted)))
        return;
    // Shrinking keeps the block with its old bytes, and realloc does not clear what it adds, so
    // whatever the size grows over is zeroed here.
    if (size > record->size)
        std::memset(record->block + record->size, 0, size - record->size);
    record->size = size;
    gMemError = kCPMemNoErr;
}

uint32_t CPGetHandleSizeRaw(Handle h)
{
    if (!h) {
        gMemError = kCPMemNilHandleErr;
        return 0;
    }
    gMemError = kCPMemNoErr;
    return RecordOf(h)->size;
}

void CPHLock(Handle h)
{
    if (h)
        RecordOf(h)->state |= kCPHandleLockedBit;
}

void CPHUnlock(Handle h)
{
    if (h)
        RecordOf(h)->state &= uint8_t(~kCPHandleLockedBit);
}

uint8_t CPHGetState(Handle h) { return h ? RecordOf(h)->state : 0; }

void CPHSetState(Handle h, uint8_t state)
{
    if (h)
        RecordOf(h)->state = state;
}

bool CPIsHandleLocked(Handle h) { return h && (RecordOf(h)->state & kCPHandleLockedBit); }

Handle CPNewHandle(uint32_t size)
{
    Handle h = CPNewHandleClearRaw(size);
    if (!h)
        ThrowMemory(CPMemError());
    return h;
}

Handle CPNewEmptyHandle() { return CPNewHandle(0); }

Handle CPNewHandleWithData(const void* bytes, uint32_t size)
{
    Handle h = CPNewHandle(size);
    // A size with null bytes gives a zero-filled block.
    if (size > 0 && bytes) {
        CPHandleLock lock(h);
        std::memcpy(lock.GetPtr(), bytes, size);
    }
    return h;
}

Handle CPDuplicateHandle(Handle h)
{
    if (!h)
        return nullptr;
    uint32_t size = CPGetHandleSizeRaw(h);
    // The copy starts unlocked and without the spare capacity of the source.
    Handle copy = CPNewHandleClearRaw(size);
    if (!copy)
        ThrowCopy(CPMemError());
    if (size > 0)
        std::memcpy(*copy, *h, size);
    return copy;
}

void CPDisposeHandle(Handle& h)
{
    if (h)
        CPDisposeHandleRaw(h);
    h = nullptr;
}

uint32_t CPGetHandleSize(Handle h) { return h ? CPGetHandleSizeRaw(h) : 0; }

Handle CPSetHandleSize(Handle h, uint32_t size)
{
    if (!h)
        return nullptr;
    CPSetHandleSizeRaw(h, size);
    if (CPMemError() != kCPMemNoErr)
        ThrowMemory(CPMemError());
    return h;
}

void CPAppendToHandle(Handle h, const void* bytes, uint32_t size)
{
    if (!h)
        ThrowCopy(kCPMemNilHandleErr);
    if (size == 0)
        return;
    uint32_t old = CPGetHandleSizeRaw(h);
    if (uint64_t(old) + size > UINT32_MAX)
        ThrowCopy(kCPMemFullErr);
    // The bytes may lie inside the block itself, which may move.
    HandleRecord* record = RecordOf(h);
    // std::less orders unrelated pointers too, which a plain < does not guarantee. The offset is
    // taken before the resize: bytes found 10 into the block are read again 10 into the new one,
    // wherever it went.
    std::less<const void*> before;
    bool inside = !before(bytes, record->block) && before(bytes, record->block + record->capacity);
    size_t offset = inside ? size_t(static_cast<const char*>(bytes) - record->block) : 0;
    CPSetHandleSizeRaw(h, old + size);
    if (CPMemError() != kCPMemNoErr)
        ThrowCopy(CPMemError());
    const char* source = inside ? record->block + offset : static_cast<const char*>(bytes);
    std::memmove(*h + old, source, size);
}

void CPAppendHandleToHandle(Handle destination, Handle source)
{
    if (!destination || !source)
        ThrowCopy(kCPMemNilHandleErr);
    uint32_t size = CPGetHandleSizeRaw(source);
    if (size == 0)
        return;
    // Locking the source here would lock the destination too and make its growth fail.
    // CPAppendToHandle copes with bytes inside its own block instead.
    if (destination == source) {
        CPAppendToHandle(destination, *source, size);
        return;
    }
    CPHandleLock lock(source);
    CPAppendToHandle(destination, lock.GetPtr(), size);
}

CPHandleLock::CPHandleLock(Handle h) : fHandle(h)
{
    if (fHandle) {
        fState = CPHGetState(fHandle);
        CPHLock(fHandle);
    }
}

CPHandleLock::~CPHandleLock()
{
    // The whole saved byte is written back, so a lock or unlock made in between is undone.
    if (fHandle)
        CPHSetState(fHandle, fState);
}

CPStackPtr::CPStackPtr(uint32_t size) : fHandle(CPNewHandle(size)) { CPHLock(fHandle); }

CPStackPtr::CPStackPtr(const void* bytes, uint32_t size) : fHandle(CPNewHandleWithData(bytes, size))
{
    CPHLock(fHandle);
}

CPStackPtr::~CPStackPtr()
{
    CPHUnlock(fHandle);
    CPDisposeHandle(fHandle);
}

CPStackHandle::CPStackHandle() : fHandle(CPNewEmptyHandle()) {}

CPStackHandle::CPStackHandle(uint32_t size) : fHandle(CPNewHandle(size)) {}

CPStackHandle::CPStackHandle(const void* bytes, uint32_t size) : fHandle(CPNewHandleWithData(bytes, size)) {}

CPStackHandle::CPStackHandle(Handle h) : fHandle(h) {}

CPStackHandle::~CPStackHandle() { CPDisposeHandle(fHandle); }

Handle CPStackHandle::Detach()
{
    Handle h = fHandle;
    // The null left behind makes the destructor's disposal do nothing.
    fHandle = nullptr;
    return h;
}
