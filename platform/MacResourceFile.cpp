#include "platform/MacResourceFile.h"

#include "core/CPPString.h"
#include "platform/MacErrors.h"

#include <algorithm>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <set>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

constexpr uint32_t kHeaderSize = 256;
constexpr uint32_t kMapHeaderSize = 28; // header copy, next map, file ref, attributes, two offsets
constexpr uint32_t kMaxDataOffset = 0xFFFFFF;
// Past this the file is not one of ours: refuse rather than load it whole.
constexpr uint64_t kMaxFileLength = uint64_t(1) << 30;
// The map attribute bit telling that the map changed in memory: never stored.
constexpr uint16_t kMapChangedBit = 0x0020;
constexpr uint8_t kResChangedBit = 0x02;

uint16_t Get16(const uint8_t* p) { return uint16_t((p[0] << 8) | p[1]); }
uint32_t Get24(const uint8_t* p) { return (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2]; }
uint32_t Get32(const uint8_t* p) { return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3]; }
void Put16(uint8_t* p, uint16_t v) { p[0] = uint8_t(v >> 8); p[1] = uint8_t(v); }
void Put24(uint8_t* p, uint32_t v) { p[0] = uint8_t(v >> 16); p[1] = uint8_t(v >> 8); p[2] = uint8_t(v); }
void Put32(uint8_t* p, uint32_t v) { p[0] = uint8_t(v >> 24); p[1] = uint8_t(v >> 16); p[2] = uint8_t(v >> 8); p[3] = uint8_t(v); }

void PutHeader(uint8_t* p, uint32_t dataOffset, uint32_t mapOffset, uint32_t dataLength, uint32_t mapLength)
{
    Put32(p, dataOffset);
    Put32(p + 4, mapOffset);
    Put32(p + 8, dataLength);
    Put32(p + 12, mapLength);
}

std::filesystem::path SiblingPath(const std::filesystem::path& path, std::string_view suffix)
{
    std::filesystem::path result = path;
    result += std::string(suffix);
    return result;
}

// Makes a rename or a new name in the folder durable.
void SyncFolder(const std::filesystem::path& path)
{
    std::filesystem::path folder = path.parent_path();
    if (folder.empty())
        folder = ".";
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

OSErr ReadWhole(int fd, std::vector<uint8_t>& bytes)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return MacErrorFromErrno(errno);
    if (!S_ISREG(st.st_mode))
        return kMacMapReadErr;
    if (uint64_t(st.st_size) > kMaxFileLength)
        return kMacMapReadErr;
    bytes.resize(size_t(st.st_size));
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::pread(fd, bytes.data() + done, bytes.size() - done, off_t(done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return MacErrorFromErrno(errno);
        }
        if (n == 0)
            break;
        done += size_t(n);
    }
    bytes.resize(done);
    return kMacNoErr;
}

// Writes a whole new file next to path and links it in place; fails when path exists.
OSErr CreateWithImage(const std::filesystem::path& path, const std::vector<uint8_t>& image, bool replace)
{
    std::filesystem::path temp = SiblingPath(path, ".tmp" + std::to_string(::getpid()));
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        return MacErrorFromErrno(errno);
    size_t done = 0;
    OSErr err = kMacNoErr;
    while (done < image.size() && err == kMacNoErr) {
        ssize_t n = ::write(fd, image.data() + done, image.size() - done);
        if (n < 0 && errno != EINTR)
            err = MacErrorFromErrno(errno);
        else if (n > 0)
            done += size_t(n);
    }
    if (err == kMacNoErr && ::fsync(fd) != 0)
        err = MacErrorFromErrno(errno);
    ::close(fd);
    if (err == kMacNoErr) {
        int rc = replace ? ::rename(temp.c_str(), path.c_str()) : ::link(temp.c_str(), path.c_str());
        if (rc != 0)
            err = MacErrorFromErrno(errno);
    }
    ::unlink(temp.c_str());
    if (err == kMacNoErr)
        SyncFolder(path);
    return err;
}

bool NameEquals(const MacResourceFile::Resource& r, ConstStringPtr name)
{
    Str255 stored;
    CPSetPString(stored, r.name);
    return CPEqualPStringsEx(stored, name, false, true);
}

} // namespace

MacResourceFile::~MacResourceFile()
{
    if (fFD >= 0)
        Close();
}

std::vector<uint8_t> MacResourceFile::EmptyImage()
{
    std::vector<uint8_t> image(kHeaderSize + kMapHeaderSize + 2, 0);
    uint32_t mapLength = kMapHeaderSize + 2;
    PutHeader(image.data(), kHeaderSize, kHeaderSize, 0, mapLength);
    uint8_t* map = image.data() + kHeaderSize;
    PutHeader(map, kHeaderSize, kHeaderSize, 0, mapLength);
    Put16(map + 24, kMapHeaderSize);
    Put16(map + 26, uint16_t(mapLength));
    Put16(map + 28, 0xFFFF); // no type
    return image;
}

OSErr MacResourceFile::Create(const std::filesystem::path& path)
{
    std::error_code ec;
    if (!std::filesystem::is_directory(path.parent_path().empty() ? "." : path.parent_path(), ec))
        return kMacDirNotFoundErr;
    return CreateWithImage(path, EmptyImage(), false);
}

OSErr MacResourceFile::InitializeEmpty(const std::filesystem::path& path)
{
    int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return MacErrorFromErrno(errno);
    struct stat st {};
    OSErr err = kMacNoErr;
    if (::fstat(fd, &st) != 0)
        err = MacErrorFromErrno(errno);
    else if (st.st_size != 0)
        err = kMacForkExistsErr;
    else if (::flock(fd, LOCK_EX | LOCK_NB) != 0)
        err = kMacOpWrErr;
    if (err == kMacNoErr) {
        err = CreateWithImage(path, EmptyImage(), true);
        if (err == kMacNoErr)
            ::chmod(path.c_str(), st.st_mode & 07777);
    }
    ::close(fd);
    return err;
}

OSErr MacResourceFile::Validate(std::span<const uint8_t> bytes)
{
    std::vector<Type> types;
    uint32_t dataOffset = 0;
    uint16_t attributes = 0;
    uint64_t end = 0;
    try {
        return Parse(bytes, types, dataOffset, attributes, end);
    } catch (const std::bad_alloc&) {
        return kMacMemFullErr;
    }
}

OSErr MacResourceFile::Parse(std::span<const uint8_t> bytes, std::vector<Type>& types, uint32_t& dataOffset,
                             uint16_t& mapAttributes, uint64_t& end)
{
    const uint64_t size = bytes.size();
    if (size < 16)
        return kMacMapReadErr;
    const uint8_t* base = bytes.data();
    dataOffset = Get32(base);
    const uint32_t mapOffset = Get32(base + 4);
    const uint32_t dataLength = Get32(base + 8);
    const uint32_t mapLength = Get32(base + 12);
    if (dataOffset < 16 || mapOffset < 16 || mapLength < kMapHeaderSize + 2)
        return kMacMapReadErr;
    if (uint64_t(dataOffset) + dataLength > size || uint64_t(mapOffset) + mapLength > size)
        return kMacMapReadErr;
    // The two areas must not overlap each other.
    if (uint64_t(dataOffset) < uint64_t(mapOffset) + mapLength && uint64_t(mapOffset) < uint64_t(dataOffset) + dataLength)
        return kMacMapReadErr;
    end = std::max<uint64_t>({uint64_t(dataOffset) + dataLength, uint64_t(mapOffset) + mapLength, kHeaderSize});

    const uint8_t* map = base + mapOffset;
    mapAttributes = uint16_t(Get16(map + 22) & ~kMapChangedBit);
    const uint32_t typeListOffset = Get16(map + 24);
    const uint32_t nameListOffset = Get16(map + 26);
    if (uint64_t(typeListOffset) + 2 > mapLength)
        return kMacMapReadErr;
    const uint8_t* typeList = map + typeListOffset;
    const uint16_t rawTypes = Get16(typeList);
    const uint32_t typeCount = rawTypes == 0xFFFF ? 0 : uint32_t(rawTypes) + 1;
    if (uint64_t(typeListOffset) + 2 + uint64_t(typeCount) * 8 > mapLength)
        return kMacMapReadErr;

    types.clear();
    for (uint32_t t = 0; t < typeCount; ++t) {
        const uint8_t* entry = typeList + 2 + t * 8;
        const ResType type = Get32(entry);
        const uint16_t rawCount = Get16(entry + 4);
        const uint32_t count = rawCount == 0xFFFF ? 0 : uint32_t(rawCount) + 1;
        const uint64_t refStart = uint64_t(typeListOffset) + Get16(entry + 6);
        if (refStart + uint64_t(count) * 12 > mapLength)
            return kMacMapReadErr;
        auto found = std::find_if(types.begin(), types.end(), [type](const Type& x) { return x.type == type; });
        if (found == types.end()) {
            types.push_back(Type{type, {}});
            found = types.end() - 1;
        }
        for (uint32_t r = 0; r < count; ++r) {
            const uint8_t* ref = map + refStart + r * 12;
            Resource resource;
            resource.id = ResID(Get16(ref));
            const uint16_t nameOffset = Get16(ref + 2);
            resource.attributes = uint8_t(ref[4] & ~kResChangedBit);
            const uint32_t blockOffset = Get24(ref + 5);
            if (nameOffset != 0xFFFF) {
                const uint64_t at = uint64_t(nameListOffset) + nameOffset;
                if (at + 1 > mapLength || at + 1 + map[at] > mapLength)
                    return kMacMapReadErr;
                resource.hasName = true;
                resource.name.assign(reinterpret_cast<const char*>(map + at + 1), map[at]);
            }
            if (uint64_t(blockOffset) + 4 > dataLength)
                return kMacMapReadErr;
            const uint8_t* block = base + dataOffset + blockOffset;
            const uint32_t length = Get32(block);
            if (uint64_t(blockOffset) + 4 + length > dataLength)
                return kMacMapReadErr;
            resource.data = std::make_shared<const std::vector<uint8_t>>(block + 4, block + 4 + length);
            resource.diskOffset = blockOffset;
            found->resources.push_back(std::move(resource));
        }
    }
    return kMacNoErr;
}

OSErr MacResourceFile::Open(const std::filesystem::path& path, uint8_t permission,
                            std::unique_ptr<MacResourceFile>& out)
{
    out.reset();
    const bool writable = (permission & kWritePermission) != 0;
    try {
        std::unique_ptr<MacResourceFile> file(new MacResourceFile());
        file->fPath = path;
        file->fWritable = writable;
        // A writer takes the lock, then makes sure the file it locked is still
        // the one at the path (a rewrite may have renamed a new one over it).
        for (int attempt = 0;; ++attempt) {
            int fd = ::open(path.c_str(), (writable ? O_RDWR : O_RDONLY) | O_CLOEXEC);
            if (fd < 0)
                return MacErrorFromErrno(errno);
            if (!writable) {
                file->fFD = fd;
                break;
            }
            if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
                int err = errno;
                ::close(fd);
                return err == EWOULDBLOCK ? kMacOpWrErr : MacErrorFromErrno(err);
            }
            struct stat held {}, current {};
            if (::fstat(fd, &held) == 0 && ::stat(path.c_str(), &current) == 0 && held.st_dev == current.st_dev &&
                held.st_ino == current.st_ino) {
                file->fFD = fd;
                break;
            }
            ::close(fd);
            if (attempt == 10)
                return kMacOpWrErr;
        }
        std::vector<uint8_t> bytes;
        OSErr err = ReadWhole(file->fFD, bytes);
        if (err == kMacNoErr)
            err = Parse(bytes, file->fTypes, file->fDataOffset, file->fMapAttributes, file->fCommittedEnd);
        if (err != kMacNoErr) {
            ::close(file->fFD);
            file->fFD = -1;
            return err;
        }
        if (writable)
            ::unlink(SiblingPath(path, ".tmp").c_str()); // left by a rewrite that was cut off
        out = std::move(file);
        return kMacNoErr;
    } catch (const std::bad_alloc&) {
        return kMacMemFullErr;
    }
}

OSErr MacResourceFile::Close()
{
    if (fFD < 0)
        return kMacNoErr;
    OSErr err = kMacNoErr;
    if (fWritable && fChanged)
        err = Update();
    ::close(fFD); // releases the lock
    fFD = -1;
    return err;
}

const MacResourceFile::Type* MacResourceFile::FindType(ResType type) const
{
    for (const Type& t : fTypes)
        if (t.type == type)
            return &t;
    return nullptr;
}

MacResourceFile::Type* MacResourceFile::FindType(ResType type)
{
    return const_cast<Type*>(std::as_const(*this).FindType(type));
}

int16_t MacResourceFile::CountTypes() const
{
    int count = 0;
    for (const Type& t : fTypes)
        if (!t.resources.empty())
            ++count;
    return int16_t(count);
}

int16_t MacResourceFile::Count(ResType type) const
{
    const Type* t = FindType(type);
    return t ? int16_t(std::min<size_t>(t->resources.size(), 32767)) : 0;
}

const MacResourceFile::Resource* MacResourceFile::Find(ResType type, ResID id) const
{
    if (const Type* t = FindType(type))
        for (const Resource& r : t->resources)
            if (r.id == id)
                return &r;
    return nullptr;
}

MacResourceFile::Resource* MacResourceFile::FindMutable(ResType type, ResID id)
{
    return const_cast<Resource*>(Find(type, id));
}

const MacResourceFile::Resource* MacResourceFile::FindNamed(ResType type, ConstStringPtr name) const
{
    if (const Type* t = FindType(type))
        for (const Resource& r : t->resources)
            if (r.hasName && NameEquals(r, name))
                return &r;
    return nullptr;
}

const MacResourceFile::Resource* MacResourceFile::FindAt(ResType type, int32_t index) const
{
    const Type* t = FindType(type);
    if (!t || index < 1 || size_t(index) > t->resources.size())
        return nullptr;
    return &t->resources[size_t(index) - 1];
}

bool MacResourceFile::GetInfo(ResType type, const Resource& resource, MacResourceInfo& info) const
{
    info.type = type;
    info.id = resource.id;
    info.attributes = resource.attributes;
    CPSetPString(info.name, resource.name);
    info.size = resource.data ? uint32_t(resource.data->size()) : 0;
    return true;
}

ResID MacResourceFile::UniqueID(ResType type) const
{
    // Past the highest id in use, so that a deleted record's id is not handed
    // out again at once; ids below 128 are left to fixed records.
    const Type* t = FindType(type);
    if (!t || t->resources.empty())
        return 128;
    int highest = 127;
    std::set<int> used;
    for (const Resource& r : t->resources) {
        highest = std::max<int>(highest, r.id);
        used.insert(r.id);
    }
    if (highest < 32767)
        return ResID(highest + 1);
    for (int id = 128; id <= 32767; ++id)
        if (!used.count(id))
            return ResID(id);
    for (int id = 1; id < 128; ++id)
        if (!used.count(id))
            return ResID(id);
    for (int id = -1; id >= -32768; --id)
        if (!used.count(id))
            return ResID(id);
    return 0;
}

OSErr MacResourceFile::Add(ResType type, ResID id, ConstStringPtr name, std::span<const uint8_t> data)
{
    if (!fWritable)
        return kMacWrPermErr;
    if (Find(type, id))
        return kMacAddResFailed; // two resources of one id would hide each other
    try {
        Resource resource;
        resource.id = id;
        resource.hasName = name && name[0] > 0;
        if (resource.hasName)
            resource.name.assign(reinterpret_cast<const char*>(name + 1), name[0]);
        resource.data = std::make_shared<const std::vector<uint8_t>>(data.begin(), data.end());
        Type* t = FindType(type);
        if (!t) {
            fTypes.push_back(Type{type, {}});
            t = &fTypes.back();
        }
        t->resources.push_back(std::move(resource));
    } catch (const std::bad_alloc&) {
        return kMacMemFullErr;
    }
    fChanged = true;
    return kMacNoErr;
}

OSErr MacResourceFile::Remove(ResType type, ResID id)
{
    if (!fWritable)
        return kMacWrPermErr;
    Type* t = FindType(type);
    if (!t)
        return kMacResNotFound;
    auto it = std::find_if(t->resources.begin(), t->resources.end(), [id](const Resource& r) { return r.id == id; });
    if (it == t->resources.end())
        return kMacResNotFound;
    t->resources.erase(it);
    fChanged = true;
    return kMacNoErr;
}

OSErr MacResourceFile::SetData(ResType type, ResID id, std::span<const uint8_t> data)
{
    if (!fWritable)
        return kMacWrPermErr;
    Resource* r = FindMutable(type, id);
    if (!r)
        return kMacResNotFound;
    try {
        r->data = std::make_shared<const std::vector<uint8_t>>(data.begin(), data.end());
    } catch (const std::bad_alloc&) {
        return kMacMemFullErr;
    }
    r->diskOffset = kNotOnDisk;
    fChanged = true;
    return kMacNoErr;
}

OSErr MacResourceFile::SetName(ResType type, ResID id, ConstStringPtr name)
{
    if (!fWritable)
        return kMacWrPermErr;
    Resource* r = FindMutable(type, id);
    if (!r)
        return kMacResNotFound;
    try {
        r->hasName = name && name[0] > 0;
        r->name.assign(r->hasName ? reinterpret_cast<const char*>(name + 1) : "", r->hasName ? name[0] : 0);
    } catch (const std::bad_alloc&) {
        return kMacMemFullErr;
    }
    fChanged = true;
    return kMacNoErr;
}

MacResourceFile::State MacResourceFile::SaveState() const { return State{fTypes, fChanged, fMapAttributes}; }

void MacResourceFile::RestoreState(State state)
{
    fTypes = std::move(state.types);
    fChanged = state.changed;
    fMapAttributes = state.mapAttributes;
}

uint64_t MacResourceFile::LiveLength() const
{
    uint64_t length = kHeaderSize + kMapHeaderSize + 2;
    for (const Type& t : fTypes) {
        if (!t.resources.empty())
            length += 8;
        for (const Resource& r : t.resources) {
            length += 12 + 4 + (r.data ? r.data->size() : 0);
            if (r.hasName)
                length += 1 + r.name.size();
        }
    }
    return length;
}

uint64_t MacResourceFile::GetDeadBytes() const
{
    uint64_t live = LiveLength();
    return fCommittedEnd > live ? fCommittedEnd - live : 0;
}

OSErr MacResourceFile::BuildMap(const std::vector<uint32_t>& offsets, uint32_t dataOffset, uint32_t mapOffset,
                                std::vector<uint8_t>& map) const
{
    uint32_t typeCount = 0, refCount = 0, namesLength = 0;
    for (const Type& t : fTypes) {
        if (t.resources.empty())
            continue;
        ++typeCount;
        refCount += uint32_t(t.resources.size());
        for (const Resource& r : t.resources)
            if (r.hasName)
                namesLength += 1 + uint32_t(r.name.size());
    }
    const uint32_t nameListOffset = kMapHeaderSize + 2 + typeCount * 8 + refCount * 12;
    if (nameListOffset > 0xFFFF || typeCount > 0x10000)
        return kMacAddResFailed;
    map.assign(nameListOffset + namesLength, 0);
    const uint32_t mapLength = uint32_t(map.size());
    PutHeader(map.data(), dataOffset, mapOffset, mapOffset - dataOffset, mapLength);
    Put16(map.data() + 22, uint16_t(fMapAttributes & ~kMapChangedBit));
    Put16(map.data() + 24, kMapHeaderSize);
    Put16(map.data() + 26, uint16_t(nameListOffset));
    uint8_t* typeList = map.data() + kMapHeaderSize;
    Put16(typeList, uint16_t(typeCount - 1)); // 0xFFFF for no type
    uint32_t refAt = 2 + typeCount * 8; // from the type list
    uint32_t nameAt = 0;
    size_t index = 0, typeIndex = 0;
    for (const Type& t : fTypes) {
        if (t.resources.empty())
            continue;
        uint8_t* entry = typeList + 2 + typeIndex++ * 8;
        Put32(entry, t.type);
        Put16(entry + 4, uint16_t(t.resources.size() - 1));
        Put16(entry + 6, uint16_t(refAt));
        for (const Resource& r : t.resources) {
            uint8_t* ref = typeList + refAt;
            Put16(ref, uint16_t(r.id));
            if (r.hasName) {
                if (nameAt >= 0xFFFF)
                    return kMacAddResFailed;
                Put16(ref + 2, uint16_t(nameAt));
                uint8_t* name = map.data() + nameListOffset + nameAt;
                name[0] = uint8_t(r.name.size());
                std::memcpy(name + 1, r.name.data(), r.name.size());
                nameAt += 1 + uint32_t(r.name.size());
            } else {
                Put16(ref + 2, 0xFFFF);
            }
            ref[4] = uint8_t(r.attributes & ~kResChangedBit);
            Put24(ref + 5, offsets[index++]);
            refAt += 12;
        }
    }
    return kMacNoErr;
}

void MacResourceFile::Hook(std::string_view step)
{
    if (fIOHook)
        fIOHook(step);
}

OSErr MacResourceFile::WriteAll(int fd, const uint8_t* bytes, size_t count, uint64_t offset)
{
    while (count > 0) {
        Hook("pwrite");
        ssize_t n = ::pwrite(fd, bytes, count, off_t(offset));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return MacErrorFromErrno(errno);
        }
        if (n == 0)
            return kMacDiskFullErr;
        bytes += n;
        count -= size_t(n);
        offset += uint64_t(n);
    }
    return kMacNoErr;
}

OSErr MacResourceFile::Sync(int fd)
{
    Hook("fsync");
    return ::fdatasync(fd) == 0 ? kMacNoErr : MacErrorFromErrno(errno);
}

OSErr MacResourceFile::Update()
{
    if (fFD < 0)
        return kMacResFNotFound;
    if (!fWritable)
        return kMacWrPermErr;
    if (!fChanged)
        return kMacNoErr;
    try {
        uint64_t pending = 0;
        for (const Type& t : fTypes)
            for (const Resource& r : t.resources)
                if (r.diskOffset == kNotOnDisk)
                    pending += 4 + r.data->size();
        const uint64_t live = LiveLength();
        const uint64_t appendEnd = fCommittedEnd + pending;
        const bool fits = appendEnd - fDataOffset <= kMaxDataOffset + 1;
        const uint64_t dead = appendEnd > live ? appendEnd - live : 0;
        if (!fits || dead > std::max(live, fDeadAllowance))
            return RewriteCommit();
        return AppendCommit();
    } catch (const std::bad_alloc&) {
        return kMacMemFullErr;
    }
}

OSErr MacResourceFile::AppendCommit()
{
    // New blocks go after the committed end; the old map becomes dead space
    // inside the grown data area.
    std::vector<uint8_t> tail;
    std::vector<uint32_t> offsets;
    const uint64_t start = fCommittedEnd;
    for (const Type& t : fTypes)
        for (const Resource& r : t.resources) {
            if (r.diskOffset != kNotOnDisk) {
                offsets.push_back(r.diskOffset);
                continue;
            }
            const uint64_t at = start + tail.size() - fDataOffset;
            if (at > kMaxDataOffset)
                return RewriteCommit();
            offsets.push_back(uint32_t(at));
            uint8_t length[4];
            Put32(length, uint32_t(r.data->size()));
            tail.insert(tail.end(), length, length + 4);
            tail.insert(tail.end(), r.data->begin(), r.data->end());
        }
    const uint64_t mapOffset = start + tail.size();
    if (mapOffset > 0xFFFFFFFFull)
        return kMacAddResFailed;
    std::vector<uint8_t> map;
    OSErr err = BuildMap(offsets, fDataOffset, uint32_t(mapOffset), map);
    if (err != kMacNoErr)
        return err;
    tail.insert(tail.end(), map.begin(), map.end());
    const uint64_t newEnd = start + tail.size();

    uint8_t oldHeader[16];
    uint8_t newHeader[16];
    std::memcpy(newHeader, map.data(), 16);
    err = WriteAll(fFD, tail.data(), tail.size(), start);
    if (err == kMacNoErr) {
        // Drop what a cut-off update may have left past the new end.
        struct stat st {};
        if (::fstat(fFD, &st) == 0 && uint64_t(st.st_size) > newEnd) {
            Hook("ftruncate");
            if (::ftruncate(fFD, off_t(newEnd)) != 0)
                err = MacErrorFromErrno(errno);
        }
    }
    if (err == kMacNoErr)
        err = Sync(fFD);
    if (err == kMacNoErr) {
        ssize_t n = ::pread(fFD, oldHeader, 16, 0);
        if (n != 16)
            err = n < 0 ? MacErrorFromErrno(errno) : kMacEOFErr;
    }
    if (err == kMacNoErr) {
        // The commit point: one 16-byte write inside the first sector.
        err = WriteAll(fFD, newHeader, 16, 0);
        if (err == kMacNoErr)
            err = Sync(fFD);
        if (err != kMacNoErr) {
            WriteAll(fFD, oldHeader, 16, 0);
            ::fdatasync(fFD);
        }
    }
    if (err != kMacNoErr) {
        if (::ftruncate(fFD, off_t(fCommittedEnd)) == 0)
            ::fdatasync(fFD);
        return err;
    }
    size_t index = 0;
    for (Type& t : fTypes)
        for (Resource& r : t.resources)
            r.diskOffset = offsets[index++];
    fCommittedEnd = newEnd;
    fChanged = false;
    return kMacNoErr;
}

OSErr MacResourceFile::RewriteCommit()
{
    std::vector<uint8_t> image(kHeaderSize, 0);
    std::vector<uint32_t> offsets;
    for (const Type& t : fTypes)
        for (const Resource& r : t.resources) {
            const uint64_t at = image.size() - kHeaderSize;
            if (at > kMaxDataOffset)
                return kMacAddResFailed; // past what the format can address
            offsets.push_back(uint32_t(at));
            uint8_t length[4];
            Put32(length, uint32_t(r.data->size()));
            image.insert(image.end(), length, length + 4);
            image.insert(image.end(), r.data->begin(), r.data->end());
        }
    if (image.size() > 0xFFFFFFFFull)
        return kMacAddResFailed;
    const uint32_t mapOffset = uint32_t(image.size());
    std::vector<uint8_t> map;
    OSErr err = BuildMap(offsets, kHeaderSize, mapOffset, map);
    if (err != kMacNoErr)
        return err;
    image.insert(image.end(), map.begin(), map.end());
    std::memcpy(image.data(), map.data(), 16);

    const std::filesystem::path temp = SiblingPath(fPath, ".tmp");
    Hook("open");
    int fd = ::open(temp.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return MacErrorFromErrno(errno);
    struct stat st {};
    if (::fstat(fFD, &st) == 0)
        ::fchmod(fd, st.st_mode & 07777);
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0)
        err = kMacOpWrErr;
    if (err == kMacNoErr)
        err = WriteAll(fd, image.data(), image.size(), 0);
    if (err == kMacNoErr) {
        Hook("fsync");
        if (::fsync(fd) != 0)
            err = MacErrorFromErrno(errno);
    }
    if (err == kMacNoErr) {
        Hook("rename");
        if (::rename(temp.c_str(), fPath.c_str()) != 0)
            err = MacErrorFromErrno(errno);
    }
    if (err != kMacNoErr) {
        ::close(fd);
        ::unlink(temp.c_str());
        return err;
    }
    // Committed: the new file is in place and already locked by us.
    SyncFolder(fPath);
    ::close(fFD);
    fFD = fd;
    fDataOffset = kHeaderSize;
    size_t index = 0;
    for (Type& t : fTypes)
        for (Resource& r : t.resources)
            r.diskOffset = offsets[index++];
    fCommittedEnd = image.size();
    fChanged = false;
    return kMacNoErr;
}
