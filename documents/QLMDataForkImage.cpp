#include "documents/QLMDataForkImage.h"

#include "platform/CPMemoryMap.h"

#include <algorithm>
#include <cstring>
#include <new>

QLMDataForkImage::~QLMDataForkImage() { Unmap(); }

bool QLMDataForkImage::MapFile(const std::string& path, uint64_t offset, size_t length)
{
    clear();
    if (length == 0)
        return false;
    const size_t page = CPMemoryPageSize();
    const uint64_t start = offset / page * page;
    const size_t head = size_t(offset - start);
    const size_t filePart = CPRoundUpToPages(head + length, page);
    // Room to grow in place: untouched reserve pages cost nothing.
    const size_t regionSize = filePart + CPRoundUpToPages(std::max<size_t>(length, size_t(4) << 20), page);
    void* region = CPReserveMemory(regionSize);
    if (!region)
        return false;
    if (!CPMapFilePrivately(region, filePart, path, start, offset + length)) {
        CPReleaseMemory(region, regionSize);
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
    CPReleaseMemory(fRegion, fRegionSize);
    fRegion = nullptr;
    fRegionSize = fFilePart = fHead = fSize = 0;
}

void QLMDataForkImage::TakeOwnership(size_t capacity)
{
    const size_t page = CPMemoryPageSize();
    capacity = std::max(capacity, fSize);
    // Owned memory alone grows in place, its pages moved rather than copied.
    if (fRegion && fFilePart == 0 && fHead == 0) {
        if (capacity <= fRegionSize)
            return;
        const size_t grown = CPRoundUpToPages(std::max(capacity, fRegionSize * 2), page);
        if (void* moved = CPGrowMemory(fRegion, fRegionSize, grown)) {
            fRegion = static_cast<unsigned char*>(moved);
            fRegionSize = grown;
            return;
        }
    }
    const size_t size = CPRoundUpToPages(std::max({capacity, fSize * 2, size_t(4) << 20}), page);
    void* region = CPReserveMemory(size);
    if (!region)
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
// touching them would fault. They become plain memory, holding nothing until
// touched, before the data grows into them.
bool QLMDataForkImage::DropFilePagesFrom(size_t regionOffset)
{
    if (regionOffset >= fFilePart)
        return true;
    if (!CPResetMemory(fRegion + regionOffset, fFilePart - regionOffset))
        return false;
    fFilePart = regionOffset;
    return true;
}

void QLMDataForkImage::clear() { Unmap(); }

void QLMDataForkImage::resize(size_t n) { resize(n, 0); }

void QLMDataForkImage::resize(size_t n, unsigned char value)
{
    // Cut, the file's pages wholly past the data go at once: what was read
    // out of them (a trailer copied at the opening) is not held twice. When
    // they cannot go, they stay until the image goes.
    if (n <= fSize) {
        fSize = n;
        DropFilePagesFrom(CPRoundUpToPages(fHead + n, CPMemoryPageSize()));
        return;
    }
    if (!DropFilePagesFrom(CPRoundUpToPages(fHead + fSize, CPMemoryPageSize())))
        TakeOwnership(fSize);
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
    const size_t page = CPMemoryPageSize();
    const size_t from = (fHead + offset) / page * page;
    const size_t to = std::min(fHead + offset + length, fFilePart);
    for (size_t at = from; at < to; at += page) {
        // Writing a byte back makes the page private.
        volatile unsigned char* p = fRegion + at;
        *p = *p;
    }
}
