// The summary's page: the twelve months of fiscal year N or N-1 (receipts,
// expenses, result, cumulative result, with a total column) under the header
// picture, the balances by kind of account and the outstanding amounts. A
// click on the header's year area switches between N and N-1; "<" and ">"
// move the group's fiscal-year end a month back or forward. The keys reach them
// too: Tab stops on the tabs "Exercice N" and "Exercice N-1" and on the arrows,
// Return or Space presses the one they are on. The page keeps its size: in a
// pane smaller than it, the scroller it stands in scrolls it, by the pointer or
// by the keys (the arrows, the page keys), and the control the keys come onto
// scrolls into view.
#pragma once

#include "ui/CPDrawnControls.h"
#include "ui/CPScrollerView.h"

class QLMProUserSynthese;
class QLMUserPreferences;
struct SyntheseData;

class QLMProUserSyntheseView : public CPScrollingView, public CPDrawnControls {
public:
    // The page's size, its header picture's.
    static constexpr int16_t kPageWidth = 984, kPageHeight = 489;

    QLMProUserSyntheseView(QLMProUserSynthese& model, CPWindow* window, CPPaneContainer* parent, int32_t id,
                           int16_t left, int16_t top, int16_t width, int16_t height, uint64_t autoresize);
    ~QLMProUserSyntheseView() override;

    void Draw(CPGraphicEnv& env, const Rect& bounds) override;
    // The year area, then the back arrow, then the forward arrow (bounds included); answers false.
    bool Click(CPGraphicEnv& env, Point where, int16_t button, int16_t clickCount, uint16_t modifiers) override;
    // Its figures are read where they stand; its controls are stops of Tab.
    bool AcceptsFirstResponder() const override { return true; }
    bool HandleKey(const CPKeyEvent& event) override;
    // The tabs "Exercice N" and "Exercice N-1", the back arrow, the forward arrow.
    int16_t CountDrawnControls() const override { return 4; }
    CPDrawnControl GetDrawnControl(int16_t index) const override;
    void PressDrawnControl(int16_t index) override;
    void DrawnControlReached(int16_t index) override;
    // The scroller it was built in; none when its container is another pane.
    CPScrollerView* GetScrollerView() const override { return fScroller; }

    bool ShowsN() const { return fShowN; }
    // Set by each drawing; empty before the first.
    const Rect& GetYearArea() const { return fYearArea; }
    const Rect& GetBackArea() const { return fBackArea; }
    const Rect& GetForwardArea() const { return fForwardArea; }

private:
    void DrawMonths(CPGraphicEnv& env, const SyntheseData& data);
    void DrawBalances(CPGraphicEnv& env, const SyntheseData& data);
    void DrawEncours(CPGraphicEnv& env, const SyntheseData& data);
    // "au <today>" on the blocks' title line.
    void DrawToday(CPGraphicEnv& env, int16_t h);
    // The amount ends at right; a figure wider than room (its place up to the text before it) is marked as cut.
    void DrawAmount(CPGraphicEnv& env, int16_t right, int16_t baseline, double amount, bool blackWhenPositive,
                    int16_t room);

    QLMUserPreferences& fGroup;
    QLMProUserSynthese& fModel;
    CPScrollerView* fScroller;
    bool fShowN = true;
    Rect fYearArea;
    Rect fBackArea;
    Rect fForwardArea;
};
