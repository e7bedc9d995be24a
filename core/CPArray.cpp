/*
 * Keeps fixed-size elements back to back in one handle block, and grows, searches, sorts and
 * stores them. Indexes run from 1 to the count, while the slots allocated may exceed it. Methods
 * that add elements make sure of the block, save an argument that lies inside it, resize, and then
 * lock the handle while bytes move. There are two stored forms: a stream form that begins with the
 * count and the element size, and a flat buffer that begins with a 2- or 4-byte count. The object
 * array at the end runs pointers through the same code as 8-byte elements.
 */
#include "core/CPArray.h"

#include "core/CPDataFormat.h"
#include "core/CPException.h"
#include "core/CPStream.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <vector>

namespace {

// Looks at the byte order alone, which is enough for the counts and sizes in headers.
bool NeedsSwap(const CPDataFormat* format) { return format && format->byteOrder == kCPByteOrderSwapped; }

// Elements may also hold text and dates, so byte order, charset and date base must all match
// before their bytes can pass unconverted. A null format counts as native.
bool IsNative(const CPDataFormat* format)
{
    return !format || (format->byteOrder == kCPByteOrderHost && format->charset == kCPCharsetMacRoman &&
                       format->dateBase == kCPDateBase1904);
}

[[noreturn]] void ThrowOutOfRange() { throw CPException(kCPErrIndexOutOfRange); }
[[noreturn]] void ThrowBadHeader() { CPThrowCode(kCPErrBadArrayHeader); }
[[noreturn]] void ThrowNoMemory() { throw CPException(kCPMemFullErr, 258, 2); }

uint32_t ReadWord(CPStream& stream, const CPDataFormat* format)
{
    uint32_t value = 0;
    stream.ReadBytes(&value, 4);
    return NeedsSwap(format) ? CPSwap32(value) : value;
}

void WriteWord(CPStream& stream, uint32_t value, const CPDataFormat* format)
{
    if (NeedsSwap(format))
        value = CPSwap32(value);
    stream.WriteBytes(&value, 4);
}

// A copy of one element when it lies inside the block that an operation is
// about to move.
class ItemCopy {
public:
    // slots is the allocated count, not the used one, since a pointer into a spare slot goes stale
    // on a move as well. With 4 slots of 8 bytes, an item at offset 24 is copied and one at offset
    // 32 is used in place. std::less orders pointers into unrelated blocks, which a plain < does
    // not guarantee.
    ItemCopy(const void* item, uint32_t size, Handle h, uint32_t slots, uint32_t elementSize) : fItem(item)
    {
        if (!h || !item)
            return;
        std::less<const void*> before;
        const char* start = *h;
        const char* end = start + size_t(slots) * elementSize;
        if (!before(item, start) && before(item, end)) {
            fCopy.assign(static_cast<const char*>(item), static_cast<const char*>(item) + size);
            fItem = fCopy.data();
        }
    }
    const void* Get() const { return fItem; }

private:
    // Either the caller's own item, which must then outlive this object, or the bytes of fCopy.
    const void* fItem;
    std::vector<char> fCopy;
};

} // namespace

// ---- CPCollection

void CPCollection::Read(CPStream& stream, const CPDataFormat* format) { fCount = ReadWord(stream, format); }

// The base form stores the count alone; CPArray::Write puts out its own header.
void CPCollection::Write(CPStream& stream, const CPDataFormat* format) { WriteWord(stream, fCount, format); }

// ---- CPArray

CPArray::CPArray(uint32_t elementSize, uint32_t growStep)
    : fElementSize(elementSize), fGrowStep(growStep == 0 ? 1 : growStep)
{
}

// The slot count is copied along with a duplicate of the whole block, spare slots included, so the
// two stay in step.
CPArray::CPArray(const CPArray& other)
    : CPCollection(other), fElementSize(other.fElementSize), fGrowStep(other.fGrowStep),
      fAllocated(other.fAllocated), fHandle(CPDuplicateHandle(other.fHandle))
{
}

CPArray& CPArray::operator=(const CPArray& other)
{
    if (this == &other)
        return *this;
    // Duplicated before the old block is disposed, so a throw here leaves this array as it was.
    Handle copy = CPDuplicateHandle(other.fHandle);
    CPDisposeHandle(fHandle);
    CPCollection::operator=(other);
    fElementSize = other.fElementSize;
    fGrowStep = other.fGrowStep;
    fAllocated = other.fAllocated;
    fHandle = copy;
    return *this;
}

CPArray::~CPArray() { CPDisposeHandle(fHandle); }

// Makes the block on first need, with room for one grow step. The size is worked out in 64 bits
// because handle sizes are 32-bit: 70000 slots of 70000 bytes are 4900000000 bytes, which would
// wrap to a small number.
void CPArray::EnsureHandle()
{
    if (fHandle)
        return;
    uint64_t bytes = uint64_t(fGrowStep) * fElementSize;
    if (bytes > UINT32_MAX)
        ThrowNoMemory();
    fHandle = CPNewHandle(uint32_t(bytes));
    fAllocated = fGrowStep;
}

// Changes the room and leaves fCount alone, so a caller that shrinks the block lowers the count
// first. fAllocated follows the resize, so a throw there keeps the old slot count.
void CPArray::ResizeSlots(uint32_t slots)
{
    EnsureHandle();
    uint64_t bytes = uint64_t(slots) * fElementSize;
    if (bytes > UINT32_MAX)
        ThrowNoMemory();
    CPSetHandleSize(fHandle, uint32_t(bytes));
    fAllocated = slots;
}

void CPArray::CheckIndex(uint32_t index) const
{
    if (index == 0 || index > fCount)
        ThrowOutOfRange();
}

// Finds the width of the count from the total size: what remains after whole elements is the
// header. With 8-byte elements, 26 bytes leave 2 and 28 bytes leave 4. A remainder of 0 is taken
// as one element's size, so with 4-byte elements 16 bytes mean a 4-byte count and up to 3
// elements.
uint16_t CPArray::HeaderSizeFor(uint32_t size) const
{
    // Tested first, as the remainder below would divide by zero.
    if (fElementSize == 0)
        ThrowBadHeader();
    uint32_t r = size % fElementSize;
    if (r == 0)
        r = fElementSize;
    if (r != 2 && r != 4)
        ThrowBadHeader();
    return uint16_t(r);
}

// Shrinks an existing block to one grow step instead of freeing it, ready for the next additions.
void CPArray::RemoveAllItems()
{
    fCount = 0;
    if (fHandle)
        ResizeSlots(fGrowStep);
}

// Returns the old count. New slots are not filled here, so the caller has to set them; lowering
// the count keeps the room.
uint32_t CPArray::SetCount(uint32_t count)
{
    EnsureHandle();
    if (count > fAllocated)
        ResizeSlots(count);
    uint32_t old = fCount;
    fCount = count;
    return old;
}

void CPArray::AppendItems(uint32_t count, const void* source)
{
    if (count == 0)
        return;
    EnsureHandle();
    uint64_t needed = uint64_t(fCount) + count;
    if (needed > UINT32_MAX)
        ThrowNoMemory();
    // source may point into this array's own block, which the resize can move. The clamp does not
    // cut short an append that succeeds: more than UINT32_MAX bytes make ResizeSlots throw.
    ItemCopy copy(source, uint32_t(std::min<uint64_t>(uint64_t(count) * fElementSize, UINT32_MAX)), fHandle,
                  fAllocated, fElementSize);
    // Grows to exactly the count needed, whereas AddItem grows by a whole step.
    if (needed > fAllocated)
        ResizeSlots(uint32_t(needed));
    CPHandleLock lock(fHandle);
    std::memmove(ItemPtr(lock.GetPtr(), fCount + 1), copy.Get(), size_t(count) * fElementSize);
    // Raised last, so a throw above leaves the old elements and count in force.
    fCount = uint32_t(needed);
}

// Converts the elements in place after they are appended, so the caller's source keeps its stored
// form.
void CPArray::AppendItemsFlipped(uint32_t count, const void* source, const CPDataFormat* format)
{
    uint32_t first = fCount + 1;
    AppendItems(count, source);
    if (count == 0)
        return;
    CPHandleLock lock(fHandle);
    for (uint32_t i = first; i < first + count && i <= fCount; ++i)
        FlipItemAfterRead(ItemPtr(*fHandle, i), format);
}

// False means that nothing was added, because the element sizes differ or the source is empty.
bool CPArray::AppendArray(const CPArray& other)
{
    if (other.fElementSize != fElementSize || other.fCount == 0 || !other.fHandle)
        return false;
    if (&other == this) {
        // Appending an array to itself goes through a copy, so that no lock is held on the block
        // that AppendItems may have to resize.
        std::vector<char> copy(size_t(fCount) * fElementSize);
        CopyItemsTo(copy.data());
        AppendItems(uint32_t(copy.size() / fElementSize), copy.data());
        return true;
    }
    CPHandleLock lock(other.fHandle);
    AppendItems(other.fCount, lock.GetPtr());
    return true;
}

// Reads the count, checks it against the room and appends that many elements. With 8-byte elements
// and a size of 26, the header is 2 bytes and a count of 3 just fits, as 24 <= 26 - 2; a count of
// 4 throws. A smaller count is accepted and the rest of the buffer ignored.
void CPArray::AppendFlattened(const void* buffer, uint32_t size, const CPDataFormat* format, bool flipped)
{
    if (size == 0)
        return;
    uint16_t header = HeaderSizeFor(size);
    const auto* bytes = static_cast<const unsigned char*>(buffer);
    uint32_t count;
    if (header == 2) {
        uint16_t c;
        // Copied out rather than read through a cast pointer, since the buffer need not be
        // aligned.
        std::memcpy(&c, bytes, 2);
        count = flipped && NeedsSwap(format) ? CPSwap16(c) : c;
    } else {
        uint32_t c;
        std::memcpy(&c, bytes, 4);
        count = flipped && NeedsSwap(format) ? CPSwap32(c) : c;
    }
    // The count must not claim more elements than the buffer holds.
    if (uint64_t(count) * fElementSize > uint64_t(size) - header)
        ThrowBadHeader();
    if (flipped)
        AppendItemsFlipped(count, bytes + header, format);
    else
        AppendItems(count, bytes + header);
}

void CPArray::AppendFromBuffer(const void* buffer, uint32_t size) { AppendFlattened(buffer, size, nullptr, false); }

void CPArray::AppendFromBufferFlipped(const void* buffer, uint32_t size, const CPDataFormat* format)
{
    AppendFlattened(buffer, size, format, true);
}

// h holds the flat form, count first, not bare elements; null appends nothing.
void CPArray::AppendFromHandle(Handle h)
{
    if (!h)
        return;
    CPHandleLock lock(h);
    AppendFromBuffer(lock.GetPtr(), CPGetHandleSize(h));
}

void CPArray::AppendFromHandleFlipped(Handle h, const CPDataFormat* format)
{
    if (!h)
        return;
    CPHandleLock lock(h);
    AppendFromBufferFlipped(lock.GetPtr(), CPGetHandleSize(h), format);
}

// buffer must have room for fCount elements; an empty array writes nothing to it.
void CPArray::CopyItemsTo(void* buffer) const
{
    if (fCount == 0 || !fHandle)
        return;
    CPHandleLock lock(fHandle);
    std::memcpy(buffer, lock.GetPtr(), size_t(fCount) * fElementSize);
}

uint16_t CPArray::CheckFlattenable(uint32_t size) const
{
    // The writer takes the header width from the size by the same rule as the reader, so both
    // agree on a buffer of the same size.
    uint16_t header = HeaderSizeFor(size);
    uint64_t bytes = uint64_t(fCount) * fElementSize;
    // Too small a room, or a count that a 2-byte header cannot hold.
    if (bytes > uint64_t(size) - header || (header == 2 && fCount > 0xFFFF))
        ThrowBadHeader();
    return header;
}

void CPArray::WriteFlattened(void* buffer, uint32_t size, const CPDataFormat* format, bool flipped)
{
    uint16_t header = CheckFlattenable(size);
    uint64_t bytes = uint64_t(fCount) * fElementSize;
    auto* out = static_cast<unsigned char*>(buffer);
    // The count depends on byte order alone; the elements go through their hook below for whatever
    // the format asks.
    bool swap = flipped && NeedsSwap(format);
    if (header == 2) {
        uint16_t c = uint16_t(fCount);
        if (swap)
            c = CPSwap16(c);
        std::memcpy(out, &c, 2);
    } else {
        uint32_t c = swap ? CPSwap32(fCount) : fCount;
        std::memcpy(out, &c, 4);
    }
    CopyItemsTo(out + header);
    // Bytes past the elements are left cleared rather than stale.
    std::memset(out + header + bytes, 0, size_t(size - header - bytes));
    // Converted in the output buffer, so the array itself keeps its host form.
    if (flipped)
        for (uint32_t i = 1; i <= fCount; ++i)
            FlipItemForWrite(out + header + size_t(i - 1) * fElementSize, format);
}

void CPArray::CopyToBuffer(void* buffer, uint32_t size) const
{
    // With flipped false WriteFlattened skips the conversion hooks and changes nothing in the
    // array, so the promise of const holds.
    const_cast<CPArray*>(this)->WriteFlattened(buffer, size, nullptr, false);
}

void CPArray::CopyToBufferFlipped(void* buffer, uint32_t size, const CPDataFormat* format)
{
    WriteFlattened(buffer, size, format, true);
}

// 0 stands for an unknown kind and for a size beyond 32 bits. Three 8-byte elements give 28 with a
// 4-byte count and 26 with a 2-byte one.
uint32_t CPArray::GetFlatSize(int16_t kind) const
{
    uint64_t bytes = uint64_t(fCount) * fElementSize;
    uint64_t size = kind == kCPFlatCount4 ? bytes + 4 : kind == kCPFlatCount2 ? bytes + 2 : 0;
    return size > UINT32_MAX ? 0 : uint32_t(size);
}

uint32_t CPArray::GetStreamSize() const
{
    uint64_t size = uint64_t(fCount) * fElementSize + 16;
    // Clamped on overflow, where GetFlatSize gives 0.
    return size > UINT32_MAX ? UINT32_MAX : uint32_t(size);
}

namespace {
// Sizes h, or makes it when null, and lets fill write its size bytes; a
// handle made here is released if fill throws.
template <class Fill>
void FillHandle(Handle& h, uint32_t size, Fill fill)
{
    CPStackHandle created(h ? nullptr : CPNewHandle(size));
    Handle target = h ? CPSetHandleSize(h, size) : created.GetHandle();
    {
        CPHandleLock lock(target);
        fill(lock.GetPtr());
    }
    // The caller's h is set only after the fill succeeded; Detach then ends the guard's ownership
    // and the caller has to dispose of the handle.
    if (!h)
        h = created.Detach();
}
} // namespace

uint32_t CPArray::CheckedFlatSize(int16_t kind) const
{
    if (kind != kCPFlatCount4 && kind != kCPFlatCount2)
        ThrowBadHeader();
    uint32_t size = GetFlatSize(kind);
    // The kind was checked above and a valid one gives at least 2, so 0 can only mean overflow
    // here.
    if (size == 0)
        ThrowNoMemory();
    // Checked before the handle is touched.
    CheckFlattenable(size);
    return size;
}

void CPArray::CopyToHandle(Handle& h, int16_t kind) const
{
    const uint32_t size = CheckedFlatSize(kind);
    FillHandle(h, size, [&](void* buffer) { CopyToBuffer(buffer, size); });
}

void CPArray::CopyToHandleFlipped(Handle& h, int16_t kind, const CPDataFormat* format)
{
    const uint32_t size = CheckedFlatSize(kind);
    FillHandle(h, size, [&](void* buffer) { CopyToBufferFlipped(buffer, size, format); });
}

void CPArray::SetItem(uint32_t index, const void* item)
{
    CheckIndex(index);
    CPHandleLock lock(fHandle);
    // memmove, because item may itself lie in this block and overlap the slot.
    std::memmove(ItemPtr(lock.GetPtr(), index), item, fElementSize);
}

void CPArray::GetItem(uint32_t index, void* item) const
{
    CheckIndex(index);
    CPHandleLock lock(fHandle);
    std::memmove(item, ItemPtr(lock.GetPtr(), index), fElementSize);
}

// Adds a whole grow step when the block is full, so repeated additions do not each resize it: with
// a step of 10, the 11th element takes the block from 10 to 20 slots.
void CPArray::MakeRoomForOne()
{
    if (fCount != fAllocated)
        return;
    const uint64_t slots = uint64_t(fAllocated) + fGrowStep;
    if (slots > UINT32_MAX)
        ThrowNoMemory();
    ResizeSlots(uint32_t(slots));
}

void CPArray::AddItem(const void* item, uint32_t* outIndex)
{
    // The block must exist before ItemCopy compares item with its bounds.
    EnsureHandle();
    ItemCopy copy(item, fElementSize, fHandle, fAllocated, fElementSize);
    MakeRoomForOne();
    {
        CPHandleLock lock(fHandle);
        std::memcpy(ItemPtr(lock.GetPtr(), fCount + 1), copy.Get(), fElementSize);
    }
    ++fCount;
    if (outIndex)
        *outIndex = fCount;
}

// An index past the end appends; 0 is refused.
void CPArray::InsertItemAt(uint32_t index, const void* item)
{
    if (index == 0)
        ThrowOutOfRange();
    EnsureHandle();
    ItemCopy copy(item, fElementSize, fHandle, fAllocated, fElementSize);
    if (index > fCount)
        index = fCount + 1;
    MakeRoomForOne();
    CPHandleLock lock(fHandle);
    char* base = lock.GetPtr();
    // Opens a gap at index. With 5 elements and index 3, elements 3 to 5 move to 4 to 6; with
    // index 6 the length is 0 and nothing moves.
    std::memmove(ItemPtr(base, index + 1), ItemPtr(base, index), size_t(fCount - index + 1) * fElementSize);
    std::memcpy(ItemPtr(base, index), copy.Get(), fElementSize);
    ++fCount;
}

void CPArray::RemoveItemAt(uint32_t index)
{
    CheckIndex(index);
    {
        CPHandleLock lock(fHandle);
        char* base = lock.GetPtr();
        std::memmove(ItemPtr(base, index), ItemPtr(base, index + 1), size_t(fCount - index) * fElementSize);
    }
    --fCount;
    // Gives room back once more than one grow step is spare. With a step of 10 and 30 slots, the
    // count has to fall to 19 before the block shrinks, to 29. The first test keeps the unsigned
    // subtraction from wrapping.
    if (fAllocated > fGrowStep && fCount < fAllocated - fGrowStep)
        ResizeSlots(fCount + fGrowStep);
}

// The base hooks leave the bytes alone, as a plain array knows the size of its elements but not
// their fields.
void CPArray::FlipItemForWrite(void*, const CPDataFormat*) {}

void CPArray::FlipItemAfterRead(void*, const CPDataFormat*) {}

// to is the element's index after the move, and the elements between shift by one place.
void CPArray::MoveItem(uint32_t from, uint32_t to)
{
    CheckIndex(from);
    CheckIndex(to);
    if (from == to)
        return;
    // The slot after the last element serves as scratch space, so a full block first gets one
    // more. This must come before the lock.
    if (fCount == fAllocated)
        ResizeSlots(fAllocated + 1);
    CPHandleLock lock(fHandle);
    char* base = lock.GetPtr();
    char* spare = ItemPtr(base, fCount + 1);
    std::memcpy(spare, ItemPtr(base, from), fElementSize);
    // Moving 2 to 4 brings elements 3 and 4 down to 2 and 3; moving 4 to 2 takes elements 2 and 3
    // up to 3 and 4.
    if (from < to)
        std::memmove(ItemPtr(base, from), ItemPtr(base, from + 1), size_t(to - from) * fElementSize);
    else
        std::memmove(ItemPtr(base, to + 1), ItemPtr(base, to), size_t(from - to) * fElementSize);
    std::memcpy(ItemPtr(base, to), spare, fElementSize);
}

void CPArray::SwapItems(uint32_t a, uint32_t b)
{
    CheckIndex(a);
    CheckIndex(b);
    if (a == b)
        return;
    // A separate buffer instead of a spare slot, so the block is not resized: QuickSort calls this
    // with the handle locked.
    std::vector<char> temp(fElementSize);
    CPHandleLock lock(fHandle);
    char* base = lock.GetPtr();
    std::memcpy(temp.data(), ItemPtr(base, a), fElementSize);
    std::memcpy(ItemPtr(base, a), ItemPtr(base, b), fElementSize);
    std::memcpy(ItemPtr(base, b), temp.data(), fElementSize);
}

// Linear search for the first match; outIndex is left untouched when there is none.
bool CPArray::FindItem(const void* key, void* context, CPArrayMatchProc match, uint32_t* outIndex) const
{
    if (fCount == 0 || !fHandle)
        return false;
    CPHandleLock lock(fHandle);
    // The count is read again at each step: a match function may change the array.
    for (uint32_t i = 1; i <= fCount; ++i) {
        if (match(key, ItemPtr(*fHandle, i), i, context)) {
            if (outIndex)
                *outIndex = i;
            return true;
        }
    }
    return false;
}

bool CPArray::ForEach(void* context, CPArrayForEachProc function)
{
    if (fCount == 0)
        return true;
    return ForEachInRange(context, 1, fCount, function);
}

// False means that function asked to stop; an empty array counts as completed.
bool CPArray::ForEachInRange(void* context, uint32_t first, uint32_t last, CPArrayForEachProc function)
{
    if (first == 0)
        ThrowOutOfRange();
    if (fCount == 0 || !fHandle)
        return true;
    first = std::min(first, fCount);
    // A last index past the end is cut to the count: with 5 elements, 3 to 9 visits 3 to 5.
    last = std::min(last, fCount);
    CPHandleLock lock(fHandle);
    bool stop = false;
    for (uint32_t i = first; i <= last && i <= fCount; ++i) {
        function(ItemPtr(*fHandle, i), i, context, stop);
        if (stop)
            return false;
    }
    return true;
}

// Sorts lo to hi around the middle element and then recurses into both sides. The order of equal
// elements is not kept. The recursion can share one pivot buffer because a call is done with its
// pivot before it recurses.
void CPArray::QuickSort(uint32_t lo, uint32_t hi, void* context, CPArrayCompareProc compare, char* pivot)
{
    // Copied out, since the swaps below may move the middle element.
    std::memcpy(pivot, ItemPtr(*fHandle, uint32_t((uint64_t(lo) + hi) / 2)), fElementSize);
    // Signed and 64 bits wide: j may fall to 0 when lo is 1, and i may pass hi.
    int64_t i = lo;
    int64_t j = hi;
    // For 3, 1, 2 the pivot is 1: i stays at 1, j stops at 2, and the swap gives 1, 3, 2 with i =
    // 2 and j = 1. The left side is then done and the recursion sorts 2 to 3.
    do {
        // Bounded scans: an inconsistent comparison must not run off the range.
        while (i <= hi && compare(pivot, ItemPtr(*fHandle, uint32_t(i)), uint32_t(i), context) > 0)
            ++i;
        while (j >= lo && compare(pivot, ItemPtr(*fHandle, uint32_t(j)), uint32_t(j), context) < 0)
            --j;
        if (i <= j) {
            SwapItems(uint32_t(i), uint32_t(j));
            ++i;
            --j;
        }
    } while (j >= i);
    // A consistent comparison always shrinks both sides; an inconsistent one
    // must not make the recursion run over the same range again.
    if (j >= int64_t(hi))
        j = int64_t(hi) - 1;
    if (i <= int64_t(lo))
        i = int64_t(lo) + 1;
    if (lo < j)
        QuickSort(lo, uint32_t(j), context, compare, pivot);
    if (i < hi)
        QuickSort(uint32_t(i), hi, context, compare, pivot);
}

// False for an empty array as well as for a failure. When an exception ends the sort, the elements
// may be partly ordered but none is lost, as they move by whole swaps.
bool CPArray::Sort(void* context, CPArrayCompareProc compare)
{
    if (fCount == 0 || !fHandle)
        return false;
    try {
        CPStackPtr pivot(fElementSize);
        CPHandleLock lock(fHandle);
        QuickSort(1, fCount, context, compare, pivot.GetPtr());
    } catch (...) {
        return false;
    }
    return true;
}

// The array must already be sorted by the same comparison. False means that key comes after the
// last element or the array is empty, and the outputs stay untouched. True gives the index of a
// match, or else the place where key would be inserted.
bool CPArray::SearchSorted(const void* key, void* context, CPArrayCompareProc compare, uint32_t* outIndex,
                           bool* outFound) const
{
    if (fCount == 0 || !fHandle)
        return false;
    CPHandleLock lock(fHandle);
    auto at = [&](uint32_t i) { return compare(key, ItemPtr(*fHandle, i), i, context); };
    uint32_t index;
    bool found;
    // The last element comes first, so adding items that arrive in order costs one comparison
    // each.
    int32_t c = at(fCount);
    if (c > 0)
        return false;
    if (c == 0) {
        index = fCount;
        found = true;
    } else if ((c = at(1)) <= 0) {
        index = 1;
        found = c == 0;
    } else {
        // From here on element lo sorts before key and element hi after it. For 10, 20, 30, 40 and
        // key 25: mid 2 makes lo 2, mid 3 makes hi 3, and the two being neighbours ends the search
        // at index 3, not found.
        uint32_t lo = 1, hi = fCount;
        for (;;) {
            if (lo + 1 >= hi) {
                index = hi;
                found = at(hi) == 0;
                break;
            }
            uint32_t mid = uint32_t((uint64_t(lo) + hi) / 2);
            c = at(mid);
            if (c == 0) {
                index = mid;
                found = true;
                break;
            }
            if (c < 0)
                hi = mid;
            else
                lo = mid;
        }
    }
    if (outIndex)
        *outIndex = index;
    if (outFound)
        *outFound = found;
    return true;
}

// Returns the index given to the new item.
uint32_t CPArray::InsertSorted(const void* item, void* context, CPArrayCompareProc compare)
{
    uint32_t index = 0;
    bool found = false;
    if (SearchSorted(item, context, compare, &index, &found)) {
        // Placed after the match that was found, which need not be the last of several equal ones:
        // 20 put into 10, 20, 20, 30 lands at index 3.
        if (found)
            ++index;
        InsertItemAt(index, item);
        return index;
    }
    // Either the array is empty or the item sorts after the last element.
    AddItem(item, &index);
    return index;
}

void CPArray::Write(CPStream& stream, const CPDataFormat* format)
{
    WriteWord(stream, fCount, format);
    // Stored so that Read can tell whether the elements fit its own size.
    WriteWord(stream, fElementSize, format);
    if (fCount == 0 || !fHandle)
        return;
    uint64_t bytes = uint64_t(fCount) * fElementSize;
    if (IsNative(format)) {
        CPHandleLock lock(fHandle);
        stream.WriteBytes(lock.GetPtr(), uint32_t(bytes));
        return;
    }
    // Converted in a copy, so the array in memory keeps its host form.
    CPStackPtr copy{uint32_t(bytes)};
    CopyItemsTo(copy.GetPtr());
    for (uint32_t i = 1; i <= fCount; ++i)
        FlipItemForWrite(ItemPtr(copy.GetPtr(), i), format);
    stream.WriteBytes(copy.GetPtr(), uint32_t(bytes));
}

void CPArray::Read(CPStream& stream, const CPDataFormat* format)
{
    RemoveAllItems();
    uint32_t count = ReadWord(stream, format);
    uint32_t elementSize = ReadWord(stream, format);
    // Another element size gives an empty array without an exception, and the elements stay unread
    // in the stream.
    if (elementSize != fElementSize)
        return;
    // The count is checked against the bytes the stream holds before anything
    // is allocated.
    uint64_t bytes = uint64_t(count) * fElementSize;
    if (bytes > stream.GetRemaining())
        ThrowBadHeader();
    ResizeSlots(count);
    if (count > 0) {
        CPHandleLock lock(fHandle);
        stream.ReadBytes(lock.GetPtr(), uint32_t(bytes));
        if (!IsNative(format))
            for (uint32_t i = 1; i <= count; ++i)
                FlipItemAfterRead(ItemPtr(lock.GetPtr(), i), format);
    }
    // Set last, so a throw while reading or converting leaves the array empty.
    fCount = count;
}

// ---- CPObjectArray

static_assert(sizeof(void*) == 8, "object arrays hold 8-byte pointers");

// The elements are the pointers themselves; the methods below copy and compare them and do not
// delete the objects.
CPObjectArray::CPObjectArray(uint32_t growStep) : CPArray(8, growStep) {}

uint32_t CPObjectArray::SetCount(uint32_t count)
{
    uint32_t old = CPArray::SetCount(count);
    if (count > old) {
        CPHandleLock lock(GetHandle());
        // Cleared so that GetObject gives null for a new slot rather than a stray address.
        std::memset(ItemPtr(lock.GetPtr(), old + 1), 0, size_t(count - old) * 8);
    }
    return old;
}

void CPObjectArray::SetObject(uint32_t index, void* object) { SetItem(index, &object); }

void* CPObjectArray::GetObject(uint32_t index) const
{
    void* object = nullptr;
    GetItem(index, &object);
    return object;
}

void CPObjectArray::AddObject(void* object)
{
    // A null is dropped silently, so the count need not rise.
    if (object)
        AddItem(&object);
}

bool CPObjectArray::AddObjectUnique(void* object)
{
    if (!object || FindObject(object))
        return false;
    AddItem(&object);
    return true;
}

// Compares addresses, not contents, and gives the first place found.
bool CPObjectArray::FindObject(const void* object, uint32_t* outIndex) const
{
    uint32_t n = GetCount();
    if (n == 0 || !GetHandle())
        return false;
    CPHandleLock lock(GetHandle());
    for (uint32_t i = 1; i <= n; ++i) {
        void* slot;
        std::memcpy(&slot, ItemPtr(lock.GetPtr(), i), 8);
        if (slot == object) {
            if (outIndex)
                *outIndex = i;
            return true;
        }
    }
    return false;
}

// Takes out the first occurrence; AddObject allows the same pointer more than once.
bool CPObjectArray::RemoveObject(const void* object)
{
    uint32_t index;
    if (!object || !FindObject(object, &index))
        return false;
    RemoveItemAt(index);
    return true;
}

bool CPObjectArray::FindObjectBy(const void* key, void* context, ObjectMatchProc match, uint32_t* outIndex) const
{
    for (uint32_t i = 1; i <= GetCount(); ++i) {
        // GetObject has released its lock before match runs, and the count is read again at each
        // step, so match may change the array.
        if (match(key, GetObject(i), i, context)) {
            if (outIndex)
                *outIndex = i;
            return true;
        }
    }
    return false;
}

bool CPObjectArray::ForEachObject(void* context, ObjectForEachProc function) const
{
    bool stop = false;
    for (uint32_t i = 1; i <= GetCount(); ++i) {
        // If function removes the current object, the next one moves into its place and is passed
        // over.
        function(GetObject(i), i, context, stop);
        if (stop)
            return false;
    }
    return true;
}
