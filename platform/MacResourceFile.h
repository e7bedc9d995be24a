// One open file in the classic resource file format (big-endian): a 256-byte
// header (data offset, map offset, data length, map length), a data area of
// 4-byte length-prefixed blocks and a map (copy of the header, type list,
// reference lists, name list of length-prefixed strings).
//
// Changes are kept in memory until Update, which commits them so that a crash
// or a failed write at any point leaves the file as before or as after the
// update: new blocks and a new map are appended after the committed end, made
// durable, and only then the 16-byte header is rewritten to point at them.
// Committed bytes are never overwritten in place. When the dead space grows
// large the whole image is written to a temporary file in the same folder,
// synced and renamed over the file.
//
// A file opened for writing holds an exclusive advisory lock (flock) for its
// whole life: a second writer, in this process or another, is refused.
#pragma once

#include "core/CPTypes.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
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

    struct Resource {
        ResID id = 0;
        uint8_t attributes = 0;
        bool hasName = false;
        std::string name; // Mac Roman bytes, at most 255
        std::shared_ptr<const std::vector<uint8_t>> data;
        uint32_t diskOffset = kNotOnDisk; // of its block in the committed data area
    };
    struct Type {
        ResType type = 0;
        std::vector<Resource> resources;
    };
    // What SaveState answers: enough to put the file back as it was in memory.
    struct State {
        std::vector<Type> types;
        bool changed = false;
        uint16_t mapAttributes = 0;
    };

    static constexpr uint32_t kNotOnDisk = 0xFFFFFFFFu;

    ~MacResourceFile();
    MacResourceFile(const MacResourceFile&) = delete;
    MacResourceFile& operator=(const MacResourceFile&) = delete;

    // Creates a new file holding an empty resource file; an existing file is
    // left alone and refused (kMacDupFileNameErr).
    static OSErr Create(const std::filesystem::path& path);
    // Writes an empty resource file into an existing empty file; a file that
    // already holds bytes is left alone and answers kMacForkExistsErr.
    static OSErr InitializeEmpty(const std::filesystem::path& path);
    static OSErr Open(const std::filesystem::path& path, uint8_t permission, std::unique_ptr<MacResourceFile>& out);
    // Checks that bytes form a valid resource file (kMacMapReadErr otherwise).
    static OSErr Validate(std::span<const uint8_t> bytes);
    // The image of an empty resource file.
    static std::vector<uint8_t> EmptyImage();

    // Commits pending changes when there are any and closes; the file is
    // closed even when the commit fails.
    OSErr Close();

    const std::filesystem::path& GetPath() const { return fPath; }
    bool IsWritable() const { return fWritable; }
    bool HasPendingChanges() const { return fChanged; }

    int16_t CountTypes() const;
    int16_t Count(ResType type) const;
    const Resource* Find(ResType type, ResID id) const;
    // Case is ignored, diacritics are not.
    const Resource* FindNamed(ResType type, ConstStringPtr name) const;
    const Resource* FindAt(ResType type, int32_t index) const;
    bool GetInfo(ResType type, const Resource& resource, MacResourceInfo& info) const;
    // An id the type does not use, never 0.
    ResID UniqueID(ResType type) const;

    // In-memory changes, committed by the next Update.
    OSErr Add(ResType type, ResID id, ConstStringPtr name, std::span<const uint8_t> data);
    OSErr Remove(ResType type, ResID id);
    OSErr SetData(ResType type, ResID id, std::span<const uint8_t> data);
    OSErr SetName(ResType type, ResID id, ConstStringPtr name);
    OSErr Update();

    State SaveState() const;
    void RestoreState(State state);

    // Called before every system call that changes the file (write, sync,
    // truncate, rename), with its name; lets tests stop the process there.
    void SetIOHook(std::function<void(std::string_view)> hook) { fIOHook = std::move(hook); }

    // Dead space tolerated before the whole file is rewritten (at least as
    // much as the live bytes is always tolerated).
    void SetDeadSpaceAllowance(uint64_t bytes) { fDeadAllowance = bytes; }

    // Bytes of the committed file that no resource uses (dead blocks, maps).
    uint64_t GetDeadBytes() const;
    uint64_t GetCommittedLength() const { return fCommittedEnd; }

private:
    MacResourceFile() = default;

    static OSErr Parse(std::span<const uint8_t> bytes, std::vector<Type>& types, uint32_t& dataOffset,
                       uint16_t& mapAttributes, uint64_t& end);
    Type* FindType(ResType type);
    const Type* FindType(ResType type) const;
    Resource* FindMutable(ResType type, ResID id);
    uint64_t LiveLength() const;
    // The map for the given block offsets (one a resource, in type order).
    OSErr BuildMap(const std::vector<uint32_t>& offsets, uint32_t dataOffset, uint32_t mapOffset,
                   std::vector<uint8_t>& map) const;
    OSErr AppendCommit();
    OSErr RewriteCommit();
    OSErr WriteAll(int fd, const uint8_t* bytes, size_t count, uint64_t offset);
    OSErr Sync(int fd);
    void Hook(std::string_view step);

    std::filesystem::path fPath;
    int fFD = -1;
    bool fWritable = false;
    bool fChanged = false;
    uint16_t fMapAttributes = 0;
    uint32_t fDataOffset = 256;
    uint64_t fCommittedEnd = 0; // end of the committed header, data and map
    uint64_t fDeadAllowance = 256 * 1024;
    std::vector<Type> fTypes;
    std::function<void(std::string_view)> fIOHook;
};
