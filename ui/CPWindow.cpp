/*
 * Carries window operations to the platform peer in fController and turns what the peer reports
 * (closing, keys, commands, main-window changes) into calls on the owner. Operations that need the
 * peer do nothing, or answer empty or false, without one. Modal windows form a list from gModalTop
 * down through fPreviousModal, and only the top one has fModal set. Closing deletes objects: by
 * default an owner deletes itself and kills a window it owns, and a window without an owner kills
 * itself. Code that runs after Close, Dispose or Kill must therefore not touch members that may be
 * gone.
 */
#include "ui/CPWindow.h"

#include "core/CPUnicode.h"
#include "ui/CPPlatformValues.h"
#include "ui/CPWindowToolbar.h"

namespace {
// The top of the modal stack; each modal window keeps the one below it.
CPWindow* gModalTop = nullptr;

void MoveRect(Rect& r, int dh, int dv)
{
    r.left = int16_t(r.left + dh);
    r.right = int16_t(r.right + dh);
    r.top = int16_t(r.top + dv);
    r.bottom = int16_t(r.bottom + dv);
}
void StopModalLoop()
{
    if (CPPeerFactory* factory = CPFindPeerFactory())
        factory->StopModalLoop();
}
} // namespace

// Members are built in declaration order, so MakeWindow receives a window whose fOwner is not yet
// set; it may keep the reference but must not ask for the owner. The owner is stored here, not
// told: calling its SetWindow is left to the caller.
CPWindow::CPWindow(CPWindowOwner* owner, int16_t kind, ConstStringPtr title, uint32_t attributes, const Rect* frame)
    : fController(CPGetPeerFactory().MakeWindow(*this, kind, attributes)), fOwner(owner)
{
    if (frame)
        SetFrameRect(*frame);
    if (title)
        SetTitle(title);
}

CPWindow::CPWindow(CPWindowOwner* owner) : fOwner(owner)
{
    if (owner)
        owner->SetWindow(this);
}

CPWindow::CPWindow() = default;

CPWindow::~CPWindow()
{
    // Relinking the stack uses fController, so it comes before the peer is closed.
    LeaveModalStack();
    if (fController) {
        // The peer lets go of this window before it closes, as the object is already being
        // destroyed.
        fController->SetWindow(nullptr);
        fController->Close();
    }
}

void CPWindow::LeaveModalStack()
{
    // A window that goes away must not stay on the stack, at the top or below it.
    if (gModalTop == this) {
        EndModal();
        return;
    }
    // With C over B over A, removing B makes C.fPreviousModal point to A and C's platform window a
    // child of A's. Removing A leaves B with no window below it and no parent.
    for (CPWindow* w = gModalTop; w; w = w->fPreviousModal)
        if (w->fPreviousModal == this) {
            w->fPreviousModal = fPreviousModal;
            if (fController && w->fController)
                w->fController->SetParentWindow(fPreviousModal ? fPreviousModal->fController.get() : nullptr);
            break;
        }
    fPreviousModal = nullptr;
}

CPWindow* CPWindow::GetModalWindow() { return gModalTop; }

void CPWindow::GetFrameRect(Rect& out) { out = fController ? fController->GetMainView().GetFrame() : Rect{}; }

CPViewPeer* CPWindow::GetContentNSView(int32_t) { return GetNSView(); }

CPViewPeer* CPWindow::GetNSView() { return fController ? &fController->GetMainView() : nullptr; }

void CPWindow::Kill()
{
    Killed();
    delete this;
}

void CPWindow::Killed()
{
    // Runs before the delete in Kill, because WindowKilled still asks the window's virtual
    // DeactivatesOwnerOnKill.
    if (fOwner)
        fOwner->WindowKilled(this);
    if (fController)
        fController->SetWindow(nullptr);
}

void CPWindow::SetTitle(ConstStringPtr title)
{
    if (fController)
        fController->SetTitle(CPPStringToUTF8String(title));
}

void CPWindow::GetTitle(StringPtr out) const
{
    // The first byte of a Pascal string is its length, so the title is empty when there is no
    // peer.
    out[0] = 0;
    if (fController)
        CPPlatformToPString(fController->GetTitle(), out);
}

void CPWindow::Show()
{
    if (fController)
        fController->Show();
}

bool CPWindow::IsVisible() const { return fController && fController->IsVisible(); }

void CPWindow::SetZoomed(bool zoomed)
{
    // Zoom is given no target state, so it is called only when the current state differs.
    if (fController && fController->IsZoomed() != zoomed)
        fController->Zoom();
}

void CPWindow::Center()
{
    if (fController)
        fController->Center();
}

void CPWindow::SetGlobalFrame(const Rect& frame)
{
    if (fController)
        fController->SetGlobalFrame(frame);
}

void CPWindow::GetGlobalFrame(Rect& out) const { out = fController ? fController->GetGlobalFrame() : Rect{}; }

void CPWindow::GetScreenRect(Rect& out) const { out = CPGetPeerFactory().GetScreenVisibleRect(); }

void CPWindow::ConstrainToScreen(Rect& r) const
{
    Rect screen;
    GetScreenRect(screen);
    const int width = r.Width();
    const int height = r.Height();
    // With screen.right 1440 and r.left 1500 the move is 1440 - 4 - 1500 = -64: the left edge
    // lands on 1436 and the width is kept.
    if (r.left > screen.right - 4)
        MoveRect(r, screen.right - 4 - r.left, 0);
    if (r.right < screen.left)
        MoveRect(r, screen.left - r.right, 0);
    if (r.top > screen.bottom - 4)
        MoveRect(r, 0, screen.bottom - 4 - r.top);
    // Comes after the bottom check, so the top edge never ends above the screen.
    if (r.top < screen.top)
        MoveRect(r, 0, screen.top - r.top);
    // Resizing follows the moves and grows from the final left edge: a width of 99 becomes 300,
    // while 100 stays.
    if (width <= 99)
        r.right = int16_t(r.left + 300);
    if (height <= 49)
        r.bottom = int16_t(r.top + 200);
}

void CPWindow::FitToScreen(Rect& frame) const
{
    Rect copy = frame;
    ConstrainToScreen(copy);
    frame = copy;
}

void CPWindow::SetMinSize(int16_t width, int16_t height)
{
    if (fController)
        fController->SetMinSize(width, height);
}

void CPWindow::BecameMain()
{
    if (fOwner)
        fOwner->WindowBecameMain(this);
}

void CPWindow::ResignedMain()
{
    if (fOwner)
        fOwner->WindowResignedMain(this);
}

void CPWindow::EnableFullScreen(bool flag)
{
    if (fController)
        fController->EnableFullScreen(flag);
}

bool CPWindow::IsFullScreenEnabled() const { return fController && fController->IsFullScreenEnabled(); }

void CPWindow::BeginModal()
{
    if (fModal)
        return;
    fPreviousModal = gModalTop;
    if (fPreviousModal) {
        StopModalLoop();
        if (fController && fPreviousModal->fController)
            fController->SetParentWindow(fPreviousModal->fController.get());
        // The covered window loses fModal but stays linked; EndModal of the window above gives the
        // flag back.
        fPreviousModal->fModal = false;
    }
    gModalTop = this;
    fModal = true;
    if (fController)
        fController->MakeWindowModal();
}

void CPWindow::EndModal()
{
    // A covered window has fModal false, so ending it does nothing until it is on top again.
    if (!fModal || gModalTop != this)
        return;
    StopModalLoop();
    if (fPreviousModal) {
        if (fController)
            fController->SetParentWindow(nullptr);
        if (fPreviousModal->fController)
            fPreviousModal->fController->MakeWindowModal();
        gModalTop = fPreviousModal;
        fPreviousModal->fModal = true;
    } else
        gModalTop = nullptr;
    fPreviousModal = nullptr;
    fModal = false;
}

void CPWindow::BeginSheet(CPWindow* parent)
{
    if (fController && parent && parent->fController)
        fController->BeginSheet(*parent->fController);
}

void CPWindow::EndSheet()
{
    if (fController)
        fController->EndSheet();
}

bool CPWindow::ShouldClose()
{
    if (fOwner)
        return fOwner->Close();
    Kill();
    return true;
}

void CPWindow::WillClose()
{
    if (fOwner) {
        // Read before Dispose, which by default deletes the owner. An owner that does not own its
        // registered window only detaches it, so the Kill below then finds no owner to tell.
        const bool owned = fOwner->OwnsWindow();
        fOwner->Dispose();
        // An owning owner killed the window on its way out.
        if (owned)
            return;
    }
    // Nobody keeps the portable window of a closed platform window.
    Kill();
}

bool CPWindow::PerformKeyDown(int16_t code, uint16_t modifiers)
{
    if (!fOwner || code == 0)
        return false;
    if (code == 127)
        code = kCPKeyDelete;
    return fOwner->HandleKey(CPKeyEvent{code, modifiers});
}

bool CPWindow::ValidateCommand(CPCommandID command, bool& enabled, bool& marked)
{
    enabled = false;
    marked = false;
    // Locals keep whatever an owner wrote before declining the command away from the caller.
    bool on = false;
    bool mark = false;
    if (!fOwner || !fOwner->GetCommandStatus(command, on, mark))
        return false;
    enabled = on;
    marked = mark;
    return on;
}

void CPWindow::HandleMenuCommand(CPCommandID command)
{
    try {
        if (fOwner)
            fOwner->DoCommand(command);
    } catch (...) {
        // Menu and toolbar commands never reach the event loop.
    }
}

// ---- Owner

CPWindowOwner::~CPWindowOwner()
{
    CPWindow* window = fWindow;
    // Detached first, so that Kill does not call WindowKilled on an owner already being destroyed.
    if (window && window->GetOwner() == this)
        window->SetOwner(nullptr);
    if (fOwnsWindow && window)
        window->Kill();
}

bool CPWindowOwner::GetCommandStatus(CPCommandID command, bool& enabled, bool& marked)
{
    if (command != kCPCloseCommand)
        return false;
    enabled = fWindow != nullptr;
    marked = false;
    return true;
}

bool CPWindowOwner::DoCommand(CPCommandID command)
{
    if (command != kCPCloseCommand)
        return false;
    Close();
    return true;
}

bool CPWindowOwner::Close()
{
    // Read before the delete. An owned window has been killed by the destructor by the time this
    // returns false.
    const bool owned = fOwnsWindow;
    delete this;
    return !owned;
}

void CPWindowOwner::WindowKilled(CPWindow* window)
{
    if (window && window->DeactivatesOwnerOnKill())
        OnDeactivate();
    fWindow = nullptr;
}
