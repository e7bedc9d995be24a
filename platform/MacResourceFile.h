// One open file in the classic resource file format (big-endian): a 256-byte
// header (data offset, map offset, data length, map length, then system and
// application bytes kept as they are), a data area of 4-byte length-prefixed
// blocks and a map (copy of the header, type list, reference lists, name list
// of length-prefixed strings).
//
// Changes are kept in memory until Update, which commits them so that a crash
// or a failed write at any point leaves the file as before or as after the
// update: new blocks, a new map and a commit mark (a check of the new bytes)
// are appended after the committed end, the 16-byte header is rewritten to
// point at them, and one sync makes it all durable. A commit that grows the
// file writes zeros past its mark, where the next ones land: their sync then
// waits for no change of the file's size. A header whose commit a
// crash cut short (the file ends before its mark, or a sector of it reads
// zeros) fails its mark's check; opening then takes the last commit whose
// mark holds (and, for a writer, puts the header back on it); other damage
// is refused as it stands. Over a
// file whose last commit left no mark (an empty or a foreign one), the new
// bytes are synced before the header is written, as that leaves nothing to
// fall back on. Committed bytes are never overwritten in place, so a reader
// that follows the header it read sees one whole committed state. When the
// dead space grows large the whole image is written to a temporary file in
// the same folder, locked, synced and renamed over the file.
//
// A batch (BeginBatch .. CommitBatch) groups changes into one update, all or
// nothing: a failed or abandoned batch puts the file back, on disk and in
// memory, as it was before the batch. A batch begun inside another joins it.
//
// A file opened for writing holds an exclusive advisory lock (flock) for its
// whole life: a second writer, in this process or another, is refused. A file
// whose map says read-only is opened for reading whatever was asked.
//
// Limits of the format: 16-bit offsets in the map hold at most 5,458
// references of one type and 64 KB of names; 24-bit block offsets place every
// block within the first 16 MiB of the data area.
#pragma once

#include "core/CPTypes.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

struct MacResourceInfo {
    ResType type = 0;
    ResID id = 0;
    uint8_t attributes = 0;
    Str255 name = {0};
    uint32_t size = 0;
};

class MacResourceFile {
public:
    enum : uint8_t { kReadPermission = 1, kWritePermission = 2, kReadWritePermission = 3 };
    // The map attribute that keeps a file from being written.
    static constexpr uint16_t kMapReadOnly = 0x0080;

    struct Resource {
        ResID id = 0;
        uint8_t attributes = 0;
        bool hasName = false;
        std::string name; // Mac Roman bytes, at most 255
        // Shared by the references to one block of the file: read once.
        std::shared_ptr<const std::vector<uint8_t>> data;
        uint32_t diskOffset = kNotOnDisk; // of its block in the committed data area
    };

    static constexpr uint32_t kNotOnDisk = 0xFFFFFFFFu;

    // Called before every system call that changes a file (open, write,
    // sync, truncate, rename, folder sync) with its name; answers 0 to let the
    // call go on or an errno to make it fail as the system would. Lets tests
    // stop the process or fail the disk there.
    using IOHook = std::function<int(std::string_view step)>;

    ~MacResourceFile();
    MacResourceFile(const MacResourceFile&) = delete;
    MacResourceFile& operator=(const MacResourceFile&) = delete;

    // Creates a new file holding an empty resource file; an existing file is
    // left alone and refused (kMacDupFileNameErr).
    static OSErr Create(const std::filesystem::path& path, const IOHook& hook = {});
    // Writes an empty resource file into an existing empty file; a file that
    // already holds bytes is left alone and answers kMacForkExistsErr. The
    // file is locked from the check until the new one is in place.
    static OSErr InitializeEmpty(const std::filesystem::path& path, const IOHook& hook = {});
    static OSErr Open(const std::filesystem::path& path, uint8_t permission, std::unique_ptr<MacResourceFile>& out);
    // Checks that bytes form a valid resource file (kMacMapReadErr otherwise).
    static OSErr Validate(std::span<const uint8_t> bytes);
    // The image of an empty resource file.
    static std::vector<uint8_t> EmptyImage();

    // Abandons an open batch, commits pending changes when there are any and
    // closes; the file is closed even when the commit fails.
    OSErr Close();

    const std::filesystem::path& GetPath() const { return fPath; }
    bool IsWritable() const { return fWritable; }
    bool HasPendingChanges() const { return fChanged || fMustRewrite; }

    int16_t CountTypes() const;
    int16_t Count(ResType type) const;
    // What the lookups answer stays valid until the next change.
    const Resource* Find(ResType type, ResID id) const;
    // Case is ignored, diacritics are not.
    const Resource* FindNamed(ResType type, ConstStringPtr name) const;
    const Resource* FindAt(ResType type, int32_t index) const;
    bool GetInfo(ResType type, const Resource& resource, MacResourceInfo& info) const;
    // An id the type does not use, never 0.
    ResID UniqueID(ResType type) const;
    // What more records may take before a change is refused for the map's
    // 16-bit offsets: references (12 bytes each in the types the file holds,
    // a new type taking 8 more) and bytes of names (a name its length and
    // one; names of at most that many bytes in all fit).
    void GetRoom(uint32_t& records, uint32_t& nameBytes) const;

    // In-memory changes, committed by the next Update. A change that fails
    // changes nothing.
    OSErr Add(ResType type, ResID id, ConstStringPtr name, std::span<const uint8_t> data);
    OSErr Remove(ResType type, ResID id);
    OSErr SetData(ResType type, ResID id, std::span<const uint8_t> data);
    OSErr SetName(ResType type, ResID id, ConstStringPtr name);
    // Commits the pending changes; inside a batch it leaves them to the batch.
    OSErr Update();

    void BeginBatch();
    // Ends a batch. The outermost one commits every change since its begin
    // with one update; when that fails, or when a batch it joined was
    // abandoned, its changes are undone and the error answered.
    OSErr CommitBatch();
    // Undoes every change of the batch; inside another batch it also dooms
    // that one, whose commit then fails.
    void AbortBatch();
    bool InBatch() const { return fBatchDepth > 0; }

    void SetIOHook(IOHook hook) { fIOHook = std::move(hook); }

    // Dead space tolerated before the whole file is rewritten (at least as
    // much as the live bytes is always tolerated).
    void SetDeadSpaceAllowance(uint64_t bytes) { fDeadAllowance = bytes; }

    // Bytes of the committed file that no resource uses (dead blocks, maps).
    uint64_t GetDeadBytes() const;
    uint64_t GetCommittedLength() const { return fCommittedEnd; }
    // Zeros written past the mark of a commit that grows the file (at least
    // 256 KiB, 16 commits of its size), so that the commits after it change
    // no size; 0 writes none.
    void SetGrowthReserve(uint64_t bytes) { fGrowthReserve = bytes; }

private:
    // The resources of one type in file order, with what finds them at once.
    struct Type {
        ResType type = 0;
        std::vector<Resource> resources;
        std::unordered_map<ResID, uint32_t> positions;                  // id -> index of its first reference
        std::unordered_map<std::u32string, std::vector<ResID>> names;   // name key -> ids
        mutable int highest = 127;                                      // highest id in use, at least 127
        mutable bool highestKnown = true;
    };
    // What undoes one change of a batch.
    struct Undo {
        enum Kind : uint8_t { kAdded, kRemoved, kData, kName } kind;
        ResType type;
        uint32_t position;
        Resource before;
    };

    MacResourceFile() = default;

    static OSErr Parse(std::span<const uint8_t> bytes, std::vector<Type>& types, uint32_t& dataOffset,
                       uint16_t& mapAttributes, uint64_t& end);
    Type* FindType(ResType type);
    const Type* FindType(ResType type) const;
    Type& TypeFor(ResType type);
    static int32_t PositionOf(const Type& t, ResID id);
    void InsertAt(Type& t, uint32_t position, Resource resource);
    Resource EraseAt(Type& t, uint32_t position);
    void Rename(Type& t, uint32_t position, bool hasName, std::string name);
    void ReserveJournal();
    void Record(Undo::Kind kind, ResType type, uint32_t position, Resource before);
    void UndoBatch();
    // pending, when given, receives the bytes of the blocks not yet on disk.
    uint64_t LiveLength(uint64_t* pending = nullptr) const;
    OSErr MapLength(uint32_t& typeCount, uint32_t& nameListOffset, uint32_t& length) const;
    OSErr Commit();
    // Appends to out the map for the given block offsets (one a resource, in type order).
    OSErr BuildMap(const std::vector<uint32_t>& offsets, uint32_t dataOffset, uint32_t mapOffset,
                   std::vector<uint8_t>& out) const;
    // pending: the bytes of the new blocks.
    OSErr AppendCommit(uint64_t pending);
    OSErr RewriteCommit();

    std::filesystem::path fPath;
    int fFD = -1;
    bool fWritable = false;
    bool fChanged = false;
    // The file on disk may differ from what memory holds: the next commit
    // writes the whole image.
    bool fMustRewrite = false;
    // The committed state ends with a commit mark: an update over it needs one sync.
    bool fMarked = false;
    uint16_t fMapAttributes = 0;
    uint32_t fDataOffset = 256;
    uint64_t fCommittedEnd = 0; // end of the committed header, data and map
    // The file holds zeros of ours from fCommittedEnd to here, where the next
    // commits land without changing its size.
    uint64_t fZeroEnd = 0;
    // At most this many zeros go past the mark of a commit that grows the file.
    uint64_t fGrowthReserve = 4 * 1024 * 1024;
    // A rewrite costs a whole file and a folder sync: a few MiB of dead space
    // keep single updates to an append and one sync.
    uint64_t fDeadAllowance = 4 * 1024 * 1024;
    std::array<uint8_t, 240> fHeaderTail{}; // header bytes 16 to 255
    std::vector<Type> fTypes;
    int fBatchDepth = 0;
    bool fBatchDoomed = false;
    bool fChangedBeforeBatch = false;
    std::vector<Undo> fJournal;
    std::unordered_set<const void*> fBatchBlocks; // data blocks the open batch made by SetData
    IOHook fIOHook;
    // Kept from one commit to the next: a commit allocates nothing of the map's size.
    std::vector<uint8_t> fCommitBuffer;
    std::vector<uint32_t> fCommitOffsets;
};
