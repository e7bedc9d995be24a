// A print preview shown in the main window: rendered in the display's
// container, its zoom kept across a visit elsewhere, its commands its own.
#include "app/QLMDisplayState.h"

#include "tests/mainwindow/QLMDisplayTestFactory.h"
#include "tests/mainwindow/QLMPreviewDisplayFixture.h"

#include <gtest/gtest.h>

namespace {
class PreviewDisplays : public ::testing::Test {
protected:
    std::unique_ptr<QLMMainWindowPrintPreviewDisplay> Make(QLMTestPages& printable) { return shown.Make(printable); }

    QLMDisplayTestFactory factory;
    QLMTestPDFService pdf;
    QLMPreviewDisplayWindow shown{"qlm-preview-display-"};
};

// The pages a preview shows depend on the platform's scrolling: the Qt peers'
// test (tests/mainwindow/qt) follows them. Here: what the display keeps.
TEST_F(PreviewDisplays, APreviewComesBackAtItsZoom)
{
    QLMTestPages five(5);
    std::unique_ptr<QLMDisplayState> state;
    {
        auto display = Make(five);
        EXPECT_EQ(display->GetContent(), display.get());
        EXPECT_EQ(display->GetRenderedPageCount(), 5);
        // Shown for the first time: its own zoom.
        display->Refresh();
        EXPECT_EQ(display->GetZoom(), 1);
        display->SetZoom(2);
        state = display->NewDisplayState();
    }
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->zoom, 2);
    auto again = Make(five);
    again->ApplyDisplayState(*state);
    EXPECT_EQ(again->GetZoom(), 2);
}

TEST_F(PreviewDisplays, ThePreviewAnswersPrintAndItsPagesItself)
{
    QLMTestPages five(5);
    auto display = Make(five);
    bool enabled = false, marked = false;
    // Its pages and zoom are the preview's own commands.
    EXPECT_TRUE(display->GetCommandStatus(kCPPreviewZoomIn, enabled, marked));
    EXPECT_TRUE(enabled);
    EXPECT_TRUE(display->DoCommand(kCPPreviewZoomIn));
    EXPECT_EQ(display->GetZoom(), 2);
    // Document commands stay off in a preview.
    enabled = true;
    EXPECT_TRUE(display->GetCommandStatus(1024, enabled, marked));
    EXPECT_FALSE(enabled);
    // The display leaves the window's window and its container in place
    // (the fixture deletes the container after it).
    display.reset();
    EXPECT_NE(shown.window->GetWindow(), nullptr);
    EXPECT_EQ(shown.area->GetWidth(), 800);
}
} // namespace
