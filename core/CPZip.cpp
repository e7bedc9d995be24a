#include "core/CPZip.h"

#include "core/CPCharset.h"
#include "core/CPFileUtils.h"
#include "core/CPUnicode.h"

#include <zip.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

fs::path PathOf(const CPFileSpec& spec)
{
    const std::string path = CPFileSpecToUTF8Path(spec);
    if (path.empty())
        return {};
    std::error_code ec;
    const fs::path absolute = fs::absolute(fs::path(path), ec);
    return ec ? fs::path() : absolute;
}

bool IsSafeEntryName(std::string_view name)
{
    if (name.empty() || name[0] == '/')
        return false;
    for (unsigned char c : name)
        if (c < 0x20 || c == 0x7F || c == '\\')
            return false;
    size_t start = 0;
    while (start <= name.size()) {
        const size_t end = std::min(name.find('/', start), name.size());
        if (name.substr(start, end - start) == "..")
            return false;
        start = end + 1;
    }
    return true;
}

// The bytes of an archive file, read through one window: the directory
// whole, then the entries' headers and data, which lie in the directory's
// order, mostly from the window already read.
class ArchiveBytes {
public:
    explicit ArchiveBytes(const fs::path& path)
    {
        fFile = open(path.c_str(), O_RDONLY | O_CLOEXEC);
        struct stat status {};
        if (fFile >= 0 && (fstat(fFile, &status) != 0 || !S_ISREG(status.st_mode))) {
            close(fFile);
            fFile = -1;
        }
        fSize = fFile >= 0 ? uint64_t(status.st_size) : 0;
    }
    ~ArchiveBytes()
    {
        if (fFile >= 0)
            close(fFile);
    }
    ArchiveBytes(const ArchiveBytes&) = delete;
    ArchiveBytes& operator=(const ArchiveBytes&) = delete;

    bool IsOpen() const { return fFile >= 0; }
    uint64_t Size() const { return fSize; }

    // The count bytes at offset, into out; false when they pass the end or cannot be read.
    bool Read(uint64_t offset, size_t count, uint8_t* out) const
    {
        if (offset > fSize || count > fSize - offset)
            return false;
        while (count > 0) {
            const ssize_t n = pread(fFile, out, count, off_t(offset));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return false;
            out += n;
            offset += uint64_t(n);
            count -= size_t(n);
        }
        return true;
    }

    // The count bytes at offset (at most a window's), valid until the next
    // call; nullptr when they pass the end or cannot be read.
    const uint8_t* At(uint64_t offset, size_t count)
    {
        if (count > kWindow || offset > fSize || count > fSize - offset)
            return nullptr;
        if (offset < fWindowStart || offset + count > fWindowStart + fWindowLength) {
            fWindow.resize(kWindow);
            const size_t length = size_t(std::min<uint64_t>(kWindow, fSize - offset));
            if (!Read(offset, length, fWindow.data())) {
                fWindowLength = 0;
                return nullptr;
            }
            fWindowStart = offset;
            fWindowLength = length;
        }
        return fWindow.data() + (offset - fWindowStart);
    }

private:
    static constexpr size_t kWindow = size_t(1) << 20;
    int fFile = -1;
    uint64_t fSize = 0;
    std::vector<uint8_t> fWindow;
    uint64_t fWindowStart = 0;
    size_t fWindowLength = 0;
};

uint64_t LittleEndian(const uint8_t* p, int bytes)
{
    uint64_t value = 0;
    for (int i = bytes - 1; i >= 0; --i)
        value = (value << 8) | p[i];
    return value;
}

// Walks the (id, data) fields of an extra block; false when one runs past
// its end. Up to three zero bytes may follow the last field (the padding
// that aligns stored data).
template <class Each>
bool EachExtraField(const uint8_t* extra, size_t length, Each&& each)
{
    size_t at = 0;
    while (at + 4 <= length) {
        const uint16_t id = uint16_t(LittleEndian(extra + at, 2));
        const size_t size = size_t(LittleEndian(extra + at + 2, 2));
        if (at + 4 + size > length)
            return false;
        each(id, extra + at + 4, size);
        at += 4 + size;
    }
    return std::all_of(extra + at, extra + length, [](uint8_t byte) { return byte == 0; });
}

// The values a zip64 field holds for those of a header that are at their
// largest, in the header's order; false when the field lacks one.
bool Zip64Values(const uint8_t* extra, size_t length, const std::vector<uint64_t*>& values)
{
    bool whole = true, found = false;
    const bool parsed = EachExtraField(extra, length, [&](uint16_t id, const uint8_t* data, size_t size) {
        if (id != 0x0001 || found)
            return;
        found = true;
        size_t at = 0;
        for (uint64_t* value : values) {
            if (at + 8 > size) {
                whole = false;
                return;
            }
            *value = LittleEndian(data + at, 8);
            at += 8;
        }
    });
    return parsed && whole && (found || values.size() == 0);
}

// An archive open for reading, with its entries once they all proved
// safe to extract. Its directory, its entries' headers and their data are
// read here, checked against one another as they are read: a header that
// does not agree with the directory, data that runs into the directory or
// past the end, and an archive on several disks are not read.
class ZipReader {
public:
    struct Entry {
        size_t index;
        std::string name; // UTF-8 (names not marked UTF-8 and not UTF-8 are read as code page 437)
        bool isFolder;
        uint64_t size; // as declared
        bool deflated;
        uint64_t compressedSize = 0;
        uint32_t crc = 0;
        uint16_t method = 0, flags = 0;
        uint64_t dataOffset = 0;
    };

    explicit ZipReader(const CPFileSpec& archive) : fBytes(PathOf(archive))
    {
        fOpen = fBytes.IsOpen() && CPFileExists(archive) && ListEntries();
        if (!fOpen) {
            fEntries.clear();
            fSafe = false;
        }
    }

    bool IsOpen() const { return fOpen; }
    // Every entry may be extracted: a name without control character (seen
    // raw, before any decoding), absolute path, ".." or backslash; no link
    // or special file; no name twice; at least one entry.
    bool IsSafe() const { return fSafe; }
    const std::vector<Entry>& Entries() const { return fEntries; }
    // The sum of the declared sizes, held at the largest value rather than
    // wrapped: zip64 sizes reach 2^63 each, and a few of them add up past
    // 64 bits to any small total a limit would let pass.
    uint64_t DeclaredTotal() const
    {
        uint64_t total = 0;
        for (const Entry& entry : fEntries)
            total = entry.size > UINT64_MAX - total ? UINT64_MAX : total + entry.size;
        return total;
    }

    // Hands the entry's bytes to sink piece by piece; false when the data
    // is damaged (check sum), encrypted, packed in another way than stored
    // or deflated, or when its length is not the declared size. A deflate
    // stream must end exactly at the end of its declared compressed size (a
    // stream cut short can still give every byte and the right check sum),
    // and one that gives more than the declared size is refused as soon as
    // it does: a few megabytes may inflate to many gigabytes.
    bool Copy(const Entry& entry, const std::function<bool(const uint8_t*, size_t)>& sink) const
    {
        constexpr size_t kPiece = 65536;
        if ((entry.flags & 0x41) != 0) // encrypted
            return false;
        uint64_t offset = entry.dataOffset;
        uint64_t left = entry.compressedSize;
        uLong crc = crc32(0, nullptr, 0);
        uint64_t total = 0;
        if (entry.method == 0) {
            if (entry.compressedSize != entry.size)
                return false;
            while (left > 0) {
                const size_t n = size_t(std::min<uint64_t>(left, kPiece));
                const uint8_t* data = fBytes.At(offset, n);
                if (data == nullptr || !sink(data, n))
                    return false;
                crc = crc32_z(crc, data, n);
                offset += n;
                left -= n;
            }
            return crc == entry.crc;
        }
        if (entry.method != 8)
            return false;
        z_stream stream{};
        if (inflateInit2(&stream, -MAX_WBITS) != Z_OK)
            return false;
        uint8_t output[kPiece];
        int status = Z_OK;
        bool ok = true;
        while (ok && status != Z_STREAM_END) {
            // Without input left, inflate still ends a stream whose last
            // bytes it holds, and answers Z_BUF_ERROR for one cut short.
            if (stream.avail_in == 0 && left > 0) {
                const size_t n = size_t(std::min<uint64_t>(left, kPiece));
                const uint8_t* data = fBytes.At(offset, n);
                if (data == nullptr) {
                    ok = false;
                    break;
                }
                stream.next_in = const_cast<Bytef*>(data);
                stream.avail_in = uInt(n);
                offset += n;
                left -= n;
            }
            stream.next_out = output;
            stream.avail_out = sizeof output;
            status = inflate(&stream, Z_NO_FLUSH);
            const size_t produced = sizeof output - stream.avail_out;
            total += produced;
            if ((status != Z_OK && status != Z_STREAM_END) || total > entry.size) {
                ok = false;
                break;
            }
            crc = crc32_z(crc, output, produced);
            if (produced > 0 && !sink(output, produced))
                ok = false;
        }
        // The stream ended before its data did.
        ok = ok && stream.avail_in == 0 && left == 0;
        inflateEnd(&stream);
        return ok && total == entry.size && crc == entry.crc;
    }

    bool Read(const Entry& entry, std::vector<uint8_t>& bytes) const
    {
        bytes.clear();
        return Copy(entry, [&bytes](const uint8_t* data, size_t n) {
            bytes.insert(bytes.end(), data, data + n);
            return true;
        });
    }

private:
    struct Directory {
        uint64_t entries = 0, size = 0, offset = 0;
        uint64_t end = 0; // where the directory must end: the end record's place
    };

    // The end of central directory record, the last one whose comment fits
    // the file and whose directory ends where it begins (the bytes of a
    // record may stand in a comment), with the zip64 record it points to
    // when there is one.
    bool FindDirectory(Directory& out) const
    {
        const uint64_t size = fBytes.Size();
        if (size < 22)
            return false;
        const size_t tailLength = size_t(std::min<uint64_t>(size, 22 + 65535));
        std::vector<uint8_t> tail(tailLength);
        const uint64_t tailStart = size - tailLength;
        if (!fBytes.Read(tailStart, tailLength, tail.data()))
            return false;
        for (size_t at = tailLength - 22 + 1; at-- > 0;) {
            const uint8_t* e = tail.data() + at;
            if (LittleEndian(e, 4) != 0x06054B50 || at + 22 + LittleEndian(e + 20, 2) > tailLength)
                continue;
            const uint64_t disk = LittleEndian(e + 4, 2), directoryDisk = LittleEndian(e + 6, 2);
            const uint64_t onDisk = LittleEndian(e + 8, 2);
            out.entries = LittleEndian(e + 10, 2);
            out.size = LittleEndian(e + 12, 4);
            out.offset = LittleEndian(e + 16, 4);
            out.end = tailStart + at;
            // A zip64 locator just before the record names the zip64 record.
            if (at >= 20 && LittleEndian(e - 20, 4) == 0x07064B50) {
                const uint8_t* locator = e - 20;
                uint8_t record[56];
                const uint64_t recordOffset = LittleEndian(locator + 8, 8);
                if (LittleEndian(locator + 4, 4) != 0 || LittleEndian(locator + 16, 4) > 1 ||
                    recordOffset > out.end - 20 || !fBytes.Read(recordOffset, sizeof record, record) ||
                    LittleEndian(record, 4) != 0x06064B50 || LittleEndian(record + 16, 4) != 0 ||
                    LittleEndian(record + 20, 4) != 0 || LittleEndian(record + 24, 8) != LittleEndian(record + 32, 8))
                    continue;
                out.entries = LittleEndian(record + 32, 8);
                out.size = LittleEndian(record + 40, 8);
                out.offset = LittleEndian(record + 48, 8);
                out.end = recordOffset;
            } else if (disk != 0 || directoryDisk != 0 || onDisk != out.entries) {
                continue;
            }
            if (out.offset <= out.end && out.size == out.end - out.offset)
                return true;
        }
        return false;
    }

    // A name as the entries give it: its raw bytes when they hold a control
    // character (a code page 437 reading would show them as symbols), when
    // the entry says it is UTF-8 or when it reads as UTF-8; else code page 437.
    static std::string NameOf(std::string_view raw, uint16_t flags, bool& control)
    {
        control = false;
        for (unsigned char c : raw)
            control = control || c < 0x20 || c == 0x7F;
        bool utf8 = true;
        for (size_t at = 0; utf8 && at < raw.size();) {
            char32_t c = 0;
            size_t count = 0;
            utf8 = CPDecodeUTF8(raw, at, c, count);
            at += count;
        }
        if (control || utf8 || (flags & 0x0800) != 0)
            return std::string(raw);
        std::string name;
        for (unsigned char c : raw)
            CPAppendUTF8(name, CPDosToUnicode(c));
        return name;
    }

    // Reads the central directory, and each entry's header before its data;
    // false when they cannot be read or do not agree.
    bool ListEntries()
    {
        Directory directory;
        if (!FindDirectory(directory) || directory.entries > directory.size / 46)
            return false;
        std::vector<uint8_t> central(size_t(directory.size));
        if (!fBytes.Read(directory.offset, central.size(), central.data()))
            return false;
        fSafe = directory.entries > 0;
        fEntries.reserve(size_t(directory.entries));
        std::unordered_set<std::string_view> seen;
        seen.reserve(size_t(directory.entries));
        size_t at = 0;
        for (uint64_t i = 0; i < directory.entries; ++i) {
            if (at + 46 > central.size() || LittleEndian(&central[at], 4) != 0x02014B50)
                return false;
            const uint8_t* h = &central[at];
            const size_t nameLength = size_t(LittleEndian(h + 28, 2)), extraLength = size_t(LittleEndian(h + 30, 2));
            const size_t commentLength = size_t(LittleEndian(h + 32, 2));
            if (at + 46 + nameLength + extraLength + commentLength > central.size())
                return false;
            Entry entry{size_t(i), {}, false, LittleEndian(h + 24, 4), false};
            entry.flags = uint16_t(LittleEndian(h + 8, 2));
            entry.method = uint16_t(LittleEndian(h + 10, 2));
            entry.crc = uint32_t(LittleEndian(h + 16, 4));
            entry.compressedSize = LittleEndian(h + 20, 4);
            uint64_t local = LittleEndian(h + 42, 4), disk = LittleEndian(h + 34, 2);
            std::vector<uint64_t*> large;
            for (uint64_t* value : {&entry.size, &entry.compressedSize, &local})
                if (*value == 0xFFFFFFFF)
                    large.push_back(value);
            if (disk == 0xFFFF)
                large.push_back(&disk);
            const uint8_t* extra = h + 46 + nameLength;
            if (!EachExtraField(extra, extraLength, [](uint16_t, const uint8_t*, size_t) {}) ||
                (!large.empty() && !Zip64Values(extra, extraLength, large)) || disk != 0)
                return false;
            const std::string_view raw(reinterpret_cast<const char*>(h + 46), nameLength);
            bool control = false;
            entry.name = NameOf(raw, entry.flags, control);
            entry.isFolder = !entry.name.empty() && entry.name.back() == '/';
            entry.deflated = entry.method == 8;
            if (!ReadLocalHeader(entry, local, raw, directory.offset))
                return false;
            const uint32_t attributes = uint32_t(LittleEndian(h + 38, 4));
            fEntries.push_back(std::move(entry));
            if (control || !IsSafeEntryName(fEntries.back().name) || !seen.insert(fEntries.back().name).second)
                fSafe = false;
            if ((LittleEndian(h + 4, 2) >> 8) == 3) { // made on Unix
                const mode_t type = mode_t(attributes >> 16) & S_IFMT;
                if (type != 0 && type != S_IFREG && type != S_IFDIR)
                    fSafe = false;
            }
            at += 46 + nameLength + extraLength + commentLength;
        }
        return at == central.size();
    }

    // The entry's header before its data says what the directory says of it
    // (its name, its packing and, unless they follow the data, its check sum
    // and sizes), and its data ends before the directory.
    bool ReadLocalHeader(Entry& entry, uint64_t offset, std::string_view name, uint64_t directory)
    {
        const uint8_t* h = fBytes.At(offset, 30);
        if (h == nullptr || LittleEndian(h, 4) != 0x04034B50)
            return false;
        const size_t nameLength = size_t(LittleEndian(h + 26, 2)), extraLength = size_t(LittleEndian(h + 28, 2));
        const uint16_t method = uint16_t(LittleEndian(h + 8, 2)), flags = uint16_t(LittleEndian(h + 6, 2));
        const uint32_t crc = uint32_t(LittleEndian(h + 14, 4));
        uint64_t compressed = LittleEndian(h + 18, 4), size = LittleEndian(h + 22, 4);
        h = fBytes.At(offset + 30, nameLength + extraLength);
        if (h == nullptr || std::string_view(reinterpret_cast<const char*>(h), nameLength) != name ||
            method != entry.method || !EachExtraField(h + nameLength, extraLength, [](uint16_t, const uint8_t*, size_t) {}))
            return false;
        if ((entry.flags & 0x08) == 0) {
            std::vector<uint64_t*> large;
            for (uint64_t* value : {&size, &compressed})
                if (*value == 0xFFFFFFFF)
                    large.push_back(value);
            if ((!large.empty() && !Zip64Values(h + nameLength, extraLength, large)) || (flags & 0x08) != 0 ||
                crc != entry.crc || compressed != entry.compressedSize || size != entry.size)
                return false;
        }
        entry.dataOffset = offset + 30 + nameLength + extraLength;
        return entry.dataOffset <= directory && entry.compressedSize <= directory - entry.dataOffset;
    }

    mutable ArchiveBytes fBytes;
    std::vector<Entry> fEntries;
    bool fOpen = false;
    bool fSafe = false;
};

// A new folder with owner-only access; never one that existed before.
bool MakePrivateFolder(const fs::path& p)
{
    std::error_code ec;
    if (!fs::create_directory(p, ec) || ec)
        return false;
    fs::permissions(p, fs::perms::owner_all, fs::perm_options::replace, ec);
    return !ec;
}

bool MakeRandomPrivateFolder(const fs::path& parent, fs::path& out)
{
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        out = parent / (".qlm-unzip-" + std::to_string(random()));
        if (MakePrivateFolder(out))
            return true;
    }
    return false;
}

// Removes a working folder when the scope ends.
class FolderRemover {
public:
    explicit FolderRemover(fs::path p) : fPath(std::move(p)) {}
    ~FolderRemover()
    {
        std::error_code ec;
        if (!fPath.empty())
            fs::remove_all(fPath, ec);
    }
    FolderRemover(const FolderRemover&) = delete;
    FolderRemover& operator=(const FolderRemover&) = delete;

private:
    fs::path fPath;
};

// Only plain files and folders below root, nothing reached through a link.
bool TreeIsContained(const fs::path& root)
{
    std::error_code ec;
    const fs::path base = fs::canonical(root, ec);
    if (ec)
        return false;
    fs::recursive_directory_iterator it(root, fs::directory_options::none, ec);
    if (ec)
        return false;
    for (const fs::recursive_directory_iterator end; it != end; it.increment(ec)) {
        if (ec)
            return false;
        const fs::file_status status = it->symlink_status(ec);
        if (ec || !(fs::is_regular_file(status) || fs::is_directory(status)))
            return false;
        const fs::path real = fs::canonical(it->path(), ec);
        if (ec)
            return false;
        const auto relative = real.lexically_relative(base);
        if (relative.empty() || *relative.begin() == "..")
            return false;
    }
    return !ec;
}

// Writes length bytes at data to the descriptor.
bool WriteAll(int fd, const uint8_t* data, size_t length)
{
    size_t done = 0;
    while (done < length) {
        const ssize_t n = write(fd, data + done, length - done);
        if (n > 0)
            done += size_t(n);
        else if (n < 0 && errno != EINTR)
            return false;
    }
    return true;
}

// Every entry into the folder, a fresh one of ours: files are created new
// (never through a link, never over another entry).
bool ExtractChecked(const ZipReader& archive, const fs::path& folder)
{
    if (!archive.IsSafe())
        return false;
    for (const ZipReader::Entry& entry : archive.Entries()) {
        const fs::path target = folder / fs::path(entry.name);
        std::error_code ec;
        fs::create_directories(entry.isFolder ? target : target.parent_path(), ec);
        if (ec)
            return false;
        if (entry.isFolder)
            continue;
        const int fd = open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd < 0)
            return false;
        bool ok = archive.Copy(entry, [fd](const uint8_t* data, size_t n) { return WriteAll(fd, data, n); });
        ok = close(fd) == 0 && ok;
        if (!ok)
            return false;
    }
    return TreeIsContained(folder);
}

// The parts of an entry's name below the folder it is extracted into: "."
// and empty parts add nothing ("./a//b" lands where "a/b" does).
std::vector<std::string_view> PartsOf(std::string_view name)
{
    std::vector<std::string_view> parts;
    for (size_t start = 0; start <= name.size();) {
        const size_t end = std::min(name.find('/', start), name.size());
        const std::string_view part = name.substr(start, end - start);
        if (!part.empty() && part != ".")
            parts.push_back(part);
        start = end + 1;
    }
    return parts;
}

// Whether every entry of a safe archive lands where extracting them all into
// a fresh folder would put it: no file where another entry puts a file or a
// folder, no part longer than a file's name may be. Each name's place is
// looked up once, whatever the number of entries.
bool EntriesLandApart(const std::vector<ZipReader::Entry>& entries)
{
    std::unordered_map<std::string, bool> places; // a path and whether it is a folder
    places.reserve(entries.size());
    for (const ZipReader::Entry& entry : entries) {
        const std::vector<std::string_view> parts = PartsOf(entry.name);
        if (parts.empty() && !entry.isFolder)
            return false;
        std::string path;
        for (size_t i = 0; i < parts.size(); ++i) {
            if (parts[i].size() > NAME_MAX)
                return false;
            if (i > 0)
                path += '/';
            path += parts[i];
            const bool folder = entry.isFolder || i + 1 < parts.size();
            const auto [place, added] = places.emplace(path, folder);
            if (!added && !(folder && place->second))
                return false;
        }
    }
    return true;
}

// Writes bytes into target in one step, never over an existing item.
bool WriteNewFile(const fs::path& target, const std::vector<uint8_t>& bytes)
{
    std::error_code ec;
    if (fs::exists(fs::symlink_status(target, ec)))
        return false;
    fs::path temporary;
    std::random_device random;
    for (int attempt = 0; attempt < 100 && temporary.empty(); ++attempt) {
        std::string name = ".";
        name += target.filename().string();
        name += ".qlm-";
        name += std::to_string(random());
        fs::path candidate = target.parent_path() / name;
        const int fd = open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return false;
        }
        bool ok = WriteAll(fd, bytes.data(), bytes.size());
        ok = fsync(fd) == 0 && ok;
        ok = close(fd) == 0 && ok;
        if (!ok) {
            fs::remove(candidate, ec);
            return false;
        }
        temporary = candidate;
    }
    if (temporary.empty())
        return false;
    // A hard link is made only when the name is free.
    fs::create_hard_link(temporary, target, ec);
    std::error_code removeError;
    fs::remove(temporary, removeError);
    return !ec;
}

} // namespace

bool CPZipFiles(const CPFileSpec& source, const CPFileSpec& destination, ConstStringPtr archiveName)
{
    CPFileSpec archive;
    CPMakeFileSpecInFolder(destination, archiveName, archive);
    const fs::path sourcePath = PathOf(source);
    const fs::path archivePath = PathOf(archive);
    if (archivePath.empty() || !CPFolderExists(source) || !CPFolderExists(destination))
        return false;

    // Every file below the source under its own name, without folders; two
    // files of one name would make one entry hide the other.
    std::map<std::string, fs::path> files;
    std::error_code ec;
    fs::recursive_directory_iterator it(sourcePath, ec);
    if (ec)
        return false;
    for (const fs::recursive_directory_iterator end; it != end; it.increment(ec)) {
        if (ec)
            return false;
        std::error_code fileError;
        if (!it->is_regular_file(fileError) || fs::equivalent(it->path(), archivePath, fileError))
            continue;
        if (!files.emplace(it->path().filename().string(), it->path()).second)
            return false;
    }
    if (ec || files.empty())
        return false;

    // An existing archive is updated; libzip writes the result beside it
    // and renames it into place.
    int error = 0;
    zip_t* zip = zip_open(archivePath.c_str(), ZIP_CREATE, &error);
    if (zip == nullptr)
        return false;
    for (const auto& [name, path] : files) {
        zip_source_t* data = zip_source_file(zip, path.c_str(), 0, -1);
        if (data == nullptr || zip_file_add(zip, name.c_str(), data, ZIP_FL_OVERWRITE | ZIP_FL_ENC_GUESS) < 0) {
            zip_source_free(data);
            zip_discard(zip);
            return false;
        }
    }
    if (zip_close(zip) != 0) {
        zip_discard(zip);
        return false;
    }
    return true;
}

bool CPUnzipFile(const CPFileSpec& archive, const CPFileSpec& destination)
{
    const fs::path target = PathOf(destination);
    if (target.empty() || !CPFolderExists(destination))
        return false;
    const ZipReader reader(archive);
    if (!reader.IsSafe())
        return false;
    fs::path work;
    if (!MakeRandomPrivateFolder(target, work))
        return false;
    FolderRemover remover(work);
    if (!ExtractChecked(reader, work))
        return false;

    std::error_code ec;
    std::vector<fs::path> items;
    for (fs::directory_iterator it(work, ec), end; !ec && it != end; it.increment(ec))
        items.push_back(it->path().filename());
    if (ec)
        return false;
    for (const fs::path& item : items)
        if (fs::exists(fs::symlink_status(target / item, ec)))
            return false;
    // Moved in one by one; a failure moves back what was moved.
    std::vector<fs::path> moved;
    for (const fs::path& item : items) {
        fs::rename(work / item, target / item, ec);
        if (ec) {
            for (const fs::path& back : moved)
                fs::rename(target / back, work / back, ec);
            return false;
        }
        moved.push_back(item);
    }
    return true;
}

bool CPUnzipSingleFile(const CPFileSpec& archive, CPFileSpec& out)
{
    CPFileSpec parent;
    const std::string archivePath = PathOf(archive).string();
    if (archivePath.empty() || !CPGetParentFolder(archive, parent))
        return false;
    const ZipReader reader(archive);
    if (!reader.IsSafe() || !EntriesLandApart(reader.Entries()))
        return false;
    // The file kept is the archive's first file that lands at the top of the
    // folder; it alone is unpacked. Every other file's data is read through
    // and checked against its declared size and check sum, to nowhere: the
    // archive is refused as a whole extraction would refuse it.
    const ZipReader::Entry* kept = nullptr;
    for (const ZipReader::Entry& entry : reader.Entries())
        if (!entry.isFolder && PartsOf(entry.name).size() == 1) {
            kept = &entry;
            break;
        }
    if (kept == nullptr)
        return false;
    for (const ZipReader::Entry& entry : reader.Entries())
        if (!entry.isFolder && &entry != kept && !reader.Copy(entry, [](const uint8_t*, size_t) { return true; }))
            return false;
    fs::path work;
    for (int n = 1;; ++n) {
        work = fs::path(archivePath + "_" + std::to_string(n));
        std::error_code ec;
        if (fs::exists(fs::symlink_status(work, ec)))
            continue;
        if (MakePrivateFolder(work))
            break;
        if (n > 10000)
            return false;
    }
    FolderRemover remover(work);
    const std::string name(PartsOf(kept->name).front());
    const fs::path unpacked = work / name;
    const int fd = open(unpacked.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    bool ok = reader.Copy(*kept, [fd](const uint8_t* data, size_t n) { return WriteAll(fd, data, n); });
    ok = close(fd) == 0 && ok;
    if (!ok)
        return false;
    CPMakeFileSpecInFolderUTF8(parent, name, out);
    std::error_code ec;
    if (CPFileSpecIsEmpty(out) || !fs::copy_file(unpacked, PathOf(out), fs::copy_options::none, ec) || ec)
        return false;
    return CPFileExists(out);
}

bool CPZipUnpackedSize(const CPFileSpec& archive, uint64_t& total)
{
    const ZipReader reader(archive);
    total = reader.DeclaredTotal();
    return reader.IsOpen();
}

bool CPExtractFileFromZip(const CPFileSpec& archive, ConstStringPtr entry, const CPFileSpec& folder,
                          ConstStringPtr name)
{
    CPFileSpec target;
    CPMakeFileSpecInFolder(folder, name, target);
    if (CPFileSpecIsEmpty(target) || !CPFolderExists(folder))
        return false;
    std::vector<uint8_t> bytes;
    if (!CPReadZipEntry(archive, CPPStringToUTF8String(entry), bytes))
        return false;
    return WriteNewFile(PathOf(target), bytes);
}

bool CPListZipEntries(const CPFileSpec& archive, std::vector<std::string>& names)
{
    names.clear();
    const ZipReader reader(archive);
    for (const ZipReader::Entry& entry : reader.Entries())
        names.push_back(entry.name);
    return reader.IsOpen();
}

bool CPZipEntriesAreSafe(const CPFileSpec& archive) { return ZipReader(archive).IsSafe(); }

bool CPReadZipEntry(const CPFileSpec& archive, std::string_view entry, std::vector<uint8_t>& bytes)
{
    bytes.clear();
    const ZipReader reader(archive);
    if (!reader.IsSafe())
        return false;
    for (const ZipReader::Entry& e : reader.Entries())
        if (!e.isFolder && e.name == entry) {
            if (reader.Read(e, bytes))
                return true;
            bytes.clear();
            return false;
        }
    return false;
}

bool CPReadZipEntries(const CPFileSpec& archive, uint64_t maxTotal, std::vector<CPZipEntry>& entries)
{
    entries.clear();
    const ZipReader reader(archive);
    if (!reader.IsSafe())
        return false;
    if (reader.DeclaredTotal() > maxTotal)
        return false;
    for (const ZipReader::Entry& e : reader.Entries()) {
        CPZipEntry entry{e.name, {}, !e.deflated};
        if (!e.isFolder && !reader.Read(e, entry.bytes)) {
            entries.clear();
            return false;
        }
        entries.push_back(std::move(entry));
    }
    return true;
}

bool CPMakeZipArchive(const std::vector<CPZipEntry>& entries, std::string& out)
{
    out.clear();
    // Written into memory: the caller puts the bytes in place in one step.
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* memory = zip_source_buffer_create(nullptr, 0, 0, &error);
    if (memory == nullptr)
        return false;
    zip_t* zip = zip_open_from_source(memory, ZIP_TRUNCATE, &error);
    if (zip == nullptr) {
        zip_source_free(memory);
        zip_error_fini(&error);
        return false;
    }
    zip_source_keep(memory); // kept past zip_close, which writes into it
    bool ok = true;
    for (const CPZipEntry& entry : entries) {
        zip_int64_t index = -1;
        if (!entry.name.empty() && entry.name.back() == '/') {
            index = zip_dir_add(zip, entry.name.c_str(), ZIP_FL_ENC_UTF_8);
        } else {
            zip_source_t* data = zip_source_buffer(zip, entry.bytes.data(), entry.bytes.size(), 0);
            index = data == nullptr ? -1 : zip_file_add(zip, entry.name.c_str(), data, ZIP_FL_ENC_UTF_8);
            if (data != nullptr && index < 0)
                zip_source_free(data);
            if (index >= 0 &&
                zip_set_file_compression(zip, zip_uint64_t(index), entry.stored ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 0) != 0)
                index = -1;
        }
        if (index < 0) {
            ok = false;
            break;
        }
    }
    // A failed close leaves the archive open, to be discarded.
    if (!ok || zip_close(zip) != 0) {
        zip_discard(zip);
        zip_source_free(memory);
        zip_error_fini(&error);
        return false;
    }
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_source_stat(memory, &stat) == 0 && (stat.valid & ZIP_STAT_SIZE) != 0 && zip_source_open(memory) == 0) {
        out.resize(size_t(stat.size));
        ok = zip_source_read(memory, out.data(), stat.size) == zip_int64_t(stat.size);
        zip_source_close(memory);
    } else {
        ok = false;
    }
    zip_source_free(memory);
    zip_error_fini(&error);
    if (!ok)
        out.clear();
    return ok;
}
