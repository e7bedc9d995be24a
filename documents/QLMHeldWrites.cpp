#include "documents/QLMHeldWrites.h"

#include <algorithm>
#include <cstring>
#include <iterator>

void QLMHeldWrites::Hold(uint32_t offset, const void* bytes, size_t count)
{
    const auto* from = static_cast<const unsigned char*>(bytes);
    const uint64_t end = uint64_t(offset) + count;
    // The first run that ends at or after the write's start.
    auto first = fRuns.upper_bound(offset);
    if (first != fRuns.begin()) {
        const auto before = std::prev(first);
        if (before->first + uint64_t(before->second.size()) >= offset)
            first = before;
    }
    if (first == fRuns.end() || first->first > end) {
        fRuns.emplace(offset, std::vector<unsigned char>(from, from + count));
        fBytes += count;
        return;
    }
    std::vector<unsigned char>& run = first->second;
    const uint64_t runEnd = first->first + uint64_t(run.size());
    const auto next = std::next(first);
    const bool reachesNext = next != fRuns.end() && next->first <= end;
    if (first->first <= offset && !reachesNext) {
        // Over the run, or at its end (a batch's appends): in place.
        if (end > runEnd) {
            fBytes += size_t(end - runEnd);
            run.resize(size_t(end - first->first));
        }
        std::memcpy(run.data() + (offset - first->first), from, count);
        return;
    }
    // Over several runs, or before one: one run from the first start to the last end.
    const uint32_t start = std::min(offset, first->first);
    auto last = first;
    uint64_t stop = end;
    for (auto it = first; it != fRuns.end() && it->first <= end; ++it) {
        last = it;
        stop = std::max<uint64_t>(stop, it->first + uint64_t(it->second.size()));
    }
    std::vector<unsigned char> merged(size_t(stop - start));
    for (auto it = first;; ++it) {
        std::memcpy(merged.data() + (it->first - start), it->second.data(), it->second.size());
        fBytes -= it->second.size();
        if (it == last)
            break;
    }
    std::memcpy(merged.data() + (offset - start), from, count);
    fRuns.erase(first, std::next(last));
    fBytes += merged.size();
    fRuns.emplace(start, std::move(merged));
}

void QLMHeldWrites::Send(const Sender& send, const Image& image)
{
    // A gap rewritten costs its bytes' copy; a call of its own costs about
    // that many in a file kept in large blocks of pages.
    constexpr uint64_t kJoinedGap = 16 << 10;
    std::pmr::map<uint32_t, std::vector<unsigned char>> runs{&fNodes};
    runs.swap(fRuns);
    fBytes = 0;
    for (auto it = runs.begin(); it != runs.end();) {
        const uint32_t start = it->first;
        uint64_t end = start + uint64_t(it->second.size());
        const unsigned char* joined = nullptr;
        auto next = std::next(it);
        for (; image && next != runs.end() && next->first - end <= kJoinedGap; ++next) {
            const uint64_t nextEnd = next->first + uint64_t(next->second.size());
            const unsigned char* bytes = image(start, uint32_t(nextEnd));
            if (!bytes)
                break;
            joined = bytes;
            end = nextEnd;
        }
        if (joined)
            send(start, joined, size_t(end - start));
        else
            send(start, it->second.data(), it->second.size());
        it = next;
    }
    runs.clear();
    fNodes.release();
}
