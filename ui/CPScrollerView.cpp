/*
 * Keeps a scrollable document and the panes in it in step with the content size and the scroll
 * position. A CPScrollingView holds the content rectangle and passes scrolling to its scroller, or
 * moves its own bounds when it has none. The scroller has one main pane, which sets the document
 * size, and followers beside it. A change of content or clip size runs SetAllViews, which sizes
 * the document and the panes and ends in RepositionViews; a plain scroll runs RepositionViews
 * alone.
 */
#include "ui/CPScrollerView.h"

#include "ui/CPPlatformValues.h"

#include <algorithm>

namespace {
Rect ViewBounds(const CPPane& pane)
{
    // The cast is needed because GetNSView is not const; the view is only read.
    const CPViewPeer* view = const_cast<CPPane&>(pane).GetNSView();
    return view ? view->GetBounds() : Rect{};
}
} // namespace

CPContainerView::CPContainerView(CPWindow* window, CPPaneContainer* parent, int32_t id, int16_t left, int16_t top,
                                 int16_t width, int16_t height, uint64_t autoresize)
{
    // The peer is set before AttachTo, so the pane already has its view when it joins its parent.
    SetPeer(CPGetPeerFactory().MakeContainerView(*this, CPFrameOf(left, top, width, height)));
    AttachTo(window, parent, id, left, top, width, height, autoresize);
}

// ---- Scrolling view

CPScrollingView::CPScrollingView(CPWindow* window, CPPaneContainer* parent, int32_t id, int16_t left, int16_t top,
                                 int16_t width, int16_t height, uint64_t autoresize)
    : CPView(window, parent, id, left, top, width, height, autoresize)
{
    // Until a content size is set, the content is as large as the view's own frame.
    CPScrollingView::GetBounds(fContent);
}

// Gives the frame, which is in the parent's coordinates, and not the view's own bounds as
// ViewBounds does. Without a view it is empty.
void CPScrollingView::GetBounds(Rect& out) const
{
    const CPViewPeer* view = const_cast<CPScrollingView*>(this)->GetNSView();
    out = view ? view->GetFrame() : Rect{};
}

// The offset is the negated bounds origin: bounds starting at 30 give -30.
void CPScrollingView::GetScrollOffset(int16_t& h, int16_t& v) const
{
    const Rect bounds = ViewBounds(*this);
    h = int16_t(-bounds.left);
    v = int16_t(-bounds.top);
}

void CPScrollingView::GetDragArea(Rect& area, int16_t)
{
    // Without a view, area keeps what the caller put in it.
    if (CPViewPeer* view = GetNSView())
        area = view->GetVisibleRect();
}

void CPScrollingView::PrepareDraw(int16_t& width, int16_t& height)
{
    width = GetContentWidth();
    height = GetContentHeight();
}

void CPScrollingView::GetContentBounds(Rect& out) const { out = Rect{0, 0, GetContentHeight(), GetContentWidth()}; }

void CPScrollingView::GetContentSize(int16_t& width, int16_t& height) const
{
    width = GetContentWidth();
    height = GetContentHeight();
}

void CPScrollingView::SetContentRect(const Rect& r, bool redraw)
{
    // Stored before SetAllViews, which reads the size back through the scroll info methods.
    fContent = r;
    if (CPScrollerView* scroller = GetScrollerView())
        scroller->SetAllViews();
    if (redraw)
        Invalidate();
}

// Keeps the top left corner of the content and, unlike SetContentRect and ResizeContentBy, scrolls
// back to the origin.
void CPScrollingView::SetContentSize(int16_t width, int16_t height, bool redraw)
{
    fContent.right = int16_t(fContent.left + width);
    fContent.bottom = int16_t(fContent.top + height);
    if (CPScrollerView* scroller = GetScrollerView()) {
        scroller->SetAllViews();
        scroller->ScrollToOrigin();
    }
    if (redraw)
        Invalidate();
}

void CPScrollingView::ResizeContentBy(int16_t dw, int16_t dh, bool redraw)
{
    fContent.right = int16_t(fContent.right + dw);
    fContent.bottom = int16_t(fContent.bottom + dh);
    if (CPScrollerView* scroller = GetScrollerView())
        scroller->SetAllViews();
    if (redraw)
        Invalidate();
}

void CPScrollingView::GetScrollStep(int16_t& h, int16_t& v) const
{
    // A step of 1 stands for the platform's own line; SetAllViews hands steps on only when one of
    // them is larger.
    h = 1;
    v = 1;
}

void CPScrollingView::GetScrollStep32(int32_t& h, int32_t& v) const
{
    int16_t sh = 0;
    int16_t sv = 0;
    GetScrollStep(sh, sv);
    h = sh;
    v = sv;
}

void CPScrollingView::GetScrollOrigin(int16_t& h, int16_t& v) const
{
    int32_t h32 = 0;
    int32_t v32 = 0;
    GetScrollOrigin32(h32, v32);
    h = int16_t(h32);
    v = int16_t(v32);
}

void CPScrollingView::GetScrollOrigin32(int32_t& h, int32_t& v) const
{
    if (CPScrollerView* scroller = GetScrollerView()) {
        scroller->GetScrollOrigin32(h, v);
        return;
    }
    const Rect bounds = ViewBounds(*this);
    Rect frame;
    GetBounds(frame);
    h = bounds.left;
    // Vertical bounds run against the scroll direction. With frame and bounds both 200 high and a
    // bounds top of -40, the origin is 200 - 200 + 40 = 40, which is where ScrollBy leaves a view
    // moved down by 40 from 0.
    v = frame.Height() - bounds.Height() - bounds.top;
}

void CPScrollingView::ScrollTo(int16_t h, int16_t v, bool redraw)
{
    if (CPScrollerView* scroller = GetScrollerView())
        scroller->ScrollTo(h, v, true);
    else if (CPViewPeer* view = GetNSView())
        view->SetBoundsOrigin(h, v);
    if (redraw)
        Invalidate();
    // The hook runs after the move and gets the requested position, which may differ from the one
    // the scroller reached.
    ScrolledTo(h, v, redraw);
}

void CPScrollingView::ScrollBy(int16_t dh, int16_t dv, bool redraw)
{
    // A zero move ends here, with neither a redraw nor a call of ScrolledBy.
    if (dh == 0 && dv == 0)
        return;
    if (CPScrollerView* scroller = GetScrollerView())
        scroller->ScrollBy(dh, dv, true);
    else if (CPViewPeer* view = GetNSView()) {
        const Rect bounds = view->GetBounds();
        view->SetBoundsOrigin(int16_t(bounds.left + dh), int16_t(bounds.top - dv));
    }
    if (redraw)
        Invalidate();
    ScrolledBy(dh, dv, redraw);
}

// False means the key was not used: there is no scroller, a modifier is down, or the key does not
// scroll. A scrolling key gives true even at the end of the content, where nothing moves.
bool CPScrollingView::ScrollByKey(const CPKeyEvent& event)
{
    CPScrollerView* scroller = GetScrollerView();
    if (!scroller || event.modifiers != 0)
        return false;
    // A line of the scroll bars' arrows, which a step of one point would leave too short to see.
    constexpr int32_t kLine = 20;
    int32_t h = 0, v = 0, stepH = 0, stepV = 0;
    scroller->GetScrollOrigin32(h, v);
    GetScrollStep32(stepH, stepV);
    const int32_t lineH = std::max(stepH, kLine), lineV = std::max(stepV, kLine);
    const Rect clip = scroller->GetClipFrame();
    // A page is the visible height less one line, so that a line of the old page stays in sight,
    // and never less than a line. A clip 300 high with lines of 20 pages by 280, one 30 high by
    // 20.
    const int32_t page = std::max<int32_t>(clip.Height() - lineV, lineV);
    switch (event.charCode) {
    case kCPKeyUp: v -= lineV; break;
    case kCPKeyDown: v += lineV; break;
    case kCPKeyLeft: h -= lineH; break;
    case kCPKeyRight: h += lineH; break;
    case kCPKeyPageUp: v -= page; break;
    case kCPKeyPageDown: v += page; break;
    case kCPKeyHome: v = 0; break;
    // Deliberately past the end; the clamp below brings it back. Content 1000 high in a clip of
    // 300 ends at 700.
    case kCPKeyEnd: v = GetContentHeight(); break;
    default: return false;
    }
    // Content smaller than the clip would give a negative limit, and std::clamp needs its upper
    // bound to be no less than the lower one.
    const int32_t maxH = std::max<int32_t>(GetContentWidth() - clip.Width(), 0);
    const int32_t maxV = std::max<int32_t>(GetContentHeight() - clip.Height(), 0);
    scroller->ScrollTo(std::clamp<int32_t>(h, 0, maxH), std::clamp<int32_t>(v, 0, maxV), true);
    return true;
}

// Narrows the 32-bit values, so an extent above 32767 comes out right only from GetHScrollInfo32.
void CPScrollingView::GetHScrollInfo(int16_t& content, int16_t& visible, int16_t& step) const
{
    int32_t c = 0;
    int32_t w = 0;
    int32_t s = 0;
    GetHScrollInfo32(c, w, s);
    content = int16_t(c);
    visible = int16_t(w);
    step = int16_t(s);
}

void CPScrollingView::GetHScrollInfo32(int32_t& content, int32_t& visible, int32_t& step) const
{
    int32_t v = 0;
    GetScrollStep32(step, v);
    content = GetContentWidth();
    // This is the view's own width and not the clip's; SetAllViews takes the visible size from the
    // clip frame instead.
    visible = GetWidth();
}

void CPScrollingView::GetVScrollInfo(int16_t& content, int16_t& visible, int16_t& step) const
{
    int32_t c = 0;
    int32_t h = 0;
    int32_t s = 0;
    GetVScrollInfo32(c, h, s);
    content = int16_t(c);
    visible = int16_t(h);
    step = int16_t(s);
}

void CPScrollingView::GetVScrollInfo32(int32_t& content, int32_t& visible, int32_t& step) const
{
    int32_t h = 0;
    GetScrollStep32(h, step);
    content = GetContentHeight();
    visible = GetHeight();
}

// ---- Scroller view

CPScrollerView::CPScrollerView(CPWindow* window, CPPaneContainer* parent, int32_t id, int16_t left, int16_t top,
                               int16_t width, int16_t height, uint64_t autoresize)
{
    std::unique_ptr<CPScrollerPeer> peer = CPGetPeerFactory().MakeScrollerView(*this, CPFrameOf(left, top, width, height));
    // The plain pointer is taken before SetPeer receives the ownership, since the move leaves peer
    // null.
    fPeer = peer.get();
    SetPeer(std::move(peer));
    AttachTo(window, parent, id, left, top, width, height, autoresize);
}

// A width or height of -1 reaches to the edge of the clip: at left 100 in a clip 400 wide, the
// pane becomes 300 wide. The first pane added becomes the main one and later ones follow it.
void CPScrollerView::AddPane(CPPane* pane, int32_t id, int16_t left, int16_t top, int16_t width, int16_t height,
                             uint64_t autoresize)
{
    const Rect clip = fPeer->GetClipFrame();
    if (width == -1)
        width = int16_t(clip.Width() - left);
    if (height == -1)
        height = int16_t(clip.Height() - top);
    CPViewPeer* view = pane->GetNSView();
    if (view) {
        fPeer->AddToDocument(*view);
        view->SetFrame(CPMakeRect(left, top, width, height));
    }
    pane->SetAutoresize(autoresize);
    // The position is kept apart from the frame because RepositionViews moves the frame with the
    // horizontal scroll and needs the unscrolled place to start from.
    const Point position{top, left};
    // While followers remain, a new pane does not take the place of a removed main pane;
    // SetScrollingView can name another.
    if (!fMain && fOthers.empty()) {
        fMain = pane;
        fMainPosition = position;
        // Clicks reach the document view, which hands them to the main view.
        if (view)
            view->SetHandleMouseDown(true);
    } else
        fOthers.push_back(Follower{pane, position});
    RecordPane(pane, id);
}

void CPScrollerView::RemovePane(CPPane* pane)
{
    // Dropped before the base class acts, so that no layout from here on reaches the pane through
    // fMain or fOthers.
    DropFollowed(pane);
    CPPane::RemovePane(pane);
}

void CPScrollerView::ForgetPane(CPPane* pane)
{
    DropFollowed(pane);
    CPPane::ForgetPane(pane);
}

void CPScrollerView::DropFollowed(const CPPane* pane)
{
    if (fMain == pane)
        fMain = nullptr;
    // Only addresses are compared and the pane is not read, so this also works for one that is
    // being destroyed.
    std::erase_if(fOthers, [pane](const Follower& other) { return other.pane == pane; });
}

// A positive count scrolls back towards the start: 3 vertical steps lower the origin by 3.
void CPScrollerView::ScrollSteps(Point, bool vertical, int16_t count)
{
    if (vertical)
        ScrollBy(0, -count, true);
    else
        ScrollBy(-count, 0, true);
}

// Null when there is no main pane or it is of another class; SetAllViews and the scroll info
// methods then do nothing.
CPScrollingView* CPScrollerView::GetScrollingView() const { return dynamic_cast<CPScrollingView*>(fMain); }

void CPScrollerView::SetScrollingView(CPScrollingView* view)
{
    fMain = view;
    Refresh();
}

void CPScrollerView::GetContentRect(Rect& out) const
{
    GetBounds(out);
    out.right = int16_t(out.right - 15);
    out.bottom = int16_t(out.bottom - 15);
}

void CPScrollerView::GetScrollOrigin(int16_t& h, int16_t& v) const
{
    const Point origin = fPeer->GetClipOrigin();
    h = origin.h;
    v = origin.v;
}

void CPScrollerView::GetScrollOrigin32(int32_t& h, int32_t& v) const
{
    const Point origin = fPeer->GetClipOrigin();
    h = origin.h;
    v = origin.v;
}

void CPScrollerView::ScrollBy(int32_t dh, int32_t dv, bool redraw)
{
    const Point origin = fPeer->GetClipOrigin();
    fPeer->ScrollClipTo(origin.h + dh, origin.v + dv);
    if (redraw)
        Invalidate();
}

void CPScrollerView::ScrollTo(int32_t h, int32_t v, bool redraw)
{
    fPeer->ScrollClipTo(h, v);
    if (redraw)
        Invalidate();
}

Rect CPScrollerView::GetClipFrame() const { return fPeer->GetClipFrame(); }

// The area is in the main view's coordinates. Adding fMainPosition turns it into document
// coordinates, in which the clip origin is measured.
void CPScrollerView::ScrollToShow(const Rect& area)
{
    const Rect clip = fPeer->GetClipFrame();
    const Point origin = fPeer->GetClipOrigin();
    // Along each axis: the least scroll that brings the span in, its start first when it is longer than what shows.
    const auto into = [](int32_t at, int32_t start, int32_t end, int32_t shown) {
        // With 200 showing from 100, a span from 50 to 80 scrolls to 50, and one from 120 to 400,
        // too long to fit, to its start at 120.
        if (end - start > shown || start < at)
            return start;
        // With 200 showing from 100, a span from 350 to 400 scrolls to 400 - 200 = 200, while one
        // from 150 to 200 leaves the origin at 100.
        return end > at + shown ? end - shown : at;
    };
    const int32_t h = into(origin.h, area.left + fMainPosition.h, area.right + fMainPosition.h, clip.Width());
    const int32_t v = into(origin.v, area.top + fMainPosition.v, area.bottom + fMainPosition.v, clip.Height());
    if (h != origin.h || v != origin.v)
        fPeer->ScrollClipTo(std::max<int32_t>(h, 0), std::max<int32_t>(v, 0));
}

// SetAllViews returns early when the main pane is no scrolling view, so the panes are repositioned
// here in that case too.
void CPScrollerView::Refresh()
{
    SetAllViews();
    RepositionViews();
}

void CPScrollerView::SetBackgroundColor(const RGBColor& color)
{
    fBackground = color;
    fPeer->SetBackgroundColor(CPColorComponentToPlatform(color.red), CPColorComponentToPlatform(color.green),
                              CPColorComponentToPlatform(color.blue));
}

void CPScrollerView::GetHScrollInfo(int16_t& content, int16_t& visible, int16_t& step) const
{
    // Without a scrolling view the outputs are left as they were, so callers should set them
    // beforehand.
    if (CPScrollingView* main = GetScrollingView())
        main->GetHScrollInfo(content, visible, step);
}

void CPScrollerView::GetHScrollInfo32(int32_t& content, int32_t& visible, int32_t& step) const
{
    if (CPScrollingView* main = GetScrollingView())
        main->GetHScrollInfo32(content, visible, step);
}

void CPScrollerView::GetVScrollInfo(int16_t& content, int16_t& visible, int16_t& step) const
{
    if (CPScrollingView* main = GetScrollingView())
        main->GetVScrollInfo(content, visible, step);
}

void CPScrollerView::GetVScrollInfo32(int32_t& content, int32_t& visible, int32_t& step) const
{
    if (CPScrollingView* main = GetScrollingView())
        main->GetVScrollInfo32(content, visible, step);
}

void CPScrollerView::SetAllViews()
{
    if (!GetScrollingView())
        return;
    // Sizing can move the clip's bounds. The flag makes ClipBoundsChanged ignore that while the
    // panes are only partly sized.
    fDontChangeBounds = true;
    const Rect clip = fPeer->GetClipFrame();
    int32_t contentWidth = 0;
    int32_t contentHeight = 0;
    int32_t visible = 0;
    int32_t step = 0;
    int32_t vStep = 0;
    GetHScrollInfo32(contentWidth, visible, step);
    GetVScrollInfo32(contentHeight, visible, vStep);
    // The default step of 1 keeps the platform's own line.
    if (step > 1 || vStep > 1)
        fPeer->SetLineSteps(step, vStep);
    // A content smaller than the visible area fills it.
    const int32_t width = std::max<int32_t>(contentWidth + fMainPosition.h, clip.Width());
    // At position 0, content 200 high in a clip of 300 gives a document of 300, and content 900
    // high one of 900.
    const int32_t height = std::max<int32_t>(contentHeight + fMainPosition.v, clip.Height());
    fPeer->SetDocumentSize(width, height);
    if (CPViewPeer* main = fMain->GetNSView()) {
        const Rect frame = main->GetFrame();
        // The main view covers the whole document size; its place is corrected by RepositionViews
        // below.
        main->SetFrame(CPMakeRect(frame.left, frame.top, width, height));
    }
    for (const Follower& other : fOthers)
        if (CPViewPeer* view = other.pane->GetNSView()) {
            const Rect frame = view->GetFrame();
            // Followers keep their width and take the document's height, so they run beside the
            // main view down to its end.
            view->SetFrame(CPMakeRect(frame.left, frame.top, frame.Width(), height));
        }
    fDontChangeBounds = false;
    // Makes up for the repositioning held back while the flag was set.
    RepositionViews();
}

// Followers hold still horizontally, while all panes scroll vertically with the document. Each
// frame moves right by the horizontal scroll x, which cancels the scroll on screen.
void CPScrollerView::RepositionViews()
{
    if (!fMain)
        return;
    const int16_t x = fPeer->GetClipOrigin().h;
    if (CPViewPeer* main = fMain->GetNSView()) {
        const Rect frame = main->GetFrame();
        main->SetFrame(CPMakeRect(fMainPosition.h + x, 0, frame.Width(), frame.Height()));
        // The bounds origin makes the main view's content scroll inside its fixed frame. With a
        // position of 50 and x = 30, the frame starts at 80 in the document, shows at 50 in the
        // clip, and begins with content column 30.
        main->SetBoundsOrigin(x, 0);
    }
    for (const Follower& other : fOthers)
        if (CPViewPeer* view = other.pane->GetNSView()) {
            const Rect frame = view->GetFrame();
            view->SetFrame(CPMakeRect(other.position.h + x, 0, frame.Width(), frame.Height()));
            // A bounds origin of 0 keeps a follower's own content from scrolling sideways.
            view->SetBoundsOrigin(0, 0);
        }
    fPeer->Invalidate();
}

void CPScrollerView::ScrollToOrigin() { fPeer->ScrollClipTo(0, 0); }

void CPScrollerView::ClipBoundsChanged()
{
    // A scroll changes no sizes, so moving the panes is enough.
    if (fMain && !fDontChangeBounds)
        RepositionViews();
}

void CPScrollerView::ClipFrameChanged()
{
    // A new clip size can change the document size, which is at least as large as the clip.
    if (fMain)
        SetAllViews();
}

// Passes a click on the document to the main view as button 1 and returns its answer, or false
// when there is no scrolling view to take it.
bool CPScrollerView::BackgroundClick(CPGraphicEnv& env, Point where, int16_t clickCount, uint16_t modifiers)
{
    CPViewPeer* main = GetScrollingView() ? fMain->GetNSView() : nullptr;
    if (!main)
        return false;
    const Rect frame = main->GetFrame();
    const Rect bounds = main->GetBounds();
    // From document to view coordinates: with the frame at 80 and the bounds starting at 30, a
    // click at h 100 becomes 100 - 80 + 30 = 50.
    const Point local{int16_t(where.v - frame.top + bounds.top), int16_t(where.h - frame.left + bounds.left)};
    return fMain->Click(env, local, 1, clickCount, modifiers);
}
