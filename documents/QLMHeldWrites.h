// The writes a bulk write holds back from its file: byte runs by offset, kept
// apart, a later write over an earlier one taking its bytes. Sent together,
// in the file's order, the file gets the bytes the writes would have left in
// one call per run: the slots a batch appends make one run however many
// other slots it changes meanwhile, and a slot changed again and again is
// written once. A small write into a file's large blocks of pages costs the
// system the block's size, so that one call a change would cost more the
// larger the account.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory_resource>
#include <vector>

class QLMHeldWrites {
public:
    // count bytes at offset, over or beside whatever is held.
    void Hold(uint32_t offset, const void* bytes, size_t count);
    bool empty() const { return fRuns.empty(); }
    size_t Bytes() const { return fBytes; }
    using Sender = std::function<void(uint32_t offset, const unsigned char* bytes, size_t count)>;
    // image(from, to): the bytes [from, to) as the file holds them once the
    // runs are sent, from the writer's own copy, or null when it has none.
    using Image = std::function<const unsigned char*(uint32_t from, uint32_t to)>;
    // Each run in the file's order, then none held (even when send throws:
    // a failed write is gone as a failed write is). Runs a few slots apart,
    // with an image, go as one call of the image's bytes from the first to
    // the last: many changes spread through a large file cost one call.
    void Send(const Sender& send, const Image& image = {});

private:
    // The runs' nodes lie together, apart from their bytes: a write into a
    // large account's scattered slots walks a tree that stays in the
    // caches, where nodes among the bytes each cost a look at memory.
    std::pmr::unsynchronized_pool_resource fNodes;
    std::pmr::map<uint32_t, std::vector<unsigned char>> fRuns{&fNodes}; // by offset, none touching another
    size_t fBytes = 0;
};
