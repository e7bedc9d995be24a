// The account file's data area in memory. On opening it maps the file's
// pages copy-on-write instead of reading them into fresh memory: a large
// account opens without copying its slots, and a page becomes the image's
// own only when it changes. It answers like a byte vector; growing past its
// reserve, or cutting its front, turns it into owned memory: an anonymous
// mapping that grows by moving its pages, never by copying them, so that
// one more slot costs the same in a large account as in a small one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class QLMDataForkImage {
public:
    QLMDataForkImage() = default;
    ~QLMDataForkImage();
    QLMDataForkImage(const QLMDataForkImage&) = delete;
    QLMDataForkImage& operator=(const QLMDataForkImage&) = delete;

    // The `length` bytes of the file at `offset`; false (and empty) when the
    // file cannot be mapped: the caller reads them instead.
    bool MapFile(const std::string& path, uint64_t offset, size_t length);
    bool IsMapped() const { return fFilePart != 0; }

    unsigned char* data() { return fRegion + fHead; }
    const unsigned char* data() const { return fRegion + fHead; }
    size_t size() const { return fSize; }
    bool empty() const { return size() == 0; }
    const unsigned char* begin() const { return data(); }
    const unsigned char* end() const { return data() + size(); }

    void clear();
    // New bytes are zeroed.
    void resize(size_t n);
    void resize(size_t n, unsigned char value);
    void erase_front(size_t n);

    // The file is about to change under these bytes while the image keeps
    // them as they are: their pages become the image's own first.
    void KeepOwnCopy(size_t offset, size_t length);

private:
    void Unmap();
    // Owned memory of at least `capacity` bytes holding the data.
    void TakeOwnership(size_t capacity);
    // False when they could not go (they stay as they were).
    bool DropFilePagesFrom(size_t regionOffset);

    unsigned char* fRegion = nullptr; // file pages, then an anonymous reserve
    size_t fRegionSize = 0;
    size_t fFilePart = 0; // bytes of the region backed by the file (whole pages)
    size_t fHead = 0;     // where the data starts in its first page
    size_t fSize = 0;
};
