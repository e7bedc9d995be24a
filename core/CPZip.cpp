#include "core/CPZip.h"

#include "core/CPFileUtils.h"
#include "core/CPInflate.h"
#include "core/CPScopedFolder.h"
#include "core/CPUnicode.h"

#include <zip.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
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

// An archive file as libzip reads it, through a window of its bytes: libzip
// seeks before every read it makes, and reading each entry of a large
// archive through the standard file source costs a few system calls an entry.
class ArchiveFile {
public:
    explicit ArchiveFile(const fs::path& path)
    {
        zip_error_init(&fError);
        fFile = open(path.c_str(), O_RDONLY | O_CLOEXEC);
        struct stat status {};
        if (fFile >= 0 && (fstat(fFile, &status) != 0 || !S_ISREG(status.st_mode))) {
            close(fFile);
            fFile = -1;
        }
        fSize = fFile >= 0 ? uint64_t(status.st_size) : 0;
    }
    ~ArchiveFile()
    {
        if (fFile >= 0)
            close(fFile);
        zip_error_fini(&fError);
    }
    ArchiveFile(const ArchiveFile&) = delete;
    ArchiveFile& operator=(const ArchiveFile&) = delete;

    // A source for zip_open_from_source; the archive that takes it must be
    // discarded before this file is.
    zip_source_t* Source()
    {
        return fFile < 0 ? nullptr : zip_source_function_create(&ArchiveFile::Command, this, nullptr);
    }

private:
    static zip_int64_t Command(void* self, void* data, zip_uint64_t length, zip_source_cmd_t command)
    {
        return static_cast<ArchiveFile*>(self)->Do(data, length, command);
    }

    zip_int64_t Do(void* data, zip_uint64_t length, zip_source_cmd_t command)
    {
        switch (command) {
        case ZIP_SOURCE_OPEN:
            fOffset = 0;
            return 0;
        case ZIP_SOURCE_READ:
            return Read(static_cast<uint8_t*>(data), length);
        case ZIP_SOURCE_CLOSE:
        case ZIP_SOURCE_FREE:
            return 0;
        case ZIP_SOURCE_STAT: {
            zip_stat_t* stat = ZIP_SOURCE_GET_ARGS(zip_stat_t, data, length, &fError);
            if (stat == nullptr)
                return -1;
            zip_stat_init(stat);
            stat->size = fSize;
            stat->valid |= ZIP_STAT_SIZE;
            return sizeof *stat;
        }
        case ZIP_SOURCE_ERROR:
            return zip_error_to_data(&fError, data, length);
        case ZIP_SOURCE_SEEK: {
            const zip_int64_t offset = zip_source_seek_compute_offset(fOffset, fSize, data, length, &fError);
            if (offset < 0)
                return -1;
            fOffset = uint64_t(offset);
            return 0;
        }
        case ZIP_SOURCE_TELL:
            return zip_int64_t(fOffset);
        case ZIP_SOURCE_ACCEPT_EMPTY:
            return 0; // an empty file is no archive
        case ZIP_SOURCE_SUPPORTS:
            return ZIP_SOURCE_SUPPORTS_SEEKABLE | ZIP_SOURCE_MAKE_COMMAND_BITMASK(ZIP_SOURCE_ACCEPT_EMPTY);
        default:
            zip_error_set(&fError, ZIP_ER_OPNOTSUPP, 0);
            return -1;
        }
    }

    zip_int64_t Read(uint8_t* out, zip_uint64_t length)
    {
        const uint64_t count = std::min<uint64_t>({length, fSize - std::min(fOffset, fSize), uint64_t(INT64_MAX)});
        uint64_t done = 0;
        while (done < count) {
            const uint64_t at = fOffset + done;
            if (at < fWindowStart || at >= fWindowStart + fWindowLength) {
                fWindow.resize(kWindow);
                const ssize_t n = ReadAt(at, fWindow.data(), kWindow);
                if (n <= 0)
                    return Failed(n < 0 ? errno : 0);
                fWindowStart = at;
                fWindowLength = size_t(n);
            }
            const size_t n = size_t(std::min<uint64_t>(count - done, fWindowStart + fWindowLength - at));
            std::memcpy(out + done, fWindow.data() + (at - fWindowStart), n);
            done += n;
        }
        fOffset += done;
        return zip_int64_t(done);
    }

    ssize_t ReadAt(uint64_t offset, uint8_t* out, size_t count) const
    {
        for (;;) {
            const ssize_t n = pread(fFile, out, count, off_t(offset));
            if (n >= 0 || errno != EINTR)
                return n;
        }
    }

    // The file shrank or could not be read.
    zip_int64_t Failed(int error)
    {
        zip_error_set(&fError, ZIP_ER_READ, error);
        fWindowLength = 0;
        return -1;
    }

    static constexpr size_t kWindow = size_t(1) << 20;
    int fFile = -1;
    uint64_t fSize = 0, fOffset = 0;
    std::vector<uint8_t> fWindow;
    uint64_t fWindowStart = 0;
    size_t fWindowLength = 0;
    zip_error_t fError;
};

// An archive open for reading through libzip, with its entries once they all
// proved safe to extract. ZIP_CHECKCONS has libzip check each entry's header
// before its data against the directory, and the directory against the end
// record, as it opens the archive.
class ZipReader {
public:
    struct Entry {
        zip_uint64_t index;
        std::string name; // UTF-8 (names not marked UTF-8 and not UTF-8 are read as code page 437)
        bool isFolder;
        zip_uint64_t size; // as declared
        bool deflated;
        zip_uint64_t compressedSize;
        uint32_t crc;
        uint16_t method;
        bool encrypted;
    };

    explicit ZipReader(const CPFileSpec& archive)
    {
        const fs::path path = PathOf(archive);
        if (path.empty() || !CPFileExists(archive))
            return;
        fFile = std::make_unique<ArchiveFile>(path);
        zip_source_t* source = fFile->Source();
        if (source == nullptr)
            return;
        fArchive.reset(zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, nullptr));
        if (fArchive == nullptr)
            zip_source_free(source); // still ours: the archive did not take it
        if (fArchive != nullptr && !ListEntries()) {
            fArchive.reset();
            fEntries.clear();
            fSafe = false;
        }
    }

    bool IsOpen() const { return fArchive != nullptr; }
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
    // or deflated, or when its length is not the declared size.
    bool Copy(const Entry& entry, const std::function<bool(const uint8_t*, size_t)>& sink) const
    {
        if (entry.encrypted)
            return false;
        if (entry.method == ZIP_CM_DEFLATE)
            return Inflate(entry, sink);
        if (entry.method != ZIP_CM_STORE || entry.compressedSize != entry.size)
            return false;
        // libzip checks the check sum of data it hands over unpacked.
        zip_file_t* file = zip_fopen_index(fArchive.get(), entry.index, 0);
        if (file == nullptr)
            return false;
        uint8_t buffer[kPiece];
        zip_uint64_t total = 0;
        bool ok = true;
        for (;;) {
            const zip_int64_t n = zip_fread(file, buffer, sizeof buffer);
            if (n <= 0) {
                ok = n == 0;
                break;
            }
            total += zip_uint64_t(n);
            // More data than declared is refused before it is kept.
            if (total > entry.size || !sink(buffer, size_t(n))) {
                ok = false;
                break;
            }
        }
        ok = zip_fclose(file) == 0 && ok;
        return ok && total == entry.size;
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
    static constexpr size_t kPiece = 65536;

    // A deflated entry's stream, read as libzip hands it packed and inflated
    // here once, within its declared size, to the end of its data.
    bool Inflate(const Entry& entry, const std::function<bool(const uint8_t*, size_t)>& sink) const
    {
        zip_file_t* file = zip_fopen_index(fArchive.get(), entry.index, ZIP_FL_COMPRESSED);
        if (file == nullptr)
            return false;
        CPInflated inflated;
        const bool ok = CPInflate(
            CPPackedForm::kDeflate,
            [file](uint8_t* buffer, size_t size) { return int64_t(zip_fread(file, buffer, size)); }, sink,
            entry.size, inflated);
        return zip_fclose(file) == 0 && ok && inflated.size == entry.size && inflated.crc == entry.crc;
    }

    // Reads the central directory; false when it cannot be read.
    bool ListEntries()
    {
        const zip_int64_t count = zip_get_num_entries(fArchive.get(), 0);
        if (count < 0)
            return false;
        fSafe = count > 0;
        fEntries.reserve(size_t(count));
        std::unordered_set<std::string_view> seen;
        seen.reserve(size_t(count));
        for (zip_uint64_t i = 0; i < zip_uint64_t(count); ++i) {
            const char* raw = zip_get_name(fArchive.get(), i, ZIP_FL_ENC_RAW);
            const char* name = zip_get_name(fArchive.get(), i, ZIP_FL_ENC_GUESS);
            zip_stat_t stat;
            zip_uint8_t system = 0;
            zip_uint32_t attributes = 0;
            constexpr zip_uint64_t kNeeded =
                ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_CRC | ZIP_STAT_COMP_METHOD | ZIP_STAT_ENCRYPTION_METHOD;
            if (raw == nullptr || name == nullptr || zip_stat_index(fArchive.get(), i, 0, &stat) != 0 ||
                (stat.valid & kNeeded) != kNeeded ||
                zip_file_get_external_attributes(fArchive.get(), i, 0, &system, &attributes) != 0)
                return false;
            // The code page 437 reading of a name shows its control
            // characters as symbols: they are looked for in the raw bytes,
            // and such a name is listed raw.
            bool control = false;
            for (const unsigned char* c = reinterpret_cast<const unsigned char*>(raw); *c != 0; ++c)
                control = control || *c < 0x20 || *c == 0x7F;
            const std::string_view text(control ? raw : name);
            fEntries.push_back({i, std::string(text), !text.empty() && text.back() == '/', stat.size,
                                stat.comp_method == ZIP_CM_DEFLATE, stat.comp_size, stat.crc, stat.comp_method,
                                stat.encryption_method != ZIP_EM_NONE});
            if (control || !IsSafeEntryName(text) || !seen.insert(fEntries.back().name).second)
                fSafe = false;
            if (system == ZIP_OPSYS_UNIX) {
                const mode_t type = mode_t(attributes >> 16) & S_IFMT;
                if (type != 0 && type != S_IFREG && type != S_IFDIR)
                    fSafe = false;
            }
        }
        return true;
    }

    struct Discard {
        void operator()(zip_t* archive) const { zip_discard(archive); }
    };
    std::unique_ptr<ArchiveFile> fFile; // outlives the archive that reads it
    std::unique_ptr<zip_t, Discard> fArchive;
    std::vector<Entry> fEntries;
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
    const CPScopedFolder remover(work);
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
    uint64_t declared = 0;
    return CPUnzipSingleFile(archive, UINT64_MAX, out, declared);
}

bool CPUnzipSingleFile(const CPFileSpec& archive, uint64_t maxTotal, CPFileSpec& out, uint64_t& declared)
{
    declared = 0;
    CPFileSpec parent;
    const std::string archivePath = PathOf(archive).string();
    if (archivePath.empty() || !CPGetParentFolder(archive, parent))
        return false;
    // One opening serves the size check and the unpacking: libzip reads every
    // header as it opens, which costs as much as the rest of the work.
    const ZipReader reader(archive);
    declared = reader.DeclaredTotal();
    if (declared > maxTotal || !reader.IsSafe() || !EntriesLandApart(reader.Entries()))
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
    const CPScopedFolder remover(work);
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
