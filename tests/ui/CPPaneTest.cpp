/*
 * Drives views through recording peers and checks how containers, resizing, printing, drawing,
 * keys and activation behave without a real window. A view made with a parent joins that container
 * at once, and its peer shows what reached the platform: superview, children, invalidations. Child
 * panes are locals that go out of scope while their root lives on, so the tests unhook them by
 * hand at the end.
 */
#include "tests/ui/CPRecordingPeers.h"
#include "ui/CPView.h"

#include <gtest/gtest.h>

namespace {

// Records what the platform hands to the portable side.
class ProbeView : public CPView {
public:
    using CPView::CPView;
    void Draw(CPGraphicEnv&, const Rect& area) override { drawn.push_back(area); }
    bool HandleKey(const CPKeyEvent& event) override
    {
        // Noted before answering, so keys the probe refuses are recorded too.
        keys.push_back(event.charCode);
        return consume;
    }
    std::vector<Rect> drawn;
    std::vector<int16_t> keys;
    bool consume = true;
};

// Members are built in order and destroyed in reverse, so the factory is there before root and
// outlives it.
struct Panes : ::testing::Test {
    CPRecordingFactory factory;
    CPView root{nullptr, nullptr, 0, 0, 0, 300, 200, 0};
};

TEST_F(Panes, MinusOneSizesReachTheContainerEdges)
{
    // A size of -1 runs to the container's far edge: 300 - 20 = 280 wide and 200 - 30 = 170 high.
    CPView child(nullptr, &root, 7, 20, 30, -1, -1, 0x30);
    Rect frame;
    child.GetFrame(frame);
    EXPECT_EQ(frame, CPMakeRect(20, 30, 280, 170));
    EXPECT_EQ(child.GetParentContainer(), &root);
    EXPECT_EQ(child.GetAutoresize(), 0x30u);
    child.RemoveFromContainer();
}

TEST_F(Panes, LookupsAnswerTheFirstMatchAndNeverRaise)
{
    // Both panes carry id 5 on purpose: the lookup by id must give a, which joined first.
    CPView a(nullptr, &root, 5, 0, 0, 10, 10, 0);
    CPView b(nullptr, &root, 5, 0, 0, 10, 10, 0);
    CPPane* found = nullptr;
    ASSERT_TRUE(root.FindPaneById(5, found));
    EXPECT_EQ(found, &a);
    uint32_t index = 0;
    EXPECT_TRUE(root.IndexOfPane(&b, index));
    // Positions count from 1, so with two panes 0 and 3 are both out of range.
    EXPECT_EQ(index, 2u);
    EXPECT_FALSE(root.GetPaneAt(0, found));
    EXPECT_FALSE(root.GetPaneAt(3, found));
    int32_t id = 0;
    EXPECT_FALSE(root.GetIdAt(3, id));
    EXPECT_FALSE(root.FindPaneById(6, found));
    root.DetachAllPanes();
}

TEST_F(Panes, RemovingThroughAnotherContainerOnlyTakesTheViewAway)
{
    CPView other(nullptr, nullptr, 0, 0, 0, 100, 100, 0);
    CPView child(nullptr, &root, 1, 0, 0, 10, 10, 0);
    // Read straight after child is made, since lastView moves on with the next view.
    CPRecordingView* view = factory.lastView;
    // Other never held child. The peer loses its superview, yet root still counts the pane and
    // child still names root as its parent.
    other.RemovePane(&child);
    EXPECT_EQ(view->superview, nullptr);
    EXPECT_EQ(root.CountPanes(), 1u);
    EXPECT_EQ(child.GetParentContainer(), &root);
    root.DetachAllPanes();
}

TEST_F(Panes, DetachingAllLeavesNoItemsAndNoParents)
{
    CPView a(nullptr, &root, 1, 0, 0, 10, 10, 0);
    CPView b(nullptr, &root, 2, 0, 0, 10, 10, 0);
    CPView c(nullptr, &root, 3, 0, 0, 10, 10, 0);
    root.DetachAllPanes();
    EXPECT_EQ(root.CountPanes(), 0u);
    for (CPView* pane : {&a, &b, &c})
        EXPECT_EQ(pane->GetParentContainer(), nullptr);
    EXPECT_TRUE(dynamic_cast<CPRecordingView*>(root.GetNSView())->children.empty());
}

TEST_F(Panes, ClicksAreClassified)
{
    struct Case {
        int16_t button, count;
        uint16_t modifiers;
        int16_t answer;
    };
    // Button 1 gives a context click with modifier 0x1000 but a simple one with 0x0100; button 2
    // needs no modifier for a context click.
    const Case cases[] = {
        {1, 2, 0, kCPClickMultiple}, {1, 1, 0x1000, kCPClickContext}, {2, 1, 0, kCPClickContext},
        {3, 1, 0, kCPClickNone},     {1, 1, 0, kCPClickSimple},        {1, 1, 0x0100, kCPClickSimple},
    };
    for (const Case& c : cases)
        EXPECT_EQ(root.TrackClickOrDrag(c.button, c.count, c.modifiers), c.answer)
            << c.button << " " << c.count << " " << c.modifiers;
}

TEST_F(Panes, InvalidationWaitsWhilePrinting)
{
    CPRecordingView* view = factory.lastView;
    CPNullGraphicEnv pageEnv;
    pageEnv.themed = false;
    CPPrintPage page{&pageEnv};
    CPNullGraphicEnv screen;
    root.BeginPrinting(&page);
    root.Invalidate();
    root.InvalidateRect(Rect{0, 0, 5, 5});
    EXPECT_EQ(view->invalidations, 0);
    // The print page's environment answers while printing.
    EXPECT_FALSE(root.QueryEnv(screen));
    root.EndPrinting();
    root.Invalidate();
    // Exactly one: the two requests made while printing were dropped, not kept for later.
    EXPECT_EQ(view->invalidations, 1);
    EXPECT_TRUE(root.QueryEnv(screen));
}

TEST(Autoresize, EveryFlagRoundTripsThroughThePlatformMask)
{
    EXPECT_EQ(CPAutoresizeToMask(0x30), kCPMaskWidthSizable | kCPMaskHeightSizable);
    // All 64 combinations must survive both conversions. That alone would also pass with two
    // margins swapped, so the checks below tie each margin flag to its mask bit.
    for (uint32_t flags = 0; flags < 64; ++flags)
        EXPECT_EQ(CPMaskToAutoresize(CPAutoresizeToMask(flags)), flags);
    EXPECT_EQ(CPAutoresizeToMask(0x01), kCPMaskMinYMargin);
    EXPECT_EQ(CPAutoresizeToMask(0x02), kCPMaskMinXMargin);
    EXPECT_EQ(CPAutoresizeToMask(0x04), kCPMaskMaxYMargin);
    EXPECT_EQ(CPAutoresizeToMask(0x08), kCPMaskMaxXMargin);
}

TEST(Autoresize, SpringsAndStrutsShareTheGrowth)
{
    // The growth is 100 across and 60 down, split evenly among the flexible parts of an axis. With
    // left and right flexible each gets 50, so left goes from 20 to 70; with width and right
    // flexible the width becomes 150. An axis without flags stays as it was.
    const Rect child = CPMakeRect(20, 10, 100, 50);
    struct Case {
        uint32_t flags;
        Rect expected;
    };
    // The parent grows from 300 x 200 to 400 x 260.
    const Case cases[] = {
        {0, child},
        {kCPWidthFollows | kCPHeightFollows, CPMakeRect(20, 10, 200, 110)},
        {kCPLeftFlexible | kCPTopFlexible, CPMakeRect(120, 70, 100, 50)},
        {kCPLeftFlexible | kCPRightFlexible, CPMakeRect(70, 10, 100, 50)},
        {kCPWidthFollows | kCPRightFlexible, CPMakeRect(20, 10, 150, 50)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CPAutoresizeFrame(CPAutoresizeToMask(c.flags), child, 300, 200, 400, 260), c.expected)
            << c.flags;
    // A parent resize moves a child that follows it.
    CPRecordingFactory factory;
    CPView root(nullptr, nullptr, 0, 0, 0, 300, 200, 0);
    CPView filler(nullptr, &root, 1, 0, 0, -1, -1, kCPWidthFollows | kCPHeightFollows);
    root.SetSize(400, 260, false);
    EXPECT_EQ(filler.GetWidth(), 400);
    EXPECT_EQ(filler.GetHeight(), 260);
    filler.RemoveFromContainer();
}

TEST(Views, DrawTheWholeViewWhateverTheUpdate)
{
    CPRecordingFactory factory;
    ProbeView view(nullptr, nullptr, 0, 0, 0, 300, 200, 0);
    CPNullGraphicEnv env;
    view.DrawFromPeer(env, 300, 200);
    ASSERT_EQ(view.drawn.size(), 1u);
    // Rect lists top, left, bottom, right, so the height of 200 comes before the width of 300.
    EXPECT_EQ(view.drawn[0], (Rect{0, 0, 200, 300}));
}

TEST(Views, KeysReachTheFocusHandler)
{
    CPRecordingFactory factory;
    ProbeView view(nullptr, nullptr, 0, 0, 0, 300, 200, 0);
    EXPECT_TRUE(view.KeyFromPeer(kCPKeyPageDown, 0));
    view.consume = false;
    EXPECT_FALSE(view.KeyFromPeer(0x8E, 0));
    // Page down arrives as character 12, while 0x8E passes unchanged and stays positive in 16
    // bits.
    EXPECT_EQ(view.keys, (std::vector<int16_t>{12, 0x8E}));
    // A plain view lets every key through.
    CPView plain(nullptr, nullptr, 0, 0, 0, 10, 10, 0);
    EXPECT_FALSE(plain.KeyFromPeer('a', 0));
}

TEST(Views, ActivationAndDragArea)
{
    CPRecordingFactory factory;
    CPView view(nullptr, nullptr, 0, 0, 0, 10, 10, 0);
    // Each answer matches the state before the call: inactive at first, then active.
    EXPECT_FALSE(view.SetActive(true));
    EXPECT_TRUE(view.SetActive(false));
    EXPECT_FALSE(view.IsViewActive());
    CPNullGraphicEnv env;
    // With the defaults a click activates nothing and is not handled.
    EXPECT_FALSE(view.HandleActivationClick(env, Point{}, 0));
    // The default drag area is empty: no point lies strictly inside.
    EXPECT_FALSE(view.IsPointInDragArea(Point{0, 0}, 0));
}

} // namespace
