// The fees paid (3140) in the main window: the assistant asked at every
// showing, an accepted period remembered by the group (record 1030) and
// rendered, a refused one changing nothing, and the page kept by the state
// applied after the rendering.
#include "mainwindow/group/QLMMainWindowGroupeHonorairesDisplay.h"

#include "app/QLMDisplayState.h"
#include "core/CPDate.h"

#include "tests/mainwindow/QLMGroupeDisplayFixture.h"
#include "tests/mainwindow/QLMPreviewDisplayFixture.h"

#include <gtest/gtest.h>

namespace file_qlm_main_window_groupe_honoraires_display_test {

// The assistant counted instead of shown.
class CountedHonoraires : public QLMMainWindowGroupeHonorairesDisplay {
public:
    using QLMMainWindowGroupeHonorairesDisplay::QLMMainWindowGroupeHonorairesDisplay;
    void ChooseParameters() override { ++asked; }
    int asked = 0;
};

class GroupeHonorairesDisplay : public QLMGroupeDisplayTest {
protected:
    std::unique_ptr<CountedHonoraires> Make(const QLMDisplayState* state)
    {
        auto display = std::make_unique<CountedHonoraires>(*shown.window, 6, 3140, *shown.area, *face, group);
        if (state)
            display->ApplyDisplayState(*state);
        else
            display->Refresh();
        return display;
    }
    static QLMHonorairesReportInfos Year(int16_t year, uint8_t accounts)
    {
        QLMHonorairesReportInfos infos;
        InitQLMHonorairesReportInfos(infos);
        infos.Set(QLMHonorairesReportInfos::debut, CPMakeDate(1, 1, year));
        infos.Set(QLMHonorairesReportInfos::fin, CPMakeDate(31, 12, year));
        infos.Set(QLMHonorairesReportInfos::whichRudavar, accounts);
        return infos;
    }
    static bool Same(const QLMHonorairesReportInfos& a, const QLMHonorairesReportInfos& b)
    {
        return CPDatesEqual(a.Get(QLMHonorairesReportInfos::debut), b.Get(QLMHonorairesReportInfos::debut), false) &&
               CPDatesEqual(a.Get(QLMHonorairesReportInfos::fin), b.Get(QLMHonorairesReportInfos::fin), false) &&
               a.Get(QLMHonorairesReportInfos::whichRudavar) == b.Get(QLMHonorairesReportInfos::whichRudavar);
    }

    QLMTestPDFService pdf;
    QLMPreviewDisplayWindow shown{"qlm-groupe-honoraires-display-"};
};

TEST_F(GroupeHonorairesDisplay, EveryShowingAsksAndOnlyAnAcceptedPeriodIsRememberedAndRendered)
{
    auto display = Make(nullptr);
    EXPECT_EQ(display->asked, 1);
    EXPECT_EQ(pdf.renderings, 0) << "nothing rendered before an answer";

    const QLMHonorairesReportInfos y2023 = Year(2023, 2);
    display->DialogClosed(1, y2023, false);
    QLMHonorairesReportInfos stored;
    group.GetHonorairesReportInfos(stored);
    EXPECT_FALSE(Same(stored, y2023));
    EXPECT_EQ(pdf.renderings, 0);
    display->DialogClosed(1, y2023, true);
    group.GetHonorairesReportInfos(stored);
    EXPECT_TRUE(Same(stored, y2023));
    EXPECT_TRUE(Same(display->GetReport().GetInfos(), y2023));
    EXPECT_EQ(pdf.renderings, 1);

    // Back with a state: asked again, whatever was accepted before.
    std::unique_ptr<QLMDisplayState> state = display->NewDisplayState();
    ASSERT_NE(state, nullptr);
    display.reset();
    auto again = Make(state.get());
    EXPECT_EQ(again->asked, 1);
    // "Réglages" asks at any time.
    EXPECT_TRUE(again->DoCommand(941));
    EXPECT_EQ(again->asked, 2);
}

} // namespace file_qlm_main_window_groupe_honoraires_display_test
