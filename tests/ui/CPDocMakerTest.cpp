#include "tests/ui/CPRecordingGraphicEnv.h"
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

// Every PDF the maker opens is 100 x 50; the files opened are counted.
class FakeDocument : public CPPDFDocument {
public:
    int16_t GetPageCount() const override { return 1; }
    bool GetMediaBox(int16_t, CPContextRect& box) const override
    {
        box = CPContextRect{0, 0, 100, 50};
        return true;
    }
};

class FakePDFService : public CPPDFService {
public:
    FakePDFService() : fPrevious(CPSetPDFService(this)) {}
    ~FakePDFService() override { CPSetPDFService(fPrevious); }
    std::unique_ptr<CPPDFOutput> CreateFile(const CPFileSpec&, const CPContextRect&, const Rect&) override
    {
        return nullptr;
    }
    std::unique_ptr<CPPDFOutput> CreateInMemory(const CPContextRect&, const Rect&) override { return nullptr; }
    std::unique_ptr<CPPDFDocument> OpenData(const std::string&) override { return nullptr; }
    std::unique_ptr<CPPDFDocument> OpenFile(const CPFileSpec& file) override
    {
        opened.push_back(CPFileSpecToUTF8Path(file));
        return std::make_unique<FakeDocument>();
    }
    std::vector<std::string> opened;

private:
    CPPDFService* fPrevious;
};

// Knows AMOUNT<n> for every row and records what it was asked.
class RowProvider : public CPDocVariablesProvider {
public:
    bool GetDocVariableValue(ConstStringPtr name, StringPtr value, int16_t) override
    {
        const std::string asked(CPPStringView(name));
        names.push_back(asked);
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
        char pattern[] = "/tmp/docmakerXXXXXX";
        base = mkdtemp(pattern);
        fs::create_directories(base / "pieces");
        std::ofstream(base / "pieces" / "logo.pdf") << "%PDF-1.4";
        std::ofstream(base / "outside.pdf") << "%PDF-1.4";
        fs::create_directories(base / "root");
        fs::create_symlink(base / "outside.pdf", base / "root" / "link.pdf");
        fs::copy_file(base / "pieces" / "logo.pdf", base / "root" / "logo.pdf");
        ASSERT_TRUE(CPUTF8PathToFileSpec((base / "root").string(), folder));
    }
    void TearDown() override { fs::remove_all(base); }

    // Runs the script as a printed page of rect {20, 20, 380, 580}.
    void Draw(CPDocMaker& maker, CPRecordingGraphicEnv& env)
    {
        CPPrintPage page(&env);
        maker.DrawPage(nullptr, &page, &env, Rect{20, 20, 380, 580});
    }

    fs::path base;
    CPFileSpec folder;
    CPPrintFormat format{nullptr};
    CPRecordingGraphicEnv env{Rect{20, 20, 380, 580}, true};
    FakePDFService pdf;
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
    const Case cases[] = {
        {"RED", true, {56683, 2242, 1698}},  {"red", true, {56683, 2242, 1698}}, {"255,128,0", true, {65025, 32640, 0}},
        {"LightGray", true, {52428, 52428, 52428}}, {"128", false, {1, 2, 3}},     {"4,5", false, {1020, 2, 3}},
    };
    for (const Case& c : cases) {
        RGBColor colour{1, 2, 3};
        EXPECT_EQ(CPDocMakerParseColor(CPPString(c.text), colour), c.answer) << c.text;
        EXPECT_EQ(colour.red, c.colour.red) << c.text;
        EXPECT_EQ(colour.green, c.colour.green) << c.text;
        EXPECT_EQ(colour.blue, c.colour.blue) << c.text;
    }
}

TEST_F(DocMaker, TextPlacesItsBoxFromBothEdgesAndItsColour)
{
    CPScriptSource script{"TEXT LEFT=100 BOTTOM=70 TEXT=Total\n"
                          "TEXT LEFT_R=50 RIGHT=575 BOTTOM=90 TEXT=ab COLOR=RED\n"
                          "TEXT LEFT=10 RIGHT_R=5 BOTTOM_B=30 HJUSTIF=right TEXT=cd COLOR=128\n"
                          "text LEFT=1 TEXT=lower\n",
                          {}, false};
    CPDocMaker maker(nullptr, folder, &script, format, nullptr);
    Draw(maker, env);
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
    CPScriptSource script{"STYLE NAME=Big SIZE=20 COLOR=BLUE\n"
                          "STYLE NAME=BIG SIZE=24 FACE=BI VAR=CHOSEN\n"
                          "TEXT STYLE=%CHOSEN% LEFT=10 BOTTOM=100 TEXT=x\n"
                          "TEXT STYLE=none LEFT=10 BOTTOM=100 TEXT=y\n",
                          {}, false};
    CPDocMaker maker(nullptr, folder, &script, format, nullptr);
    Draw(maker, env);
    Str255 definition;
    ASSERT_TRUE(maker.FindStyle(CPPString("big"), definition));
    EXPECT_EQ(std::string(CPPStringView(definition)), "SIZE=24\tFACE=BI\t");
    uint16_t font;
    int16_t size, face;
    RGBColor colour;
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
    CPScriptSource script{"TEXT LEFT=1 BOTTOM=50 TEXT=%NOPAGE%\nNEWPAGE\nTEXT LEFT=1 BOTTOM=50 TEXT=%NOPAGE%\n", {}, false};
    CPDocMaker maker(nullptr, folder, &script, format, nullptr);
    Draw(maker, env);
    EXPECT_EQ(Texts(env), (std::vector<std::string>{"1", "2"}));
}

TEST_F(DocMaker, DocTilesColumnByColumnWithinThePage)
{
    CPScriptSource script{"DOC FILE=logo.pdf HNBR=2 VNBR=3 HPOS=0 VPOS=0\n"
                          "DOC FILE=logo.pdf HNBR=INF VNBR=1 VPOS=300\n",
                          {}, false};
    CPDocMaker maker(nullptr, folder, &script, format, nullptr);
    Draw(maker, env);
    const auto tiles = env.Only("pdf file");
    ASSERT_EQ(tiles.size(), 6u + 6u);
    const double expected[6][2] = {{20, 20}, {20, 70}, {20, 120}, {120, 20}, {120, 70}, {120, 170 - 50}};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(tiles[i].rect.x, expected[i][0]) << i;
        EXPECT_EQ(tiles[i].rect.y, expected[i][1] + 1) << i;
    }
    // INF: as many columns as reach the right edge 580 from 20.
    EXPECT_EQ(tiles[11].rect.x, 520);
    EXPECT_EQ(pdf.opened.size(), 2u);
}

TEST_F(DocMaker, FilesOutsideTheBaseFolderAreNeitherReadNorDrawn)
{
    const char* refused[] = {"DOC FILE=../outside.pdf\n",
                             "DOC FOLDER=.. FILE=outside.pdf\n",
                             "DOC FOLDER=../pieces FILE=logo.pdf\n",
                             "DOC FOLDER=a::b FILE=logo.pdf\n",
                             "DOC FILE=link.pdf\n",
                             "DOC FILE=.\n",
                             "DOC FILE=%NOTHING%\n",
                             "PICT FILE=../outside.pdf\n"};
    for (const char* text : refused) {
        CPScriptSource script{text, {}, false};
        CPDocMaker maker(nullptr, folder, &script, format, nullptr);
        Draw(maker, env);
    }
    EXPECT_TRUE(env.calls.empty());
    EXPECT_TRUE(pdf.opened.empty());
}

TEST_F(DocMaker, FullTableGivesTheRemainderToRemainingColumns)
{
    CPScriptSource script{"COLUMN NAME=A WIDTH=100 TITLE=Ref\n"
                          "COLUMN NAME=B WIDTH=REMAINING TITLE=Libelle\n"
                          "COLUMN NAME=C WIDTH=150 TITLE=Montant CONTENT=%AMOUNT%\n"
                          "TABLE LEFT=50 RIGHT=550 TOP=100 LINES=3 LSEP=oui COLUMN=a COLUMN=B COLUMN=c COLUMN=none\n",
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
    EXPECT_EQ(frame[0].rect, (CPContextRect{50, 101, 499, 79}));
    const auto texts = Texts(env);
    EXPECT_EQ(texts, (std::vector<std::string>{"Ref", "Libelle", "Montant", "v1", "v2", "v3"}));
    // Titles between x + 5 and x + w - 5, right justified: "Montant" ends at 550 - 5.
    EXPECT_EQ(env.Only("text")[2].from.x, 545 - 7 * 5);
    EXPECT_EQ(maker.GetNextRow(), 4);
}

TEST_F(DocMaker, ContinueCountsWithinADocumentAndStartsAgainInTheNext)
{
    CPScriptSource script{"COLUMN NAME=C WIDTH=150 CONTENT=%AMOUNT%\n"
                          "TABLE FIRSTLINE=3 LINES=2 COLUMN=C\n"
                          "NEWPAGE\n"
                          "TABLE FIRSTLINE=CONTINUE LINES=1 COLUMN=C\n",
                          {}, false};
    RowProvider provider;
    CPDocMaker maker(nullptr, folder, &script, format, &provider);
    Draw(maker, env);
    EXPECT_EQ(Texts(env), (std::vector<std::string>{"v3", "v4", "v5"}));
    EXPECT_EQ(maker.GetNextRow(), 6);
    // A new run starts again at row 1, whatever the last one left.
    CPRecordingGraphicEnv next(Rect{20, 20, 380, 580}, true);
    CPScriptSource both{"COLUMN NAME=C WIDTH=150 CONTENT=%AMOUNT%\nTABLE FIRSTLINE=CONTINUE LINES=1 COLUMN=C\n", {}, false};
    CPDocMaker fresh(nullptr, folder, &both, format, &provider);
    fresh.SetNextRow(40);
    Draw(fresh, next);
    EXPECT_EQ(Texts(next), (std::vector<std::string>{"v1"}));
}
