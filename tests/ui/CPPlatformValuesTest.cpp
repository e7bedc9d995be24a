/*
 * Pins the conversions between platform values and portable ones (texts, handles, dates, colour
 * components, font numbers) and the reading of members from a zip archive. Most checks compare a
 * function's answer with a worked value. The font clash test also depends on shared state: it
 * installs its own platform services and family list, fills the font table with CPPreloadFonts,
 * and puts default services back at the end.
 */
#include "core/CPPString.h"
#include "core/CPPlatformUtils.h"
#include "core/CPZip.h"
#include "tests/core/CPFileTestSupport.h"
#include "tests/ui/CPRecordingPeers.h"
#include "ui/CPPlatformValues.h"

#include <gtest/gtest.h>

namespace {

std::string ToPString(std::string_view utf8)
{
    // The view points into this local buffer, so the text is copied into a string before
    // returning.
    Str255 out;
    return std::string(CPPStringView(CPPlatformToPString(utf8, out)));
}

TEST(PlatformTexts, AreCutAt254BytesAndKeepWhatMacRomanLacksAsQuestionMarks)
{
    // The limit counts Mac Roman bytes. The second text below has 301 UTF-8 bytes, and cutting
    // those at 254 would leave 253 characters.
    EXPECT_EQ(ToPString(std::string(300, 'x')).size(), 254u);
    // Two-byte UTF-8 characters are one Mac Roman byte each.
    EXPECT_EQ(ToPString(std::string(300, 'x').replace(0, 1, "é")).size(), 254u);
    EXPECT_EQ(ToPString("ł"), "?");
    EXPECT_EQ(ToPString("Zł 5"), "Z? 5");
    EXPECT_EQ(ToPString("é"), "\x8E");
    EXPECT_EQ(ToPString(""), "");
    EXPECT_EQ(CPFourCharCodeToPlatform(CPFourCC("TEXT")), "TEXT");
    // Each byte becomes the code point of the same value: 0x80 gives U+0080, where Mac Roman would
    // give Ä. The literal is split because B would otherwise be read as part of the hex escape.
    EXPECT_EQ(CPFourCharCodeToPlatform(0x41A94280), "A\xC2\xA9" "B\xC2\x80");
}

TEST(PlatformTexts, HandlesCarryTheWholeText)
{
    CPStackHandle handle(CPPlatformToHandle("Évian\rLigne 2"));
    // É is one byte in Mac Roman, so 5 + 1 + 7 = 13, against 14 in UTF-8.
    ASSERT_EQ(CPGetHandleSize(handle.GetHandle()), 13u);
    EXPECT_EQ((*handle.GetHandle())[0], '\x83');
    EXPECT_EQ(CPHandleToPlatform(handle.GetHandle()), "Évian\rLigne 2");
    EXPECT_EQ(CPHandleToPlatform(nullptr), "");
}

TEST(PlatformDates, ShareTheEpochsAndSaturate)
{
    struct Case {
        double platform;
        CPDate date;
    };
    // Platform seconds count from 1970 and CPDate from 1904, 2082844800 seconds earlier. The last
    // case lands on 4294967295, the largest 32-bit value; one second more must stay there instead
    // of wrapping to 0.
    const Case cases[] = {
        {0, 2082844800u},
        {-2082844800.0, 0},
        {-315619200.0, 1767225600u}, // 1960-01-01, before 1970
        {2212122495.0, 0xFFFFFFFFu}, // 2040-02-06 06:28:15
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CPDateFromPlatform(c.platform), c.date) << c.platform;
        EXPECT_EQ(CPDateToPlatform(c.date), c.platform) << c.date;
    }
    EXPECT_EQ(CPDateFromPlatform(2212122496.0), 0xFFFFFFFFu);
    EXPECT_EQ(CPDateFromPlatform(1e12), 0xFFFFFFFFu);
    EXPECT_EQ(CPDateFromPlatform(-2082844801.0), 0u);
    // Truncated towards zero.
    EXPECT_EQ(CPDateFromPlatform(0.9), 2082844800u);
}

TEST(PlatformColours, ScaleBy65536)
{
    EXPECT_EQ(CPColorComponentToPlatform(65535), 65535 / 65536.0);
    // 1.0 would scale to 65536, one too many for 16 bits, so it is held at 65535.
    EXPECT_EQ(CPColorComponentFromPlatform(1.0), 65535);
    EXPECT_EQ(CPColorComponentFromPlatform(65535 / 65536.0), 65535);
    EXPECT_EQ(CPColorComponentFromPlatform(0.5), 32768);
    EXPECT_EQ(CPColorComponentFromPlatform(-0.2), 0);
}

TEST(FontNumbers, FixedOnesAndComputedOnes)
{
    struct Case {
        const char* name;
        uint16_t id;
    };
    const Case cases[] = {
        {"System", 0}, {"Geneva", 3}, {"Arial", 5}, {"Helvetica", 2558}, {"", 0},
        // Digits and punctuation are summed as they are.
        {"DejaVu Sans", 0x4BC3}, {"Noto Sans Mono", 0x4EDB},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CPFontIDWithName(c.name), c.id) << c.name;
}

// Keeps a reference, so the vector has to outlive the services object.
struct LogLines : CPPlatformServices {
    explicit LogLines(std::vector<std::string>& lines) : fLines(lines) {}
    void Log(std::string_view line) override { fLines.emplace_back(line); }
    std::vector<std::string>& fLines;
};

TEST(FontNumbers, TheLaterFamilyWinsAClashAndItIsLoggedOnce)
{
    std::vector<std::string> lines;
    CPSetPlatformServices(std::make_unique<LogLines>(lines));
    CPRecordingFactory factory;
    // Letters count without their case: "Aa" and "aA" give the same number.
    factory.families = {"Helvetica", "Aa", "aA"};
    CPPreloadFonts();
    EXPECT_EQ(CPFontIDWithName("Aa"), CPFontIDWithName("aA"));
    EXPECT_EQ(CPFontName(CPFontIDWithName("Aa")), "aA");
    EXPECT_EQ(CPFontName(2558), "Helvetica");
    EXPECT_EQ(CPFontName(3), "Geneva");
    EXPECT_EQ(CPFontName(4242), "");
    EXPECT_EQ(CPFontID("Helvetica"), 2558);
    // An unknown name gives 0, the number System also has.
    EXPECT_EQ(CPFontID("Absent"), 0);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "Font ID " + std::to_string(CPFontIDWithName("Aa")) + " for name aA already exists with font : Aa");
    // Puts default services back while the vector that LogLines refers to still exists.
    CPSetPlatformServices(std::make_unique<CPPlatformServices>());
}

TEST(ZipMembers, AreReadWholeByTheirExactName)
{
    CPTemporaryFolder folder;
    std::filesystem::create_directories(folder.Path() / "src");
    CPWriteTextFile(folder.Path() / "src" / "cours.xml", "<cours devise=\"USD\"/>");
    // A second XML member, so that *.xml would match more than one name if it were taken as a
    // pattern.
    CPWriteTextFile(folder.Path() / "src" / "autre.xml", "<autre/>");
    std::filesystem::create_directories(folder.Path() / "out");
    Str255 name;
    CPSetPString(name, "cours.zip");
    ASSERT_TRUE(CPZipFiles(folder.Spec("src"), folder.Spec("out"), name));
    const CPFileSpec archive = folder.Spec("out/cours.zip");

    std::vector<uint8_t> bytes;
    ASSERT_TRUE(CPExtractFileDataFromZip(archive, "cours.xml", bytes));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "<cours devise=\"USD\"/>");
    // A name is never taken as a pattern or an option of the tool.
    EXPECT_FALSE(CPExtractFileDataFromZip(archive, "*.xml", bytes));
    EXPECT_FALSE(CPExtractFileDataFromZip(archive, "-l", bytes));
    EXPECT_FALSE(CPExtractFileDataFromZip(archive, "absent.xml", bytes));
    EXPECT_FALSE(CPExtractFileDataFromZip(folder.Spec("out/none.zip"), "cours.xml", bytes));
}

} // namespace
