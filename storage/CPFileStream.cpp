#include "storage/CPFileStream.h"

#include "core/CPException.h"
#include "core/CPFileUtils.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <system_error>
#include <vector>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Platform error numbers.
constexpr int16_t kNoErr = 0;
constexpr int16_t kDiskFull = -34;
constexpr int16_t kIOErr = -36;
constexpr int16_t kBadPosition = -40;
constexpr int16_t kFileBusy = -47;
constexpr int16_t kDuplicateName = -48;
constexpr int16_t kParamErr = -50;
constexpr int16_t kBadForkRef = -51;
constexpr int16_t kWritePermission = -61;

int16_t ErrorFromErrno(int e)
{
    switch (e) {
    case 0: return kIOErr;
    case ENOENT:
    case ENOTDIR: return kCPErrFileNotFound;
    case EACCES:
    case EPERM:
    case EROFS: return kCPErrPermission;
    case ENOSPC: return kDiskFull;
    case EEXIST: return kDuplicateName;
    case EBUSY: return kFileBusy;
    case EINVAL:
    case ENAMETOOLONG: return kParamErr;
    default: return kIOErr;
    }
}

int16_t ErrorFrom(const std::error_code& ec) { return ErrorFromErrno(ec.value()); }

// One open fork: the file, its path (for resizing) and the mark, with the
// length it has (kept as the fork writes and resizes, not asked of the
// system at every read) and a read buffer: a field-by-field reader costs a
// system call a buffer, not a few a field.
struct Fork {
    struct Closer {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };
    static constexpr uint32_t kBufferSize = 64 * 1024;
    static constexpr uint64_t kUnknown = UINT64_MAX;
    enum class Op : uint8_t { kNone, kRead, kWrite };

    std::unique_ptr<std::FILE, Closer> file;
    std::string path;
    uint8_t permission = 0;
    uint32_t mark = 0;
    uint32_t length = 0;
    // Where the file's own position stands after the last read or write, and
    // which it was: the C library wants a seek between the two kinds.
    uint64_t position = kUnknown;
    Op last = Op::kNone;
    std::vector<unsigned char> buffer;
    uint32_t bufferStart = 0;
    uint32_t bufferLength = 0;

    void Forget() { position = kUnknown; last = Op::kNone; }
    void DropBufferOver(uint32_t start, uint64_t count)
    {
        if (bufferLength && start < uint64_t(bufferStart) + bufferLength && bufferStart < start + count)
            bufferLength = 0;
    }
};
// The fork reference numbers stand for open forks the way the platform's do.
class ForkTable {
public:
    static ForkTable& Get()
    {
        static ForkTable table;
        return table;
    }
    int32_t Add(std::unique_ptr<Fork> fork)
    {
        const int32_t ref = fNext++;
        fForks.emplace(ref, std::move(fork));
        return ref;
    }
    Fork* Find(int32_t ref)
    {
        const auto it = fForks.find(ref);
        return it == fForks.end() ? nullptr : it->second.get();
    }
    std::unique_ptr<Fork> Remove(int32_t ref)
    {
        const auto it = fForks.find(ref);
        if (it == fForks.end())
            return nullptr;
        std::unique_ptr<Fork> fork = std::move(it->second);
        fForks.erase(it);
        return fork;
    }
    bool HasOtherFork(const Fork& fork) const
    {
        for (const auto& [ref, other] : fForks)
            if (other.get() != &fork && other->path == fork.path)
                return true;
        return false;
    }

private:
    std::map<int32_t, std::unique_ptr<Fork>> fForks;
    int32_t fNext = 1;
};

[[noreturn]] void Fail(int16_t code) { throw CPException(code); }

Fork& ForkOf(int32_t ref)
{
    Fork* fork = ForkTable::Get().Find(ref);
    if (fork == nullptr)
        Fail(kBadForkRef);
    return *fork;
}

int16_t ForkSize(Fork& fork, uint32_t& size)
{
    // Seeking to the end flushes pending writes first.
    fork.Forget();
    if (std::fseek(fork.file.get(), 0, SEEK_END) != 0)
        return ErrorFromErrno(errno);
    const long end = std::ftell(fork.file.get());
    if (end < 0)
        return ErrorFromErrno(errno);
    size = uint32_t(end);
    return kNoErr;
}

// Places the file's position at offset for an operation of that kind.
int16_t PlacedFor(Fork& fork, uint64_t offset, Fork::Op op)
{
    if (fork.position == offset && fork.last == op)
        return kNoErr;
    fork.Forget();
    if (std::fseek(fork.file.get(), long(offset), SEEK_SET) != 0)
        return ErrorFromErrno(errno);
    fork.position = offset;
    fork.last = op;
    return kNoErr;
}

// Reads at the fork's position; answers the bytes got and leaves a short
// read's failure in err.
size_t ReadAtPosition(Fork& fork, void* destination, size_t count, int16_t& err)
{
    errno = 0;
    const size_t got = std::fread(destination, 1, count, fork.file.get());
    fork.position += got;
    err = kNoErr;
    if (got != count) {
        if (std::ferror(fork.file.get()) != 0)
            err = ErrorFromErrno(errno);
        std::clearerr(fork.file.get());
        fork.Forget();
    }
    return got;
}

// Whether another fork of this process has the same file open: then its
// writes may change the length behind this one.
bool IsShared(const Fork& fork) { return ForkTable::Get().HasOtherFork(fork); }

// The length, asked of the file again when another fork may have changed it.
uint32_t LengthOf(Fork& fork)
{
    if (IsShared(fork)) {
        uint32_t size = 0;
        if (const int16_t err = ForkSize(fork, size))
            Fail(err);
        fork.length = size;
    }
    return fork.length;
}

// The parent folder must exist, the spec must be a full path.
int16_t CheckResolvable(const CPFileSpec& spec, bool mustExist)
{
    const fs::path path(CPFileSpecToUTF8Path(spec));
    if (!path.is_absolute() || !path.has_filename())
        return kCPErrFileNotResolved;
    std::error_code ec;
    if (mustExist && !fs::exists(path, ec))
        return kCPErrFileNotResolved;
    return kNoErr;
}

} // namespace

int16_t CPOpenFork(std::string_view path, uint8_t permission, int32_t& forkRef)
{
    const char* mode = nullptr;
    switch (permission) {
    case kCPReadPermission: mode = "rb"; break;
    case kCPWritePermission:
    case kCPReadWritePermission: mode = "r+b"; break;
    default: return kParamErr;
    }
    std::error_code ec;
    if (fs::is_directory(fs::path(path), ec))
        return kCPErrFileNotFound;
    auto fork = std::make_unique<Fork>();
    fork->path = std::string(path);
    errno = 0;
    fork->file.reset(std::fopen(fork->path.c_str(), mode));
    if (!fork->file)
        return ErrorFromErrno(errno);
    fork->permission = permission;
    uint32_t size = 0;
    if (const int16_t err = ForkSize(*fork, size))
        return err;
    fork->length = size;
    forkRef = ForkTable::Get().Add(std::move(fork));
    return kNoErr;
}

int16_t CPCloseFork(int32_t forkRef)
{
    Fork* fork = ForkTable::Get().Find(forkRef);
    if (fork == nullptr)
        return kBadForkRef;
    if (std::fflush(fork->file.get()) != 0)
        return ErrorFromErrno(errno);
    std::FILE* file = fork->file.release();
    ForkTable::Get().Remove(forkRef);
    if (std::fclose(file) != 0)
        return ErrorFromErrno(errno);
    return kNoErr;
}

// ---------------------------------------------------------------- construction

CPFileStream::CPFileStream() : fSpec{} {}

CPFileStream::CPFileStream(const CPFileSpec& spec) : fSpec(spec) {}

CPFileStream::CPFileStream(const CPFileSpec& folder, ConstStringPtr name) : fSpec{}
{
    CPMakeFileSpecInFolder(folder, name, fSpec);
}

CPFileStream::CPFileStream(const CPFileSpec& folder, ConstStringPtr name, int32_t forkRef)
    : fSpec{}, fForkRef(forkRef)
{
    CPMakeFileSpecInFolder(folder, name, fSpec);
}

CPFileStream::CPFileStream(int32_t forkRef) : fSpec{}, fForkRef(forkRef) {}

CPFileStream::~CPFileStream()
{
    if (IsOpen())
        CPCloseFork(fForkRef);
}

// ---------------------------------------------------------------- data

void CPFileStream::SetMarker(int32_t offset, uint8_t mode)
{
    Fork& fork = ForkOf(fForkRef);
    int64_t base = 0;
    switch (mode) {
    case kCPFromStart: base = 0; break;
    case kCPFromEnd: base = LengthOf(fork); break;
    case kCPFromMark: base = fork.mark; break;
    default: Fail(kParamErr);
    }
    const int64_t target = base + offset;
    if (target < 0)
        Fail(kBadPosition);
    // A mark past the end is allowed, as in a memory stream: reading there
    // meets the end of file, writing there fills the gap with zeros.
    if (target > int64_t(UINT32_MAX))
        Fail(kBadPosition);
    fork.mark = uint32_t(target);
}

uint32_t CPFileStream::GetMarker() { return ForkOf(fForkRef).mark; }

uint32_t CPFileStream::GetLength() { return LengthOf(ForkOf(fForkRef)); }

void CPFileStream::SetLength(uint32_t length)
{
    Fork& fork = ForkOf(fForkRef);
    if (fork.permission == kCPReadPermission)
        Fail(kWritePermission);
    fork.Forget();
    fork.bufferLength = 0;
    CPDiskSyncs::NoteChange();
    if (std::fflush(fork.file.get()) != 0)
        Fail(ErrorFromErrno(errno));
    std::error_code ec;
    fs::resize_file(fork.path, length, ec);
    if (ec)
        Fail(ErrorFrom(ec));
    fork.length = length;
    if (fork.mark > length)
        fork.mark = length;
}

namespace {

// Writes count bytes at the fork's mark without moving the stream: what the
// stream holds unwritten goes first, so that the two never cross.
void WriteInPlace(Fork& fork, const void* source, uint32_t asked, uint32_t& count)
{
    if (std::fflush(fork.file.get()) != 0) {
        fork.Forget();
        Fail(ErrorFromErrno(errno));
    }
    const int fd = ::fileno(fork.file.get());
    const auto* bytes = static_cast<const unsigned char*>(source);
    while (count < asked) {
        const ssize_t n = ::pwrite(fd, bytes + count, asked - count, off_t(fork.mark) + count);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            const int e = n < 0 ? errno : ENOSPC;
            fork.mark += count;
            fork.length = std::max(fork.length, fork.mark);
            Fail(ErrorFromErrno(e));
        }
        count += uint32_t(n);
    }
    fork.mark += count;
    fork.length = std::max(fork.length, fork.mark);
}

} // namespace

void CPFileStream::Write(const void* source, uint32_t& count)
{
    Fork& fork = ForkOf(fForkRef);
    const uint32_t asked = count;
    count = 0;
    if (fork.permission == kCPReadPermission)
        Fail(kWritePermission);
    if (asked == 0)
        return;
    CPDiskSyncs::NoteChange();
    fork.DropBufferOver(fork.mark, asked);
    if (fork.last != Fork::Op::kNone && fork.position != fork.mark) {
        // A write away from where the stream stands goes straight to its
        // place: seeking the C library's stream would first read the block
        // around it, which in a large file costs more than the write. The
        // stream keeps its place for the writes that follow it.
        WriteInPlace(fork, source, asked, count);
        return;
    }
    if (const int16_t err = PlacedFor(fork, fork.mark, Fork::Op::kWrite))
        Fail(err);
    errno = 0;
    const size_t written = std::fwrite(source, 1, asked, fork.file.get());
    count = uint32_t(written);
    fork.position += written;
    fork.mark += count;
    fork.length = std::max(fork.length, fork.mark);
    if (written != asked) {
        fork.Forget();
        Fail(ErrorFromErrno(errno));
    }
}

void CPFileStream::Read(void* destination, uint32_t& count)
{
    Fork& fork = ForkOf(fForkRef);
    const uint32_t asked = count;
    count = 0;
    if (asked == 0)
        return;
    // Beside another fork of the file the bytes may change behind a buffer.
    if (IsShared(fork))
        fork.bufferLength = 0;
    auto* out = static_cast<unsigned char*>(destination);
    int16_t err = kNoErr;
    while (count < asked) {
        const uint64_t at = uint64_t(fork.mark);
        if (fork.bufferLength && at >= fork.bufferStart && at < uint64_t(fork.bufferStart) + fork.bufferLength) {
            const uint32_t n = std::min<uint32_t>(asked - count, uint32_t(fork.bufferStart + fork.bufferLength - at));
            std::memcpy(out + count, fork.buffer.data() + (at - fork.bufferStart), n);
            count += n;
            fork.mark += n;
            continue;
        }
        if (const int16_t placed = PlacedFor(fork, at, Fork::Op::kRead))
            Fail(placed);
        if (asked - count >= Fork::kBufferSize || IsShared(fork)) {
            const size_t got = ReadAtPosition(fork, out + count, asked - count, err);
            count += uint32_t(got);
            fork.mark += uint32_t(got);
            break;
        }
        fork.buffer.resize(Fork::kBufferSize);
        fork.bufferStart = fork.mark;
        fork.bufferLength = uint32_t(ReadAtPosition(fork, fork.buffer.data(), Fork::kBufferSize, err));
        if (fork.bufferLength == 0)
            break;
    }
    if (count != asked)
        Fail(err != kNoErr ? err : int16_t(kCPErrShortRead));
}

// ---------------------------------------------------------------- file management

void CPFileStream::Create(OSType creator, OSType type, bool deleteExisting, bool withResourceFork)
{
    // This platform keeps no resource forks; the flag has nothing to create.
    (void)withResourceFork;
    if (deleteExisting && CPFileExists(fSpec))
        CPDeleteFile(fSpec);
    CPFileSpec parent{};
    if (!CPGetParentFolder(fSpec, parent))
        Fail(kCPErrNoParentFolder);
    if (const int16_t err = CheckResolvable(fSpec, false))
        Fail(err);
    const std::string path = CPFileSpecToUTF8Path(fSpec);
    std::error_code ec;
    if (fs::exists(fs::path(path), ec))
        Fail(kDuplicateName);
    errno = 0;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        Fail(ErrorFromErrno(errno));
    if (std::fclose(file) != 0)
        Fail(ErrorFromErrno(errno));
    CPSetFileCreator(fSpec, creator);
    CPSetFileType(fSpec, type);
}

bool CPFileStream::Delete()
{
    // Only a file: the deletion routine would take a folder with its contents.
    return CPFileExists(fSpec) && CPDeleteFile(fSpec);
}

int32_t CPFileStream::Open(uint8_t permission)
{
    fForkRef = -1;
    if (CheckResolvable(fSpec, true) != kNoErr)
        Fail(kCPErrFileNotResolved);
    int32_t ref = -1;
    if (const int16_t err = CPOpenFork(CPFileSpecToUTF8Path(fSpec), permission, ref))
        Fail(err);
    fForkRef = ref;
    return fForkRef;
}

void CPFileStream::Close()
{
    if (!IsOpen())
        return;
    if (const int16_t err = CPCloseFork(fForkRef))
        Fail(err);
    fForkRef = -1;
}

void CPFileStream::Flush()
{
    Fork& fork = ForkOf(fForkRef);
    // The buffered bytes reach the file here.
    CPDiskSyncs::NoteChange();
    if (std::fflush(fork.file.get()) != 0)
        Fail(ErrorFromErrno(errno));
    CPDiskSyncs::NoteFile();
    if (::fdatasync(::fileno(fork.file.get())) != 0)
        Fail(ErrorFromErrno(errno));
}

int16_t CPSyncFolderOf(std::string_view path)
{
    fs::path folder = fs::path(path).parent_path();
    if (folder.empty())
        folder = ".";
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return ErrorFromErrno(errno);
    CPDiskSyncs::NoteFolder();
    const int16_t err = ::fsync(fd) == 0 ? int16_t(kNoErr) : ErrorFromErrno(errno);
    ::close(fd);
    return err;
}

bool CPFileStream::Exists() { return CPFileExists(fSpec); }

bool CPFileStream::IsInUse()
{
    int32_t ref = -1;
    const int16_t err = CPOpenFork(CPFileSpecToUTF8Path(fSpec), kCPReadWritePermission, ref);
    if (err == kNoErr) {
        CPCloseFork(ref);
        return false;
    }
    return err == kCPErrPermission;
}

namespace {

// Moves the file of spec to the place of target (never over an existing
// item), then names it by target and keeps an open fork in step.
void MoveItem(CPFileSpec& spec, int32_t forkRef, const CPFileSpec& target)
{
    const fs::path to(CPFileSpecToUTF8Path(target));
    std::error_code ec;
    if (fs::exists(to, ec))
        Fail(kDuplicateName);
    CPDiskSyncs::NoteChange();
    fs::rename(fs::path(CPFileSpecToUTF8Path(spec)), to, ec);
    if (ec)
        Fail(ErrorFrom(ec));
    spec = target;
    if (Fork* fork = ForkTable::Get().Find(forkRef))
        fork->path = to.string();
}

} // namespace

void CPFileStream::Rename(ConstStringPtr newName)
{
    if (CheckResolvable(fSpec, true) != kNoErr)
        Fail(kCPErrFileNotResolved);
    CPFileSpec target = fSpec;
    if (!CPSetFileSpecName(target, newName))
        Fail(kCPErrNotFound);
    MoveItem(fSpec, fForkRef, target);
}

void CPFileStream::MoveToFolder(const CPFileSpec& folder)
{
    if (CheckResolvable(fSpec, true) != kNoErr || CheckResolvable(folder, true) != kNoErr)
        Fail(kCPErrFileNotResolved);
    CPFileSpec target{};
    CPMakeFileSpecInFolderUTF8(folder, CPGetUTF8FileName(fSpec, true), target);
    if (CPFileSpecIsEmpty(target))
        Fail(kCPErrNotFound);
    MoveItem(fSpec, fForkRef, target);
}

void CPFileStream::GetFileSpec(CPFileSpec& spec) const { spec = fSpec; }

void CPFileStream::SetFileSpec(const CPFileSpec& spec) { fSpec = spec; }

OSType CPFileStream::GetFileType() { return CPGetFileType(fSpec); }

void CPFileStream::SetFileType(OSType type) { CPSetFileType(fSpec, type); }

OSType CPFileStream::GetCreator() { return CPGetFileCreator(fSpec); }

void CPFileStream::SetCreator(OSType creator) { CPSetFileCreator(fSpec, creator); }

CPDate CPFileStream::GetCreationDate() { return CPGetFileCreationDate(fSpec); }

CPDate CPFileStream::GetModificationDate() { return CPGetFileModificationDate(fSpec); }

bool CPFileStream::IsTextFile()
{
    static const unsigned char kTxt[] = "\x04.txt";
    return GetFileType() == CPFourCC("TEXT") || CPFileNameEndsWith(fSpec, kTxt, false);
}

bool CPFileStream::IsXMLFile()
{
    static const unsigned char kXml[] = "\x04.xml";
    return GetFileType() == CPFourCC("XML ") || CPFileNameEndsWith(fSpec, kXml, false);
}

StringPtr CPFileStream::GetNameWithoutExtension(StringPtr out)
{
    CPGetFileName(fSpec, out, true);
    for (int i = out[0]; i >= 1; --i) {
        if (out[i] == '.') {
            out[0] = uint8_t(i - 1);
            break;
        }
    }
    return out;
}
