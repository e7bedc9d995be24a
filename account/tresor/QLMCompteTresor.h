// The treasury module of an account: the bank, real and final balances day
// by day as the account totals keep them, and a simulated balance, a copy of
// the final one to which the simulation items add their future flows. It
// keeps the display settings (period, zooms, grid, curves shown), works out
// the curve's scale, keeps the selected date or range of the curve view and
// answers the period, zoom and simulation commands. Its views listen to its
// 'TRES' messages.
//
// A simulation item is one of the account's automatic operations, one of its
// category targets or one of the user's simulations; its on/off choice lasts
// in the account's simulation set ('SIMU'). While an item is on, its flows
// over the simulation period (1825 days from the loading) are in the
// simulated cumulation; the items follow the changes of the three sets.
#pragma once

#include "account/QLMCompteModule.h"
#include "account/QLMTotaux.h"
#include "account/TresorCumul.h"
#include "account/tresor/QLMTresorChartPainter.h"
#include "core/CPBroadcastArray.h"
#include "core/CPPeriod.h"
#include "records/OperationAutoRecords.h"
#include "records/QLMCompteListPrefsRecords.h"

class CPMenuButton;
class QLMCompteTresorHeaderView;
class QLMCompteTresorFillerView;
class QLMCompteTresorRuleView;
class QLMCompteTresorScrollView;
class QLMCompteTresorViewDivider;
class QLMCompteTresorSimuHeader;
class QLMCompteTresorView;
class CPListView;

// One line of the simulation list.
struct TresorSimuDataItem {
    enum : uint8_t { kSimulation = 0, kAuto = 1, kCategorie = 2 };
    uint8_t kind = kSimulation;
    uint8_t enabled = 0;
    ResID simulationId = 0;    // its record in the simulation set, 0 when none yet
    Simulation simulation{};   // kind 0
    ResID recordId = 0;        // kind 1 the automatic operation, kind 2 the category
    OperationAuto autoRecord{}; // kind 1
    double monthly = 0.0;      // kind 2: the category's target
    uint8_t unit = 4;          // kind 2: the step unit
};

class QLMCompteTresor : public QLMCompteModule {
public:
    static constexpr int16_t kModuleId = 1005;
    static constexpr int16_t kMaxHorizontalZoom = 40;
    static constexpr int16_t kMinVerticalZoom = -10;
    static constexpr int32_t kSimulationSeconds = 157680000; // 1825 days

    // register: the module is the account's treasury module.
    QLMCompteTresor(QLMCompte& compte, bool registered);
    ~QLMCompteTresor() override;

    // --- Overrides of the module bases
    void SetOperationStates(bool planned, bool committed, bool cleared) override;
    bool IsPlannedShown() const override { return fPrefs.Get(QLMCompteTresorPrefs::showPrevu) != 0; }
    bool IsCommittedShown() const override { return fPrefs.Get(QLMCompteTresorPrefs::showEngage) != 0; }
    bool IsClearedShown() const override { return fPrefs.Get(QLMCompteTresorPrefs::showPointe) != 0; }
    void SetCurrency(DeviseCode code) override;
    DeviseCode GetCurrency() const override;
    bool GetCommandStatus(CPCommandID command, bool& enabled, bool& marked) override;
    bool DoCommand(CPCommandID command) override;
    OSType GetElementCode() const override { return CPFourCC("eTre"); }
    void ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t subCode, void* data) override;
    void OperationAdded(uint32_t id, const Operation& op) override;
    void OperationChanged(uint32_t id, const Operation& previous, const Operation& op) override;
    void OperationDeleted(uint32_t id, const Operation& op) override;

    // --- The module
    virtual void OpenTresor(CPWindow* window);
    virtual void CloseTresor();
    virtual void PeriodChanged() {}
    // The scale from the zooms and the balances; at the least zooms the curve fills
    // its scroller, the zooms multiplying that size.
    virtual void UpdateLayout();
    // The scroller was resized: the curve fits it again, on the same dates.
    void PaneResized();
    virtual void BroadcastSelection();
    // True with a range (first the earlier date); last 0 without.
    virtual bool GetSelectionDates(CPDate& first, CPDate& last) const;
    virtual void SetSelectionDates(CPDate first, CPDate last);
    virtual void ShowSimulations(bool on);
    // The display's pop-ups; null when it has none.
    virtual CPMenuButton* GetCurrencyPopup() { return nullptr; }
    virtual CPMenuButton* GetDetailPopup() { return nullptr; }
    virtual CPMenuButton* GetAdjustPopup() { return nullptr; }
    virtual DeviseCode GetCurrencyFromPopup();
    virtual void UpdateCurrencyPopup(DeviseCode code);
    virtual void OpenDetail(bool atOneDate);
    // The detail of those states between the dates (last 0: the first date alone); a window of its own.
    virtual void OpenDetailOf(int16_t states, CPDate first, CPDate last);
    virtual void AdjustDatesPointage();
    virtual void AdjustOpPrevues();
    // Key codes 28 left, 29 right, 30 up, 31 down; 0x100 the command key.
    virtual bool HandleKey(int16_t key, uint16_t modifiers);
    void GetPageCount(const Rect& pageRect, int16_t& across, int16_t& down, bool& acrossFirst) override;
    void DrawPage(CPPrintDoc* doc, CPPrintPage* page, CPGraphicEnv* env, const Rect& pageRect) override;

    bool AreSimulationsShown() const { return fPrefs.Get(QLMCompteTresorPrefs::showSimulation) != 0; }
    bool IsGridShown() const { return fPrefs.Get(QLMCompteTresorPrefs::showGrid) != 0; }
    void SetGridShown(bool on);
    const CPMonthPeriod& GetPeriod() const { return fPeriod; }
    TresorCumul& GetSimulationCumul() { return fSimulated; }
    void GetCurveScale(QLMTresorCurveScale& out) const { out = fScale; }
    // The curve's columns as drawn: a day's column is the last pixel of that day
    // from the period's first, a column shows the day it ends, and the curve is
    // its days times the pixels a day (the zoom, or more to fill the scroller).
    double GetDayWidth() const;
    int16_t ColumnOfDate(CPDate date) const;
    CPDate DateOfColumn(int32_t column) const;
    int16_t GetCurveWidth() const { return ColumnOfDate(DrawnScale().end); }
    const QLMTresorCurveRequest& GetCurveRequest() const { return fRequest; }
    const QLMCompteTresorPrefs& GetPrefs() const { return fPrefs; }
    QLMTotaux* GetTotaux() const;
    void SetListFont(int16_t font);
    void SetListFontByName(ConstStringPtr name);
    void SetListFontSize(int16_t size);
    int16_t GetListFont() const { return fListFont; }
    int16_t GetListFontSize() const { return fListFontSize; }
    void GetSortKeys(int16_t& primary, bool& primaryAscending, int16_t& secondary, bool& secondaryAscending) const;
    void SetSortKeys(int16_t primary, bool primaryAscending, int16_t secondary, bool secondaryAscending);
    QLMCompteTresorSimuHeader& GetSimuHeader() { return *fSimuHeader; }
    // The day the module takes as today (the current date unless set).
    CPDate GetToday() const;
    void SetToday(CPDate today) { fToday = today; }

    // --- Period commands
    void AskPeriodStart();
    void AskMonthCount();
    void SetMonthCount(int32_t count);
    void StepPeriod(bool forward);
    // The selected date one day back or forward; false when refused.
    bool MoveSelection(int32_t days);
    // Whether the user chose the selection (a click, a drag, a day step):
    // the day taken at opening is only where the cursor starts.
    bool IsSelectionChosen() const { return fSelectionChosen; }
    void SetSelectionChosen(bool chosen) { fSelectionChosen = chosen; }

    // --- Views record themselves here when built and clear it when destroyed.
    void SetHeaderView(QLMCompteTresorHeaderView* view) { fHeaderView = view; }
    QLMCompteTresorHeaderView* GetHeaderView() const { return fHeaderView; }
    void SetRuleView(QLMCompteTresorRuleView* view) { fRuleView = view; }
    QLMCompteTresorRuleView* GetRuleView() const { return fRuleView; }
    void SetCurveView(QLMCompteTresorView* view) { fCurveView = view; }
    QLMCompteTresorView* GetCurveView() const { return fCurveView; }
    void SetScrollView(QLMCompteTresorScrollView* view) { fScrollView = view; }
    QLMCompteTresorScrollView* GetScrollView() const { return fScrollView; }
    void SetFillerView(QLMCompteTresorFillerView* view) { fFillerView = view; }
    QLMCompteTresorFillerView* GetFillerView() const { return fFillerView; }
    void SetDivider(QLMCompteTresorViewDivider* divider) { fDivider = divider; }
    QLMCompteTresorViewDivider* GetDivider() const { return fDivider; }
    void SetSimuList(CPListView* list) { fSimuList = list; }
    CPListView* GetSimuList() const { return fSimuList; }
    // The selected lines of the simulation list (1-based); the list view gives them.
    virtual void GetSelectedItems(std::vector<uint32_t>& out) const;
    void SetSelectedItems(std::vector<uint32_t> lines) { fSelectedItems = std::move(lines); }

    // --- Simulation items
    CPBroadcastArray_T<TresorSimuDataItem>& GetItems() { return fItems; }
    // A copy of the item at that 1-based position.
    TresorSimuDataItem Item(uint32_t position) const;
    bool AreItemsLoaded() const { return fItemsLoaded; }
    const CPPeriod& GetSimulationPeriod() const { return fSimulationPeriod; }
    void LoadSimulationItems();
    void ApplyItem(const TresorSimuDataItem& item, bool add);
    // The operation of one occurrence; false (amount 0, alert shown) when the formula fails.
    bool ComputeSimulationOperation(const Simulation& simulation, Operation& out, uint8_t state);
    uint32_t AddAutoItem(ResID id, const OperationAuto& record, bool on);
    uint32_t AddCategoryItem(ResID id, const Categorie& record, bool on);
    uint32_t RecordInserted(ResID id, const Simulation& record);
    void RecordAdded(uint8_t kind, ResID id, bool on);
    void RecordChanged(uint8_t kind, ResID id);
    void RemoveOrphanItems();
    bool FindItem(uint8_t kind, ResID id, uint32_t& outPosition) const;
    void SetItemEnabled(uint32_t position, bool on);
    void StoreItemState(TresorSimuDataItem& item);
    void DeleteSelectedItems();
    void NewSimulation();

    // The texts of the simulation list's cells and its order.
    void GetCellText(const TresorSimuDataItem& item, int16_t column, StringPtr out);
    int32_t CompareItems(const TresorSimuDataItem& a, const TresorSimuDataItem& b, int16_t column);
    void SortItems();

private:
    // Widens the scale to the scroller's room; true when that changed the scale.
    bool FitScaleToPane();
    // The scale with the zoom and the period standing in for a layout not made yet.
    QLMTresorCurveScale DrawnScale() const;
    void ZoomHorizontally(int16_t delta);
    void ZoomVertically(int16_t delta);
    void ApplyPeriodChange();
    void SelectDate(CPDate date);
    CPDate GetSelectedDate() const;
    void ReadItemRecord(TresorSimuDataItem& item);
    bool ItemRecordExists(const TresorSimuDataItem& item);
    void AddFlow(const Operation& op, bool add);
    void AddFlow(CPDate date, double amount, bool add);

    bool fRegistered;
    QLMCompteTresorPrefs fPrefs;
    CPMonthPeriod fPeriod;
    CPBroadcastArray_T<TresorSimuDataItem> fItems;
    TresorCumul fSimulated;
    CPPeriod fSimulationPeriod;
    bool fItemsLoaded = false;
    bool fSimulationsShown = true;
    int16_t fSortPrimary = 2, fSortSecondary = 3;
    bool fSortPrimaryAscending = true, fSortSecondaryAscending = true;
    QLMTresorCurveRequest fRequest;
    QLMTresorCurveScale fScale;
    double fDayWidth = 0;
    std::unique_ptr<QLMCompteTresorSimuHeader> fSimuHeader;
    int16_t fListFont = 0;
    int16_t fListFontSize = 12;
    CPDate fToday = 0;
    // Without a curve view the selection is kept here, in the view's columns.
    int16_t fColumn = 0;
    int16_t fSecondColumn = 0;
    bool fSelectionChosen = false;
    std::vector<uint32_t> fSelectedItems;
    QLMCompteTresorHeaderView* fHeaderView = nullptr;
    QLMCompteTresorRuleView* fRuleView = nullptr;
    QLMCompteTresorView* fCurveView = nullptr;
    QLMCompteTresorScrollView* fScrollView = nullptr;
    QLMCompteTresorFillerView* fFillerView = nullptr;
    QLMCompteTresorViewDivider* fDivider = nullptr;
    CPListView* fSimuList = nullptr;
};
