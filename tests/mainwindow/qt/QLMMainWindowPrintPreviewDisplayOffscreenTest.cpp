// A print preview in the main window on the Qt peers, offscreen: left on page
// 3 at zoom 2 it comes back there, and a saved page past the end of a preview
// that became shorter shows its last page.
#include "mainwindow/framework/QLMMainWindowPrintPreviewDisplay.h"

#include "app/QLMContainer.h"
#include "app/QLMDisplayState.h"
#include "app/QLMMainWindow.h"
#include "core/CPPString.h"
#include "ui/CPPDFOutput.h"
#include "ui/CPScrollerView.h"
#include "ui/CPWindow.h"

#include "tests/app/QLMTestSettingsFolder.h"

#include <gtest/gtest.h>

// The Qt peers' PDF service, installed by its first use (a display test
// stays off the platform's headers).
class CPQtPDFService;
CPQtPDFService& CPQtSharedPDFService();

namespace {
// Pages one under the other, each with a line on it.
class Pages : public CPPrintable {
public:
    explicit Pages(int16_t count) : fCount(count) {}
    void GetPageCount(const Rect&, int16_t& across, int16_t& down, bool& acrossFirst) override
    {
        across = 1;
        down = fCount;
        acrossFirst = true;
    }
    void DrawPage(CPPrintDoc*, CPPrintPage*, CPGraphicEnv* env, const Rect& pageRect) override
    {
        env->MoveTo(pageRect.left, pageRect.top);
        env->LineTo(pageRect.right, pageRect.bottom);
    }

private:
    int16_t fCount;
};

class PreviewPages : public ::testing::Test {
protected:
    PreviewPages()
    {
        CPQtSharedPDFService();
        application = std::make_unique<QLM6Container>(folder.AppFolder(), "");
        window = new QLMMainWindow(*application);
        window->GetWindow()->Show();
        area = std::make_unique<CPContainerView>(window->GetWindow(), nullptr, 90, 0, 0, 800, 500, 0);
    }
    ~PreviewPages() override
    {
        area.reset();
        application.reset();
    }
    std::unique_ptr<QLMMainWindowPrintPreviewDisplay> Make(Pages& printable)
    {
        return std::make_unique<QLMMainWindowPrintPreviewDisplay>(*window, 6, 3150, *area, *application, nullptr,
                                                                  nullptr, &printable, format, CPPString("Ventes"),
                                                                  nullptr);
    }

    QLMTestSettingsFolder folder{"qlm-preview-pages-"};
    CPPrintFormat format{nullptr};
    std::unique_ptr<QLM6Container> application;
    // Deleted with the application.
    QLMMainWindow* window = nullptr;
    std::unique_ptr<CPContainerView> area;
};

TEST_F(PreviewPages, APreviewComesBackOnItsPageAndZoom)
{
    Pages five(5);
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
    Pages two(2);
    auto shorter = Make(two);
    shorter->ApplyDisplayState(*state);
    EXPECT_EQ(shorter->GetCurrentPage(), 2);
    EXPECT_EQ(shorter->GetZoom(), 2);
}
} // namespace
