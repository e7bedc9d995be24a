/*
 * Draws a chart view into a recording graphic environment and compares the recorded texts, frames
 * and fills with the layout the view reports. Fill loads the model, Draw computes the plot
 * rectangle, bar widths and unit, and the getters and hit tests are used after that, so a test has
 * to draw before it measures or clicks. Two small recorders catch opened items and view messages.
 */
#include "core/CPPString.h"
#include "tests/ui/CPRecordingGraphicEnv.h"
#include "tests/ui/CPRecordingPeers.h"
#include "ui/CPGraphView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

struct OpeningGraph : CPGraph {
    using CPGraph::CPGraph;
    void OpenItem(int16_t serie, int16_t item) override { opened.push_back({serie, item}); }
    std::vector<std::pair<int16_t, int16_t>> opened;
};

struct ViewMessages : CPListener {
    void ListenToMessage(CPBroadcaster*, OSType code, int32_t number, void*) override
    {
        if (code == kCPGraphViewMessage)
            numbers.push_back(number);
    }
    std::vector<int32_t> numbers;
};

struct Charts : ::testing::Test {
    CPRecordingFactory factory;
    // Declared before the view, which holds a pointer to it, so that the view is destroyed first.
    OpeningGraph graph{3};
    std::unique_ptr<CPGraphView> view;
    Rect bounds{0, 0, 300, 400};

    // Takes a plain function pointer, so the lambdas passed in cannot capture anything.
    void Fill(int16_t items, double (*value)(int16_t serie, int16_t item))
    {
        graph.ClearAllValues();
        for (int16_t j = 1; j <= graph.GetSeriesCount(); ++j) {
            const std::string name = "Serie " + std::to_string(j);
            // The red component identifies the series when fills are examined later. It has to fit
            // 16 bits, so this scheme works for up to six series: 60000 fits, 70000 would wrap.
            graph.SetSerieInfo(j, CPPString(name.c_str()).GetPtr(), RGBColor{uint16_t(j * 10000), 0, 0});
            for (int16_t k = 1; k <= items; ++k)
                graph.SetItem(j, k, RGBColor{uint16_t(j * 10000), 0, 0}, value(j, k));
        }
        for (int16_t k = 1; k <= items; ++k)
            graph.SetLabel(k, CPPString(("Cat" + std::to_string(k)).c_str()).GetPtr());
    }
    void SetUp() override
    {
        view = std::make_unique<CPGraphView>(&graph, nullptr, nullptr, 1, 0, 0, 400, 300, 0);
    }
    std::vector<std::string> Texts(CPRecordingGraphicEnv& env)
    {
        std::vector<std::string> out;
        for (const auto& c : env.Only("text"))
            out.push_back(c.text);
        return out;
    }
    bool Has(const std::vector<std::string>& texts, const std::string& t)
    {
        return std::find(texts.begin(), texts.end(), t) != texts.end();
    }
};

TEST_F(Charts, TheLegendRowSharesTheWidthAndBarsStandSideBySide)
{
    Fill(4, [](int16_t j, int16_t k) { return double(j * 100 + k); });
    CPRecordingGraphicEnv env(bounds, true);
    view->Draw(env, bounds);

    const auto frames = env.Only("frame");
    ASSERT_FALSE(frames.empty());
    // (400 - 10) / 3 = 130 per series, framed from 5 to 395.
    EXPECT_EQ(frames.front().rect.x, 5);
    EXPECT_EQ(frames.front().rect.width, 3 * 130 - 1);
    std::vector<double> nameX;
    // Comparing rfind at position 0 with 0 is a prefix test, which keeps the series names and
    // drops axis and category texts.
    for (const auto& c : env.Only("text"))
        if (c.text.rfind("Serie", 0) == 0)
            nameX.push_back(c.from.x);
    EXPECT_EQ(nameX, (std::vector<double>{25, 155, 285}));
    // The chart lays out below the 30-pixel legend row.
    EXPECT_EQ(view->GetPlotRect().top, 30 + 6);
    EXPECT_EQ(view->GetLabelWidth(), 5 * (2 + 2) + 10);

    // Bars of category 2: one per series, left to right in series order, in their stored colours.
    const int16_t bar = view->GetBarWidth();
    const int16_t group = view->GetGroupWidth();
    EXPECT_EQ(group, 3 * bar);
    std::vector<std::pair<double, uint16_t>> category2;
    // Category 2 begins one group width after the value labels. The window excludes its right end,
    // where category 3 starts, and the width and colour tests drop other fills.
    const double left = view->GetPlotRect().left + view->GetLabelWidth() + group;
    for (const auto& c : env.Only("fill"))
        if (c.rect.x >= left && c.rect.x < left + group && c.rect.width == bar && c.color.red != kCPLightGrey)
            category2.push_back({c.rect.x, c.color.red});
    EXPECT_EQ(category2, (std::vector<std::pair<double, uint16_t>>{
                             {left, 10000}, {left + bar, 20000}, {left + 2 * bar, 30000}}));
}

TEST_F(Charts, TheValueAxisAddsHalfAndQuarterStepsOnALargeUnit)
{
    Fill(4, [](int16_t, int16_t k) { return k == 4 ? 1234.0 : 0.0; });
    // Three of the four values are 0, so with values shown a "0" could come from the bars instead
    // of the axis.
    view->SetShowValue(false);
    CPRecordingGraphicEnv env(bounds, true);
    view->Draw(env, bounds);
    const auto texts = Texts(env);
    for (const char* t : {"-1000", "0", "1000", "2000", "-500", "500", "1500"})
        EXPECT_TRUE(Has(texts, t)) << t;
    // The scale runs from -1000 to 2000 in units of 1000. Quarter steps such as 250 appear only
    // when a unit is tall enough, hence the check on the unit first; 2500 lies beyond the top.
    ASSERT_GE(view->GetUnit(), 61);
    EXPECT_TRUE(Has(texts, "250"));
    EXPECT_TRUE(Has(texts, "1750"));
    EXPECT_FALSE(Has(texts, "2500"));

    // A small view: no quarter steps, half steps only above 20 pixels a step.
    CPRecordingGraphicEnv small(Rect{0, 0, 120, 400}, true);
    view->Draw(small, Rect{0, 0, 120, 400});
    EXPECT_LE(view->GetUnit(), 20);
    EXPECT_FALSE(Has(Texts(small), "500"));
}

TEST_F(Charts, NarrowCategoriesGetVerticalLabelsInATallerBand)
{
    Fill(4, [](int16_t, int16_t k) { return double(k); });
    CPRecordingGraphicEnv env(bounds, true);
    view->Draw(env, bounds);
    EXPECT_FALSE(view->HasVerticalLabels());
    EXPECT_EQ(view->GetLabelHeight(), 15);
    // A label wider than its category is shortened.
    graph.SetLabel(1, CPPString("A very long category name").GetPtr());
    CPRecordingGraphicEnv again(bounds, true);
    view->Draw(again, bounds);
    // Characters are 5 pixels wide here and 2 pixels stay free, so a group of 87 pixels would keep
    // 85 / 5 = 17 of the 25 characters.
    EXPECT_TRUE(Has(Texts(again), std::string("A very long category name").substr(0, size_t(view->GetGroupWidth() - 2) / 5)));

    // 40 categories leave 6 pixels each, narrower than "abc".
    Fill(40, [](int16_t, int16_t k) { return double(k); });
    // Set after Fill, which would replace it with "Cat1".
    graph.SetLabel(1, CPPString("Janvier").GetPtr());
    CPRecordingGraphicEnv narrow(bounds, true);
    view->Draw(narrow, bounds);
    EXPECT_TRUE(view->HasVerticalLabels());
    // 77 pixels hold the seven letters of "Janvier" at 11 pixels each, against 15 for a horizontal
    // label.
    EXPECT_EQ(view->GetLabelHeight(), 77);
    // The letters of the first label, one a line, 11 pixels apart.
    std::vector<double> rows;
    // The axis can also draw one-character texts, so only those below the plot count as label
    // letters.
    for (const auto& c : narrow.Only("text"))
        if (c.text.size() == 1 && c.from.y > view->GetPlotRect().top + view->GetPlotHeight())
            rows.push_back(c.from.y);
    ASSERT_GE(rows.size(), 7u);
    EXPECT_EQ(rows[1] - rows[0], 11);
}

TEST_F(Charts, PercentagesAreTheTruncatedShareOfTheAbsoluteTotal)
{
    graph.SetSeriesCount(1);
    graph.ClearAllValues();
    graph.SetItem(1, 1, RGBColor{}, -25);
    graph.SetItem(1, 2, RGBColor{}, 175);
    view->SetShowPerCent(true);
    CPRecordingGraphicEnv env(bounds, true);
    view->Draw(env, bounds);
    const auto texts = Texts(env);
    // The shares are 25 / 200 = 12.5 and 175 / 200 = 87.5 percent, so rounding up would give 13
    // and 88. The negative value counts by its magnitude and shows no sign.
    EXPECT_TRUE(Has(texts, "12%"));
    EXPECT_TRUE(Has(texts, "87%"));
}

TEST_F(Charts, TypesColourModesSelectionAndCommands)
{
    ViewMessages heard;
    view->AddListener(&heard);
    view->SetGraphicType(5);
    EXPECT_EQ(view->GetGraphicColor(), 0);
    view->SetGraphicType(4);
    EXPECT_EQ(view->GetGraphicColor(), 1);
    view->SelectItem(2, 3);
    view->SelectItem(2, 3);
    // The two type changes send 1 each and the first selection sends 3; selecting the same item
    // again is silent.
    EXPECT_EQ(heard.numbers, (std::vector<int32_t>{1, 1, 3}));

    bool enabled = false, marked = false;
    view->DoCommand(924);
    ASSERT_TRUE(view->GetCommandStatus(925, enabled, marked));
    EXPECT_FALSE(enabled);
    ASSERT_TRUE(view->DoCommand(912));
    // The chart types exclude each other, so choosing 912 must leave it as the one marked command
    // in the range.
    for (CPCommandID c = 910; c <= 915; ++c) {
        view->GetCommandStatus(c, enabled, marked);
        EXPECT_EQ(marked, c == 912) << c;
    }
    view->GetCommandStatus(923, enabled, marked);
    EXPECT_FALSE(marked);
    view->DoCommand(923);
    EXPECT_EQ(view->GetGraphicColor(), 0);
    EXPECT_FALSE(view->GetCommandStatus(930, enabled, marked));
}

TEST_F(Charts, ADoubleClickOnABarSelectsItThenOpensIt)
{
    Fill(4, [](int16_t j, int16_t k) { return double(j * 100 + k); });
    CPRecordingGraphicEnv env(bounds, true);
    view->Draw(env, bounds);
    // Skips two groups to reach category 3 and one bar to reach series 2, then goes 2 pixels in to
    // stay clear of the edge.
    const int16_t h = int16_t(view->GetPlotRect().left + view->GetLabelWidth() + view->GetGroupWidth() * 2 +
                              view->GetBarWidth() + 2);
    view->Click(env, Point{150, h}, 0, 2, 0);
    EXPECT_EQ(view->GetSelectedSerie(), 2);
    EXPECT_EQ(view->GetSelectedItem(), 3);
    EXPECT_EQ(graph.opened, (std::vector<std::pair<int16_t, int16_t>>{{2, 3}}));
    // Left of the plot: no hit.
    view->Click(env, Point{150, 3}, 0, 1, 0);
    EXPECT_EQ(view->GetSelectedItem(), 3);

    unsigned char tip[256] = {0};
    Rect area;
    ASSERT_TRUE(view->GetToolTip(Point{150, h}, tip, area));
    EXPECT_EQ(std::string(CPPStringView(tip)), "Serie 2,Cat3 : 203");
    // The tip area covers the full view height and one category's width, not just the bar under
    // the point.
    EXPECT_EQ(area.Height(), 300);
    EXPECT_EQ(area.Width(), view->GetGroupWidth());
}

TEST_F(Charts, PieHitsFollowTheClockwiseSubtotals)
{
    graph.SetSeriesCount(1);
    graph.ClearAllValues();
    for (double v : {30.0, -30.0, 60.0})
        graph.SetItem(1, graph.GetItemCount() + 1, RGBColor{}, v);
    view->SetGraphicType(5);
    CPRecordingGraphicEnv env(bounds, true);
    view->Draw(env, bounds);
    const int16_t h = view->GetPieCenterH(), v = view->GetPieCenterV();
    // Points are given as vertical, then horizontal. Measured clockwise from twelve o'clock they
    // lie at about 37, 143 and 270 degrees, inside the slices that end at 90, 180 and 360. The -30
    // takes as much room as the 30, since subtotals add magnitudes: 30, 60, 120.
    struct Case {
        Point where;
        int16_t item;
    } cases[] = {{{int16_t(v - 40), int16_t(h + 30)}, 1},
                 {{int16_t(v + 40), int16_t(h + 30)}, 2},
                 {{int16_t(v), int16_t(h - 40)}, 3}};
    for (const Case& c : cases) {
        int16_t serie = 0, item = 0;
        ASSERT_TRUE(view->HitTest(c.where, serie, item));
        EXPECT_EQ(item, c.item);
    }
    int16_t serie = 0, item = 0;
    // The centre touches all three slices, so it counts as no hit.
    EXPECT_FALSE(view->HitTest(Point{v, h}, serie, item));
    // Slices of 90, 90 and 180 degrees from twelve o'clock.
    const auto pies = env.Only("pie");
    EXPECT_FALSE(pies.empty());
}

} // namespace
