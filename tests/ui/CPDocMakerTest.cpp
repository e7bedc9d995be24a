/*
 * Runs tab-separated scripts through the document maker and compares the calls recorded by a
 * graphic environment with coordinates worked out by hand. The fixture lays out a base folder on
 * disk with one file inside it, one beside it and a link between the two. Its tests build a
 * script, hand it to a maker and draw it through Draw, then read back the recorded texts, lines,
 * frames or files. The PDF files opened are kept apart from those drawn, so a refused file can be
 * shown not to have been read either.
 */
#include "tests/ui/CPRecordingGraphicEnv.h"
#include "tests/ui/CPTestPDFFiles.h"
#include "ui/CPDocMakerTable.h"
#include "ui/CPPDFOutput.h"

#include "core/CPDocVariablesProvider.h"
#include "core/CPException.h"
#include "core/CPFilePath.h"
#include "core/CPPString.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {
namespace fs = std::filesystem;

// Knows AMOUNT<n> for every row and records what it was asked.
class RowProvider : public CPDocVariablesProvider {
public:
    bool GetDocVariableValue(ConstStringPtr name, StringPtr value, int16_t) override
    {
        const std::string asked(CPPStringView(name));
        names.push_back(asked);
        // With a start of 0, rfind can match at the front alone, which makes this a prefix test. A
        // bare AMOUNT, six characters long, has no row number and is refused; AMOUNT3 answers v3.
        if (asked.rfind("AMOUNT", 0) != 0 || asked.size() == 6)
            return false;
        CPSetPString(value, "v" + asked.substr(6));
        return true;
    }
    std::vector<std::string> names;
};

class DocMaker : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp writes the chosen name over the X's, so the pattern has to be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/docmakerXXXXXX";
        base = mkdtemp(pattern);
        fs::create_directories(base / "pieces");
        // The stream is a temporary that closes at the end of the statement, so the bytes are
        // written out before copy_file reads them below.
        std::ofstream(base / "pieces" / "logo.pdf") << "%PDF-1.4";
        std::ofstream(base / "outside.pdf") << "%PDF-1.4";
        fs::create_directories(base / "root");
        // The link's own path lies inside root while its target does not, so a check of the path's
        // text alone would let it through.
        fs::create_symlink(base / "outside.pdf", base / "root" / "link.pdf");
        fs::copy_file(base / "pieces" / "logo.pdf", base / "root" / "logo.pdf");
        ASSERT_TRUE(CPUTF8PathToFileSpec((base / "root").string(), folder));
    }
    void TearDown() override { fs::remove_all(base); }

    // Runs the script as a printed page of rect {20, 20, 380, 580}.
    void Draw(CPDocMaker& maker, CPRecordingGraphicEnv& env)
    {
        // The env parameter hides the fixture's member of the same name, so a test can draw into
        // an environment of its own.
        CPPrintPage page(&env);
        // Rect runs top, left, bottom, right: this page spans 20 to 580 across and 20 to 380 down.
        maker.DrawPage(nullptr, &page, &env, Rect{20, 20, 380, 580});
    }

    fs::path base;
    CPFileSpec folder;
    CPPrintFormat format{nullptr};
    CPRecordingGraphicEnv env{Rect{20, 20, 380, 580}, true};
    // Every PDF the maker opens is 100 x 50; the files opened are counted.
    CPTestPDFFiles pdf;
};

std::vector<std::string> Texts(const CPRecordingGraphicEnv& env)
{
    std::vector<std::string> out;
    for (const auto& c : env.Only("text"))
        out.push_back(c.text);
    return out;
}
} // namespace

TEST(DocMakerColours, NamesAndThreeNumbers)
{
    struct Case {
        const char* text;
        bool answer;
        RGBColor colour;
    };
    // Each number is multiplied by 255: 255 gives 65025 and 128 gives 32640. A lone 128 fails and
    // leaves the colour as it was, but 4,5 fails after red has become 4 * 255 = 1020, so a caller
    // can't count on an unchanged colour after a false answer.
    const Case cases[] = {
        {"RED", true, {56683, 2242, 1698}},  {"red", true, {56683, 2242, 1698}}, {"255,128,0", true, {65025, 32640, 0}},
        {"LightGray", true, {52428, 52428, 52428}}, {"128", false, {1, 2, 3}},     {"4,5", false, {1020, 2, 3}},
    };
    for (const Case& c : cases) {
        // Three different starting values show which components the parser wrote.
        RGBColor colour{1, 2, 3};
        EXPECT_EQ(CPDocMakerParseColor(CPPString(c.text), colour), c.answer) << c.text;
        EXPECT_EQ(colour.red, c.colour.red) << c.text;
        EXPECT_EQ(colour.green, c.colour.green) << c.text;
        EXPECT_EQ(colour.blue, c.colour.blue) << c.text;
    }
}

TEST_F(DocMaker, TextPlacesItsBoxFromBothEdgesAndItsColour)
{
    // LEFT=100 gives x = 100, not 120, so it does not count from the page rectangle's left edge.
    // LEFT_R counts back from the right one: 580 - 50 = 530. The lower-case text line adds nothing
    // to the record, hence three texts from four lines.
    CPDocMakerScript script{"TEXT\tLEFT=100\tBOTTOM=70\tTEXT=Total\n"
                          "TEXT\tLEFT_R=50\tRIGHT=575\tBOTTOM=90\tTEXT=ab\tCOLOR=RED\n"
                          "TEXT\tLEFT=10\tRIGHT_R=5\tBOTTOM_B=30\tHJUSTIF=right\tTEXT=cd\tCOLOR=128\n"
                          "text\tLEFT=1\tTEXT=lower\n",
                          {}, false};
    CPDocMaker maker(nullptr, folder, &script, format, nullptr);
    Draw(maker, env);
    // Recorded text is five points wide per character, so cd ending at 575 starts at 565.
    const auto texts = env.Only("text");
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0].from, (CPContextPoint{100, 70}));
    EXPECT_EQ(texts[1].from, (CPContextPoint{530, 90}));
    EXPECT_EQ(texts[1].color.red, 56683);
    // Right justified against 580 - 5, the baseline at 380 - 30; no colour is black.
    EXPECT_EQ(texts[2].from, (CPContextPoint{565, 350}));
    EXPECT_EQ(texts[2].color.red, 0);
}

TEST_F(DocMaker, StylesAreFoundByNameAndReplacedAtTheirLevel)
{
    CPDocMakerScript script{"STYLE\tNAME=Big\tSIZE=20\tCOLOR=BLUE\n"
                          "STYLE\tNAME=BIG\tSIZE=24\tFACE=BI\tVAR=CHOSEN\n"
                          "TEXT\tSTYLE=<CHOSEN>\tLEFT=10\tBOTTOM=100\tTEXT=x\n"
                          "TEXT\tSTYLE=none\tLEFT=10\tBOTTOM=100\tTEXT=y\n",
                          {}, false};
    CPDocMaker maker(nullptr, folder, &script, format, nullptr);
    Draw(maker, env);
    Str255 definition;
    ASSERT_TRUE(maker.FindStyle(CPPString("big"), definition));
    // The second definition replaces the first as a whole: COLOR=BLUE is not merged in. NAME and
    // VAR are left out of what is stored.
    EXPECT_EQ(std::string(CPPStringView(definition)), "SIZE=24\tFACE=BI\t");
    uint16_t font;
    int16_t size, face;
    RGBColor colour;
    // font, size and face are passed in without a value, so ApplyStyle has to set them even where
    // the definition is silent, as it is here about the font.
    maker.ApplyStyle(definition, font, size, face, colour);
    EXPECT_EQ(font, 3);
    EXPECT_EQ(size, 24);
    EXPECT_EQ(face, 3);
    const auto texts = env.Only("text");
    ASSERT_EQ(texts.size(), 2u);
    // Size 24 style: the second text falls back to size 12.
    EXPECT_EQ(env.GetFontSize(), 12);
    EXPECT_EQ(env.GetFontNumber(), 0);
}

TEST_F(DocMaker, PageNumbersFollowNewPage)
{
    // Both pages come out of a single DrawPage call and are recorded in the same environment.
    CPDocMakerScript script{"TEXT\tLEFT=1\tBOTTOM=50\tTEXT=<NOPAGE>\nNEWPAGE\nTEXT\tLEFT=1\tBOTTOM=50\tTEXT=<NOPAGE>\n", {}, false};
    CPDocMaker maker(nullptr, folder, &script, format, nullptr);
    Draw(maker, env);
    EXPECT_EQ(Texts(env), (std::vector<std::string>{"1", "2"}));
}

TEST_F(DocMaker, DocTilesColumnByColumnWithinThePage)
{
    CPDocMakerScript script{"DOC\tFILE=logo.pdf\tHNBR=2\tVNBR=3\tHPOS=0\tVPOS=0\n"
                          "DOC\tFILE=logo.pdf\tHNBR=INF\tVNBR=1\tVPOS=300\n",
                          {}, false};
    CPDocMaker maker(nullptr, folder, &script, format, nullptr);
    Draw(maker, env);
    const auto tiles = env.Only("pdf file");
    ASSERT_EQ(tiles.size(), 6u + 6u);
    // A column is filled downwards before the next begins: y steps by the height of 50, then x by
    // the width of 100.
    const double expected[6][2] = {{20, 20}, {20, 70}, {20, 120}, {120, 20}, {120, 70}, {120, 170 - 50}};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(tiles[i].rect.x, expected[i][0]) << i;
        // The recorded y is one point below the tile's top, just as the table's frame is recorded
        // at 101 for TOP=100.
        EXPECT_EQ(tiles[i].rect.y, expected[i][1] + 1) << i;
    }
    // INF: as many columns as reach the right edge 580 from 20.
    EXPECT_EQ(tiles[11].rect.x, 520);
    // Twelve tiles but two openings: a file is opened once per DOC line and not once per tile.
    EXPECT_EQ(pdf.opened.size(), 2u);
}

TEST_F(DocMaker, FilesOutsideTheBaseFolderAreNeitherReadNorDrawn)
{
    // Each script tries another way out of the base folder, or names no file at all. The third
    // asks for logo.pdf, which root also holds, so dropping the bad folder and keeping the name
    // would be caught.
    const char* refused[] = {"DOC\tFILE=../outside.pdf\n",
                             "DOC\tFOLDER=..\tFILE=outside.pdf\n",
                             "DOC\tFOLDER=../pieces\tFILE=logo.pdf\n",
                             "DOC\tFOLDER=a::b\tFILE=logo.pdf\n",
                             "DOC\tFILE=link.pdf\n",
                             "DOC\tFILE=.\n",
                             "DOC\tFILE=<NOTHING>\n",
                             "PICT\tFILE=../outside.pdf\n"};
    for (const char* text : refused) {
        CPDocMakerScript script{text, {}, false};
        CPDocMaker maker(nullptr, folder, &script, format, nullptr);
        Draw(maker, env);
    }
    // The environment and the opened list gather over the whole loop, so a single draw or read by
    // one script is enough to fail here.
    EXPECT_TRUE(env.calls.empty());
    EXPECT_TRUE(pdf.opened.empty());
}

TEST_F(DocMaker, FullTableGivesTheRemainderToRemainingColumns)
{
    // The table is 500 wide, so B gets 500 - 100 - 150 = 250 and runs from 150 to 400. Columns are
    // matched whatever their case, and the unknown name none adds no column.
    CPDocMakerScript script{"COLUMN\tNAME=A\tWIDTH=100\tTITLE=Ref\n"
                          "COLUMN\tNAME=B\tWIDTH=REMAINING\tTITLE=Libelle\n"
                          "COLUMN\tNAME=C\tWIDTH=150\tTITLE=Montant\tCONTENT=<AMOUNT>\n"
                          "TABLE\tLEFT=50\tRIGHT=550\tTOP=100\tLINES=3\tLSEP=oui\tCOLUMN=a\tCOLUMN=B\tCOLUMN=c\tCOLUMN=none\n",
                          {}, false};
    RowProvider provider;
    CPDocMaker maker(nullptr, folder, &script, format, &provider);
    Draw(maker, env);
    std::vector<double> vertical, horizontal;
    for (const auto& line : env.Only("line"))
        (line.from.x == line.to.x ? vertical : horizontal).push_back(line.from.x == line.to.x ? line.from.x : line.from.y);
    EXPECT_EQ(vertical, (std::vector<double>{150, 400}));
    // Row rules at 140 and 160, then the header rule at 120.
    EXPECT_EQ(horizontal, (std::vector<double>{140, 160, 120}));
    const auto frame = env.Only("frame");
    ASSERT_EQ(frame.size(), 1u);
    // The header and three rows of 20 points run from 100 to 180; recorded from 101, that leaves a
    // height of 79.
    EXPECT_EQ(frame[0].rect, (CPContextRect{50, 101, 499, 79}));
    const auto texts = Texts(env);
    EXPECT_EQ(texts, (std::vector<std::string>{"Ref", "Libelle", "Montant", "v1", "v2", "v3"}));
    // Titles between x + 5 and x + w - 5, right justified: "Montant" ends at 550 - 5.
    EXPECT_EQ(env.Only("text")[2].from.x, 545 - 7 * 5);
    // Rows 1 to 3 were drawn, so the next one is 4.
    EXPECT_EQ(maker.GetNextRow(), 4);
}

TEST_F(DocMaker, ContinueCountsWithinADocumentAndStartsAgainInTheNext)
{
    CPDocMakerScript script{"COLUMN\tNAME=C\tWIDTH=150\tCONTENT=<AMOUNT>\n"
                          "TABLE\tFIRSTLINE=3\tLINES=2\tCOLUMN=C\n"
                          "NEWPAGE\n"
                          "TABLE\tFIRSTLINE=CONTINUE\tLINES=1\tCOLUMN=C\n",
                          {}, false};
    RowProvider provider;
    CPDocMaker maker(nullptr, folder, &script, format, &provider);
    Draw(maker, env);
    EXPECT_EQ(Texts(env), (std::vector<std::string>{"v3", "v4", "v5"}));
    // Rows 3 and 4 on the first page and 5 on the second leave 6 as the next.
    EXPECT_EQ(maker.GetNextRow(), 6);
    // A new run starts again at row 1, whatever the last one left.
    CPRecordingGraphicEnv next(Rect{20, 20, 380, 580}, true);
    CPDocMakerScript both{"COLUMN\tNAME=C\tWIDTH=150\tCONTENT=<AMOUNT>\nTABLE\tFIRSTLINE=CONTINUE\tLINES=1\tCOLUMN=C\n", {}, false};
    CPDocMaker fresh(nullptr, folder, &both, format, &provider);
    // The planted 40 proves that drawing resets the row; without it, a maker that merely starts at
    // 1 would pass too.
    fresh.SetNextRow(40);
    Draw(fresh, next);
    EXPECT_EQ(Texts(next), (std::vector<std::string>{"v1"}));
}
