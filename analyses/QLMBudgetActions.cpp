/*
 * Carries out the undoable changes to budget amounts: a formula applied to the selected cells, a
 * copy sideways along each line, and a paste of clipboard text. The three Do methods find their
 * cells through the table and its view, and change amounts only through SetBudgetAmount, which
 * logs the amount before and after each write. Undo and Redo work from that log alone and never
 * evaluate, copy or read the clipboard again. After writing, the table is told that its contents
 * changed.
 */
#include "analyses/QLMBudgetActions.h"

#include "analyses/QLMBudgetFunctions.h"
#include "core/CPAlerts.h"
#include "core/CPPlatformUtils.h"
#include "group/QLMUserPreferences.h"
#include "group/QLMUserTotaux.h"
#include "storage/CPHandleStream.h"
#include "storage/CPTabCrStream.h"
#include "ui/tables/CPTableSelection.h"
#include "ui/tables/CPTableView.h"

namespace {

constexpr int16_t kActionTexts = 412;
// Positions in the kActionTexts list. Paste passes the copy pair as well, so a change to texts 3
// and 4 shows in both actions.
constexpr int16_t kApplyRedo = 1, kApplyUndo = 2, kCopyRedo = 3, kCopyUndo = 4;
constexpr int16_t kFormulaErrors = 351, kFormulaError = 22;

using Records = std::vector<std::vector<std::string>>;

// Tab-separated fields in CR-ended records; a last CR ends its record and opens none.
Records ReadClipboardRecords()
{
    // Stays empty when the clipboard gives no text, which makes the paste return false before it
    // touches a cell.
    Records records;
    Handle text = nullptr;
    if (!CPGetClipboard(CPFourCC("TEXT"), text) || !text)
        return records;
    CPHandleStream stream(text, true);
    CPTabCrStream fields(stream);
    std::vector<std::string> record;
    for (;;) {
        Str255 field;
        bool endsRecord = false;
        const bool ended = fields.ReadField(field, endsRecord);
        record.emplace_back(CPPStringView(field));
        // The end of the text closes a record too, so a last record without a CR is kept.
        if (endsRecord || ended) {
            records.push_back(std::move(record));
            // A moved-from vector has no guaranteed content, so it is cleared before it takes the
            // next record's fields.
            record.clear();
        }
        if (ended)
            break;
    }
    // Records {"12"} and {""} become {"12"} alone, which the single-cell paste needs since it
    // accepts exactly one record. A lone empty record stays, so the result can hold one empty
    // field.
    if (records.size() > 1 && records.back().size() == 1 && records.back().front().empty())
        records.pop_back();
    return records;
}

} // namespace

// ---------------------------------------------------------------------------
// Base

QLMBudgetAction::QLMBudgetAction(QLMUserBudget& module, int16_t undoText, int16_t redoText)
    : CPAction(kActionTexts, undoText, kActionTexts, redoText), fModule(module)
{
}

// The old amount has to be read before the write, or the log would hold the new one twice. Without
// totals nothing is written or logged.
void QLMBudgetAction::SetBudgetAmount(const QLMBudgetCell& cell, double amount)
{
    QLMUserTotaux* totaux = fModule.GetTotaux();
    if (!totaux)
        return;
    const double before = totaux->GetBudget(cell.poste, cell.month, cell.year);
    totaux->SetBudget(cell.poste, cell.month, cell.year, amount);
    fLog.push_back({cell, before, amount});
}

bool QLMBudgetAction::Swap()
{
    QLMUserTotaux* totaux = fModule.GetTotaux();
    for (auto entry = fLog.rbegin(); entry != fLog.rend(); ++entry) {
        // Exchanging the two amounts prepares the entry for the next call: a cell changed from 100
        // to 150 gets 100 on the first call and 150 on the second.
        std::swap(entry->before, entry->after);
        if (totaux)
            totaux->SetBudget(entry->cell.poste, entry->cell.month, entry->cell.year, entry->after);
    }
    fModule.GetTable().ContentsChanged();
    fModule.UpdateFormulaBar();
    return true;
}

bool QLMBudgetAction::Undo() { return Swap(); }

bool QLMBudgetAction::Redo() { return Swap(); }

// ---------------------------------------------------------------------------
// Apply

QLMBudgetApplyAction::QLMBudgetApplyAction(QLMUserBudget& module, std::string formula)
    : QLMBudgetAction(module, kApplyUndo, kApplyRedo), fFormula(std::move(formula))
{
    // A Str255 holds at most 255 characters. Cutting here keeps the formula that is remembered for
    // a cell identical to the one evaluated.
    if (fFormula.size() > 255)
        fFormula.resize(255);
}

bool QLMBudgetApplyAction::Do()
{
    Str255 formula;
    CPSetPString(formula, fFormula);
    for (const CPTableCell& at : fModule.GetSelectedTableCells()) {
        QLMBudgetCell cell;
        if (!fModule.GetTable().ResolveBudgetCell(at.first, at.second, 0, cell))
            continue;
        double value = 0;
        int16_t error = 0;
        // Evaluated anew for each cell, with that cell's own actual and budgeted amounts, so one
        // formula can give different results across the selection.
        if (!QLMEvaluateBudgetFormula(formula, &fModule.GetGroup(), fModule.GetActualAmount(cell),
                                      fModule.GetBudgetedAmount(cell), value, error)) {
            CPShowErrorAlertFromList(error, kFormulaErrors, kFormulaError);
            // The first error ends the loop, so one alert is shown. If the third of five cells
            // fails, the first two keep their new amounts, and Do still returns true so that they
            // can be undone.
            break;
        }
        SetBudgetAmount(cell, value);
        fModule.RememberFormula(cell, fFormula);
    }
    fModule.GetTable().ContentsChanged();
    return true;
}

// ---------------------------------------------------------------------------
// Copy

QLMBudgetCopyAction::QLMBudgetCopyAction(QLMUserBudget& module, bool later, bool toEnd)
    : QLMBudgetAction(module, kCopyUndo, kCopyRedo), fLater(later), fToEnd(toEnd)
{
}

// Columns and lines are the view's and are converted to table cells first. If either cell stands
// for no budget cell, nothing is copied. Do has already checked that the view exists.
void QLMBudgetCopyAction::CopyCell(int16_t sourceColumn, int16_t line, int16_t targetColumn)
{
    CPTableView* view = fModule.GetTableView();
    QLMUserBudgetTable& table = fModule.GetTable();
    const CPTableCell source = view->ToTableCell(sourceColumn, line);
    const CPTableCell target = view->ToTableCell(targetColumn, line);
    QLMBudgetCell from, to;
    if (!table.ResolveBudgetCell(source.first, source.second, 0, from) ||
        !table.ResolveBudgetCell(target.first, target.second, 0, to))
        return;
    const double amount = fModule.GetBudgetedAmount(from);
    PosteExtraItem item;
    const std::string formula =
        fModule.GetCellInfo(from, item) ? std::string(item.TextView(PosteExtraItem::formula)) : std::string();
    // The target's note stays; a target without a record gets one only for a formula.
    PosteExtraItem targetItem;
    if (fModule.GetCellInfo(to, targetItem)) {
        // An empty source formula is written too, so the target doesn't keep a formula that no
        // longer matches its copied amount.
        targetItem.SetText(PosteExtraItem::formula, formula);
        fModule.SetCellInfo(to, targetItem);
    } else if (!formula.empty()) {
        InitPosteExtraItem(targetItem, to.month, to.year);
        targetItem.SetText(PosteExtraItem::formula, formula);
        fModule.SetCellInfo(to, targetItem);
    }
    SetBudgetAmount(to, amount);
}

bool QLMBudgetCopyAction::Do()
{
    CPTableView* view = fModule.GetTableView();
    const CPTableSelection* selection = view ? view->GetSelection() : nullptr;
    if (!selection || selection->CountItems() == 0)
        return false;
    const uint8_t kind = selection->GetKind();
    const int16_t columns = view->CountColumns();
    for (int16_t line = 1, lines = view->CountLines(); line <= lines; ++line)
        for (int16_t column = 1; column <= columns; ++column) {
            // The kind of selection decides which test applies; any other kind selects nothing.
            const bool selected = kind == kCPTableSelectCells     ? selection->IsCellSelected(column, line)
                                  : kind == kCPTableSelectLines   ? selection->IsLineSelected(line)
                                  : kind == kCPTableSelectColumns ? selection->IsColumnSelected(column)
                                                                  : false;
            if (!selected)
                continue;
            // Sources are read in their turn: one written by an earlier copy passes its new amount on.
            if (fLater) {
                // With 12 columns, column 11 copies to 12, and column 12 has no target because the
                // loop would start at 13. If columns 3 and 4 are selected for a one-step copy, 4
                // takes the amount of 3, then 5 takes that same amount.
                const int16_t last = fToEnd ? columns : int16_t(std::min<int>(column + 1, columns));
                for (int16_t target = int16_t(column + 1); target <= last; ++target)
                    CopyCell(column, line, target);
            } else {
                // Columns are still visited upwards, so a one-step copy of 3 and 4 puts 3 into 2
                // before 4 overwrites 3: the amounts shift without chaining. Column 1 has no
                // target.
                const int16_t first = fToEnd ? int16_t(1) : int16_t(std::max(column - 1, 1));
                for (int16_t target = int16_t(column - 1); target >= first; --target)
                    CopyCell(column, line, target);
            }
        }
    fModule.GetTable().ContentsChanged();
    fModule.UpdateFormulaBar();
    return CountWritten() > 0;
}

// ---------------------------------------------------------------------------
// Paste

QLMBudgetPasteAction::QLMBudgetPasteAction(QLMUserBudget& module) : QLMBudgetAction(module, kCopyUndo, kCopyRedo) {}

// A field that is no number, or a place that is no budget cell, leaves the amounts as they are.
void QLMBudgetPasteAction::PasteField(ConstStringPtr field, int16_t column, int16_t line)
{
    // An empty field reads as 0 to the number reader: it is no number here.
    double value = 0;
    if (field[0] == 0 || !CPPStringToNumber(field, value))
        return;
    const CPTableCell at = fModule.GetTableView()->ToTableCell(column, line);
    QLMBudgetCell cell;
    if (fModule.GetTable().ResolveBudgetCell(at.first, at.second, 0, cell))
        SetBudgetAmount(cell, value);
}

bool QLMBudgetPasteAction::Do()
{
    CPTableView* view = fModule.GetTableView();
    const CPTableSelection* selection = view ? view->GetSelection() : nullptr;
    if (!selection || selection->CountItems() == 0)
        return false;
    const Records records = ReadClipboardRecords();
    if (records.empty())
        return false;
    // The first record alone sets the field count that chooses the case below.
    const size_t fieldCount = records.front().size(), recordCount = records.size();
    // Items count from 1. Only the first selected item is filled, even if several are selected.
    CPTableSelectionItem first;
    selection->GetItem(1, first);
    const uint8_t kind = selection->GetKind();
    Str255 field;
    if (kind == kCPTableSelectColumns && fieldCount == 1) {
        // The first line is the column's title.
        for (size_t k = 1; k < recordCount && int32_t(k) <= view->CountLines(); ++k)
            if (!records[k].empty())
                PasteField(CPSetPString(field, records[k].front()), first.column, int16_t(k));
    } else if (kind == kCPTableSelectLines && recordCount == 1) {
        // The first field is the line's label.
        for (size_t k = 1; k < fieldCount && int32_t(k) <= view->CountColumns(); ++k)
            PasteField(CPSetPString(field, records[0][k]), int16_t(k), first.line);
    } else if (kind == kCPTableSelectCells && fieldCount == 1 && recordCount == 1) {
        PasteField(CPSetPString(field, records[0][0]), first.column, first.line);
    } else {
        // The clipboard's shape doesn't fit the selection, for instance two columns of text on a
        // selected column; nothing has been written yet.
        CPBeep();
        return false;
    }
    fModule.GetTable().ContentsChanged();
    fModule.UpdateFormulaBar();
    return CountWritten() > 0;
}
