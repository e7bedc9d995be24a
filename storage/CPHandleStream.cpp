#include "storage/CPHandleStream.h"

#include "core/CPHandle.h"

#include <algorithm>
#include <cstring>

namespace {

unsigned char* BytesOf(CPHandleLock& lock)
{
    return static_cast<unsigned char*>(static_cast<void*>(lock.GetPtr()));
}

} // namespace

CPHandleStream::CPHandleStream(bool allocate, bool owns) : fOwns(owns)
{
    if (allocate)
        fHandle = CPNewEmptyHandle();
}

CPHandleStream::CPHandleStream(Handle h, bool owns) : fHandle(h), fOwns(owns) {}

CPHandleStream::~CPHandleStream() { DisposeOwned(); }

void CPHandleStream::DisposeOwned()
{
    if (fOwns && fHandle != nullptr)
        CPDisposeHandle(fHandle);
}

void CPHandleStream::SetHandle(Handle h, bool owns)
{
    if (h != fHandle) {
        DisposeOwned();
        fHandle = h;
    }
    fOwns = owns;
    fMarker = 0;
}

Handle CPHandleStream::CopyHandle()
{
    return fHandle != nullptr ? CPDuplicateHandle(fHandle) : nullptr;
}

uint32_t CPHandleStream::GetLength() { return uint32_t(CPGetHandleSize(fHandle)); }

void CPHandleStream::SetLength(uint32_t length)
{
    if (fHandle == nullptr)
        fHandle = CPNewHandle(length);
    else
        CPSetHandleSize(fHandle, length);
    if (fMarker > length)
        fMarker = length;
}

void CPHandleStream::Reserve(uint32_t capacity)
{
    if (fHandle == nullptr)
        fHandle = CPNewHandle(0);
    CPReserveHandleRaw(fHandle, capacity);
}

void CPHandleStream::SetMarker(int32_t offset, uint8_t mode)
{
    switch (mode) {
    case kCPFromStart: {
        // A position before the start is the start.
        const uint32_t target = offset < 0 ? 0 : uint32_t(offset);
        if (GetLength() < target || fHandle == nullptr)
            SetLength(std::max(target, GetLength()));
        fMarker = target;
        break;
    }
    case kCPFromEnd: {
        const int64_t target = int64_t(GetLength()) - offset;
        fMarker = target < 0 ? 0 : uint32_t(target);
        break;
    }
    case kCPFromMark: {
        const int64_t target = int64_t(fMarker) + offset;
        SetMarker(target < 0 ? 0 : int32_t(target), kCPFromStart);
        break;
    }
    default: break;
    }
}

void CPHandleStream::Write(const void* source, uint32_t& count)
{
    if (count == 0)
        return;
    const uint32_t end = fMarker + count;
    if (fHandle == nullptr || GetLength() < end)
        SetLength(end);
    CPHandleLock lock(fHandle);
    std::memcpy(BytesOf(lock) + fMarker, source, count);
    fMarker = end;
}

void CPHandleStream::Read(void* destination, uint32_t& count)
{
    const uint32_t length = GetLength();
    if (fMarker >= length)
        count = 0;
    else if (count > length - fMarker)
        count = length - fMarker;
    if (count == 0)
        return;
    CPHandleLock lock(fHandle);
    std::memcpy(destination, BytesOf(lock) + fMarker, count);
    fMarker += count;
}
