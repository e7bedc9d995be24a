/*
 * Stores resources in one stream laid out as a 12-byte header, the index and then the data blocks,
 * and keeps the index sorted in memory too. Lookups search the memory copy by type and id and go
 * to the stream just for resource bytes. A data edit writes the bytes first, then changes the
 * entry, and ends in RewriteIndex, which moves blocks out of the way of a growing index and writes
 * header and index again. Index positions are 1-based and go stale once an entry is inserted or
 * removed.
 */
#include "storage/CPStreamResourceStorage.h"

#include "core/CPDate.h"
#include "core/CPException.h"
#include "core/CPPString.h"
#include "core/CPStream.h"
#include "storage/CPTabCrStream.h"
#include "core/CPTickCount.h"

#include <cstddef>
#include <cstring>
#include <vector>

// Entries go to the stream as raw memory, so these offsets are the stored format. Without the
// two-byte packing, begin would move from 118 to 120 and existing streams would be misread.
static_assert(offsetof(CPStreamResIndex, name) == 18);
static_assert(offsetof(CPStreamResIndex, begin) == 118);
static_assert(offsetof(CPStreamResIndex, changed) == 130);

namespace {

constexpr uint32_t kHeaderSize = 12;
constexpr uint32_t kIndexHeaderSize = 8;
constexpr uint32_t kEntrySize = uint32_t(sizeof(CPStreamResIndex));
constexpr uint8_t kMaxName = 99;

// Type unsigned, then id signed; free entries (type 0) come first.
int32_t CompareEntries(const CPStreamResIndex& a, const CPStreamResIndex& b, uint32_t, void*)
{
    if (a.type != b.type)
        return a.type < b.type ? -1 : 1;
    // Ids are signed, so -5 sorts before 3. Free entries made here all carry type 0 and id 0 and
    // compare equal, so the index may hold several of them.
    if (a.id != b.id)
        return a.id < b.id ? -1 : 1;
    return 0;
}

// Clears the whole field first, so that no tail of a longer old name stays in the stored entry. A
// null name becomes an empty one, and a name of 120 bytes is cut to 99.
void SetName(CPStreamResIndex& entry, ConstStringPtr name)
{
    std::memset(entry.name, 0, sizeof(entry.name));
    uint8_t n = name ? name[0] : 0;
    if (n > kMaxName)
        n = kMaxName;
    entry.name[0] = n;
    if (n)
        std::memcpy(entry.name + 1, name + 1, n);
}

bool NameEquals(const CPStreamResIndex& entry, ConstStringPtr name)
{
    // The wanted name is cut the way SetName cuts it; otherwise a resource added under a 120-byte
    // name could not be found again by that name.
    Str255 wanted;
    CPCopyPString(name, wanted);
    if (wanted[0] > kMaxName)
        wanted[0] = kMaxName;
    return CPEqualPStrings(entry.name, wanted, false);
}

CPStreamResIndex NewEntry(ResType type, ResID id)
{
    // The entry starts as all zero bytes, padding included, because it is written out raw. The
    // caller still has to set begin, size and blockSize.
    CPStreamResIndex entry;
    std::memset(&entry, 0, sizeof(entry));
    entry.marker = kCPStreamResMarker;
    entry.creationDate = entry.modificationDate = CPGetCurrentDate();
    entry.type = type;
    entry.id = id;
    entry.changed = 1;
    return entry;
}

} // namespace

CPStreamResourceStorage::CPStreamResourceStorage(CPStream& stream) : fStream(stream)
{
    fStream.SetMarker(0, kCPFromStart);
    uint32_t length = fStream.GetLength();
    if (length > 0) {
        if (length < kHeaderSize + kIndexHeaderSize)
            CPThrowCode(kCPErrBadArrayHeader);
        fStream.ReadBytes(&fVersion, 8);
        fStream.ReadLong(fDataOffset);
        // This comes before the index is read, since a newer version may lay out its index
        // differently.
        if (fVersion > kCPStreamResVersion)
            CPThrowCode(kCPErrVersionTooNew);
        // The array's reader checks the count against the bytes left.
        fIndex.Read(fStream, nullptr);
        for (uint32_t i = 1; i <= fIndex.GetCount(); ++i) {
            CPStreamResIndex entry;
            fIndex.GetItem(i, entry);
            if (entry.name[0] > kMaxName)
                CPThrowCode(kCPErrBadArrayHeader);
            // Comparing with length - begin avoids a sum that could wrap in 32 bits. With length
            // 1000, begin 900 and size 200, 200 is more than the 100 bytes left and the stream is
            // refused. An entry without bytes may point past the end, as RewriteIndex can place it
            // there.
            if (entry.size > 0 && (entry.begin > length || entry.size > length - entry.begin))
                CPThrowCode(kCPErrBadArrayHeader);
            // A block is written in place: one that reaches past the stream
            // would make a write there grow it by as much.
            if (entry.size > entry.blockSize ||
                (entry.blockSize > 0 && (entry.begin > length || entry.blockSize > length - entry.begin)))
                CPThrowCode(kCPErrBadArrayHeader);
        }
        // Find is a binary search and relies on this order, whatever order the stream had.
        fIndex.Sort(nullptr, &CompareEntries);
        return;
    }
    fVersion = kCPStreamResVersion;
    // The room the index will need, counted as the rewrite counts it.
    fDataOffset = kHeaderSize + 16;
    WriteHeaderAndIndex();
    uint32_t written = fStream.GetLength();
    if (written != fDataOffset)
        fDataOffset = written;
}

CPStreamResourceStorage::~CPStreamResourceStorage() = default;

uint32_t CPStreamResourceStorage::Find(ResType type, ResID id) const
{
    // Type and id are enough for the key, as CompareEntries looks at nothing else. A search for
    // type 0 could hit a free entry, which is why FindOrThrow and HasResource rule that type out
    // first.
    CPStreamResIndex key;
    key.type = type;
    key.id = id;
    uint32_t index = 0;
    bool found = false;
    if (fIndex.SearchSorted(key, nullptr, &CompareEntries, &index, &found) && found)
        return index;
    return 0;
}

uint32_t CPStreamResourceStorage::FindOrThrow(ResType type, ResID id) const
{
    uint32_t index = type != 0 ? Find(type, id) : 0;
    if (index == 0)
        CPThrowCode(kCPErrNotFound);
    return index;
}

uint32_t CPStreamResourceStorage::FindFreeBlock(uint32_t size) const
{
    // First fit, not best fit: a small request may take a large block. The entry that takes it
    // keeps the full blockSize, so the spare room serves later growth.
    for (uint32_t i = 1; i <= fIndex.GetCount(); ++i) {
        CPStreamResIndex entry;
        fIndex.GetItem(i, entry);
        if (entry.type == 0 && entry.blockSize >= size)
            return i;
    }
    return 0;
}

void CPStreamResourceStorage::InsertSorted(const CPStreamResIndex& entry)
{
    fIndex.InsertSorted(entry, nullptr, &CompareEntries);
}

uint32_t CPStreamResourceStorage::Append(const void* data, uint32_t count)
{
    fStream.SetMarker(0, kCPFromEnd);
    // The position is taken before the write, while the marker still stands at the old end, which
    // is where the bytes will begin.
    uint32_t at = fStream.GetMarker();
    if (count)
        fStream.WriteBytes(data, count);
    return at;
}

void CPStreamResourceStorage::WriteAt(uint32_t offset, const void* data, uint32_t count)
{
    fStream.SetMarker(int32_t(offset), kCPFromStart);
    if (count)
        fStream.WriteBytes(data, count);
}

ResID CPStreamResourceStorage::NewUniqueId(CPResourceTypeKey key)
{
    ResType type = ResType(key);
    auto candidate = int16_t(uint16_t(CPTickCount() % 65535u));
    // The 65536 tries step through every 16-bit value once, wrapping from 32767 to -32768 and from
    // -1 to 0. Id 0 is skipped because it stands for no resource.
    for (uint32_t tries = 0; tries < 65536; ++tries, candidate = int16_t(uint16_t(candidate) + 1)) {
        if (candidate != 0 && Find(type, candidate) == 0)
            return candidate;
    }
    CPThrowCode(kCPErrAlreadyExists);
}

bool CPStreamResourceStorage::HasResource(CPResourceTypeKey key, ResID id)
{
    return ResType(key) != 0 && Find(ResType(key), id) != 0;
}

bool CPStreamResourceStorage::HasNamedResource(CPResourceTypeKey key, ConstStringPtr name)
{
    // The search reports a missing name by throwing, so a CPErrorCode is turned into false here;
    // an exception of another type passes on.
    try {
        GetIdOfName(key, name);
        return true;
    } catch (CPErrorCode) {
        return false;
    }
}

int16_t CPStreamResourceStorage::CountResources(CPResourceTypeKey key)
{
    int16_t n = 0;
    for (uint32_t i = 1; i <= fIndex.GetCount(); ++i) {
        CPStreamResIndex entry;
        fIndex.GetItem(i, entry);
        if (entry.type == ResType(key) && entry.type != 0)
            ++n;
    }
    return n;
}

// Counts from 1 within the type, in ascending id order: with ids -2, 5 and 9, index 2 gives 5. An
// index below 1 is never matched and ends in the not-found error.
ResID CPStreamResourceStorage::GetIdAtIndex(CPResourceTypeKey key, int32_t index)
{
    int32_t n = 0;
    for (uint32_t i = 1; i <= fIndex.GetCount() && ResType(key) != 0; ++i) {
        CPStreamResIndex entry;
        fIndex.GetItem(i, entry);
        if (entry.type == ResType(key) && ++n == index) {
            if (entry.id == 0)
                break;
            return entry.id;
        }
    }
    CPThrowCode(kCPErrNotFound);
}

ResID CPStreamResourceStorage::GetIdOfName(CPResourceTypeKey key, ConstStringPtr name)
{
    // If several resources of the type share the name, the one with the lowest id is returned.
    for (uint32_t i = 1; i <= fIndex.GetCount() && ResType(key) != 0; ++i) {
        CPStreamResIndex entry;
        fIndex.GetItem(i, entry);
        if (entry.type == ResType(key) && NameEquals(entry, name))
            return entry.id;
    }
    CPThrowCode(kCPErrNotFound);
}

uint32_t CPStreamResourceStorage::GetResourceSize(CPResourceTypeKey key, ResID id)
{
    CPStreamResIndex entry;
    fIndex.GetItem(FindOrThrow(ResType(key), id), entry);
    return entry.size;
}

StringPtr CPStreamResourceStorage::GetResourceName(CPResourceTypeKey key, ResID id, StringPtr outName)
{
    // The name is emptied before the lookup, so the caller holds a valid string even if
    // FindOrThrow raises. Id 0 gives the empty name without an error.
    outName[0] = 0;
    if (id == 0)
        return outName;
    CPStreamResIndex entry;
    fIndex.GetItem(FindOrThrow(ResType(key), id), entry);
    return CPCopyPString(entry.name, outName);
}

uint32_t CPStreamResourceStorage::ReadResource(CPResourceTypeKey key, ResID id, CPDataFormat* outFormat,
                                               void* buffer, uint32_t capacity)
{
    CPStreamResIndex entry;
    fIndex.GetItem(FindOrThrow(ResType(key), id), entry);
    if (outFormat)
        *outFormat = CPNativeDataFormat();
    // A buffer that is too small gets the first bytes and no error; the caller can compare the
    // result with GetResourceSize to notice the cut.
    uint32_t n = capacity < entry.size ? capacity : entry.size;
    fStream.SetMarker(int32_t(entry.begin), kCPFromStart);
    if (n)
        fStream.ReadBytes(buffer, n);
    return n;
}

void CPStreamResourceStorage::AddResource(CPResourceTypeKey key, ResID id, const CPDataFormat*,
                                          ConstStringPtr name, const void* data, uint32_t count, int16_t*)
{
    ResType type = ResType(key);
    if (Find(type, id) != 0)
        CPThrowCode(kCPErrAlreadyExists);
    CPStreamResIndex entry = NewEntry(type, id);
    SetName(entry, name);
    // The free entry is removed rather than changed in place, since giving it a type and id would
    // break the sort order. If 40 bytes go into a 100-byte block, size is 40 and blockSize stays
    // 100, so a later write of 90 bytes still fits.
    if (uint32_t free = FindFreeBlock(count)) {
        CPStreamResIndex block;
        fIndex.GetItem(free, block);
        fIndex.RemoveItemAt(free);
        WriteAt(block.begin, data, count);
        entry.begin = block.begin;
        entry.blockSize = block.blockSize;
    } else {
        entry.begin = Append(data, count);
        entry.blockSize = count;
    }
    entry.size = count;
    InsertSorted(entry);
    RewriteIndex();
}

void CPStreamResourceStorage::WriteResourceData(CPResourceTypeKey key, ResID id, const CPDataFormat*,
                                                const void* data, uint32_t count)
{
    uint32_t at = FindOrThrow(ResType(key), id);
    CPStreamResIndex entry;
    fIndex.GetItem(at, entry);
    CPDate now = CPGetCurrentDate();
    entry.modificationDate = now;
    entry.changed = 1;
    // Data that fits the block stays where it is. A shorter write lowers size but not blockSize,
    // so the resource can grow back without moving.
    if (count <= entry.blockSize) {
        WriteAt(entry.begin, data, count);
        entry.size = count;
        fIndex.SetItem(at, entry);
    } else if (uint32_t free = FindFreeBlock(count)) {
        CPStreamResIndex block;
        fIndex.GetItem(free, block);
        WriteAt(block.begin, data, count);
        // The entry is packed: its fields move by value, never by reference.
        const uint32_t begin = block.begin, blockSize = block.blockSize;
        block.begin = entry.begin;
        block.blockSize = entry.blockSize;
        entry.begin = begin;
        entry.blockSize = blockSize;
        block.size = entry.size;
        block.modificationDate = now;
        block.changed = 1;
        entry.size = count;
        // Entry and free entry have traded blocks but not type or id, so both can be set at their
        // old positions without disturbing the order.
        fIndex.SetItem(at, entry);
        fIndex.SetItem(free, block);
    } else {
        // No block is large enough: the data goes to the end of the stream and the old block lives
        // on as a new free entry. SetItem must precede InsertSorted, because inserting the free
        // entry near the front shifts the position held in at.
        CPStreamResIndex block = NewEntry(0, 0);
        block.begin = entry.begin;
        block.size = entry.size;
        block.blockSize = entry.blockSize;
        entry.begin = Append(data, count);
        entry.size = entry.blockSize = count;
        fIndex.SetItem(at, entry);
        InsertSorted(block);
    }
    RewriteIndex();
}

void CPStreamResourceStorage::DeleteResource(CPResourceTypeKey key, ResID id)
{
    uint32_t at = FindOrThrow(ResType(key), id);
    CPStreamResIndex entry;
    fIndex.GetItem(at, entry);
    // The entry turns into a free one and sorts to the front, so it is taken out and inserted
    // again. It keeps begin and blockSize, which is what lets FindFreeBlock offer the space later.
    fIndex.RemoveItemAt(at);
    entry.type = 0;
    entry.id = 0;
    entry.size = 0;
    entry.modificationDate = CPGetCurrentDate();
    entry.changed = 1;
    InsertSorted(entry);
    RewriteIndex();
}

void CPStreamResourceStorage::SetResourceName(CPResourceTypeKey key, ResID id, ConstStringPtr name)
{
    uint32_t at = FindOrThrow(ResType(key), id);
    CPStreamResIndex entry;
    fIndex.GetItem(at, entry);
    SetName(entry, name);
    entry.modificationDate = CPGetCurrentDate();
    fIndex.SetItem(at, entry);
    RewriteIndex();
}

void CPStreamResourceStorage::WriteHeaderAndIndex()
{
    // The order of fields and the 8 and 4 byte widths must match what the constructor reads back.
    fStream.SetMarker(0, kCPFromStart);
    fStream.WriteBytes(&fVersion, 8);
    fStream.WriteLong(fDataOffset);
    fIndex.Write(fStream, nullptr);
}

// Writes the index at the front of the stream after making sure that no data block lies where it
// will go. Works on a copy of the entries, moves the blocks in the way to the end of the stream,
// and puts the copy back before writing.
void CPStreamResourceStorage::RewriteIndex()
{
    uint32_t n = fIndex.GetCount();
    if (n == 0) {
        WriteHeaderAndIndex();
        return;
    }
    std::vector<CPStreamResIndex> entries(n);
    for (uint32_t i = 1; i <= n; ++i)
        fIndex.GetItem(i, entries[i - 1]);
    // Two entries need 28 + 2 * 132 = 292 bytes, so a block starting at 160 would be overwritten
    // by the index and has to move first.
    uint32_t needed = kHeaderSize + 16 + kEntrySize * n;
    // The lowest begin; of equal begins the last in index order.
    auto lowest = [&entries]() {
        size_t at = 0;
        for (size_t i = 1; i < entries.size(); ++i)
            if (entries[i].begin <= entries[at].begin)
                at = i;
        return at;
    };
    size_t low = lowest();
    fDataOffset = entries[low].begin;
    bool anyBlock = false;
    for (const CPStreamResIndex& e : entries)
        anyBlock = anyBlock || e.blockSize != 0;
    // With no block at all there are no bytes to move, so the entries are just pointed behind the
    // index.
    if (!anyBlock) {
        for (CPStreamResIndex& e : entries)
            e.begin = needed;
        fDataOffset = needed;
    } else {
        bool first = true;
        // Runs until the lowest begin clears the index. On a short stream one block may move
        // several times: with 160 bytes needed and a single 50-byte block at 28 that ends the
        // stream, it goes to 78, 128 and 178.
        while (needed > fDataOffset) {
            size_t move = low;
            // The first round takes the first entry in index order that has a block; later rounds
            // take the lowest one.
            if (first) {
                for (size_t i = 0; i < entries.size(); ++i)
                    if (entries[i].blockSize != 0) {
                        move = i;
                        break;
                    }
                first = false;
            }
            CPStreamResIndex& e = entries[move];
            if (e.size == 0) {
                // Nothing to carry: an empty block takes its place above the
                // index at once, so the loop always moves forward.
                e.begin = needed;
            } else {
                std::vector<char> bytes(e.size);
                fStream.SetMarker(int32_t(e.begin), kCPFromStart);
                fStream.ReadBytes(bytes.data(), e.size);
                e.begin = Append(bytes.data(), e.size);
            }
            // Just size bytes were copied, so the spare room of the old place does not come along.
            // A free block of size 0 ends up with no room.
            e.blockSize = e.size;
            low = lowest();
            fDataOffset = entries[low].begin;
        }
    }
    // The moves changed begin and blockSize alone, neither of which is a sort key, so the
    // positions still hold.
    for (uint32_t i = 1; i <= n; ++i)
        fIndex.SetItem(i, entries[i - 1]);
    WriteHeaderAndIndex();
}

void CPDumpStreamResIndex(CPStreamResourceStorage& storage, CPTabCrStream& out)
{
    Str255 text;
    // Each result lies in the one shared text buffer, so it must be written out before number is
    // called again.
    auto number = [&text](int64_t value) -> ConstStringPtr { return CPNumToPString(int32_t(value), text); };
    auto field = [&out](const char* s, bool ends) { out.WriteField(CPPString(s), ends); };
    const CPArray_T<CPStreamResIndex>& index = storage.GetIndex();
    field("Version :", false);
    out.WriteField(number(int64_t(kCPStreamResVersion)), true);
    field("Data Offset :", false);
    out.WriteField(number(storage.GetDataOffset()), true);
    field("Index Size :", false);
    out.WriteField(number(index.GetCount()), true);
    // The rows below write their fields in this order and number; a new column needs a change in
    // both places.
    const char* titles[] = {"No", "Marker", "Type", "ID", "Begin", "Size", "BlocSize", "End", "Changed", "Val1", "Name"};
    for (size_t i = 0; i < std::size(titles); ++i)
        field(titles[i], i + 1 == std::size(titles));
    for (uint32_t i = 1; i <= index.GetCount(); ++i) {
        CPStreamResIndex e;
        index.GetItem(i, e);
        out.WriteField(number(i), false);
        field("?", false);
        if (e.type == 0)
            field("Empty", false);
        else
            out.WriteField(CPPString::FromOSType(e.type), false);
        out.WriteField(number(e.id), false);
        out.WriteField(number(e.begin), false);
        out.WriteField(number(e.size), false);
        out.WriteField(number(e.blockSize), false);
        out.WriteField(number(int64_t(e.begin) + e.blockSize), false);
        field(e.changed ? "Y" : "N", false);
        // Shows the first two bytes of the data as a host-order number. Free entries, shorter data
        // and failed reads show 0, so one bad entry does not stop the listing.
        int16_t first = 0;
        if (e.type != 0 && e.size >= 2) {
            try {
                storage.ReadResource(e.type, e.id, nullptr, &first, 2);
            } catch (...) {
                first = 0;
            }
        }
        out.WriteField(number(first), false);
        out.WriteField(e.name, true);
    }
}
