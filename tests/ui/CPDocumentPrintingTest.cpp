// A document file printed: a PDF's pages through one print panel, each fitted
// to the printable area with its proportions and centred; a cancelled panel is
// no failure; another kind goes to the desktop's application, and a missing
// file or a kind nothing prints is a failure.
#include "ui/CPDocumentPrinting.h"

#include "core/CPFilePanels.h"
#include "core/CPFilePath.h"
#include "tests/ui/CPCountingPrintInfo.h"
#include "tests/ui/CPRecordingGraphicEnv.h"
#include "tests/ui/CPTestPDFFiles.h"
#include "ui/CPPDFOutput.h"
#include "ui/CPPrintHandler.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {
namespace fs = std::filesystem;

// The printed pages' PDF pages, drawn into environments that keep their calls.
class DrawingPrintInfo : public CPCountingPrintInfo {
public:
    class PageEnv : public CPRecordingGraphicEnv {
    public:
        PageEnv(const Rect& bounds, std::vector<Call>& kept) : CPRecordingGraphicEnv(bounds), fKept(kept) {}
        ~PageEnv() override
        {
            for (const Call& call : Only("pdf page"))
                fKept.push_back(call);
        }

    private:
        std::vector<Call>& fKept;
    };
    int16_t BeginPage(const Rect& paper, std::unique_ptr<CPGraphicEnv>& env) override
    {
        env = std::make_unique<PageEnv>(paper, drawn);
        return 0;
    }
    std::vector<CPRecordingGraphicEnv::Call> drawn;
};

// The desktop prints what it is asked to, or not.
class PrintingDesktop : public CPFilePanelServices {
public:
    PrintingDesktop() : fPrevious(CPSetFilePanelServices(this)) {}
    ~PrintingDesktop() override { CPSetFilePanelServices(fPrevious); }
    bool AskFileToOpen(ConstStringPtr, const CPFileSpec*, std::span<const OSType>, CPFileSpec&) override { return false; }
    bool AskFileToSelect(ConstStringPtr, const CPFileSpec*, std::span<const OSType>, CPFileSpec&) override
    {
        return false;
    }
    bool AskFileToSave(ConstStringPtr, ConstStringPtr, const CPFileSpec*, OSType, CPFileSpec&) override { return false; }
    bool RevealItem(const CPFileSpec&) override { return false; }
    bool OpenItem(const CPFileSpec&) override { return false; }
    bool PrintItem(const CPFileSpec& file) override
    {
        printed.push_back(fs::path(CPFileSpecToUTF8Path(file)).filename().string());
        return prints;
    }
    bool prints = true;
    std::vector<std::string> printed;

private:
    CPFilePanelServices* fPrevious;
};

class DocumentPrinting : public ::testing::Test {
protected:
    CPFileSpec File(const char* name)
    {
        const fs::path folder = fs::path(::testing::TempDir()) / "qlm-document-printing";
        fs::create_directories(folder);
        std::ofstream(folder / name) << "document";
        CPFileSpec spec;
        EXPECT_TRUE(CPUTF8PathToFileSpec((folder / name).string(), spec));
        return spec;
    }

    DocumentPrinting()
    {
        // Files named ".pdf" are PDFs of three pages of 100 x 200 points.
        pdfs.pages = 3;
        pdfs.box = CPContextRect{0, 0, 100, 200};
        pdfs.reads = [](const std::string& path) { return path.ends_with(".pdf"); };
    }

    CPTestPDFFiles pdfs;
    DrawingPrintInfo info;
    PrintingDesktop desktop;
    CPPrintFormat format{&info};
};

TEST_F(DocumentPrinting, APDFsPagesGoThroughOnePrintPanelEachFittedToThePrintableArea)
{
    ASSERT_TRUE(CPPrintDocumentFile(File("F1.pdf"), format));
    EXPECT_EQ(info.panels, 1);
    ASSERT_EQ(info.drawn.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        const CPRecordingGraphicEnv::Call& page = info.drawn[i];
        EXPECT_EQ(page.text, std::to_string(i + 1));
        // The printable area of 560 x 360 takes a page of 100 x 200 at 1.8 times, in its middle (a shape's
        // rectangle ends a point inside its edges).
        EXPECT_NEAR(page.rect.width, 180, 1);
        EXPECT_NEAR(page.rect.height, 360, 1);
        EXPECT_DOUBLE_EQ(page.rect.x, 210);
    }
    EXPECT_TRUE(desktop.printed.empty());
}

TEST_F(DocumentPrinting, ACancelledPanelPrintsNothingAndIsNoFailure)
{
    info.confirm = false;
    EXPECT_TRUE(CPPrintDocumentFile(File("F2.pdf"), format));
    EXPECT_EQ(info.panels, 1);
    EXPECT_TRUE(info.drawn.empty());
}

TEST_F(DocumentPrinting, AnotherKindGoesToTheDesktopAndAMissingFileFails)
{
    EXPECT_TRUE(CPPrintDocumentFile(File("F3.odt"), format));
    desktop.prints = false;
    EXPECT_FALSE(CPPrintDocumentFile(File("F4.xls"), format));
    EXPECT_EQ(desktop.printed, (std::vector<std::string>{"F3.odt", "F4.xls"}));
    CPFileSpec missing;
    ASSERT_TRUE(CPUTF8PathToFileSpec((fs::path(::testing::TempDir()) / "qlm-absent.pdf").string(), missing));
    EXPECT_FALSE(CPPrintDocumentFile(missing, format));
    EXPECT_EQ(info.panels, 0);
}

TEST(PDFPagesPrintable, APageKeepsItsProportionsInTheMiddleOfTheArea)
{
    struct Case {
        double width, height;
        Rect area, expected;
    };
    for (const Case& c : {Case{100, 200, {20, 20, 380, 580}, {20, 210, 380, 390}},  // tall: full height
                          Case{400, 100, {0, 0, 100, 200}, {25, 0, 75, 200}},        // wide: full width
                          Case{0, 100, {0, 0, 100, 200}, {0, 0, 100, 200}}}) {       // no size: the area
        const Rect r = CPPDFPagesPrintable::FitPage(c.width, c.height, c.area);
        EXPECT_EQ(r.top, c.expected.top);
        EXPECT_EQ(r.left, c.expected.left);
        EXPECT_EQ(r.bottom, c.expected.bottom);
        EXPECT_EQ(r.right, c.expected.right);
    }
}

} // namespace
