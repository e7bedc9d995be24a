// The undoable writes of budgeted amounts: a formula applied to the selected
// cells, an amount copied along the months, a clipboard pasted. Each keeps
// the amounts it wrote, before and after, and undoes or redoes them all;
// remembered formulas and notes are not part of what they undo.
#pragma once

#include "analyses/QLMUserBudget.h"
#include "core/CPAction.h"

#include <string>
#include <vector>

class QLMBudgetAction : public CPAction {
public:
    // The undo and redo texts of list 412.
    QLMBudgetAction(QLMUserBudget& module, int16_t undoText, int16_t redoText);

    bool Undo() override;
    bool Redo() override;
    // Writes the cell's amount through the group's totals and logs it.
    virtual void SetBudgetAmount(const QLMBudgetCell& cell, double amount);

    size_t CountWritten() const { return fLog.size(); }

protected:
    struct Entry {
        QLMBudgetCell cell;
        double before = 0;
        double after = 0;
    };
    bool Swap();

    QLMUserBudget& fModule;
    std::vector<Entry> fLog;
};

// The formula applied to each selected cell in turn; one that does not
// evaluate stops there with its alert, the cells before it kept.
class QLMBudgetApplyAction : public QLMBudgetAction {
public:
    QLMBudgetApplyAction(QLMUserBudget& module, std::string formula);
    bool Do() override;

private:
    std::string fFormula;
};

// Each selected cell's amount and formula copied to the month before or
// after it in the view's line, or to every month up to the line's end.
class QLMBudgetCopyAction : public QLMBudgetAction {
public:
    QLMBudgetCopyAction(QLMUserBudget& module, bool later, bool toEnd);
    bool Do() override;

private:
    void CopyCell(int16_t sourceColumn, int16_t line, int16_t targetColumn);

    bool fLater;
    bool fToEnd;
};

// The clipboard's text: a column below its header onto a selected view
// column, a row after its label onto a selected view line, or one field
// onto one cell; any other shape beeps.
class QLMBudgetPasteAction : public QLMBudgetAction {
public:
    explicit QLMBudgetPasteAction(QLMUserBudget& module);
    bool Do() override;

private:
    void PasteField(ConstStringPtr field, int16_t column, int16_t line);
};
