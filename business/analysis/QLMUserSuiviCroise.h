// The group's cross tables ("Suivi croisé"): over a period of whole months,
// the operations of the group's accounts summed by a kind of resource on
// the rows against another on the columns, beside the same months one and
// two years earlier. The module fixes no kinds: a concrete table hands it
// its row and column handlers, whether each axis has a line for the
// operations without its resource, a title and a module id.
//
// Its three totalizers (the period, one and two years before) are always
// current, so the line modes only choose what a cell shows; the VAT choice
// walks the accounts again. Amounts are totalled in the group's main
// currency and converted into the display currency as shown. A cell, a
// line's total and the grand total open the operations they count.
//
// Every cross table of the group shares one stored settings record: a
// concrete table reads it when built and, registered, writes its settings
// and period back when destroyed, so the last one closed decides what the
// next one opens with.
#pragma once

#include "analyses/QLMAnalyseCrossTable.h"
#include "business/analysis/QLMUserSuiviCroiseTotaux.h"
#include "group/QLMUserModule.h"
#include "records/CPKeptRecord_T.h"
#include "records/QLMCompteListPrefsRecords.h"

#include <memory>
#include <vector>

class CPMenuButton;
class QLMUserResourceHandler;
class QLMUserSuiviCroise;

// The grid: the module's row resources by its column resources, the none
// lines when asked, and the Total row and column.
class QLMUserSuiviCroiseTable : public QLMAnalyseCrossTable {
public:
    explicit QLMUserSuiviCroiseTable(QLMUserSuiviCroise& module);

    CPCellViewer* GetCellViewer(int16_t line, int16_t column, int16_t k, bool edit) override;
    // The operations behind value line k of a cell, the Total row and
    // column included; null outside the table. Owned by the caller.
    QLMDetailFilter* NewDetailFilter(int16_t line, int16_t column, int16_t k);

    // A changed total of one row refills that row alone, and the Total
    // lines, when the table is next read; any other change all of it.
    void ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t subCode, void* data) override;
    void PrepareLine(int16_t line) override;
    void PrepareTotalLine(int16_t line) override;
    void PrepareCumulLine(int16_t line) override;
    void FillCache() override;

protected:
    void LoadRow(int16_t line, int16_t yearsBack, const CPArray_T<ResID>& keys, CPArray_T<QLM2ResTotalItem>& items,
                 ExtMontantSet& total) override;
    CPResourceSet* GetColumnSet() const override;
    // The group's main currency.
    DeviseCode GetAmountsCurrency() const override;

private:
    // The line of a row resource; 0 when the table shows none for it, -1 when it is not known.
    int16_t LineOfRow(ResID row) const;
    void RefillChangedRows();

    QLMUserSuiviCroise& fModule;
    std::vector<int16_t> fChangedRows;
};

class QLMUserSuiviCroiseTopLeft : public CPTableTopLeft {
public:
    using CPTableTopLeft::CPTableTopLeft;
};

// An axis over its handler's group set: its resources, "Non défini" when
// the module asks for it, then "Total".
class QLMUserSuiviCroiseAxis : public CPResourceTableHeader {
public:
    QLMUserSuiviCroiseAxis(CPTable* table, CPResourceSet* set, bool isRowHeader, bool showsNone)
        : CPResourceTableHeader(table, set, isRowHeader), fShowsNone(showsNone)
    {
    }
    bool HasNoneItem() override { return fShowsNone; }
    bool HasTotal() override { return true; }
    bool HasCumul() override { return false; }

private:
    bool fShowsNone;
};

class QLMUserSuiviCroiseRows : public QLMUserSuiviCroiseAxis {
public:
    QLMUserSuiviCroiseRows(CPTable* table, CPResourceSet* set, bool showsNone)
        : QLMUserSuiviCroiseAxis(table, set, true, showsNone)
    {
    }
};

class QLMUserSuiviCroiseColumns : public QLMUserSuiviCroiseAxis {
public:
    QLMUserSuiviCroiseColumns(CPTable* table, CPResourceSet* set, bool showsNone)
        : QLMUserSuiviCroiseAxis(table, set, false, showsNone)
    {
    }
};

class QLMUserSuiviCroise : public QLMUserModule, public QLMAnalyseFrame {
public:
    static constexpr uint8_t kModuleKind = 24;
    enum : CPCommandID {
        kEditCommand = 4600,
        kRenameCommand = 4601,
        kMergeCommand = 4602,
        kRowListCommand = 4610,
        kRowSortCommand = 4611,
        kColumnListCommand = 4612,
        kColumnSortCommand = 4613,
    };

    // The handlers are the concrete table's. Neither the stored settings
    // nor the totals are read here: the concrete table does both.
    QLMUserSuiviCroise(QLMUserPreferences& group, QLMUserResourceHandler& rows, bool rowShowsNone,
                       QLMUserResourceHandler& columns, bool colShowsNone, int16_t titleItem, int16_t moduleId,
                       bool registered);
    ~QLMUserSuiviCroise() override;

    // Opens in the window (none: its own, titled and shown), with the line
    // mode and the VAT choice of its settings.
    virtual void OpenView(CPWindow* window);
    // Gives the three totalizers their months, titles and refreshes the grid.
    void PeriodChanged() override;
    virtual void ShowRowResources();
    virtual void ShowColumnResources();
    // The display's currency pop-up.
    virtual CPMenuButton* GetCurrencyControl() = 0;
    DeviseCode ReadCurrencyPopUp();
    void SetCurrencyPopUp(DeviseCode code);
    virtual void SelectionChanged() {}

    // "<group> (…) - Novembre 2024/Février 2025 - HT".
    void GetTitle(StringPtr out) const;
    void UpdateTitle();
    void SetDisplayMode(int16_t mode) { SetLineMode(mode); }
    int16_t GetDisplayMode() const { return GetLineMode(); }
    void SetAmountsTTC(bool ttc);
    bool IsAmountsTTC() const { return fSettings.ttc; }
    // The settings over the record as the table read it.
    QLMCompteBilanCroisePrefs GetPrefs() const;
    void PreviousPeriod() { DoFrameCommand(kQLMPeriodBackCommand); }
    void NextPeriod() { DoFrameCommand(kQLMPeriodForwardCommand); }
    void AskPeriodStart() { DoFrameCommand(kQLMAskPeriodStartCommand); }
    // "Afficher combien de mois ?": a count below 0, or whose period would
    // end past the last month a date holds, keeps the period.
    // Whole lines of the row (column) header selected: the first one's resource.
    bool GetSelectedRowResource(ResID& out) const;
    bool GetSelectedColumnResource(ResID& out) const;
    void EditSelectedResource();
    void RenameSelectedResource();
    void DeleteSelectedResource();
    void MergeSelectedResources();

    // 0 the period, 1 and 2 the same months one and two years before.
    QLMUserSuiviCroiseTotaux& GetTotaux(int16_t yearsBack) const { return *fTotaux[yearsBack]; }
    QLMUserResourceHandler& GetRowHandler() const { return fRowHandler; }
    QLMUserResourceHandler& GetColumnHandler() const { return fColumnHandler; }
    CPResourceSet* GetRowSet() const { return fRowSet; }
    CPResourceSet* GetColumnSet() const { return fColumnSet; }
    bool RowShowsNone() const { return fRowShowsNone; }
    bool ColShowsNone() const { return fColShowsNone; }
    QLMUserSuiviCroiseTable& GetTable() { return fTable; }
    bool IsRegistered() const { return fRegistered; }

    const QLMCompteGroup* GetAnalyseGroup() const override;
    void SetOperationStates(bool planned, bool committed, bool cleared) override;
    bool IsPlannedShown() const override { return fSettings.prevu; }
    bool IsCommittedShown() const override { return fSettings.engage; }
    bool IsClearedShown() const override { return fSettings.pointe; }
    void SetCurrency(DeviseCode code) override;
    DeviseCode GetCurrency() const override;
    OSType GetElementCode() const override { return CPFourCC("eBiA"); }
    bool GetCommandStatus(CPCommandID command, bool& enabled, bool& marked) override;
    bool DoCommand(CPCommandID command) override;
    void ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t subCode, void* data) override;
    void GetPageCount(const Rect& pageRect, int16_t& across, int16_t& down, bool& acrossFirst) override;
    void DrawPage(CPPrintDoc* doc, CPPrintPage* page, CPGraphicEnv* env, const Rect& pageRect) override;

    CPTable& GetAnalyseTable() override { return fTable; }
    CPTableHeader& GetAnalyseColumns() override { return fColumns; }
    CPTableTopLeft& GetAnalyseTopLeft() override { return fTopLeft; }
    CPTableHeader& GetAnalyseRows() override { return fRows; }

protected:
    // The group's shared record into the settings and period, then the
    // totals computed: every concrete table, registered or not, when built.
    void LoadSharedSettings();
    // A registered table takes its slot in the group when built and, when
    // destroyed, writes its settings back and leaves it.
    void Register(int slot);
    void StoreSharedSettings(int slot);
    bool FollowsOtherGroups() const override { return false; }

private:
    bool GetSelectedResource(bool rows, ResID& out) const;
    // The handler and resource the edit commands act on: the row's, else the column's.
    QLMUserResourceHandler* GetSelectedTarget(ResID& out) const;

    QLMUserResourceHandler& fRowHandler;
    QLMUserResourceHandler& fColumnHandler;
    CPResourceSet* fRowSet;
    CPResourceSet* fColumnSet;
    bool fRowShowsNone, fColShowsNone;
    int16_t fTitleItem;
    bool fRegistered;
    CPKeptRecord_T<QLMCompteBilanCroisePrefs> fKept; // the group's record as the table read it
    std::unique_ptr<QLMUserSuiviCroiseTotaux> fTotaux[3];
    QLMUserSuiviCroiseTable fTable;
    QLMUserSuiviCroiseTopLeft fTopLeft;
    QLMUserSuiviCroiseColumns fColumns;
    QLMUserSuiviCroiseRows fRows;
};
