/*
 * Checks how a scroller keeps its panes in step with the document, through peers that record
 * frames, origins and invalidations. The view made with number 1 acts as the main one: it slides
 * along with the visible area and scrolls its own contents, while side panes are only moved so
 * that they stay put on screen. The last test scrolls a view that has no scroller. Point and Rect
 * list the vertical value first, whereas sizes and scroll calls take the horizontal one first.
 */
#include "tests/ui/CPRecordingPeers.h"
#include "ui/CPScrollerView.h"

#include <gtest/gtest.h>

namespace {

// A scrolling view that knows its scroller and records what reaches it.
class Content : public CPScrollingView {
public:
    Content(CPScrollerView* scroller, int16_t left, int16_t top, int16_t width, int16_t height)
        : CPScrollingView(nullptr, scroller, 1, left, top, width, height, 0), fScroller(scroller)
    {
    }
    // Leaves the scroller here, while the overrides and fScroller still exist; in the base
    // destructor they would be gone.
    ~Content() override { RemoveFromContainer(); }
    CPScrollerView* GetScrollerView() const override { return fScroller; }
    bool Click(CPGraphicEnv&, Point where, int16_t button, int16_t, uint16_t) override
    {
        clicks.push_back(where);
        buttons.push_back(button);
        return true;
    }
    // The arguments come as horizontal, vertical and are swapped to fit Point.
    void ScrolledBy(int16_t dh, int16_t dv, bool) override { scrolled.push_back({dv, dh}); }
    std::vector<Point> clicks;
    std::vector<int16_t> buttons;
    std::vector<Point> scrolled;

private:
    CPScrollerView* fScroller;
};

struct Scrollers : ::testing::Test {
    CPRecordingFactory factory;
    CPScrollerView scroller{nullptr, nullptr, 0, 0, 0, 400, 300, 0};
    // Must follow scroller, whose construction makes the factory record this peer.
    CPRecordingScroller* peer = factory.lastScroller;
};

TEST_F(Scrollers, TheMainViewStaysOverTheVisibleAreaAndOthersStayPut)
{
    Content main(&scroller, 50, 0, 350, 300);
    // lastView is overwritten by the next view, so each peer has to be picked up right after its
    // view is built.
    CPRecordingView* mainPeer = factory.lastView;
    Content side(&scroller, 0, 0, 50, 300);
    CPRecordingView* sidePeer = factory.lastView;
    EXPECT_EQ(scroller.GetScrollingView(), &main);
    EXPECT_TRUE(mainPeer->handleMouseDown);

    main.SetContentSize(1000, 300, false);
    // The main view starts at 50 and its content is 1000 wide, so the document is 1050 wide.
    EXPECT_EQ(peer->GetDocumentFrame().Width(), 1050);
    EXPECT_EQ(sidePeer->frame.Height(), 300);

    scroller.ScrollBy(100, 0, false);
    // The main frame goes from 50 to 150 to stay over the visible area, and its bounds move by 100
    // to show the content scrolled. The side pane's frame follows from 0 to 100 with its bounds
    // unmoved, so its content looks fixed.
    EXPECT_EQ(mainPeer->frame.left, 150);
    EXPECT_EQ(mainPeer->boundsOrigin.h, 100);
    EXPECT_EQ(sidePeer->frame.left, 100);
    EXPECT_EQ(sidePeer->boundsOrigin.h, 0);
    int16_t h = 0;
    int16_t v = 0;
    main.GetScrollOrigin(h, v);
    EXPECT_EQ(h, 100);
    main.GetScrollOffset(h, v);
    EXPECT_EQ(h, -100);
}

TEST_F(Scrollers, ASmallContentFillsTheVisibleArea)
{
    Content main(&scroller, 0, 0, 100, 100);
    main.SetContentSize(120, 80, false);
    // The content of 120 by 80 is smaller than the scroller, so the document takes the scroller's
    // 400 by 300.
    EXPECT_EQ(peer->GetDocumentFrame(), CPMakeRect(0, 0, 400, 300));
}

TEST_F(Scrollers, ScrollingByNothingDoesNothing)
{
    Content main(&scroller, 0, 0, 100, 100);
    main.SetContentSize(1000, 1000, false);
    const int before = peer->invalidations;
    main.ScrollBy(0, 0, true);
    EXPECT_TRUE(main.scrolled.empty());
    EXPECT_EQ(peer->invalidations, before);
    // A real scroll afterwards shows that the empty record above was not due to a recorder that
    // misses calls.
    main.ScrollBy(10, 0, false);
    EXPECT_EQ(main.scrolled.size(), 1u);
    EXPECT_EQ(peer->GetClipOrigin().h, 10);
}

TEST_F(Scrollers, ABackgroundClickReachesTheMainView)
{
    Content main(&scroller, 50, 0, 100, 40);
    CPNullGraphicEnv env;
    // Below the short main view, in the document's coordinates.
    EXPECT_TRUE(scroller.BackgroundClick(env, Point{200, 70}, 1, 0));
    ASSERT_EQ(main.clicks.size(), 1u);
    EXPECT_EQ(main.clicks[0], (Point{200, 20}));
    EXPECT_EQ(main.buttons[0], 1);
}

TEST_F(Scrollers, ContentRectLeavesRoomForTheScrollBars)
{
    Rect r;
    scroller.GetContentRect(r);
    // Each scroll bar takes 15 points: 300 - 15 = 285 for the bottom and 400 - 15 = 385 for the
    // right.
    EXPECT_EQ(r, (Rect{0, 0, 285, 385}));
    scroller.SetBackgroundColor(RGBColor{65535, 0, 32768});
    // Components are divided by 65536, not 65535, so full red comes out just below 1 and 32768
    // gives exactly 0.5.
    EXPECT_EQ(peer->background, (std::vector<double>{65535 / 65536.0, 0, 0.5}));
}

// A pane removed from the scroller, or deleted while still in it, is no
// longer kept in step: nothing reaches it, nothing reads it.
TEST_F(Scrollers, APaneRemovedOrDeletedLeavesTheScroller)
{
    auto main = std::make_unique<Content>(&scroller, 50, 0, 350, 300);
    auto removed = std::make_unique<CPScrollingView>(nullptr, &scroller, 2, 0, 0, 50, 300, 0);
    CPRecordingView* removedPeer = factory.lastView;
    auto deleted = std::make_unique<CPScrollingView>(nullptr, &scroller, 3, 0, 0, 20, 300, 0);
    auto kept = std::make_unique<CPScrollingView>(nullptr, &scroller, 4, 0, 0, 30, 300, 0);
    CPRecordingView* keptPeer = factory.lastView;
    EXPECT_EQ(scroller.CountPanes(), 4u);

    // This view leaves the scroller but lives on, so its peer can still be read below; the next
    // one is destroyed while still inside.
    removed->RemoveFromContainer();
    deleted.reset();
    EXPECT_EQ(scroller.CountPanes(), 2u);
    main->SetContentSize(1000, 600, false);
    scroller.ClipFrameChanged();
    scroller.ScrollBy(100, 0, false);
    EXPECT_EQ(removedPeer->frame.Height(), 300);
    EXPECT_EQ(removedPeer->frame.left, 0);
    // The pane still inside grows to the content height of 600 and follows the scroll to 100; the
    // removed one keeps its 300 and 0.
    EXPECT_EQ(keptPeer->frame.Height(), 600);
    EXPECT_EQ(keptPeer->frame.left, 100);

    // The main view removed: no main view, and no main view read.
    main->RemoveFromContainer();
    EXPECT_EQ(scroller.GetScrollingView(), nullptr);
    // The destructor of Content calls RemoveFromContainer again, so a second removal must do no
    // harm.
    main.reset();
    scroller.Refresh();
    scroller.ClipFrameChanged();
    scroller.ClipBoundsChanged();
    CPNullGraphicEnv env;
    EXPECT_FALSE(scroller.BackgroundClick(env, Point{10, 10}, 1, 0));

    kept.reset();
    EXPECT_EQ(scroller.CountPanes(), 0u);
    scroller.Refresh();
}

TEST(ScrollingViews, WithoutAScrollerScrollTheirOwnBounds)
{
    CPRecordingFactory factory;
    Content view(nullptr, 0, 0, 200, 100);
    CPRecordingView* peer = factory.lastView;
    int16_t width = 0;
    int16_t height = 0;
    view.GetContentSize(width, height);
    EXPECT_EQ(width, 200);
    view.SetContentSize(500, 400, false);
    // Width and height go in as 200 and 100 and come back as the content size.
    view.PrepareDraw(width, height);
    EXPECT_EQ(width, 500);
    EXPECT_EQ(height, 400);
    view.ScrollTo(30, 40, false);
    EXPECT_EQ(peer->boundsOrigin, (Point{40, 30}));
    view.ScrollBy(5, 10, false);
    // From 30 across and 40 down, ScrollBy(5, 10) gives 35 across and 30 down: a positive vertical
    // amount lowers the origin here, a horizontal one raises it.
    EXPECT_EQ(peer->boundsOrigin, (Point{30, 35}));
    int16_t h = 0;
    int16_t v = 0;
    view.GetScrollOffset(h, v);
    EXPECT_EQ(h, -35);
    EXPECT_EQ(v, -30);
}

} // namespace
