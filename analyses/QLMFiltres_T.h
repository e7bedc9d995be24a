// What the filters tables of an account and of the group share: for each
// filter of one filter sheet, the amounts of what its mask selects month by
// month, from the owner's totals; the sheets pop-up; the commands that manage
// sheets and filters; and the sheet that follows one allocation or one
// category, a filter for each record used beside it.
//
// The sheets ('FLTS') order the filters ('FLTR') under them; sheet 0, "Feuille
// de base", holds the filters under no sheet and can neither be renamed nor
// deleted. The Total and Cumul rows are sums of filters that may overlap:
// they have no detail, and the module says so through ShowAlert, which a
// display may turn into a text of its own.
//
// Analyse is the owner's analysis module (QLMCompteAnalyse, QLMUserAnalyse)
// and TableBase the table it builds on; the owner gives the sets, the
// totals, the detail filters, the amounts' currency and rounding, and the
// records used beside a chosen one.
#pragma once

#include "analyses/QLMAnalyseFrame.h"
#include "core/CPPString.h"

#include <utility>
#include <vector>

class CPMenuButton;
class QLMSelectionMask;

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

// Where the account's and the group's tables part: whether a rename may keep
// the sheet's own name, and whether the selected filter is the first selected
// row that is one rather than the first selected row.
struct QLMFiltresRules {
    bool renameKeepsName = true;
    bool anySelectedRow = false;
};

template <class Filtres, class TableBase>
class QLMFiltresTable_T : public TableBase {
public:
    QLMFiltresTable_T(Filtres& module, QLMTotaux* totaux);
    ~QLMFiltresTable_T() override;

    // The Total and Cumul rows are refused through the module's alert.
    CPCellViewer* GetCellViewer(int16_t line, int16_t column, int16_t k, bool edit) override;
    void ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t subCode, void* data) override;

protected:
    using Request = typename TableBase::Request;
    using Slot = typename TableBase::Slot;
    void LoadRow(ResID id, uint16_t firstMonth, uint16_t firstYear, uint16_t lastMonth, uint16_t lastYear,
                 Slot& out) override;
    DeviseCode GetAmountsCurrency() const override { return fFiltres.GetFiltresCurrency(); }
    QLMDetailFilter* MakeFilter(const Request& request) override;
    bool IsTotalsSource(CPBroadcaster* broadcaster) const override;
    bool RefreshesOn(int32_t totalsCode) const override
    {
        return totalsCode == kTotoRecomputed || totalsCode == kTotoCompteLoaded || totalsCode == kTotoFiltreChanged;
    }

private:
    Filtres& fFiltres;
    QLMTotaux* fTotaux;
};

template <class Analyse, class TableBase>
class QLMFiltres_T : public Analyse {
public:
    using Table = QLMFiltresTable_T<QLMFiltres_T, TableBase>;
    // The sheets pop-up: three sheet commands and a separator, then the base sheet and the sheets.
    static constexpr int16_t kBaseSheetItem = 5;

    ~QLMFiltres_T() override;

    OSType GetElementCode() const override { return CPFourCC("eFil"); }
    bool GetCommandStatus(CPCommandID command, bool& enabled, bool& marked) override;
    bool DoCommand(CPCommandID command) override;
    void ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t subCode, void* data) override;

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
    // The selected row's filter (column, transposed); 0 for none.
    ResID GetSelectedFilter() const;

    // The display's controls; null without.
    virtual CPMenuButton* GetSheetPopUp() { return nullptr; }
    virtual CPMenuButton* GetFilterPopUp() { return nullptr; }
    void RebuildSheetPopUp();
    // The sheet of the records used with a chosen allocation (byAllocation)
    // or category, its name asked; 0 when cancelled or none was used.
    ResID MakeFollowingSheet(bool byAllocation, ResID chosen);
    // Hook: the sheets set changed (after the pop-up followed).
    virtual void SheetsChanged() {}

    // What the table asks of its owner.
    virtual DeviseCode GetFiltresCurrency() const = 0;
    // The detail of one filter in one month (month) or a range of months.
    virtual QLMDetailFilter* NewFiltreDetail(ResID filter, bool month, int16_t states, uint8_t sign,
                                             int16_t firstMonth, int16_t firstYear, int16_t lastMonth,
                                             int16_t lastYear) = 0;

    CPTable& GetAnalyseTable() override { return fTable; }
    CPTableHeader& GetAnalyseColumns() override { return fColumns; }
    CPTableTopLeft& GetAnalyseTopLeft() override { return fTopLeft; }
    CPTableHeader& GetAnalyseRows() override { return fRows; }

protected:
    // Raises when the owner has no filters or no sheets; args build the module base.
    template <class... Args>
    QLMFiltres_T(QLMFiltresRules rules, CPResourceSet* filters, CPResourceSet* sheets, QLMTotaux* totaux,
                 Args&&... args);

    // Listens to the sheets, fills the pop-up and shows the remembered sheet (when the window opens).
    void OpenSheets();
    void StopSheets();
    // The owner's allocations (allocations) or categories; null without.
    virtual CPResourceSet* GetFollowedSet(bool allocations) const = 0;
    // The records of the other set used beside the chosen one, in order of first use; none is 0.
    virtual std::vector<ResID> ResourcesUsedWith(bool byAllocation, ResID chosen) = 0;
    // The chosen record of a sheet that follows one (3611, 3615); false when cancelled.
    virtual bool ChooseFollowed(bool byAllocation, ConstStringPtr prompt, ResID& out) = 0;
    // Hook: after a command and a sheet shown.
    virtual void KeepSettings() {}

    ResID fSavedSheet = 0;

private:
    bool DoSheetCommand(CPCommandID command);
    ResID GetPopUpSheet() const;
    void SetPopUpSheet(ResID id);
    void SheetPopUpChosen();
    // A sheet name asked until it is valid; false when cancelled.
    bool AskSheetName(int16_t prompt, ResID current, StringPtr name);
    ResID AddSheet(StringPtr name);
    void AddFilter();
    void DuplicateFilter(ResID id);
    bool ChooseSheet(ResID& out);
    void CopyOrMoveToSheet(ResID id, bool move);
    void DeleteSheet();
    void DeleteFilter(ResID id);
    void MoveFilter(ResID id, int16_t by);
    void SelectRow(int16_t position);
    void FollowResource(bool byAllocation);
    // A filter stored with its mask under name (made unique), last in the sheet; 0 when refused.
    ResID StoreFilter(ResID id, StringPtr name, const QLMSelectionMask& mask, ResID sheet);
    void PlaceAfter(ResID id, ResID previous);

    QLMFiltresRules fRules;
    CPResourceSet* fFilters;
    CPResourceSet* fSheets;
    CPPString fSheetName;
    ResID fSheet = 0;
    bool fListening = false;
    Table fTable;
    CPTableTopLeft fTopLeft;
    QLMAnalyseColumns fColumns;
    QLMCompteFiltresRows fRows;
};

// The owners' sets, checked: a table without filters or sheets cannot be built.
CPResourceSet* QLMRequiredFiltresSet(CPResourceSet* set);

template <class Analyse, class TableBase>
template <class... Args>
QLMFiltres_T<Analyse, TableBase>::QLMFiltres_T(QLMFiltresRules rules, CPResourceSet* filters, CPResourceSet* sheets,
                                               QLMTotaux* totaux, Args&&... args)
    : Analyse(std::forward<Args>(args)...), fRules(rules), fFilters(QLMRequiredFiltresSet(filters)),
      fSheets(QLMRequiredFiltresSet(sheets)), fTable(*this, totaux), fTopLeft(&fTable), fColumns(&fTable, *this, 2),
      fRows(&fTable, fSheets, fFilters)
{
    fTable.SetRowHeader(&fRows);
    fTable.SetColumnHeader(&fColumns);
}
