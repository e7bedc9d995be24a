// What the treasury curves of an account and of the group share: the display
// settings (the treasury record, kept by the owner), the period, the scale
// the totals work out for the balances shown, widened so that at the least
// zooms the curve fills its scroller (the zooms multiplying that size), the
// curve's columns as drawn, the selected day or range, the zoom, grid, day
// and period commands and keys, the views that record themselves, and the
// printed curve with its rule.
//
// The core is mixed into the owner's module, which broadcasts the views'
// 'TRES' messages and answers for what differs: the totals that hold the
// balances, the group whose colours and number format the curve takes, the
// currency of the amounts, the scale of a vertical zoom and its range, and
// an extra cumulation drawn first (an account's simulated balance).
#pragma once

#include "account/QLMTotaux.h"
#include "account/tresor/QLMTresorChartPainter.h"
#include "core/CPCommandHandler.h"
#include "core/CPPeriod.h"
#include "records/CPKeptRecord_T.h"
#include "records/QLMCompteListPrefsRecords.h"

class QLMModule;
class QLMTresorHeaderView;
class QLMTresorRuleView;
class QLMTresorScrollView;
class QLMTresorView;
struct CPPrintPage;

enum : CPCommandID {
    kTresorDetailCommand = 1050,
    kTresorGridCommand = 3300,
    kTresorDayBackCommand = 3301,
    kTresorDayForwardCommand = 3302,
    kTresorWidenCommand = 3303,
    kTresorNarrowCommand = 3304,
    kTresorEnlargeCommand = 3305,
    kTresorReduceCommand = 3306,
};

class QLMTresorCurve {
public:
    static constexpr int16_t kMaxHorizontalZoom = 40;
    // The vertical zoom at which the curve's height fills its scroller (the default one).
    static constexpr int16_t kFillingVerticalZoom = 50;

    // module: the module the core is mixed into, built before it.
    explicit QLMTresorCurve(QLMModule& module);
    virtual ~QLMTresorCurve();
    QLMTresorCurve(const QLMTresorCurve&) = delete;
    QLMTresorCurve& operator=(const QLMTresorCurve&) = delete;

    // --- What the owner gives
    virtual QLMTotaux* GetCurveTotaux() const = 0;
    // The colours, decimals and separator of the curve; null without a group.
    virtual const QLMCompteGroup* GetCurveGroup() const = 0;
    // The currency the totals' amounts are in.
    virtual DeviseCode GetAmountsCurrency() const = 0;
    // Pixels per currency unit at a vertical zoom, before the curve fills its scroller.
    virtual double VerticalScaleOfZoom(int16_t zoom) const = 0;
    // The vertical zoom a reduction gives (the same when there is none), and whether the command is offered.
    virtual int16_t ReducedVerticalZoom(int16_t zoom) const = 0;
    virtual bool CanReduceVertically(int16_t zoom) const = 0;
    // A cumulation drawn under the balances and taken into the scale (the
    // simulation); null without.
    virtual TresorCumul* GetExtraCumul() { return nullptr; }
    // The title of the printed pages.
    virtual void GetCurveTitle(StringPtr out) const = 0;

    QLMModule& GetCurveModule() const { return fModule; }
    const QLMCompteTresorPrefs& GetPrefs() const { return fPrefs; }
    const CPMonthPeriod& GetPeriod() const { return fPeriod; }
    bool IsGridShown() const { return fPrefs.Get(QLMCompteTresorPrefs::showGrid) != 0; }
    void SetGridShown(bool on);
    void GetCurveScale(QLMTresorCurveScale& out) const { out = fScale; }
    const QLMTresorCurveScale& GetScale() const { return fScale; }
    const QLMTresorCurveRequest& GetCurveRequest() const { return fRequest; }
    // The day the module takes as today (the current date unless set).
    CPDate GetToday() const;
    void SetToday(CPDate today) { fToday = today; }

    // --- The curve
    // The scale from the zooms and the balances; at the least zooms the curve fills
    // its scroller, the zooms multiplying that size.
    virtual void UpdateLayout();
    // The scroller was resized: the curve fits it again, on the same dates.
    void PaneResized();
    // Empty here; the display updates its period text.
    virtual void PeriodChanged() {}
    // The curve's columns as drawn: a day's column is the last pixel of that day
    // from the period's first, a column shows the day it ends (a whole day, at
    // 12:00), and the curve is its days times the pixels a day (the zoom, or more
    // to fill the scroller).
    double GetDayWidth() const;
    int16_t ColumnOfDate(CPDate date) const;
    CPDate DateOfColumn(int32_t column) const;
    int16_t GetCurveWidth() const { return ColumnOfDate(DrawnScale().end); }
    // The scroll bars' steps: a day across, an axis step up and down.
    void GetScrollSteps(int16_t& h, int16_t& v) const;
    // The shared drawing on the scale, in the display currency.
    QLMTresorChartPainter MakePainter() const;
    // The display currency is another than the amounts'.
    bool ConvertsForDisplay() const;

    // --- The selection: a day, or a range between two columns
    virtual void BroadcastSelection();
    // True with a range (first the earlier date); last 0 without.
    virtual bool GetSelectionDates(CPDate& first, CPDate& last) const;
    // last 0: a single day.
    virtual void SetSelectionDates(CPDate first, CPDate last);
    // A click or a drag at a column: the day there, or with extend the range from the selection's start.
    void TrackColumn(int16_t column, bool extend);
    // The selected date one day back or forward; false when refused.
    bool MoveSelection(int32_t days);
    // Whether the user chose the selection (a click, a drag, a day step):
    // the day taken at opening is only where the cursor starts.
    bool IsSelectionChosen() const { return fSelectionChosen; }
    void SetSelectionChosen(bool chosen) { fSelectionChosen = chosen; }
    // Key codes 28 left, 29 right, 30 up, 31 down; 0x100 the command key.
    virtual bool HandleKey(int16_t key, uint16_t modifiers);

    // --- Views record themselves here when built and clear it when destroyed.
    void SetHeaderView(QLMTresorHeaderView* view) { fHeaderView = view; }
    QLMTresorHeaderView* GetHeaderView() const { return fHeaderView; }
    void SetRuleView(QLMTresorRuleView* view) { fRuleView = view; }
    QLMTresorRuleView* GetRuleView() const { return fRuleView; }
    void SetCurveView(QLMTresorView* view) { fCurveView = view; }
    QLMTresorView* GetCurveView() const { return fCurveView; }
    void SetScrollView(QLMTresorScrollView* view) { fScrollView = view; }
    QLMTresorScrollView* GetScrollView() const { return fScrollView; }

protected:
    // The curve commands (grid, days, zooms and period); false for another.
    bool GetCurveCommandStatus(CPCommandID command, bool& enabled, bool& marked);
    bool DoCurveCommand(CPCommandID command);
    // The printed pages: the rule at the left of the band, the curve's pages beside it.
    void CountCurvePages(const Rect& pageRect, int16_t& across, int16_t& down, bool& acrossFirst);
    void DrawCurvePage(CPPrintPage* page, CPGraphicEnv* env, const Rect& pageRect);
    // Opening: the layout, and today selected without the user's choice.
    void OpenCurve();
    void SelectDate(CPDate date);
    CPDate GetSelectedDate() const;
    void ApplyPeriodChange();

    QLMCompteTresorPrefs fPrefs;
    CPKeptRecord_T<QLMCompteTresorPrefs> fKept; // the owner's record as the curve read it
    CPMonthPeriod fPeriod;

private:
    // Widens the scale to the scroller's room; true when that changed the scale.
    bool FitScaleToPane();
    // The scale with the zoom and the period standing in for a layout not made yet.
    QLMTresorCurveScale DrawnScale() const;
    void ZoomHorizontally(int16_t delta);
    void EnlargeVertically();
    void ReduceVertically();

    QLMModule& fModule;
    QLMTresorCurveRequest fRequest;
    QLMTresorCurveScale fScale;
    double fDayWidth = 0;
    CPDate fToday = 0;
    // The selected day (0: the first column's) and the range's other end (0: none), at 12:00.
    CPDate fDay = 0;
    CPDate fSecondDay = 0;
    bool fSelectionChosen = false;
    QLMTresorHeaderView* fHeaderView = nullptr;
    QLMTresorRuleView* fRuleView = nullptr;
    QLMTresorView* fCurveView = nullptr;
    QLMTresorScrollView* fScrollView = nullptr;
};
