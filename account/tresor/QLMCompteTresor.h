// The treasury module of an account: the bank, real and final balances day
// by day as the account totals keep them, and a simulated balance, a copy of
// the final one to which the simulation items add their future flows. The
// curve, its settings, scale, selection, commands and views are the ones the
// group's treasury shares (QLMTresorCurve); the module adds the simulations,
// the adjustments of the account's operations and the detail of its dates.
// Its views listen to its 'TRES' messages.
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
#include "account/tresor/QLMTresorCurve.h"
#include "core/CPBroadcastArray.h"
#include "core/CPPeriod.h"
#include "records/OperationAutoRecords.h"
#include "records/QLMCompteListPrefsRecords.h"

class CPMenuButton;
class QLMCompteTresorFillerView;
class QLMCompteTresorViewDivider;
class QLMCompteTresorSimuHeader;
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

class QLMCompteTresor : public QLMCompteModule, public QLMTresorCurve {
public:
    static constexpr int16_t kModuleId = 1005;
    static constexpr int16_t kMinVerticalZoom = -10;
    static constexpr int32_t kSimulationSeconds = 157680000; // 1825 days

    // register: the module is the account's treasury module.
    QLMCompteTresor(QLMCompte& compte, bool registered);
    ~QLMCompteTresor() override;

    // The curve's keys beside the command handler's events.
    using QLMCompteModule::HandleKey;
    using QLMTresorCurve::HandleKey;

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
    void GetPageCount(const Rect& pageRect, int16_t& across, int16_t& down, bool& acrossFirst) override;
    void DrawPage(CPPrintDoc* doc, CPPrintPage* page, CPGraphicEnv* env, const Rect& pageRect) override;

    // --- The curve's owner
    QLMTotaux* GetCurveTotaux() const override { return GetTotaux(); }
    const QLMCompteGroup* GetCurveGroup() const override;
    DeviseCode GetAmountsCurrency() const override;
    // Half a pixel a thousand a zoom step, and below 1 the inverse of 2 less the zoom.
    double VerticalScaleOfZoom(int16_t zoom) const override;
    int16_t ReducedVerticalZoom(int16_t zoom) const override;
    bool CanReduceVertically(int16_t zoom) const override { return zoom >= kMinVerticalZoom + 1; }
    // The simulated balance while the simulations are shown.
    TresorCumul* GetExtraCumul() override;
    void GetCurveTitle(StringPtr out) const override;

    // --- The module
    virtual void OpenTresor(CPWindow* window);
    virtual void CloseTresor();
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

    bool AreSimulationsShown() const { return fPrefs.Get(QLMCompteTresorPrefs::showSimulation) != 0; }
    TresorCumul& GetSimulationCumul() { return fSimulated; }
    QLMTotaux* GetTotaux() const;
    void SetListFont(int16_t font);
    void SetListFontByName(ConstStringPtr name);
    void SetListFontSize(int16_t size);
    int16_t GetListFont() const { return fListFont; }
    int16_t GetListFontSize() const { return fListFontSize; }
    void GetSortKeys(int16_t& primary, bool& primaryAscending, int16_t& secondary, bool& secondaryAscending) const;
    void SetSortKeys(int16_t primary, bool primaryAscending, int16_t secondary, bool secondaryAscending);
    QLMCompteTresorSimuHeader& GetSimuHeader() { return *fSimuHeader; }

    // --- Views record themselves here when built and clear it when destroyed.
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
    void ReadItemRecord(TresorSimuDataItem& item);
    bool ItemRecordExists(const TresorSimuDataItem& item);
    void AddFlow(const Operation& op, bool add);
    void AddFlow(CPDate date, double amount, bool add);

    bool fRegistered;
    CPBroadcastArray_T<TresorSimuDataItem> fItems;
    TresorCumul fSimulated;
    CPPeriod fSimulationPeriod;
    bool fItemsLoaded = false;
    bool fSimulationsShown = true;
    int16_t fSortPrimary = 2, fSortSecondary = 3;
    bool fSortPrimaryAscending = true, fSortSecondaryAscending = true;
    std::unique_ptr<QLMCompteTresorSimuHeader> fSimuHeader;
    int16_t fListFont = 0;
    int16_t fListFontSize = 12;
    std::vector<uint32_t> fSelectedItems;
    QLMCompteTresorFillerView* fFillerView = nullptr;
    QLMCompteTresorViewDivider* fDivider = nullptr;
    CPListView* fSimuList = nullptr;
};
