// The group's filters table ("Filtres globaux"): for each filter of one
// filter sheet, the operations of the accounts the group filters (kind 6)
// that its mask selects, month by month, from the group's totals, rounded to
// the group's analysis decimals and shown in the module's display currency.
// The module manages the sheets and their filters, and builds a sheet that
// follows one allocation or one category through every account of the group.
// The Total and Cumul rows sum filters that may overlap: they have no detail,
// and the module says so through ShowAlert, which a display may show itself.
#pragma once

#include "analyses/QLMCompteFiltres.h"
#include "analyses/QLMUserAnalyse.h"
#include "records/QLMCompteListPrefsRecords.h"

class QLMUserFiltres;
class QLMUserTotaux;

class QLMUserFiltresTable : public QLMAnalyseTable {
public:
    explicit QLMUserFiltresTable(QLMUserFiltres& module);
    ~QLMUserFiltresTable() override;

    // The Total and Cumul rows are refused through the module's alert.
    CPCellViewer* GetCellViewer(int16_t line, int16_t column, int16_t k, bool edit) override;
    void ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t subCode, void* data) override;

protected:
    void LoadRow(ResID id, uint16_t firstMonth, uint16_t firstYear, uint16_t lastMonth, uint16_t lastYear,
                 Slot& out) override;
    DeviseCode GetAmountsCurrency() const override;
    double Round(double value) const override;
    QLMDetailFilter* MakeFilter(const Request& request) override;
    bool IsTotalsSource(CPBroadcaster* broadcaster) const override;
    bool RefreshesOn(int32_t totalsCode) const override
    {
        return totalsCode == kTotoRecomputed || totalsCode == kTotoCompteLoaded || totalsCode == kTotoFiltreChanged;
    }

private:
    QLMUserFiltres& fFiltres;
    QLMUserTotaux* fTotaux;
};

class QLMUserFiltres : public QLMUserAnalyse {
public:
    static constexpr int16_t kModuleId = 1013;
    static constexpr uint8_t kModuleKind = 6;
    static constexpr int16_t kBaseSheetItem = QLMCompteFiltres::kBaseSheetItem;

    // Raises when the group has no filters or no sheets.
    QLMUserFiltres(QLMUserPreferences& group, bool registered);
    ~QLMUserFiltres() override;

    OSType GetElementCode() const override { return CPFourCC("eFil"); }
    // Listens to the sheets, fills the pop-up and shows the remembered sheet.
    void OpenFiltersWindow(CPWindow* window);
    bool GetCommandStatus(CPCommandID command, bool& enabled, bool& marked) override;
    bool DoCommand(CPCommandID command) override;
    void ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t subCode, void* data) override;

    QLMCompteFiltresPrefs GetPrefs() const;
    CPResourceSet& GetFiltersSet() const { return *fFilters; }
    CPResourceSet& GetSheetsSet() const { return *fSheets; }

    // The sheet shown (0 the base sheet) and its name.
    ResID GetSheet() const { return fSheet; }
    const CPPString& GetSheetName() const { return fSheetName; }
    // The remembered sheet when it still exists, else 0.
    ResID GetCurrentSheet() const;
    void SetStoredSheet(ResID id);
    // Any id that names no sheet shows the base sheet.
    virtual void SelectSheet(ResID id);

    // The filters of the sheet shown, 1-based.
    int16_t CountSheetFilters() const;
    ResID GetSheetFilterAt(int16_t position) const;
    // The first selected row's filter (column, transposed); 0 for none.
    ResID GetSelectedFilter() const;

    // The display's controls; null without.
    virtual CPMenuButton* GetSheetsPopUp() { return nullptr; }
    virtual CPMenuButton* GetFilterMenu() { return nullptr; }
    void RebuildSheetsPopUp();
    // The sheet of the records used with a chosen allocation (byAllocation)
    // or category, its name asked; 0 when cancelled or none was used.
    ResID MakeFollowingSheet(bool byAllocation, ResID chosen);
    // Hook: the sheets set changed (after the pop-up followed).
    virtual void SheetsChanged() {}

    CPTable& GetAnalyseTable() override { return fTable; }
    CPTableHeader& GetAnalyseColumns() override { return fColumns; }
    CPTableTopLeft& GetAnalyseTopLeft() override { return fTopLeft; }
    CPTableHeader& GetAnalyseRows() override { return fRows; }

protected:
    int16_t GetTitleItem() const override { return 63; }
    bool HasVatChoice() const override { return false; }
    void StoreSettings() override;

private:
    bool DoOwnCommand(CPCommandID command);
    ResID GetPopUpSheet() const;
    void SetPopUpSheet(ResID id);
    void SheetPopUpChosen();
    // A sheet name asked until it is new and not empty; false when cancelled.
    bool AskSheetName(int16_t prompt, StringPtr name);
    ResID AddSheet(StringPtr name);
    void AddFilter();
    void DuplicateFilter(ResID id);
    bool ChooseSheet(ResID& out);
    void CopyOrMoveToSheet(ResID id, bool move);
    void DeleteSheet();
    void DeleteFilter(ResID id);
    void MoveFilter(ResID id, int16_t by);
    void SelectRow(int16_t position);
    // A sheet following one allocation (byAllocation) or one category of the group.
    void FollowResource(bool byAllocation);
    // A filter stored with its mask under name (made unique), last in the sheet; 0 when refused.
    ResID StoreFilter(ResID id, StringPtr name, const QLMSelectionMask& mask, ResID sheet);

    CPResourceSet* fFilters;
    CPResourceSet* fSheets;
    CPPString fSheetName;
    ResID fSheet = 0;
    ResID fStoredSheet = 0;
    bool fListening = false;
    QLMUserFiltresTable fTable;
    CPTableTopLeft fTopLeft;
    QLMAnalyseColumns fColumns;
    QLMCompteFiltresRows fRows;
};

// The group's records other resources were used with beside one of its
// allocations (byAllocation: the categories) or categories (the
// allocations), in every account of the group, in order of first use; none
// is 0. Accounts not open are opened.
std::vector<ResID> QLMUserResourcesUsedWith(QLMUserPreferences& group, bool byAllocation, ResID chosen);
