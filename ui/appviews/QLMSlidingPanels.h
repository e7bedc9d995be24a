// A horizontally scrolling strip that shows one panel at a time, each as
// wide as the view less its side margins, and slides to another with an
// accelerating and braking step, by program or by dragging the strip
// between two panels. The current panel lives in the subclass's model; the
// scroll origin follows it through LayoutPanels and SlideToPanel.
#pragma once

#include "ui/CPScrollerView.h"

class QLMSlidingPanels : public CPScrollingView {
public:
    QLMSlidingPanels(CPWindow* window, CPPaneContainer* parent, int32_t id, int16_t left, int16_t top,
                     int16_t width, int16_t height, uint64_t autoresize);

    virtual int16_t CountPanels() const = 0;
    virtual int16_t GetCurrentPanel() const = 0;
    virtual void SetCurrentPanel(int16_t panel) = 0;
    virtual void LayoutPanels();
    // The target is kept inside the content; the slide stops when a step
    // moves nothing.
    virtual void SlideToPanel(int16_t panel, int16_t speed);
    virtual void DrawPanelContents(CPGraphicEnv& env, int16_t panel, const Rect& rect) = 0;
    virtual void AdjustPanelCursor(int16_t panel, const Rect& inner, Point where) = 0;
    virtual void ClickInPanel(Point where, int16_t panel, const Rect& inner, Point inPanel, int16_t button,
                              int16_t clickCount, uint16_t modifiers) = 0;
    virtual bool GetPanelToolTip(Point where, int16_t panel, const Rect& inner, Point inPanel, StringPtr text,
                                 Rect& area) = 0;

    // Box n of count side by side in rect, 10 points apart; answers the box
    // width, the points left over at the right in remainder.
    static int16_t GetPanelRect(const Rect& rect, int16_t n, int16_t count, Rect& out, int16_t& remainder);
    // The panel of count under a point of the inner rectangle, 0 for none.
    static int16_t PanelAt(const Rect& rect, int16_t count, Point inPanel);
    void DrawPanel(CPGraphicEnv& env, const Rect& rect, int16_t n, int16_t count);

    void FrameChanged(int16_t width, int16_t height) override;
    void Draw(CPGraphicEnv& env, const Rect& area) override;
    void AdjustCursor(Point where, Rect& validArea) override;
    bool Click(CPGraphicEnv& env, Point where, int16_t button, int16_t clickCount, uint16_t modifiers) override;
    bool GetToolTip(Point where, StringPtr text, Rect& area) override;
    void ScrollSteps(Point where, bool vertical, int16_t count) override;
    void Activate() override { Invalidate(); }
    void Deactivate() override { Invalidate(); }
    // Figures read where they stand, taking no key: no stop of Tab.
    bool AcceptsFirstResponder() const override { return false; }

    void SetDragText(ConstStringPtr text);
    int16_t GetGap() const { return fGap; }

protected:
    // The view's bounds less the side and vertical margins.
    Rect InnerRect() const;
    // Whether h lies in the strip between two panels.
    bool InStrip(int16_t h) const;
    int16_t Origin() const;

private:
    int16_t fVerticalMargin = 6;
    int16_t fSideMargin = 8;
    int16_t fGap = 8;
    Str255 fDragText = {0};
};

// The speed a slide really runs at (10 to 50), and the steps it takes over d.
int16_t QLMSlideSpeed(int16_t speed);
int16_t QLMSlideStep(int32_t d, int32_t covered, int16_t speed, int16_t previous);
