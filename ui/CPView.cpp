#include "ui/CPView.h"

#include "core/CPPlatformUtils.h"

#include <algorithm>

CPView::CPView(CPWindow* window, CPPaneContainer* parent, int32_t id, int16_t left, int16_t top, int16_t width,
               int16_t height, uint64_t autoresize)
{
    SetPeer(CPGetPeerFactory().MakeCustomView(*this, CPFrameOf(left, top, width, height)));
    AttachTo(window, parent, id, left, top, width, height, autoresize);
}

bool CPView::SetActive(bool on)
{
    const bool previous = fActive;
    if (on && !fActive)
        fActive = OnActivate();
    else if (!on && fActive) {
        fActive = false;
        OnDeactivate();
    }
    return previous;
}

bool CPView::HandleActivationClick(CPGraphicEnv& env, Point where, uint16_t modifiers)
{
    if (!IsActivated())
        ActivateForClick(env);
    return IsActivated() ? HandleActivatedClick(env, where, modifiers) : false;
}

bool CPView::IsPointInDragArea(Point p, int16_t part)
{
    Rect area;
    GetDragArea(area, part);
    return area.left < p.h && p.h < area.right && area.top < p.v && p.v < area.bottom;
}

void CPView::PinPointToDragArea(Point& p, int16_t part)
{
    Rect area;
    GetDragArea(area, part);
    p.h = std::clamp(p.h, area.left, std::max(area.left, area.right));
    p.v = std::clamp(p.v, area.top, std::max(area.top, area.bottom));
}

void CPView::BeginViewDrag(const CPEventRecord& event, CPDragRef drag, Point start, uint16_t modifiers,
                           bool& started)
{
    CPDraggable::BeginDrag(event, drag, start, modifiers, started);
}

void CPView::DrawSafely(CPGraphicEnv& env, const Rect& area)
{
    try {
        Draw(env, area);
    } catch (...) {
        // A page that fails to draw is printed blank rather than ending the print.
    }
}

void CPView::DrawFromPeer(CPGraphicEnv& env, int16_t width, int16_t height)
{
    PrepareDraw(width, height);
    Draw(env, Rect{0, 0, height, width});
}

bool CPView::ClickFromPeer(CPGraphicEnv& env, Point where, int16_t button, int16_t clickCount, uint16_t modifiers)
{
    return Click(env, where, button, clickCount, modifiers);
}

bool CPView::HandleKey(const CPKeyEvent& event)
{
    const bool opens = event.modifiers == 0 ? event.charCode == ' ' || event.charCode == 13 || event.charCode == 3
                                             : event.modifiers == kCPOptionKey && event.charCode == kCPKeyDown;
    if (!OpensMenu() || !opens)
        return CPPane::HandleKey(event);
    OpenMenu();
    return true;
}

bool CPView::KeyFromPeer(int16_t code, uint16_t modifiers) { return HandleKey(CPKeyEvent{code, modifiers}); }
