/*
 * Copies the end of a stream into memory once, then answers each walk by stepping through that
 * copy in slot-sized strides. The First and Next calls share OperationFrom and SousOperationFrom,
 * which find a slot with Find and decode it with ReadOperation or ReadSousOperation. Positions
 * given out are file offsets, and fOffset converts them to and from places in fBytes. A Next call
 * starts from the position the previous call left, so callers pass the same variable back.
 */
#include "documents/QLM3SlotWalker.h"

#include "core/CPException.h"
#include "core/CPStream.h"
#include "documents/QLM3Compte.h"
#include "documents/QLM3Operation.h"

#include <cstring>

namespace {

constexpr CPDataFormat kFileFormat{kCPByteOrderSwapped, kCPCharsetMacRoman, 1};
constexpr size_t kSlot = QLM3Compte::kSlotSize;
// Stands for both "nothing found" and "no place to start from", so After's result can go straight
// into OperationFrom or SousOperationFrom.
constexpr size_t kNone = size_t(-1);

// Built byte by byte, high byte first, so the result does not depend on the machine: 00 00 01 02
// gives 258.
uint32_t BigLong(const unsigned char* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }
uint16_t BigShort(const unsigned char* p) { return uint16_t(p[0] << 8 | p[1]); }
uint8_t SlotType(const unsigned char* slot) { return slot[4]; }
bool SlotDeleted(const unsigned char* slot) { return slot[5] != 0; }
int32_t SlotId(const unsigned char* slot) { return int32_t(BigLong(slot + 14)); }
uint16_t SlotParent(const unsigned char* slot) { return BigShort(slot + 18); }
bool IsTrailer(const unsigned char* slot) { return BigLong(slot) == kDataMarker && SlotType(slot) == kQLM3TrailerBlock; }

} // namespace

void QLM3SlotWalker::Load(CPStream& stream, uint32_t offset)
{
    fOffset = offset;
    // Emptied before the length test, so loading at or past the end leaves nothing to walk rather
    // than the previous bytes.
    fBytes.clear();
    const uint32_t length = stream.GetLength();
    if (length <= offset)
        return;
    fBytes.resize(length - offset);
    stream.SetMarker(int32_t(offset), kCPFromStart);
    stream.ReadBytes(fBytes.data(), uint32_t(fBytes.size()));
}

template <class Match>
size_t QLM3SlotWalker::Find(size_t from, Match match) const
{
    // Only whole slots are examined: with two and a half slots in memory, the offsets tried are 0
    // and kSlot.
    for (size_t off = from; off + kSlot <= fBytes.size(); off += kSlot) {
        const unsigned char* slot = fBytes.data() + off;
        // Tested before the deleted flag and the match, because the bytes from a trailer on must
        // not be taken for slots.
        if (IsTrailer(slot))
            return kNone;
        if (!SlotDeleted(slot) && match(slot))
            return off;
    }
    return kNone;
}

size_t QLM3SlotWalker::After(uint32_t position) const
{
    if (position < fOffset)
        return kNone;
    return size_t(position - fOffset) + kSlot;
}

bool QLM3SlotWalker::OperationFrom(size_t from, Operation& out, uint32_t& position) const
{
    if (from == kNone)
        return false;
    const size_t off =
        Find(from, [](const unsigned char* slot) { return SlotType(slot) == kQLM3OperationBlock && SlotId(slot) != 0; });
    if (off == kNone)
        return false;
    // Set only on success: at the end of the walk, position and out keep their earlier values.
    position = fOffset + uint32_t(off);
    ReadOperation(position, out);
    return true;
}

bool QLM3SlotWalker::SousOperationFrom(size_t from, int32_t opDataId, SousOperation& out, uint32_t& position) const
{
    if (from == kNone)
        return false;
    // A slot stores just the low 16 bits of its operation's id, so id 65541 (0x10005) looks for
    // parent 5.
    const uint16_t parent = uint16_t(opDataId & 0xFFFF);
    const size_t off = Find(from, [parent](const unsigned char* slot) {
        return SlotType(slot) == kQLM3SousOperationBlock && SlotParent(slot) == parent;
    });
    if (off == kNone)
        return false;
    position = fOffset + uint32_t(off);
    ReadSousOperation(position, out);
    return true;
}

bool QLM3SlotWalker::FirstOperation(Operation& out, uint32_t& position) const { return OperationFrom(0, out, position); }

bool QLM3SlotWalker::NextOperation(Operation& out, uint32_t& position) const
{
    return OperationFrom(After(position), out, position);
}

bool QLM3SlotWalker::FirstSousOperationOf(int32_t opDataId, SousOperation& out, uint32_t& position) const
{
    return SousOperationFrom(0, opDataId, out, position);
}

bool QLM3SlotWalker::NextSousOperationOf(int32_t opDataId, SousOperation& out, uint32_t& position) const
{
    return SousOperationFrom(After(position), opDataId, out, position);
}

size_t QLM3SlotWalker::SlotAt(uint32_t position, uint8_t type) const
{
    // The order matters: the subtraction is unsigned, so a position below fOffset is refused
    // first, and the type byte is read only once the whole slot is known to fit. The deleted flag
    // is not tested here.
    if (position < fOffset || (position - fOffset) % kSlot != 0 || size_t(position - fOffset) + kSlot > fBytes.size() ||
        SlotType(fBytes.data() + (position - fOffset)) != type)
        CPThrowCode(kCPErrNotFound);
    return position - fOffset;
}

void QLM3SlotWalker::ReadOperation(uint32_t position, Operation& out) const
{
    QLM3Operation disk;
    // Converted in a local copy, so fBytes keeps the file's form and the slot can be read again.
    std::memcpy(disk.Bytes(), fBytes.data() + SlotAt(position, kQLM3OperationBlock), QLM3Operation::kSize);
    QLM3OperationFromFormat(disk, &kFileFormat);
    CopyOperationFromDisk(disk, out);
}

void QLM3SlotWalker::ReadSousOperation(uint32_t position, SousOperation& out) const
{
    QLM3SousOperation disk;
    std::memcpy(disk.Bytes(), fBytes.data() + SlotAt(position, kQLM3SousOperationBlock), QLM3SousOperation::kSize);
    QLM3SousOperationFromFormat(disk, &kFileFormat);
    CopySousOperationFromDisk(disk, out);
}
