// The securities portfolio of an account: one row per security of the
// account's securities set and fourteen columns of quantities, amounts,
// prices and gains over a period of months, computed by the account totals;
// the quote is the sale quote stored in the security, adjusted for the splits
// between the period's end and the quote's date. It moves the period, changes
// the display currency, edits a security, updates quotes and manages the
// quotes update document.
#pragma once

#include "account/QLMCompteModule.h"
#include "account/QLMTotauxItems.h"
#include "account/titres/QLMTitreRow.h"
#include "core/CPPeriod.h"
#include "records/CPKeptRecord_T.h"
#include "records/OperationAutoRecords.h"
#include "records/QLMCompteListPrefsRecords.h"
#include "ui/tables/CPTable.h"
#include "ui/tables/CPTableHeader.h"

class CPMenuButton;
class CPTableView;
class QLMCompteTitres;
class QLMCompteTotaux;

class QLMCompteTitresTable : public CPTable, public CPListener {
public:
    QLMCompteTitresTable(QLMCompteTitres& module, QLMCompte& compte);

    void GetCellFormat(int16_t line, int16_t column, int16_t& decimals, bool& grouping) const override;
    void GetCellText(int16_t line, int16_t column, int16_t k, StringPtr text, RGBColor* colour, uint8_t* style,
                     uint8_t* align) override;
    void GetCellSecondText(int16_t column, int16_t k, StringPtr text, RGBColor* colour, uint8_t* style,
                           uint8_t* align) override;
    void BeginComputeLine(int16_t line) override;
    void EndComputeLine(int16_t line) override;
    double ComputeCellValue(int16_t line, int16_t column, int16_t k, RGBColor* colour, uint8_t* style,
                            uint8_t* align) override;
    double ComputeCellSecondValue(int16_t column, int16_t k, RGBColor* colour, uint8_t* style,
                                  uint8_t* align) override;
    // The detail of a cell: false for a column without one.
    bool MakeDetailFilter(int16_t line, int16_t column, ResID& titre, int16_t& kind);
    // Opening a cell opens its detail through the accounts' detail opener; no viewer is kept.
    CPCellViewer* GetCellViewer(int16_t line, int16_t column, int16_t k, bool flag) override;
    void ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t subCode, void* data) override;

    // The row being computed.
    double GetQuote() const { return fRow.GetQuote(); }

private:
    void Compute(int16_t line);

    QLMCompteTitres& fModule;
    QLMCompte& fCompte;
    bool fComputing = false;
    int16_t fLine = 0;
    ResID fId = 0;
    QLMTitreRow fRow;
    DeviseCode fDevise;
};

class QLMCompteTitresColumns : public CPTableHeader {
public:
    explicit QLMCompteTitresColumns(CPTable* table) : CPTableHeader(table, false) {}
    int16_t CountItems() override { return 14; }
    StringPtr GetItemTitle(int16_t index, StringPtr text, bool* isExtra, RGBColor* colour) override;
    // Quantities and the quote.
    static bool HasFlag(int16_t column) { return column == 3 || column == 5 || column == 9 || column == 11; }
};

class QLMCompteTitresRows : public CPResourceTableHeader {
public:
    QLMCompteTitresRows(CPTable* table, CPResourceSet* set) : CPResourceTableHeader(table, set, true) {}
};

class QLMCompteTitresTopLeft : public CPTableTopLeft {
public:
    explicit QLMCompteTitresTopLeft(CPTable* table) : CPTableTopLeft(table) {}
};

class QLMCompteTitres : public QLMCompteModule {
public:
    static constexpr int16_t kModuleId = 1011;

    // embedded: the account's registered securities module.
    QLMCompteTitres(QLMCompte& compte, bool embedded);
    ~QLMCompteTitres() override;

    void SetOperationStates(bool planned, bool committed, bool cleared) override;
    bool IsPlannedShown() const override { return fPrefs.Get(QLMCompteTitresPrefs::showPrevu) != 0; }
    bool IsCommittedShown() const override { return fPrefs.Get(QLMCompteTitresPrefs::showEngage) != 0; }
    bool IsClearedShown() const override { return fPrefs.Get(QLMCompteTitresPrefs::showPointe) != 0; }
    void SetCurrency(DeviseCode code) override;
    DeviseCode GetCurrency() const override;
    bool GetCommandStatus(CPCommandID command, bool& enabled, bool& marked) override;
    bool DoCommand(CPCommandID command) override;
    OSType GetElementCode() const override { return CPFourCC("ePor"); }
    void ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t subCode, void* data) override;

    virtual void OpenTitresWindow(CPWindow* window);
    QLMCompteTitresPrefs& GetPrefs() { return fPrefs; }
    // After the period changed: the display updates its period text.
    virtual void PeriodChanged() {}
    // The row selected in the display's table view (1-based), 0 without one.
    virtual int16_t GetSelectedRow() const { return fSelectedRow; }
    void SetSelectedRow(int16_t row) { fSelectedRow = row; }
    // The display's currency pop-up; null when it has none.
    virtual CPMenuButton* GetPopUpCurrency() { return nullptr; }
    virtual void OpenAccountSettings();
    // The view that shows the table (not owned); it gives the printed pages.
    void SetTableView(CPTableView* view) { fTableView = view; }
    CPTableView* GetTableView() const { return fTableView; }
    void GetPageCount(const Rect& pageRect, int16_t& across, int16_t& down, bool& acrossFirst) override;
    void DrawPage(CPPrintDoc* doc, CPPrintPage* page, CPGraphicEnv* env, const Rect& pageRect) override;

    // The quotes update document (the assistant's actions 1 to 7).
    virtual void RunUpdateAssistant();
    void RunUpdateAction(int16_t action);
    void CreateQuotesDocument(bool link);
    void ReadQuotesDocument(bool link);
    void StopQuotesLink();
    void OpenQuotesDocument();
    void EditSelectedTitre();
    // The security's edit dialog.
    virtual void EditTitre(ResID id);

    const CPMonthPeriod& GetPeriod() const { return fPeriod; }
    void SetPeriod(const CPMonthPeriod& period);
    bool IsEmbedded() const { return fEmbedded; }
    QLMCompteTitresTable& GetTable() { return fTable; }
    QLMCompteTitresColumns& GetColumns() { return fColumns; }
    QLMCompteTitresRows& GetRows() { return fRows; }
    QLMCompteTitresTopLeft& GetTopLeft() { return fTopLeft; }
    QLMCompteTotaux* GetTotaux() const;
    CPResourceSet* GetTitresSet() const { return fTitres; }
    // The day taken as today (the current date unless set).
    CPDate GetToday() const;
    void SetToday(CPDate today) { fToday = today; }

private:
    bool IsRowSelected();
    void PeriodMoved(bool rows);
    void MakeLink(const CPFileSpec& file);
    void StorePrefs();

    CPResourceSet* fTitres;
    QLMCompteTitresPrefs fPrefs;
    CPKeptRecord_T<QLMCompteTitresPrefs> fKept; // the account's record as the portfolio read it
    CPMonthPeriod fPeriod;
    bool fEmbedded;
    QLMCompteTitresTable fTable;
    QLMCompteTitresColumns fColumns;
    QLMCompteTitresRows fRows;
    QLMCompteTitresTopLeft fTopLeft;
    int16_t fSelectedRow = 0;
    CPTableView* fTableView = nullptr;
    CPDate fToday = 0;
    bool fListening = false;
};
