// Packed data unpacked whole: a deflate stream, bare (a zip entry's) or in
// gzip members (RFC 1952), read and handed on piece by piece.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

enum class CPPackedForm { kDeflate, kGzip };

struct CPInflated {
    uint64_t size = 0; // the bytes handed on
    uint32_t crc = 0;  // their CRC-32
};

// read gives packed bytes into the buffer (0 at their end, -1 on an error);
// sink takes the unpacked ones (false stops). True only for data that ends
// where its stream does, each gzip member with its check sum and length there
// and holding, and no more than most bytes unpacked: a stream cut short can
// still give every byte before the cut, and a few megabytes may unpack to
// many gigabytes.
bool CPInflate(CPPackedForm form, const std::function<int64_t(uint8_t*, size_t)>& read,
               const std::function<bool(const uint8_t*, size_t)>& sink, uint64_t most, CPInflated& out);
