#include "platform/CPMemoryMap.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#ifdef __linux__
#include <linux/ioprio.h>
#endif

#include <algorithm>
#include <atomic>
#include <memory>
#include <system_error>
#include <thread>

size_t CPMemoryPageSize()
{
    const long page = ::sysconf(_SC_PAGESIZE);
    return page > 0 ? size_t(page) : 4096;
}

void* CPReserveMemory(size_t size)
{
    void* region = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    return region == MAP_FAILED ? nullptr : region;
}

void CPReleaseMemory(void* region, size_t size)
{
    if (region)
        ::munmap(region, size);
}

void* CPGrowMemory(void* region, size_t size, size_t grown)
{
    void* moved = ::mremap(region, size, grown, MREMAP_MAYMOVE);
    return moved == MAP_FAILED ? nullptr : moved;
}

bool CPResetMemory(void* at, size_t size)
{
    return ::mmap(at, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED | MAP_NORESERVE, -1,
                  0) != MAP_FAILED;
}

bool CPMapFilePrivately(void* at, size_t length, const std::string& path, uint64_t start, uint64_t minimumSize)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat info {};
    bool mapped = false;
    if (::fstat(fd, &info) == 0 && uint64_t(info.st_size) >= minimumSize)
        mapped = ::mmap(at, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_FIXED, fd, off_t(start)) != MAP_FAILED;
#ifdef MADV_HUGEPAGE
    // A file not yet in memory is read from the disk in large blocks, which
    // the mapping then takes and gives back at a fraction of the cost of
    // pages one by one. Only a hint: a system without them reads as before.
    if (mapped)
        ::madvise(at, length, MADV_HUGEPAGE);
#endif
    ::close(fd);
    return mapped;
}

namespace {

// Files read at once: the disk keeps two requests going, each whole file
// served in turn.
constexpr int kReaders = 2;

// Whether the system holds every page of the open file in memory.
bool WhollyInMemory(int fd, size_t size)
{
    void* at = ::mmap(nullptr, size, PROT_READ, MAP_SHARED, fd, 0);
    if (at == MAP_FAILED)
        return false;
    const size_t page = CPMemoryPageSize();
    std::vector<unsigned char> held((size + page - 1) / page);
    const bool whole = ::mincore(at, size, held.data()) == 0 &&
                       std::all_of(held.begin(), held.end(), [](unsigned char p) { return (p & 1) != 0; });
    ::munmap(at, size);
    return whole;
}

// Reads the whole file into the system's memory and waits for it: mapped and
// faulted in, nothing copied, or read through a buffer where the system
// cannot fault a mapping in at once.
void ReadIntoMemory(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return;
    struct stat info {};
    bool read = false;
    if (::fstat(fd, &info) == 0 && info.st_size > 0) {
        const size_t size = size_t(info.st_size);
        ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
#ifdef MADV_POPULATE_READ
        void* at = ::mmap(nullptr, size, PROT_READ, MAP_SHARED, fd, 0);
        if (at != MAP_FAILED) {
#ifdef MADV_HUGEPAGE
            // Read as the images' own mappings read them: in large blocks, which the system then keeps.
            ::madvise(at, size, MADV_HUGEPAGE);
#endif
            read = ::madvise(at, size, MADV_POPULATE_READ) == 0;
            ::munmap(at, size);
        }
#endif
        if (!read) {
            static thread_local std::vector<char> buffer(size_t(1) << 18);
            while (::read(fd, buffer.data(), buffer.size()) > 0) {
            }
        }
    }
    ::close(fd);
}

// The calling thread's reads served only when the disk has nothing else to
// do: the caller's own page faults and syncs go before them. Where the
// system cannot, the thread reads as any other.
void ReadAtIdlePriority()
{
#if defined(__linux__) && defined(SYS_ioprio_set)
    ::syscall(SYS_ioprio_set, IOPRIO_WHO_PROCESS, 0, IOPRIO_PRIO_VALUE(IOPRIO_CLASS_IDLE, 0));
#endif
}

} // namespace

void CPReadFilesAhead(std::vector<std::string> paths)
{
    // A file the system holds whole already costs a look. With none to read, no thread starts: a process
    // that never had a second one keeps its allocations and counts free of locks, which a warm opening
    // would pay for.
    std::erase_if(paths, [](const std::string& path) {
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return true;
        struct stat info {};
        const bool nothing = ::fstat(fd, &info) != 0 || info.st_size <= 0 || WhollyInMemory(fd, size_t(info.st_size));
        ::close(fd);
        return nothing;
    });
    if (paths.empty())
        return;
    // Each file whole before the next is taken: the disk serves them in the caller's order, a file or two
    // ahead of it, and what the caller syncs meanwhile waits behind two files' reading at most. Asked of
    // the system all at once instead, the reads are served in the disk's order, the caller's first files
    // among the last, a sync waits behind all of them, and the pages come in small blocks. Apart, the
    // reading never holds the caller, not even for a thread to be given a processor on a busy machine;
    // the threads own all they use.
    try {
        struct Queue {
            std::vector<std::string> paths;
            std::atomic<size_t> next{0};
        };
        auto queue = std::make_shared<Queue>();
        queue->paths = std::move(paths);
        for (int reader = 0; reader < kReaders; ++reader)
            std::thread([queue] {
                ReadAtIdlePriority();
                for (size_t i; (i = queue->next.fetch_add(1)) < queue->paths.size();)
                    ReadIntoMemory(queue->paths[i]);
            }).detach();
    } catch (const std::system_error&) {
        // No thread to spare: the files are read as the caller reaches them.
    }
}
