#include "ui/CPViewToolbarView.h"

#include "tests/ui/CPRecordingPeers.h"
#include "tests/ui/CPRecordingPopUp.h"
#include "ui/CPButton.h"
#include "ui/CPPopUpButton.h"
#include "ui/CPTextField.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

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

// A strip its groups fill gives the stretched item no room, after the left group, never under an item; narrowed past
// its items and widened again, the stretched item takes the room between the groups again, not more.
TEST_F(ToolbarStrips, AFullStripGivesTheStretchItemNoRoomAndCompactRaisesItems)
{
    CPViewToolbarView strip(nullptr, nullptr, 2, 0, 0, 400, CPViewToolbarView::kHeight, kCPWidthFollows, true);
    CPButton& left = strip.AddButton(Button(strip, 200), kCPToolbarItemLeft);
    EXPECT_EQ(Top(left), 2) << "compact: raised by 2";
    CPButton& right = strip.AddButton(Button(strip, 190), kCPToolbarItemRight);
    CPButton& stretch = strip.AddButton(Button(strip, 30), kCPToolbarItemStretch);
    EXPECT_EQ(Left(stretch), 210);
    EXPECT_EQ(stretch.GetWidth(), 0) << "no room left";
    for (const int16_t width : {300, 200, 420, 600}) {
        strip.SetSize(width, CPViewToolbarView::kHeight, false);
        EXPECT_EQ(Left(right), width - 195) << width;
        EXPECT_EQ(Left(stretch), 210) << width;
        EXPECT_EQ(stretch.GetWidth(), std::max(0, width - 195 - 5 - 210)) << width;
    }
    strip.RemoveAllItems(true);
    EXPECT_EQ(strip.CountItems(), 0u);
}

// A text of the right group (a month's title) gives up its width rather than lie over the left group, down to none,
// and takes it back as the strip widens.
TEST_F(ToolbarStrips, ARightTextNarrowsBeforeTheLeftGroup)
{
    CPViewToolbarView strip(nullptr, nullptr, 2, 0, 0, 600, CPViewToolbarView::kHeight, kCPWidthFollows, false);
    strip.AddButton(Button(strip, 200), kCPToolbarItemLeft);
    Str255 empty = {0};
    CPStaticText& title = strip.AddStaticText(
        std::make_unique<CPStaticText>(nullptr, nullptr, 0, nullptr, &strip, 0, 0, 8, 200, 18, 0, empty),
        kCPToolbarItemRight);
    struct Case {
        int16_t strip, text;
    };
    for (const Case& c : {Case{600, 200}, Case{400, 180}, Case{300, 80}, Case{200, 0}, Case{420, 200}}) {
        strip.SetSize(c.strip, CPViewToolbarView::kHeight, false);
        EXPECT_EQ(title.GetWidth(), c.text) << c.strip;
        EXPECT_EQ(Left(title), c.strip - 5 - c.text) << c.strip;
        EXPECT_TRUE(c.text == 0 || Left(title) >= 210) << c.strip;
    }
}

// A text stretched over the free room keeps the room it needs (a period's dates whole): the right group's pop-ups give
// it up, down to their least width of 60, and take it back as the text needs less.
TEST_F(ToolbarStrips, AStretchedTextKeepsItsLeastRoomFromTheRightPopUps)
{
    struct WithPopUps : CPRecordingFactory {
        std::unique_ptr<CPPopUpPeer> MakePopUpButton(CPControl&, bool pullsDown, const CPPeerFrame& f) override
        {
            return std::make_unique<CPRecordingPopUp>(f, pullsDown);
        }
    } popUps;
    CPViewToolbarView strip(nullptr, nullptr, 2, 0, 0, 400, CPViewToolbarView::kHeight, kCPWidthFollows, false);
    strip.AddButton(Button(strip, 200), kCPToolbarItemLeft);
    CPPopUpButton& currency = strip.AddPopUp(
        std::make_unique<CPPopUpButton>(nullptr, nullptr, 0, nullptr, &strip, 0, 0, 4, 100, 24, 0), kCPToolbarItemRight);
    Str255 empty = {0};
    struct Case {
        int16_t least;
        int16_t popUp, text;
    };
    // The free room is 400 - 200 - 100 - 4 margins of 5: 80.
    for (const Case& c : {Case{0, 100, 80}, Case{80, 100, 80}, Case{100, 80, 100}, Case{200, 60, 120}, Case{50, 100, 80}}) {
        CPStaticText& text = strip.AddStaticText(
            std::make_unique<CPStaticText>(nullptr, nullptr, 0, nullptr, &strip, 0, 0, 8, 20, 18, 0, empty),
            kCPToolbarItemStretch, c.least);
        EXPECT_EQ(currency.GetWidth(), c.popUp) << c.least;
        EXPECT_EQ(text.GetWidth(), c.text) << c.least;
        EXPECT_EQ(Left(currency), 400 - 5 - c.popUp) << c.least;
        strip.RemoveItem(text, true);
    }
}

// An item that takes a new width (a pop-up fitting its longest entry) moves the items after it on its row
// instead of running under them; an item of another row, a right item's neighbours, follow their own rules.
TEST_F(ToolbarStrips, AnItemThatGrowsMovesTheNextOnesOfItsRow)
{
    CPViewToolbarView strip(nullptr, nullptr, 2, 0, 50, 600, 2 * CPViewToolbarView::kHeight, kCPWidthFollows,
                            false);
    CPButton& popUp = strip.AddButton(Button(strip, 150), kCPToolbarItemLeft);
    CPButton& plus = strip.AddButton(Button(strip, 50), kCPToolbarItemLeft);
    CPButton& below = strip.AddButton(Button(strip, 50), kCPToolbarItemLeft);
    CPButton& currency = strip.AddButton(Button(strip, 80), kCPToolbarItemRight);
    CPButton& beside = strip.AddButton(Button(strip, 40), kCPToolbarItemRight);
    // As a display puts its last items on a second row.
    below.MoveTo(5, 40, false);
    ASSERT_EQ(Left(plus), 160);
    popUp.SetSize(210, popUp.GetHeight(), false);
    strip.PaneResized(popUp, 150, 24);
    EXPECT_EQ(Left(plus), 220);
    EXPECT_EQ(Left(below), 5) << "another row";
    EXPECT_EQ(Left(currency), 515);
    // A right item keeps its right edge: it and the ones left of it move leftwards.
    currency.SetSize(100, currency.GetHeight(), false);
    strip.PaneResized(currency, 80, 24);
    EXPECT_EQ(Left(currency), 495);
    EXPECT_EQ(Left(beside), 450);
    EXPECT_EQ(Left(plus), 220);
}

// The least width holds each row's items side by side: a pop-up and a button as wide as they are (a new width narrows
// none), a stretched text its least room, a text of the right group as made; a row a display set apart counts apart.
TEST_F(ToolbarStrips, ItsLeastWidthHoldsEachRowsItems)
{
    struct WithPopUps : CPRecordingFactory {
        std::unique_ptr<CPPopUpPeer> MakePopUpButton(CPControl&, bool pullsDown, const CPPeerFrame& f) override
        {
            return std::make_unique<CPRecordingPopUp>(f, pullsDown);
        }
    } popUps;
    CPViewToolbarView strip(nullptr, nullptr, 2, 0, 0, 800, 2 * CPViewToolbarView::kHeight, kCPWidthFollows, false);
    EXPECT_EQ(strip.GetLeastWidth(), 0) << "no item";
    strip.AddButton(Button(strip, 100), kCPToolbarItemLeft);
    EXPECT_EQ(strip.GetLeastWidth(), 5 + 105);
    strip.AddPopUp(std::make_unique<CPPopUpButton>(nullptr, nullptr, 0, nullptr, &strip, 0, 0, 4, 150, 24, 0),
                   kCPToolbarItemLeft);
    strip.AddPopUp(std::make_unique<CPPopUpButton>(nullptr, nullptr, 0, nullptr, &strip, 0, 0, 4, 80, 24, 0),
                   kCPToolbarItemRight);
    EXPECT_EQ(strip.GetLeastWidth(), 5 + 105 + 155 + 85) << "each pop-up as wide as it is";
    Str255 empty = {0};
    strip.AddStaticText(std::make_unique<CPStaticText>(nullptr, nullptr, 0, nullptr, &strip, 0, 0, 8, 20, 18, 0, empty),
                        kCPToolbarItemStretch, 90);
    strip.AddStaticText(std::make_unique<CPStaticText>(nullptr, nullptr, 0, nullptr, &strip, 0, 0, 8, 120, 18, 0, empty),
                        kCPToolbarItemRight);
    EXPECT_EQ(strip.GetLeastWidth(), 5 + 105 + 155 + 85 + 95 + 125) << "the stretched text's room, the right text made";
    // A second row, wider than the first.
    CPButton& below = strip.AddButton(Button(strip, 700), kCPToolbarItemLeft);
    below.MoveTo(5, 40, false);
    EXPECT_EQ(strip.GetLeastWidth(), 5 + 705);
}

// The platform tells of a widget's first size when it is shown, from before the strip placed the item: a pop-up made 80
// wide, said to have been 640, is not a pop-up that shrank by 560. The right item stays inside the strip, at any width
// the strip is laid out at; a real change of width still moves it.
TEST_F(ToolbarStrips, ASizeFromBeforeTheItemWasPlacedMovesNothing)
{
    for (int16_t width : {int16_t(710), int16_t(1086)}) {
        CPViewToolbarView strip(nullptr, nullptr, 2, 0, 0, width, CPViewToolbarView::kHeight, kCPWidthFollows, false);
        CPButton& zoom = strip.AddButton(Button(strip, 80), kCPToolbarItemLeft);
        CPButton& currency = strip.AddButton(Button(strip, 80), kCPToolbarItemRight);
        ASSERT_EQ(Left(currency), width - 85);
        strip.PaneResized(currency, 640, 480);
        strip.PaneResized(zoom, 640, 480);
        EXPECT_EQ(Left(currency), width - 85) << width;
        EXPECT_LE(Left(currency) + currency.GetWidth(), strip.GetWidth()) << width;
        EXPECT_EQ(Left(zoom), 5) << width;
        currency.SetSize(100, currency.GetHeight(), false);
        strip.PaneResized(currency, 640, 480);
        EXPECT_EQ(Left(currency), width - 105) << width << ": its right edge kept";
    }
}

// The strip's buttons take their commands' states at each idle tick, as the menus' items do when they open, with
// no broadcaster of their own: one added, and one a display placed on the strip without adding it.
TEST_F(ToolbarStrips, ItsButtonsTakeTheirCommandsStatesAtEachIdleTick)
{
    CPRecordingSupervisor supervisor;
    CPViewToolbarView strip(nullptr, nullptr, 2, 0, 0, 600, CPViewToolbarView::kHeight, kCPWidthFollows, false);
    EXPECT_TRUE(factory.lastView->timerRunning);
    CPButton& added = strip.AddButton(std::make_unique<CPButton>(&supervisor, nullptr, 952, nullptr, &strip, 0, 0, 4,
                                                                 50, 24, 0, false, nullptr),
                                      kCPToolbarItemLeft);
    CPButton placed(&supervisor, nullptr, 951, nullptr, &strip, 0, 60, 4, 50, 24, 0, false, nullptr);
    supervisor.answerEnabled = false;
    strip.SpendIdleTime();
    EXPECT_FALSE(added.IsEnabled());
    EXPECT_FALSE(placed.IsEnabled());
    EXPECT_EQ(supervisor.asked, (std::vector<CPCommandID>{952, 951}));
    supervisor.answerEnabled = true;
    strip.SpendIdleTime();
    EXPECT_TRUE(added.IsEnabled());
    EXPECT_TRUE(placed.IsEnabled());
    placed.RemoveFromContainer();
}

} // namespace
