// Container views that only hold children, scrolling views drawn at a scroll
// offset over a content larger than what is shown, and the scroller view
// that shows one main scrolling view and keeps others in step with it.
#pragma once

#include "ui/CPView.h"

class CPScrollerView;

class CPContainerView : public CPPane {
public:
    CPContainerView(CPWindow* window, CPPaneContainer* parent, int32_t id, int16_t left, int16_t top,
                    int16_t width, int16_t height, uint64_t autoresize);
};

class CPScrollingView : public CPView {
public:
    CPScrollingView(CPWindow* window, CPPaneContainer* parent, int32_t id, int16_t left, int16_t top,
                    int16_t width, int16_t height, uint64_t autoresize);

    // The frame rectangle (position in the parent and size).
    void GetBounds(Rect& out) const override;
    // The negated origin of the view's bounds.
    void GetScrollOffset(int16_t& h, int16_t& v) const override;
    void GetDragArea(Rect& area, int16_t part) override;
    void PrepareDraw(int16_t& width, int16_t& height) override;
    bool ActivateForClick(CPGraphicEnv&) override { return true; }
    bool HandleActivatedClick(CPGraphicEnv&, Point, uint16_t) override { return true; }

    virtual void GetContentBounds(Rect& out) const;
    virtual int16_t GetContentHeight() const { return int16_t(fContent.Height()); }
    virtual int16_t GetContentWidth() const { return int16_t(fContent.Width()); }
    virtual void GetContentSize(int16_t& width, int16_t& height) const;
    virtual void SetContentRect(const Rect& r, bool redraw);
    virtual void SetContentSize(int16_t width, int16_t height, bool redraw);
    virtual void ResizeContentBy(int16_t dw, int16_t dh, bool redraw);
    virtual CPScrollerView* GetScrollerView() const { return nullptr; }
    virtual void GetScrollStep(int16_t& h, int16_t& v) const;
    virtual void GetScrollStep32(int32_t& h, int32_t& v) const;
    virtual void GetScrollOrigin(int16_t& h, int16_t& v) const;
    virtual void GetScrollOrigin32(int32_t& h, int32_t& v) const;
    virtual void ScrollTo(int16_t h, int16_t v, bool redraw);
    virtual void ScrollBy(int16_t dh, int16_t dv, bool redraw);
    virtual void ScrolledTo(int16_t, int16_t, bool) {}
    virtual void ScrolledBy(int16_t, int16_t, bool) {}
    virtual void GetHScrollInfo(int16_t& content, int16_t& visible, int16_t& step) const;
    virtual void GetHScrollInfo32(int32_t& content, int32_t& visible, int32_t& step) const;
    virtual void GetVScrollInfo(int16_t& content, int16_t& visible, int16_t& step) const;
    virtual void GetVScrollInfo32(int32_t& content, int32_t& visible, int32_t& step) const;

protected:
    // For a view the keys scroll as its scroll bars do, in its scroller: the arrows by a line, the page keys by
    // what shows less a line, Home and End to its top and its bottom; false for another key, or out of a scroller.
    bool ScrollByKey(const CPKeyEvent& event);

private:
    Rect fContent;
};

class CPScrollerView : public CPPane {
public:
    CPScrollerView(CPWindow* window, CPPaneContainer* parent, int32_t id, int16_t left, int16_t top,
                   int16_t width, int16_t height, uint64_t autoresize);

    // The first pane added is the main scrolling view, the later ones follow it.
    void AddPane(CPPane* pane, int32_t id, int16_t left, int16_t top, int16_t width, int16_t height,
                 uint64_t autoresize) override;
    // The pane is no longer the main view nor kept in step.
    void RemovePane(CPPane* pane) override;
    void FrameChanged(int16_t, int16_t) override {}
    void ScrollSteps(Point where, bool vertical, int16_t count) override;

    virtual void SetScrollingView(CPScrollingView* view);
    virtual CPScrollingView* GetScrollingView() const;
    // The bounds less room for the scroll bars.
    virtual void GetContentRect(Rect& out) const;
    virtual void GetScrollOrigin(int16_t& h, int16_t& v) const;
    virtual void GetScrollOrigin32(int32_t& h, int32_t& v) const;
    virtual void ScrollBy(int32_t dh, int32_t dv, bool redraw);
    virtual void ScrollTo(int32_t h, int32_t v, bool redraw);
    // Scrolled the least that shows the area of the main view (its coordinates) whole, or its top left corner
    // when it is larger than what shows.
    void ScrollToShow(const Rect& area);
    // What shows of the document: its size.
    Rect GetClipFrame() const;
    virtual void Refresh();
    virtual void SetBackgroundColor(const RGBColor& color);
    virtual void GetViewBounds(Rect& out) const { GetBounds(out); }
    virtual void GetHScrollInfo(int16_t& content, int16_t& visible, int16_t& step) const;
    virtual void GetHScrollInfo32(int32_t& content, int32_t& visible, int32_t& step) const;
    virtual void GetVScrollInfo(int16_t& content, int16_t& visible, int16_t& step) const;
    virtual void GetVScrollInfo32(int32_t& content, int32_t& visible, int32_t& step) const;

    // Sizes the document, the main view and the others to the main view's content.
    void SetAllViews();
    // Keeps the main view over the visible area and the others in place horizontally.
    void RepositionViews();
    void ScrollToOrigin();
    RGBColor GetBackgroundColor() const { return fBackground; }

    // ---- Entry points of the peer.
    // The clip view scrolled, or was resized.
    void ClipBoundsChanged();
    void ClipFrameChanged();
    // A left click on the document view, in its coordinates: it goes to the main view.
    bool BackgroundClick(CPGraphicEnv& env, Point where, int16_t clickCount, uint16_t modifiers);

protected:
    void ForgetPane(CPPane* pane) override;

private:
    void DropFollowed(const CPPane* pane);

    struct Follower {
        CPPane* pane;
        Point position;
    };

    // The first pane is recorded while it is still being built, so its kind is
    // asked only when it is used.
    CPScrollerPeer* fPeer;
    CPPane* fMain = nullptr;
    Point fMainPosition;
    std::vector<Follower> fOthers;
    RGBColor fBackground;
    bool fDontChangeBounds = false;
};
