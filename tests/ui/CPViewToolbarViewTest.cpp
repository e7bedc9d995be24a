#include "ui/CPViewToolbarView.h"

#include "tests/ui/CPRecordingPeers.h"
#include "ui/CPButton.h"
#include "ui/CPTextField.h"

#include <gtest/gtest.h>

namespace {

struct ToolbarStrips : ::testing::Test {
    // A button of that width made in the strip, 4 pixels from its top.
    std::unique_ptr<CPButton> Button(CPViewToolbarView& strip, int16_t width)
    {
        return std::make_unique<CPButton>(nullptr, nullptr, 0, nullptr, &strip, 0, 0, 4, width, 24, 0, false,
                                          nullptr);
    }
    static int16_t Left(const CPPane& pane)
    {
        int16_t h = 0;
        int16_t v = 0;
        pane.GetPosition(h, v);
        return h;
    }
    static int16_t Top(const CPPane& pane)
    {
        int16_t h = 0;
        int16_t v = 0;
        pane.GetPosition(h, v);
        return v;
    }
    CPRecordingFactory factory;
};

TEST_F(ToolbarStrips, LeftRightAndStretchItemsShareTheWidth)
{
    CPViewToolbarView strip(nullptr, nullptr, 2, 0, 50, 400, CPViewToolbarView::kHeight, kCPWidthFollows, false);
    CPButton& a = strip.AddButton(Button(strip, 50), kCPToolbarItemLeft);
    EXPECT_EQ(factory.lastButton->bezel, 11);
    CPButton& b = strip.AddButton(Button(strip, 60), kCPToolbarItemLeft);
    CPButton& right = strip.AddButton(Button(strip, 80), kCPToolbarItemRight);
    Str255 empty = {0};
    CPStaticText& stretch = strip.AddStaticText(
        std::make_unique<CPStaticText>(nullptr, nullptr, 0, nullptr, &strip, 0, 0, 8, 20, 18, 0, empty),
        kCPToolbarItemStretch);
    EXPECT_EQ(factory.lastLabel->fontSize, 14);
    EXPECT_EQ(Left(a), 5);
    EXPECT_EQ(Left(b), 60);
    EXPECT_EQ(Left(right), 315);
    EXPECT_EQ(Left(stretch), 125);
    EXPECT_EQ(stretch.GetWidth(), 185);
    EXPECT_EQ(Top(stretch), 8) << "items keep their top";
    EXPECT_EQ(a.GetAutoresize(), uint64_t(kCPRightFlexible | kCPBottomFlexible));
    EXPECT_EQ(right.GetAutoresize(), uint64_t(kCPLeftFlexible));
    EXPECT_EQ(stretch.GetAutoresize(), uint64_t(kCPWidthFollows));

    // Removing an item lays the others out again; a kept item comes back to the caller.
    std::unique_ptr<CPPane> kept = strip.RemoveItem(a, false);
    EXPECT_EQ(kept.get(), &a);
    EXPECT_EQ(Left(b), 5);
    EXPECT_EQ(Left(stretch), 70);
    EXPECT_EQ(stretch.GetWidth(), 240);
    EXPECT_EQ(strip.RemoveItem(a, true), nullptr) << "no longer the strip's";
    EXPECT_EQ(strip.CountItems(), 3u);
}

TEST_F(ToolbarStrips, AFullStripLeavesTheStretchItemAloneAndCompactRaisesItems)
{
    CPViewToolbarView strip(nullptr, nullptr, 2, 0, 0, 400, CPViewToolbarView::kHeight, kCPWidthFollows, true);
    CPButton& left = strip.AddButton(Button(strip, 200), kCPToolbarItemLeft);
    EXPECT_EQ(Top(left), 2) << "compact: raised by 2";
    strip.AddButton(Button(strip, 190), kCPToolbarItemRight);
    CPButton& stretch = strip.AddButton(Button(strip, 30), kCPToolbarItemStretch);
    EXPECT_EQ(Left(stretch), 0);
    EXPECT_EQ(stretch.GetWidth(), 30) << "no room left: the stretch item stays";
    EXPECT_EQ(stretch.GetAutoresize(), 0u);
    strip.RemoveAllItems(true);
    EXPECT_EQ(strip.CountItems(), 0u);
}

} // namespace
