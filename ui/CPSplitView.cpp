#include "ui/CPSplitView.h"

#include <algorithm>

CPSplitView::CPSplitView(CPWindow* window, CPPaneContainer* parent, int32_t id, int16_t left, int16_t top,
                         int16_t width, int16_t height, uint64_t autoresize, uint8_t direction)
    : fDirection(direction), fDirectionCopy(direction)
{
    std::unique_ptr<CPSplitPeer> peer =
        CPGetPeerFactory().MakeSplitView(*this, CPFrameOf(left, top, width, height), direction);
    fPeer = peer.get();
    SetPeer(std::move(peer));
    AttachTo(window, parent, id, left, top, width, height, autoresize);
}

void CPSplitView::HookFrameChanged(int16_t, int16_t) { RepositionSubViews(); }

bool CPSplitView::GetSubviews(CPViewPeer*& first, CPViewPeer*& second) const
{
    CPPane* a = nullptr;
    CPPane* b = nullptr;
    if (CountPanes() != 2 || !GetPaneAt(1, a) || !GetPaneAt(2, b))
        return false;
    first = a->GetNSView();
    second = b->GetNSView();
    return first && second;
}

int32_t CPSplitView::AxisSize() const
{
    const Rect frame = fPeer->GetFrame();
    return fPeer->IsVertical() ? frame.Width() : frame.Height();
}

Rect CPSplitView::AxisFrame(const CPViewPeer& view, int32_t start, int32_t size, int32_t across) const
{
    const Rect frame = view.GetFrame();
    if (fPeer->IsVertical())
        return CPMakeRect(start, frame.top, size, across);
    return CPMakeRect(frame.left, start, across, size);
}

void CPSplitView::SetAxisFrame(CPViewPeer& view, int32_t start, int32_t size, int32_t across) const
{
    view.SetFrame(AxisFrame(view, start, size, across));
}

int32_t CPSplitView::FirstPaneSize() const
{
    const bool collapsing = fPeer->IsCollapsing();
    const int32_t total = AxisSize();
    const int32_t m1 = collapsing ? 0 : GetMinimumPaneSize(1);
    const int32_t m2 = collapsing ? 0 : GetMinimumPaneSize(2);
    const int32_t wanted = fPeer->GetWantedSize(0);
    if (m1 + m2 != 0 && m1 + m2 > total)
        return m1 * total / (m1 + m2);
    if (wanted + m2 > total)
        return total - m2;
    return wanted;
}

int32_t CPSplitView::GetDividerThickness() const { return fPeer->DividerThickness(); }

int32_t CPSplitView::GetDividerPosition(int16_t divider) const
{
    return divider == 1 ? fPeer->GetWantedSize(0) : -1;
}

void CPSplitView::SetDividerPosition(int16_t divider, int32_t position)
{
    if (CountPanes() == 2 && !fPeer->IsCollapsing()) {
        const int32_t m1 = GetMinimumPaneSize(1);
        const int32_t m2 = GetMinimumPaneSize(2);
        const int32_t total = AxisSize();
        if (m1 + m2 > 0 && total < m1 + m2)
            position = total * m1 / (m1 + m2);
        else if (total < position + m2)
            position = total - m2;
    }
    fPeer->SetWantedSize(divider - 1, position);
    RepositionSubViews();
}

void CPSplitView::RepositionSubViews()
{
    CPViewPeer* first = nullptr;
    CPViewPeer* second = nullptr;
    // A slide places the panes itself until it ends.
    if (!GetSubviews(first, second) || fPeer->IsAnimating())
        return;
    const bool collapsing = fPeer->IsCollapsing();
    const int32_t d = fPeer->DividerThickness();
    const Rect frame = fPeer->GetFrame();
    const int32_t total = AxisSize();
    const int32_t across = fPeer->IsVertical() ? frame.Height() : frame.Width();
    if (fPeer->GetWantedSize(0) == -1) {
        const Rect f = first->GetFrame();
        fPeer->SetWantedSize(0, fPeer->IsVertical() ? f.Width() : f.Height());
    }
    const int32_t gap = fPeer->DisplaysCollapsedDivider() ? d : 0;
    if (fPeer->IsSubviewCollapsed(0) && !collapsing) {
        SetAxisFrame(*first, 0, 0, across);
        SetAxisFrame(*second, gap, total - gap, across);
    } else if (fPeer->IsSubviewCollapsed(1) && !collapsing) {
        SetAxisFrame(*first, 0, total - gap, across);
        SetAxisFrame(*second, total, 0, across);
    } else {
        const int32_t g = FirstPaneSize();
        SetAxisFrame(*first, 0, g, across);
        SetAxisFrame(*second, g + d, total - (g + d), across);
    }
}

bool CPSplitView::StartCollapseAnimation(int16_t pane, bool collapsing)
{
    StopCollapseAnimation();
    CPViewPeer* first = nullptr;
    CPViewPeer* second = nullptr;
    if ((pane != 1 && pane != 2) || !GetSubviews(first, second))
        return false;
    const bool vertical = fPeer->IsVertical();
    const auto size = [vertical](const CPViewPeer& view) {
        const Rect f = view.GetFrame();
        return int32_t(vertical ? f.Width() : f.Height());
    };
    const int32_t d = fPeer->DividerThickness();
    const int32_t total = AxisSize();
    const int32_t across = vertical ? fPeer->GetFrame().Height() : fPeer->GetFrame().Width();
    const int32_t gap = fPeer->DisplaysCollapsedDivider() ? d : 0;
    if (fPeer->GetWantedSize(0) == -1)
        fPeer->SetWantedSize(0, size(*first));
    Rect firstEnd{}, secondEnd{};
    if (collapsing && pane == 1) {
        // Out beyond the leading edge, the other pane taking the room.
        firstEnd = AxisFrame(*first, -size(*first), size(*first), across);
        secondEnd = AxisFrame(*second, gap, total - gap, across);
    } else if (collapsing) {
        firstEnd = AxisFrame(*first, 0, total - gap, across);
        secondEnd = AxisFrame(*second, total - gap, size(*second), across);
    } else {
        const int32_t g = FirstPaneSize();
        firstEnd = AxisFrame(*first, 0, g, across);
        secondEnd = AxisFrame(*second, g + d, total - (g + d), across);
        // The pane coming back starts at its own size just out of sight, and slides in.
        if (pane == 1)
            SetAxisFrame(*first, -g, g, across);
        else
            SetAxisFrame(*second, total, total - (g + d), across);
    }
    fPeer->SetSubviewCollapsed(pane - 1, collapsing);
    const bool slid = fPeer->AnimateSubviews(*first, firstEnd, *second, secondEnd, kCollapseMilliseconds);
    RepositionSubViews();
    return slid;
}

void CPSplitView::StopCollapseAnimation() { fPeer->StopAnimation(); }

void CPSplitView::DividerDragged(int32_t position)
{
    position = std::min(position, GetMaximumPaneSize(1));
    position = std::max(position, GetMinimumPaneSize(1));
    fPeer->SetWantedSize(0, position);
    RepositionSubViews();
}

int32_t CPSplitView::GetDividerOffset() const
{
    CPViewPeer* first = nullptr;
    CPViewPeer* second = nullptr;
    if (!GetSubviews(first, second) || fPeer->IsSubviewCollapsed(0) || fPeer->IsSubviewCollapsed(1))
        return -1;
    const Rect f = first->GetFrame();
    return fPeer->IsVertical() ? f.Width() : f.Height();
}

void CPSplitView::MoveDividerBy(int32_t delta)
{
    if (const int32_t at = GetDividerOffset(); at >= 0)
        DividerDragged(at + delta);
}

Rect CPSplitView::GetDividerHitArea() const
{
    CPViewPeer* first = nullptr;
    CPViewPeer* second = nullptr;
    if (!GetSubviews(first, second) || fPeer->IsSubviewCollapsed(0))
        return Rect{};
    const Rect f = first->GetFrame();
    if (fPeer->IsVertical())
        return CPMakeRect(f.right - 2, f.top, 4, f.Height());
    return CPMakeRect(f.left, f.bottom - 2, f.Width(), 4);
}

void CPSplitView::CollapsePane(int16_t pane, bool animated)
{
    if (animated && StartCollapseAnimation(pane, true))
        return;
    fPeer->SetSubviewCollapsed(pane - 1, true);
    RepositionSubViews();
}

void CPSplitView::UncollapsePane(int16_t pane, bool animated)
{
    if (animated && StartCollapseAnimation(pane, false))
        return;
    fPeer->SetSubviewCollapsed(pane - 1, false);
    RepositionSubViews();
}

bool CPSplitView::IsPaneCollapsed(int16_t pane) const { return fPeer->IsSubviewCollapsed(pane - 1); }

void CPSplitView::SetCollapsing(bool collapsing) { fPeer->SetCollapsing(collapsing); }

void CPSplitView::SetDisplayCollapsedDivider(bool flag)
{
    fPeer->SetDisplayCollapsedDivider(flag);
    RepositionSubViews();
}
