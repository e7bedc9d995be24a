#include "documents/QLM3SlotCheck.h"

#include "core/CPException.h"
#include "core/CPMoney.h"
#include "documents/QLM3Operation.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr size_t kSlot = 256;
constexpr size_t kBlockHeader = 18;
constexpr int16_t kOpenList = 351, kBadData = 12;

uint32_t BigLong(const unsigned char* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }

double BigDouble(const unsigned char* p)
{
    const uint64_t bits = uint64_t(BigLong(p)) << 32 | BigLong(p + 4);
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

} // namespace

void QLM3LiveSlots::Clear()
{
    fOperations.clear();
    fSous.clear();
    fFirst.clear();
    fLast.clear();
    fWalked = 0;
}

void QLM3LiveSlots::NoteSousOperation(uint32_t offset, uint16_t parent)
{
    if (parent >= fFirst.size()) {
        fFirst.resize(size_t(parent) + 1, kEnd);
        fLast.resize(size_t(parent) + 1, kEnd);
    }
    const uint32_t index = uint32_t(fSous.size());
    fSous.push_back({offset});
    (fFirst[parent] == kEnd ? fFirst[parent] : fSous[fLast[parent]].next) = index;
    fLast[parent] = index;
}

QLM3SlotCheck QLM3CheckSlots(const unsigned char* data, size_t size, QLM3LiveSlots* live,
                             const std::function<void(int16_t)>& progress)
{
    // The recompute that follows reads whole slots: asked for now, while
    // this pass waits on their first bytes, they are in the cache by then.
    constexpr size_t kPrefetchAhead = 8 * kSlot;
    QLM3SlotCheck check;
    check.end = size;
    // The progress moves at each hundredth, not at each slot.
    int16_t percent = 0;
    size_t nextPercentAt = progress ? (size + 99) / 100 : SIZE_MAX;
    for (size_t off = 0; off < size; off += kSlot) {
        const size_t remaining = size - off;
        if (remaining < kBlockHeader) {
            check.end = off; // a block header cut short
            break;
        }
        const unsigned char* slot = data + off;
        const bool marked = BigLong(slot) == kDataMarker;
        const uint8_t type = slot[4];
        if (marked && type == kQLM3TrailerBlock) {
            check.end = off;
            check.trailer = true;
            break;
        }
        if (remaining < kSlot) {
            check.end = off; // the last slot, cut short by an interrupted write
            break;
        }
        if (!marked || (type != kQLM3OperationBlock && type != kQLM3SousOperationBlock))
            throw CPException(1, kOpenList, kBadData);
        if (live && off + kPrefetchAhead + kSlot <= size)
            for (size_t line = 0; line < kSlot; line += 64)
                __builtin_prefetch(slot + kPrefetchAhead + line);
        const bool deleted = slot[5] != 0;
        if (type == kQLM3OperationBlock) {
            const uint32_t id = BigLong(slot + 14);
            check.highestId = std::max<int64_t>(check.highestId, id);
            if (!deleted && id != 0) {
                const double montant = BigDouble(slot + QLM3Operation::montant.offset);
                if (CPIsAmount(montant))
                    check.sums.AddToState(slot[QLM3Operation::status.offset], montant);
                else
                    check.noAmounts.push_back(uint32_t(off));
                ++check.count;
                if (live)
                    live->NoteOperation(uint32_t(off));
            }
        } else if (!deleted) {
            if (!CPIsAmount(BigDouble(slot + QLM3SousOperation::montant.offset)))
                check.noAmounts.push_back(uint32_t(off));
            if (live)
                live->NoteSousOperation(uint32_t(off), uint16_t(slot[18] << 8 | slot[19]));
        }
        if (off >= nextPercentAt) {
            percent = int16_t(off * 100 / size);
            progress(percent);
            nextPercentAt = (size_t(percent) + 1) * size / 100;
        }
    }
    if (progress)
        progress(100);
    if (live)
        live->SetWalked(check.end);
    return check;
}
