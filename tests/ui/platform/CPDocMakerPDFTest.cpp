/*
 * Makes PDF files from short scripts in a temporary folder and inspects them with external PDF
 * tools. The fixture's Make hands a script to a CPDocMaker, which takes its page size from a fixed
 * print information and its variables from an optional provider, and answers the path of the made
 * file. The tests then read words, fonts, page counts and pixels back from that file. The last
 * test takes the failing path, where the answer is empty, an alert is recorded and the folder
 * stays empty.
 */
#include "tests/core/CPTestAlerts.h"
#include "tests/ui/platform/CPPDFProbes.h"
#include "ui/CPDocMaker.h"
#include "ui/platform/CPQtPDFService.h"
#include "ui/platform/CPQtPrintInfo.h"

#include "core/CPDocVariablesProvider.h"
#include "core/CPException.h"
#include "core/CPFilePath.h"
#include "core/CPPString.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {
// A print information whose page rect is {20, 20, 380, 580}.
class FixedPrintInfo : public CPPrintInfo {
public:
    bool RunPageLayout() override { return true; }
    bool RunPrintPanel() override { return true; }
    bool GetAdjustedPaperRect(Rect& out) const override
    {
        // Rectangles are top, left, bottom, right, so the paper is 600 x 400 while the page rect
        // is 560 x 360. As the sizes differ, a test can tell which of them became the media box.
        out = Rect{-20, -20, 380, 580};
        return true;
    }
    bool GetAdjustedPageRect(Rect& out) const override
    {
        out = Rect{20, 20, 380, 580};
        return true;
    }
    void SetPageRange(int16_t, int16_t) override {}
    bool GetPageRange(int16_t& first, int16_t& last) const override
    {
        first = 1;
        last = -1;
        return true;
    }
    void SetCopies(int16_t) override {}
    bool GetCopies(int16_t& count) const override
    {
        count = 1;
        return true;
    }
    int16_t BeginDocument() override { return 0; }
    void EndDocument() override {}
    // Hands out no graphic environment, so nothing can be drawn through the print information; the
    // PDF pages come from the PDF service.
    int16_t BeginPage(const Rect&, std::unique_ptr<CPGraphicEnv>&) override { return -1; }
    int16_t EndPage() override { return 0; }
};

// Fails the script when it asks for BOOM.
class ThrowingProvider : public CPDocVariablesProvider {
public:
    bool GetDocVariableValue(ConstStringPtr name, StringPtr, int16_t) override
    {
        // The name arrives without the angle brackets it has in the script. For other names the
        // provider answers false and leaves the output buffer untouched.
        if (CPPStringView(name) == "BOOM")
            throw CPException(int16_t(-50));
        return false;
    }
};

class MakerPDF : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running without a folder.
        ASSERT_TRUE(folder.isValid());
        CPQtSharedPDFService();
        // The base is the temporary folder itself, so a relative FILE in a script is looked up
        // there.
        ASSERT_TRUE(CPUTF8PathToFileSpec(folder.path().toStdString(), base));
    }
    // Makes "name" from the script; answers the made path, empty when refused.
    std::string Make(const std::string& text, const std::string& name = "Invoice 12",
                     CPDocVariablesProvider* provider = nullptr)
    {
        script.text = text;
        CPDocMaker maker(nullptr, base, &script, format, provider);
        CPFileSpec file;
        // EXPECT is used because the fatal ASSERT macros work only in functions that return void.
        EXPECT_TRUE(CPUTF8PathToFileSpec(folder.filePath(QString::fromStdString(name)).toStdString(), file));
        if (!maker.MakePDF(file))
            return std::string();
        // MakePDF changes the file it is given: "Invoice 12" goes in and the spec then names
        // "Invoice 12.pdf". The path must therefore be read after the call.
        return CPFileSpecToUTF8Path(file);
    }

    QTemporaryDir folder;
    CPFileSpec base;
    // Declared before format, which stores its address: members are built in this order and
    // destroyed in reverse, so info outlives format.
    FixedPrintInfo info;
    CPPrintFormat format{&info};
    CPDocMakerScript script;
};
} // namespace

TEST_F(MakerPDF, TheFileGetsItsNameTheMediaBoxAndSearchableText)
{
    const std::string made = Make("TEXT\tLEFT=100\tBOTTOM=70\tTEXT=Total\nTEXT\tLEFT_R=55\tBOTTOM=90\tTEXT=Net\n");
    EXPECT_EQ(made, folder.filePath("Invoice 12.pdf").toStdString());
    EXPECT_TRUE(CPProbeQpdfCheck(made));
    const std::string info = CPProbeInfo(made);
    EXPECT_NE(info.find("560 x 360 pts"), std::string::npos) << info;
    const auto words = CPProbeWords(made);
    ASSERT_EQ(words.size(), 2u);
    EXPECT_EQ(words[0].text, "Total");
    EXPECT_NEAR(words[0].xMin, 100, 1);
    // Bottom 70 of a page rect starting at 20: the baseline 50 points under the top.
    EXPECT_NEAR(words[0].yMax - 12 * 0.212, 50, 1);
    // LEFT_R counts from the right edge of the page rect: 580 - 55 = 525.
    EXPECT_NEAR(words[1].xMin, 525, 1);
    // The fonts are embedded.
    const std::string fonts = CPRunProbe("pdffonts " + CPQuoted(made));
    EXPECT_NE(fonts.find("Liberation"), std::string::npos) << fonts;
    const std::string row = fonts.substr(fonts.find("Liberation"));
    // Cuts out the table row of the first Liberation font, so a "yes" of another font cannot
    // satisfy the check.
    EXPECT_NE(row.substr(0, row.find('\n')).find(" yes "), std::string::npos) << fonts;
}

TEST_F(MakerPDF, PagesAndTheirNumbers)
{
    const std::string made = Make("TEXT\tLEFT=30\tBOTTOM=60\tTEXT=p<NOPAGE>\nNEWPAGE\nTEXT\tLEFT=30\tBOTTOM=60\tTEXT=p<NOPAGE>\n",
                                  "Pages.pdf");
    // A name ending in ".pdf" gets a second one.
    EXPECT_EQ(made, folder.filePath("Pages.pdf.pdf").toStdString());
    EXPECT_EQ(CPProbePageCount(made), 2);
    const auto words = CPProbeWords(made);
    ASSERT_EQ(words.size(), 2u);
    // NOPAGE is replaced while each page is made, so the same script line gives 1 and then 2.
    EXPECT_EQ(words[0].text, "p1");
    EXPECT_EQ(words[1].text, "p2");
    EXPECT_EQ(words[1].page, 2);
}

TEST_F(MakerPDF, ColoursReachThePage)
{
    const std::string made =
        Make("TEXT\tLEFT=40\tBOTTOM=120\tSIZE=60\tTEXT=\"■\"\tCOLOR=RED\nTEXT\tLEFT=300\tBOTTOM=120\tSIZE=60\tTEXT=M\tCOLOR=\"255,128,0\"\n");
    const CPProbeImage grey = CPProbeRender(made, 1, 72);
    ASSERT_GT(grey.width, 0);
    // Red and orange ink both darken the grey page; pdftoppm -rgb would show the hues.
    const std::string ppm = CPRunProbe("pdftoppm -r 72 -f 1 -l 1 " + CPQuoted(made));
    int width = 0, height = 0, max = 0, read = 0;
    // The header gives width, height and maximum, and %n stores how many characters were read. %n
    // is not counted in the result, hence 3.
    ASSERT_EQ(std::sscanf(ppm.c_str(), "P6 %d %d %d%n", &width, &height, &max, &read), 3);
    auto pixel = [&](int x, int y) {
        // One whitespace byte separates the header from the pixels, which follow row by row with
        // three bytes each. At a width of 560, pixel (20, 40) starts 67260 bytes after it.
        const size_t at = size_t(read) + 1 + (size_t(y) * size_t(width) + size_t(x)) * 3;
        // Without the cast a byte of 255 would read as -1 where char is signed.
        return std::array<int, 3>{uint8_t(ppm[at]), uint8_t(ppm[at + 1]), uint8_t(ppm[at + 2])};
    };
    bool red = false, orange = false;
    // At 72 dpi a pixel is a point. BOTTOM=120 puts the baseline at row 100, and size 60 reaches
    // up to about row 40, so the scan covers both glyphs.
    for (int y = 40; y < 100; ++y)
        for (int x = 20; x < 420; ++x) {
            const auto p = pixel(x, y);
            // One clear match is enough, so blended pixels at the glyph edges do no harm.
            red |= p[0] > 200 && p[1] < 30 && p[2] < 30;
            orange |= p[0] > 240 && p[1] > 110 && p[1] < 145 && p[2] < 20;
        }
    EXPECT_TRUE(red);
    EXPECT_TRUE(orange);
}

TEST_F(MakerPDF, DocumentTilesLandOnThePage)
{
    // A 100 x 50 PDF, black all over.
    CPFileSpec logo;
    ASSERT_TRUE(CPUTF8PathToFileSpec(folder.filePath("logo.pdf").toStdString(), logo));
    auto output = CPQtSharedPDFService().CreateFile(logo, CPContextRect{0, 0, 100, 50}, Rect{0, 0, 50, 100});
    ASSERT_TRUE(output);
    output->BeginPage();
    output->GetEnv().SetForeColor(RGBColor{0, 0, 0});
    // Paints one point beyond each side, so that no pale edge remains where tiles meet.
    output->GetEnv().PaintRect(Rect{-1, -1, 51, 101});
    // The file must be complete before the script below can place it.
    ASSERT_TRUE(output->Finish());

    // Two by three tiles of 100 x 50 cover x 20 to 220 and y 0 to 150. The second line names a
    // file outside the folder; it draws nothing, yet the document is still made.
    const std::string made = Make("DOC\tFILE=logo.pdf\tHNBR=2\tVNBR=3\nDOC\tFILE=../logo.pdf\tVPOS=200\n", "Tiles");
    ASSERT_FALSE(made.empty());
    const CPProbeImage page = CPProbeRender(made, 1, 72);
    ASSERT_EQ(page.width, 560);
    // Tiles at lefts 20, 120 and tops 20, 70, 120 of the page rect, whose top is the page's top edge.
    for (int x : {25, 115, 125, 215})
        for (int y : {5, 45, 55, 145})
            EXPECT_LT(page.At(x, y), 64) << x << "," << y;
    // Just right of the tiles, just below them, and where the second DOC line would have drawn:
    // VPOS 200 less 20 starts at 180.
    EXPECT_GT(page.At(225, 25), 200);
    EXPECT_GT(page.At(25, 155), 200);
    EXPECT_GT(page.At(25, 205), 200);
}

TEST_F(MakerPDF, AFailureAnswersFalseWithTheAlertAndLeavesNoFile)
{
    // Has to exist before Make is called, since it collects the alerts. The list keeps growing, so
    // the second failure is entry 1.
    CPRecordingPresenter alerts;
    // No folder to write in.
    EXPECT_TRUE(Make("TEXT\tLEFT=1\tBOTTOM=20\tTEXT=x\n", "missing/Invoice").empty());
    ASSERT_EQ(alerts.shown.size(), 1u);
    // The alert names the file with its extension, so ".pdf" is added before the attempt to write.
    EXPECT_NE(alerts.shown[0].find("Invoice.pdf"), std::string::npos) << alerts.shown[0];
    // The script fails half way: nothing of the file stays.
    ThrowingProvider provider;
    // The first text succeeds and the second throws from inside the script. MakePDF turns the
    // exception into a false answer, and the alert carries its code, -50.
    EXPECT_TRUE(Make("TEXT\tLEFT=1\tBOTTOM=20\tTEXT=x\nTEXT\tLEFT=1\tBOTTOM=40\tTEXT=<BOOM>\n", "Broken", &provider).empty());
    ASSERT_EQ(alerts.shown.size(), 2u);
    EXPECT_NE(alerts.shown[1].find("-50"), std::string::npos);
    EXPECT_FALSE(QFile::exists(folder.filePath("Broken.pdf")));
    // Looks at the whole folder, so a partial file under another name would be noticed too.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files).size(), 0);
}
