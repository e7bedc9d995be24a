#include "storage/CPFileStream.h"

#include "core/CPException.h"
#include "core/CPFileUtils.h"

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <system_error>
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

// One open fork: the file, its path (for resizing) and the mark.
struct Fork {
    struct Closer {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };
    std::unique_ptr<std::FILE, Closer> file;
    std::string path;
    uint8_t permission = 0;
    uint32_t mark = 0;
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
    if (std::fseek(fork.file.get(), 0, SEEK_END) != 0)
        return ErrorFromErrno(errno);
    const long end = std::ftell(fork.file.get());
    if (end < 0)
        return ErrorFromErrno(errno);
    size = uint32_t(end);
    return kNoErr;
}

int16_t PlacedAtMark(Fork& fork)
{
    if (std::fseek(fork.file.get(), long(fork.mark), SEEK_SET) != 0)
        return ErrorFromErrno(errno);
    return kNoErr;
}

std::string PathOf(const CPFileSpec& spec) { return CPFileSpecToUTF8Path(spec); }

// The parent folder must exist, the spec must be a full path.
int16_t CheckResolvable(const CPFileSpec& spec, bool mustExist)
{
    const fs::path path(PathOf(spec));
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
    case kCPFromEnd: {
        uint32_t size = 0;
        if (const int16_t err = ForkSize(fork, size))
            Fail(err);
        base = size;
        break;
    }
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

uint32_t CPFileStream::GetLength()
{
    uint32_t size = 0;
    if (const int16_t err = ForkSize(ForkOf(fForkRef), size))
        Fail(err);
    return size;
}

void CPFileStream::SetLength(uint32_t length)
{
    Fork& fork = ForkOf(fForkRef);
    if (fork.permission == kCPReadPermission)
        Fail(kWritePermission);
    if (std::fflush(fork.file.get()) != 0)
        Fail(ErrorFromErrno(errno));
    std::error_code ec;
    fs::resize_file(fork.path, length, ec);
    if (ec)
        Fail(ErrorFrom(ec));
    if (fork.mark > length)
        fork.mark = length;
}

void CPFileStream::Write(const void* source, uint32_t& count)
{
    Fork& fork = ForkOf(fForkRef);
    const uint32_t asked = count;
    count = 0;
    if (fork.permission == kCPReadPermission)
        Fail(kWritePermission);
    if (asked == 0)
        return;
    if (const int16_t err = PlacedAtMark(fork))
        Fail(err);
    errno = 0;
    const size_t written = std::fwrite(source, 1, asked, fork.file.get());
    count = uint32_t(written);
    fork.mark += count;
    if (written != asked)
        Fail(ErrorFromErrno(errno));
}

void CPFileStream::Read(void* destination, uint32_t& count)
{
    Fork& fork = ForkOf(fForkRef);
    const uint32_t asked = count;
    count = 0;
    if (asked == 0)
        return;
    if (const int16_t err = PlacedAtMark(fork))
        Fail(err);
    errno = 0;
    const size_t got = std::fread(destination, 1, asked, fork.file.get());
    count = uint32_t(got);
    fork.mark += count;
    if (got != asked) {
        const bool failed = std::ferror(fork.file.get()) != 0;
        std::clearerr(fork.file.get());
        Fail(failed ? ErrorFromErrno(errno) : int16_t(kCPErrShortRead));
    }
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
    const std::string path = PathOf(fSpec);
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
    if (const int16_t err = CPOpenFork(PathOf(fSpec), permission, ref))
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
    if (std::fflush(fork.file.get()) != 0)
        Fail(ErrorFromErrno(errno));
    CPDiskSyncs::NoteFile();
    if (::fdatasync(::fileno(fork.file.get())) != 0)
        Fail(ErrorFromErrno(errno));
}

namespace {

std::atomic<uint64_t> gFileSyncs{0};
std::atomic<uint64_t> gFolderSyncs{0};

} // namespace

void CPDiskSyncs::NoteFile() { gFileSyncs.fetch_add(1, std::memory_order_relaxed); }
void CPDiskSyncs::NoteFolder() { gFolderSyncs.fetch_add(1, std::memory_order_relaxed); }
uint64_t CPDiskSyncs::Files() { return gFileSyncs.load(std::memory_order_relaxed); }
uint64_t CPDiskSyncs::Folders() { return gFolderSyncs.load(std::memory_order_relaxed); }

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
    const int16_t err = CPOpenFork(PathOf(fSpec), kCPReadWritePermission, ref);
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
    const fs::path to(PathOf(target));
    std::error_code ec;
    if (fs::exists(to, ec))
        Fail(kDuplicateName);
    fs::rename(fs::path(PathOf(spec)), to, ec);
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
