#include "documents/QLMDataForkImage.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

size_t PageSize()
{
    const long page = ::sysconf(_SC_PAGESIZE);
    return page > 0 ? size_t(page) : 4096;
}

size_t RoundUp(size_t n, size_t page) { return (n + page - 1) / page * page; }

} // namespace

QLMDataForkImage::~QLMDataForkImage() { Unmap(); }

bool QLMDataForkImage::MapFile(const std::string& path, uint64_t offset, size_t length)
{
    clear();
    if (length == 0)
        return false;
    const size_t page = PageSize();
    const uint64_t start = offset / page * page;
    const size_t head = size_t(offset - start);
    const size_t filePart = RoundUp(head + length, page);
    // Room to grow in place: untouched reserve pages cost nothing.
    const size_t regionSize = filePart + RoundUp(std::max<size_t>(length, size_t(4) << 20), page);
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || uint64_t(info.st_size) < offset + length) {
        ::close(fd);
        return false;
    }
    void* region = ::mmap(nullptr, regionSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (region == MAP_FAILED) {
        ::close(fd);
        return false;
    }
    void* file = ::mmap(region, filePart, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_FIXED, fd, off_t(start));
    ::close(fd);
    if (file == MAP_FAILED) {
        ::munmap(region, regionSize);
        return false;
    }
    fRegion = static_cast<unsigned char*>(region);
    fRegionSize = regionSize;
    fFilePart = filePart;
    fHead = head;
    fSize = length;
    return true;
}

void QLMDataForkImage::Unmap()
{
    if (fRegion)
        ::munmap(fRegion, fRegionSize);
    fRegion = nullptr;
    fRegionSize = fFilePart = fHead = fSize = 0;
}

void QLMDataForkImage::TakeOwnership(size_t capacity)
{
    const size_t page = PageSize();
    capacity = std::max(capacity, fSize);
    // Owned memory alone grows in place, its pages moved rather than copied.
    if (fRegion && fFilePart == 0 && fHead == 0) {
        if (capacity <= fRegionSize)
            return;
        const size_t grown = RoundUp(std::max(capacity, fRegionSize * 2), page);
        void* moved = ::mremap(fRegion, fRegionSize, grown, MREMAP_MAYMOVE);
        if (moved != MAP_FAILED) {
            fRegion = static_cast<unsigned char*>(moved);
            fRegionSize = grown;
            return;
        }
    }
    const size_t size = RoundUp(std::max({capacity, fSize * 2, size_t(4) << 20}), page);
    void* region = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (region == MAP_FAILED)
        throw std::bad_alloc();
    if (fSize != 0)
        std::memcpy(region, data(), fSize);
    const size_t kept = fSize;
    Unmap();
    fRegion = static_cast<unsigned char*>(region);
    fRegionSize = size;
    fSize = kept;
}

// Pages past the data may lie beyond the file's end once the file is cut:
// touching them would fault. They become plain memory.
void QLMDataForkImage::DropFilePagesFrom(size_t regionOffset)
{
    if (regionOffset >= fFilePart)
        return;
    void* anon = ::mmap(fRegion + regionOffset, fFilePart - regionOffset, PROT_READ | PROT_WRITE,
                        MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED | MAP_NORESERVE, -1, 0);
    if (anon == MAP_FAILED) {
        TakeOwnership(fSize);
        return;
    }
    fFilePart = regionOffset;
}

void QLMDataForkImage::clear() { Unmap(); }

void QLMDataForkImage::resize(size_t n) { resize(n, 0); }

void QLMDataForkImage::resize(size_t n, unsigned char value)
{
    if (n <= fSize) {
        fSize = n;
        DropFilePagesFrom(RoundUp(fHead + n, PageSize()));
        return;
    }
    if (!fRegion || fHead + n > fRegionSize)
        TakeOwnership(n);
    std::memset(data() + fSize, value, n - fSize);
    fSize = n;
}

void QLMDataForkImage::erase_front(size_t n)
{
    n = std::min(n, fSize);
    if (n == 0)
        return;
    TakeOwnership(fSize);
    std::memmove(data(), data() + n, fSize - n);
    fSize -= n;
}

void QLMDataForkImage::KeepOwnCopy(size_t offset, size_t length)
{
    if (!fRegion || length == 0)
        return;
    const size_t page = PageSize();
    const size_t from = (fHead + offset) / page * page;
    const size_t to = std::min(fHead + offset + length, fFilePart);
    for (size_t at = from; at < to; at += page) {
        // Writing a byte back makes the page private.
        volatile unsigned char* p = fRegion + at;
        *p = *p;
    }
}
