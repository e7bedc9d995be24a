// The views of the group treasury: the header band with the balances of the
// selected day or the statistics of the selected range, the rule with the
// amount scale, the chart of the three balances with months, today's line
// and the selection, and the scroller holding the chart with the rule at
// its left. The drawing is the account treasury's (QLMTresorChartPainter);
// each view records itself in the module and clears that record when destroyed.
#pragma once

#include "core/CPBroadcaster.h"
#include "records/MontantSet.h"
#include "ui/CPScrollerView.h"
#include "ui/CPWindowHeaderView.h"

#include <string>
#include <vector>

class QLMUserTresor;
struct CPPrintPage;

class QLMUserTresorHeaderView : public CPWindowHeaderView, public CPListener {
public:
    QLMUserTresorHeaderView(QLMUserTresor& tresor, CPWindow* window, CPPaneContainer* parent, int32_t id,
                            int16_t left, int16_t top, int16_t width, int16_t height, uint64_t autoresize);
    ~QLMUserTresorHeaderView() override;

    // The range's statistics of the bank balance, or the selected day's three balances.
    void Refresh();
    void Draw(CPGraphicEnv& env, const Rect& area) override;
    void ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t subCode, void* data) override;
    // The line of texts as drawn.
    std::vector<std::string> GetTexts() const;

private:
    QLMUserTresor& fTresor;
    CPDate fFrom = 0, fTo = 0;
    double fMinimum = 0, fMaximum = 0, fMean = 0, fDeviation = 0;
    MontantSet fBalances{};
};

// The chart is its scrolled view, the first pane added; the rule, added next
// at its left, stays there and follows the chart up and down.
class QLMUserTresorScrollView : public CPScrollerView {
public:
    QLMUserTresorScrollView(QLMUserTresor& tresor, CPWindow* window, CPPaneContainer* parent, int32_t id,
                            int16_t left, int16_t top, int16_t width, int16_t height, uint64_t autoresize);
    ~QLMUserTresorScrollView() override;

    void AddPane(CPPane* pane, int32_t id, int16_t left, int16_t top, int16_t width, int16_t height,
                 uint64_t autoresize) override;
    // The base's area less the rule's width on its left.
    void GetContentRect(Rect& out) const override;

private:
    QLMUserTresor& fTresor;
    bool fChartAdded = false;
};

class QLMUserTresorRuleView : public CPScrollingView, public CPListener {
public:
    QLMUserTresorRuleView(QLMUserTresor& tresor, CPWindow* window, CPPaneContainer* parent, int32_t id,
                          int16_t left, int16_t top, int16_t width, int16_t height, uint64_t autoresize);
    ~QLMUserTresorRuleView() override;

    void LayoutChanged(int16_t height);
    void Draw(CPGraphicEnv& env, const Rect& area) override;
    void PrintBand(CPGraphicEnv& env, const Rect& band);
    void GetScrollStep(int16_t& h, int16_t& v) const override;
    void ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t subCode, void* data) override;

private:
    QLMUserTresor& fTresor;
};

class QLMUserTresorView : public CPScrollingView, public CPListener {
public:
    QLMUserTresorView(QLMUserTresor& tresor, CPWindow* window, CPPaneContainer* parent, int32_t id, int16_t left,
                      int16_t top, int16_t width, int16_t height, uint64_t autoresize);
    ~QLMUserTresorView() override;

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

    CPDate GetSelectedDate() const;
    void SetSelectedDate(CPDate date);
    void SetSelectedColumn(int16_t column);
    void ShowMarker(bool on);
    bool IsMarkerShown() const { return fMarkerShown; }
    void CountPrintPages(const Rect& pageRect, int16_t& across, int16_t& down);
    void PrintPage(CPGraphicEnv& env, const Rect& area, CPPrintPage* page);

private:
    void TrackColumn(Point where, uint16_t modifiers);
    // The columns shown, from left up to right (excluded), and the rows.
    void GetVisibleArea(Rect& out) const;

    QLMUserTresor& fTresor;
    bool fMarkerShown = false;
    uint32_t fMarkerTime = 0;
    bool fTracking = false;
    bool fShiftTracking = false;
};
