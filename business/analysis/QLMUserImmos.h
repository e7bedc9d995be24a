// The group's fixed assets as a table ("Immobilisations"): a row per asset
// of the group's set and a "Total" row; the commissioning date, the
// depreciable amount, the method and yearly rate, the value today and at the
// end of every fiscal year the assets' depreciation spans, then, for a sold
// asset, the sale date, the residual value at the sale, the sale price and
// the capital gain. Each value cell holds three lines: the residual value
// ("V"), the depreciation of the period ("P") and of earlier periods ("A"),
// as the asset record computes them. The commands add, edit, rename and
// delete assets through the set's dialogs and choose the fiscal-year end.
//
// Invariants: the fiscal-year ends are rebuilt from the assets whenever the
// set changes, the module loads or the year end moves, ascending and one a
// year; the column header follows their count.
#pragma once

#include "core/CPArray.h"
#include "group/QLMUserModule.h"
#include "records/CPKeptRecord_T.h"
#include "records/ImmobilisationRecords.h"
#include "ui/tables/CPTable.h"
#include "ui/tables/CPTableHeader.h"
#include "ui/tables/QLMTableBuffer.h"

#include <memory>

class CPMenuButton;
class CPResourceSet;
class CPTableView;
class QLMUserImmos;

enum : CPCommandID {
    kImmosNewCommand = 8000,
    kImmosYearEndCommand = 8001,
    kImmosEditCommand = 8002,
    kImmosRenameCommand = 8003,
    kImmosDeleteCommand = 8004,
    kImmosCurrencyCommand = 9200,
};

class QLMUserImmosTable : public CPTable, public CPListener {
public:
    QLMUserImmosTable(QLMUserPreferences& group, QLMUserImmos& module);
    ~QLMUserImmosTable() override;

    void GetDefaultFormat(int16_t& decimals, bool& grouping) const override;
    // Reads the row's asset; the Total row reads nothing.
    void BeginComputeLine(int16_t line) override;
    void GetCellMarkText(int16_t k, StringPtr text, RGBColor* colour) override;
    unsigned char GetCellMarkChar(int16_t k, RGBColor* colour) override;
    double ComputeCellValue(int16_t line, int16_t column, int16_t k, RGBColor* colour, uint8_t* style,
                            uint8_t* align) override;
    void GetCellText(int16_t line, int16_t column, int16_t k, StringPtr text, RGBColor* colour, uint8_t* style,
                     uint8_t* align) override;
    void GetCellSecondText(int16_t column, int16_t k, StringPtr text, RGBColor* colour, uint8_t* style,
                           uint8_t* align) override;
    // Opening a cell edits its asset; there is no detail list.
    CPCellViewer* GetCellViewer(int16_t line, int16_t column, int16_t k, bool flag) override;
    void ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t subCode, void* data) override;

    // The value of line k (1 residual, 2 period, 3 earlier) of an asset in a
    // column, in the module's display currency.
    double ValueOf(const Immobilisation& asset, int16_t column, int16_t k) const;
    // The values computed last are not taken again (a new year end, a new currency).
    void ForgetValues() { fValuesAt.valid = false; }

private:
    struct ValuesAt {
        bool valid = false, found = false;
        CPDate date = 0;
        Immobilisation asset{};
        double dotation = 0, before = 0, remaining = 0;
    };
    QLMUserPreferences& fGroup;
    QLMUserImmos& fModule;
    QLMTableBuffer fBuffer;
    ResID fRowId = 0;
    Immobilisation fRow{};
    mutable ValuesAt fValuesAt;
};

class QLMUserImmosTopLeft : public CPTableTopLeft {
public:
    using CPTableTopLeft::CPTableTopLeft;
};

// "Mise en service" to "Ce jour", "Au ^1" for each fiscal-year end, then the four sale columns.
class QLMUserImmosColumns : public CPTableHeader {
public:
    enum : int16_t { kDate = 1, kMontant, kMethode, kTaux, kCeJour, kFixedCount = 5, kSaleCount = 4 };
    QLMUserImmosColumns(CPTable* table, QLMUserImmos& module) : CPTableHeader(table, false), fModule(module) {}
    int16_t CountItems() override;
    StringPtr GetItemTitle(int16_t index, StringPtr text, bool* isExtra, RGBColor* colour) override;
    bool HasSeparator(int16_t index) override;

private:
    QLMUserImmos& fModule;
};

// The assets in the set's order, then "Total".
class QLMUserImmosRows : public CPResourceTableHeader {
public:
    QLMUserImmosRows(CPTable* table, CPResourceSet* assets) : CPResourceTableHeader(table, assets, true) {}
    bool HasTotal() override { return true; }
};

class QLMUserImmos : public QLMUserModule {
public:
    static constexpr uint8_t kKind = 22;
    static constexpr int16_t kModuleId = 1031;
    static constexpr int kSlot = int(QLMUserModuleSlot::kImmos);

    // isGroupImmos: the group's fixed-assets module, which writes its settings back when destroyed.
    QLMUserImmos(QLMUserPreferences& group, bool isGroupImmos);
    ~QLMUserImmos() override;

    // The group's fixed-assets module, when it has one.
    static QLMUserImmos* Of(const QLMUserPreferences& group);

    // --- Overrides of the module bases
    OSType GetElementCode() const override { return CPFourCC("eImo"); }
    void SetCurrency(DeviseCode code) override;
    DeviseCode GetCurrency() const override;
    void LoadAccounts() override;
    void ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t subCode, void* data) override;
    bool GetCommandStatus(CPCommandID command, bool& enabled, bool& marked) override;
    bool DoCommand(CPCommandID command) override;
    // Printed: the table view's pages under the group's name and the day, numbered.
    void GetPageCount(const Rect& pageRect, int16_t& across, int16_t& down, bool& acrossFirst) override;
    void DrawPage(CPPrintDoc* doc, CPPrintPage* page, CPGraphicEnv* env, const Rect& pageRect) override;

    // --- The module
    virtual void OpenView(CPWindow* window);
    virtual void SetTableView(CPTableView* view);
    CPTableView* GetTableView() const { return fTableView; }
    // The window's currency pop-up (none here), the currency chosen there, and shown.
    virtual CPMenuButton* GetCurrencyPopUp() { return nullptr; }
    DeviseCode ReadCurrencyPopUp();
    void SetCurrencyPopUp(DeviseCode code);

    // The fiscal-year ends from the assets' depreciation ranges and today's.
    void RebuildYearEnds();
    int16_t CountYearEnds() const { return int16_t(fYearEnds.GetCount()); }
    // 1-based.
    CPDate GetYearEnd(int16_t index) const;
    CPDate GetFinExercice() const { return fPrefs.Get(QLMUserImmosPrefs::finExercice); }
    // A new fiscal-year end: the columns rebuilt on it.
    void SetFinExercice(CPDate date);

    CPResourceSet* GetAssets() const { return fAssets; }
    // The asset of a row (1-based, the set's order); false for the Total row.
    bool ReadAsset(int16_t row, ResID& outId, Immobilisation& out) const;
    // The first asset row of the table view's selection, when it is made of
    // whole rows (columns when transposed); without a view, the row set.
    int16_t GetSelectedAssetRow() const;
    void SetSelectedRow(int16_t row) { fSelectedRow = row; }

    void AddAsset();
    void EditAsset(int16_t row);
    void RenameAsset(int16_t row);
    // Deletes after "Supprimer l'immobilisation ^1 ?"; false when refused.
    bool DeleteAsset(int16_t row);
    // Asks the fiscal-year end; an unreadable or cancelled answer changes nothing.
    void AskFinExercice();

    // The day taken as today (the current date unless set, for tests).
    CPDate Today() const;
    void SetToday(CPDate today) { fToday = today; }

    QLMUserImmosTable& GetTable() { return fTable; }
    QLMUserImmosTopLeft& GetTopLeft() { return fTopLeft; }
    QLMUserImmosColumns& GetColumns() { return fColumns; }
    QLMUserImmosRows& GetRows() { return *fRows; }

private:
    struct EmptyAssets;
    // The id of a row's asset, 0 for the Total row.
    ResID AssetIdOf(int16_t row) const;
    // The settings written to the group when they differ from its record.
    void StorePrefs();

    std::unique_ptr<CPResourceSet> fNoAssets; // when the group keeps no set of assets
    CPResourceSet* fAssets;
    QLMUserImmosTable fTable;
    QLMUserImmosTopLeft fTopLeft;
    QLMUserImmosColumns fColumns;
    std::unique_ptr<QLMUserImmosRows> fRows;
    CPTableView* fTableView = nullptr; // not owned
    CPArray_T<unsigned int> fYearEnds;
    QLMUserImmosPrefs fPrefs{};
    CPKeptRecord_T<QLMUserImmosPrefs> fKept; // the group's record as the table last read or wrote it
    bool fIsGroupImmos;
    CPDate fToday = 0;
    int16_t fSelectedRow = 0;
};
