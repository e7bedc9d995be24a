// The colour column of the settings lists' views over a real group: the
// group colour's name after a swatch, or the bare number for an id the
// group has no colour for.
#include "analyses/lists/QLMCompteSettingsListView.h"
#include "analyses/lists/QLMCompteSettingsListe.h"
#include "core/CPPString.h"
#include "tests/group/QLMTestUserFile.h"
#include "tests/mainwindow/QLMDisplayTestFactory.h"
#include "tests/ui/CPRecordingGraphicEnv.h"

#include <gtest/gtest.h>

namespace CompteSettingsListViewTest {

class SettingsListView : public QLMTwoAccountsInRealGroup {};

TEST_P(SettingsListView, ColourCellsShowASwatchAndTheName)
{
    QLMDisplayTestFactory factory;
    for (int16_t colour : {3, 0, 40, -1}) {
        Mode mode;
        InitMode(mode);
        mode.Set(Mode::colorID, colour);
        QLMAddTestRecord(courant.Modes(), "m", mode);
    }
    QLMCompteModesListe list(courant);
    QLMCompteModesListView view(&group, list, nullptr, nullptr, 1, 0, 0, 300, 200, 0);
    // The list is its own data provider; it gets its provider and schema before its lines are
    // loaded, and the count is asserted before any cell is read.
    list.AttachProvider(&list, false);
    list.SetDataStructure(&list.GetSchema(), false);
    list.LoadLines();
    ASSERT_EQ(list.CountLinesLoaded(), 4u);
    CPRGBColor rgb;
    Str255 three, zero;
    ASSERT_TRUE(group.GetColor(3, rgb, three));
    ASSERT_TRUE(group.GetColor(0, rgb, zero));
    const auto cell = [&](int32_t line) {
        Str255 text;
        view.GetCellText(line, 16, text);
        return std::string(CPPStringView(text));
    };
    EXPECT_EQ(cell(1), std::string(CPPStringView(three)));
    EXPECT_EQ(cell(2), std::string(CPPStringView(zero)));
    EXPECT_EQ(cell(3), "40");
    EXPECT_EQ(cell(4), "-1");

    // Top 10, left 20, bottom 28, right 120: the swatch expected below sits 1 under the top, 2 in
    // from the left and 3 above the bottom, and is 25 wide.
    const Rect area{10, 20, 28, 120};
    CPRecordingGraphicEnv known(Rect{0, 0, 100, 300});
    view.DrawCell(known, 1, 16, area, 0, false);
    const auto swatches = known.Only("fill round");
    ASSERT_EQ(swatches.size(), 1u);
    EXPECT_EQ(swatches[0].rect, known.MapShape(Rect{11, 22, 25, 47}));
    CPRecordingGraphicEnv unknown(Rect{0, 0, 100, 300});
    view.DrawCell(unknown, 3, 16, area, 0, false);
    EXPECT_TRUE(unknown.Only("fill round").empty());
    // Without a swatch the number starts where the cell does.
    const auto knownText = known.Only("text"), unknownText = unknown.Only("text");
    ASSERT_FALSE(knownText.empty());
    ASSERT_FALSE(unknownText.empty());
    // The swatch ends at 47, which is 27 past the cell's left edge of 20; one unit is allowed for
    // rounding.
    EXPECT_GE(knownText[0].from.x - unknownText[0].from.x, 27 - 1);
}

INSTANTIATE_TEST_SUITE_P(Memory, SettingsListView, ::testing::Values(QLMTestGroupKind::kInMemory),
                         QLMTestGroupKindName);

} // namespace CompteSettingsListViewTest
