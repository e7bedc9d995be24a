// The views of a treasury curve, an account's or the group's: the header
// that states the balances at the selected day or the statistics of a
// selected range, the rule with the amount graduation, the curve view with
// months, grid, today's mark, the balance curves and the selection, and the
// scroller that holds the curve and the rule. Each records itself in the
// curve when built and clears that record when destroyed; they listen to the
// module the curve is mixed into.
#pragma once

#include "core/CPBroadcaster.h"
#include "records/MontantSet.h"
#include "ui/CPScrollerView.h"
#include "ui/CPWindowHeaderView.h"

#include <string>
#include <vector>

class QLMTresorCurve;
struct CPPrintPage;

class QLMTresorHeaderView : public CPWindowHeaderView, public CPListener {
public:
    QLMTresorHeaderView(QLMTresorCurve& curve, CPWindow* window, CPPaneContainer* parent, int32_t id, int16_t left,
                        int16_t top, int16_t width, int16_t height, uint64_t autoresize);
    ~QLMTresorHeaderView() override;

    // The range's statistics of the bank balance, or the selected day's balances.
    void UpdateHeaderValues();
    void Draw(CPGraphicEnv& env, const Rect& area) override;
    void ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t subCode, void* data) override;
    // The header's line of text as drawn (one text a curve).
    std::vector<std::string> GetTexts() const;

private:
    QLMTresorCurve& fCurve;
    CPDate fFirst = 0, fLast = 0;
    bool fRange = false;
    double fMinimum = 0, fMaximum = 0, fMean = 0, fSpread = 0;
    MontantSet fBalances{};
    bool fHasExtra = false;
    double fExtra = 0;
};

// The curve view is its scrolled view, the first pane added; the rule view,
// added next at its left, stays there while the curve scrolls across and
// follows it up and down, so the graduation stays level with the curve.
class QLMTresorScrollView : public CPScrollerView {
public:
    QLMTresorScrollView(QLMTresorCurve& curve, CPWindow* window, CPPaneContainer* parent, int32_t id, int16_t left,
                        int16_t top, int16_t width, int16_t height, uint64_t autoresize);
    ~QLMTresorScrollView() override;

    // The grey outside the curve (0x87AE each).
    static const RGBColor& BackgroundGrey();

    void AddPane(CPPane* pane, int32_t id, int16_t left, int16_t top, int16_t width, int16_t height,
                 uint64_t autoresize) override;
    // The base's area less the rule's width on its left.
    void GetContentRect(Rect& out) const override;
    // The curve fits the new room.
    void FrameChanged(int16_t width, int16_t height) override;

private:
    QLMTresorCurve& fCurve;
    bool fCurveAdded = false;
};

class QLMTresorRuleView : public CPScrollingView, public CPListener {
public:
    QLMTresorRuleView(QLMTresorCurve& curve, CPWindow* window, CPPaneContainer* parent, int32_t id, int16_t left,
                      int16_t top, int16_t width, int16_t height, uint64_t autoresize);
    ~QLMTresorRuleView() override;

    void LayoutChanged(int16_t height);
    void Draw(CPGraphicEnv& env, const Rect& area) override;
    void PrintBand(CPGraphicEnv& env, const Rect& band);
    void GetScrollStep(int16_t& h, int16_t& v) const override;
    void ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t subCode, void* data) override;
    // The graduation, read where it stands; the curve beside it takes the keys.
    bool AcceptsFirstResponder() const override { return false; }

private:
    void DrawGraduation(CPGraphicEnv& env, const Rect& bounds, bool printing);

    QLMTresorCurve& fCurve;
};

class QLMTresorView : public CPScrollingView, public CPListener {
public:
    QLMTresorView(QLMTresorCurve& curve, CPWindow* window, CPPaneContainer* parent, int32_t id, int16_t left,
                  int16_t top, int16_t width, int16_t height, uint64_t autoresize);
    ~QLMTresorView() override;

    void LayoutChanged(int16_t width, int16_t height);
    void Draw(CPGraphicEnv& env, const Rect& area) override;
    bool Click(CPGraphicEnv& env, Point where, int16_t button, int16_t clickCount, uint16_t modifiers) override;
    bool HandleActivatedClick(CPGraphicEnv& env, Point where, uint16_t modifiers) override;
    void MouseDragged(Point where, uint16_t modifiers) override;
    void MouseUp(Point where, uint16_t modifiers) override;
    void SpendIdleTime() override;
    bool HandleKey(const CPKeyEvent& event) override;
    void ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t subCode, void* data) override;
    CPScrollerView* GetScrollerView() const override;
    void GetScrollStep(int16_t& h, int16_t& v) const override;
    void ScrolledTo(int16_t h, int16_t v, bool redraw) override;
    void ScrolledBy(int16_t dh, int16_t dv, bool redraw) override;

    // The blinking line of the selected day.
    void SetCursorShown(bool on);
    bool IsCursorShown() const { return fCursorShown; }
    void DrawSelection();
    void CountPrintPages(const Rect& pageRect, int16_t& across, int16_t& down);
    void PrintPage(CPGraphicEnv& env, const Rect& area, CPPrintPage* page);

private:
    void Track(Point where, uint16_t modifiers);
    // The part shown: the columns from left up to right (excluded), and the rows.
    void GetVisibleArea(Rect& out) const;

    QLMTresorCurve& fCurve;
    bool fCursorShown = false;
    uint32_t fCursorTime = 0;
};
