#include "storage/CPPtrStream.h"

#include <cstring>

uint32_t CPPtrStream::Clip(uint32_t count) const
{
    if (fMarker >= fSize)
        return 0;
    return count < fSize - fMarker ? count : fSize - fMarker;
}

void CPPtrStream::SetMarker(int32_t offset, uint8_t mode)
{
    // No check: a marker past the end simply moves nothing.
    switch (mode) {
    case kCPFromStart: fMarker = uint32_t(offset); break;
    case kCPFromEnd: fMarker = fSize - uint32_t(offset); break;
    case kCPFromMark: fMarker += uint32_t(offset); break;
    default: break;
    }
}

void CPPtrStream::Write(const void* source, uint32_t& count)
{
    count = Clip(count);
    if (count > 0)
        std::memcpy(fPointer + fMarker, source, count);
    fMarker += count;
}

void CPPtrStream::Read(void* destination, uint32_t& count)
{
    count = Clip(count);
    if (count > 0)
        std::memcpy(destination, fPointer + fMarker, count);
    fMarker += count;
}
