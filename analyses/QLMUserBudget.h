// The group's budget: each budget item of the group by month of a period,
// what the accounts taking part in the budget actually spent or received
// beside what was budgeted, or the item's amounts in the five line modes of
// the analysis tables. Budgeted amounts are kept in the budget items'
// records through the group's totals, in the main currency; each budget
// cell may also remember the formula it was given and carry a note (its
// information record). Amounts are typed in a formula bar, applied, copied
// along the months and pasted by undoable actions (QLMBudgetActions.h).
//
// Modes: 1 actual, budgeted and gap ("R", "B", "∆"); 2 to 6 the analysis
// tables' modes 1 to 5. A display gives the module its window, table view,
// formula field and currency pop-up.
#pragma once

#include "analyses/QLMUserAnalyse.h"
#include "records/CPKeptRecord_T.h"
#include "records/QLMUserFacturesPrefsRecords.h"
#include "records/UserCompteRecords.h"
#include "ui/CPTextField.h"

#include <string>
#include <vector>

class QLMUserBudget;
class QLMUserTotaux;

enum : CPCommandID {
    kBudgetFunctionsCommand = 3700,
    kBudgetValidateCommand = 3701,
    kBudgetCancelCommand = 3702,
    kBudgetModeCommand = 3703,
    kBudgetApplyFormulaCommand = 3704,
    kBudgetCopyPreviousCommand = 3705,
    kBudgetCopyFirstCommand = 3706,
    kBudgetCopyNextCommand = 3707,
    kBudgetCopyLastCommand = 3708,
    kBudgetItemsCommand = 3709,
    kBudgetNoteMenuCommand = 3711,
    kBudgetShowNoteCommand = 3712,
    kBudgetDeleteNoteCommand = 3713,
    kBudgetCopyCommand = 13,
    kBudgetPasteCommand = 14,
    kBudgetClearCommand = 15,
};

// A budget cell: its budget item, month and year.
struct QLMBudgetCell {
    ResID poste = 0;
    int16_t month = 0;
    int16_t year = 0;
};

class QLMUserBudgetTable : public QLMAnalyseTable {
public:
    explicit QLMUserBudgetTable(QLMUserBudget& module);
    ~QLMUserBudgetTable() override;

    double GetCellValue(int16_t line, int16_t column, int16_t k, RGBColor* colour, uint8_t* style,
                        uint8_t* align) override;
    double GetCellSecondValue(int16_t column, int16_t k, RGBColor* colour, uint8_t* style, uint8_t* align) override;
    double GetCellThirdValue(int16_t column, int16_t k, RGBColor* colour, uint8_t* style, uint8_t* align) override;
    void GetCellMarkText(int16_t k, StringPtr text, RGBColor* colour) override;
    unsigned char GetCellMarkChar(int16_t k, RGBColor* colour) override;
    bool HasCellNote(int16_t line, int16_t column) override;
    void BeginComputeLine(int16_t line) override;
    double ComputeCellValue(int16_t line, int16_t column, int16_t k, RGBColor* colour, uint8_t* style,
                            uint8_t* align) override;

    // The budget cell of a table cell: false for the "Total" and "Cumul"
    // rows and beyond the months (the "Total" and "Moyenne" columns).
    bool ResolveBudgetCell(int16_t row, int16_t column, int16_t yearsBack, QLMBudgetCell& out) const;

protected:
    void LoadRow(ResID id, uint16_t firstMonth, uint16_t firstYear, uint16_t lastMonth, uint16_t lastYear,
                 Slot& out) override;
    DeviseCode GetAmountsCurrency() const override;
    QLMDetailFilter* MakeFilter(const Request& request) override;
    bool IsTotalsSource(CPBroadcaster* broadcaster) const override;
    bool RefreshesOn(int32_t totalsCode) const override;

private:
    void ValueColour(int16_t k, double value, RGBColor* colour) const;

    QLMUserBudget& fModule;
    QLMUserTotaux* fTotaux;
    int16_t fBudgetLine = 0;
    std::vector<double> fBudgets; // the row's budgeted amount of each month
    double fBudgetTotal = 0;
};

class QLMUserBudgetTopLeft : public CPTableTopLeft {
public:
    using CPTableTopLeft::CPTableTopLeft;
};

// The months, "Total" and, while averages show, "Moyenne".
class QLMUserBudgetColumns : public QLMAnalyseColumns {
public:
    QLMUserBudgetColumns(CPTable* table, QLMUserBudget& module);
};

// The budget items in the set's order, then "Total" and "Cumul".
class QLMUserBudgetRows : public QLMAnalyseRows {
public:
    QLMUserBudgetRows(CPTable* table, CPResourceSet* postes) : QLMAnalyseRows(table, postes, false) {}
};

class QLMUserBudget : public QLMUserAnalyse {
public:
    static constexpr int16_t kModuleId = 1010;
    static constexpr uint8_t kModuleKind = 8;
    static constexpr int16_t kBudgetItemsPage = 9;
    // The remembered formula's room, its length byte aside.
    static constexpr size_t kRememberedFormulaLength = 63;

    // registered: the group's budget, which writes the group's record back when destroyed.
    QLMUserBudget(QLMUserPreferences& group, bool registered);
    ~QLMUserBudget() override;

    // Opens (its own window when none is given) and applies the stored mode.
    void OpenBudgetWindow(CPWindow* window);

    OSType GetElementCode() const override { return CPFourCC("eBud"); }
    bool GetCommandStatus(CPCommandID command, bool& enabled, bool& marked) override;
    bool DoCommand(CPCommandID command) override;
    void ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t subCode, void* data) override;
    // Backspace does nothing in the budget.
    bool HandleKey(const CPKeyEvent& event) override;

    // 1 to 6, with the table view's value lines (3, 1, 2, 3, 2, 3).
    void SetBudgetMode(int16_t mode);
    int16_t GetBudgetMode() const { return fBudgetMode ? int16_t(1) : int16_t(GetLineMode() + 1); }
    bool IsBudgetMode() const { return fBudgetMode; }

    // The settings over the record as the table read it.
    QLMUserBudgetPrefs GetPrefs() const;
    QLMUserBudgetTable& GetTable() { return fTable; }
    CPResourceSet* GetPostesSet() const { return fPostes; }
    QLMUserTotaux* GetTotaux() const;

    CPTable& GetAnalyseTable() override { return fTable; }
    CPTableHeader& GetAnalyseColumns() override { return fColumns; }
    CPTableTopLeft& GetAnalyseTopLeft() override { return fTopLeft; }
    CPTableHeader& GetAnalyseRows() override { return fRows; }

    // ---- The cells.
    // What the cell's accounts did, in the shown states, and what it has budgeted; main currency.
    double GetActualAmount(const QLMBudgetCell& cell) const;
    double GetBudgetedAmount(const QLMBudgetCell& cell) const;
    // The cell's information record; false without one.
    bool GetCellInfo(const QLMBudgetCell& cell, PosteExtraItem& out) const;
    void SetCellInfo(const QLMBudgetCell& cell, const PosteExtraItem& item);
    // The table cells (row, column) selected in the view, its lines from top to
    // bottom and, within a line, its columns from left to right.
    std::vector<CPTableCell> GetSelectedTableCells() const;
    // A formula remembered by the cell, or forgotten (none given, without an
    // operator, or longer than the record holds: it is never cut).
    void RememberFormula(const QLMBudgetCell& cell, const std::string& formula);

    // ---- The formula bar.
    void SetFormulaField(CPTextControl* field) { fFormulaField = field; }
    CPTextControl* GetFormulaField() const { return fFormulaField; }
    bool IsFormulaFieldFocused() const;
    // The controls that follow the budget's commands ask their status again.
    void CommandsChanged();
    // The selection's common budgeted amount, or the last cell's remembered formula.
    void UpdateFormulaBar();
    std::string GetFormulaText() const;

    // Hooks for the display.
    virtual void ModeChanged() {}
    // "Postes budgétaires…": the group's settings on the budget items' page.
    virtual void ShowBudgetItems() { ShowSettingsPage(kBudgetItemsPage); }
    // The formula of dialog 1104; false when cancelled.
    virtual bool AskFormula(std::string& formula);
    // The note editor of a cell; false when it cannot be shown.
    virtual bool ShowCellNote(const QLMBudgetCell& cell, ResID note, ConstStringPtr title);
    // The pop-up of the note's choices, "Afficher la note" and "Supprimer la
    // note", in a window of the budget's own; none in the main window, which
    // has a button for each.
    virtual CPMenuButton* GetNoteMenu() { return nullptr; }
    // The item chosen in it, 0 without one.
    int32_t RunNoteMenu();

protected:
    int16_t GetTitleItem() const override { return 65; }
    bool HasVatChoice() const override { return false; }
    void StoreSettings() override;
    bool PostBudgetAction(std::unique_ptr<CPAction> action);

private:
    CPKeptRecord_T<QLMUserBudgetPrefs> fKept; // the group's record as the table read it
    bool GetSingleCell(QLMBudgetCell& out) const;
    void ApplyFormula(const std::string& formula);
    void CopyAlong(bool later, bool toEnd);
    void ShowNote();
    void DeleteNote();
    void ChooseFunction();

    CPResourceSet* fPostes;
    CPResourceSet* fExtras;
    QLMUserBudgetTable fTable;
    QLMUserBudgetTopLeft fTopLeft;
    QLMUserBudgetColumns fColumns;
    QLMUserBudgetRows fRows;
    CPTextControl* fFormulaField = nullptr;
    bool fBudgetMode = true;
};

// The formula bar's field: Return applies its text (command 3701, sent to the module).
class QLMUserBudgetTextField : public CPTextField {
public:
    QLMUserBudgetTextField(QLMUserBudget& module, CPWindow* window, CPPaneContainer* container, int32_t id,
                           int16_t left, int16_t top, int16_t width, int16_t height, uint64_t autoresize);
    ~QLMUserBudgetTextField() override;
    // The formula bar's buttons follow the field's focus.
    void OnBecomeFocused() override;
    void OnLoseFocus() override;
    void OnTextChanged(ConstStringPtr text) override;

private:
    QLMUserBudget& fModule;
};
