#include "app/QLMDocMakerFilesPack.h"

#include "storage/CPFilesPack.h"
#include "tests/core/CPFileTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {
// A pack of the stored layout, little-endian: folder "Modèles" (1) holding
// folder "Images" (2) holding the picture "logo.pict" (3) and a folder
// "vide" (4); beside them at the top the file "Images" (5) and "logo.pict" (6).
void MakePack(const CPTemporaryFolder& folder, const std::string& name)
{
    const std::string script = R"(import struct, sys
frame = b'\0\0' + struct.pack('>hhhh', 10, 20, 60, 120) + b'rest'
items = [(b'Mod\x8fles', 1, 1, b''), (b'Images', 1, 2, b''), (b'logo.pict', 0, 3, frame), (b'vide', 1, 3, b''),
         (b'Images', 0, 1, b'file'), (b'logo.pict', 0, 1, b'top')]
data, table = b'', b''
for item, kind, level, body in items:
    table += struct.pack('<256sBxh4sIIQIIQ', bytes([len(item)]) + item, kind, level, b'PICT', 8 + len(data),
                         len(body), 0, 0, 0, 0)
    data += body
open(sys.argv[1], 'wb').write(struct.pack('<II', 1, 8 + len(data)) + data + struct.pack('<II', len(items), 296)
                              + table)
)";
    CPWriteTextFile(folder.Path() / "make_pack.py", script);
    const std::string command =
        "python3 '" + (folder.Path() / "make_pack.py").string() + "' '" + (folder.Path() / name).string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
}
} // namespace

TEST(DocMakerFilesPack, FindsEntriesFolderByFolderBelowItsBase)
{
    CPTemporaryFolder folder;
    MakePack(folder, "modeles.pack");
    CPFilesPack pack(folder.Spec("modeles.pack"), 64);
    ASSERT_EQ(pack.CountItems(), 6);

    QLMDocMakerFilesPack top(pack, 0);
    std::string data;
    // UTF-8 components reach the pack's Mac Roman names.
    ASSERT_TRUE(top.ReadEntry({"Modèles", "Images"}, "logo.pict", data));
    ASSERT_EQ(data.size(), 14u);
    EXPECT_EQ(data.substr(10), "rest");
    EXPECT_EQ(uint8_t(data[3]), 10);
    ASSERT_TRUE(top.ReadEntry({}, "logo.pict", data));
    EXPECT_EQ(data, "top");
    // The data is the pack's again once read.
    EXPECT_EQ(pack.GetLoadedBytes(), 17u);

    struct Refused {
        std::vector<std::string> folders;
        std::string name;
    };
    for (const Refused& r : {Refused{{"Images"}, "logo.pict"},             // a file is no folder
                             Refused{{"Modèles", "Images"}, "vide"},       // a folder is no entry
                             Refused{{"Modèles"}, "logo.pict"},            // not at that level
                             Refused{{"Modèles", "Images"}, "absent"},
                             Refused{{"Modèles", "Images"}, ""}}) {
        data = "unchanged";
        EXPECT_FALSE(top.ReadEntry(r.folders, r.name, data)) << r.name;
        EXPECT_EQ(data, "unchanged");
    }

    // A base inside the pack: names are looked for under it only.
    QLMDocMakerFilesPack images(pack, 2);
    ASSERT_TRUE(images.ReadEntry({}, "logo.pict", data));
    EXPECT_EQ(data.size(), 14u);
    EXPECT_FALSE(images.ReadEntry({"Modèles"}, "logo.pict", data));
}
