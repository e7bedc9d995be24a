/*
 * Lays out two panes in a split view and reads the resulting frames from the recording peers, so
 * no real window is needed. A fixture builds the split and its panes through a factory that
 * remembers the last peer made. The tests then move, drag, collapse and resize, and compare frames
 * in which the divider takes one unit between the panes.
 */
#include "tests/ui/CPRecordingPeers.h"
#include "ui/CPSplitView.h"

#include <gtest/gtest.h>

namespace {

struct Splits : ::testing::Test {
    CPRecordingFactory factory;
    std::unique_ptr<CPSplitView> split;
    std::unique_ptr<CPView> first;
    std::unique_ptr<CPView> second;
    CPRecordingSplit* peer = nullptr;
    CPRecordingView* firstPeer = nullptr;
    CPRecordingView* secondPeer = nullptr;

    // Builds the split first, then its panes as children 1 and 2. The factory keeps only the last
    // peer, so each one must be fetched before the next view is made.
    void Make(int16_t width, int16_t firstWidth, uint8_t direction = 0)
    {
        split = std::make_unique<CPSplitView>(nullptr, nullptr, 0, 0, 0, width, 200, 0, direction);
        peer = factory.lastSplit;
        first = std::make_unique<CPView>(nullptr, split.get(), 1, 0, 0, firstWidth, 200, 0);
        firstPeer = factory.lastView;
        // The second pane starts one unit after the first, which leaves room for the divider.
        const int16_t start = int16_t(firstWidth + 1);
        second = direction == 0 ? std::make_unique<CPView>(nullptr, split.get(), 2, start, 0, -1, 200, 0)
                                : std::make_unique<CPView>(nullptr, split.get(), 2, 0, start, width, -1, 0);
        secondPeer = factory.lastView;
    }
    ~Splits() override
    {
        // Members are destroyed in reverse order, so the panes go before the split; the split has
        // to let go of them first.
        if (split)
            split->DetachAllPanes();
    }
};

TEST_F(Splits, MinimumSizesShareATooSmallView)
{
    Make(150, 100);
    split->RepositionSubViews();
    // Two minimums of 100 do not fit into 150, so the panes share it: 75, a divider of 1 and 74.
    EXPECT_EQ(firstPeer->frame.Width(), 75);
    EXPECT_EQ(secondPeer->frame.left, 76);
    EXPECT_EQ(secondPeer->frame.Width(), 74);
}

TEST_F(Splits, TheSecondPaneKeepsItsMinimum)
{
    Make(600, 200);
    split->SetDividerPosition(1, 550);
    // The divider stops 100 before the far edge of 600, so 550 becomes 500. Only divider 1 exists,
    // and asking for divider 2 gives -1.
    EXPECT_EQ(firstPeer->frame.Width(), 500);
    EXPECT_EQ(split->GetDividerPosition(1), 500);
    EXPECT_EQ(split->GetDividerPosition(2), -1);
    split->SetDividerPosition(1, 250);
    EXPECT_EQ(firstPeer->frame.Width(), 250);
    EXPECT_EQ(secondPeer->frame, CPMakeRect(251, 0, 349, 200));
    // A resize lays the panes out again with the wanted size.
    split->SetSize(400, 200, false);
    EXPECT_EQ(firstPeer->frame.Width(), 250);
    // 400 less 250 and the divider leaves 149.
    EXPECT_EQ(secondPeer->frame.Width(), 149);
}

TEST_F(Splits, CollapsingGivesTheOtherPaneEverything)
{
    Make(600, 200);
    split->CollapsePane(2, false);
    EXPECT_EQ(firstPeer->frame.Width(), 600);
    EXPECT_EQ(secondPeer->frame, CPMakeRect(600, 0, 0, 200));
    // Collapsing pane 1 while pane 2 is collapsed opens pane 2 again, so one pane stays visible.
    split->CollapsePane(1, false);
    EXPECT_TRUE(split->IsPaneCollapsed(1));
    EXPECT_FALSE(split->IsPaneCollapsed(2));
    EXPECT_EQ(firstPeer->frame.Width(), 0);
    EXPECT_EQ(secondPeer->frame, CPMakeRect(0, 0, 600, 200));
    // The wanted size survives and comes back.
    split->UncollapsePane(1, false);
    EXPECT_EQ(firstPeer->frame.Width(), 200);
    split->SetDisplayCollapsedDivider(true);
    split->CollapsePane(2, false);
    // With the collapsed divider displayed, one unit is kept for it: 600 - 1 = 599.
    EXPECT_EQ(firstPeer->frame.Width(), 599);
}

TEST_F(Splits, DraggingStaysWithinTheFirstPanesLimitsAndStackedPanesSplitTheHeight)
{
    Make(600, 200);
    split->DividerDragged(20);
    EXPECT_EQ(firstPeer->frame.Width(), 100);
    // The area that takes the mouse is wider than the divider: 4 units from 98, around the
    // position 100. It is empty while a pane is collapsed.
    EXPECT_EQ(split->GetDividerHitArea(), CPMakeRect(98, 0, 4, 200));
    split->CollapsePane(1, false);
    EXPECT_EQ(split->GetDividerHitArea(), Rect{});

    // Make replaces the split before the panes, so the old panes must be detached first.
    split->DetachAllPanes();
    Make(300, 120, 1);
    split->SetDividerPosition(1, 120);
    // Stacked panes obey the same limit on the height: 120 is held at 200 - 100 = 100, and the
    // second pane gets the remaining 99.
    EXPECT_EQ(firstPeer->frame, CPMakeRect(0, 0, 300, 100));
    EXPECT_EQ(secondPeer->frame, CPMakeRect(0, 101, 300, 99));
}

// The keys move the divider from where it stands, within the first pane's limits as a drag; nothing while a pane
// is collapsed.
TEST_F(Splits, TheKeysMoveTheDividerFromWhereItStands)
{
    Make(600, 200);
    split->RepositionSubViews();
    ASSERT_EQ(split->GetDividerOffset(), 200);
    split->MoveDividerBy(10);
    EXPECT_EQ(firstPeer->frame.Width(), 210);
    split->MoveDividerBy(-150);
    // 210 - 150 would be 60.
    EXPECT_EQ(firstPeer->frame.Width(), 100) << "the first pane's minimum";
    EXPECT_EQ(split->GetDividerOffset(), 100);
    split->CollapsePane(2, false);
    EXPECT_EQ(split->GetDividerOffset(), -1);
    // An offset of -1 marks a divider that cannot be moved, so the first pane keeps the full 600.
    split->MoveDividerBy(10);
    EXPECT_EQ(firstPeer->frame.Width(), 600);
}

} // namespace
