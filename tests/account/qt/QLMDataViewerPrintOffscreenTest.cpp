// A record list printed to PDF on the Qt peers, offscreen: the window's
// title and today's date at the top of the page, its number at the bottom.
#include "account/QLMDataViewer.h"
#include "core/CPDate.h"
#include "core/CPFilePath.h"
#include "core/CPPString.h"
#include "core/CPUnicode.h"
#include "tests/ui/CPDataViewerTestSupport.h"
#include "tests/ui/platform/CPPDFProbes.h"
#include "ui/CPPDFOutput.h"
#include "ui/dataviewer/CPDataViewerListView.h"

#include <gtest/gtest.h>

#include <filesystem>

// The Qt peers' PDF service, installed by its first use (an account test
// stays off the platform's headers).
class CPQtPDFService;
CPQtPDFService& CPQtSharedPDFService();

TEST(DataViewerPrint, TheListCarriesTheWindowsTitleTodayAndThePageNumber)
{
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "qlm-dataviewer-print";
    std::filesystem::create_directories(folder);
    CPTableProvider modes({"Nom", "Type"}, {{"Carte", "2"}, {"Virement", "3"}});
    QLMDataViewer viewer(nullptr, false, nullptr, 0, nullptr, 0, 0);
    auto* window = new CPWindow(&viewer, kCPDocumentWindow, CPPString("Modes de paiement"), 0, nullptr);
    viewer.SetWindow(window);
    CPDataViewerListView list(viewer, window, window, 1, 0, 0, 400, 300, 0);
    viewer.AttachProvider(&modes, false);
    viewer.LoadLines();

    const std::string path = (folder / "liste.pdf").string();
    CPFileSpec spec;
    ASSERT_TRUE(CPUTF8PathToFileSpec(path, spec));
    const Rect pageRect{0, 0, 792, 612};
    CPQtSharedPDFService();
    ASSERT_NE(CPGetPDFService(), nullptr);
    auto output = CPGetPDFService()->CreateFile(spec, CPContextRect{0, 0, 612, 792}, pageRect);
    ASSERT_TRUE(output);
    int16_t across = 0, down = 0;
    bool acrossFirst = false;
    viewer.GetPageCount(pageRect, across, down, acrossFirst);
    ASSERT_EQ(down, 1);
    CPPrintPage page(&output->GetEnv());
    page.number = 1;
    output->BeginPage();
    viewer.DrawPage(nullptr, &page, &output->GetEnv(), pageRect);
    output->EndPage();
    ASSERT_TRUE(output->Finish());

    const std::string text = CPRunProbe("pdftotext -layout " + CPQuoted(path) + " -");
    Str255 today;
    const std::string date = CPMacRomanBytesToUTF8(CPPStringView(CPDateToLocalePString(CPGetCurrentDate(), today)));
    EXPECT_NE(text.find("Modes de paiement - " + date), std::string::npos) << text;
    EXPECT_NE(text.find("Page 1/1"), std::string::npos) << text;
    EXPECT_NE(text.find("Carte"), std::string::npos) << text;
    // The title line comes first, the page number last.
    EXPECT_LT(text.find("Modes de paiement"), text.find("Carte"));
    EXPECT_GT(text.rfind("Page 1/1"), text.find("Carte"));
    std::filesystem::remove_all(folder);
}
