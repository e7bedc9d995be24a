// The group's securities portfolio ("Portefeuille global"): one row a
// security of every account that takes part (the group's securities set),
// then "Total", and the fourteen columns of the account's portfolio over a
// period of months, from the group totals in the main currency. A security
// held in an account of another currency has its quotes converted into the
// main currency first. The module updates the quotes through the holding
// accounts, edits a security and keeps its settings in the group.
#pragma once

#include "account/titres/QLMTitreRow.h"
#include "core/CPPeriod.h"
#include "group/QLMUserModule.h"
#include "records/CPKeptRecord_T.h"
#include "records/QLMCompteListPrefsRecords.h"
#include "ui/tables/CPTable.h"
#include "ui/tables/CPTableHeader.h"

class CPMenuButton;
class CPTableView;
class CPWebView;
class QLMUserTitres;
class QLMUserTotaux;

class QLMUserTitresTable : public CPTable, public CPListener {
public:
    explicit QLMUserTitresTable(QLMUserTitres& module);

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
    void ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t subCode, void* data) override;
    // The holding account's detail sign of a column: 1 purchases, 0 sales, 2 both; false without a detail.
    static bool GetDetailSign(int16_t column, uint8_t& sign);

    const QLMTitreRow& GetRow() const { return fRow; }

private:
    void Compute(int16_t line);

    QLMUserTitres& fModule;
    bool fComputing = false;
    int16_t fLine = 0;
    QLMTitreRow fRow;
};

class QLMUserTitresColumns : public CPTableHeader {
public:
    explicit QLMUserTitresColumns(CPTable* table) : CPTableHeader(table, false) {}
    int16_t CountItems() override { return 14; }
    StringPtr GetItemTitle(int16_t index, StringPtr text, bool* isExtra, RGBColor* colour) override;
    // Columns 3, 5, 9 and 11 start a group: 1-2, 3-4, 5-8, 9-10, 11-14.
    bool HasSeparator(int16_t index) override { return index == 3 || index == 5 || index == 9 || index == 11; }
};

class QLMUserTitresRows : public CPResourceTableHeader {
public:
    QLMUserTitresRows(CPTable* table, CPResourceSet* set) : CPResourceTableHeader(table, set, true) {}
    bool HasTotal() override { return true; }
};

class QLMUserTitresTopLeft : public CPTableTopLeft {
public:
    explicit QLMUserTitresTopLeft(CPTable* table) : CPTableTopLeft(table) {}
};

class QLMUserTitres : public QLMUserModule {
public:
    static constexpr uint8_t kKind = 7;
    static constexpr int16_t kModuleId = 1017;

    // isMain: the group's portfolio module, whose settings the group keeps.
    QLMUserTitres(QLMUserPreferences& group, bool isMain);
    ~QLMUserTitres() override;

    void SetOperationStates(bool planned, bool committed, bool cleared) override;
    bool IsPlannedShown() const override { return fPrefs.Get(QLMCompteTitresPrefs::showPrevu) != 0; }
    bool IsCommittedShown() const override { return fPrefs.Get(QLMCompteTitresPrefs::showEngage) != 0; }
    bool IsClearedShown() const override { return fPrefs.Get(QLMCompteTitresPrefs::showPointe) != 0; }
    void SetCurrency(DeviseCode code) override;
    DeviseCode GetCurrency() const override { return fPrefs.Get(QLMCompteTitresPrefs::devise); }
    bool GetCommandStatus(CPCommandID command, bool& enabled, bool& marked) override;
    bool DoCommand(CPCommandID command) override;
    OSType GetElementCode() const override { return CPFourCC("ePor"); }
    void GetPageCount(const Rect& pageRect, int16_t& across, int16_t& down, bool& acrossFirst) override;
    void DrawPage(CPPrintDoc* doc, CPPrintPage* page, CPGraphicEnv* env, const Rect& pageRect) override;

    // Opens in the window (none: its own, titled "^1 (Portefeuille global)").
    virtual void OpenTitresWindow(CPWindow* window);
    // After every change of period; the display refreshes its period text.
    virtual void PeriodChanged() {}
    // The display's currency pop-up; null without one.
    virtual CPMenuButton* GetCurrencyMenu() { return nullptr; }
    // The row selected in the table view (1-based), 0 without one.
    virtual int16_t GetSelectedRow() const { return fSelectedRow; }
    void SetSelectedRow(int16_t row) { fSelectedRow = row; }
    // The holding account and its security id of the selected security row.
    bool GetSelectedTitre(QLMCompte*& outCompte, ResID& outId) const;
    // "Actualiser les cours par Internet…": every security, or the selected one;
    // failures of securities with an ISIN or SICOVAM code, said at the end.
    void UpdateQuotes(bool selectedOnly);
    // The text of the failures: none, one, or several (the last error text in it).
    static bool FailureText(int failures, ConstStringPtr lastError, StringPtr out);
    // "Cotation sur Internet": the selected security's page of the information script, in
    // the display's web view when it has one; a failure of a security with a code is said.
    void ShowTitreInfos();
    // Where that page shows; null: the desktop's browser.
    virtual CPWebView* GetInfosWebView() { return nullptr; }
    virtual void EditTitre(QLMCompte& compte, ResID id);

    void SetTableView(CPTableView* view) { fTableView = view; }
    CPTableView* GetTableView() const { return fTableView; }
    const CPMonthPeriod& GetPeriod() const { return fPeriod; }
    QLMUserTitresTable& GetTable() { return fTable; }
    QLMUserTitresColumns& GetColumns() { return fColumns; }
    QLMUserTitresRows& GetRows() { return fRows; }
    QLMUserTitresTopLeft& GetTopLeft() { return fTopLeft; }
    QLMUserTotaux* GetTotaux() const;
    CPDate GetToday() const;
    void SetToday(CPDate today) { fToday = today; }

private:
    void PeriodMoved(bool rows);

    bool fIsMain;
    QLMCompteTitresPrefs fPrefs;
    CPKeptRecord_T<QLMCompteTitresPrefs> fKept; // the group's record as the portfolio read it
    CPMonthPeriod fPeriod;
    QLMUserTitresTable fTable;
    QLMUserTitresColumns fColumns;
    QLMUserTitresRows fRows;
    QLMUserTitresTopLeft fTopLeft;
    int16_t fSelectedRow = 0;
    CPTableView* fTableView = nullptr;
    CPDate fToday = 0;
    bool fListening = false;
};
