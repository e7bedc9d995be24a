/*
 * Keeps the tree of panes and ties each pane to its platform view. A container lists its children
 * as pairs of id and pane, indexed from 1, and each child points back to its parent; the two sides
 * must change together. Containers do not delete their children, so both destructors cut these
 * links. Geometry, visibility, focus and redraw requests go to the pane's view, and a pane without
 * one ignores changes and reports zero or false. Printing switches off redraw requests until it
 * ends.
 */
#include "ui/CPPane.h"

#include "ui/CPWindow.h"

#include <chrono>

namespace {
// The two matchers each compare a single field, so a search key may leave the other at 0 or null.
bool MatchPane(const CPPaneContainerItem& key, const CPPaneContainerItem& item, uint32_t, void*)
{
    return key.pane == item.pane;
}
bool MatchId(const CPPaneContainerItem& key, const CPPaneContainerItem& item, uint32_t, void*)
{
    return key.id == item.id;
}

// The classic tick counter: sixtieths of a second.
int64_t Ticks()
{
    using namespace std::chrono;
    // Multiplying before dividing keeps the fraction of a second: 500000 microseconds give 30
    // ticks, where dividing first would give 0.
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count() * 60 / 1000000;
}
} // namespace

// ---- Container

void CPPaneContainer::AddPane(CPPane* pane, int32_t id, int16_t left, int16_t top, int16_t width, int16_t height,
                              uint64_t autoresize)
{
    CPViewPeer* content = GetContentNSView(id);
    CPViewPeer* view = pane->GetNSView();
    Rect frame;
    GetFrameRect(frame);
    // A size of -1 means up to the container's far edge. With a frame from 10 to 210 and left at
    // 20, the width becomes 210 - 20 - 10 = 180.
    if (width == -1)
        width = int16_t(frame.right - left - frame.left);
    if (height == -1)
        height = int16_t(frame.bottom - top - frame.top);
    if (content && view) {
        content->AddSubview(*view);
        view->SetFrame(CPMakeRect(left, top, width, height));
    }
    pane->SetAutoresize(autoresize);
    // The pane is listed even when either view is missing, so it can still be found by id.
    RecordPane(pane, id);
}

void CPPaneContainer::RecordPane(CPPane* pane, int32_t id)
{
    fItems.AddItem(CPPaneContainerItem{id, pane});
    static_cast<CPPaneContainer*>(pane)->fParent = this;
}

CPPaneContainer::~CPPaneContainer()
{
    for (uint32_t i = 1; i <= fItems.GetCount(); ++i) {
        CPPaneContainerItem item;
        fItems.GetItem(i, item);
        CPPaneContainer* child = item.pane;
        // A child that outlives its container would otherwise call ForgetPane on a destroyed
        // object from its own destructor. A child that now names another parent keeps that link.
        if (child->fParent == this)
            child->fParent = nullptr;
    }
}

// Used by the pane's destructor: unlike RemovePane it leaves the view alone and clears the parent
// link without checking whom it names.
void CPPaneContainer::ForgetPane(CPPane* pane)
{
    uint32_t index = 0;
    if (IndexOfPane(pane, index))
        fItems.RemoveItemAt(index);
    static_cast<CPPaneContainer*>(pane)->fParent = nullptr;
}

void CPPaneContainer::RemovePane(CPPane* pane)
{
    if (!pane)
        return;
    // The view leaves its superview even when the pane belongs to another container; the list and
    // the parent link change only if this is the parent.
    if (CPViewPeer* view = pane->GetNSView())
        view->RemoveFromSuperview();
    CPPaneContainer* asContainer = pane;
    if (asContainer->fParent != this)
        return;
    uint32_t index = 0;
    if (IndexOfPane(pane, index))
        fItems.RemoveItemAt(index);
    asContainer->fParent = nullptr;
}

bool CPPaneContainer::FindPaneById(int32_t id, CPPane*& out) const
{
    uint32_t index = 0;
    return IndexOfId(id, index) && GetPaneAt(index, out);
}

bool CPPaneContainer::FindIdOfPane(const CPPane* pane, int32_t& out) const
{
    uint32_t index = 0;
    return IndexOfPane(pane, index) && GetIdAt(index, out);
}

bool CPPaneContainer::IndexOfPane(const CPPane* pane, uint32_t& out) const
{
    // The cast only lets the pointer fit the key's field; the matcher does no more than compare
    // it.
    CPPaneContainerItem key{0, const_cast<CPPane*>(pane)};
    return fItems.FindItem(key, nullptr, &MatchPane, &out);
}

bool CPPaneContainer::GetPaneAt(uint32_t index, CPPane*& out) const
{
    // Index 0 and indexes past the end answer false and leave out unchanged, so callers can loop
    // from 1 until this fails.
    if (index == 0 || index > fItems.GetCount())
        return false;
    CPPaneContainerItem item;
    fItems.GetItem(index, item);
    out = item.pane;
    return true;
}

bool CPPaneContainer::IndexOfId(int32_t id, uint32_t& out) const
{
    CPPaneContainerItem key{id, nullptr};
    return fItems.FindItem(key, nullptr, &MatchId, &out);
}

bool CPPaneContainer::GetIdAt(uint32_t index, int32_t& out) const
{
    if (index == 0 || index > fItems.GetCount())
        return false;
    CPPaneContainerItem item;
    fItems.GetItem(index, item);
    out = item.id;
    return true;
}

void CPPaneContainer::DetachAllPanes()
{
    // Each child removes itself once; a child that stays (it names another
    // parent) is dropped from the list all the same.
    while (fItems.GetCount() > 0) {
        const uint32_t before = fItems.GetCount();
        CPPaneContainerItem item;
        fItems.GetItem(1, item);
        item.pane->RemoveFromContainer();
        // An unchanged count shows that the child did not remove itself; dropping the entry here
        // is what lets the loop end.
        if (fItems.GetCount() == before)
            fItems.RemoveItemAt(1);
    }
}

void CPPaneContainer::CrossFadePanes(CPPane* from, CPPane* to)
{
    // The change is immediate, with no animation, and either pane may be null.
    if (from)
        from->Hide();
    if (to)
        to->Show();
}

// ---- Pane

CPPane::~CPPane()
{
    // The parent must drop its entry now, or its list would keep a pointer to a destroyed pane.
    if (CPPaneContainer* parent = GetParentContainer())
        parent->ForgetPane(this);
    // The peer is a member and is destroyed after this body, so its pointer back to the pane is
    // cleared first.
    if (fController)
        fController->SetPane(nullptr);
}

void CPPane::SetPeer(std::unique_ptr<CPViewPeer> peer)
{
    // The controller owns the peer, and the two view pointers merely refer to it. Passing null
    // therefore clears all three and leaves a pane without a view.
    fController = std::move(peer);
    fView = fController.get();
    fContentView = fView;
    if (fController)
        fController->SetPane(this);
}

void CPPane::AttachTo(CPWindow* window, CPPaneContainer* parent, int32_t id, int16_t left, int16_t top,
                      int16_t width, int16_t height, uint64_t autoresize)
{
    // A parent takes precedence over the window; with neither, the pane stays unattached.
    if (parent)
        parent->AddPane(this, id, left, top, width, height, autoresize);
    else if (window)
        window->AddPane(this, id, left, top, width, height, autoresize);
}

void CPPane::SetVisible(bool visible)
{
    if (fView)
        fView->SetHidden(!visible);
}

bool CPPane::IsVisible() const { return fView && !fView->IsHidden(); }

bool CPPane::IsFirstResponder() const { return fView && fView->IsFirstResponder(); }

bool CPPane::HoldsFocus() const
{
    if (fView && fView->HoldsFocus())
        return true;
    CPPane* child = nullptr;
    // Children are asked in turn and search their own children the same way, so focus at any depth
    // below counts. The loop ends when GetPaneAt runs out of panes.
    for (uint32_t i = 1; GetPaneAt(i, child); ++i)
        if (child && child->HoldsFocus())
            return true;
    return false;
}

void CPPane::RemoveFromContainer()
{
    if (CPPaneContainer* parent = GetParentContainer())
        parent->RemovePane(this);
}

void CPPane::GetBounds(Rect& out) const { out = fView ? fView->GetBounds() : Rect{}; }

void CPPane::SetAutoresize(uint64_t flags)
{
    // Only the low 32 bits of the flags reach the conversion.
    if (fView)
        fView->SetAutoresizeMask(CPAutoresizeToMask(uint32_t(flags)));
}

uint64_t CPPane::GetAutoresize() const { return fView ? CPMaskToAutoresize(fView->GetAutoresizeMask()) : 0; }

void CPPane::MoveTo(int16_t h, int16_t v, bool redraw)
{
    if (!fView)
        return;
    const Rect frame = fView->GetFrame();
    fView->SetFrame(CPMakeRect(h, v, frame.Width(), frame.Height()));
    if (redraw)
        Invalidate();
}

void CPPane::MoveBy(int16_t dh, int16_t dv, bool redraw)
{
    int16_t h = 0;
    int16_t v = 0;
    // Without a view this gives 0, 0, and MoveTo then does nothing.
    GetPosition(h, v);
    MoveTo(int16_t(h + dh), int16_t(v + dv), redraw);
}

void CPPane::GetPosition(int16_t& h, int16_t& v) const
{
    const Rect frame = fView ? fView->GetFrame() : Rect{};
    h = frame.left;
    v = frame.top;
}

int16_t CPPane::GetHeight() const
{
    Rect r;
    GetBounds(r);
    return int16_t(r.Height());
}

int16_t CPPane::GetWidth() const
{
    Rect r;
    GetBounds(r);
    return int16_t(r.Width());
}

void CPPane::GetSize(int16_t& width, int16_t& height) const
{
    // The size comes from the view's bounds, whereas SizeBy and MoveTo read it from the frame.
    Rect r;
    GetBounds(r);
    width = int16_t(r.Width());
    height = int16_t(r.Height());
}

void CPPane::SetSize(int16_t width, int16_t height, bool redraw)
{
    if (!fView)
        return;
    const Rect frame = fView->GetFrame();
    fView->SetFrame(CPMakeRect(frame.left, frame.top, width, height));
    if (redraw)
        Invalidate();
}

void CPPane::SizeBy(int16_t dw, int16_t dh, bool redraw)
{
    if (!fView)
        return;
    const Rect frame = fView->GetFrame();
    SetSize(int16_t(frame.Width() + dw), int16_t(frame.Height() + dh), redraw);
}

void CPPane::GetFrame(Rect& out) const
{
    int16_t h = 0;
    int16_t v = 0;
    int16_t width = 0;
    int16_t height = 0;
    GetPosition(h, v);
    GetSize(width, height);
    out = CPMakeRect(h, v, width, height);
}

void CPPane::SetFrame(const Rect& frame, bool redraw)
{
    // Each step rereads the view's frame and replaces only its own half, so the resize keeps the
    // position just set. With redraw on, the pane is invalidated twice.
    MoveTo(frame.left, frame.top, redraw);
    SetSize(int16_t(frame.Width()), int16_t(frame.Height()), redraw);
}

bool CPPane::IsDarkMode() const { return fView && fView->IsDarkMode(); }

void CPPane::InvalidateRect(const Rect& r)
{
    if (!fPrinting && fView)
        fView->InvalidateRect(r);
}

void CPPane::Invalidate()
{
    if (!fPrinting && fView)
        fView->Invalidate();
}

bool CPPane::QueryEnv(const CPGraphicEnv& env) const
{
    // While printing, the page's environment decides the look, not the one passed in, which is
    // used only if the page or its environment is missing.
    if (fPrinting && fPrintPage && fPrintPage->env)
        return fPrintPage->env->UsesThemedLook();
    return env.UsesThemedLook();
}

bool CPPane::CacheImage()
{
    // The old image is released first, so the flag describes just the image requested now.
    ReleaseCachedImage();
    fCachedImage = fView && fView->CacheImage();
    return fCachedImage;
}

void CPPane::FocusFirstControl()
{
    if (fView)
        fView->FocusFirstControl();
}

void CPPane::TakeFocus()
{
    if (fView)
        fView->TakeFocus();
}

void CPPane::FocusFirstAnswerInside()
{
    if (fView)
        fView->FocusFirstAnswer();
}

void CPPane::NameFieldsByLabels()
{
    if (fView)
        fView->NameFieldsByLabels();
}

void CPPane::TabInDrawnOrder()
{
    if (fView)
        fView->TabInDrawnOrder();
}

void CPPane::SetReaderTitle(std::string_view utf8)
{
    if (fView)
        fView->SetReaderTitle(utf8);
}

void CPPane::ReleaseCachedImage()
{
    if (fCachedImage && fView)
        fView->ReleaseCachedImage();
    // The flag is cleared even without a view, which makes a second release harmless.
    fCachedImage = false;
}

void CPPane::AdjustCursor(Point, Rect& validArea)
{
    CPSetCursor(1);
    GetBounds(validArea);
}

void CPPane::CursorChanged()
{
    if (fView)
        fView->CursorChanged();
}

void CPPane::GetMouseLocation(Point& out) const { out = fView ? fView->GetMouseLocation() : Point{}; }

bool CPPane::Click(CPGraphicEnv&, Point, int16_t, int16_t, uint16_t) { return false; }

int16_t CPPane::TrackClickOrDrag(int16_t button, int16_t clickCount, uint16_t modifiers)
{
    const int64_t entry = Ticks();
    // The order of tests decides mixed cases: button 2 is a context click whatever the count, and
    // a double click with button 1 is multiple even when the 0x1000 modifier is set. That modifier
    // matters only for a single click.
    if (button == 2)
        return kCPClickContext;
    if (button != 1)
        return kCPClickNone;
    if (clickCount > 1)
        return kCPClickMultiple;
    if (modifiers & 0x1000)
        return kCPClickContext;
    return Ticks() - entry > 60 ? kCPClickLong : kCPClickSimple;
}

bool CPPane::GetToolTip(Point, StringPtr text, Rect& area)
{
    // A zero length byte makes the text an empty Pascal string. The area is filled in although the
    // answer is false, and text may be null.
    if (text)
        text[0] = 0;
    GetBounds(area);
    return false;
}

// The qualified name calls this class's version directly, so a derived pane's own GetToolTip does
// not affect its help tag.
bool CPPane::GetHelpTag(Point where, StringPtr text, Rect& area) { return CPPane::GetToolTip(where, text, area); }

int16_t CPPane::GetPrintPageCount(int16_t& across, int16_t& down, bool& flag)
{
    across = 1;
    down = 1;
    flag = true;
    return 1;
}

void CPPane::BeginPrinting(CPPrintPage* page)
{
    // BeginPrint runs before the printing state is set and EndPrint after it is cleared, so redraw
    // requests made inside either are not suppressed by it. The page is kept as a plain pointer
    // and must stay alive until EndPrinting.
    BeginPrint();
    fPrintPage = page;
    fPrinting = true;
}

void CPPane::EndPrinting()
{
    fPrintPage = nullptr;
    fPrinting = false;
    EndPrint();
}

void CPPane::GetScrollOffset(int16_t& h, int16_t& v) const
{
    // A plain pane does not scroll, so its offset is zero.
    h = 0;
    v = 0;
}

void CPPane::StartIdleTimer()
{
    if (fView)
        fView->StartTimer();
}

void CPPane::StopIdleTimer()
{
    if (fView)
        fView->StopTimer();
}
