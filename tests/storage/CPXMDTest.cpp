/*
 * Checks the XMD text format by writing a set of MODE records into a memory stream and reading the
 * text back into another set. WriteFile and ReadFile chain the library calls in the order a file
 * needs: header, resource block, then footer or final check. Most tests compare either the exact
 * text or the 98 raw record bytes, so a loss in either direction shows. The others hand the
 * readers short texts made by hand, to fix which lines, headers and truncated files are refused
 * and what a refused read leaves behind.
 */
#include "storage/CPXMD.h"

#include "../core/CPFileTestSupport.h"
#include "MemoryResourceStorage.h"
#include "ResourceSetTestSupport.h"
#include "TableRecordSchema.h"
#include "core/CPDataFormat.h"
#include "core/CPDate.h"
#include "storage/CPHandleStream.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace CPXMDTest {

namespace {

constexpr ResType kMode = CPFourCC("MODE");

std::string Contents(CPHandleStream& stream)
{
    Handle h = stream.GetHandle();
    CPHandleLock lock(h);
    return std::string(lock.GetPtr(), CPGetHandleSize(h));
}

// Replaces the stream's content and puts the marker back to the start, since the readers go on
// from wherever the marker stands.
void Load(CPHandleStream& stream, std::string_view bytes)
{
    stream.SetLength(0);
    stream.WriteBytes(bytes.data(), uint32_t(bytes.size()));
    stream.SetMarker(0, kCPFromStart);
}

// A MODE set with its storage and schema. The set holds the address of the storage and the schema
// is built on the set, so the members must stay in this order.
struct ModeSet {
    MemoryResourceStorage storage;
    CPResourceSet set{&storage, kMode, 98};
    TableRecordSchema schema{set, ModeFields()};

    // Builds a zeroed 98-byte record and lays the given bytes over it at their offsets. A patch
    // must end within byte 98: a longer one would lengthen the string, and AddResource would still
    // be told 98. The name goes in beside the record, not inside it.
    void Add(ResID id, const char* name, const std::vector<std::pair<int, std::string>>& bytes = {})
    {
        std::string record(98, '\0');
        for (const auto& [offset, text] : bytes)
            record.replace(size_t(offset), text.size(), text);
        Str255 n;
        CPSetPString(n, name);
        set.AddResource(id, n, record.data(), 98);
    }
};

// Writes a complete file with a fixed date, so that the text is the same on every run and can be
// compared byte for byte.
std::string WriteFile(ModeSet& modes, uint8_t charset)
{
    CPHandleStream stream;
    CPXMD_ExportHeader(stream, CPPString("QLM3"), CPPString("COMPTE"), CPPString("3"), charset,
                       CPMakeDate(14, 12, 2026));
    // The block sits one tab deep, inside the XMD element that the header opened. The writer must
    // hand the depth back unchanged, which is checked after the footer.
    int16_t depth = 1;
    CPWriteXMDResourceSet(stream, depth, kMode, modes.schema, charset, false);
    CPXMD_ExportFooter(stream, charset);
    EXPECT_EQ(depth, 1);
    return Contents(stream);
}

// Reads a whole file holding one MODE block into the set.
bool ReadFile(CPHandleStream& stream, ModeSet& modes, uint8_t& charset)
{
    Str255 creator, type, version, name, value;
    CPDate date = 0;
    if (!CPReadXMDHeader(stream, creator, type, version, charset, date))
        return false;
    bool isTag = false, isClose = false, end = false;
    // The block's opening tag is taken here, so the set reader starts at COUNT.
    if (!CPReadXMDToken(stream, charset, name, isTag, isClose, value, end) || CPPStringView(name) != "MODE")
        return false;
    // The end flag from the tag line is handed on to the set reader. The final check runs only if
    // the block was read, so a false result may come from either.
    return CPReadXMDResourceSet(stream, modes.schema, charset, end) && CPAcceptXMDContent(stream);
}

TEST(XMD, WorkedSampleIsWrittenByteForByteAndReadsBack)
{
    ModeSet modes;
    modes.Add(128, "Virement");
    // Each pair is a number of tabs and the text after them. The byte 8E is "é" in Mac Roman. The
    // literals are split after it where the next letter is a hex digit, as in "D\x8E" "bit",
    // because the escape would otherwise swallow the "b".
    std::vector<std::pair<int, std::string>> lines = {
        {0, "<XMD>"}, {1, "<HEADER>"}, {2, "<VERSION>1</VERSION>"}, {2, "<CHARSET>MAC</CHARSET>"},
        {2, "<CREATOR>QLM3</CREATOR>"}, {2, "<CONTENT_TYPE>COMPTE</CONTENT_TYPE>"},
        {2, "<CONTENT_VERS>3</CONTENT_VERS>"}, {2, "<DATE>14/12/26</DATE>"}, {1, "</HEADER>"}, {1, "<MODE>"},
        {2, "<COUNT>1</COUNT>"}, {2, "<RESOURCE>"}, {3, "<ID>128</ID>"}, {3, "<DATA>"}, {4, "<Nom>Virement</Nom>"},
        {4, "<Type>0</Type>"}, {4, "<Ch\x8Equier></Ch\x8Equier>"}, {4, "<Virement></Virement>"},
        {4, "<D\x8E" "bit>0</D\x8E" "bit>"}, {4, "<D\x8E" "bit/Date1>0</D\x8E" "bit/Date1>"},
        {4, "<D\x8E" "bit/Date2>0</D\x8E" "bit/Date2>"}, {4, "<Cr\x8E" "dit>0</Cr\x8E" "dit>"},
        {4, "<Cr\x8E" "dit/Date1>0</Cr\x8E" "dit/Date1>"}, {4, "<Cr\x8E" "dit/Date2>0</Cr\x8E" "dit/Date2>"},
        {4, "<No carte></No carte>"}, {4, "<Date d'expiration></Date d'expiration>"},
        {4, "<Titulaire carte></Titulaire carte>"}, {4, "<No d'appel carte></No d'appel carte>"},
        {4, "<Relev\x8E s\x8Epar\x8E>Non</Relev\x8E s\x8Epar\x8E>"}, {4, "<Couleur>0</Couleur>"},
        {3, "</DATA>"}, {2, "</RESOURCE>"}, {1, "</MODE>"}, {0, "</XMD>"},
    };
    std::string expected;
    // A pair such as {2, "<COUNT>1</COUNT>"} becomes two tabs, the text and a single CR.
    for (const auto& [tabs, text] : lines)
        expected += std::string(size_t(tabs), '\t') + text + "\r";
    std::string written = WriteFile(modes, kCPCharsetMacRoman);
    EXPECT_EQ(written, expected);

    // Into an empty set: the resource is added, named by its Nom element.
    ModeSet copy;
    CPHandleStream stream;
    Load(stream, written);
    uint8_t charset = 0;
    ASSERT_TRUE(ReadFile(stream, copy, charset));
    EXPECT_EQ(charset, kCPCharsetMacRoman);
    ASSERT_TRUE(copy.set.HasResource(128));
    EXPECT_EQ(NameOf(copy.set, 128), "Virement");
    // All 98 bytes must match, including those of fields that were written as empty or 0.
    EXPECT_EQ(copy.storage.Bytes(kMode, 128), modes.storage.Bytes(kMode, 128));
}

TEST(XMD, WindowsFormHasCrLfEndsAndTheSameTextAsTheMacForm)
{
    ModeSet modes;
    // Titulaire carte holds two lines; the relevé flag is set.
    modes.Add(128, "Carte bleue", {{50, std::string("\x09Rue\rVille", 10)}, {23, "\x01"}});
    std::string mac = WriteFile(modes, kCPCharsetMacRoman);
    std::string win = WriteFile(modes, kCPCharsetWindows);
    EXPECT_NE(mac.find("<Titulaire carte>Rue<CR>Ville</Titulaire carte>\r"), std::string::npos);
    EXPECT_NE(win.find("<Titulaire carte>Rue<CR><LF>Ville</Titulaire carte>\r\n"), std::string::npos);
    for (size_t i = 0; i < win.size(); ++i)
        if (win[i] == '\r') {
            // If the last character were a lone CR, win[i + 1] would be the string's terminating
            // null, so the test fails there instead of reading past the end.
            ASSERT_EQ(win[i + 1], '\n') << "at " << i;
        }

    CPTemporaryFolder folder;
    CPWriteTextFile(folder.Path() / "mac.xmd", mac);
    CPWriteTextFile(folder.Path() / "win.xmd", win);
    // An outside converter turns both files into UTF-8, so the charset tables of the code under
    // test are not checked against themselves. The && makes the command fail if either conversion
    // does. The test needs iconv on the machine.
    std::string command = "iconv -f MACINTOSH -t UTF-8 '" + (folder.Path() / "mac.xmd").string() + "' > '" +
                          (folder.Path() / "mac.txt").string() + "' && iconv -f WINDOWS-1252 -t UTF-8 '" +
                          (folder.Path() / "win.xmd").string() + "' > '" + (folder.Path() / "win.txt").string() +
                          "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::string macText = CPReadTextFile(folder.Path() / "mac.txt");
    std::string winText = CPReadTextFile(folder.Path() / "win.txt");
    EXPECT_NE(macText.find("<Relevé séparé>Oui</Relevé séparé>"), std::string::npos);
    // Apart from the charset's own name and the line breaks, the two texts agree.
    auto normalise = [](std::string text) {
        for (size_t at; (at = text.find("<LF>")) != std::string::npos;)
            text.erase(at, 4);
        std::erase(text, '\n');
        text.replace(text.find("<CHARSET>WIN"), 12, "<CHARSET>MAC");
        return text;
    };
    EXPECT_EQ(normalise(winText), macText);

    // The Windows file reads back with CR breaks and Mac Roman characters.
    ModeSet copy;
    CPHandleStream stream;
    Load(stream, win);
    uint8_t charset = 0;
    ASSERT_TRUE(ReadFile(stream, copy, charset));
    EXPECT_EQ(charset, kCPCharsetWindows);
    // The break inside "Titulaire carte" was written as <CR><LF> but must be a single CR in the
    // record again, or the length byte and the bytes after it would differ.
    EXPECT_EQ(copy.storage.Bytes(kMode, 128), modes.storage.Bytes(kMode, 128));
}

TEST(XMD, TokenReaderTakesValuesAsWrittenAndRefusesMalformedLines)
{
    // The cases fix the limits of a line. The closing tag that counts is the one that ends the
    // line, so "a<b</V> c" is a legal value. An LF before the tag is skipped, as it is the rest of
    // a CR LF. Anything between the last ">" and the CR is refused, even a blank, and so is a
    // value of 600 characters, which a Str255 cannot hold: it is not cut.
    struct Case {
        std::string line;
        bool ok;
        bool isTag;
        std::string name;
        std::string value;
    } cases[] = {
        {"\t\t<V>a<TAB>b</V>\r", true, false, "V", "a\tb"},
        {"<V>x<CR><LF>y</V>\r", true, false, "V", "x\r\ny"},
        {"<V>a<b</V> c</V>\r", true, false, "V", "a<b</V> c"},
        {"<ID></ID>\r", true, false, "ID", ""},
        {"\n<DATA>\r", true, true, "DATA", ""},
        {"<DATA>\r", true, true, "DATA", ""},
        {"<DATA> \r", false, false, "", ""},
        {"</DATA>x\r", false, false, "", ""},
        {"<V>unfinished\r", false, false, "", ""},
        {"V</V>\r", false, false, "", ""},
        {"<V>" + std::string(600, 'x') + "</V>\r", false, false, "", ""},
    };
    for (const Case& c : cases) {
        CPHandleStream stream;
        Load(stream, c.line);
        Str255 name, value;
        bool isTag = false, isClose = false, end = false;
        bool ok = CPReadXMDToken(stream, kCPCharsetMacRoman, name, isTag, isClose, value, end);
        ASSERT_EQ(ok, c.ok) << c.line;
        // After a refusal the outputs are not compared, so the empty name and value in those cases
        // are mere fillers.
        if (!ok)
            continue;
        EXPECT_EQ(isTag, c.isTag) << c.line;
        EXPECT_EQ(CPPStringView(name), c.name) << c.line;
        EXPECT_EQ(CPPStringView(value), c.value) << c.line;
        // The line is all the stream holds, so reading it must also report the end.
        EXPECT_TRUE(end);
    }

    // "<TAB>" typed as five characters is written unchanged and reads as a TAB.
    CPHandleStream stream;
    CPWriteXMDElement(stream, 2, CPPString("V"), CPPString("a<TAB>b"), kCPCharsetMacRoman);
    EXPECT_EQ(Contents(stream), "\t\t<V>a<TAB>b</V>\r");
}

TEST(XMD, HeaderVersionAndCharset)
{
    auto header = [](const std::string& elements) { return "<XMD>\r\t<HEADER>\r" + elements + "\t</HEADER>\r"; };
    // VERSION and CHARSET may both be missing, and the charset is then Mac Roman. Version 3 is
    // refused, tag names are case-sensitive here, and a file that stops before its HEADER is no
    // header.
    struct Case {
        std::string text;
        bool ok;
        uint8_t charset;
    } cases[] = {
        {header("<CREATOR>QLM3</CREATOR>\r"), true, kCPCharsetMacRoman},
        {header("<VERSION>1</VERSION>\r<CHARSET>WIN</CHARSET>\r"), true, kCPCharsetWindows},
        {header("<VERSION>3</VERSION>\r"), false, 0},
        {header("<CHARSET>UTF8</CHARSET>\r"), true, kCPCharsetUTF8},
        {"<xmd>\r<HEADER>\r</HEADER>\r", false, 0},
        {"<XMD>\r", false, 0},
    };
    for (const Case& c : cases) {
        CPHandleStream stream;
        Load(stream, c.text);
        Str255 creator, type, version;
        uint8_t charset = 0;
        CPDate date = 1;
        ASSERT_EQ(CPReadXMDHeader(stream, creator, type, version, charset, date), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(charset, c.charset) << c.text;
        }
    }

    // A UTF-8 file: "é" is two bytes in the file and one Mac Roman byte read back.
    CPHandleStream stream;
    // No date is passed here, yet the header must carry one: the date read back below is checked
    // to be other than 0.
    CPXMD_ExportHeader(stream, CPPString("QLM5"), CPPString("SYNCHRO"), CPPString("2"), kCPCharsetUTF8);
    CPWriteXMDElement(stream, 1, CPPString("NOM"), CPPString("Caf\x8E"), kCPCharsetUTF8);
    CPXMD_ExportFooter(stream, kCPCharsetUTF8);
    EXPECT_NE(Contents(stream).find("<NOM>Caf\xC3\xA9</NOM>\r"), std::string::npos);
    stream.SetMarker(0, kCPFromStart);
    Str255 creator, type, version, name, value;
    uint8_t charset = 0;
    CPDate date = 0;
    ASSERT_TRUE(CPReadXMDHeader(stream, creator, type, version, charset, date));
    EXPECT_EQ(charset, kCPCharsetUTF8);
    EXPECT_EQ(CPPStringView(creator), "QLM5");
    EXPECT_NE(date, 0u);
    bool isTag = false, isClose = false, end = false;
    ASSERT_TRUE(CPReadXMDToken(stream, charset, name, isTag, isClose, value, end));
    EXPECT_EQ(CPPStringView(value), "Caf\x8E");
    EXPECT_TRUE(CPAcceptXMDContent(stream));
}

TEST(XMD, TruncatedFilesAreRefusedAndCountDoesNotOutrunTheStream)
{
    ModeSet modes;
    modes.Add(128, "Virement");
    modes.Add(129, "Pr\x8El\x8Ev" "ement");
    std::string whole = WriteFile(modes, kCPCharsetMacRoman);
    CPHandleStream stream;
    Load(stream, whole);
    EXPECT_TRUE(CPAcceptXMDContent(stream));
    // The last 7 bytes are "</XMD>" and its CR, so this file lacks just its closing line.
    Load(stream, whole.substr(0, whole.size() - 7));
    EXPECT_FALSE(CPAcceptXMDContent(stream));

    // COUNT claims a million resources in a file that ends after the first.
    std::string cut = whole.substr(0, whole.find("\t\t<RESOURCE>", whole.find("</RESOURCE>")));
    cut.replace(cut.find("<COUNT>2</COUNT>"), 16, "<COUNT>1000000</COUNT>");
    Load(stream, cut);
    ModeSet copy;
    uint8_t charset = 0;
    EXPECT_FALSE(ReadFile(stream, copy, charset));
    // The first resource stays in the set although the read failed: resources are stored as they
    // are read and are not taken back. A caller that needs all or nothing must see to that itself.
    EXPECT_EQ(copy.set.CountResources(), 1);
    // The reader stopped because the text ran out, not because it had counted to a million.
    EXPECT_EQ(stream.GetMarker(), stream.GetLength());
}

TEST(XMD, DataElementsInAnyOrderUpdateAnExistingResource)
{
    ModeSet modes;
    modes.Add(130, "Esp\x8E" "ces", {{22, "\x02"}});
    // The elements come in another order than the writer's, with uneven tabs, and one of them is
    // unknown to the schema. The block has no Nom and nothing for byte 22, so both must keep their
    // old values.
    std::string block = "\t\t<COUNT>1</COUNT>\r\t\t<RESOURCE>\r\t\t\t<ID>130</ID>\r\t\t\t<DATA>\r"
                        "<Couleur>7</Couleur>\r<Inconnu>1</Inconnu>\r\t\t\t\t\t<No carte>4970</No carte>\r"
                        "\t\t\t</DATA>\r\t\t</RESOURCE>\r";
    CPHandleStream stream;
    Load(stream, block);
    bool end = false;
    ASSERT_TRUE(CPReadXMDResourceSet(stream, modes.schema, kCPCharsetMacRoman, end));
    std::string bytes = modes.storage.Bytes(kMode, 130);
    EXPECT_EQ(bytes[8], 7);
    EXPECT_EQ(bytes[22], 2);
    // A length byte of 4 and the four digits, 5 bytes from offset 24.
    EXPECT_EQ(bytes.substr(24, 5), "\x04" "4970");
    EXPECT_EQ(NameOf(modes.set, 130), "Esp\x8E" "ces");
}

} // namespace

} // namespace CPXMDTest
