/*
 * Checks the chart data model: values, colours and labels addressed by series and item, both
 * counted from 1, and the extremes, scale and totals derived from them. Storing past the end grows
 * the model and fills the gap, while reading past it reports failure or an empty result. Changes
 * are broadcast as numbered messages, which a listener collects in order.
 */
#include "core/CPException.h"
#include "core/CPPString.h"
#include "ui/CPGraph.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

struct Messages : CPListener {
    void ListenToMessage(CPBroadcaster*, OSType code, int32_t number, void*) override
    {
        if (code == kCPGraphMessage)
            numbers.push_back(number);
    }
    std::vector<int32_t> numbers;
};

std::string Text(ConstStringPtr p)
{
    return std::string(CPPStringView(p));
}

TEST(CPGraph, AFreshModelHasNoItemsAndTheExtremesMinusOneAndOne)
{
    CPGraph graph(3);
    EXPECT_EQ(graph.GetSeriesCount(), 3);
    EXPECT_EQ(graph.GetItemCount(), 0);
    EXPECT_EQ(graph.GetMinValue(), -1.0);
    EXPECT_EQ(graph.GetMaxValue(), 1.0);
}

TEST(CPGraph, AnItemPastTheEndFillsTheGapWithZeros)
{
    CPGraph graph(2);
    graph.SetItem(1, 4, RGBColor{1, 2, 3}, 7.5);
    EXPECT_EQ(graph.GetItemCount(), 4);
    for (int16_t i = 1; i <= 3; ++i) {
        // Starts at -1 so that the expected zero must have been written by GetValue.
        double value = -1;
        ASSERT_TRUE(graph.GetValue(1, i, value));
        EXPECT_EQ(value, 0);
    }
    double value = 0;
    RGBColor color;
    ASSERT_TRUE(graph.GetItem(1, 4, value, color));
    EXPECT_EQ(value, 7.5);
    EXPECT_EQ(color.blue, 3);
    EXPECT_FALSE(graph.GetValue(1, 5, value));
    EXPECT_FALSE(graph.GetValue(2, 1, value));
    EXPECT_FALSE(graph.GetValue(3, 1, value));
    // SetValue keeps the stored colour.
    graph.SetValue(1, 4, 2);
    ASSERT_TRUE(graph.GetItem(1, 4, value, color));
    EXPECT_EQ(value, 2);
    EXPECT_EQ(color.green, 2);
}

TEST(CPGraph, IndexZeroReachesTheArrayAndRaisesCodeSeven)
{
    CPGraph graph(1);
    graph.SetItem(1, 1, RGBColor{}, 1);
    try {
        // Only the upper end is checked softly: index 5 of 4 items returns false, but index 0
        // throws for writing and reading alike.
        graph.SetItem(1, 0, RGBColor{}, 2);
        FAIL() << "no exception";
    } catch (const CPException& e) {
        EXPECT_EQ(e.GetCode(), 7);
    }
    double value = 0;
    EXPECT_THROW(graph.GetValue(1, 0, value), CPException);
}

TEST(CPGraph, TextsAreCutTo32AndLabelsFillTheirGap)
{
    CPGraph graph(1);
    const CPPString longName(std::string(40, 'n').c_str());
    graph.SetSerieInfo(1, longName.GetPtr(), RGBColor{9, 9, 9});
    graph.SetSerieSubtitle(1, CPPString("B").GetPtr());
    unsigned char out[256] = {0};
    graph.GetSerieName(1, out);
    EXPECT_EQ(Text(out), std::string(32, 'n'));
    graph.GetSerieSubtitle(1, out);
    EXPECT_EQ(Text(out), "B");

    graph.SetLabel(3, CPPString("Mars").GetPtr());
    // The buffer still holds the subtitle from above, so a zero length byte proves that the empty
    // label was written.
    graph.GetLabel(1, out);
    EXPECT_EQ(out[0], 0);
    graph.GetLabel(3, out);
    EXPECT_EQ(Text(out), "Mars");
    graph.GetLabel(4, out);
    EXPECT_EQ(out[0], 0);

    // A missing series leaves the output untouched.
    out[0] = 1;
    out[1] = 'x';
    graph.GetSerieName(2, out);
    EXPECT_EQ(Text(out), "x");
}

TEST(CPGraph, TheScaleTakesAFullUnitOfTheLargerPower)
{
    struct Case {
        std::vector<double> values;
        int16_t min, max, power;
    };
    // Both ends share the power of the larger magnitude and are widened to whole units. For -45
    // and 80 the power is 1, so -4.5 becomes -5 and 8 stays 8. The smaller end still gets a full
    // unit: beside 1234 a minimum of 0 gives -1, and beside -1234 a maximum of 5 gives 1.
    const std::vector<Case> cases = {
        {{0, 1234}, -1, 2, 3},
        {{-45, 80}, -5, 8, 1},
        {{-5, 9.5}, -5, 10, 0},
        {{0, 0}, 0, 0, 0},
        {{-1234, 5}, -2, 1, 3},
    };
    for (const Case& c : cases) {
        CPGraph graph(1);
        graph.ClearAllValues();
        int16_t index = 0;
        for (double v : c.values)
            graph.SetItem(1, ++index, RGBColor{}, v);
        // No case expects 99, so an output that was not filled in shows up as a failure.
        int16_t minMantissa = 99, maxMantissa = 99, power = 99, power2 = 99;
        const double low = graph.GetScaleMin(minMantissa, power);
        const double high = graph.GetScaleMax(maxMantissa, power2);
        EXPECT_EQ(minMantissa, c.min) << c.values.back();
        EXPECT_EQ(maxMantissa, c.max) << c.values.back();
        EXPECT_EQ(power, c.power) << c.values.back();
        EXPECT_EQ(power2, c.power);
        EXPECT_DOUBLE_EQ(low, c.min * std::pow(10.0, c.power));
        EXPECT_DOUBLE_EQ(high, c.max * std::pow(10.0, c.power));
    }
}

TEST(CPGraph, AnOverwriteRecomputesTheExtremesThroughZero)
{
    CPGraph graph(2);
    graph.ClearAllValues();
    graph.SetItem(1, 1, RGBColor{}, 50);
    graph.SetItem(2, 1, RGBColor{}, 20);
    EXPECT_EQ(graph.GetMaxValue(), 50);
    // Replacing the largest value must lower the maximum to the other series' 20. The minimum
    // stays 0 although the smallest value is 5, because the extremes take in zero.
    graph.SetItem(1, 1, RGBColor{}, 5);
    EXPECT_EQ(graph.GetMaxValue(), 20);
    EXPECT_EQ(graph.GetMinValue(), 0);
    graph.ClearSerieValues(2);
    EXPECT_EQ(graph.GetItemCount(), 1);
    EXPECT_EQ(graph.GetMaxValue(), 5);
}

TEST(CPGraph, TotalsAndSubtotalsOfValuesOrTheirMagnitudes)
{
    CPGraph graph(1);
    graph.SetItem(1, 1, RGBColor{}, 30);
    graph.SetItem(1, 2, RGBColor{}, -30);
    graph.SetItem(1, 3, RGBColor{}, 60);
    EXPECT_EQ(graph.GetSerieTotal(1, false), 60);
    EXPECT_EQ(graph.GetSerieTotal(1, true), 120);
    EXPECT_EQ(graph.GetSerieSubtotal(1, 2, true), 60);
    // A count past the last item gives the whole total, 30 + 30 + 60 = 120; a count of 0 or a
    // missing series gives 0.
    EXPECT_EQ(graph.GetSerieSubtotal(1, 9, true), 120);
    EXPECT_EQ(graph.GetSerieSubtotal(1, 0, true), 0);
    EXPECT_EQ(graph.GetSerieTotal(2, true), 0);
}

TEST(CPGraph, EveryChangeIsAnnouncedAlsoWhenNothingChanges)
{
    CPGraph graph(2);
    Messages heard;
    graph.AddListener(&heard);
    graph.SetSeriesCount(2);
    graph.SetSerieInfo(5, CPPString("x").GetPtr(), RGBColor{});
    graph.SetSerieSubtitle(1, CPPString("y").GetPtr());
    graph.ClearAllValues();
    graph.SetLabel(1, CPPString("z").GetPtr());
    graph.SetValue(1, 1, 3);
    graph.ClearSerieValues(9);
    // Seven calls give eight numbers, so the list cannot be read as one number per call. Series 5
    // and 9 do not exist and the series count was already 2, yet those calls announce themselves
    // too.
    EXPECT_EQ(heard.numbers, (std::vector<int32_t>{1, 2, 3, 2, 4, 5, 6, 6}));
    EXPECT_EQ(graph.GetSeriesCount(), 2);

    graph.SetSeriesCount(1);
    EXPECT_EQ(graph.GetSeriesCount(), 1);
    // Clear leaves a maximum of 0, not the 1 of a fresh model.
    graph.Clear();
    EXPECT_EQ(graph.GetSeriesCount(), 0);
    EXPECT_EQ(graph.GetItemCount(), 0);
    EXPECT_EQ(graph.GetMaxValue(), 0);
}

} // namespace
