// A resource storage kept in one stream: a header, an index of fixed-size
// entries and the data blocks. Every change writes through at once; freed
// blocks are remembered as free entries and reused.
#pragma once

#include "core/CPArray.h"
#include "storage/CPResourceStorage.h"

class CPStream;
class CPTabCrStream;

// One index entry as stored (132 bytes, host byte order).
#pragma pack(push, 2)
struct CPStreamResIndex {
    uint32_t marker;
    CPDate creationDate;
    CPDate modificationDate;
    ResType type; // 0: a free block
    ResID id;
    unsigned char name[100]; // length byte and at most 99 bytes
    uint32_t begin;
    uint32_t size;
    uint32_t blockSize;
    uint8_t changed;
    uint8_t pad;
};
#pragma pack(pop)
static_assert(sizeof(CPStreamResIndex) == 132);

constexpr uint32_t kCPStreamResMarker = 0xFDB97531u;
constexpr uint64_t kCPStreamResVersion = 1;

class CPStreamResourceStorage : public CPResourceStorage {
public:
    // Reads the header and the index, or writes them to an empty stream. A
    // file of a newer version raises bare code 6 and is left as it is; a
    // header or index that does not fit the stream raises bare code 8.
    explicit CPStreamResourceStorage(CPStream& stream);
    ~CPStreamResourceStorage() override;
    CPStreamResourceStorage(const CPStreamResourceStorage&) = delete;
    CPStreamResourceStorage& operator=(const CPStreamResourceStorage&) = delete;

    CPResourceTypeKey OpenTypeKey(ResType type) override { return type; }
    void CloseTypeKey(CPResourceTypeKey) override {}
    CPDataFormat GetDataFormat() override { return CPNativeDataFormat(); }

    ResID NewUniqueId(CPResourceTypeKey key) override;
    bool HasResource(CPResourceTypeKey key, ResID id) override;
    bool HasNamedResource(CPResourceTypeKey key, ConstStringPtr name) override;
    void AddResource(CPResourceTypeKey key, ResID id, const CPDataFormat* format, ConstStringPtr name,
                     const void* data, uint32_t count, int16_t* outCount = nullptr) override;
    void DeleteResource(CPResourceTypeKey key, ResID id) override;
    int16_t CountResources(CPResourceTypeKey key) override;
    uint32_t GetResourceSize(CPResourceTypeKey key, ResID id) override;
    uint32_t ReadResource(CPResourceTypeKey key, ResID id, CPDataFormat* outFormat, void* buffer,
                          uint32_t capacity) override;
    StringPtr GetResourceName(CPResourceTypeKey key, ResID id, StringPtr outName) override;
    ResID GetIdOfName(CPResourceTypeKey key, ConstStringPtr name) override;
    ResID GetIdAtIndex(CPResourceTypeKey key, int32_t index) override;
    void WriteResourceData(CPResourceTypeKey key, ResID id, const CPDataFormat* format, const void* data,
                           uint32_t count) override;
    void SetResourceName(CPResourceTypeKey key, ResID id, ConstStringPtr name) override;

    // The in-memory header and index, for listings and tests.
    uint32_t GetDataOffset() const { return fDataOffset; }
    const CPArray_T<CPStreamResIndex>& GetIndex() const { return fIndex; }

private:
    // The 1-based index position of (type, id), 0 when absent.
    uint32_t Find(ResType type, ResID id) const;
    uint32_t FindOrThrow(ResType type, ResID id) const;
    // The first free entry whose block holds size bytes; 0 when none.
    uint32_t FindFreeBlock(uint32_t size) const;
    void InsertSorted(const CPStreamResIndex& entry);
    // Appends the bytes at the end of the stream and answers where they went.
    uint32_t Append(const void* data, uint32_t count);
    void WriteAt(uint32_t offset, const void* data, uint32_t count);
    void WriteHeaderAndIndex();
    void RewriteIndex();

    CPStream& fStream;
    uint64_t fVersion = kCPStreamResVersion;
    uint32_t fDataOffset = 0;
    CPArray_T<CPStreamResIndex> fIndex{5};
};

// Developer listing of the header and of every entry.
void CPDumpStreamResIndex(CPStreamResourceStorage& storage, CPTabCrStream& out);
