#include "platform/MacResourceFile.h"

#include "core/CPPString.h"
#include "core/CPUnicode.h"
#include "platform/MacErrors.h"
#include "storage/CPFileStream.h"

#include <algorithm>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <unordered_set>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

constexpr uint32_t kHeaderSize = 256;
constexpr uint32_t kMapHeaderSize = 28; // header copy, next map, file ref, attributes, two offsets
constexpr uint32_t kMaxDataOffset = 0xFFFFFF;
// Past this the file is not one of ours: refuse rather than load it whole.
constexpr uint64_t kMaxFileLength = uint64_t(1) << 30;
// The map attribute bit telling that the map changed in memory: never stored.
constexpr uint16_t kMapChangedBit = 0x0020;
constexpr uint8_t kResChangedBit = 0x02;

uint16_t Get16(const uint8_t* p) { return uint16_t((p[0] << 8) | p[1]); }
uint32_t Get24(const uint8_t* p) { return (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2]; }
uint32_t Get32(const uint8_t* p) { return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3]; }
void Put16(uint8_t* p, uint16_t v) { p[0] = uint8_t(v >> 8); p[1] = uint8_t(v); }
void Put24(uint8_t* p, uint32_t v) { p[0] = uint8_t(v >> 16); p[1] = uint8_t(v >> 8); p[2] = uint8_t(v); }
void Put32(uint8_t* p, uint32_t v) { p[0] = uint8_t(v >> 24); p[1] = uint8_t(v >> 16); p[2] = uint8_t(v >> 8); p[3] = uint8_t(v); }

void PutHeader(uint8_t* p, uint32_t dataOffset, uint32_t mapOffset, uint32_t dataLength, uint32_t mapLength)
{
    Put32(p, dataOffset);
    Put32(p + 4, mapOffset);
    Put32(p + 8, dataLength);
    Put32(p + 12, mapLength);
}

std::filesystem::path SiblingPath(const std::filesystem::path& path, std::string_view suffix)
{
    std::filesystem::path result = path;
    result += std::string(suffix);
    return result;
}

// Each commit ends with a mark just past its map: "CMIT", where the commit's
// new bytes begin, the map's offset and length, and a check of those bytes
// and of the mark's first 16 bytes. An update syncs once, after its blocks,
// map, mark and header are written; a crash may then leave the new header
// with some of the new bytes missing, which the check tells, and the mark of
// the commit before (whose bytes that commit synced) gives its state back.
// Readers of the format see a mark as unused bytes of the data area.
constexpr uint32_t kMarkSize = 24;
constexpr uint32_t kMarkMagic = 0x434D4954; // 'CMIT'
// No map of a single-sync commit ends on a sector boundary: a file cut off
// there would look like one whose last commit left no mark.
constexpr uint32_t kSectorSize = 512;
constexpr uint32_t kMarkPad = 4;
// The least run of zeros a commit that grows the file writes past its mark.
constexpr uint64_t kMinGrowthReserve = 256 * 1024;

uint64_t CheckBytes(uint64_t h, const uint8_t* p, size_t n)
{
    // Word by word, each step one-to-one: one changed word always changes the result.
    constexpr uint64_t kMul = 0x9E3779B97F4A7C15ull;
    for (; n >= 8; p += 8, n -= 8) {
        uint64_t w = 0;
        std::memcpy(&w, p, 8);
        h = (h ^ w) * kMul;
        h ^= h >> 29;
    }
    for (; n > 0; ++p, --n) {
        h = (h ^ *p) * kMul;
        h ^= h >> 29;
    }
    return h;
}

// The check of a commit's new bytes (region: from where they begin to the
// map's end) and of its mark's first 16 bytes.
uint64_t MarkCheck(const uint8_t* region, size_t length, const uint8_t* mark)
{
    return CheckBytes(CheckBytes(0x51, region, length), mark, 16);
}

// The check as a mark stores it: its last byte is never 0, so that a mark
// whose last byte reads 0 was cut (a cut leaves zeros where zeros were
// written ahead, inside a sector as at its end). Marks stored before hold
// the check as it is.
uint64_t StoredCheck(uint64_t h) { return (h & 0xFF) == 0 ? h | 1 : h; }

void PutMark(uint8_t* mark, const uint8_t* region, uint64_t regionStart, uint64_t mapOffset, uint32_t mapLength)
{
    Put32(mark, kMarkMagic);
    Put32(mark + 4, uint32_t(regionStart));
    Put32(mark + 8, uint32_t(mapOffset));
    Put32(mark + 12, mapLength);
    const uint64_t h = StoredCheck(MarkCheck(region, size_t(mapOffset + mapLength - regionStart), mark));
    Put32(mark + 16, uint32_t(h >> 32));
    Put32(mark + 20, uint32_t(h));
}

// True when a whole mark whose check holds lies at `at` of the file's bytes.
bool MarkAt(std::span<const uint8_t> bytes, uint64_t at)
{
    if (at < kHeaderSize || at + kMarkSize > bytes.size())
        return false;
    const uint8_t* mark = bytes.data() + at;
    if (Get32(mark) != kMarkMagic)
        return false;
    const uint64_t regionStart = Get32(mark + 4), mapOffset = Get32(mark + 8), mapLength = Get32(mark + 12);
    if (mapOffset + mapLength != at || regionStart > at || regionStart < kHeaderSize || mapOffset < kHeaderSize)
        return false;
    const uint64_t h = MarkCheck(bytes.data() + regionStart, size_t(at - regionStart), mark);
    const uint64_t stored = (uint64_t(Get32(mark + 16)) << 32) | Get32(mark + 20);
    return stored == h || stored == StoredCheck(h);
}

using IOHook = MacResourceFile::IOHook;

// The error the hook asks for before a system call, 0 to let it go on.
OSErr Hooked(const IOHook& hook, std::string_view step)
{
    const int err = hook ? hook(step) : 0;
    return err == 0 ? kMacNoErr : MacErrorFromErrno(err);
}

// A quarter of a megabyte a call at most: for one long write the system
// looks for large blocks of pages, which costs more than it saves for the
// zeros a growing commit writes ahead, overwritten a few bytes at a time by
// the commits after it (4,000 categories imported: 9.2 -> 7.7 ms).
constexpr size_t kWriteCall = 256 * 1024;

OSErr WriteAllTo(int fd, const uint8_t* bytes, size_t count, uint64_t offset, const IOHook& hook)
{
    while (count > 0) {
        if (OSErr err = Hooked(hook, "pwrite"); err != kMacNoErr)
            return err;
        ssize_t n = ::pwrite(fd, bytes, std::min(count, kWriteCall), off_t(offset));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return MacErrorFromErrno(errno);
        }
        if (n == 0)
            return kMacDiskFullErr;
        bytes += n;
        count -= size_t(n);
        offset += uint64_t(n);
    }
    return kMacNoErr;
}

OSErr SyncTo(int fd, const IOHook& hook)
{
    if (OSErr err = Hooked(hook, "fsync"); err != kMacNoErr)
        return err;
    CPDiskSyncs::NoteFile();
    return ::fdatasync(fd) == 0 ? kMacNoErr : MacErrorFromErrno(errno);
}

// Makes a rename or a new name in the folder durable; until it is, a crash
// may bring the old name back, so a failure fails the commit.
OSErr SyncFolder(const std::filesystem::path& path, const IOHook& hook)
{
    std::filesystem::path folder = path.parent_path();
    if (folder.empty())
        folder = ".";
    if (OSErr err = Hooked(hook, "fsync folder"); err != kMacNoErr)
        return err;
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return MacErrorFromErrno(errno);
    CPDiskSyncs::NoteFolder();
    OSErr err = ::fsync(fd) == 0 ? kMacNoErr : MacErrorFromErrno(errno);
    ::close(fd);
    return err;
}

OSErr ReadAt(int fd, uint8_t* bytes, size_t count, uint64_t offset, size_t& done)
{
    done = 0;
    while (done < count) {
        ssize_t n = ::pread(fd, bytes + done, count - done, off_t(offset + done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return MacErrorFromErrno(errno);
        }
        if (n == 0)
            break;
        done += size_t(n);
    }
    return kMacNoErr;
}

// Whether the n bytes are all zeros: the first one is, and each equals the
// one after it (the library's compare goes many bytes a step).
bool AllZeros(const uint8_t* p, size_t n) { return n == 0 || (p[0] == 0 && std::memcmp(p, p + 1, n - 1) == 0); }

// Whether the file reads zeros from `from` to `to`.
bool ZerosFrom(int fd, uint64_t from, uint64_t to)
{
    // Every byte is read into it before it is looked at: no need to clear it first.
    constexpr size_t kChunk = 64 * 1024;
    const std::unique_ptr<uint8_t[]> chunk = std::make_unique_for_overwrite<uint8_t[]>(kChunk);
    while (from < to) {
        size_t done = 0;
        const size_t want = size_t(std::min<uint64_t>(kChunk, to - from));
        if (ReadAt(fd, chunk.get(), want, from, done) != kMacNoErr || done != want || !AllZeros(chunk.get(), want))
            return false;
        from += want;
    }
    return true;
}

// Whether the bytes of the commit whose mark should be at `at` (its check
// failed) look as a crash leaves them: a mark whose last byte reads 0, or a
// sector whose part in the commit reads all zeros. Other damage is not
// mended by an older state: the file is refused as it stands.
bool LooksCut(std::span<const uint8_t> bytes, uint64_t at)
{
    if (at + kMarkSize > bytes.size())
        return true;
    const uint8_t* mark = bytes.data() + at;
    if (mark[kMarkSize - 1] == 0)
        return true;
    const uint64_t regionStart = Get32(mark + 4);
    if (Get32(mark) != kMarkMagic || regionStart < kHeaderSize || regionStart > at)
        return false;
    const uint64_t end = at + kMarkSize;
    for (uint64_t from = regionStart; from < end;) {
        const uint64_t to = std::min(end, (from / kSectorSize + 1) * kSectorSize);
        if (AllZeros(bytes.data() + from, size_t(to - from)))
            return true;
        from = to;
    }
    return false;
}

// Reads the committed extent the header names, with the mark past its map: a
// writer appends past it and rewrites the header last, so these bytes are one
// whole state whatever the writer does meanwhile, and whatever size the file
// had a moment before. marked: the state ends with a mark. recovered: the
// header names a commit a crash cut short, and bytes holds, header included,
// the last whole commit before it.
OSErr ReadCommitted(int fd, std::vector<uint8_t>& bytes, bool& marked, bool& recovered)
{
    marked = recovered = false;
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return MacErrorFromErrno(errno);
    if (!S_ISREG(st.st_mode))
        return kMacMapReadErr;
    uint8_t header[16];
    size_t done = 0;
    if (OSErr err = ReadAt(fd, header, sizeof header, 0, done); err != kMacNoErr)
        return err;
    if (done < sizeof header)
        return kMacMapReadErr;
    // The size is taken after the header: a writer appends before it rewrites
    // the header, so the extent a sound header names is always in the file.
    // A damaged offset or length is refused before anything is allocated.
    if (::fstat(fd, &st) != 0)
        return MacErrorFromErrno(errno);
    const uint64_t size = uint64_t(st.st_size);
    const uint64_t mapEnd = uint64_t(Get32(header + 4)) + Get32(header + 12);
    const uint64_t extent = std::max<uint64_t>({uint64_t(Get32(header)) + Get32(header + 8), mapEnd,
                                                std::min<uint64_t>(kHeaderSize, size), 16});
    const bool fits = extent <= kMaxFileLength && extent <= size;
    if (fits) {
        bytes.resize(size_t(std::min(size, std::max(extent, mapEnd + kMarkSize))));
        if (OSErr err = ReadAt(fd, bytes.data(), bytes.size(), 0, done); err != kMacNoErr)
            return err;
        bytes.resize(done);
        // The header may have moved on meanwhile: the one read first names the extent.
        std::copy(header, header + sizeof header, bytes.begin());
        if (mapEnd == extent && MarkAt(bytes, mapEnd)) {
            marked = true;
            bytes.resize(size_t(mapEnd + kMarkSize));
            return kMacNoErr;
        }
        const bool cut = size < mapEnd + kMarkSize || LooksCut(bytes, mapEnd);
        bytes.resize(std::min<size_t>(bytes.size(), size_t(extent)));
        // Nothing past the map, or bytes no cut commit leaves (a damaged or
        // a foreign file): the header's state, as it stands.
        if ((size == mapEnd && mapEnd % kSectorSize != 0) || !cut)
            return kMacNoErr;
    }
    if (size > kMaxFileLength)
        return kMacMapReadErr;
    // The header names no marked commit: the last mark before its map, when
    // there is one, is the last whole commit.
    std::vector<uint8_t> whole(static_cast<size_t>(size));
    if (OSErr err = ReadAt(fd, whole.data(), whole.size(), 0, done); err != kMacNoErr)
        return err;
    whole.resize(done);
    const uint64_t from = std::min<uint64_t>(Get32(header + 4), whole.size());
    for (uint64_t at = from; at > kHeaderSize;) {
        const void* c = ::memrchr(whole.data() + kHeaderSize, 'C', size_t(at - kHeaderSize));
        if (!c)
            break;
        at = uint64_t(static_cast<const uint8_t*>(c) - whole.data());
        if (!MarkAt(whole, at))
            continue;
        // The state the mark closes: its map begins with a copy of its header.
        const uint8_t* mark = whole.data() + at;
        const uint8_t* map = whole.data() + Get32(mark + 8);
        if (Get32(map + 4) != Get32(mark + 8) || Get32(map + 12) != Get32(mark + 12))
            continue;
        std::copy(map, map + 16, whole.begin());
        whole.resize(size_t(at + kMarkSize));
        bytes = std::move(whole);
        marked = recovered = true;
        return kMacNoErr;
    }
    if (!fits)
        return kMacMapReadErr;
    return kMacNoErr;
}

// Writes a whole new file next to path, locked, and links it in place
// (renames it over path when replacing); fails when path exists and is not
// to be replaced. The lock is held until the new name is durable.
OSErr CreateWithImage(const std::filesystem::path& path, const std::vector<uint8_t>& image, bool replace,
                      mode_t mode, const IOHook& hook)
{
    const std::filesystem::path temp = SiblingPath(path, ".tmp" + std::to_string(::getpid()));
    if (OSErr err = Hooked(hook, "open"); err != kMacNoErr)
        return err;
    int fd = ::open(temp.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        return MacErrorFromErrno(errno);
    OSErr err = kMacNoErr;
    if (replace && ::fchmod(fd, mode) != 0)
        err = MacErrorFromErrno(errno);
    if (err == kMacNoErr && ::flock(fd, LOCK_EX | LOCK_NB) != 0)
        err = kMacOpWrErr;
    if (err == kMacNoErr)
        err = WriteAllTo(fd, image.data(), image.size(), 0, hook);
    if (err == kMacNoErr)
        err = SyncTo(fd, hook);
    if (err == kMacNoErr)
        err = Hooked(hook, replace ? "rename" : "link");
    bool placed = false;
    if (err == kMacNoErr) {
        int rc = replace ? ::rename(temp.c_str(), path.c_str()) : ::link(temp.c_str(), path.c_str());
        if (rc != 0)
            err = MacErrorFromErrno(errno);
        placed = rc == 0;
    }
    if (!replace || !placed)
        ::unlink(temp.c_str());
    if (placed) {
        err = SyncFolder(path, hook);
        // A new file whose name may not last is taken back; a replaced one
        // cannot be, and the caller hears of it.
        if (err != kMacNoErr && !replace)
            ::unlink(path.c_str());
    }
    ::close(fd);
    return err;
}

std::u32string NameKey(std::string_view bytes)
{
    std::u32string text;
    text.reserve(bytes.size());
    for (char c : bytes)
        text += CPMacRomanToUnicode(uint8_t(c));
    return CPComparisonKey(text, false, true);
}

} // namespace

MacResourceFile::~MacResourceFile()
{
    if (fFD >= 0)
        Close();
}

std::vector<uint8_t> MacResourceFile::EmptyImage()
{
    std::vector<uint8_t> image(kHeaderSize + kMapHeaderSize + 2, 0);
    uint32_t mapLength = kMapHeaderSize + 2;
    PutHeader(image.data(), kHeaderSize, kHeaderSize, 0, mapLength);
    uint8_t* map = image.data() + kHeaderSize;
    PutHeader(map, kHeaderSize, kHeaderSize, 0, mapLength);
    Put16(map + 24, kMapHeaderSize);
    Put16(map + 26, uint16_t(mapLength));
    Put16(map + 28, 0xFFFF); // no type
    return image;
}

OSErr MacResourceFile::Create(const std::filesystem::path& path, const IOHook& hook)
{
    std::error_code ec;
    if (!std::filesystem::is_directory(path.parent_path().empty() ? "." : path.parent_path(), ec))
        return kMacDirNotFoundErr;
    return CreateWithImage(path, EmptyImage(), false, 0, hook);
}

OSErr MacResourceFile::InitializeEmpty(const std::filesystem::path& path, const IOHook& hook)
{
    int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return MacErrorFromErrno(errno);
    struct stat st {};
    OSErr err = kMacNoErr;
    if (::fstat(fd, &st) != 0)
        err = MacErrorFromErrno(errno);
    else if (st.st_size != 0)
        err = kMacForkExistsErr;
    else if (::flock(fd, LOCK_EX | LOCK_NB) != 0)
        err = kMacOpWrErr;
    // The new file is locked before it takes the name: a writer that opens
    // it meanwhile is refused, as it was by the empty one.
    if (err == kMacNoErr)
        err = CreateWithImage(path, EmptyImage(), true, st.st_mode & 07777, hook);
    ::close(fd);
    return err;
}

OSErr MacResourceFile::Validate(std::span<const uint8_t> bytes)
{
    std::vector<Type> types;
    uint32_t dataOffset = 0;
    uint16_t attributes = 0;
    uint64_t end = 0;
    try {
        return Parse(bytes, types, dataOffset, attributes, end);
    } catch (const std::bad_alloc&) {
        return kMacMemFullErr;
    }
}

OSErr MacResourceFile::Parse(std::span<const uint8_t> bytes, std::vector<Type>& types, uint32_t& dataOffset,
                             uint16_t& mapAttributes, uint64_t& end)
{
    const uint64_t size = bytes.size();
    if (size < 16)
        return kMacMapReadErr;
    const uint8_t* base = bytes.data();
    dataOffset = Get32(base);
    const uint32_t mapOffset = Get32(base + 4);
    const uint32_t dataLength = Get32(base + 8);
    const uint32_t mapLength = Get32(base + 12);
    if (dataOffset < 16 || mapOffset < 16 || mapLength < kMapHeaderSize + 2)
        return kMacMapReadErr;
    if (uint64_t(dataOffset) + dataLength > size || uint64_t(mapOffset) + mapLength > size)
        return kMacMapReadErr;
    // The two areas must not overlap each other.
    if (uint64_t(dataOffset) < uint64_t(mapOffset) + mapLength && uint64_t(mapOffset) < uint64_t(dataOffset) + dataLength)
        return kMacMapReadErr;
    end = std::max<uint64_t>({uint64_t(dataOffset) + dataLength, uint64_t(mapOffset) + mapLength, kHeaderSize});

    const uint8_t* map = base + mapOffset;
    mapAttributes = uint16_t(Get16(map + 22) & ~kMapChangedBit);
    const uint32_t typeListOffset = Get16(map + 24);
    const uint32_t nameListOffset = Get16(map + 26);
    if (uint64_t(typeListOffset) + 2 > mapLength)
        return kMacMapReadErr;
    const uint8_t* typeList = map + typeListOffset;
    const uint16_t rawTypes = Get16(typeList);
    const uint32_t typeCount = rawTypes == 0xFFFF ? 0 : uint32_t(rawTypes) + 1;
    if (uint64_t(typeListOffset) + 2 + uint64_t(typeCount) * 8 > mapLength)
        return kMacMapReadErr;

    // Each type's references lie between the type list and the name list,
    // apart from every other type's: a count that runs past its type would
    // read another type's references, or names, as its own.
    const uint64_t typeListEnd = uint64_t(typeListOffset) + 2 + uint64_t(typeCount) * 8;
    const uint64_t refLimit = nameListOffset >= typeListEnd ? std::min<uint64_t>(nameListOffset, mapLength) : mapLength;
    std::vector<std::pair<uint64_t, uint64_t>> refLists;
    refLists.reserve(typeCount);
    for (uint32_t t = 0; t < typeCount; ++t) {
        const uint8_t* entry = typeList + 2 + t * 8;
        const uint16_t rawCount = Get16(entry + 4);
        const uint64_t count = rawCount == 0xFFFF ? 0 : uint64_t(rawCount) + 1;
        const uint64_t refStart = uint64_t(typeListOffset) + Get16(entry + 6);
        if (count == 0)
            continue;
        if (refStart < typeListEnd || refStart + count * 12 > refLimit)
            return kMacMapReadErr;
        refLists.emplace_back(refStart, refStart + count * 12);
    }
    std::sort(refLists.begin(), refLists.end());
    for (size_t i = 1; i < refLists.size(); ++i)
        if (refLists[i].first < refLists[i - 1].second)
            return kMacMapReadErr;

    // References to one block share one copy of it: memory stays bounded by
    // the file's size however many references there are.
    std::unordered_map<uint32_t, std::shared_ptr<const std::vector<uint8_t>>> blocks;
    types.clear();
    for (uint32_t t = 0; t < typeCount; ++t) {
        const uint8_t* entry = typeList + 2 + t * 8;
        const ResType type = Get32(entry);
        const uint16_t rawCount = Get16(entry + 4);
        const uint32_t count = rawCount == 0xFFFF ? 0 : uint32_t(rawCount) + 1;
        const uint64_t refStart = uint64_t(typeListOffset) + Get16(entry + 6);
        if (refStart + uint64_t(count) * 12 > mapLength)
            return kMacMapReadErr;
        auto found = std::find_if(types.begin(), types.end(), [type](const Type& x) { return x.type == type; });
        if (found == types.end()) {
            types.push_back(Type{});
            types.back().type = type;
            found = types.end() - 1;
        }
        found->positions.reserve(found->resources.size() + count);
        for (uint32_t r = 0; r < count; ++r) {
            const uint8_t* ref = map + refStart + r * 12;
            Resource resource;
            resource.id = ResID(Get16(ref));
            const uint16_t nameOffset = Get16(ref + 2);
            resource.attributes = uint8_t(ref[4] & ~kResChangedBit);
            const uint32_t blockOffset = Get24(ref + 5);
            if (nameOffset != 0xFFFF) {
                const uint64_t at = uint64_t(nameListOffset) + nameOffset;
                if (at + 1 > mapLength || at + 1 + map[at] > mapLength)
                    return kMacMapReadErr;
                resource.hasName = true;
                resource.name.assign(reinterpret_cast<const char*>(map + at + 1), map[at]);
            }
            if (uint64_t(blockOffset) + 4 > dataLength)
                return kMacMapReadErr;
            const uint8_t* block = base + dataOffset + blockOffset;
            const uint32_t length = Get32(block);
            if (uint64_t(blockOffset) + 4 + length > dataLength)
                return kMacMapReadErr;
            auto& shared = blocks[blockOffset];
            if (!shared)
                shared = std::make_shared<const std::vector<uint8_t>>(block + 4, block + 4 + length);
            resource.data = shared;
            resource.diskOffset = blockOffset;
            Type& into = *found;
            const uint32_t position = uint32_t(into.resources.size());
            into.positions.try_emplace(resource.id, position);
            if (resource.hasName)
                into.names[NameKey(resource.name)].push_back(resource.id);
            into.highest = std::max<int>(into.highest, resource.id);
            into.resources.push_back(std::move(resource));
        }
    }
    return kMacNoErr;
}

OSErr MacResourceFile::Open(const std::filesystem::path& path, uint8_t permission,
                            std::unique_ptr<MacResourceFile>& out)
{
    out.reset();
    const bool writable = (permission & kWritePermission) != 0;
    try {
        std::unique_ptr<MacResourceFile> file(new MacResourceFile());
        file->fPath = path;
        file->fWritable = writable;
        // A writer takes the lock, then makes sure the file it locked is still
        // the one at the path (a rewrite may have renamed a new one over it).
        for (int attempt = 0;; ++attempt) {
            int fd = ::open(path.c_str(), (writable ? O_RDWR : O_RDONLY) | O_CLOEXEC);
            if (fd < 0)
                return MacErrorFromErrno(errno);
            if (!writable) {
                file->fFD = fd;
                break;
            }
            if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
                int err = errno;
                ::close(fd);
                return err == EWOULDBLOCK ? kMacOpWrErr : MacErrorFromErrno(err);
            }
            struct stat held {}, current {};
            if (::fstat(fd, &held) == 0 && ::stat(path.c_str(), &current) == 0 && held.st_dev == current.st_dev &&
                held.st_ino == current.st_ino) {
                file->fFD = fd;
                break;
            }
            ::close(fd);
            if (attempt == 10)
                return kMacOpWrErr;
        }
        std::vector<uint8_t> bytes;
        bool recovered = false;
        OSErr err = ReadCommitted(file->fFD, bytes, file->fMarked, recovered);
        if (err == kMacNoErr)
            err = Parse(bytes, file->fTypes, file->fDataOffset, file->fMapAttributes, file->fCommittedEnd);
        if (err != kMacNoErr) {
            ::close(file->fFD);
            file->fFD = -1;
            return err;
        }
        if (file->fMarked)
            file->fCommittedEnd = bytes.size();
        if (writable && file->fMarked && (file->fMapAttributes & kMapReadOnly) == 0) {
            // The header back on the last whole commit, and the bytes of a cut
            // one gone for good: a later cut commit must not find its mark.
            // Zeros written ahead stay, for the next commits.
            struct stat st {};
            const bool longer = ::fstat(file->fFD, &st) == 0 && uint64_t(st.st_size) > file->fCommittedEnd;
            const bool zeros = longer && !recovered && ZerosFrom(file->fFD, file->fCommittedEnd, uint64_t(st.st_size));
            if ((recovered && ::pwrite(file->fFD, bytes.data(), 16, 0) != 16) ||
                ((recovered || (longer && !zeros)) &&
                 (::ftruncate(file->fFD, off_t(file->fCommittedEnd)) != 0 || ::fdatasync(file->fFD) != 0)))
                file->fMustRewrite = true;
            file->fZeroEnd = zeros ? uint64_t(st.st_size) : file->fCommittedEnd;
        } else {
            file->fZeroEnd = file->fCommittedEnd;
        }
        if (bytes.size() > 16)
            std::copy(bytes.begin() + 16, bytes.begin() + std::min<size_t>(bytes.size(), kHeaderSize),
                      file->fHeaderTail.begin());
        if (writable && (file->fMapAttributes & kMapReadOnly) != 0) {
            // The file asks to be left as it is: read it, as any reader would.
            file->fWritable = false;
            ::flock(file->fFD, LOCK_UN);
        } else if (writable) {
            ::unlink(SiblingPath(path, ".tmp").c_str()); // left by a rewrite that was cut off
        }
        out = std::move(file);
        return kMacNoErr;
    } catch (const std::bad_alloc&) {
        return kMacMemFullErr;
    }
}

OSErr MacResourceFile::Close()
{
    if (fFD < 0)
        return kMacNoErr;
    if (fBatchDepth > 0) {
        UndoBatch(); // a batch still open is abandoned
        fBatchDepth = 0;
        fBatchDoomed = false;
    }
    OSErr err = kMacNoErr;
    if (fWritable && HasPendingChanges())
        err = Commit();
    ::close(fFD); // releases the lock
    fFD = -1;
    return err;
}

const MacResourceFile::Type* MacResourceFile::FindType(ResType type) const
{
    for (const Type& t : fTypes)
        if (t.type == type)
            return &t;
    return nullptr;
}

MacResourceFile::Type* MacResourceFile::FindType(ResType type)
{
    return const_cast<Type*>(std::as_const(*this).FindType(type));
}

MacResourceFile::Type& MacResourceFile::TypeFor(ResType type)
{
    if (Type* t = FindType(type))
        return *t;
    fTypes.push_back(Type{});
    fTypes.back().type = type;
    return fTypes.back();
}

int32_t MacResourceFile::PositionOf(const Type& t, ResID id)
{
    auto it = t.positions.find(id);
    return it == t.positions.end() ? -1 : int32_t(it->second);
}

int16_t MacResourceFile::CountTypes() const
{
    int count = 0;
    for (const Type& t : fTypes)
        if (!t.resources.empty())
            ++count;
    return int16_t(count);
}

int16_t MacResourceFile::Count(ResType type) const
{
    const Type* t = FindType(type);
    return t ? int16_t(std::min<size_t>(t->resources.size(), 32767)) : 0;
}

const MacResourceFile::Resource* MacResourceFile::Find(ResType type, ResID id) const
{
    const Type* t = FindType(type);
    if (!t)
        return nullptr;
    const int32_t at = PositionOf(*t, id);
    return at < 0 ? nullptr : &t->resources[size_t(at)];
}

const MacResourceFile::Resource* MacResourceFile::FindNamed(ResType type, ConstStringPtr name) const
{
    const Type* t = FindType(type);
    if (!t || !name)
        return nullptr;
    auto it = t->names.find(NameKey(CPPStringView(name)));
    if (it == t->names.end())
        return nullptr;
    // The first in file order, as a scan would find it.
    int32_t first = -1;
    for (ResID id : it->second) {
        const int32_t at = PositionOf(*t, id);
        if (at >= 0 && (first < 0 || at < first))
            first = at;
    }
    return first < 0 ? nullptr : &t->resources[size_t(first)];
}

const MacResourceFile::Resource* MacResourceFile::FindAt(ResType type, int32_t index) const
{
    const Type* t = FindType(type);
    if (!t || index < 1 || size_t(index) > t->resources.size())
        return nullptr;
    return &t->resources[size_t(index) - 1];
}

bool MacResourceFile::GetInfo(ResType type, const Resource& resource, MacResourceInfo& info) const
{
    info.type = type;
    info.id = resource.id;
    info.attributes = resource.attributes;
    CPSetPString(info.name, resource.name);
    info.size = resource.data ? uint32_t(resource.data->size()) : 0;
    return true;
}

ResID MacResourceFile::UniqueID(ResType type) const
{
    // Past the highest id in use, so that a deleted record's id is not handed
    // out again at once; ids below 128 are left to fixed records.
    const Type* t = FindType(type);
    if (!t || t->resources.empty())
        return 128;
    if (!t->highestKnown) {
        t->highest = 127;
        for (const Resource& r : t->resources)
            t->highest = std::max<int>(t->highest, r.id);
        t->highestKnown = true;
    }
    if (t->highest < 32767)
        return ResID(t->highest + 1);
    auto free = [t](int id) { return !t->positions.count(ResID(id)); };
    for (int id = 128; id <= 32767; ++id)
        if (free(id))
            return ResID(id);
    for (int id = 1; id < 128; ++id)
        if (free(id))
            return ResID(id);
    for (int id = -1; id >= -32768; --id)
        if (free(id))
            return ResID(id);
    return 0;
}

// The three changes below keep the type's lookups in step with its list.

void MacResourceFile::InsertAt(Type& t, uint32_t position, Resource resource)
{
    const ResID id = resource.id;
    if (resource.hasName)
        t.names[NameKey(resource.name)].push_back(id);
    t.resources.insert(t.resources.begin() + position, std::move(resource));
    for (size_t i = position + 1; i < t.resources.size(); ++i) {
        auto it = t.positions.find(t.resources[i].id);
        if (it != t.positions.end() && it->second == i - 1)
            it->second = uint32_t(i);
    }
    auto it = t.positions.find(id);
    if (it == t.positions.end())
        t.positions.emplace(id, position);
    else if (it->second > position)
        it->second = position;
    if (t.highestKnown)
        t.highest = std::max<int>(t.highest, id);
}

MacResourceFile::Resource MacResourceFile::EraseAt(Type& t, uint32_t position)
{
    Resource resource = std::move(t.resources[position]);
    t.resources.erase(t.resources.begin() + position);
    if (resource.hasName) {
        auto named = t.names.find(NameKey(resource.name));
        if (named != t.names.end()) {
            auto& ids = named->second;
            auto one = std::find(ids.begin(), ids.end(), resource.id);
            if (one != ids.end())
                ids.erase(one);
            if (ids.empty())
                t.names.erase(named);
        }
    }
    auto it = t.positions.find(resource.id);
    if (it != t.positions.end() && it->second == position)
        t.positions.erase(it);
    for (size_t i = position; i < t.resources.size(); ++i) {
        auto later = t.positions.find(t.resources[i].id);
        if (later == t.positions.end())
            t.positions.emplace(t.resources[i].id, uint32_t(i)); // a second reference of the erased id
        else if (later->second == i + 1)
            later->second = uint32_t(i);
    }
    if (resource.id >= t.highest)
        t.highestKnown = false;
    return resource;
}

void MacResourceFile::Rename(Type& t, uint32_t position, bool hasName, std::string name)
{
    Resource& r = t.resources[position];
    if (r.hasName) {
        auto named = t.names.find(NameKey(r.name));
        if (named != t.names.end()) {
            auto& ids = named->second;
            auto one = std::find(ids.begin(), ids.end(), r.id);
            if (one != ids.end())
                ids.erase(one);
            if (ids.empty())
                t.names.erase(named);
        }
    }
    r.hasName = hasName;
    r.name = std::move(name);
    if (r.hasName)
        t.names[NameKey(r.name)].push_back(r.id);
}

void MacResourceFile::ReserveJournal()
{
    // Room first, so that a change once made is always recorded.
    if (fBatchDepth > 0 && fJournal.size() == fJournal.capacity())
        fJournal.reserve(std::max<size_t>(64, fJournal.capacity() * 2));
}

void MacResourceFile::Record(Undo::Kind kind, ResType type, uint32_t position, Resource before)
{
    if (fBatchDepth > 0)
        fJournal.push_back(Undo{kind, type, position, std::move(before)});
}

OSErr MacResourceFile::Add(ResType type, ResID id, ConstStringPtr name, std::span<const uint8_t> data)
{
    if (!fWritable)
        return kMacWrPermErr;
    if (Find(type, id))
        return kMacAddResFailed; // two resources of one id would hide each other
    try {
        Resource resource;
        resource.id = id;
        resource.hasName = name && name[0] > 0;
        if (resource.hasName)
            resource.name.assign(reinterpret_cast<const char*>(name + 1), name[0]);
        resource.data = std::make_shared<const std::vector<uint8_t>>(data.begin(), data.end());
        ReserveJournal();
        Type& t = TypeFor(type);
        const uint32_t position = uint32_t(t.resources.size());
        InsertAt(t, position, std::move(resource));
        Record(Undo::kAdded, type, position, {});
    } catch (const std::bad_alloc&) {
        return kMacMemFullErr;
    }
    fChanged = true;
    return kMacNoErr;
}

OSErr MacResourceFile::Remove(ResType type, ResID id)
{
    if (!fWritable)
        return kMacWrPermErr;
    Type* t = FindType(type);
    const int32_t at = t ? PositionOf(*t, id) : -1;
    if (at < 0)
        return kMacResNotFound;
    try {
        ReserveJournal();
    } catch (const std::bad_alloc&) {
        return kMacMemFullErr;
    }
    Record(Undo::kRemoved, type, uint32_t(at), EraseAt(*t, uint32_t(at)));
    fChanged = true;
    return kMacNoErr;
}

OSErr MacResourceFile::SetData(ResType type, ResID id, std::span<const uint8_t> data)
{
    if (!fWritable)
        return kMacWrPermErr;
    Type* t = FindType(type);
    const int32_t at = t ? PositionOf(*t, id) : -1;
    if (at < 0)
        return kMacResNotFound;
    Resource& r = t->resources[size_t(at)];
    try {
        auto fresh = std::make_shared<const std::vector<uint8_t>>(data.begin(), data.end());
        // Bytes this batch set already need no undo of their own: the record
        // of the resource's first change puts back what it held before, and
        // a record set field by field keeps one copy, not one a field.
        const bool setInBatch = fBatchDepth > 0 && fBatchBlocks.count(r.data.get()) > 0;
        if (!setInBatch)
            ReserveJournal();
        if (fBatchDepth > 0)
            fBatchBlocks.insert(fresh.get());
        if (setInBatch) {
            fBatchBlocks.erase(r.data.get());
        } else {
            Resource before;
            before.data = std::move(r.data);
            before.diskOffset = r.diskOffset;
            Record(Undo::kData, type, uint32_t(at), std::move(before));
        }
        r.data = std::move(fresh);
    } catch (const std::bad_alloc&) {
        return kMacMemFullErr;
    }
    r.diskOffset = kNotOnDisk;
    fChanged = true;
    return kMacNoErr;
}

OSErr MacResourceFile::SetName(ResType type, ResID id, ConstStringPtr name)
{
    if (!fWritable)
        return kMacWrPermErr;
    Type* t = FindType(type);
    const int32_t at = t ? PositionOf(*t, id) : -1;
    if (at < 0)
        return kMacResNotFound;
    try {
        const bool hasName = name && name[0] > 0;
        std::string text(hasName ? reinterpret_cast<const char*>(name + 1) : "", hasName ? name[0] : 0);
        ReserveJournal();
        const Resource& r = t->resources[size_t(at)];
        Resource before;
        before.hasName = r.hasName;
        before.name = r.name;
        Rename(*t, uint32_t(at), hasName, std::move(text));
        Record(Undo::kName, type, uint32_t(at), std::move(before));
    } catch (const std::bad_alloc&) {
        return kMacMemFullErr;
    }
    fChanged = true;
    return kMacNoErr;
}

void MacResourceFile::BeginBatch()
{
    if (fBatchDepth++ == 0) {
        fJournal.clear();
        fBatchBlocks.clear();
        fBatchDoomed = false;
        fChangedBeforeBatch = fChanged;
    }
}

OSErr MacResourceFile::CommitBatch()
{
    if (fBatchDepth == 0)
        return Update();
    if (--fBatchDepth > 0)
        return kMacNoErr; // the outer batch commits
    if (fBatchDoomed) {
        UndoBatch();
        fBatchDoomed = false;
        return kMacUserCanceledErr;
    }
    const OSErr err = Commit();
    if (err != kMacNoErr)
        UndoBatch();
    fJournal.clear();
    fBatchBlocks.clear();
    return err;
}

void MacResourceFile::AbortBatch()
{
    if (fBatchDepth == 0)
        return;
    UndoBatch();
    fBatchDoomed = --fBatchDepth > 0;
}

void MacResourceFile::UndoBatch()
{
    // Last change first: each one finds the list as it left it.
    for (auto undo = fJournal.rbegin(); undo != fJournal.rend(); ++undo) {
        Type& t = TypeFor(undo->type);
        switch (undo->kind) {
        case Undo::kAdded:
            EraseAt(t, undo->position);
            break;
        case Undo::kRemoved:
            InsertAt(t, undo->position, std::move(undo->before));
            break;
        case Undo::kData:
            t.resources[undo->position].data = std::move(undo->before.data);
            t.resources[undo->position].diskOffset = undo->before.diskOffset;
            break;
        case Undo::kName:
            Rename(t, undo->position, undo->before.hasName, std::move(undo->before.name));
            break;
        }
    }
    fJournal.clear();
    fBatchBlocks.clear();
    fChanged = fChangedBeforeBatch;
}

namespace {

// Counts each block once, however many references share it.
class BlockSet {
public:
    bool IsFirst(const std::shared_ptr<const std::vector<uint8_t>>& data)
    {
        return data.use_count() <= 1 || fSeen.insert(data.get()).second;
    }

private:
    std::unordered_set<const void*> fSeen;
};

} // namespace

uint64_t MacResourceFile::LiveLength(uint64_t* pending) const
{
    uint64_t length = kHeaderSize + kMapHeaderSize + 2 + kMarkSize;
    BlockSet blocks;
    for (const Type& t : fTypes) {
        if (!t.resources.empty())
            length += 8;
        for (const Resource& r : t.resources) {
            length += 12;
            if (blocks.IsFirst(r.data)) {
                length += 4 + r.data->size();
                if (pending && r.diskOffset == kNotOnDisk)
                    *pending += 4 + r.data->size();
            }
            if (r.hasName)
                length += 1 + r.name.size();
        }
    }
    return length;
}

uint64_t MacResourceFile::GetDeadBytes() const
{
    uint64_t live = LiveLength();
    return fCommittedEnd > live ? fCommittedEnd - live : 0;
}

OSErr MacResourceFile::MapLength(uint32_t& typeCount, uint32_t& nameListOffset, uint32_t& length) const
{
    typeCount = 0;
    uint32_t refCount = 0, namesLength = 0;
    for (const Type& t : fTypes) {
        if (t.resources.empty())
            continue;
        ++typeCount;
        refCount += uint32_t(t.resources.size());
        for (const Resource& r : t.resources)
            if (r.hasName)
                namesLength += 1 + uint32_t(r.name.size());
    }
    nameListOffset = kMapHeaderSize + 2 + typeCount * 8 + refCount * 12;
    if (nameListOffset > 0xFFFF || typeCount > 0x10000)
        return kMacAddResFailed;
    length = nameListOffset + namesLength;
    return kMacNoErr;
}

void MacResourceFile::GetRoom(uint32_t& records, uint32_t& nameBytes) const
{
    uint32_t typeCount = 0, nameListOffset = 0, length = 0;
    records = nameBytes = 0;
    if (MapLength(typeCount, nameListOffset, length) != kMacNoErr)
        return;
    // A name is placed while its offset in the name list stays below 0xFFFF.
    const uint32_t namesLength = length - nameListOffset;
    records = (0xFFFF - nameListOffset) / 12;
    nameBytes = namesLength < 0xFFFF ? 0xFFFF - namesLength : 0;
}

OSErr MacResourceFile::BuildMap(const std::vector<uint32_t>& offsets, uint32_t dataOffset, uint32_t mapOffset,
                                std::vector<uint8_t>& out) const
{
    uint32_t typeCount = 0, nameListOffset = 0, mapLength = 0;
    if (OSErr err = MapLength(typeCount, nameListOffset, mapLength); err != kMacNoErr)
        return err;
    // Built in place at the end of what goes to the disk: no copy of it is made.
    const size_t base = out.size();
    out.resize(base + mapLength, 0);
    uint8_t* const mapBytes = out.data() + base;
    PutHeader(mapBytes, dataOffset, mapOffset, mapOffset - dataOffset, mapLength);
    Put16(mapBytes + 22, uint16_t(fMapAttributes & ~kMapChangedBit));
    Put16(mapBytes + 24, kMapHeaderSize);
    Put16(mapBytes + 26, uint16_t(nameListOffset));
    uint8_t* typeList = mapBytes + kMapHeaderSize;
    Put16(typeList, uint16_t(typeCount - 1)); // 0xFFFF for no type
    uint32_t refAt = 2 + typeCount * 8; // from the type list
    uint32_t nameAt = 0;
    size_t index = 0, typeIndex = 0;
    for (const Type& t : fTypes) {
        if (t.resources.empty())
            continue;
        uint8_t* entry = typeList + 2 + typeIndex++ * 8;
        Put32(entry, t.type);
        Put16(entry + 4, uint16_t(t.resources.size() - 1));
        Put16(entry + 6, uint16_t(refAt));
        for (const Resource& r : t.resources) {
            uint8_t* ref = typeList + refAt;
            Put16(ref, uint16_t(r.id));
            if (r.hasName) {
                if (nameAt >= 0xFFFF)
                    return kMacAddResFailed;
                Put16(ref + 2, uint16_t(nameAt));
                uint8_t* name = mapBytes + nameListOffset + nameAt;
                name[0] = uint8_t(r.name.size());
                std::memcpy(name + 1, r.name.data(), r.name.size());
                nameAt += 1 + uint32_t(r.name.size());
            } else {
                Put16(ref + 2, 0xFFFF);
            }
            ref[4] = uint8_t(r.attributes & ~kResChangedBit);
            Put24(ref + 5, offsets[index++]);
            refAt += 12;
        }
    }
    return kMacNoErr;
}

OSErr MacResourceFile::Update()
{
    if (fFD < 0)
        return kMacResFNotFound;
    if (!fWritable)
        return kMacWrPermErr;
    if (fBatchDepth > 0)
        return kMacNoErr; // the batch's end commits
    return Commit();
}

OSErr MacResourceFile::Commit()
{
    if (fFD < 0)
        return kMacResFNotFound;
    if (!fWritable)
        return kMacWrPermErr;
    if (!HasPendingChanges())
        return kMacNoErr;
    try {
        if (fMustRewrite)
            return RewriteCommit();
        uint64_t pending = 0;
        const uint64_t live = LiveLength(&pending);
        const uint64_t appendEnd = fCommittedEnd + pending;
        const uint64_t dead = appendEnd > live ? appendEnd - live : 0;
        if (dead > std::max(live, fDeadAllowance))
            return RewriteCommit();
        // Only where each new block begins is bounded by the format; the
        // append falls back to a rewrite when one would begin too far.
        return AppendCommit(pending);
    } catch (const std::bad_alloc&) {
        return kMacMemFullErr;
    }
}

OSErr MacResourceFile::AppendCommit(uint64_t pending)
{
    // New blocks go after the committed end, then the map and its mark; the
    // old map and mark become dead space inside the grown data area.
    uint32_t typeCount = 0, nameListOffset = 0, mapLength = 0;
    if (OSErr err = MapLength(typeCount, nameListOffset, mapLength); err != kMacNoErr)
        return err;
    std::vector<uint8_t>& tail = fCommitBuffer;
    tail.clear();
    tail.reserve(size_t(pending) + kMarkPad + mapLength + kMarkSize);
    std::vector<uint32_t>& offsets = fCommitOffsets;
    offsets.clear();
    std::unordered_map<const void*, uint32_t> written;
    const uint64_t start = fCommittedEnd;
    for (const Type& t : fTypes)
        for (const Resource& r : t.resources) {
            if (r.diskOffset != kNotOnDisk) {
                offsets.push_back(r.diskOffset);
                continue;
            }
            if (auto same = written.find(r.data.get()); same != written.end()) {
                offsets.push_back(same->second);
                continue;
            }
            const uint64_t at = start + tail.size() - fDataOffset;
            if (at > kMaxDataOffset)
                return RewriteCommit();
            offsets.push_back(uint32_t(at));
            if (r.data.use_count() > 1)
                written.emplace(r.data.get(), uint32_t(at));
            uint8_t length[4];
            Put32(length, uint32_t(r.data->size()));
            tail.insert(tail.end(), length, length + 4);
            tail.insert(tail.end(), r.data->begin(), r.data->end());
        }
    uint64_t mapOffset = start + tail.size();
    if ((mapOffset + mapLength) % kSectorSize == 0) {
        tail.resize(tail.size() + kMarkPad, 0);
        mapOffset += kMarkPad;
    }
    if (mapOffset + mapLength + kMarkSize > 0xFFFFFFFFull)
        return kMacAddResFailed;
    const size_t mapAt = tail.size();
    OSErr err = BuildMap(offsets, fDataOffset, uint32_t(mapOffset), tail);
    if (err != kMacNoErr)
        return err;
    tail.resize(tail.size() + kMarkSize);
    PutMark(tail.data() + tail.size() - kMarkSize, tail.data(), start, mapOffset, mapLength);
    const uint64_t newEnd = start + tail.size();
    // Past the committed end the file may hold zeros written ahead by an
    // earlier commit: a commit that lands within them changes no size, so
    // its sync waits for the data alone and not for the file system's
    // journal. One that goes past them writes more zeros after its mark.
    // A cut commit leaves zero sectors there, as at the end of the file.
    const bool grows = newEnd > fZeroEnd;
    uint64_t zeroEnd = std::max(fZeroEnd, newEnd);
    if (grows && fGrowthReserve > 0) {
        tail.resize(tail.size() + size_t(std::clamp<uint64_t>(16 * (newEnd - start), kMinGrowthReserve,
                                                              std::max(fGrowthReserve, kMinGrowthReserve))),
                    0);
        zeroEnd = start + tail.size();
    }

    uint8_t oldHeader[16];
    uint8_t newHeader[16];
    std::memcpy(newHeader, tail.data() + mapAt, 16);
    // Over a marked state one sync makes the whole commit durable: until it
    // returns, what a crash leaves is told by the marks. A state without a
    // mark has nothing to fall back on: its new bytes are synced first.
    const bool oneSync = fMarked;
    err = WriteAllTo(fFD, tail.data(), tail.size(), start, fIOHook);
    if (err == kMacNoErr && grows) {
        // Drop what a cut-off update may have left past the zeros: within
        // them the file holds nothing else.
        struct stat st {};
        if (::fstat(fFD, &st) == 0 && uint64_t(st.st_size) > zeroEnd) {
            err = Hooked(fIOHook, "ftruncate");
            if (err == kMacNoErr && ::ftruncate(fFD, off_t(zeroEnd)) != 0)
                err = MacErrorFromErrno(errno);
        }
    }
    if (err == kMacNoErr && !oneSync)
        err = SyncTo(fFD, fIOHook);
    if (err == kMacNoErr) {
        size_t done = 0;
        err = ReadAt(fFD, oldHeader, 16, 0, done);
        if (err == kMacNoErr && done != 16)
            err = kMacEOFErr;
    }
    if (err == kMacNoErr) {
        // The commit point: one 16-byte write inside the first sector.
        err = WriteAllTo(fFD, newHeader, 16, 0, fIOHook);
        if (err == kMacNoErr)
            err = SyncTo(fFD, fIOHook);
        if (err != kMacNoErr) {
            // Unsure what the disk holds unless the old header is back.
            if (::pwrite(fFD, oldHeader, 16, 0) != 16 || ::fdatasync(fFD) != 0)
                fMustRewrite = true;
        }
    }
    if (err != kMacNoErr) {
        // The file as it was: zeros back where they were written ahead, and
        // no more than its length before.
        const uint64_t zerosBefore = std::max(fZeroEnd, fCommittedEnd);
        const std::vector<uint8_t> zeros(size_t(std::min<uint64_t>(zerosBefore, newEnd) - start), 0);
        if (::ftruncate(fFD, off_t(zerosBefore)) == 0 &&
            (zeros.empty() || ::pwrite(fFD, zeros.data(), zeros.size(), off_t(start)) == ssize_t(zeros.size())) &&
            ::fdatasync(fFD) == 0)
            return err;
        if (::ftruncate(fFD, off_t(fCommittedEnd)) == 0)
            ::fdatasync(fFD);
        fZeroEnd = fCommittedEnd;
        return err;
    }
    size_t index = 0;
    for (Type& t : fTypes)
        for (Resource& r : t.resources)
            r.diskOffset = offsets[index++];
    fCommittedEnd = newEnd;
    fZeroEnd = zeroEnd;
    fMarked = true;
    fChanged = false;
    return kMacNoErr;
}

OSErr MacResourceFile::RewriteCommit()
{
    std::vector<uint8_t> image(kHeaderSize, 0);
    std::copy(fHeaderTail.begin(), fHeaderTail.end(), image.begin() + 16); // system and application bytes
    // Each block once, the smallest first: as many as possible begin within
    // the reach of the map's 24-bit offsets, the largest may run past it.
    std::vector<const Resource*> order;
    for (const Type& t : fTypes)
        for (const Resource& r : t.resources)
            order.push_back(&r);
    std::vector<size_t> byFile(order.size());
    for (size_t i = 0; i < byFile.size(); ++i)
        byFile[i] = i;
    std::stable_sort(byFile.begin(), byFile.end(),
                     [&order](size_t a, size_t b) { return order[a]->data->size() < order[b]->data->size(); });
    std::vector<uint32_t> offsets(order.size());
    std::unordered_map<const void*, uint32_t> written;
    for (size_t i : byFile) {
        const Resource& r = *order[i];
        if (auto same = written.find(r.data.get()); same != written.end()) {
            offsets[i] = same->second;
            continue;
        }
        const uint64_t at = image.size() - kHeaderSize;
        if (at > kMaxDataOffset)
            return kMacAddResFailed; // past what the format can address
        offsets[i] = uint32_t(at);
        if (r.data.use_count() > 1)
            written.emplace(r.data.get(), uint32_t(at));
        uint8_t length[4];
        Put32(length, uint32_t(r.data->size()));
        image.insert(image.end(), length, length + 4);
        image.insert(image.end(), r.data->begin(), r.data->end());
    }
    if (image.size() > 0xFFFFFFFFull)
        return kMacAddResFailed;
    const uint32_t mapOffset = uint32_t(image.size());
    OSErr err = BuildMap(offsets, kHeaderSize, mapOffset, image);
    if (err != kMacNoErr)
        return err;
    const uint32_t mapLength = uint32_t(image.size() - mapOffset);
    std::memcpy(image.data(), image.data() + mapOffset, 16);
    // Synced before it takes the name: its mark checks no bytes.
    image.resize(image.size() + kMarkSize);
    PutMark(image.data() + image.size() - kMarkSize, image.data() + image.size() - kMarkSize, image.size() - kMarkSize,
            mapOffset, mapLength);

    const std::filesystem::path temp = SiblingPath(fPath, ".tmp");
    if (err = Hooked(fIOHook, "open"); err != kMacNoErr)
        return err;
    int fd = ::open(temp.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return MacErrorFromErrno(errno);
    struct stat st {};
    if (::fstat(fFD, &st) == 0)
        ::fchmod(fd, st.st_mode & 07777);
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0)
        err = kMacOpWrErr;
    if (err == kMacNoErr)
        err = WriteAllTo(fd, image.data(), image.size(), 0, fIOHook);
    if (err == kMacNoErr) {
        err = Hooked(fIOHook, "fsync");
        if (err == kMacNoErr)
            CPDiskSyncs::NoteFile();
        if (err == kMacNoErr && ::fsync(fd) != 0)
            err = MacErrorFromErrno(errno);
    }
    if (err == kMacNoErr) {
        err = Hooked(fIOHook, "rename");
        if (err == kMacNoErr && ::rename(temp.c_str(), fPath.c_str()) != 0)
            err = MacErrorFromErrno(errno);
    }
    if (err != kMacNoErr) {
        ::close(fd);
        ::unlink(temp.c_str());
        return err;
    }
    // The new file is in place and already locked by us.
    ::close(fFD);
    fFD = fd;
    fDataOffset = kHeaderSize;
    size_t index = 0;
    for (Type& t : fTypes)
        for (Resource& r : t.resources)
            r.diskOffset = offsets[index++];
    fCommittedEnd = image.size();
    fZeroEnd = fCommittedEnd;
    fMarked = true;
    fChanged = false;
    fMustRewrite = false;
    if (err = SyncFolder(fPath, fIOHook); err != kMacNoErr) {
        // A crash may still bring the old file back, and whoever hears of the
        // failure takes the change back in memory: the next commit writes
        // the whole image again.
        fMustRewrite = true;
        return err;
    }
    return kMacNoErr;
}
