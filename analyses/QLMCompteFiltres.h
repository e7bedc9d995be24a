// The filters table of an account: for each filter of one filter sheet, the
// amount of the operations (and searched sub-operations) its mask selects,
// month by month, from the account's totals engine.
//
// The sheets ('FLTS') order the filters ('FLTR') under them; sheet 0, "Feuille
// de base", holds the filters under no sheet and can neither be renamed nor
// deleted. The module shows one sheet at a time and carries the commands
// that manage sheets and filters. The Total and Cumul rows are sums of
// filters that may overlap: they have no detail, and the module says so
// through ShowAlert, which a display may turn into a text of its own.
#pragma once

#include "analyses/QLMCompteAnalyse.h"
#include "core/CPPString.h"
#include "records/QLMCompteListPrefsRecords.h"

class QLMCompteFiltres;
class QLMTotaux;

enum : CPCommandID {
    kFiltresSheetPopUpCommand = 3600,
    kFiltresAddCommand = 3601,
    kFiltresEditCommand = 3602,
    kFiltresDuplicateCommand = 3603,
    kFiltresRenameCommand = 3604,
    kFiltresDuplicateToSheetCommand = 3605,
    kFiltresMoveToSheetCommand = 3606,
    kFiltresActionsPopUpCommand = 3607,
    kFiltresNewSheetCommand = 3608,
    kFiltresRenameSheetCommand = 3609,
    kFiltresDeleteSheetCommand = 3610,
    kFiltresAllocationSheetCommand = 3611,
    kFiltresDeleteCommand = 3612,
    kFiltresUpCommand = 3613,
    kFiltresDownCommand = 3614,
    kFiltresCategorySheetCommand = 3615,
};

// 'FILT' 1 (data: the sheet id): the module shows another sheet.
constexpr OSType kQLMFiltresMessage = CPFourCC("FILT");
constexpr int32_t kQLMFiltresSheetChanged = 1;

// A filter's name as shown: with bracketsFirst, a leading "[...]" is cut
// (when the name begins with "["); without, everything up to the first "]".
void QLMFiltreShownName(ConstStringPtr name, bool bracketsFirst, StringPtr out);

// The filters of the current sheet in its order, then Total and Cumul.
class QLMCompteFiltresRows : public CPSubResourceTableHeader {
public:
    QLMCompteFiltresRows(CPTable* table, CPResourceSet* sheets, CPResourceSet* filters)
        : CPSubResourceTableHeader(table, sheets, filters, true)
    {
    }
    bool HasTotal() override { return true; }
    bool HasCumul() override { return true; }
    StringPtr GetItemTitle(int16_t index, StringPtr text, bool* isExtra, RGBColor* colour) override;
};

class QLMCompteFiltresTable : public QLMCompteAnalyseTable {
public:
    explicit QLMCompteFiltresTable(QLMCompteFiltres& module);
    ~QLMCompteFiltresTable() override;

    // The Total and Cumul rows are refused through the module's alert.
    CPCellViewer* GetCellViewer(int16_t line, int16_t column, int16_t k, bool edit) override;
    void ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t subCode, void* data) override;

protected:
    void LoadRow(ResID id, uint16_t firstMonth, uint16_t firstYear, uint16_t lastMonth, uint16_t lastYear,
                 Slot& out) override;
    DeviseCode GetAmountsCurrency() const override;
    // To the group's amount decimals.
    double Round(double value) const override;
    QLMDetailFilter* MakeFilter(const Request& request) override;
    bool IsTotalsSource(CPBroadcaster* broadcaster) const override;
    bool RefreshesOn(int32_t totalsCode) const override
    {
        return totalsCode == kTotoRecomputed || totalsCode == kTotoCompteLoaded || totalsCode == kTotoFiltreChanged;
    }

private:
    QLMCompteFiltres& fFiltres;
    QLMTotaux* fTotaux;
};

class QLMCompteFiltres : public QLMCompteAnalyse {
public:
    static constexpr int16_t kModuleId = 1009;
    // The sheets pop-up: three sheet commands and a separator, then the base sheet and the sheets.
    static constexpr int16_t kBaseSheetItem = 5;

    // Raises when the account has no filters or no sheets.
    QLMCompteFiltres(QLMCompte& compte, bool registered);
    ~QLMCompteFiltres() override;

    OSType GetElementCode() const override { return CPFourCC("eFil"); }
    // Listens to the sheets, fills the pop-up and shows the remembered sheet.
    void Open(CPWindow* window) override;
    bool GetCommandStatus(CPCommandID command, bool& enabled, bool& marked) override;
    bool DoCommand(CPCommandID command) override;
    void ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t subCode, void* data) override;
    // The window's title and the sheet's name.
    void GetPrintTitle(StringPtr out) const override;

    QLMCompteFiltresPrefs GetPrefs() const;
    CPResourceSet& GetFiltersSet() const { return *fFilters; }
    CPResourceSet& GetSheetsSet() const { return *fSheets; }

    // The sheet shown (0 the base sheet) and its name.
    ResID GetSheet() const { return fSheet; }
    const CPPString& GetSheetName() const { return fSheetName; }
    // The remembered sheet when it still exists, else 0.
    ResID GetSavedSheet() const;
    void SetSavedSheet(ResID id);
    // Any id that names no sheet shows the base sheet.
    virtual void SelectSheet(ResID id);

    // The filters of the sheet shown, 1-based.
    int16_t CountSheetFilters() const;
    ResID GetSheetFilterAt(int16_t position) const;
    // The first selected row's filter (column, transposed); 0 for none.
    ResID GetSelectedFilter() const;

    // The display's controls; null without.
    virtual CPMenuButton* GetSheetPopUp() { return nullptr; }
    virtual CPMenuButton* GetFilterPopUp() { return nullptr; }
    // The sheet of a pop-up item, and the item of a sheet.
    ResID GetPopUpSheet() const;
    void SetPopUpSheet(ResID id);
    void RebuildSheetPopUp();
    // Hook: the sheets set changed (after the pop-up followed).
    virtual void SheetsChanged() {}

    CPTable& GetAnalyseTable() override { return fTable; }
    CPTableHeader& GetAnalyseColumns() override { return fColumns; }
    CPTableTopLeft& GetAnalyseTopLeft() override { return fTopLeft; }
    CPTableHeader& GetAnalyseRows() override { return fRows; }

protected:
    bool GetTarget(Target&) const override { return false; }
    int16_t GetTitleItem() const override { return 11; }
    int16_t GetSettingsPage() const override { return 0; }
    void StoreSettings() override;

private:
    // The account's table of filters (registered and not replaced since).
    bool IsCurrentTable() const;
    // The settings written at once, while current, so that the next table reads them.
    void KeepSettings();
    bool DoOwnCommand(CPCommandID command);
    // A sheet name asked until it is valid; false when cancelled.
    bool AskSheetName(int16_t prompt, ResID current, StringPtr name);
    ResID AddSheet(StringPtr name);
    void AddFilter();
    void DuplicateFilter(ResID id);
    void CopyOrMoveToSheet(ResID id, bool move);
    void DeleteSheet();
    void DeleteFilter(ResID id);
    void MoveFilter(ResID id, int16_t by);
    // A sheet following one allocation (byAllocation) or one category.
    void FollowResource(bool byAllocation);
    // A filter stored with its mask under name (made unique), last in the sheet; 0 when refused.
    ResID StoreFilter(ResID id, StringPtr name, const QLMSelectionMask& mask, ResID sheet);
    void PlaceAfter(ResID id, ResID previous);
    bool ChooseSheet(ResID& out);
    void SelectRow(int16_t position);
    void SheetPopUpChosen();

    CPResourceSet* fFilters;
    CPResourceSet* fSheets;
    CPPString fSheetName;
    ResID fSheet = 0;
    ResID fSavedSheet = 0;
    bool fListening = false;
    QLMCompteFiltresTable fTable;
    QLMCompteAnalyseTopLeft fTopLeft;
    QLMCompteAnalyseColumns fColumns;
    QLMCompteFiltresRows fRows;
};
