// The dialog-resource source generator over item lists, windows and
// controls laid out as the platform publishes them.
#include "core/CPPString.h"
#include "records/tools/QLMDialogSourceGenerator.h"
#include "storage/CPHandleStream.h"
#include "core/CPHandle.h"
#include "tests/core/CPFileTestSupport.h"
#include "tests/core/CPTestAlerts.h"
#include "tests/storage/MemoryResourceStorage.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

using Bytes = std::vector<unsigned char>;

// High byte first, whatever the byte order of the machine. The cast to unsigned makes negative
// values split cleanly: -1 gives FF FF, and 300 gives 01 2C.
void Short(Bytes& b, int16_t v)
{
    b.push_back(uint8_t(uint16_t(v) >> 8));
    b.push_back(uint8_t(v));
}

void Rect(Bytes& b, int16_t top, int16_t left, int16_t bottom, int16_t right)
{
    for (int16_t v : {top, left, bottom, right})
        Short(b, v);
}

struct Item {
    uint8_t type;
    int16_t top, left, bottom, right;
    std::string text;      // text items
    // Written only for types 7, 32 and 64, whose data is a resource ID in place of the text.
    int16_t resource = 0;  // controls
};

// The stored count is one less than the number of items: 6 stands for seven, 0 for one and -1 for
// none. It is passed separately and not derived from items, so a test has to keep the two in step.
Bytes ItemList(int16_t storedCount, const std::vector<Item>& items)
{
    Bytes b;
    Short(b, storedCount);
    for (const Item& item : items) {
        b.insert(b.end(), 4, 0);
        Rect(b, item.top, item.left, item.bottom, item.right);
        b.push_back(item.type);
        Bytes data(item.text.begin(), item.text.end());
        if (item.type == 7 || item.type == 32 || item.type == 64) {
            data.clear();
            Short(data, item.resource);
        }
        // The length byte gives the real size; the fill byte after odd data is not counted. "Nom"
        // is stored as 3, its three letters and a 0, so the next item starts at an even offset.
        b.push_back(uint8_t(data.size()));
        b.insert(b.end(), data.begin(), data.end());
        if (data.size() & 1)
            b.push_back(0);
    }
    return b;
}

Bytes Control(int16_t top, int16_t left, int16_t bottom, int16_t right, int16_t procId, const std::string& title)
{
    Bytes b;
    Rect(b, top, left, bottom, right);
    // The rectangle takes 8 bytes; zeros fill up to offset 16, where procId belongs. The second
    // resize leads to offset 22 for the title's length byte, with the title right behind it.
    b.resize(16, 0);
    Short(b, procId);
    b.resize(22, 0);
    b.push_back(uint8_t(title.size()));
    b.insert(b.end(), title.begin(), title.end());
    return b;
}

struct GeneratorTest : ::testing::Test {
    MemoryResourceStorage storage;
    CPRecordingPresenter alerts;

    void Add(ResType type, ResID id, const char* name, const Bytes& data)
    {
        const CPPString n(name);
        storage.AddResource(storage.OpenTypeKey(type), id, nullptr, n.GetPtr(), data.data(), uint32_t(data.size()), nullptr);
    }
    std::string Generate()
    {
        CPHandleStream memory(true, true);
        WriteDialogDefinitions(storage, memory);
        // Keeps the block in place while its bytes are copied into the string. The length is taken
        // from the stream, not from a terminating zero.
        CPHandleLock lock(memory.GetHandle());
        return std::string(lock.GetPtr(), memory.GetLength());
    }
    static std::vector<std::string> Lines(const std::string& text)
    {
        std::vector<std::string> lines;
        size_t start = 0;
        // Empty lines are kept as empty strings. After the last CR LF, start must equal the size
        // of the text; anything left over is a line without its end and fails the check below.
        for (size_t at; (at = text.find("\r\n", start)) != std::string::npos; start = at + 2)
            lines.push_back(text.substr(start, at - start));
        EXPECT_EQ(start, text.size()) << "every line ends with CR LF";
        return lines;
    }
};

TEST_F(GeneratorTest, NoItemListsGiveTheHeadLinesOnly)
{
    const auto lines = Lines(Generate());
    // The later tests rely on these nine lines: their own output starts at index 9.
    ASSERT_EQ(lines.size(), 9u);
    EXPECT_EQ(lines[0], "#include \"QLMCocoaDialogs.h\"");
    EXPECT_EQ(lines[1], "");
    EXPECT_EQ(lines[2].rfind("#define begin_dialog(n,c,l,w,t,h)", 0), 0u);
    EXPECT_EQ(lines[3].rfind("#define add_dialog_item(i,n,p,l,w,t,h)", 0), 0u);
    EXPECT_EQ(lines[4].rfind("#define end_dialog()", 0), 0u);
    EXPECT_EQ(lines[5], "");
    EXPECT_EQ(lines[6], "");
    EXPECT_EQ(lines[7], "\tswitch (theDialogID)");
    EXPECT_EQ(lines[8], "\t{");
}

TEST_F(GeneratorTest, ItemsByKindWithTheirFrames)
{
    Bytes window;
    // Stored as top, left, bottom, right but written as left, width, top, height: 40, 20, 240, 420
    // becomes 20, 400, 40, 200. Item frames are converted the same way.
    Rect(window, 40, 20, 240, 420);
    Add(CPFourCC("DLOG"), 128, "Pr\216f\216rences", window);
    Add(CPFourCC("CNTL"), 300, "", Control(5, 6, 25, 106, 0, "Valider"));
    // The two controls differ in procId: with 1008 item 4 comes out as a pop-up, while the one
    // with 0 comes out as a button in list 129.
    Add(CPFourCC("CNTL"), 301, "", Control(30, 6, 50, 106, 1008, "Mode"));
    Add(CPFourCC("DITL"), 128, "liste",
        ItemList(6, {{4, 10, 20, 30, 100, "OK"},
                     {4, 10, 120, 30, 200, "Annuler"},
                     {8, 40, 20, 56, 200, "Nom"}, // odd length: a fill byte follows
                     {7, 1, 1, 2, 2, "", 301},
                     {7, 1, 1, 2, 2, "", 999},    // no such control
                     {16, 0, 0, 0, 0, "vide"},    // an empty rectangle
                     {0, 60, 20, 80, 120, ""}}));
    // No DLOG has this ID, so the title is the name of the item list and the frame falls back to
    // 0, 300, 0, 400. List 128 has a window, and that window's name wins over "liste".
    Add(CPFourCC("DITL"), 129, "Sans fen\220tre", ItemList(0, {{7, 1, 1, 2, 2, "", 300}}));
    Add(CPFourCC("DITL"), 130, "Vide", ItemList(-1, {}));

    const auto lines = Lines(Generate());
    // The first item, when it is a button, becomes the default button; the second stays a plain
    // one. Items 5 and 6 keep their numbers with an empty kind, so the numbering of the items
    // after them is not disturbed.
    const std::vector<std::string> expected = {
        "\t\tcase 128 :",
        "\t\t\treturn begin_dialog(\"Pr\216f\216rences\", 7, 20, 400, 40, 200)",
        "\t\t\t\t\t\tadd_dialog_item(1, \"OK\", kItemTypeDefaultButton, 20, 80, 10, 20)",
        "\t\t\t\t\t\tadd_dialog_item(2, \"Annuler\", kItemTypeButton, 120, 80, 10, 20)",
        "\t\t\t\t\t\tadd_dialog_item(3, \"Nom\", kItemTypeStaticText, 20, 180, 40, 16)",
        "\t\t\t\t\t\tadd_dialog_item(4, \"Mode\", kItemTypePopUpItem, 6, 100, 30, 20)",
        "\t\t\t\t\t\tadd_dialog_item(5, \"\", , 1, 1, 1, 1)",
        "\t\t\t\t\t\tadd_dialog_item(6, \"\", , 0, 0, 0, 0)",
        "\t\t\t\t\t\tadd_dialog_item(7, \"\", kItemTypeUserItem, 20, 100, 60, 20)",
        "\t\t\t\t\t\tend_dialog()",
        "\t\tcase 129 :",
        "\t\t\treturn begin_dialog(\"Sans fen\220tre\", 1, 0, 300, 0, 400)",
        "\t\t\t\t\t\tadd_dialog_item(1, \"Valider\", kItemTypeDefaultButton, 6, 100, 5, 20)",
        "\t\t\t\t\t\tend_dialog()",
        "\t\tcase 130 :",
        "\t\t\treturn begin_dialog(\"Vide\", 0, 0, 300, 0, 400)",
        "\t\t\t\t\t\tend_dialog()",
    };
    ASSERT_EQ(lines.size(), 9 + expected.size());
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 9, lines.end()), expected);
    // A missing control or an empty rectangle is not worth an alert; only an unknown type is, as
    // the next test shows.
    EXPECT_TRUE(alerts.shown.empty());
}

TEST_F(GeneratorTest, AnUnknownItemTypeEndsItsListWithAnAlert)
{
    // Type 3 is the unknown one. "Trois" after it is not written, yet the list is still closed and
    // the following list comes out whole.
    Add(CPFourCC("DITL"), 200, "a", ItemList(2, {{4, 1, 1, 9, 9, "Un"}, {3, 1, 1, 9, 9, "?"}, {4, 1, 1, 9, 9, "Trois"}}));
    Add(CPFourCC("DITL"), 201, "b", ItemList(0, {{5, 1, 1, 9, 9, "Case"}}));
    const auto lines = Lines(Generate());
    // Two lists of four lines: the case, begin_dialog, one item and end_dialog. The closing lines
    // are therefore at 9 + 3 and 9 + 7.
    ASSERT_EQ(lines.size(), 9u + 8u);
    EXPECT_EQ(lines[11], "\t\t\t\t\t\tadd_dialog_item(1, \"Un\", kItemTypeDefaultButton, 1, 8, 1, 8)");
    EXPECT_EQ(lines[12], "\t\t\t\t\t\tend_dialog()");
    EXPECT_EQ(lines[16], "\t\t\t\t\t\tend_dialog()");
    EXPECT_EQ(alerts.shown, std::vector<std::string>{"Type de DialogItem inconnu !"});
}

// With its macros stubbed and wrapped in a function, the source compiles.
TEST_F(GeneratorTest, TheSourceCompiles)
{
    Bytes window;
    Rect(window, 0, 0, 100, 200);
    Add(CPFourCC("DLOG"), 5, "Fen\220tre", window);
    Add(CPFourCC("DITL"), 5, "x", ItemList(1, {{4, 1, 1, 9, 9, "OK"}, {32, 0, 0, 0, 0, ""}}));
    std::string source = Generate();
    const size_t switchAt = source.find("\tswitch");
    // Drops the include and the real macros, so that the stubs below take their place and no
    // project header is needed.
    source = source.substr(switchAt);
    CPTemporaryFolder folder;
    std::ofstream out(folder.Path() / "dialogs.cpp", std::ios::binary);
    // The stubs turn a whole dialog into one expression: begin_dialog opens a call of D, the items
    // add +0 to its last argument, and end_dialog closes it with the semicolon. The generated text
    // leaves its switch open, hence the brace added after it.
    out << "struct D { D(...) {} };\n"
           "#define begin_dialog(n,c,l,w,t,h) D(n,c,l,w,t,h, 0\n"
           "#define add_dialog_item(i,n,p,l,w,t,h) +0\n"
           "#define end_dialog() );\n"
           "enum { kItemTypeDefaultButton = 1, kItemTypeIcon = 9 };\n"
           "D Dialog(int theDialogID) {\n"
        << source << "\t}\n\treturn D();\n}\n";
    // Flushes the file before the compiler reads it.
    out.close();
    // Needs g++ on the search path. Only the syntax is checked, so no output file is left; the
    // quotes allow for spaces in the folder's path.
    const std::string command = "g++ -fsyntax-only -x c++ \"" + (folder.Path() / "dialogs.cpp").string() + "\"";
    EXPECT_EQ(std::system(command.c_str()), 0) << source;
}

TEST(DialogItemKindName, NamesOfTheKinds)
{
    EXPECT_STREQ(QLMDialogItemKindName(1), "kItemTypeDefaultButton");
    EXPECT_STREQ(QLMDialogItemKindName(21), "kItemTypePasswordText");
    // Kinds without a name give an empty string and not a null pointer, which EXPECT_STREQ would
    // tell apart.
    for (int16_t kind : {0, 17, 19, 22})
        EXPECT_STREQ(QLMDialogItemKindName(kind), "");
}

} // namespace
