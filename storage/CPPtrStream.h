// A stream over a fixed block of memory that it does not own; never grows.
#pragma once

#include "core/CPStream.h"

class CPPtrStream : public CPStream {
public:
    CPPtrStream(void* pointer, uint32_t size) : fPointer(static_cast<unsigned char*>(pointer)), fSize(size) {}

    void SetMarker(int32_t offset, uint8_t mode) override;
    uint32_t GetMarker() override { return fMarker; }
    // The block keeps its size.
    void SetLength(uint32_t) override {}
    uint32_t GetLength() override { return fSize; }
    // Both move at most the bytes left before the end of the block.
    void Write(const void* source, uint32_t& count) override;
    void Read(void* destination, uint32_t& count) override;

private:
    uint32_t Clip(uint32_t count) const;

    unsigned char* fPointer;
    uint32_t fSize;
    uint32_t fMarker = 0;
};
