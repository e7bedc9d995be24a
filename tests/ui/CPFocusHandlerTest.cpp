/*
 * Exercises drag and drop through subclasses that keep their data in memory. The drop answers the
 * flavour queries from a list, and the tests check which file types the inherited methods find and
 * what they write to a stream. The drag source records what it is given, which shows how a
 * handle's bytes and flags arrive.
 */
#include "tests/core/CPTestStream.h"
#include "ui/CPFocusHandler.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>

namespace {

// A drop whose item carries the given flavours; a size of 0 cannot be read.
class Drop : public CPDroppable {
public:
    struct Flavor {
        OSType type;
        std::string data;
        // When false, the flavour is still listed by its type but asking for its size fails.
        bool sizeKnown = true;
    };
    std::vector<Flavor> flavors;

    uint16_t CountFlavors(CPDragRef, CPDragItemRef) override { return uint16_t(flavors.size()); }
    bool GetFlavorType(CPDragRef, CPDragItemRef, uint16_t index, OSType& type) override
    {
        // Flavours are numbered from 1, so 0 is refused before the subtraction below can wrap
        // round.
        if (index < 1 || index > flavors.size())
            return false;
        type = flavors[index - 1].type;
        return true;
    }
    bool GetFlavorDataSize(CPDragRef, CPDragItemRef, OSType type, uint32_t& size) override
    {
        const Flavor* f = Find(type);
        if (!f || !f->sizeKnown)
            return false;
        size = uint32_t(f->data.size());
        return true;
    }
    bool GetFlavorData(CPDragRef, CPDragItemRef, OSType type, uint32_t size, void* buffer) override
    {
        const Flavor* f = Find(type);
        // Fewer bytes than the flavour holds may be asked for; more are refused, which keeps the
        // copy inside the string.
        if (!f || size > f->data.size())
            return false;
        std::memcpy(buffer, f->data.data(), size);
        return true;
    }

private:
    // The first flavour of a type wins. The pointer holds until the list changes.
    const Flavor* Find(OSType type) const
    {
        for (const Flavor& f : flavors)
            if (f.type == type)
                return &f;
        return nullptr;
    }
};

std::string FileDescription(const char* type, const char* creator)
{
    // The type fills bytes 0 to 3 and the creator bytes 4 to 7; the rest stays zero.
    std::string bytes(kCPFileFlavorSize, '\0');
    std::memcpy(bytes.data(), type, 4);
    std::memcpy(bytes.data() + 4, creator, 4);
    return bytes;
}

TEST(Drops, FindTheFileFlavourAmongOthers)
{
    Drop drop;
    drop.flavors = {{CPFourCC("TEXT"), "Relevé"}, {CPFourCC("hfs "), FileDescription("CPT3", "QLMT")}};
    OSType creator = 0;
    OSType type = 0;
    ASSERT_TRUE(drop.GetDroppedFileTypes(nullptr, 1, creator, type));
    EXPECT_EQ(type, CPFourCC("CPT3"));
    EXPECT_EQ(creator, CPFourCC("QLMT"));
    // This takes away the file flavour, the last in the list, and leaves text alone.
    drop.flavors.pop_back();
    EXPECT_FALSE(drop.GetDroppedFileTypes(nullptr, 1, creator, type));
    drop.flavors.clear();
    EXPECT_FALSE(drop.GetDroppedFileTypes(nullptr, 1, creator, type));
}

TEST(Drops, AFlavourIsWrittenToAStreamOnlyWhenItCanBeRead)
{
    Drop drop;
    drop.flavors = {{CPFourCC("TEXT"), "abc"}, {CPFourCC("PICT"), "xyz", false}};
    CPTestStream stream;
    EXPECT_FALSE(drop.ReadFlavorToStream(nullptr, 1, CPFourCC("PICT"), stream));
    // A failed read must not leave part of the data in the stream.
    EXPECT_EQ(stream.GetLength(), 0u);
    EXPECT_TRUE(drop.ReadFlavorToStream(nullptr, 1, CPFourCC("TEXT"), stream));
    EXPECT_EQ(std::string(stream.Bytes().begin(), stream.Bytes().end()), "abc");
}

TEST(Drags, DataFromAHandleKeepsTheHandlesState)
{
    struct Source : CPDraggable {
        void AddDragData(CPDragRef, CPDragItemRef, OSType flavor, uint32_t size, const void* data,
                         uint32_t flags) override
        {
            added = {flavor, std::string(static_cast<const char*>(data), size), flags};
        }
        struct {
            OSType flavor = 0;
            std::string data;
            uint32_t flags = 0;
        } added;
    } source;
    // The length counts bytes and not letters: the accented letter takes two in UTF-8, which makes
    // 8.
    CPStackHandle text("Libellé", 8);
    source.AddDragDataFromHandle(nullptr, 1, CPFourCC("TEXT"), text.GetHandle(), 0x1234);
    EXPECT_EQ(source.added.data, std::string("Libellé", 8));
    // Of the 0x1234 passed in, just the low byte reaches AddDragData.
    EXPECT_EQ(source.added.flags, 0x34u);
    EXPECT_FALSE(CPIsHandleLocked(text.GetHandle()));
    // Starting from true shows that BeginDrag itself sets the answer to false.
    bool started = true;
    source.BeginDrag(CPEventRecord{}, nullptr, Point{3, 4}, 0x0200, started);
    EXPECT_FALSE(started);
    EXPECT_EQ(source.GetDragStart(), (Point{3, 4}));
}

} // namespace
