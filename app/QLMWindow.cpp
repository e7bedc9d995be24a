#include "app/QLMWindow.h"

#include "app/QLMContainer.h"

QLMWindow::QLMWindow(QLMContainer& application, CPWindowOwner* owner, int16_t kind, ConstStringPtr title,
                     uint32_t attributes, const Rect* frame, int16_t displayNumber)
    : CPWindow(owner, kind, title, attributes, frame), fApplication(application), fDisplayNumber(displayNumber)
{
    fApplication.AddWindow(this);
}

QLMWindow::~QLMWindow()
{
    fApplication.ClearFrontWindow(this);
    fApplication.RemoveWindow(this);
}

void QLMWindow::BecameMain()
{
    fApplication.SetFrontWindow(this);
    CPWindow::BecameMain();
}

namespace {

// One axis: an edge too close to the screen's edge or too far from it comes
// back to the margin; the far edge follows unless it is already near the
// screen's far side.
void Gather(int16_t& nearEdge, int16_t& farEdge, int screenNear, int screenFar, int margin)
{
    const int offset = nearEdge - screenNear;
    if (offset >= margin && offset <= 100)
        return;
    const int delta = screenNear + margin - nearEdge;
    if (farEdge < screenFar - 100)
        farEdge = int16_t(farEdge + delta);
    nearEdge = int16_t(screenNear + margin);
}

} // namespace

Rect QLMGatheredFrame(const Rect& frame, const Rect& screen)
{
    Rect out = frame;
    Gather(out.left, out.right, screen.left, screen.right, 2);
    Gather(out.top, out.bottom, screen.top, screen.bottom, 24);
    return out;
}
