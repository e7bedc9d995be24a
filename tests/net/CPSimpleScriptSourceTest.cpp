// The script source: files, files-pack items counted per source, names that
// would leave their folder, and downloads from the local HTTPS stub.
#include "net/CPSimpleScriptSource.h"

#include "core/CPException.h"
#include "storage/CPFileLocation.h"
#include "storage/CPFilesPack.h"
#include "tests/app/QLMHttpsStub.h"
#include "tests/core/CPFileTestSupport.h"

#include <cstdlib>

namespace CPSimpleScriptSourceTest {

namespace {

std::string ReadAll(CPSimpleScriptSource& source)
{
    CPStream* stream = source.GetStream();
    if (!stream)
        return "<none>";
    std::string text(stream->GetLength(), '\0');
    // The stream may stand anywhere after an earlier read, so reading starts again from the
    // beginning.
    stream->SetMarker(0, kCPFromStart);
    if (!text.empty())
        stream->ReadBytes(text.data(), uint32_t(text.size()));
    return text;
}

// A pack of one folder "s" (item 1) holding the script "run" (item 2) of
// 700 bytes, little-endian.
void MakePack(const CPTemporaryFolder& folder)
{
    // The file is an 8-byte head with the place of the table, the data, then the table: its count,
    // its entry size of 296 and the entries. Data starts at offset 8, so "run" lies at 8 with 700
    // bytes and the table follows at 708. The '<' switches off alignment, so the 'x' pads by hand;
    // changing the entry format means changing 296 too.
    const std::string script = R"(import struct, sys
items = [(b's', 1, 1, b'\0\0\0\0', b''), (b'run', 0, 2, b'TEXT', b'r' * 700)]
data, table = b'', b''
for name, kind, level, kind4, body in items:
    offset = 8 + len(data)
    data += body
    table += struct.pack('<256sBxh4sIIQIIQ', bytes([len(name)]) + name, kind, level, kind4, offset, len(body),
                         0, 0, 0, 0)
open(sys.argv[1], 'wb').write(struct.pack('<II', 1, 8 + len(data)) + data + struct.pack('<II', 2, 296) + table)
)";
    CPWriteTextFile(folder.Path() / "make.py", script);
    // The single quotes keep paths with spaces in one piece. The command needs python3 on the
    // search path.
    const std::string command =
        "python3 '" + (folder.Path() / "make.py").string() + "' '" + (folder.Path() / "s.pack").string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
}

TEST(CPSimpleScriptSourceTest, FilesAndPackItems)
{
    CPTemporaryFolder folder;
    CPWriteTextFile(folder.Path() / "a.txt", "SCRIPT");
    CPSimpleScriptSource byFolder(folder.Spec(), CPPString("a.txt"));
    EXPECT_EQ(byFolder.GetKind(), kCPScriptFile);
    EXPECT_EQ(ReadAll(byFolder), "SCRIPT");
    EXPECT_THROW(CPSimpleScriptSource(folder.Spec("missing.txt")), CPException);
    // An empty location does not raise; the source simply has no stream. A missing file, as above,
    // does raise.
    CPSimpleScriptSource none{CPFileLocation(), CPPString("a.txt")};
    EXPECT_EQ(none.GetStream(), nullptr);

    MakePack(folder);
    CPFilesPack pack(folder.Spec("s.pack"), 1);
    {
        // Two sources on the item: the pack keeps its data while either holds it.
        CPSimpleScriptSource first(pack, 2);
        {
            // Finds the item by name within folder item 1 and arrives at the same item 2 that the
            // first source took by its number.
            CPSimpleScriptSource second{CPFileLocation(&pack, 1), CPPString("run")};
            EXPECT_EQ(second.GetItemIndex(), 2);
            EXPECT_EQ(ReadAll(second), std::string(700, 'r'));
            // Asks for far more than the 700 bytes loaded, and still nothing is released while a
            // source holds the item.
            pack.FreeMemory(100000);
            EXPECT_EQ(pack.GetLoadedBytes(), 700u);
        }
        // The second source is gone, but the first still counts, so the data stays and can be read
        // again.
        pack.FreeMemory(100000);
        EXPECT_EQ(pack.GetLoadedBytes(), 700u);
        EXPECT_EQ(ReadAll(first), std::string(700, 'r'));
    }
    // Both sources have ended, so the same request now releases the data.
    pack.FreeMemory(100000);
    EXPECT_EQ(pack.GetLoadedBytes(), 0u);

    // A name the folder lacks gives item 0 and an empty stream, neither an exception nor a null
    // stream.
    CPSimpleScriptSource absent(pack, 1, CPPString("other"));
    EXPECT_EQ(absent.GetItemIndex(), 0);
    EXPECT_EQ(ReadAll(absent), "");
}

TEST(CPSimpleScriptSourceTest, NamesThatLeaveTheirFolderAreRefused)
{
    CPTemporaryFolder folder;
    CPWriteTextFile(folder.Path() / "ok.txt", "x");
    // Covers a step up, an absolute path, a backslash, a zero byte and a climb hidden in the
    // middle. The length 7 keeps the zero in the fourth name; cut there, it would name the file
    // that exists.
    for (const std::string& name : std::vector<std::string>{"../ok.txt", "/etc/passwd", "a\\b", std::string("ok.txt\0", 7), "x/../../y"}) {
        Str255 text;
        // Takes the length from the std::string, so the zero byte reaches the constructor.
        CPSetPString(text, name);
        EXPECT_THROW(CPSimpleScriptSource(folder.Spec(), text), CPException) << name;
        // The extra parentheses keep the macro from splitting its argument at the comma within the
        // braces.
        EXPECT_THROW((CPSimpleScriptSource{CPFileLocation(folder.Spec()), text}), CPException) << name;
    }
}

class CPSimpleScriptSourceWebTest : public qlm_stub::QLMHttpsStub {};

TEST_F(CPSimpleScriptSourceWebTest, DownloadsRaiseOnFailure)
{
    const std::string head = Base() + "index.php?query=";
    // Fills the address to 250 bytes. Joining the name leaves room for 5 more within 255, so
    // "bcdefghijk" shrinks to "bcdef", and the reply is filed under that shortened name.
    std::string base = head + std::string(250 - head.size(), 'a');
    SetReply(std::string(250 - head.size(), 'a') + "bcdef", "LONG SCRIPT");
    CPSimpleScriptSource joined{CPPString(base.c_str()), CPPString("bcdefghijk"), CA()};
    EXPECT_EQ(CPPStringView(joined.GetURL()), base + "bcdef");
    EXPECT_EQ(ReadAll(joined), "LONG SCRIPT");

    SetReply("cours", "GET quotes");
    CPSimpleScriptSource located{CPFileLocation(CPPString(head.c_str())), CPPString("cours"), CA()};
    // A location made from an address gives a source of the URL kind, without the caller saying
    // so.
    EXPECT_EQ(located.GetKind(), kCPScriptURL);
    EXPECT_EQ(ReadAll(located), "GET quotes");

    // A source raises for an error status, whereas a web session hands it on as an answer. The
    // next line covers a server that cannot be reached.
    EXPECT_THROW(CPSimpleScriptSource(CPPString((Base() + "missing/script").c_str()), CA()), CPException);
    EXPECT_THROW(CPSimpleScriptSource(CPPString("https://127.0.0.1:1/none"), CA()), CPException);
}

} // namespace

} // namespace CPSimpleScriptSourceTest
