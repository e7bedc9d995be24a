#include "core/CPPString.h"
#include "ui/CPGraphLegendListView.h"
#include "ui/CPGraphView.h"

#include <gtest/gtest.h>

#include <string>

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

} // namespace
