#include "platform/CPMemoryMap.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <system_error>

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

CPFilesReadAhead::CPFilesReadAhead(std::vector<std::string> paths)
{
    if (paths.empty())
        return;
    // Asking may itself wait while the disk's queue is full: apart, it never holds the caller.
    try {
        fAsker = std::thread([paths = std::move(paths)] {
            for (const std::string& path : paths) {
                const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
                if (fd < 0)
                    continue;
                ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
                ::posix_fadvise(fd, 0, 0, POSIX_FADV_WILLNEED);
                ::close(fd);
            }
        });
    } catch (const std::system_error&) {
        // No thread to spare: the files are read as the caller reaches them.
    }
}

CPFilesReadAhead::~CPFilesReadAhead()
{
    if (fAsker.joinable())
        fAsker.join();
}
