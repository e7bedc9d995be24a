#include "core/CPInflate.h"

#include <zlib.h>

#include <vector>

namespace {

constexpr size_t kPiece = 65536;

struct Stream {
    z_stream z{};
    bool open = false;
    ~Stream()
    {
        if (open)
            inflateEnd(&z);
    }
};

} // namespace

bool CPInflate(CPPackedForm form, const std::function<int64_t(uint8_t*, size_t)>& read,
               const std::function<bool(const uint8_t*, size_t)>& sink, uint64_t most, CPInflated& out)
{
    out = {};
    Stream stream;
    // 16 + the window: zlib reads the member's header and checks its trailer.
    if (inflateInit2(&stream.z, form == CPPackedForm::kGzip ? 16 + MAX_WBITS : -MAX_WBITS) != Z_OK)
        return false;
    stream.open = true;
    std::vector<uint8_t> input(kPiece), output(kPiece);
    uLong crc = crc32(0, nullptr, 0);
    bool more = true; // packed bytes left to read
    auto refill = [&] {
        if (stream.z.avail_in != 0 || !more)
            return true;
        const int64_t n = read(input.data(), input.size());
        if (n < 0)
            return false;
        more = n > 0;
        stream.z.next_in = input.data();
        stream.z.avail_in = uInt(n);
        return true;
    };
    for (;;) {
        // Without input left, inflate still ends a stream whose last bytes
        // it holds, and answers Z_BUF_ERROR for one cut short.
        if (!refill())
            return false;
        stream.z.next_out = output.data();
        stream.z.avail_out = uInt(output.size());
        const int status = inflate(&stream.z, Z_NO_FLUSH);
        const size_t produced = output.size() - stream.z.avail_out;
        out.size += produced;
        if ((status != Z_OK && status != Z_STREAM_END) || out.size > most)
            return false;
        crc = crc32_z(crc, output.data(), produced);
        if (produced > 0 && !sink(output.data(), produced))
            return false;
        if (status != Z_STREAM_END)
            continue;
        // A gzip file goes on with its next member, whose header zlib checks.
        if (form == CPPackedForm::kGzip) {
            if (!refill())
                return false;
            if (stream.z.avail_in != 0) {
                inflateReset(&stream.z);
                continue;
            }
        }
        break;
    }
    // The stream ended before its data did.
    uint8_t past = 0;
    if (stream.z.avail_in != 0 || (more && read(&past, 1) != 0))
        return false;
    out.crc = uint32_t(crc);
    return true;
}
