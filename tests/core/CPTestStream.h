// A memory stream for the class library's own tests: core has no concrete
// stream, those live in storage/.
#pragma once

#include "core/CPStream.h"

#include <algorithm>
#include <cstring>
#include <vector>

class CPTestStream : public CPStream {
public:
    // Works in 64 bits and clamps, so a move past either end stops at that end: with 10 bytes
    // held, -3 from the end gives 7 and -20 gives 0.
    void SetMarker(int32_t offset, uint8_t mode) override
    {
        int64_t base = mode == kCPFromEnd ? int64_t(fBytes.size()) : mode == kCPFromMark ? int64_t(fMarker) : 0;
        fMarker = uint32_t(std::clamp<int64_t>(base + offset, 0, int64_t(fBytes.size())));
    }
    uint32_t GetMarker() override { return fMarker; }
    void SetLength(uint32_t length) override
    {
        // Growth fills with zero bytes; a cut pulls the marker back to the new end.
        fBytes.resize(length);
        fMarker = std::min(fMarker, length);
    }
    uint32_t GetLength() override { return uint32_t(fBytes.size()); }
    void Write(const void* source, uint32_t& count) override
    {
        if (fMarker + count > fBytes.size())
            fBytes.resize(fMarker + count);
        std::memcpy(fBytes.data() + fMarker, source, count);
        fMarker += count;
    }
    void Read(void* destination, uint32_t& count) override
    {
        // The caller's count becomes what was really read, 0 at the end.
        count = std::min<uint32_t>(count, uint32_t(fBytes.size()) - fMarker);
        std::memcpy(destination, fBytes.data() + fMarker, count);
        fMarker += count;
    }

    const uint8_t* Data() const { return fBytes.data(); }
    const std::vector<uint8_t>& Bytes() const { return fBytes; }

private:
    std::vector<uint8_t> fBytes;
    // Never past the size of fBytes: Read's unsigned subtraction relies on it.
    uint32_t fMarker = 0;
};
