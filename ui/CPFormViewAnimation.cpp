/*
 * Turns moves, resizes and fades of form items into immediate pane changes or into steps of one
 * platform animation. The constructor settles which by looking for an animator, and the public
 * calls work out an end frame and hand it to Change. With an animator, Change only records a step
 * and the panes stay put until Run; without one it alters the pane at once and Run does nothing.
 */
#include "ui/CPFormViewAnimation.h"

#include "ui/CPFormViewItem.h"

namespace {

// Without an item or a pane this gives a default Rect, which is never applied because Change
// returns early in the same case.
Rect FrameOf(CPFormViewItem* item)
{
    Rect frame;
    if (CPPane* pane = item ? item->GetContainerPane() : nullptr)
        pane->GetFrame(frame);
    return frame;
}

Rect Offset(const Rect& r, int dx, int dy) { return CPMakeRect(r.left + dx, r.top + dy, r.Width(), r.Height()); }

} // namespace

CPFormViewAnimation::CPFormViewAnimation(bool enabled)
{
    if (enabled)
        if (CPPeerFactory* factory = CPFindPeerFactory())
            fAnimator = factory->GetViewAnimator();
    fSteps.reserve(10);
}

void CPFormViewAnimation::Change(CPFormViewItem* item, const Rect& end, uint8_t effect, bool redraw)
{
    CPPane* pane = item ? item->GetContainerPane() : nullptr;
    if (!pane)
        return;
    if (fAnimator) {
        CPViewAnimationStep step;
        step.view = pane->GetNSView();
        pane->GetFrame(step.start);
        step.end = end;
        step.effect = effect;
        fSteps.push_back(step);
        return;
    }
    Rect frame;
    pane->GetFrame(frame);
    // Fade passes the present frame as the end, so this test leaves it changing only the
    // visibility.
    if (!(frame == end))
        pane->SetFrame(end, redraw);
    if (effect == kFormFadeIn)
        pane->SetVisible(true);
    else if (effect == kFormFadeOut)
        pane->SetVisible(false);
}

void CPFormViewAnimation::MoveBy(CPFormViewItem* item, int16_t dx, int16_t dy, uint8_t effect)
{
    Change(item, Offset(FrameOf(item), dx, dy), effect, true);
}

void CPFormViewAnimation::MoveTo(CPFormViewItem* item, int16_t x, int16_t y, uint8_t effect)
{
    const Rect frame = FrameOf(item);
    Change(item, CPMakeRect(x, y, frame.Width(), frame.Height()), effect, true);
}

// The top left corner stays: a width of 100 with dw of -20 becomes 80.
void CPFormViewAnimation::SizeBy(CPFormViewItem* item, int16_t dw, int16_t dh, uint8_t effect)
{
    const Rect frame = FrameOf(item);
    Change(item, CPMakeRect(frame.left, frame.top, frame.Width() + dw, frame.Height() + dh), effect, true);
}

void CPFormViewAnimation::SizeTo(CPFormViewItem* item, int16_t width, int16_t height, uint8_t effect)
{
    const Rect frame = FrameOf(item);
    Change(item, CPMakeRect(frame.left, frame.top, width, height), effect, true);
}

// Asks for no redraw, unlike the moves and resizes; the flag matters only when the change is made
// at once.
void CPFormViewAnimation::SetFrame(CPFormViewItem* item, const Rect& frame, uint8_t effect)
{
    Change(item, frame, effect, false);
}

void CPFormViewAnimation::Fade(CPFormViewItem* item, uint8_t effect)
{
    Change(item, FrameOf(item), effect, false);
    if (fAnimator && !fSteps.empty())
        fSteps.back().hasStart = false;
}

void CPFormViewAnimation::Swap(CPFormViewItem* hidden, CPFormViewItem* shown)
{
    Fade(hidden, kFormFadeOut);
    Fade(shown, kFormFadeIn);
}

void CPFormViewAnimation::Run()
{
    if (fAnimator && !fSteps.empty())
        fAnimator->Animate(fSteps);
}
