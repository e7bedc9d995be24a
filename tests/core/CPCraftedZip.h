// Zip archives written byte by byte, for the tests of what an archive's
// headers may claim: each entry's bytes as stored, its check sum and the
// unpacked size it declares, every size in a zip64 field.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

struct CPCraftedEntry {
    std::string name;
    std::string data; // as stored: the deflate stream of a deflated entry
    uint32_t crc = 0;
    uint64_t size = 0; // the unpacked size declared
    bool deflated = true;
};

// An entry stored as it is, its size and check sum true.
inline CPCraftedEntry CPCraftedStored(std::string name, const std::string& text)
{
    const uint32_t crc = uint32_t(::crc32(0, reinterpret_cast<const Bytef*>(text.data()), uInt(text.size())));
    return {std::move(name), text, crc, text.size(), false};
}

// A deflate stream of so many MiB of zeros, small enough to hold: one MiB's
// stream, fully flushed so that each piece starts afresh, written again and
// again, and the stream's end. Its check sum in crc.
inline std::string CPDeflatedZeros(uint32_t mebibytes, uint32_t& crc)
{
    const std::string zeros(size_t(1) << 20, '\0');
    z_stream stream{};
    deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    std::string piece(deflateBound(&stream, uLong(zeros.size())) + 16, '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zeros.data()));
    stream.avail_in = uInt(zeros.size());
    stream.next_out = reinterpret_cast<Bytef*>(piece.data());
    stream.avail_out = uInt(piece.size());
    deflate(&stream, Z_FULL_FLUSH);
    piece.resize(piece.size() - stream.avail_out);
    deflateEnd(&stream);
    const uLong pieceCrc = ::crc32(0, reinterpret_cast<const Bytef*>(zeros.data()), uInt(zeros.size()));
    std::string out;
    out.reserve(piece.size() * mebibytes + 2);
    uLong whole = 0;
    for (uint32_t i = 0; i < mebibytes; ++i) {
        out += piece;
        whole = crc32_combine(whole, pieceCrc, z_off_t(zeros.size()));
    }
    out += std::string("\x03\x00", 2); // a last block, empty
    crc = uint32_t(whole);
    return out;
}

inline void CPPutLE(std::string& out, uint64_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out += char((value >> (8 * i)) & 0xFF);
}

// The archive of the entries in their order.
inline std::string CPCraftedZip(const std::vector<CPCraftedEntry>& entries)
{
    std::string out, central;
    for (const CPCraftedEntry& e : entries) {
        const uint64_t offset = out.size();
        std::string extra;
        CPPutLE(extra, 0x0001, 2); // zip64 sizes: unpacked, then stored
        CPPutLE(extra, 16, 2);
        CPPutLE(extra, e.size, 8);
        CPPutLE(extra, e.data.size(), 8);
        auto common = [&](std::string& header) {
            CPPutLE(header, 45, 2); // the version that reads zip64
            CPPutLE(header, 0, 2);  // flags
            CPPutLE(header, e.deflated ? 8 : 0, 2);
            CPPutLE(header, 0, 2);      // time
            CPPutLE(header, 0x21, 2);   // 1 January 1980
            CPPutLE(header, e.crc, 4);
            CPPutLE(header, 0xFFFFFFFF, 4); // both sizes in the zip64 field
            CPPutLE(header, 0xFFFFFFFF, 4);
            CPPutLE(header, e.name.size(), 2);
            CPPutLE(header, extra.size(), 2);
        };
        CPPutLE(out, 0x04034B50, 4);
        common(out);
        out += e.name + extra + e.data;

        CPPutLE(central, 0x02014B50, 4);
        CPPutLE(central, (3 << 8) | 45, 2); // made on Unix
        common(central);
        CPPutLE(central, 0, 2); // comment
        CPPutLE(central, 0, 2); // disk
        CPPutLE(central, 0, 2); // internal attributes
        CPPutLE(central, uint64_t(0100644) << 16, 4);
        CPPutLE(central, offset, 4);
        central += e.name + extra;
    }
    const uint64_t start = out.size();
    out += central;
    CPPutLE(out, 0x06054B50, 4);
    CPPutLE(out, 0, 4); // this disk, the directory's
    CPPutLE(out, entries.size(), 2);
    CPPutLE(out, entries.size(), 2);
    CPPutLE(out, central.size(), 4);
    CPPutLE(out, start, 4);
    CPPutLE(out, 0, 2);
    return out;
}
