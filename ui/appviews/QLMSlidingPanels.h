// A horizontally scrolling strip that shows one panel at a time, each as
// wide as the view less its side margins, and slides to another with an
// accelerating and braking step, by program or by dragging the strip
// between two panels. The current panel lives in the subclass's model; the
// scroll origin follows it through LayoutPanels and SlideToPanel. The keys
// reach what the pointer does: the boxes of the panel shown are stops of Tab,
// read with their texts, Return or Space does on one what the pointer does on
// it, the menu key or Shift+F10 opens the menu a secondary click opens, and
// Left and Right slide to the panel before or after, as a drag of the strip.
#pragma once

#include "ui/CPDrawnControls.h"
#include "ui/CPScrollerView.h"

#include <string>

class QLMSlidingPanels : public CPScrollingView, public CPDrawnControls {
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
    // Its boxes are stops of Tab; a view without any is read where it stands.
    bool AcceptsFirstResponder() const override { return CountPanelBoxes(GetCurrentPanel()) > 0; }

    // The boxes of a panel the keys reach, their names to readers (their texts as drawn), what Return or Space
    // does on one, and the menu of the panel shown (false for none); a view without boxes takes no key.
    virtual int16_t CountPanelBoxes(int16_t /*panel*/) const { return 0; }
    virtual std::string GetPanelBoxName(int16_t /*panel*/, int16_t /*box*/) const { return {}; }
    virtual void PressPanelBox(int16_t /*panel*/, int16_t /*box*/) {}
    virtual bool OpenPanelMenu(int16_t /*panel*/) { return false; }
    // A box's name from its label and amount texts as drawn.
    static std::string BoxName(ConstStringPtr label, ConstStringPtr amount);

    bool HandleKey(const CPKeyEvent& event) override;
    int16_t CountDrawnControls() const override { return CountPanelBoxes(GetCurrentPanel()); }
    CPDrawnControl GetDrawnControl(int16_t index) const override;
    void PressDrawnControl(int16_t index) override { PressPanelBox(GetCurrentPanel(), index); }
    void DrawnControlReached(int16_t) override { Invalidate(); }

    void SetDragText(ConstStringPtr text);
    int16_t GetGap() const { return fGap; }

protected:
    // The view's bounds less the side and vertical margins.
    Rect InnerRect() const;
    // Whether h lies in the strip between two panels.
    bool InStrip(int16_t h) const;
    // The panel shown changed, by whatever road: keys on a box past its last go onto its last.
    void KeepKeysInPanel();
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
