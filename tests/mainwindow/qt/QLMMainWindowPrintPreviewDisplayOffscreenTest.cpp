// A print preview in the main window on the Qt peers, offscreen: left on page
// 3 at zoom 2 it comes back there, and a saved page past the end of a preview
// that became shorter shows its last page; a report of the group rendered
// while it is built comes back on page 2 at 200 % without rendering again.
#include "app/QLMDisplayState.h"
#include "mainwindow/group/QLMMainWindowGroupePrintPreviewDisplay.h"
#include "tests/mainwindow/QLMPreviewDisplayFixture.h"

#include <gtest/gtest.h>

// The Qt peers' PDF service, installed by its first use (a display test
// stays off the platform's headers).
class CPQtPDFService;
CPQtPDFService& CPQtSharedPDFService();

namespace {
class PreviewPages : public ::testing::Test {
protected:
    PreviewPages() { CPQtSharedPDFService(); }
    std::unique_ptr<QLMMainWindowPrintPreviewDisplay> Make(QLMTestPages& printable) { return shown.Make(printable); }

    QLMPreviewDisplayWindow shown{"qlm-preview-pages-"};
};

TEST_F(PreviewPages, APreviewComesBackOnItsPageAndZoom)
{
    QLMTestPages five(5);
    std::unique_ptr<QLMDisplayState> state;
    {
        auto display = Make(five);
        ASSERT_EQ(display->GetRenderedPageCount(), 5);
        display->Refresh();
        EXPECT_EQ(display->GetCurrentPage(), 1);
        display->SetZoom(2);
        display->GoToPage(3);
        ASSERT_EQ(display->GetCurrentPage(), 3);
        state = display->NewDisplayState();
    }
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->page, 3);
    EXPECT_EQ(state->zoom, 2);
    {
        auto again = Make(five);
        again->ApplyDisplayState(*state);
        EXPECT_EQ(again->GetCurrentPage(), 3);
        EXPECT_EQ(again->GetZoom(), 2);
    }
    // The same report, shorter now: its last page.
    QLMTestPages two(2);
    auto shorter = Make(two);
    shorter->ApplyDisplayState(*state);
    EXPECT_EQ(shorter->GetCurrentPage(), 2);
    EXPECT_EQ(shorter->GetZoom(), 2);
}

struct ThreePages {};

class ThreePagesReport : public QLMTestPages {
public:
    ThreePagesReport(ThreePages&, const CPPrintFormat*) : QLMTestPages(3) {}
};

class ThreePagesDisplay : public QLMMainWindowGroupePrintPreviewDisplay_T<ThreePagesReport, ThreePages> {
public:
    ThreePagesDisplay(QLMPreviewDisplayWindow& shown, ThreePages& document)
        : QLMMainWindowGroupePrintPreviewDisplay_T(*shown.window, 6, 3132, *shown.area, *shown.application,
                                                   document, nullptr, nullptr, CPPString("Totaux par cat\x8Egorie"))
    {
        Render();
    }
    void ChooseParameters() override { Render(); }
};

TEST_F(PreviewPages, AGroupReportComesBackOnItsPageAndZoom)
{
    ThreePages document;
    std::unique_ptr<QLMDisplayState> state;
    {
        ThreePagesDisplay display(shown, document);
        ASSERT_EQ(display.GetRenderedPageCount(), 3);
        display.SetZoom(2);
        display.GoToPage(2);
        ASSERT_EQ(display.GetCurrentPage(), 2);
        state = display.NewDisplayState();
    }
    ThreePagesDisplay again(shown, document);
    const std::string rendered = again.GetRenderedData();
    again.ApplyDisplayState(*state);
    EXPECT_EQ(again.GetCurrentPage(), 2);
    EXPECT_EQ(again.GetZoom(), 2);
    EXPECT_EQ(again.GetRenderedData(), rendered) << "no new rendering";
}
} // namespace
