// The views of the treasury curve: the header that states the balances at
// the selected date or the statistics of a selected range, the rule with the
// amount graduation, the curve view with months, grid, today's mark, the
// balance curves and the selection, the scroller that holds the curve and
// the rule, a filler and the divider between the curve and the simulations.
// Each records itself in the module when built and clears that record when
// destroyed.
#pragma once

#include "account/tresor/QLMTresorChartPainter.h"
#include "core/CPBroadcaster.h"
#include "records/MontantSet.h"
#include "ui/CPScrollerView.h"
#include "ui/CPSplitView.h"
#include "ui/CPWindowHeaderView.h"

class QLMCompte;
class QLMCompteTresor;
class TresorCumul;
struct CPPrintPage;

class QLMCompteTresorHeaderView : public CPWindowHeaderView, public CPListener {
public:
    QLMCompteTresorHeaderView(QLMCompte& compte, QLMCompteTresor& tresor, CPWindow* window, CPPaneContainer* parent,
                              int32_t id, int16_t left, int16_t top, int16_t width, int16_t height,
                              uint64_t autoresize);
    ~QLMCompteTresorHeaderView() override;

    void UpdateHeaderValues();
    void Draw(CPGraphicEnv& env, const Rect& area) override;
    void ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t subCode, void* data) override;
    // The header's line of text as drawn (one text a curve).
    std::vector<std::string> GetTexts() const;

private:
    QLMCompte& fCompte;
    QLMCompteTresor& fTresor;
    CPDate fFirst = 0, fLast = 0;
    bool fRange = false;
    double fMinimum = 0, fMaximum = 0, fMean = 0, fSpread = 0;
    MontantSet fBalances{};
    double fSimulated = 0;
};

QLMTresorGraduation QLMComputeTresorGraduation(QLMCompteTresor& tresor);
// The shared drawing on the module's scale, in its display currency.
QLMTresorChartPainter QLMMakeTresorPainter(QLMCompteTresor& tresor);

// The curve view is its scrolled view, the first pane added; the rule view,
// added next at its left, stays there while the curve scrolls across and
// follows it up and down, so the graduation stays level with the curve.
class QLMCompteTresorScrollView : public CPScrollerView {
public:
    QLMCompteTresorScrollView(QLMCompte& compte, QLMCompteTresor& tresor, CPWindow* window, CPPaneContainer* parent,
                              int32_t id, int16_t left, int16_t top, int16_t width, int16_t height,
                              uint64_t autoresize);
    ~QLMCompteTresorScrollView() override;

    // The grey outside the curve (0x87AE each).
    static const RGBColor& BackgroundGrey();

    void AddPane(CPPane* pane, int32_t id, int16_t left, int16_t top, int16_t width, int16_t height,
                 uint64_t autoresize) override;
    // The base's area less the rule's width on its left.
    void GetContentRect(Rect& out) const override;
    // The curve fits the new room.
    void FrameChanged(int16_t width, int16_t height) override;

private:
    QLMCompte& fCompte;
    QLMCompteTresor& fTresor;
    bool fCurveAdded = false;
};

// Only records itself in the module.
class QLMCompteTresorFillerView : public CPPlacardView {
public:
    QLMCompteTresorFillerView(QLMCompteTresor& tresor, CPWindow* window, CPPaneContainer* parent, int32_t id,
                              int16_t left, int16_t top, int16_t width, int16_t height, uint64_t autoresize);
    ~QLMCompteTresorFillerView() override;

private:
    QLMCompteTresor& fTresor;
};

// The curve's scroller over the simulations list, each at least 100 pixels.
class QLMCompteTresorViewDivider : public CPOldSplitView {
public:
    QLMCompteTresorViewDivider(QLMCompteTresor& tresor, CPWindow* window, CPPaneContainer* parent, int32_t id,
                               int16_t left, int16_t top, int16_t width, int16_t height, uint64_t autoresize);
    ~QLMCompteTresorViewDivider() override;

    // The module's scroll view and its simulations list, or null.
    CPPane* GetFirstPane() const;
    CPPane* GetSecondPane() const;
    int32_t GetMinimumPaneSize(int16_t) const override { return kMinimumPaneSize; }
    static constexpr int32_t kMinimumPaneSize = 100;

private:
    QLMCompteTresor& fTresor;
};

class QLMCompteTresorRuleView : public CPScrollingView, public CPListener {
public:
    QLMCompteTresorRuleView(QLMCompte& compte, QLMCompteTresor& tresor, CPWindow* window, CPPaneContainer* parent,
                            int32_t id, int16_t left, int16_t top, int16_t width, int16_t height,
                            uint64_t autoresize);
    ~QLMCompteTresorRuleView() override;

    void LayoutChanged(int16_t height);
    void Draw(CPGraphicEnv& env, const Rect& area) override;
    void PrintBand(CPGraphicEnv& env, const Rect& band);
    void ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t subCode, void* data) override;

private:
    void DrawGraduation(CPGraphicEnv& env, const Rect& bounds, bool printing);

    QLMCompte& fCompte;
    QLMCompteTresor& fTresor;
};

class QLMCompteTresorView : public CPScrollingView, public CPListener {
public:
    QLMCompteTresorView(QLMCompte& compte, QLMCompteTresor& tresor, CPWindow* window, CPPaneContainer* parent,
                        int32_t id, int16_t left, int16_t top, int16_t width, int16_t height, uint64_t autoresize);
    ~QLMCompteTresorView() override;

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
    void ScrolledTo(int16_t h, int16_t v, bool redraw) override;
    void ScrolledBy(int16_t dh, int16_t dv, bool redraw) override;

    void SetCursorShown(bool on);
    bool IsCursorShown() const { return fCursorShown; }
    void DrawSelection();
    void CountPrintPages(const Rect& pageRect, int16_t& across, int16_t& down);
    void PrintPage(CPGraphicEnv& env, const Rect& area, CPPrintPage* page);

private:
    void TrackColumn(Point where, uint16_t modifiers);
    // The columns shown, from left up to right (excluded).
    void GetVisibleColumns(int16_t& left, int16_t& right) const;

    QLMCompte& fCompte;
    QLMCompteTresor& fTresor;
    bool fCursorShown = false;
    uint32_t fCursorTime = 0;
    int16_t fAnchor = 0;
};
