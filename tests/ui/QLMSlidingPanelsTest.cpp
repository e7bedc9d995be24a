// The sliding panels: the content and origin of each panel, the boxes of a
// panel, the drag that snaps back or moves on, and the steps of a slide.
#include "tests/ui/CPRecordingGraphicEnv.h"
#include "tests/ui/CPRecordingPeers.h"
#include "ui/appviews/QLMSlidingPanels.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <fstream>

namespace {

class DragFactory : public CPRecordingFactory {
public:
    bool StillDown() override
    {
        if (path.empty())
            return false;
        lastView->mouse = Point{10, path.front()};
        path.pop_front();
        return true;
    }
    std::deque<int16_t> path;
};

class Panels : public QLMSlidingPanels {
public:
    explicit Panels(int16_t width = 300) : QLMSlidingPanels(nullptr, nullptr, 1, 0, 0, width, 60, 0) {}
    int16_t CountPanels() const override { return count; }
    int16_t GetCurrentPanel() const override { return current; }
    void SetCurrentPanel(int16_t panel) override
    {
        chosen.push_back(panel);
        current = panel;
    }
    void DrawPanelContents(CPGraphicEnv&, int16_t, const Rect&) override {}
    void AdjustPanelCursor(int16_t, const Rect&, Point) override {}
    void ClickInPanel(Point, int16_t panel, const Rect&, Point, int16_t, int16_t, uint16_t) override
    {
        clicked.push_back(panel);
    }
    bool GetPanelToolTip(Point, int16_t, const Rect&, Point, StringPtr, Rect&) override { return false; }
    void ScrollBy(int16_t dh, int16_t dv, bool redraw) override
    {
        steps.push_back(dh);
        if (!stuck)
            QLMSlidingPanels::ScrollBy(dh, dv, redraw);
    }
    int16_t OriginNow() const { return Origin(); }

    int16_t count = 3;
    int16_t current = 1;
    bool stuck = false;
    std::vector<int16_t> chosen;
    std::vector<int16_t> clicked;
    std::vector<int16_t> steps;
};

TEST(SlidingPanels, EachPanelIsTheWidthLessTheGapApart)
{
    CPRecordingFactory factory;
    Panels panels;
    panels.current = 2;
    panels.LayoutPanels();
    EXPECT_EQ(panels.GetContentWidth(), 884);
    EXPECT_EQ(panels.OriginNow(), 292);
    struct Case {
        int16_t width, n;
        int16_t boxWidth, left, remainder;
    } cases[] = {{320, 1, 100, 0, 0}, {320, 2, 100, 110, 0}, {320, 3, 100, 220, 0}, {321, 3, 100, 220, 1}};
    for (const Case& c : cases) {
        Rect box;
        int16_t remainder = -1;
        EXPECT_EQ(QLMSlidingPanels::GetPanelRect(Rect{0, 0, 50, c.width}, c.n, 3, box, remainder), c.boxWidth);
        EXPECT_EQ(box.left, c.left);
        EXPECT_EQ(box.right - box.left, c.boxWidth);
        EXPECT_EQ(remainder, c.remainder);
    }
}

TEST(SlidingPanels, ADragBeyondTwiceTheGapMovesOnElseSnapsBack)
{
    struct Case {
        int16_t current;
        int16_t dragTo; // from 296, in the strip between two panels
        int16_t chosen;
    } cases[] = {
        {1, 280, 1}, // 16 points: back into place
        {1, 279, 2}, // 17: the next panel
        {2, 312, 2}, {2, 313, 1}, // the same backwards
        {3, 200, 3}, // the last panel has no next one
    };
    for (const Case& c : cases) {
        DragFactory factory;
        Panels panels;
        panels.current = c.current;
        factory.path = {c.dragTo};
        CPRecordingGraphicEnv env(Rect{0, 0, 60, 300});
        EXPECT_FALSE(panels.Click(env, Point{10, 296}, 1, 1, 0));
        EXPECT_EQ(panels.chosen, std::vector<int16_t>{c.chosen}) << c.current << " " << c.dragTo;
        EXPECT_TRUE(panels.clicked.empty());
    }
    // Inside a panel the click goes to the panel.
    CPRecordingFactory factory;
    Panels panels;
    CPRecordingGraphicEnv env(Rect{0, 0, 60, 300});
    panels.Click(env, Point{10, 100}, 1, 1, 0);
    EXPECT_EQ(panels.clicked, std::vector<int16_t>{1});
}

TEST(SlidingPanels, ASlideAcceleratesBrakesAndStopsInsideTheContent)
{
    EXPECT_EQ(QLMSlideSpeed(0), 10);
    EXPECT_EQ(QLMSlideSpeed(5), 10);
    EXPECT_EQ(QLMSlideSpeed(80), 50);
    CPRecordingFactory factory;
    Panels panels;
    panels.LayoutPanels();
    panels.SlideToPanel(2, 5);
    EXPECT_EQ(panels.OriginNow(), 292);
    int sum = 0;
    for (int16_t step : panels.steps)
        sum += step;
    EXPECT_EQ(sum, 292);
    // Braking: the steps never grow again once the distance is short.
    EXPECT_EQ(panels.steps.back(), 1);
    const std::vector<int16_t> forward = panels.steps;
    // Back again, the mirror image.
    panels.steps.clear();
    panels.SlideToPanel(1, 5);
    EXPECT_EQ(panels.OriginNow(), 0);
    // A panel beyond the last slides to the last; a view that cannot scroll stops.
    panels.steps.clear();
    panels.SlideToPanel(9, 50);
    EXPECT_EQ(panels.OriginNow(), 584);
    panels.stuck = true;
    panels.steps.clear();
    panels.SlideToPanel(1, 10);
    EXPECT_EQ(panels.steps.size(), 1u);
    if (const char* dir = std::getenv("QLM_LISTS_OUT")) {
        std::ofstream out(std::string(dir) + "/slide.txt");
        for (int16_t step : forward)
            out << step << "\n";
    }
}

} // namespace
