/*
 * Checks how CPFilesPack reads a stored pack and how CPFileLocation keeps sub-locations inside
 * their place. MakePack runs a Python script that writes a four-item pack into a temporary folder,
 * and the tests open the result by its file spec. Items are numbered from 1 in table order (A 1, b
 * 2, c 3, d 4), and 0 as a parent means the top level. The last test goes through web addresses,
 * disk folders and pack items in turn.
 */
#include "storage/CPFilesPack.h"

#include "../core/CPFileTestSupport.h"
#include "core/CPException.h"
#include "storage/CPFileLocation.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// Writes a pack of the stored layout with Python's struct module: header,
// item data, then the item table (count, 296, items) in the byte order asked.
// Items: folder A (1) holding file b (2), then files c and d (1) of 600 bytes.
void MakePack(const CPTemporaryFolder& folder, const std::string& name, char order, int countOverride = -1,
              int lengthOverride = -1)
{
    // An item is 256+1+1+2+4+4+4+8+4+4+8 = 296 bytes, the size written after the count. With a
    // byte-order prefix struct adds no padding, so the x in the format supplies the byte after the
    // kind. Offsets count from the start of the file: A has no data, so A and b both get 8, c gets
    // 11 and d 611.
    std::string script = R"(import struct, sys
path, order, count_override, length_override = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4])
items = [(b'A', 1, 1, b'\0\0\0\0', b''), (b'b', 0, 2, b'TEXT', b'bee'),
         (b'c', 0, 1, b'TEXT', b'c' * 600), (b'd', 0, 1, b'TEXT', b'd' * 600)]
data, table = b'', b''
for name, kind, level, kind4, body in items:
    offset = 8 + len(data)
    data += body
    length = len(body) if length_override < 0 or name != b'd' else length_override
    table += struct.pack(order + '256sBxh4sIIQIIQ', bytes([len(name)]) + name, kind, level, kind4,
                         offset, length, 0, 0, 0, 0)
count = len(items) if count_override < 0 else count_override
pack = struct.pack(order + 'II', 1, 8 + len(data)) + data + struct.pack(order + 'II', count, 296) + table
open(path, 'wb').write(pack)
)";
    CPWriteTextFile(folder.Path() / "make_pack.py", script);
    // The order character is quoted because the shell would read a bare < or > as a redirection.
    std::string command = "python3 '" + (folder.Path() / "make_pack.py").string() + "' '" +
                          (folder.Path() / name).string() + "' '" + order + "' " + std::to_string(countOverride) +
                          " " + std::to_string(lengthOverride);
    ASSERT_EQ(std::system(command.c_str()), 0);
}

TEST(FilesPack, LooksUpItemsInBothByteOrders)
{
    CPTemporaryFolder folder;
    for (char order : {'<', '>'}) {
        std::string name = order == '<' ? "little.pack" : "big.pack";
        MakePack(folder, name, order);
        CPFilesPack pack(folder.Spec(name), 1);
        ASSERT_EQ(pack.CountItems(), 4) << order;
        int16_t index = 0, parent = -1;
        bool isFolder = false;
        // The top level holds A, c and d; b comes after A at level 2 and is found only with A as
        // its parent. Case does not count: a finds A, and B finds b.
        EXPECT_TRUE(pack.FindItem(0, CPPString("c"), index, isFolder));
        EXPECT_EQ(index, 3);
        EXPECT_FALSE(isFolder);
        EXPECT_FALSE(pack.FindItem(0, CPPString("b"), index, isFolder));
        ASSERT_TRUE(pack.FindItem(0, CPPString("a"), index, isFolder));
        EXPECT_TRUE(isFolder);
        int16_t a = index;
        ASSERT_TRUE(pack.FindItem(a, CPPString("B"), index, isFolder));
        EXPECT_EQ(index, 2);
        EXPECT_TRUE(pack.GetParentItem(index, parent));
        EXPECT_EQ(parent, a);
        EXPECT_FALSE(pack.FindItem(2, CPPString("x"), index, isFolder)); // b is no folder
        Str255 childName;
        // Children are counted within one level, so the second child here is c and not item 2,
        // which is b.
        ASSERT_TRUE(pack.GetNthChildName(0, 2, childName, isFolder));
        EXPECT_EQ(CPPStringView(childName), "c");
        Handle data = pack.FindAndLoadItem(a, CPPString("b"), index);
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(std::string(*data, CPGetHandleSize(data)), "bee");
    }
}

TEST(FilesPack, BudgetFreesOnlyReleasedData)
{
    CPTemporaryFolder folder;
    MakePack(folder, "p.pack", '<');
    {
        CPFilesPack pack(folder.Spec("p.pack"), 1);
        Handle c = pack.LoadItemData(3);
        ASSERT_NE(c, nullptr);
        pack.ReleaseItemData(3, c);
        // Loading d frees the released c, so 600 bytes stay counted and not 1200.
        ASSERT_NE(pack.LoadItemData(4), nullptr);
        EXPECT_EQ(pack.GetLoadedBytes(), 600u);
        // c was freed: loading it again reads it anew, over d which is in use.
        ASSERT_NE(pack.LoadItemData(3), nullptr);
        EXPECT_EQ(pack.GetLoadedBytes(), 1200u);
    }
    CPFilesPack pack(folder.Spec("p.pack"), 1);
    ASSERT_NE(pack.LoadItemData(3), nullptr);
    ASSERT_NE(pack.LoadItemData(4), nullptr);
    EXPECT_EQ(pack.GetLoadedBytes(), 1200u);
    EXPECT_EQ(pack.LoadItemData(1), nullptr); // a folder has no data
}

TEST(FilesPack, TablesAndItemsBeyondTheFileAreRefused)
{
    CPTemporaryFolder folder;
    MakePack(folder, "count.pack", '>', 100000);
    try {
        // A count of 100000 items of 296 bytes asks for 29,600,000 bytes, while the whole file has
        // 2403.
        CPFilesPack pack(folder.Spec("count.pack"), 1);
        ADD_FAILURE() << "a table count beyond the file was accepted";
    } catch (CPErrorCode code) {
        EXPECT_EQ(code, kCPErrBadArrayHeader);
    }
    // 0x7FFFFFF0 is 16 below 2^31, so adding d's offset of 611 would pass the top of a signed
    // 32-bit number. The pack itself still opens; the refusal comes when the item is loaded.
    MakePack(folder, "length.pack", '<', -1, 0x7FFFFFF0);
    CPFilesPack pack(folder.Spec("length.pack"), 1);
    EXPECT_EQ(pack.LoadItemData(4), nullptr);
    EXPECT_EQ(pack.GetLoadedBytes(), 0u);
}

TEST(FileLocation, SubLocationsStayInsideTheirPlace)
{
    CPFileLocation web(CPPString("https://example.org/scripts/"));
    Str255 sub;
    CPSetPString(sub, "b");
    EXPECT_EQ(CPPStringView(CPFileLocation(web, sub).GetAddress()), "https://example.org/scripts/b");
    // The slash becomes %2F, so the two dots stay part of one name below scripts/. The Mac Roman
    // byte 8E (é) is turned into UTF-8 C3 A9 before it is escaped.
    CPSetPString(sub, "../r\x8E" "sum\x8E?x=1 y");
    EXPECT_EQ(CPPStringView(CPFileLocation(web, sub).GetAddress()),
              "https://example.org/scripts/..%2Fr%C3%A9sum%C3%A9%3Fx%3D1%20y");
    EXPECT_FALSE(web.ItemExists(CPPString("b")));

    CPTemporaryFolder folder;
    CPWriteTextFile(folder.Path() / "scripts/taux.txt", "1");
    // This file does exist beside scripts, so the false answer for ../secret.txt below comes from
    // refusing the path and not from a missing file.
    CPWriteTextFile(folder.Path() / "secret.txt", "s");
    CPFileLocation scripts(CPFileLocation(folder.Spec()), CPPString("scripts"));
    EXPECT_EQ(scripts.GetKind(), kCPLocationFolder);
    CPFileSpec spec;
    EXPECT_TRUE(scripts.GetFileSpec(CPPString("taux.txt"), spec));
    EXPECT_TRUE(scripts.ItemExists(CPPString("taux.txt")));
    EXPECT_FALSE(scripts.ItemExists(CPPString("../secret.txt")));
    EXPECT_FALSE(scripts.GetFileSpec(CPPString(".."), spec));
    EXPECT_EQ(CPFileLocation(scripts, CPPString("..")).GetKind(), kCPLocationNone);

    // Pack items are looked up as files of a tree that mirrors the pack.
    MakePack(folder, "p.pack", '<');
    CPWriteTextFile(folder.Path() / "A/b", "bee");
    CPFilesPack pack(folder.Spec("p.pack"), 1);
    CPFileLocation a(CPFileLocation(&pack, 0), CPPString("A"));
    EXPECT_EQ(a.GetItem(), 1);
    EXPECT_TRUE(a.GetFileSpec(CPPString("b"), spec));
    EXPECT_EQ(CPFileSpecToUTF8Path(spec), (folder.Path() / "A/b").string());
    EXPECT_FALSE(CPFileLocation(&pack, 0).GetFileSpec(CPPString("c"), spec)); // no file c beside the pack
}

} // namespace
