/*
 * Runs drawing calls on an environment that records them instead of painting, then checks the
 * context coordinates they produce and the state they leave behind. A test builds its own
 * environment, draws, and reads the last entry of calls or filters the list by kind with Only. The
 * second constructor argument picks the vertical axis: false measures y up from the bottom of the
 * bounds, true down from the top. Expected positions follow from the bounds, a character width of
 * 5 and a font size of 12, unless a test sets others.
 */
#include "tests/ui/CPRecordingGraphicEnv.h"

#include "core/CPPString.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

namespace {
// Rect runs top, left, bottom, right, so these bounds are 100 high and 200 wide. With y upwards, a
// v of 5 becomes 100 - 5 = 95.
const Rect kBounds{0, 0, 100, 200};

CPPString Text(const std::string& s) { return CPPString(s.c_str()); }
} // namespace

TEST(GraphicEnvMapping, ShapesImagesAndLinesOnBothAxes)
{
    CPRecordingGraphicEnv up(kBounds, false);
    CPRecordingGraphicEnv down(kBounds, true);
    const Rect r{10, 20, 30, 60};
    up.FrameRect(r);
    down.FrameRect(r);
    // A frame gives up one unit each way: 60 - 20 - 1 = 39 wide, 30 - 10 - 1 = 19 high. Upwards
    // its y is 100 - 30 = 70; downwards it is top + 1 = 11.
    EXPECT_EQ(up.calls.back().rect, (CPContextRect{20, 70, 39, 19}));
    EXPECT_EQ(down.calls.back().rect, (CPContextRect{20, 11, 39, 19}));
    up.DrawImageNamed(Text("x.png"), r);
    EXPECT_EQ(up.calls.back().rect, (CPContextRect{20, 70, 40, 20}));

    up.MoveTo(5, 5);
    up.LineTo(15, 5);
    EXPECT_EQ(up.calls.back().from, (CPContextPoint{5, 95}));
    EXPECT_EQ(up.calls.back().to, (CPContextPoint{15, 95}));
    int16_t h, v;
    // The pen stays in the caller's coordinates: v reads 5, not the 95 sent to the context.
    up.GetPen(h, v);
    EXPECT_EQ(h, 15);
    EXPECT_EQ(v, 5);
}

TEST(GraphicEnvMapping, InvertRectMarksFromOneRowAboveAndLaterFillsKeepTheirColour)
{
    CPRecordingGraphicEnv env(kBounds, true);
    env.SetForeColor(RGBColor{1000, 2000, 3000});
    env.InvertRect(Rect{10, 20, 30, 60});
    const auto mark = env.Only("translucent");
    ASSERT_EQ(mark.size(), 1u);
    EXPECT_EQ(mark[0].rect, (CPContextRect{20, 10, 39, 20}));
    // The literal is a float on purpose: 0.4 as a double differs from it by about 6e-9, too much
    // for this comparison.
    EXPECT_DOUBLE_EQ(mark[0].alpha, 0.4f);
    EXPECT_EQ(mark[0].color.red, uint16_t(56 / 255.0 * 65535));
    // The mark has its own colour, so a later fill must go back to the fore colour set before it.
    env.PaintRect(Rect{0, 0, 5, 5});
    EXPECT_EQ(env.calls.back().color.red, 1000);
    EXPECT_EQ(env.calls.back().color.blue, 3000);
}

TEST(GraphicEnvMapping, EraseUsesTheBackColourAndKeepsTheFore)
{
    CPRecordingGraphicEnv env(kBounds, true);
    env.SetForeColor(RGBColor{7, 8, 9});
    env.SetBackColor(RGBColor{100, 200, 300});
    env.EraseRect(Rect{0, 0, 10, 10});
    EXPECT_EQ(env.calls.back().color.green, 200);
    EXPECT_EQ(env.GetForeColor().green, 8);
    env.PaintRect(Rect{0, 0, 10, 10});
    EXPECT_EQ(env.calls.back().color.green, 8);
}

TEST(GraphicEnvMapping, ArcAnglesStartAtTwelveAndGoClockwiseOnBothAxes)
{
    CPRecordingGraphicEnv down(kBounds, true);
    CPRecordingGraphicEnv up(kBounds, false);
    down.PaintArc(Rect{0, 0, 40, 60}, 0, 90);
    up.PaintArc(Rect{0, 0, 40, 60}, 0, 90);
    const double quarter = std::numbers::pi / 2;
    // The recorded call holds the centre in from and the start and end angles in to. With y
    // downwards twelve o'clock is -pi/2 and a quarter turn clockwise ends at 0; with y upwards the
    // same start is +pi/2.
    EXPECT_NEAR(down.calls.back().to.x, -quarter, 1e-9);
    EXPECT_NEAR(down.calls.back().to.y, 0, 1e-9);
    EXPECT_NEAR(up.calls.back().to.x, quarter, 1e-9);
    EXPECT_EQ(down.calls.back().from, (CPContextPoint{30, 20}));
    EXPECT_EQ(up.calls.back().from, (CPContextPoint{30, 80}));
}

TEST(GraphicEnvText, AlignedTextStartsWhereTheRulesSay)
{
    // Horizontal 3 centres, (101 - 10) / 2 = 45.5 cut to 45; 2 ends at the right, 101 - 10 = 91; 1
    // starts at the left. Vertical 1 gives top + 12 = 32, 3 gives the middle 30 + 6 = 36, and 2
    // the bottom. The codes 9 and 0 fall back to left and bottom, and a negative left is kept.
    struct Case {
        uint8_t hAlign, vAlign;
        int16_t left, right, top, bottom;
        double h, v;
    };
    // The text is two characters, 10 wide; size 12.
    const Case cases[] = {
        {3, 1, 0, 101, 20, 40, 45, 32}, {2, 3, 0, 101, 20, 40, 91, 36},
        {1, 2, 7, 101, 20, 40, 7, 40},  {9, 0, -5, 101, 20, 41, -5, 41},
    };
    for (const Case& c : cases) {
        CPRecordingGraphicEnv env(kBounds, true);
        env.DrawStringInRect(c.hAlign, c.left, c.right, c.vAlign, c.top, c.bottom, Text("ab"));
        ASSERT_EQ(env.Only("text").size(), 1u);
        EXPECT_EQ(env.Only("text")[0].from, (CPContextPoint{c.h, c.v})) << int(c.hAlign) << " " << int(c.vAlign);
    }
    CPRecordingGraphicEnv env(kBounds, true);
    env.DrawStringInRect(3, 0, 100, 1, 0, 20, Text(""));
    env.DrawStringCentered(0, 101, 50, Text("ab"));
    env.DrawStringRight(100, 50, Text("ab"));
    // Three calls leave two texts, because the empty string draws nothing.
    ASSERT_EQ(env.Only("text").size(), 2u);
    EXPECT_EQ(env.Only("text")[0].from.x, 45);
    EXPECT_EQ(env.Only("text")[1].from.x, 90);
}

TEST(GraphicEnvText, PenFollowsTheTextAndTheEmptyTextLeavesIt)
{
    CPRecordingGraphicEnv env(Rect{0, 0, 800, 600}, false);
    env.MoveTo(3, 4);
    env.DrawStringAt(100, 200, Text(""));
    int16_t h, v;
    env.GetPen(h, v);
    EXPECT_EQ(h, 3);
    EXPECT_EQ(v, 4);
    EXPECT_TRUE(env.calls.empty());
    env.DrawStringAt(100, 200, Text("abc"));
    // These bounds are 800 high, so v 200 lands at y 800 - 200 = 600.
    EXPECT_EQ(env.calls.back().from, (CPContextPoint{100, 600}));
    env.GetPen(h, v);
    // The pen advances by the drawn width: 100 + 3 * 5 = 115, then 5 more for the single
    // character.
    EXPECT_EQ(h, 115);
    EXPECT_EQ(v, 200);
    env.DrawChar('x');
    env.GetPen(h, v);
    EXPECT_EQ(h, 120);
    EXPECT_EQ(env.TextWidth(Text("")), 0);
}

TEST(GraphicEnvText, MetricsFollowTheSize)
{
    CPRecordingGraphicEnv env(kBounds);
    EXPECT_EQ(env.GetFontAscent(), 10);
    EXPECT_EQ(env.GetFontDescent(), 1);
    EXPECT_EQ(env.GetFontLeading(), 1);
    env.SetFontSize(25);
    EXPECT_EQ(env.GetFontAscent(), 21);
    EXPECT_EQ(env.GetFontDescent(), 2);
}

TEST(GraphicEnvText, TruncationCutsByteByByte)
{
    CPRecordingGraphicEnv env(kBounds);
    env.charWidth = 1;
    // 95 wide fits 100, but not with "..." 3 wide at 5 each: shortened anyway.
    env.charWidth = 5;
    CPPString text = Text(std::string(19, 'a'));
    env.TruncateText(text, 100, false, true);
    // Cutting stops at 17 letters, where 85 + 15 for the dots is exactly 100.
    EXPECT_EQ(std::string(text.View()), std::string(17, 'a') + "...");
    text = Text(std::string(19, 'a'));
    env.TruncateText(text, 100, false, false);
    EXPECT_EQ(text.GetLength(), 19);
    text = Text("abcdef");
    // Not even one letter fits in 4, so all are cut, yet the dots stay although they are 15 wide.
    CPTruncateTextToWidth(env, text, 4, true, true);
    EXPECT_EQ(std::string(text.View()), "...");

    env.charWidth = 1;
    text = CPPString(std::string(255, 'x').c_str());
    // 255 + 3 exceeds 257, so one letter goes. The string holds at most 255 bytes, which leaves
    // room for one dot of the three.
    env.TruncateText(text, 257, false, true);
    EXPECT_EQ(text.GetLength(), 255);
    EXPECT_EQ(std::string(text.View()), std::string(254, 'x') + ".");

    text = Text("abcdef");
    // The mark takes width only once a cut is needed: 6 letters fit 6 untouched, while a width of
    // 4 keeps 3 letters and the one-byte mark.
    env.TruncateTextWithMark(text, 6, false, true);
    EXPECT_EQ(std::string(text.View()), "abcdef");
    env.TruncateTextWithMark(text, 4, false, true);
    EXPECT_EQ(std::string(text.View()), "abc\xC9");
    text = Text("abcdef");
    env.TruncateTextWithMark(text, 4, true, false);
    EXPECT_EQ(std::string(text.View()), "abcd");
    text = Text("abcdef");
    env.TruncateTextFront(text, 2);
    EXPECT_EQ(std::string(text.View()), "ef");
}

TEST(GraphicEnvState, ResetRestoresPenColoursAndFontButNotLineWidth)
{
    CPRecordingGraphicEnv env(kBounds, true, true);
    env.SetFont(3, 18, 1, 2);
    env.MoveTo(9, 9);
    env.SetLineWidth(3);
    env.SetForeColor(RGBColor{1, 2, 3});
    env.Reset();
    EXPECT_EQ(env.GetFontNumber(), 0);
    EXPECT_EQ(env.GetFontSize(), 12);
    EXPECT_EQ(env.GetFontStyle(), 0);
    EXPECT_EQ(env.GetTextMode(), 0);
    // Line width is the one value set above that Reset leaves alone.
    EXPECT_EQ(env.GetLineWidth(), 3);
    // Dark mode: white on black.
    EXPECT_EQ(env.GetForeColor().red, 65535);
    EXPECT_EQ(env.GetBackColor().red, 0);
    EXPECT_EQ(env.GetWhite().blue, 65535);
    int16_t h, v;
    env.GetPen(h, v);
    EXPECT_EQ(h + v, 0);
    // SetAntialias answers the previous setting, which starts as on.
    EXPECT_TRUE(env.SetAntialias(false));
    EXPECT_FALSE(env.SetAntialias(true));
}

TEST(GraphicEnvHelpers, ChartPaletteWrapsAtThirteen)
{
    struct Case {
        int16_t index;
        RGBColor color;
    };
    // The palette has 13 colours, so 13 reads as 0 and 25 as 12.
    const Case cases[] = {
        {13, {22937, 5898, 47840}}, {0, {22937, 5898, 47840}}, {3, {65535, 60292, 5898}}, {25, {61602, 7864, 7208}}};
    for (const Case& c : cases) {
        RGBColor out;
        CPGetChartColor(c.index, out);
        EXPECT_EQ(out.red, c.color.red) << c.index;
        EXPECT_EQ(out.green, c.color.green) << c.index;
        EXPECT_EQ(out.blue, c.color.blue) << c.index;
    }
    CPRecordingGraphicEnv env(kBounds);
    RGBColor out;
    env.SetChartColor(3, out);
    EXPECT_EQ(env.GetForeColor().green, 60292);
}

TEST(GraphicEnvHelpers, DownTriangleRowsShrinkByTwo)
{
    CPRecordingGraphicEnv env(kBounds, true);
    env.DrawDownTriangle(10, 20, 6);
    const auto rows = env.Only("line");
    ASSERT_EQ(rows.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(rows[i].from, (CPContextPoint{10.0 + i, 20.0 + i}));
        // The widths are 6, 4 and 2; the next row would have none, hence three rows for a size of
        // 6.
        EXPECT_EQ(rows[i].to.x - rows[i].from.x, 6 - 2 * i);
    }
    CPRecordingGraphicEnv empty(kBounds, true);
    empty.DrawDownTriangle(10, 20, 0);
    EXPECT_TRUE(empty.Only("line").empty());
    empty.FramePoly(nullptr, 0);
    empty.PaintPoly(nullptr, -1);
    EXPECT_TRUE(empty.calls.empty());
}

TEST(GraphicEnvHelpers, NinePartNamesKeepTheExtensionAfterTheLastDot)
{
    CPRecordingGraphicEnv env(kBounds, true);
    // The 5 is the corner height and the 6 its width. The part suffix goes before the last dot, or
    // at the end of a name without one.
    CPDrawNinePartImage(env, Text("a.b.png"), Rect{0, 0, 50, 80}, 5, 6);
    CPDrawNinePartImage(env, Text("frame"), Rect{0, 0, 50, 80}, 5, 6);
    const auto images = env.Only("image");
    ASSERT_EQ(images.size(), 18u);
    EXPECT_EQ(images[0].text, "a.b_tl.png");
    EXPECT_EQ(images[8].text, "a.b_c.png");
    EXPECT_EQ(images[9].text, "frame_tl");
    EXPECT_EQ(images[4].text, "a.b_br.png");
    // "_br" covers {45, 74, 50, 80}.
    EXPECT_EQ(images[4].rect, (CPContextRect{74, 45, 6, 5}));
}

TEST(GraphicEnvHelpers, WidgetBackgroundsAndFeedback)
{
    CPRecordingGraphicEnv env(kBounds, true);
    env.DrawListRowBackground(Rect{0, 0, 10, 10}, false, true, true, false);
    EXPECT_EQ(env.calls.back().color.red, kCPSelectionBlue.red);
    env.DrawListRowBackground(Rect{0, 0, 10, 10}, false, false, true, true);
    EXPECT_EQ(env.calls.back().color.red, kCPAlternateRowBlue.red);
    // The second flag gives the selection colour only together with the third. Here the third is
    // clear, and the fourth does not bring in the alternate blue either.
    env.DrawListRowBackground(Rect{0, 0, 10, 10}, false, true, false, true);
    EXPECT_EQ(env.calls.back().color.red, 65535);

    env.calls.clear();
    env.DrawTableHeaderCell(Rect{0, 10, 20, 50}, 1, false, false, false, true);
    ASSERT_EQ(env.calls.size(), 2u);
    // The frame starts one column left of the cell: it is what Rect{0, 9, 20, 50} would give, 40
    // wide and 19 high. The line grey stays behind as the fore colour.
    EXPECT_EQ(env.calls[1].rect, (CPContextRect{9, 1, 40, 19}));
    EXPECT_EQ(env.GetForeColor().red, kCPHeaderLineGrey);
    env.DrawTableHeaderCell(Rect{0, 10, 20, 50}, 2, false, false, true, false);
    EXPECT_EQ(env.calls.back().text, "table_hilited_row_header_bkg.tiff");

    env.calls.clear();
    CPDrawXorVerticalLines(env, 0, 30, 5, 50);
    // Of the two positions 0 and 30 only 30 is drawn; 0 stands for no line, as the null pointer
    // below stands for no frame.
    ASSERT_EQ(env.calls.size(), 1u);
    EXPECT_EQ(env.calls[0].from, (CPContextPoint{30, 5}));
    const Rect frame{1, 2, 3, 4};
    CPDrawXorFrames(env, nullptr, &frame);
    EXPECT_EQ(env.Only("frame").size(), 1u);
}
