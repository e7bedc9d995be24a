#include "documents/QLM3SlotCheck.h"

#include "core/CPException.h"
#include "core/CPMoney.h"
#include "documents/QLM3Operation.h"

#include <algorithm>
#include <array>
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

bool IsAmountAt(const unsigned char* slot, size_t offset) { return CPIsAmount(BigDouble(slot + offset)); }

// The amounts of a live record that count, all amounts; each is tested whatever the one before gave, so that
// the test has no branch but those on the record's own flags.
bool OperationAmountsHold(const unsigned char* slot)
{
    using O = QLM3Operation;
    bool hold = IsAmountAt(slot, O::montant.offset) & IsAmountAt(slot, O::montantTva.offset) &
                IsAmountAt(slot, O::montantSousOp.offset) & IsAmountAt(slot, O::montantTvaSousOp.offset);
    if (slot[O::isATitre.offset] != 0)
        hold &= IsAmountAt(slot, O::quantity.offset);
    if (BigLong(slot + O::deviseOrigine.offset) != 0)
        hold &= IsAmountAt(slot, O::montantOrigine.offset);
    return hold;
}

bool SousOperationAmountsHold(const unsigned char* slot)
{
    using S = QLM3SousOperation;
    bool hold = IsAmountAt(slot, S::montant.offset) & IsAmountAt(slot, S::montantTva.offset);
    if (BigLong(slot + S::deviseOrigine.offset) != 0)
        hold &= IsAmountAt(slot, S::montantOrigine.offset);
    return hold;
}

template <class R, class F>
bool ZeroIfNoAmount(R& record, F field)
{
    if (CPIsAmount(record.Get(field)))
        return false;
    record.Set(field, 0.0);
    return true;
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
    // The live operations' ids (the 16 bits a sub-operation names its own by), and the live sub-operations
    // whose amounts do not hold with their operation's id: those of a live operation are damage, once every
    // operation is known, wherever it lies.
    std::vector<uint64_t> liveIds(0x10000 / 64);
    std::vector<std::pair<uint32_t, uint16_t>> sousNoAmounts;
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
                if (!OperationAmountsHold(slot))
                    check.noAmounts.push_back(uint32_t(off));
                liveIds[(id & 0xFFFF) / 64] |= uint64_t(1) << (id % 64);
                ++check.count;
                if (live)
                    live->NoteOperation(uint32_t(off));
            }
        } else if (!deleted) {
            const uint16_t parent = uint16_t(slot[18] << 8 | slot[19]);
            if (!SousOperationAmountsHold(slot))
                sousNoAmounts.emplace_back(uint32_t(off), parent);
            if (live)
                live->NoteSousOperation(uint32_t(off), parent);
        }
        if (off >= nextPercentAt) {
            percent = int16_t(off * 100 / size);
            progress(percent);
            nextPercentAt = (size_t(percent) + 1) * size / 100;
        }
    }
    if (!sousNoAmounts.empty()) {
        for (const auto& [off, parent] : sousNoAmounts)
            if (liveIds[parent / 64] >> (parent % 64) & 1)
                check.noAmounts.push_back(off);
        std::sort(check.noAmounts.begin(), check.noAmounts.end());
    }
    if (progress)
        progress(100);
    if (live)
        live->SetWalked(check.end);
    return check;
}

bool QLM3ZeroNoAmounts(Operation& op)
{
    using O = Operation;
    bool changed = false;
    for (const auto field : {O::montant, O::montantTva, O::montantSousOp, O::montantTvaSousOp, O::quantity,
                             O::montantOrigine})
        changed |= ZeroIfNoAmount(op, field);
    return changed;
}

bool QLM3ZeroNoAmounts(SousOperation& sousOp)
{
    using S = SousOperation;
    bool changed = false;
    for (const auto field : {S::montant, S::montantTva, S::montantOrigine})
        changed |= ZeroIfNoAmount(sousOp, field);
    return changed;
}

namespace {

// The header's amounts that no slot gives, copied out of it.
struct HeaderAmounts {
    MontantSet report;
    TvaMontant tva;

    explicit HeaderAmounts(const CompteInfos& infos)
        : report(infos.Get(CompteInfos::report)), tva(infos.Get(CompteInfos::tvaTotaux))
    {
    }
    std::array<double*, 5> All() { return {&report.prevu, &report.engage, &report.pointe, &tva.ht, &tva.tva}; }
};

} // namespace

bool QLM3HeaderHoldsNoAmount(const CompteInfos& infos)
{
    HeaderAmounts amounts(infos);
    return std::ranges::any_of(amounts.All(), [](const double* amount) { return !CPIsAmount(*amount); });
}

void QLM3ZeroHeaderNoAmounts(CompteInfos& infos)
{
    HeaderAmounts amounts(infos);
    for (double* amount : amounts.All())
        if (!CPIsAmount(*amount))
            *amount = 0.0;
    infos.Set(CompteInfos::report, amounts.report);
    infos.Set(CompteInfos::tvaTotaux, amounts.tva);
}
