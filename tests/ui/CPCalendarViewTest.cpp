/*
 * Checks a month calendar that shows six weeks from Monday to Sunday, and the font a message view
 * picks for its width. The calendar tests set a month, then ask which cell holds a date, click or
 * send keys, and compare the selected day with the day the keys are on, which can differ. Drawing
 * goes to TextEnv, which keeps fonts and texts in call order so that a test can look at the first
 * and the last.
 */
#include "core/CPDate.h"
#include "core/CPKeyEvent.h"
#include "core/CPPlatformUtils.h"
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

// The factory is declared first, so it exists when the view is built. At 700 by 622 the view has
// columns 100 wide and, under a header of 22, six rows 100 high.
struct Calendar : ::testing::Test {
    CPRecordingFactory factory;
    CPCalendarView view{nullptr, nullptr, nullptr, 1, 0, 0, 700, 622, 0};
};

TEST_F(Calendar, FebruaryOfANonLeapYearEndsWithTwoWeeksOfMarch)
{
    // 1 February 2021 is a Monday.
    view.SetMonth(CPMakeDate(15, 2, 2021));
    int16_t column = 0, row = 0;
    // Both start as true, so finding them false proves that the call wrote them.
    bool previous = true, next = true;
    ASSERT_TRUE(view.GetDayCell(CPMakeDate(1, 2, 2021), column, row, &previous, &next));
    EXPECT_EQ(column, 1);
    EXPECT_EQ(row, 1);
    EXPECT_FALSE(previous || next);
    // 1 February takes the very first cell, so no day of January is shown. Null is accepted for
    // flags the caller doesn't want.
    EXPECT_FALSE(view.GetDayCell(CPMakeDate(31, 1, 2021), column, row, nullptr, nullptr));
    for (int16_t day = 1; day <= 14; ++day) {
        ASSERT_TRUE(view.GetDayCell(CPMakeDate(day, 3, 2021), column, row, &previous, &next)) << day;
        // The 28 days of February fill rows 1 to 4 exactly, which leaves rows 5 and 6 for 1 to 14
        // March; 15 March would need a 43rd cell.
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
    // A Point gives the vertical position first: 227 falls in row 3 and 305 in column 4. Row 3
    // starts on Monday 9 August, so the fourth column is the 12th.
    EXPECT_TRUE(CPDatesEqual(date, CPMakeDate(12, 8, 2021), false));
    TextEnv env;
    view.Draw(env, bounds);
    // July's name is written in the grid's first cell.
    EXPECT_NE(std::find(env.texts.begin(), env.texts.end(), "Juillet"), env.texts.end());
    EXPECT_NE(std::find(env.texts.begin(), env.texts.end(), "Août"), env.texts.end());
    // 26 July plus 41 days is 5 September, so a third month also gets its name.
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
        // The height is built from the row height, so 100 and 99 fall on either side of the change
        // of fonts.
        const Rect bounds{0, 0, int16_t(22 + 6 * c.rowHeight), 700};
        TextEnv env;
        view.Draw(env, bounds);
        ASSERT_GE(env.fonts.size(), 2u);
        // The header is drawn first and the days last, so the two ends of the list give their
        // fonts.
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
    // This point lies in column 3, on 3 March, yet with a click count of 2 the selection must stay
    // on the 1st.
    view.Click(env, Point{30, 200}, 1, 2, 0);
    EXPECT_TRUE(CPDatesEqual(view.GetSelectedDate(), CPMakeDate(1, 3, 2021), false));
}

// By keys alone: a stop of Tab whose arrows move the day the keys are on within the six weeks shown, read as a
// grid cell with its date under its weekday; Return or Space chooses it as a click does, and a click moves the keys.
TEST_F(Calendar, TheArrowsMoveTheKeysDayAndReturnChoosesIt)
{
    // 1 February 2021 is a Monday; the grid runs to 14 March.
    view.SetMonth(CPMakeDate(15, 2, 2021));
    view.SetSelectedDate(CPMakeDate(10, 2, 2021));
    EXPECT_TRUE(view.AcceptsFirstResponder());
    const auto key = [this](int16_t code, uint16_t modifiers = 0) { return view.HandleKey(CPKeyEvent{code, modifiers}); };
    const auto keysOn = [this](int day, int month) { return CPDatesEqual(view.GetKeysDate(), CPMakeDate(day, month, 2021), false); };
    EXPECT_TRUE(keysOn(10, 2)) << "the keys start on the chosen day";
    struct Move {
        int16_t key;
        int day, month;
    };
    // The second move up from 3 February goes nowhere, since 27 January is not among the weeks
    // shown; the key still counts as handled.
    for (const Move& move : {Move{kCPKeyRight, 11, 2}, Move{kCPKeyDown, 18, 2}, Move{kCPKeyLeft, 17, 2},
                             Move{kCPKeyUp, 10, 2}, Move{kCPKeyUp, 3, 2}, Move{kCPKeyUp, 3, 2}}) {
        EXPECT_TRUE(key(move.key));
        EXPECT_TRUE(keysOn(move.day, move.month)) << "to " << move.day << "/" << move.month;
    }
    EXPECT_TRUE(CPDatesEqual(view.GetSelectedDate(), CPMakeDate(10, 2, 2021), false)) << "the arrows choose nothing";
    int16_t row = 0, column = 0;
    // The row comes first here, while GetDayCell takes the column first; both count from 1.
    ASSERT_TRUE(view.GetGridKeysCell(row, column));
    EXPECT_EQ(row, 1);
    EXPECT_EQ(column, 3);
    EXPECT_EQ(view.GetGridColumnTitle(3), "Mercredi");
    EXPECT_EQ(view.GetGridCellText(row, column), "3 F\xC3\xA9vrier 2021");
    EXPECT_TRUE(view.IsGridCellSelected(2, 3));
    EXPECT_FALSE(view.IsGridCellSelected(row, column));
    const Rect cell = view.GetGridCellRect(row, column);
    EXPECT_EQ(cell.left, 200);
    EXPECT_EQ(cell.top, kCPCalendarHeaderHeight);

    EXPECT_TRUE(key(13));
    EXPECT_TRUE(CPDatesEqual(view.GetSelectedDate(), CPMakeDate(3, 2, 2021), false));
    EXPECT_TRUE(view.IsGridCellSelected(row, column));
    // Five moves down lead from 3 February to 10 March in row 6, and the two left over must stay
    // there.
    for (int k = 0; k < 7; ++k)
        key(kCPKeyDown);
    EXPECT_TRUE(keysOn(10, 3)) << "the last week shown";
    EXPECT_TRUE(key(' '));
    EXPECT_TRUE(CPDatesEqual(view.GetSelectedDate(), CPMakeDate(10, 3, 2021), false));
    // Return with Shift and ordinary letters are left unhandled, for others to use.
    EXPECT_FALSE(key(13, kCPShiftKey));
    EXPECT_FALSE(key('a'));

    // A click on 24 February (column 3, row 4) chooses it and takes the keys there.
    CPNullGraphicEnv env;
    view.Click(env, Point{int16_t(kCPCalendarHeaderHeight + 3 * 100 + 50), 250}, 0, 1, 0);
    EXPECT_TRUE(keysOn(24, 2));
}

TEST(MessageView, TheFontFollowsTheWidthBelowTheReference)
{
    CPRecordingFactory factory;
    CPMessageView view(nullptr, nullptr, 1, 0, 0, 500, 100, 0, 24, 400,
                       reinterpret_cast<ConstStringPtr>("\x0b" "Rien\rà voir"));
    // The size shrinks in proportion below the width of 400: 24 x 300 / 400 = 18. At 200 that
    // would be 12, but the answer is 14, and above 400 it stays at 24.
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
