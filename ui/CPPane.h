// Panes and pane containers: every visual element is a pane that forwards
// geometry, visibility, invalidation and cursor requests to its peer. A
// container holds child panes under ids chosen by their creator and does not
// own them: the owner of a pane removes it from its container before deleting
// it, and a pane deleted still inside one leaves it as it goes.
#pragma once

#include "core/CPArray.h"
#include "ui/CPFocusHandler.h"
#include "ui/CPGraphicEnv.h"
#include "ui/CPPeerFactory.h"

#include <memory>

class CPPane;
class CPWindow;

struct CPPaneContainerItem {
    int32_t id = 0;
    CPPane* pane = nullptr;
};

class CPPaneContainer {
public:
    CPPaneContainer() = default;
    CPPaneContainer(const CPPaneContainer&) = delete;
    CPPaneContainer& operator=(const CPPaneContainer&) = delete;
    // The panes still inside are left without a parent.
    virtual ~CPPaneContainer();

    // The rectangle against which -1 sizes are resolved.
    virtual void GetFrameRect(Rect& out) = 0;
    // The view that receives the views of child panes.
    virtual CPViewPeer* GetContentNSView(int32_t id) = 0;
    // A width or height of -1 reaches the container's right or bottom edge.
    virtual void AddPane(CPPane* pane, int32_t id, int16_t left, int16_t top, int16_t width, int16_t height,
                         uint64_t autoresize);
    virtual void RemovePane(CPPane* pane);
    // Lookups walk the items from 1 upwards and never raise.
    virtual bool FindPaneById(int32_t id, CPPane*& out) const;
    virtual bool FindIdOfPane(const CPPane* pane, int32_t& out) const;
    virtual bool IndexOfPane(const CPPane* pane, uint32_t& out) const;
    virtual bool GetPaneAt(uint32_t index, CPPane*& out) const;
    virtual bool IndexOfId(int32_t id, uint32_t& out) const;
    virtual bool GetIdAt(uint32_t index, int32_t& out) const;
    virtual void DetachAllPanes();
    virtual void HookFrameChanged(int16_t /*width*/, int16_t /*height*/) {}
    // A pane inside took a new size of its own (a control fitting its title); the platform tells.
    virtual void PaneResized(CPPane& /*pane*/, int16_t /*oldWidth*/, int16_t /*oldHeight*/) {}
    // Without view animations: the first is hidden, the second shown.
    virtual void CrossFadePanes(CPPane* from, CPPane* to);
    virtual CPViewPeer* GetNSView() = 0;

    CPPaneContainer* GetParentContainer() const { return fParent; }
    uint32_t CountPanes() const { return fItems.GetCount(); }

protected:
    // Appends the item and records this container as the pane's parent.
    void RecordPane(CPPane* pane, int32_t id);
    // A child being deleted: its item goes, its view is left to its peer.
    virtual void ForgetPane(CPPane* pane);

    friend class CPPane;

private:
    CPPaneContainer* fParent = nullptr;
    CPArray_T<CPPaneContainerItem> fItems;
};

// Answers of CPPane::TrackClickOrDrag.
enum : int16_t {
    kCPClickNone = 0,
    kCPClickSimple = 1,
    kCPClickContext = 2,
    kCPClickLong = 3,
    kCPClickMultiple = 5,
};

class CPPane : public CPPaneContainer, public CPFocusHandler, public CPPrintable {
public:
    CPPane() = default;
    ~CPPane() override;

    void GetFrameRect(Rect& out) override { GetBounds(out); }
    CPViewPeer* GetContentNSView(int32_t) override { return fContentView; }
    CPViewPeer* GetNSView() override { return fView; }
    bool HasFocus() const override { return IsFirstResponder(); }

    virtual void Show() { SetVisible(true); }
    virtual void Hide() { SetVisible(false); }
    virtual void SetVisible(bool visible);
    virtual bool IsVisible() const;
    // Whether the view takes the keyboard focus.
    virtual bool AcceptsFirstResponder() const { return true; }
    virtual bool IsFirstResponder() const;
    // Whether the keyboard focus is in the pane or in a pane inside it.
    bool HoldsFocus() const;
    virtual bool IsActive() const { return true; }
    virtual void Activate() {}
    virtual void Deactivate() {}
    virtual void RemoveFromContainer();
    virtual void GetBounds(Rect& out) const;
    virtual void SetAutoresize(uint64_t flags);
    virtual uint64_t GetAutoresize() const;
    virtual void MoveTo(int16_t h, int16_t v, bool redraw);
    virtual void MoveBy(int16_t dh, int16_t dv, bool redraw);
    virtual void GetPosition(int16_t& h, int16_t& v) const;
    virtual int16_t GetHeight() const;
    virtual int16_t GetWidth() const;
    virtual void GetSize(int16_t& width, int16_t& height) const;
    virtual void SetSize(int16_t width, int16_t height, bool redraw);
    virtual void SizeBy(int16_t dw, int16_t dh, bool redraw);
    // Called by the peer whenever the view's frame changes.
    virtual void FrameChanged(int16_t width, int16_t height) { HookFrameChanged(width, height); }
    virtual bool SupportsVibrancy() const { return false; }
    virtual void InsertVibrancyView() {}
    virtual bool IsDarkMode() const;
    virtual void InvalidateRect(const Rect& r);
    virtual void Invalidate();
    virtual bool QueryEnv(const CPGraphicEnv& env) const;
    virtual bool CacheImage();
    virtual void ReleaseCachedImage();
    // The keyboard focus on the first control inside the pane, where a user starts (its peer's).
    void FocusFirstControl();
    // The keyboard focus on the pane itself (its peer's); on the first control a user answers inside it; the
    // fields inside it named by their labels to screen readers.
    void TakeFocus();
    void FocusFirstAnswerInside();
    void NameFieldsByLabels();
    // Tab goes through the controls inside the pane as they are drawn (its peer's).
    void TabInDrawnOrder();
    // What screen readers name the pane and the lists inside it that have no name of their own.
    void SetReaderTitle(std::string_view utf8);
    // Sets the arrow and answers the bounds as the area where it stays valid.
    virtual void AdjustCursor(Point where, Rect& validArea);
    virtual void CursorChanged();
    virtual void GetMouseLocation(Point& out) const;
    virtual bool Click(CPGraphicEnv& env, Point where, int16_t button, int16_t clickCount, uint16_t modifiers);
    virtual int16_t TrackClickOrDrag(int16_t button, int16_t clickCount, uint16_t modifiers);
    virtual void ScrollSteps(Point /*where*/, bool /*vertical*/, int16_t /*count*/) {}
    // Fill the rectangle with the bounds and answer no text.
    virtual bool GetToolTip(Point where, StringPtr text, Rect& area);
    virtual bool GetHelpTag(Point where, StringPtr text, Rect& area);
    virtual int16_t GetPrintPageCount(int16_t& across, int16_t& down, bool& flag);
    virtual void BeginPrinting(CPPrintPage* page);
    virtual void EndPrinting();
    virtual void GetScrollOffset(int16_t& h, int16_t& v) const;
    virtual void StartIdleTimer();
    virtual void StopIdleTimer();
    virtual void SpendIdleTime() {}

    void GetFrame(Rect& out) const;
    void SetFrame(const Rect& frame, bool redraw);
    CPViewPeer* GetController() const { return fController.get(); }
    bool HasCachedImage() const { return fCachedImage; }
    bool IsPrinting() const { return fPrinting; }

protected:
    // Keeps the peer (owned) as controller, view and content view.
    void SetPeer(std::unique_ptr<CPViewPeer> peer);
    // The creation protocol: attach to the parent pane, else the window, else stay alone.
    void AttachTo(CPWindow* window, CPPaneContainer* parent, int32_t id, int16_t left, int16_t top, int16_t width,
                  int16_t height, uint64_t autoresize);

private:
    CPViewPeer* fContentView = nullptr;
    bool fPrinting = false;
    CPPrintPage* fPrintPage = nullptr;
    std::unique_ptr<CPViewPeer> fController;
    CPViewPeer* fView = nullptr;
    bool fCachedImage = false;
};

// The frame of a constructor as the peers' initialisers take it.
inline CPPeerFrame CPFrameOf(int16_t left, int16_t top, int16_t width, int16_t height)
{
    return CPPeerFrame{double(left), double(top), double(width), double(height)};
}
