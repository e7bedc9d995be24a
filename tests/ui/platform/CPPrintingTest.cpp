/*
 * Prints and previews small page grids into PDF files in a temporary folder, then reads those
 * files back with the PDF probes. The printable records each page it is asked to draw and writes
 * the page's number on it, so a test can compare the calls made with the pages that reached the
 * file. The fixture points the shared print info at that folder and answers the print panel from
 * its own fields, which a test sets before it calls Print. That print info outlives a test, so the
 * panel answer is removed at the end of each one.
 */
#include "tests/core/CPTestAlerts.h"
#include "tests/ui/platform/CPPDFProbes.h"
#include "ui/CPPrintPreview.h"
#include "ui/platform/CPQtPDFService.h"
#include "ui/platform/CPQtPrintInfo.h"
#include "ui/platform/CPQuartzPrintGraphicEnv.h"

#include "core/CPException.h"
#include "core/CPFilePath.h"
#include "core/CPPString.h"

#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {
// A grid of pages, each drawing its number; one page may throw.
class GridPrintable : public CPPrintable {
public:
    GridPrintable(int16_t a, int16_t d, bool first) : across(a), down(d), acrossFirst(first) {}
    // The paper size is ignored, so the grid keeps the size given by the test. first tells which
    // index runs faster: true goes along a row before the next row, false goes down a column
    // first.
    void GetPageCount(const Rect&, int16_t& a, int16_t& d, bool& first) override
    {
        a = across;
        d = down;
        first = acrossFirst;
    }
    // The page is recorded before the throw and before the drawing, so a page that fails is still
    // in pages and numbers: throwAt = 2 leaves {1, 2}.
    void DrawPage(CPPrintDoc*, CPPrintPage* page, CPGraphicEnv* env, const Rect&) override
    {
        pages.push_back({page->hIndex, page->vIndex});
        numbers.push_back(page->number);
        // Page numbers start at 1, so the default throwAt of 0 matches no page.
        if (page->number == throwAt)
            throw CPException(code);
        // No space between the word and the number: the text probe then finds one word per page,
        // and words[5] is "Page6".
        const std::string text = "Page" + std::to_string(page->number);
        env->DrawStringAt(72, 100, CPPString(text.c_str()));
    }

    int16_t across, down;
    bool acrossFirst;
    int16_t throwAt = 0;
    int16_t code = 0;
    std::vector<std::pair<int16_t, int16_t>> pages;
    std::vector<int16_t> numbers;
};

class Printing : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        CPQtPrintInfo& info = CPQtSharedPrintInfo();
        info.GetPrinter().setOutputFormat(QPrinter::PdfFormat);
        info.GetPrinter().setOutputFileName(folder.filePath("out.pdf"));
        info.GetPrinter().setPageSize(QPageSize(QPageSize::A4));
        // Reads from, to and confirm when the panel is asked for, not when it is installed, so a
        // test may change them between two prints. It holds this fixture's address and must not
        // outlive it.
        info.printPanelAnswer = [this](QPrinter& printer) {
            // A from of 0 stands for the whole document. The range is reset explicitly because the
            // printer may still hold the one set by an earlier case.
            if (from > 0)
                printer.setFromTo(from, to);
            else
                printer.setPrintRange(QPrinter::AllPages);
            return confirm;
        };
        CPQtSharedPDFService();
    }
    // The shared print info would otherwise keep a function that points to a destroyed fixture.
    void TearDown() override { CPQtSharedPrintInfo().printPanelAnswer = nullptr; }
    std::string Out() const { return folder.filePath("out.pdf").toStdString(); }

    QTemporaryDir folder;
    int from = 0, to = 0;
    bool confirm = true;
};

using Grid = std::vector<std::pair<int16_t, int16_t>>;
} // namespace

TEST(PaperEnvironments, PrinterTextSitsOnItsBaselineAndMovesThePen)
{
    QImage image(600, 800, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    // Rect is top, left, bottom, right: 800 high and 600 wide, like the image. MapPoint turns the
    // vertical axis over, so v = 200 becomes 800 - 200 = 600.
    CPQuartzPrintGraphicEnv env(painter, Rect{0, 0, 800, 600});
    EXPECT_EQ(env.MapPoint(100, 200), (CPContextPoint{100, 600}));
    const CPPString text("Total");
    const int16_t width = env.TextWidth(text);
    EXPECT_GT(width, 0);
    env.DrawStringAt(100, 200, text);
    int16_t h, v;
    env.GetPen(h, v);
    EXPECT_EQ(h, 100 + width);
    EXPECT_EQ(v, 200);
    painter.end();
    // Ink above the baseline row, none a few rows below the descent.
    bool above = false, below = false;
    for (int x = 100; x < 100 + width; ++x) {
        // One dark pixel in the row is enough to set a flag. Row 195 lies 5 rows above the
        // baseline at 200 and row 206 lies 6 below it; "Total" has no letter that goes below the
        // line.
        above |= image.pixelColor(x, 195).lightness() < 128;
        below |= image.pixelColor(x, 206).lightness() < 128;
    }
    EXPECT_TRUE(above);
    EXPECT_FALSE(below);
}

TEST_F(Printing, PDFPageTextHasItsBaselineUnderThePageTop)
{
    CPFileSpec file;
    ASSERT_TRUE(CPUTF8PathToFileSpec(folder.filePath("text.pdf").toStdString(), file));
    // The same A4 page twice, in points: width then height in the context rectangle, bottom then
    // right in the Rect.
    auto output = CPQtSharedPDFService().CreateFile(file, CPContextRect{0, 0, 595, 842}, Rect{0, 0, 842, 595});
    ASSERT_TRUE(output);
    output->BeginPage();
    CPGraphicEnv& env = output->GetEnv();
    env.MoveTo(10, 50);
    env.DrawString(CPPString("Baseline"));
    output->EndPage();
    // The file is probed only after the page is ended and the output finished.
    ASSERT_TRUE(output->Finish());
    const auto words = CPProbeWords(CPFileSpecToUTF8Path(file));
    ASSERT_EQ(words.size(), 1u);
    EXPECT_NEAR(words[0].xMin, 10, 1);
    // The word's box holds the descent below the baseline (about 0.21 of the size).
    EXPECT_NEAR(words[0].yMax - 12 * 0.212, 50, 1);
    EXPECT_TRUE(CPProbeQpdfCheck(CPFileSpecToUTF8Path(file)));
}

TEST_F(Printing, PagesRunThroughTheGridInEitherOrder)
{
    struct Case {
        bool acrossFirst;
        Grid expected;
    };
    const Case cases[] = {
        {true, {{1, 1}, {2, 1}, {3, 1}, {1, 2}, {2, 2}, {3, 2}}},
        {false, {{1, 1}, {1, 2}, {2, 1}, {2, 2}, {3, 1}, {3, 2}}},
    };
    for (const Case& c : cases) {
        GridPrintable printable(3, 2, c.acrossFirst);
        CPPrintFormat format;
        CPPrintHandler handler(&printable, &format);
        handler.Print(true);
        EXPECT_EQ(printable.pages, c.expected);
        EXPECT_EQ(CPProbePageCount(Out()), 6);
        const auto words = CPProbeWords(Out());
        ASSERT_EQ(words.size(), 6u);
        EXPECT_EQ(words[5].text, "Page6");
        EXPECT_EQ(words[5].page, 6);
    }
}

TEST_F(Printing, TheRangeIsKeptWithinTheDocument)
{
    struct Case {
        int from, to;
        std::vector<int16_t> numbers;
    };
    // The grid has 3 * 2 = 6 pages: 4 to 99 is cut to 4 to 6, 0 prints the whole document, and 5
    // to 5 is one page. The file holds the printed pages alone, so its count is 3, 6 or 1.
    const Case cases[] = {{4, 99, {4, 5, 6}}, {0, 0, {1, 2, 3, 4, 5, 6}}, {5, 5, {5}}};
    for (const Case& c : cases) {
        from = c.from;
        to = c.to;
        GridPrintable printable(3, 2, true);
        CPPrintFormat format;
        CPPrintHandler(&printable, &format).Print(true);
        EXPECT_EQ(printable.numbers, c.numbers) << c.from;
        EXPECT_EQ(CPProbePageCount(Out()), int(c.numbers.size()));
    }
}

TEST_F(Printing, ACancelledPanelOrNoPagePrintsNothing)
{
    confirm = false;
    GridPrintable printable(3, 2, true);
    CPPrintFormat format;
    CPPrintHandler(&printable, &format).Print(true);
    EXPECT_TRUE(printable.numbers.empty());
    // The panel has to be confirmed again, or the second print would stop there and not show what
    // a grid of 0 * 2 = 0 pages does.
    confirm = true;
    GridPrintable empty(0, 2, true);
    CPPrintHandler(&empty, &format).Print(true);
    EXPECT_TRUE(empty.numbers.empty());
}

TEST_F(Printing, TheUsersCancelEndsQuietlyAndOtherErrorsComeAfterTheDocument)
{
    GridPrintable cancelled(3, 2, true);
    cancelled.throwAt = 2;
    cancelled.code = kCPPrintCancelled;
    CPPrintFormat format;
    EXPECT_NO_THROW(CPPrintHandler(&cancelled, &format).Print(true));
    EXPECT_EQ(cancelled.numbers, (std::vector<int16_t>{1, 2}));
    // Page 2 threw before drawing its text but counts in the file, so the page was already begun
    // when DrawPage was called.
    EXPECT_EQ(CPProbePageCount(Out()), 2);

    GridPrintable failing(3, 2, true);
    failing.throwAt = 3;
    failing.code = -43;
    try {
        CPPrintHandler(&failing, &format).Print(true);
        ADD_FAILURE() << "no error";
    } catch (const CPException& e) {
        // The error reaches the caller with its own code, and printing stopped at the page that
        // threw: pages 4 to 6 were not asked for.
        EXPECT_EQ(e.GetCode(), -43);
    }
    EXPECT_EQ(failing.numbers, (std::vector<int16_t>{1, 2, 3}));
    // The document was ended: the file is whole.
    EXPECT_EQ(CPProbePageCount(Out()), 3);
}

TEST_F(Printing, ThePreviewShowsAStripAsASquareAndSavesWhatItRendered)
{
    GridPrintable strip(1, 30, true);
    CPPrintFormat format;
    CPPrintPreview preview(nullptr, &strip, format, CPPString("Relevé"));
    ASSERT_TRUE(preview.Open(reinterpret_cast<CPPaneContainer*>(&preview), nullptr, true));
    // 30 pages in one column are laid out again as 6 * 5 = 30.
    EXPECT_EQ(preview.GetAcross(), 6);
    EXPECT_EQ(preview.GetDown(), 5);
    EXPECT_EQ(preview.GetRenderedPageCount(), 30);
    ASSERT_EQ(strip.pages.size(), 30u);
    // DrawPage receives the place in the preview's grid, not in the printable's own: the seventh
    // page starts the second row, (1, 2), where the strip would have given (1, 7).
    EXPECT_EQ(strip.pages[6], (std::pair<int16_t, int16_t>{1, 2}));

    CPFileSpec file;
    ASSERT_TRUE(CPUTF8PathToFileSpec(folder.filePath("preview.pdf").toStdString(), file));
    EXPECT_TRUE(preview.WritePDF(file));
    EXPECT_TRUE(CPProbeQpdfCheck(CPFileSpecToUTF8Path(file)));
    EXPECT_EQ(CPProbePageCount(CPFileSpecToUTF8Path(file)), 30);
    EXPECT_EQ(CPProbeWords(CPFileSpecToUTF8Path(file))[29].text, "Page30");

    // A folder that cannot be written: the alert names the file, no file stays.
    CPRecordingPresenter alerts;
    const QString locked = folder.filePath("locked");
    ASSERT_TRUE(QDir().mkdir(locked));
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    // Permission bits do not stop root, so a test run as root takes another way to fail: "plain"
    // is an ordinary file, and no file can be created under it as if it were a folder.
    const bool asRoot = geteuid() == 0;
    const std::string target =
        asRoot ? folder.filePath("plain").toStdString() + "/Relevé.pdf" : locked.toStdString() + "/Relevé.pdf";
    // Opening for writing creates the file; the temporary QFile closes it at the end of the
    // statement.
    if (asRoot)
        QFile(folder.filePath("plain")).open(QIODevice::WriteOnly);
    ASSERT_TRUE(CPUTF8PathToFileSpec(target, file));
    EXPECT_FALSE(preview.WritePDF(file));
    ASSERT_EQ(alerts.shown.size(), 1u);
    // The search stops before the accented letter, so it does not depend on how the alert encodes
    // it.
    EXPECT_NE(alerts.shown[0].find("Relev"), std::string::npos);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(target)));
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

TEST_F(Printing, PrintingFromThePreviewPrintsTheRenderedSheets)
{
    GridPrintable grid(2, 2, false);
    CPPrintFormat format;
    CPPrintPreview preview(nullptr, &grid, format, CPPString("Grille"));
    // Render fills the preview without opening it in a window, and that is enough for command 9 to
    // be enabled.
    preview.Render();
    EXPECT_EQ(preview.GetRenderedPageCount(), 4);
    bool enabled = false, marked = false;
    ASSERT_TRUE(preview.GetCommandStatus(9, enabled, marked));
    EXPECT_TRUE(enabled);
    preview.DoCommand(9);
    EXPECT_EQ(CPProbePageCount(Out()), 4);
    // Each sheet carries its rendered page, as an image: it has ink.
    const CPProbeImage sheet = CPProbeRender(Out(), 4, 72);
    // The probe returns an image of width 0 on failure; without this check the loop would find no
    // pixel and darkest would stay at 255.
    ASSERT_GT(sheet.width, 0);
    int darkest = 255;
    for (unsigned char g : sheet.grey)
        darkest = std::min(darkest, int(g));
    EXPECT_LT(darkest, 128);
}
