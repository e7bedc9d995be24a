/*
 * Keeps an application window known to its container and its frame remembered between openings.
 * The constructor registers the window, and either Killed or the destructor takes it off the list,
 * with fRegistered making sure this happens once. Frames are saved when the window is killed and
 * fitted to the current screen when restored. The gathering function at the end is separate and
 * only computes a frame.
 */
#include "app/QLMWindow.h"

#include "app/QLMContainer.h"

#include "group/QLMUserPreferences.h"
#include "app/QLMGlobalPreferences.h"

#include "core/CPFilePath.h"

#include <algorithm>

QLMWindow::QLMWindow(QLMContainer& application, CPWindowOwner* owner, int16_t kind, ConstStringPtr title,
                     uint32_t attributes, const Rect* frame, int16_t displayNumber)
    : QLMWindow(application, nullptr, displayNumber, owner, kind, title, attributes, frame)
{
}

QLMWindow::QLMWindow(QLMContainer& application, QLMWindowPosSet* positions, int16_t positionId,
                     CPWindowOwner* owner, int16_t kind, ConstStringPtr title, uint32_t attributes, const Rect* frame)
    : CPWindow(owner, kind, title, attributes, frame),
      CPDefinedModelObject(nullptr),
      fApplication(application),
      fPositionId(positionId),
      fDisplayId(positionId),
      fPositions(positions)
{
    fApplication.AddWindow(this);
    fRegistered = true;
}

QLMWindow::~QLMWindow()
{
    // Done even after Killed, so that the container does not keep a destroyed window as its front
    // one.
    fApplication.ClearFrontWindow(this);
    if (fRegistered)
        fApplication.RemoveWindow(this);
}

void QLMWindow::BecameMain()
{
    CPWindow::BecameMain();
    fApplication.SetFrontWindow(this);
}

void QLMWindow::ResignedMain()
{
    CPWindow::ResignedMain();
    fApplication.ClearFrontWindow(this);
}

void QLMWindow::SetTitle(ConstStringPtr title)
{
    CPWindow::SetTitle(title);
    fApplication.WindowTitleChanged(*this);
}

int64_t QLMWindow::GetDisplayId() const
{
    // Tests the display id, not the position id: once SetDisplayId has given another number, the
    // example company no longer matters.
    if (fDisplayId != kQLMFirstWindowDisplay)
        return fDisplayId;
    QLMUserPreferences* group = fApplication.GetGroup();
    QLMGlobalPreferences* preferences = fApplication.GetPreferences();
    CPFileSpec example, file;
    if (group && preferences && preferences->GetExampleGroupFile(1, example)) {
        group->GetFileSpec(file);
        if (CPFileSpecsEqual(example, file))
            return kQLMExampleAccountsListDisplay;
    }
    return fDisplayId;
}

void QLMWindow::SavePosition()
{
    if (!fPositions)
        return;
    Rect frame;
    GetGlobalFrame(frame);
    CPWindowPos record;
    InitCPWindowPos(record);
    // RestorePosition reads the values in this same order: top, left, bottom, right.
    const int16_t values[4] = {frame.top, frame.left, frame.bottom, frame.right};
    for (size_t i = 0; i < 4; ++i)
        record.Set(CPWindowPos::values[i], values[i]);
    Str255 title = {0};
    GetTitle(title);
    fPositions->SetRecord(fPositionId, title, record);
}

Rect QLMWindow::ConstrainFrame(const Rect& frame, const Rect& screen)
{
    Rect r = frame;
    auto move = [&r](int dh, int dv) {
        r.left = int16_t(r.left + dh);
        r.right = int16_t(r.right + dh);
        r.top = int16_t(r.top + dv);
        r.bottom = int16_t(r.bottom + dv);
    };
    // The moves keep the size. On a screen 1920 wide, a left edge at 2500 moves by 1916 - 2500 =
    // -584 and lands at 1916.
    if (r.left > screen.right - 4)
        move(screen.right - 4 - r.left, 0);
    if (r.right < screen.left + 4)
        move(screen.left + 4 - r.right, 0);
    if (r.top > screen.bottom - 4)
        move(0, screen.bottom - 4 - r.top);
    if (r.top < screen.top)
        move(0, screen.top - r.top);
    // Sizes are corrected last, by moving the bottom or right edge, so the corner placed above
    // stays put.
    if (r.Height() < 100)
        r.bottom = int16_t(r.top + 300);
    if (r.Width() < 50)
        r.right = int16_t(r.left + 200);
    return r;
}

bool QLMWindow::RestorePosition()
{
    Rect frame;
    bool stored = false;
    CPWindowPos record;
    if (fPositions && fPositions->TryReadRecord(fPositionId, record)) {
        frame = Rect{record.Get(CPWindowPos::values[0]), record.Get(CPWindowPos::values[1]),
                     record.Get(CPWindowPos::values[2]), record.Get(CPWindowPos::values[3])};
        stored = true;
    } else {
        GetGlobalFrame(frame);
    }
    Rect screen;
    GetScreenRect(screen);
    // A stored frame is fitted too, as the screen may have changed since it was saved.
    SetGlobalFrame(ConstrainFrame(frame, screen));
    return stored;
}

void QLMWindow::Killed()
{
    if (fRegistered) {
        fApplication.RemoveWindow(this);
        // Keeps the destructor from removing the window a second time.
        fRegistered = false;
    }
    SavePosition();
    CPWindow::Killed();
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
    // With a screen from 0 to 1920 and margin 2, edges 500 and 900 become 2 and 402, keeping the
    // width. Edges 500 and 1900 become 2 and 1900: the far edge stays and the window widens.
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
