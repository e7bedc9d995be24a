/*
 * Lays the panels side by side in the content, one step of view width less gap apart, and turns
 * from one to another by moving the scroll origin. No panel number is kept here: a drag, a scroll
 * step or an arrow key ends in the subclass's SetCurrentPanel, and GetCurrentPanel is asked again
 * when the number is needed. Layout, drawing, strip test and the boxes the keys reach all work
 * from the same margins and step, so these have to change together.
 */
#include "ui/appviews/QLMSlidingPanels.h"

#include "core/CPPString.h"
#include "core/CPUnicode.h"
#include "ui/CPGraphicEnv.h"
#include "ui/CPPeerFactory.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int16_t kBoxGap = 10;
constexpr int16_t kNineCorner = 5;
constexpr int16_t kMinSpeed = 10;
constexpr int16_t kMaxSpeed = 50;
constexpr uint16_t kPrintFrameGrey = 39321;
constexpr int16_t kStripCursor = 2;

// The first step of a run k, k - 1 and so on to 1 that fits in d. For d = 55 it is floor(10.5 - 1)
// = 9, a run of 45 points; for d = 1 it is 0.
int16_t Braking(int32_t d) { return int16_t(std::floor(std::sqrt(2.0 * d + 0.25) - 1)); }

// Restores the view's active state however the slide or drag ends.
class InactiveWhile {
public:
    explicit InactiveWhile(CPView& view) : fView(view), fWas(view.SetActive(false)) {}
    ~InactiveWhile() { fView.SetActive(fWas); }
    InactiveWhile(const InactiveWhile&) = delete;
    InactiveWhile& operator=(const InactiveWhile&) = delete;

private:
    CPView& fView;
    bool fWas;
};

} // namespace

int16_t QLMSlideSpeed(int16_t speed) { return std::clamp<int16_t>(speed, kMinSpeed, kMaxSpeed); }

// Speeds up, runs at s, then slows down, by the distance left, the distance covered and the step
// before. With s = 10, total is 55: a long slide starts with 3, 4, 5 and settles at 10 once more
// than 55 points are covered.
int16_t QLMSlideStep(int32_t d, int32_t covered, int16_t s, int16_t n)
{
    const int16_t total = int16_t(s * (s + 1) / 2);
    // The last stretch shortens by one a step and stays at 1 until the target is reached. A slide
    // that starts 55 points away takes 9 down to 1, which makes 45, then ten more steps of 1.
    if (d <= total)
        return n == 1 ? 1 : n > 1 ? int16_t(n - 1) : Braking(d);
    if (d <= 2 * total)
        return Braking(d);
    if (covered > total)
        return s;
    return n == 0 ? int16_t(s / 3) : int16_t(n + 1);
}

QLMSlidingPanels::QLMSlidingPanels(CPWindow* window, CPPaneContainer* parent, int32_t id, int16_t left, int16_t top,
                                   int16_t width, int16_t height, uint64_t autoresize)
    : CPScrollingView(window, parent, id, left, top, width, height, autoresize)
{
}

int16_t QLMSlidingPanels::Origin() const
{
    int16_t h = 0, v = 0;
    GetScrollOrigin(h, v);
    return h;
}

// Jumps without a slide. With a width of 208 and a gap of 8 the step is 200: three panels need a
// content of 608, and panel 3 scrolls to 400, where its 208 points end with the content.
void QLMSlidingPanels::LayoutPanels()
{
    const int16_t count = CountPanels();
    const int16_t current = GetCurrentPanel();
    const int16_t w = GetWidth();
    SetContentSize(int16_t(fGap + count * (w - fGap)), GetHeight(), true);
    ScrollTo(int16_t((w - fGap) * (current - 1)), 0, true);
    KeepKeysInPanel();
}

void QLMSlidingPanels::KeepKeysInPanel()
{
    const int16_t count = CountDrawnControls();
    if (GetKeysControl() > count)
        PutKeys(count);
}

// Returns when the slide is over. The model's current panel isn't set here, yet KeepKeysInPanel
// counts the boxes of that panel, so the caller sets it first.
void QLMSlidingPanels::SlideToPanel(int16_t panel, int16_t speed)
{
    const int16_t step = int16_t(GetWidth() - fGap);
    const int16_t s = QLMSlideSpeed(speed);
    InactiveWhile inactive(*this);
    const int32_t x0 = Origin();
    // With no panels the upper bound is raised to 1, since std::clamp needs its bounds in order.
    const int32_t target = int32_t(std::clamp<int16_t>(panel, 1, std::max<int16_t>(CountPanels(), 1)) - 1) * step;
    int32_t x = x0;
    int16_t n = 0;
    while (x != target) {
        const bool forward = x < target;
        const int32_t d = forward ? target - x : x - target;
        const int32_t covered = forward ? x - x0 : x0 - x;
        const int16_t next = QLMSlideStep(d, covered, s, n);
        // Braking may answer 0 close to the target, and a step of 0 would end the slide short of
        // it.
        const int16_t by = std::max<int16_t>(next, 1);
        ScrollBy(forward ? by : int16_t(-by), 0, true);
        const int32_t moved = Origin();
        if (moved == x)
            break;
        x = moved;
        n = next;
    }
    KeepKeysInPanel();
}

// Left and top edges belong to a box, right and bottom edges don't; the gaps and the remainder at
// the right belong to none. Both rect and inPanel have to be in the same coordinates.
int16_t QLMSlidingPanels::PanelAt(const Rect& rect, int16_t count, Point inPanel)
{
    for (int16_t n = 1; n <= count; ++n) {
        Rect box;
        int16_t remainder = 0;
        GetPanelRect(rect, n, count, box, remainder);
        if (inPanel.h >= box.left && inPanel.h < box.right && inPanel.v >= box.top && inPanel.v < box.bottom)
            return n;
    }
    return 0;
}

// 322 points for three boxes leave 302 after two gaps: each box is 100 wide, the remainder is 2,
// and box 2 starts 110 after rect.left. A count of 0 gives width 0 instead of a division by zero.
int16_t QLMSlidingPanels::GetPanelRect(const Rect& rect, int16_t n, int16_t count, Rect& out, int16_t& remainder)
{
    const int16_t free = int16_t(rect.right - rect.left - kBoxGap * (count - 1));
    const int16_t width = count > 0 ? int16_t(free / count) : 0;
    remainder = count > 0 ? int16_t(free % count) : 0;
    out.top = rect.top;
    out.bottom = rect.bottom;
    out.left = int16_t(rect.left + (n - 1) * (width + kBoxGap));
    out.right = int16_t(out.left + width);
    return width;
}

void QLMSlidingPanels::DrawPanel(CPGraphicEnv& env, const Rect& rect, int16_t n, int16_t count)
{
    Rect box;
    int16_t remainder = 0;
    GetPanelRect(rect, n, count, box, remainder);
    env.Reset();
    if (IsPrinting())
        env.DrawFrame(box, QueryEnv(env));
    else
        CPDrawNinePartImage(env, CPPString("slidingPanel.png").GetPtr(), box, kNineCorner, kNineCorner);
}

void QLMSlidingPanels::FrameChanged(int16_t width, int16_t height)
{
    CPScrollingView::FrameChanged(width, height);
    LayoutPanels();
}

void QLMSlidingPanels::Draw(CPGraphicEnv& env, const Rect& area)
{
    Rect r;
    GetContentBounds(r);
    if (IsPrinting()) {
        GetBounds(r);
        env.SetStandardColors();
        env.DrawPlacard(r, QueryEnv(env), true);
        env.SetForeColor(kPrintFrameGrey, kPrintFrameGrey, kPrintFrameGrey);
        env.FrameRect(r);
        env.SetStandardColors();
        const Rect inner{int16_t(r.top + fVerticalMargin + 1), int16_t(r.left + fVerticalMargin),
                         int16_t(r.bottom - fVerticalMargin + 1), int16_t(r.right - fVerticalMargin)};
        DrawPanelContents(env, GetCurrentPanel(), inner);
        return;
    }
    env.DrawImageNamed(CPPString("slidingPanel_back.png").GetPtr(), area);
    const int16_t w = GetWidth();
    for (int16_t i = 1; i <= CountPanels(); ++i) {
        // This step uses fSideMargin where LayoutPanels uses fGap; both are 8 and have to stay
        // equal, or the panels drift from the scroll positions. At a width of 208, panel 1 spans 8
        // to 200 and panel 2 spans 208 to 400.
        const int16_t left = int16_t(r.left + fSideMargin + (i - 1) * (w - fSideMargin));
        DrawPanelContents(env, i,
                          Rect{int16_t(r.top + fVerticalMargin), left, int16_t(r.bottom - fVerticalMargin),
                               int16_t(left + w - 2 * fSideMargin)});
    }
}

Rect QLMSlidingPanels::InnerRect() const
{
    Rect r;
    GetBounds(r);
    return Rect{int16_t(r.top + fVerticalMargin), int16_t(r.left + fSideMargin), int16_t(r.bottom - fVerticalMargin),
                int16_t(r.right - fSideMargin)};
}

bool QLMSlidingPanels::InStrip(int16_t h) const
{
    const int16_t step = int16_t(GetWidth() - fGap);
    // The second modulo brings a negative h into range. With a step of 200, the points 200 to 207
    // are strip, and so are 0 to 7, the margin before panel 1.
    return step > 0 && ((h % step) + step) % step < fGap;
}

void QLMSlidingPanels::AdjustCursor(Point where, Rect& validArea)
{
    GetBounds(validArea);
    if (InStrip(where.h)) {
        CPSetCursor(kStripCursor);
        return;
    }
    AdjustPanelCursor(GetCurrentPanel(), InnerRect(),
                      Point{int16_t(where.v - fVerticalMargin), int16_t(where.h - fSideMargin)});
}

bool QLMSlidingPanels::Click(CPGraphicEnv&, Point where, int16_t button, int16_t clickCount, uint16_t modifiers)
{
    const int16_t count = CountPanels();
    const int16_t current = GetCurrentPanel();
    const int16_t step = int16_t(GetWidth() - fGap);
    if (!InStrip(where.h)) {
        const Point inPanel{where.v, int16_t(where.h - (current - 1) * step)};
        ClickInPanel(where, current, InnerRect(), inPanel, button, clickCount, modifiers);
        return false;
    }
    int16_t moved = 0;
    {
        // The block ends before SetCurrentPanel, so the view has its former active state back when
        // the panel changes.
        InactiveWhile inactive(*this);
        const int16_t x0 = Origin();
        int16_t last = where.h;
        while (CPStillDown()) {
            Point mouse;
            GetMouseLocation(mouse);
            if (mouse.h != last) {
                ScrollBy(int16_t(last - mouse.h), 0, true);
                last = mouse.h;
            }
        }
        moved = int16_t(Origin() - x0);
    }
    // The panel turns past two gaps: 17 points do, 16 don't. The number is set again even if
    // unchanged, because the drag may have left the origin between two panels.
    if (current < count && moved > 2 * fGap)
        SetCurrentPanel(int16_t(current + 1));
    else if (current >= 2 && moved < -2 * fGap)
        SetCurrentPanel(int16_t(current - 1));
    else
        SetCurrentPanel(current);
    return false;
}

bool QLMSlidingPanels::GetToolTip(Point where, StringPtr text, Rect& area)
{
    const int16_t current = GetCurrentPanel();
    const Point inPanel{int16_t(where.v - fVerticalMargin),
                        int16_t(where.h - ((current - 1) * (GetWidth() - fGap) + fSideMargin))};
    return GetPanelToolTip(where, current, InnerRect(), inPanel, text, area);
}

void QLMSlidingPanels::ScrollSteps(Point, bool, int16_t count)
{
    // A positive count goes to earlier panels, and the ends don't wrap: from panel 2 a count of 3
    // gives panel 1.
    SetCurrentPanel(std::clamp<int16_t>(int16_t(GetCurrentPanel() - count), 1, std::max<int16_t>(CountPanels(), 1)));
}

CPDrawnControl QLMSlidingPanels::GetDrawnControl(int16_t index) const
{
    const int16_t panel = GetCurrentPanel();
    const int16_t count = CountPanelBoxes(panel);
    if (index < 1 || index > count)
        return {};
    // Where Draw puts the panel in the content, which the clicks come in.
    Rect r;
    GetContentBounds(r);
    const int16_t w = GetWidth();
    const int16_t left = int16_t(r.left + fSideMargin + (panel - 1) * (w - fSideMargin));
    const Rect inner{int16_t(r.top + fVerticalMargin), left, int16_t(r.bottom - fVerticalMargin),
                     int16_t(left + w - 2 * fSideMargin)};
    CPDrawnControl control;
    int16_t remainder = 0;
    GetPanelRect(inner, index, count, control.area, remainder);
    control.name = GetPanelBoxName(panel, index);
    return control;
}

std::string QLMSlidingPanels::BoxName(ConstStringPtr label, ConstStringPtr amount)
{
    return CPPStringToUTF8String(label) + " " + CPPStringToUTF8String(amount);
}

bool QLMSlidingPanels::HandleKey(const CPKeyEvent& event)
{
    if (HandleDrawnControlKey(event))
        return true;
    const int16_t current = GetCurrentPanel();
    // Shift+F10 comes with its Shift.
    if (event.charCode == kCPKeyContextMenu && OpenPanelMenu(current))
        return true;
    // On the first or last panel the key moves nothing but is still consumed, so the base class
    // doesn't act on it.
    if (event.modifiers == 0 && (event.charCode == kCPKeyLeft || event.charCode == kCPKeyRight) &&
        CountPanelBoxes(current) > 0) {
        const int16_t to = int16_t(current + (event.charCode == kCPKeyLeft ? -1 : 1));
        // The keys stay on the box of the same place (KeepKeysInPanel).
        if (to >= 1 && to <= CountPanels())
            SetCurrentPanel(to);
        return true;
    }
    return CPScrollingView::HandleKey(event);
}

void QLMSlidingPanels::SetDragText(ConstStringPtr text) { CPCopyPString(text, fDragText); }
