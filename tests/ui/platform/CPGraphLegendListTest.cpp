#include "core/CPPString.h"
#include "ui/CPGraphLegendListView.h"
#include "ui/CPBlankGraphicEnv.h"
#include "ui/CPGraphView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string Text(ConstStringPtr p)
{
    return std::string(CPPStringView(p));
}

TEST(GraphLegend, PercentagesRoundSmallSharesUpToOne)
{
    struct Case {
        double value, total;
        const char* text;
    // A non-zero value below one percent shows 1; a total of 0 shows nothing.
    } cases[] = {{1, 200, "1%"}, {199, 200, "99%"}, {0, 200, "0%"}, {0.2, 1000, "1%"}, {-25, 200, "12%"}, {5, 0, ""}};
    for (const Case& c : cases) {
        unsigned char out[256];
        CPGraphLegendPerCent(c.value, c.total, out);
        EXPECT_EQ(Text(out), c.text) << c.value;
    }
}

TEST(GraphLegend, TheListFollowsTheModelAndTheChartSelection)
{
    CPGraph graph(2);
    graph.SetSerieInfo(1, CPPString("Loyers").GetPtr(), RGBColor{});
    graph.SetSerieInfo(2, CPPString("Charges").GetPtr(), RGBColor{});
    for (int16_t k = 1; k <= 3; ++k)
        graph.SetItem(1, k, RGBColor{}, k);
    CPGraphView chart(&graph, nullptr, nullptr, 1, 0, 0, 300, 200, 0);
    CPGraphLegendHeader header(&graph);
    CPGraphLegendListView list(&graph, &chart, header, nullptr, nullptr, 2, 0, 0, 200, 200, 0);
    EXPECT_EQ(list.CountLines(), 3);
    unsigned char title[256];
    header.GetColumnTitle(1, title);
    EXPECT_EQ(Text(title), "Loyers");

    // The model grows: the list shows every item.
    graph.SetItem(1, 5, RGBColor{}, 9);
    EXPECT_EQ(list.CountLines(), 5);

    // A selection in the chart switches the series and selects the line.
    chart.SelectItem(2, 3);
    EXPECT_EQ(list.GetSerie(), 2);
    EXPECT_EQ(list.GetSelectedItem(), 3);
    header.GetColumnTitle(1, title);
    EXPECT_EQ(Text(title), "Charges");
    // A click on a line selects in the chart.
    list.ClickLine(0, Point{}, false, 0);
    EXPECT_EQ(chart.GetSelectedItem(), 1);
    EXPECT_EQ(chart.GetSelectedSerie(), 2);
    // A series beyond the model leaves the list as it is.
    list.SetSerie(7);
    EXPECT_EQ(list.GetSerie(), 2);
    list.RemoveFromContainer();
}

// A line of the value list in a 200-point cell of 7-point figures: a value of 13 digits is drawn whole where the line
// holds it, the label cut with "…" before it; wider than the line, "###"; never over the label, which a reader reads
// whole with the whole value.
TEST(GraphLegend, AValueWiderThanItsRoomIsMarkedAndTheLabelEndsBeforeIt)
{
    struct Case {
        double value;
        std::string drawnValue;
        std::string drawnLabel;
    } cases[] = {
        {12, "12", "Septembre 26"},
        {-1000000000000, "-1000000000000", "Septem\xC9"}, // the label before the value, marked
        {-1e25, "###", "Septembre 26"},                 // 27 figures in the 156 points of the line
    };
    for (const Case& c : cases) {
        CPGraph graph(1);
        graph.SetSerieInfo(1, CPPString("Loyers").GetPtr(), RGBColor{});
        graph.SetItem(1, 1, RGBColor{}, c.value);
        graph.SetLabel(1, CPPString("Septembre 26").GetPtr());
        CPGraphView chart(&graph, nullptr, nullptr, 1, 0, 0, 300, 200, 0);
        CPGraphLegendHeader header(&graph);
        CPGraphLegendListView list(&graph, &chart, header, nullptr, nullptr, 2, 0, 0, 200, 200, 0);
        struct Placed : CPBlankGraphicEnv {
            int16_t TextWidth(ConstStringPtr t) override { return int16_t(7 * t[0]); }
            void DrawStringAt(int16_t h, int16_t, ConstStringPtr t) override
            {
                texts.push_back({std::string(CPPStringView(t)), h, int16_t(h + 7 * t[0])});
            }
            struct Text {
                std::string text;
                int16_t left, right;
            };
            std::vector<Text> texts;
        } drawn;
        list.DrawCell(drawn, 1, 1, Rect{0, 0, 16, 200}, 0, false);
        ASSERT_EQ(drawn.texts.size(), 3u) << c.value;  // the share, the value, the label
        EXPECT_EQ(drawn.texts[1].text, c.drawnValue) << c.value;
        EXPECT_EQ(drawn.texts[2].text, c.drawnLabel) << c.value;
        EXPECT_LT(drawn.texts[2].right, drawn.texts[1].left) << c.value << ": the label ends before the value";
        struct Reader : CPBlankGraphicEnv {
            void DrawStringAt(int16_t, int16_t, ConstStringPtr t) override { texts.emplace_back(CPPStringView(t)); }
            std::vector<std::string> texts;
        } reader;
        list.DrawCell(reader, 1, 1, Rect{0, 0, 16, 200}, 0, false);
        Str255 whole;
        CPNumberToPString(whole, 0, false, c.value);
        ASSERT_EQ(reader.texts.size(), 3u);
        EXPECT_EQ(reader.texts[1], std::string(CPPStringView(whole)));
        EXPECT_EQ(reader.texts[2], "Septembre 26");
        list.RemoveFromContainer();
    }
}

} // namespace
