#include "core/CPDate.h"
#include "core/CPPString.h"
#include "core/CPUnicode.h"
#include "tests/ui/CPRecordingPeers.h"
#include "ui/CPCalendarView.h"
#include "ui/CPMessageView.h"

#include <gtest/gtest.h>

namespace {

// Keeps the fonts and texts a drawing used.
class TextEnv : public CPNullGraphicEnv {
public:
    void SetFont(int16_t, int16_t size, int16_t style, int16_t) override { fonts.push_back({size, style}); }
    void DrawTextInBox(int16_t, int16_t, int16_t, int16_t, int16_t top, int16_t bottom, ConstStringPtr text) override
    {
        texts.push_back(CPPStringToUTF8String(text));
        middles.push_back((top + bottom) / 2);
    }
    std::vector<std::pair<int16_t, int16_t>> fonts;
    std::vector<std::string> texts;
    std::vector<int> middles;
};

struct Calendar : ::testing::Test {
    CPRecordingFactory factory;
    CPCalendarView view{nullptr, nullptr, nullptr, 1, 0, 0, 700, 622, 0};
};

TEST_F(Calendar, FebruaryOfANonLeapYearEndsWithTwoWeeksOfMarch)
{
    // 1 February 2021 is a Monday.
    view.SetMonth(CPMakeDate(15, 2, 2021));
    int16_t column = 0, row = 0;
    bool previous = true, next = true;
    ASSERT_TRUE(view.GetDayCell(CPMakeDate(1, 2, 2021), column, row, &previous, &next));
    EXPECT_EQ(column, 1);
    EXPECT_EQ(row, 1);
    EXPECT_FALSE(previous || next);
    EXPECT_FALSE(view.GetDayCell(CPMakeDate(31, 1, 2021), column, row, nullptr, nullptr));
    for (int16_t day = 1; day <= 14; ++day) {
        ASSERT_TRUE(view.GetDayCell(CPMakeDate(day, 3, 2021), column, row, &previous, &next)) << day;
        EXPECT_EQ(row, day <= 7 ? 5 : 6) << day;
        EXPECT_EQ(column, (day - 1) % 7 + 1) << day;
        EXPECT_TRUE(next);
    }
    EXPECT_FALSE(view.GetDayCell(CPMakeDate(15, 3, 2021), column, row, nullptr, nullptr));
    EXPECT_FALSE(view.GetDayCell(CPMakeDate(1, 4, 2021), column, row, nullptr, nullptr));
}

TEST_F(Calendar, AMonthStartingOnSundayBeginsWithSixDaysBefore)
{
    // 1 August 2021 is a Sunday: 26 to 31 July fill row 1.
    view.SetMonth(CPMakeDate(1, 8, 2021));
    int16_t column = 0, row = 0;
    bool previous = false;
    ASSERT_TRUE(view.GetDayCell(CPMakeDate(26, 7, 2021), column, row, &previous, nullptr));
    EXPECT_EQ(column, 1);
    EXPECT_EQ(row, 1);
    EXPECT_TRUE(previous);
    EXPECT_FALSE(view.GetDayCell(CPMakeDate(25, 7, 2021), column, row, nullptr, nullptr));
    Rect bounds{0, 0, 622, 700};
    // The point and the cell agree both ways.
    const CPDate date = view.GetDateAtPoint(bounds, Point{int16_t(22 + 100 * 2 + 5), int16_t(100 * 3 + 5)});
    EXPECT_TRUE(CPDatesEqual(date, CPMakeDate(12, 8, 2021), false));
    TextEnv env;
    view.Draw(env, bounds);
    // July's name is written in the grid's first cell.
    EXPECT_NE(std::find(env.texts.begin(), env.texts.end(), "Juillet"), env.texts.end());
    EXPECT_NE(std::find(env.texts.begin(), env.texts.end(), "Août"), env.texts.end());
    EXPECT_NE(std::find(env.texts.begin(), env.texts.end(), "Septembre"), env.texts.end());
}

TEST_F(Calendar, RowsOfAHundredPointsUseTheLargeFonts)
{
    view.SetMonth(CPMakeDate(1, 3, 2021));
    struct Case {
        int16_t rowHeight;
        int16_t header, day, dayStyle;
    } cases[] = {{100, 14, 14, 1}, {99, 12, 9, 0}};
    for (const Case& c : cases) {
        const Rect bounds{0, 0, int16_t(22 + 6 * c.rowHeight), 700};
        TextEnv env;
        view.Draw(env, bounds);
        ASSERT_GE(env.fonts.size(), 2u);
        EXPECT_EQ(env.fonts.front(), (std::pair<int16_t, int16_t>{c.header, 1}));
        EXPECT_EQ(env.fonts.back(), (std::pair<int16_t, int16_t>{c.day, c.dayStyle}));
    }
}

TEST_F(Calendar, ADoubleClickKeepsTheSelection)
{
    view.SetMonth(CPMakeDate(1, 3, 2021));
    CPNullGraphicEnv env;
    // Monday 1 March 2021 sits in column 1, row 1.
    view.Click(env, Point{30, 10}, 1, 1, 0);
    EXPECT_TRUE(CPDatesEqual(view.GetSelectedDate(), CPMakeDate(1, 3, 2021), false));
    view.Click(env, Point{30, 200}, 1, 2, 0);
    EXPECT_TRUE(CPDatesEqual(view.GetSelectedDate(), CPMakeDate(1, 3, 2021), false));
}

TEST(MessageView, TheFontFollowsTheWidthBelowTheReference)
{
    CPRecordingFactory factory;
    CPMessageView view(nullptr, nullptr, 1, 0, 0, 500, 100, 0, 24, 400,
                       reinterpret_cast<ConstStringPtr>("\x0b" "Rien\rà voir"));
    EXPECT_EQ(view.FontSizeForWidth(200), 14);
    EXPECT_EQ(view.FontSizeForWidth(300), 18);
    EXPECT_EQ(view.FontSizeForWidth(500), 24);
    TextEnv env;
    view.Draw(env, Rect{0, 0, 100, 300});
    ASSERT_EQ(env.texts.size(), 2u);
    EXPECT_EQ(env.fonts.back().first, 18);
    // Two lines 1.5 x s apart, centred on the middle.
    EXPECT_EQ(env.middles[0], 50 - 13);
    EXPECT_EQ(env.middles[1], 50 + 13);
}

} // namespace
