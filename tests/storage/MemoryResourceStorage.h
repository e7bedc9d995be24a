// An in-memory resource storage for the tests of resource sets: keeps the
// resources of each type in the order they were added, can compare names
// loosely like the file storages, and fails on demand.
#pragma once

#include "core/CPException.h"
#include "core/CPPString.h"
#include "storage/CPResourceStorage.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

// Each type has a TypeData whose entries vector holds the resources, with two lookups beside it:
// positions from id to place, and names counting exact names. Every change to entries must update
// both. The four changing operations call Check before touching anything, which is what leaves the
// data intact on a forced failure; reading operations are not affected by SetFailing.
class MemoryResourceStorage : public CPResourceStorage {
public:
    // Bit flags, so several can fail at once: kAdd | kDelete is 5, and Check tests one bit of it.
    enum Op : unsigned { kAdd = 1, kWrite = 2, kDelete = 4, kRename = 8 };

    explicit MemoryResourceStorage(CPDataFormat format = CPNativeDataFormat()) : fFormat(format) {}

    // While set, the given operations raise a resource error and change nothing.
    void SetFailing(unsigned ops) { fFailing = ops; }
    // Names compared ignoring case and accents, as the stream storage does.
    void SetLooseNames(bool loose) { fLoose = loose; }
    int fReads = 0;     // ReadResource calls
    int fNameReads = 0; // GetResourceName calls

    // The stored bytes, as the storage holds them.
    std::string Bytes(ResType type, ResID id) { return Find(Type(type), id).data; }

    // The type serves as its own key, which is why Bytes can look up by type what the other
    // methods stored by key.
    CPResourceTypeKey OpenTypeKey(ResType type) override { return type; }
    CPDataFormat GetDataFormat() override { return fFormat; }

    // Gives one more than the highest id, and at least 128: ids 128 and 130 give 131, while a lone
    // id 5 gives 128. The loop then steps over 0 and ids in use, which matters when the highest id
    // plus one no longer fits a ResID.
    ResID NewUniqueId(CPResourceTypeKey key) override
    {
        TypeData& t = fTypes[key];
        ResID id = 128;
        for (const Entry& e : t.entries)
            id = std::max<ResID>(id, ResID(e.id + 1));
        while (id == 0 || t.positions.count(id))
            ++id;
        return id;
    }
    bool HasResource(CPResourceTypeKey key, ResID id) override { return fTypes[key].positions.count(id) != 0; }
    bool HasNamedResource(CPResourceTypeKey key, ConstStringPtr name) override
    {
        return FindName(fTypes[key], name) != nullptr;
    }
    void AddResource(CPResourceTypeKey key, ResID id, const CPDataFormat*, ConstStringPtr name, const void* data,
                     uint32_t count, int16_t* outCount) override
    {
        Check(kAdd);
        TypeData& t = fTypes[key];
        // A duplicate id is an error here, not a replacement, and is refused before anything
        // changes.
        if (t.positions.count(id))
            CPThrowCode(kCPErrAlreadyExists);
        Entry e;
        e.id = id;
        e.name.assign(CPPStringView(name));
        // With a count of 0 the data pointer is not used, so it may be null. The bytes are kept as
        // given; the format argument is ignored.
        if (count)
            e.data.assign(static_cast<const char*>(data), count);
        // Must come before the push_back: the size at this point is the 0-based place the new
        // entry will take.
        t.positions[id] = t.entries.size();
        ++t.names[e.name];
        t.entries.push_back(std::move(e));
        if (outCount)
            *outCount = int16_t(t.entries.size());
    }
    void DeleteResource(CPResourceTypeKey key, ResID id) override
    {
        Check(kDelete);
        TypeData& t = fTypes[key];
        auto it = t.positions.find(id);
        if (it == t.positions.end())
            CPThrowCode(kCPErrNotFound);
        // Done before the erase, while the entry's name can still be read. The count may drop to 0
        // and stay in the map, so FindName checks for that too.
        --t.names[t.entries[it->second].name];
        t.entries.erase(t.entries.begin() + long(it->second));
        // Every entry after the erased one has moved down, so the places are rebuilt: of ids 128,
        // 129, 130, deleting 129 moves 130 from place 2 to 1.
        t.positions.clear();
        for (size_t i = 0; i < t.entries.size(); ++i)
            t.positions[t.entries[i].id] = i;
    }
    int16_t CountResources(CPResourceTypeKey key) override { return int16_t(fTypes[key].entries.size()); }
    uint32_t GetResourceSize(CPResourceTypeKey key, ResID id) override
    {
        return uint32_t(Find(fTypes[key], id).data.size());
    }
    uint32_t ReadResource(CPResourceTypeKey key, ResID id, CPDataFormat* outFormat, void* buffer,
                          uint32_t capacity) override
    {
        // Counted before the lookup, so a read that fails with kCPErrNotFound counts as well.
        ++fReads;
        const Entry& e = Find(fTypes[key], id);
        // A short buffer gets the beginning of the data: 10 bytes stored and a capacity of 4 copy
        // and return 4.
        uint32_t n = std::min<uint32_t>(capacity, uint32_t(e.data.size()));
        if (n)
            std::memcpy(buffer, e.data.data(), n);
        if (outFormat)
            *outFormat = fFormat;
        return n;
    }
    StringPtr GetResourceName(CPResourceTypeKey key, ResID id, StringPtr outName) override
    {
        ++fNameReads;
        return CPSetPString(outName, Find(fTypes[key], id).name);
    }
    ResID GetIdOfName(CPResourceTypeKey key, ConstStringPtr name) override
    {
        const Entry* e = FindName(fTypes[key], name);
        if (!e)
            CPThrowCode(kCPErrNotFound);
        return e->id;
    }
    // The 1-based index of a resource, 0 when there is none.
    int32_t IndexOfId(CPResourceTypeKey key, ResID id)
    {
        const TypeData& t = fTypes[key];
        auto it = t.positions.find(id);
        return it == t.positions.end() ? 0 : int32_t(it->second + 1);
    }
    ResID GetIdAtIndex(CPResourceTypeKey key, int32_t index) override
    {
        TypeData& t = fTypes[key];
        // Indexes run from 1 to the count. Anything else raises an error, whereas IndexOfId
        // answers 0 for an unknown id.
        if (index < 1 || size_t(index) > t.entries.size())
            CPThrowCode(kCPErrNotFound);
        return t.entries[size_t(index - 1)].id;
    }
    void WriteResourceData(CPResourceTypeKey key, ResID id, const CPDataFormat*, const void* data,
                           uint32_t count) override
    {
        Check(kWrite);
        Entry& e = Find(fTypes[key], id);
        e.data.clear();
        if (count)
            e.data.assign(static_cast<const char*>(data), count);
    }
    void SetResourceName(CPResourceTypeKey key, ResID id, ConstStringPtr name) override
    {
        Check(kRename);
        TypeData& t = fTypes[key];
        Entry& e = Find(t, id);
        // The old name is released before it is overwritten; renaming to the same name leaves its
        // count unchanged.
        --t.names[e.name];
        e.name.assign(CPPStringView(name));
        ++t.names[e.name];
    }

private:
    struct Entry {
        ResID id = 0;
        std::string name;
        std::string data;
    };
    struct TypeData {
        std::vector<Entry> entries;
        std::unordered_map<ResID, size_t> positions;
        std::unordered_map<std::string, int> names; // exact names and how many hold each
    };

    TypeData& Type(ResType type) { return fTypes[type]; }
    void Check(unsigned op)
    {
        if (fFailing & op)
            throw CPException(-192, 258, 4);
    }
    // The reference points into the entries vector, so adding or deleting a resource of that type
    // invalidates it.
    Entry& Find(TypeData& t, ResID id)
    {
        auto it = t.positions.find(id);
        if (it == t.positions.end())
            CPThrowCode(kCPErrNotFound);
        return t.entries[it->second];
    }
    // Exact mode asks the name counts first and scans only when some entry holds the name. Loose
    // mode has no such shortcut and compares entry by entry. With duplicates, the one added first
    // wins.
    const Entry* FindName(TypeData& t, ConstStringPtr name)
    {
        if (!fLoose) {
            auto it = t.names.find(std::string(CPPStringView(name)));
            if (it == t.names.end() || it->second == 0)
                return nullptr;
        }
        for (const Entry& e : t.entries) {
            if (fLoose) {
                Str255 a;
                CPSetPString(a, e.name);
                if (CPEqualPStrings(a, name, false))
                    return &e;
            } else if (e.name == CPPStringView(name)) {
                return &e;
            }
        }
        return nullptr;
    }

    CPDataFormat fFormat;
    unsigned fFailing = 0;
    bool fLoose = false;
    std::map<CPResourceTypeKey, TypeData> fTypes;
};
