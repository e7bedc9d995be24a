// The treasury of the whole group: the bank, real and final balances of the
// accounts marked for treasury, as the group totals cumulate them in the main
// currency, over a run of months. The module keeps the display settings
// (the account treasury's record, kept in the group), works out the chart's
// scale through the totals, keeps the selected day or range of days, answers
// the period, zoom and grid commands and keys, and prints the chart with its
// rule. Its views (group/QLMUserTresorViews) record themselves here and
// listen to its 'TRES' messages.
#pragma once

#include "account/QLMTotaux.h"
#include "account/tresor/QLMTresorChartPainter.h"
#include "core/CPPeriod.h"
#include "group/QLMUserModule.h"
#include "records/QLMCompteListPrefsRecords.h"

class CPMenuButton;
class QLMUserTresorHeaderView;
class QLMUserTresorRuleView;
class QLMUserTresorScrollView;
class QLMUserTresorView;
class QLMUserTotaux;

class QLMUserTresor : public QLMUserModule {
public:
    static constexpr uint8_t kKind = 4;
    static constexpr int16_t kModuleId = 1016;
    static constexpr int16_t kMaxHorizontalZoom = 40;

    // isMain: the group's treasury module, whose settings the group keeps.
    QLMUserTresor(QLMUserPreferences& group, bool isMain);
    ~QLMUserTresor() override;

    // --- Overrides of the module bases
    void SetOperationStates(bool planned, bool committed, bool cleared) override;
    bool IsPlannedShown() const override { return fPrefs.Get(QLMCompteTresorPrefs::showPrevu) != 0; }
    bool IsCommittedShown() const override { return fPrefs.Get(QLMCompteTresorPrefs::showEngage) != 0; }
    bool IsClearedShown() const override { return fPrefs.Get(QLMCompteTresorPrefs::showPointe) != 0; }
    void SetCurrency(DeviseCode code) override;
    DeviseCode GetCurrency() const override { return fPrefs.Get(QLMCompteTresorPrefs::devise); }
    bool GetCommandStatus(CPCommandID command, bool& enabled, bool& marked) override;
    bool DoCommand(CPCommandID command) override;
    OSType GetElementCode() const override { return CPFourCC("eTre"); }
    void GetPageCount(const Rect& pageRect, int16_t& across, int16_t& down, bool& acrossFirst) override;
    void DrawPage(CPPrintDoc* doc, CPPrintPage* page, CPGraphicEnv* env, const Rect& pageRect) override;

    // --- The module
    // Opens in the window (none: its own, titled "^1 (Trésorerie globale)"),
    // computes the chart and selects today.
    virtual void Show(CPWindow* window);
    void SetShowGrid(bool on);
    bool GetShowGrid() const { return fPrefs.Get(QLMCompteTresorPrefs::showGrid) != 0; }
    // Empty here; the display fills it.
    virtual void PeriodHook() {}
    virtual void RecomputeChart();
    virtual void NotifySelection();
    // True with a range (from ≤ to); to 0 without.
    virtual bool GetSelectionDates(CPDate& from, CPDate& to) const;
    // to 0: a single day; from 0: the first column.
    virtual void SetSelectionDates(CPDate from, CPDate to);
    // The display's currency pop-up; null without one.
    virtual CPMenuButton* GetCurrencyPopUp() { return nullptr; }
    virtual DeviseCode GetSelectedCurrency();
    virtual void UpdateCurrencyPopUp(DeviseCode code);
    // The operations up to the selected day (upToDate or no range), else those of the range.
    virtual void OpenDetail(bool upToDate);
    // first 0: every operation up to last; here in a detail window of its own.
    virtual void OpenDetailOf(int16_t states, CPDate first, CPDate last);
    // Key codes 28 left, 29 right, 30 up, 31 down; 0x100 the command key.
    virtual bool HandleKey(int16_t key, uint16_t modifiers);

    const CPMonthPeriod& GetPeriod() const { return fPeriod; }
    const QLMCompteTresorPrefs& GetPrefs() const { return fPrefs; }
    const QLMTresorCurveScale& GetScale() const { return fScale; }
    // The chart's and the rule's scroll steps: one day across, one axis step up and down.
    void GetScrollSteps(int16_t& h, int16_t& v) const;
    QLMUserTotaux* GetTotaux() const;
    // The shared drawing on the chart's scale, converting into the display currency.
    QLMTresorChartPainter MakePainter() const;
    // The display currency is another than the main one.
    bool ConvertsForDisplay() const;
    // The day taken as today (the current date unless set, for tests).
    CPDate GetToday() const;
    void SetToday(CPDate today) { fToday = today; }
    // The user chose the selection (click, drag, day step), not the opening.
    bool IsSelectionChosen() const { return fSelectionChosen; }
    void SetSelectionChosen(bool chosen) { fSelectionChosen = chosen; }
    // The selected column and the range's other end (0: none), in chart pixels.
    int16_t GetSelectedColumn() const { return fColumn; }
    int16_t GetAnchorColumn() const { return fAnchorColumn; }
    void SetSelectedColumns(int16_t column, int16_t anchor);

    // --- Views record themselves here when built and clear it when destroyed.
    void SetHeaderView(QLMUserTresorHeaderView* view) { fHeaderView = view; }
    QLMUserTresorHeaderView* GetHeaderView() const { return fHeaderView; }
    void SetRuleView(QLMUserTresorRuleView* view) { fRuleView = view; }
    QLMUserTresorRuleView* GetRuleView() const { return fRuleView; }
    void SetChartView(QLMUserTresorView* view) { fChartView = view; }
    QLMUserTresorView* GetChartView() const { return fChartView; }
    void SetScrollView(QLMUserTresorScrollView* view) { fScrollView = view; }
    QLMUserTresorScrollView* GetScrollView() const { return fScrollView; }

private:
    void ZoomHorizontally(int16_t delta);
    void EnlargeVertically();
    void ReduceVertically();
    CPDate GetSelectedDate() const;
    void SelectDate(CPDate date);
    bool MoveSelection(int32_t days);
    void ApplyPeriodChange();

    bool fIsMain;
    QLMCompteTresorPrefs fPrefs;
    CPMonthPeriod fPeriod;
    QLMTresorCurveRequest fRequest;
    QLMTresorCurveScale fScale;
    CPDate fToday = 0;
    int16_t fColumn = 0;
    int16_t fAnchorColumn = 0;
    bool fSelectionChosen = false;
    QLMUserTresorHeaderView* fHeaderView = nullptr;
    QLMUserTresorRuleView* fRuleView = nullptr;
    QLMUserTresorView* fChartView = nullptr;
    QLMUserTresorScrollView* fScrollView = nullptr;
};
