/*
 * Checks a storage that keeps typed, numbered resources in a byte stream, looking both at what its
 * calls return and at the bytes they leave behind. Most cases run it over an in-memory handle
 * stream, so the raw bytes can be inspected while the storage is open, and a second storage can be
 * built on the same stream to show that what it needs was really written. Some helpers read header
 * words and index entries directly, while others go through the public calls. Refusals are
 * compared as error codes, with 0 standing for no exception.
 */
#include "storage/CPStreamResourceStorage.h"

#include "../core/CPFileTestSupport.h"
#include "core/CPException.h"
#include "core/CPPString.h"
#include "storage/CPFileStream.h"
#include "storage/CPHandleStream.h"
#include "storage/CPResourceSet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>

namespace CPStreamResourceStorageTest {

namespace {

constexpr ResType kType = CPFourCC("TEST");

std::string Contents(CPHandleStream& stream)
{
    Handle h = stream.GetHandle();
    CPHandleLock lock(h);
    return std::string(lock.GetPtr(), CPGetHandleSize(h));
}

uint32_t Word(const std::string& bytes, size_t at)
{
    // Copying the four bytes works at any alignment and gives the value in the host's byte order.
    // Nothing checks the offset here, so the caller must know that at + 4 does not exceed the
    // size.
    uint32_t v = 0;
    std::memcpy(&v, bytes.data() + at, 4);
    return v;
}

CPStreamResIndex EntryOf(CPStreamResourceStorage& storage, ResType type, ResID id)
{
    const auto& index = storage.GetIndex();
    // Items are numbered from 1 to GetCount() inclusive, and the first match wins. This matters
    // when looking for type 0 and id 0, which mark a free block, because several entries may
    // match.
    for (uint32_t i = 1; i <= index.GetCount(); ++i) {
        CPStreamResIndex e;
        index.GetItem(i, e);
        if (e.type == type && e.id == id)
            return e;
    }
    // The failure is recorded but does not stop the test, so the caller goes on with a zeroed
    // entry.
    ADD_FAILURE() << "no entry " << id;
    return {};
}

std::string Read(CPStreamResourceStorage& storage, ResID id)
{
    // The size is asked for first, so a missing id throws here, before anything is read.
    std::string out(storage.GetResourceSize(kType, id), '\0');
    storage.ReadResource(kType, id, nullptr, out.data(), uint32_t(out.size()));
    return out;
}

// Returns the code that body throws, or 0 if it finishes. An exception of another type passes
// through and fails the test by itself.
int16_t CodeOf(const std::function<void()>& body)
{
    try {
        body();
    } catch (CPErrorCode code) {
        return code;
    }
    return 0;
}

TEST(StreamResourceStorage, NewFileAndFirstResourceHaveTheDocumentedLayout)
{
    CPHandleStream stream;
    {
        CPStreamResourceStorage storage(stream);
        std::string bytes = Contents(stream);
        // This has to stop the test on a mismatch, because the words read below reach up to byte
        // 20.
        ASSERT_EQ(bytes.size(), 20u);
        EXPECT_EQ(Word(bytes, 0), 1u);
        EXPECT_EQ(Word(bytes, 8), 28u);
        EXPECT_EQ(Word(bytes, 12), 0u);
        EXPECT_EQ(Word(bytes, 16), 132u);

        storage.AddResource(kType, 128, nullptr, CPPString("Loyer"), "0123456789", 10);
        bytes = Contents(stream);
        // One index entry takes 132 bytes, which moves the start of the data from 28 to 160. The
        // ten data bytes then end the file at 170.
        EXPECT_EQ(bytes.size(), 170u);
        EXPECT_EQ(Word(bytes, 8), 160u);
        EXPECT_EQ(Word(bytes, 12), 1u);
        EXPECT_EQ(Word(bytes, 20), kCPStreamResMarker);
        uint32_t begin = EntryOf(storage, kType, 128).begin;
        EXPECT_EQ(begin, 160u);
        EXPECT_EQ(bytes.substr(160), "0123456789");
    }
    CPStreamResourceStorage reopened(stream);
    EXPECT_EQ(Read(reopened, 128), "0123456789");
    Str255 name;
    EXPECT_EQ(CPPStringView(reopened.GetResourceName(kType, 128, name)), "Loyer");
}

TEST(StreamResourceStorage, FreedBlocksAreReusedAndGrowingLeavesTheOldBlockFree)
{
    CPHandleStream stream;
    CPStreamResourceStorage storage(stream);
    std::string fifty(50, 'a'), forty(40, 'b');
    storage.AddResource(kType, 1, nullptr, CPPString("a"), fifty.data(), 50);
    storage.AddResource(kType, 2, nullptr, CPPString("c"), "cc", 2);
    storage.DeleteResource(kType, 1);
    // The 40 bytes go into the 50-byte block that resource 1 left. The entry keeps both numbers:
    // blockSize stays 50 while size becomes 40.
    storage.AddResource(kType, 3, nullptr, CPPString("b"), forty.data(), 40);
    CPStreamResIndex reused = EntryOf(storage, kType, 3);
    // The fields are copied into plain variables first, because the entry is packed and EXPECT_EQ
    // binds its arguments by reference.
    uint32_t blockSize = reused.blockSize, size = reused.size;
    EXPECT_EQ(blockSize, 50u);
    EXPECT_EQ(size, 40u);
    EXPECT_EQ(Read(storage, 3), forty);

    std::string grown(30, 'g');
    // Thirty bytes do not fit the 2-byte block of resource 2, so its data moves and the old block
    // stays in the index as a free entry of size 2.
    storage.WriteResourceData(kType, 2, nullptr, grown.data(), 30);
    CPStreamResIndex freed = EntryOf(storage, 0, 0);
    uint32_t freedSize = freed.size;
    EXPECT_EQ(freedSize, 2u);
    EXPECT_EQ(Read(storage, 2), grown);
    EXPECT_EQ(Read(storage, 3), forty);

    // Growing into a free block trades the two blocks (the packed entries'
    // fields are moved by value: this ran under the alignment check).
    storage.DeleteResource(kType, 3);
    // Finds the largest free block, which the next write is sized to fill. Free entries are the
    // ones with type 0.
    uint32_t largest = 0;
    for (uint32_t i = 1; i <= storage.GetIndex().GetCount(); ++i) {
        CPStreamResIndex e;
        storage.GetIndex().GetItem(i, e);
        if (e.type == 0)
            largest = std::max(largest, uint32_t(e.blockSize));
    }
    const CPStreamResIndex before = EntryOf(storage, kType, 2);
    // The write below has largest - 1 bytes. This condition makes that more than the present block
    // holds, so the resource cannot simply stay where it is.
    ASSERT_GT(largest, uint32_t(before.blockSize) + 1);
    // One byte less than the block keeps size and blockSize different, so a mix-up of the two
    // would show.
    std::string longer(largest - 1, 'h');
    storage.WriteResourceData(kType, 2, nullptr, longer.data(), uint32_t(longer.size()));
    const CPStreamResIndex after = EntryOf(storage, kType, 2);
    EXPECT_EQ(uint32_t(after.blockSize), largest);
    EXPECT_EQ(uint32_t(after.size), largest - 1);
    EXPECT_EQ(Read(storage, 2), longer);
    bool oldBlockFree = false;
    for (uint32_t i = 1; i <= storage.GetIndex().GetCount(); ++i) {
        CPStreamResIndex e;
        storage.GetIndex().GetItem(i, e);
        oldBlockFree = oldBlockFree || (e.type == 0 && e.begin == before.begin && e.blockSize == before.blockSize);
    }
    EXPECT_TRUE(oldBlockFree);
}

TEST(StreamResourceStorage, NamesCompareLooselyAndIdZeroHasNoName)
{
    CPHandleStream stream;
    CPStreamResourceStorage storage(stream);
    Str255 releve;
    CPSetPString(releve, "Relev\x8E"); // "Relevé" in Mac Roman
    storage.AddResource(kType, 5, nullptr, releve, "x", 1);
    EXPECT_TRUE(storage.HasNamedResource(kType, CPPString("releve")));
    EXPECT_EQ(storage.GetIdOfName(kType, CPPString("RELEVE")), 5);
    EXPECT_FALSE(storage.HasNamedResource(kType, CPPString("relev")));
    Str255 name;
    // The buffer starts with text so that the check below proves an empty name was written into
    // it.
    CPSetPString(name, "junk");
    EXPECT_EQ(storage.GetResourceName(kType, 0, name)[0], 0);
    EXPECT_EQ(CodeOf([&] { storage.GetResourceSize(kType, 6); }), kCPErrNotFound);
    // The name is empty by now, so the refusal comes from the id 5 being taken, not from a name
    // that matches.
    EXPECT_EQ(CodeOf([&] { storage.AddResource(kType, 5, nullptr, name, "y", 1); }), kCPErrAlreadyExists);
}

TEST(StreamResourceStorage, EmptyResourcesDoNotStopTheIndexRewrite)
{
    CPHandleStream stream;
    CPStreamResourceStorage storage(stream);
    storage.AddResource(kType, 1, nullptr, CPPString("a"), nullptr, 0);
    storage.AddResource(kType, 2, nullptr, CPPString("b"), nullptr, 0);
    // Data beside empty blocks placed above the end of the file.
    storage.AddResource(kType, 3, nullptr, CPPString("c"), "0123456789", 10);
    storage.AddResource(kType, 4, nullptr, CPPString("d"), nullptr, 0);
    EXPECT_EQ(storage.CountResources(kType), 4);
    EXPECT_EQ(Read(storage, 3), "0123456789");
    EXPECT_EQ(Read(storage, 1), "");
    // Four entries of 132 bytes after the first 28 bytes need 556 bytes, so data starting any
    // lower would overlap the index.
    EXPECT_GE(storage.GetDataOffset(), 12u + 16 + 132 * 4);

    CPStreamResourceStorage reopened(stream);
    EXPECT_EQ(Read(reopened, 3), "0123456789");
}

TEST(StreamResourceStorage, NewerVersionIsRefusedAndLeftUnchangedOnDisk)
{
    CPTemporaryFolder folder;
    std::string bytes(20, '\0');
    // Byte 0 is the low byte of the version word, here 2 instead of 1. Byte 16 holds the entry
    // size of 132, so the version is the only thing to object to.
    bytes[0] = 2;
    bytes[16] = char(132);
    CPWriteTextFile(folder.Path() / "v2.res", bytes);
    CPFileStream file(folder.Spec("v2.res"));
    // The file is opened for writing too, so the unchanged bytes at the end show restraint by the
    // storage and not a lack of permission.
    file.Open(kCPReadWritePermission);
    EXPECT_EQ(CodeOf([&] { CPStreamResourceStorage storage(file); }), kCPErrVersionTooNew);
    file.Close();
    EXPECT_EQ(CPReadTextFile(folder.Path() / "v2.res"), bytes);
}

TEST(StreamResourceStorage, HeaderOrIndexThatDoesNotFitIsRefused)
{
    auto header = [](uint32_t count) {
        std::string b(20, '\0');
        b[0] = 1;
        std::memcpy(b.data() + 12, &count, 4);
        b[16] = char(132);
        return b;
    };
    CPStreamResIndex entry;
    std::memset(&entry, 0, sizeof(entry));
    entry.type = kType;
    entry.id = 1;
    // The file is 20 + 132 = 152 bytes long, so data starting at 152 with 100 bytes would need a
    // file of 252.
    entry.begin = 152;
    entry.size = 100;
    entry.blockSize = 100;
    std::string pastEnd = header(1) + std::string(reinterpret_cast<const char*>(&entry), 132);
    // The first case gives its length explicitly because the bytes contain zeros. The second
    // claims 1000 entries, or 132000 bytes of index, in a file of 20 bytes.
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"header cut short", std::string("\x01\0\0\0\0\0\0\0\x1c\0\0\0\0\0", 14)},
        {"count beyond the file", header(1000)},
        {"entry data beyond the file", pastEnd},
    };
    for (const Case& c : cases) {
        CPHandleStream stream;
        stream.WriteBytes(c.bytes.data(), uint32_t(c.bytes.size()));
        EXPECT_EQ(CodeOf([&] { CPStreamResourceStorage storage(stream); }), kCPErrBadArrayHeader) << c.what;
        EXPECT_EQ(Contents(stream), c.bytes) << c.what;
    }
}

TEST(StreamResourceStorage, ServesAResourceSet)
{
    CPHandleStream stream;
    CPStreamResourceStorage storage(stream);
    // The set holds a pointer to the storage, so it is declared after it and destroyed before it.
    CPResourceSet set(&storage, kType, 4);
    ResID a = set.NewUniqueId();
    Str255 name;
    CPSetPString(name, "Loyer");
    // The first resource is stored before the second id is requested, so the new id has to differ
    // from one that is in use.
    set.AddResource(a, name, "abcd", 4);
    ResID b = set.NewUniqueId();
    EXPECT_NE(a, b);
    EXPECT_NE(b, 0);
    CPSetPString(name, "EDF");
    set.AddResource(b, name, "efgh", 4);
    set.DeleteResource(a);
    EXPECT_EQ(set.CountResources(), 1);
    char buffer[4];
    set.ReadResource(b, buffer, 4);
    EXPECT_EQ(std::string(buffer, 4), "efgh");
}

} // namespace

} // namespace CPStreamResourceStorageTest
