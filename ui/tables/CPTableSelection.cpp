/*
 * Keeps what is selected in a table as a list of column and line pairs, where 0 in one place means
 * the whole line or column. fKind says whether lines, columns or cells are selected, and choosing
 * another kind empties the list first. The Select methods change the list, redraw what changed and
 * then call Changed, which tells the table view and the headers. fAnchor holds the item added
 * last, from which MoveBy starts.
 */
#include "ui/tables/CPTableSelection.h"

#include "ui/tables/CPTableCellsView.h"
#include "ui/tables/CPTableHeaderView.h"
#include "ui/tables/CPTableView.h"

#include <algorithm>

CPTableSelection::~CPTableSelection() = default;

// A linear search; positions count from 1, as the list does. When nothing is found, index isn't
// touched.
bool CPTableSelection::Find(CPTableSelectionItem item, uint32_t& index) const
{
    const uint32_t n = fItems.GetCount();
    for (uint32_t i = 1; i <= n; ++i) {
        CPTableSelectionItem each;
        fItems.GetItem(i, each);
        if (each == item) {
            index = i;
            return true;
        }
    }
    return false;
}

// A line is shown selected in its header item and in each of its cells, so both are redrawn.
void CPTableSelection::RedrawLine(int16_t line, bool selected)
{
    fView->RedrawLineHeaderItem(line, selected);
    const int16_t columns = fView->CountColumns();
    for (int16_t c = 1; c <= columns; ++c)
        fView->RedrawCell(c, line, selected);
}

void CPTableSelection::RedrawColumn(int16_t column, bool selected)
{
    fView->RedrawColumnHeaderItem(column, selected);
    const int16_t lines = fView->CountLines();
    for (int16_t l = 1; l <= lines; ++l)
        fView->RedrawCell(column, l, selected);
}

// Doesn't look for duplicates: the callers have either searched for the line or emptied the list
// first.
void CPTableSelection::AddLine(int16_t line)
{
    fItems.AddItem(CPTableSelectionItem(0, line));
    fAnchor = CPTableSelectionItem(0, line);
    RedrawLine(line, true);
}

void CPTableSelection::AddColumn(int16_t column)
{
    fItems.AddItem(CPTableSelectionItem(column, 0));
    fAnchor = CPTableSelectionItem(column, 0);
    RedrawColumn(column, true);
}

void CPTableSelection::Changed(bool lineHeader, bool columnHeader)
{
    fView->SelectionChanged();
    if (lineHeader)
        if (CPTableHeaderView* view = fView->GetHeaderView(0))
            view->SelectionHook();
    if (columnHeader)
        if (CPTableHeaderView* view = fView->GetHeaderView(1))
            view->SelectionHook();
}

// A plain click on a line already selected keeps the others selected as well. The toggling
// modifier adds the line or takes it out. A line past the end is ignored.
void CPTableSelection::SelectLine(int16_t line, uint16_t modifiers)
{
    if (line > fView->CountLines())
        return;
    if (fKind != kCPTableSelectLines) {
        DeselectAll();
        fKind = kCPTableSelectLines;
    }
    uint32_t at = 0;
    const bool selected = Find(CPTableSelectionItem(0, line), at);
    if (modifiers == 0) {
        if (!selected) {
            DeselectAll();
            // DeselectAll has just reset the kind to none, so it must be set again before the line
            // is added.
            fKind = kCPTableSelectLines;
            AddLine(line);
        }
    } else if (modifiers & kCPTableToggleModifier) {
        if (selected) {
            fItems.RemoveItemAt(at);
            // With its line taken out the anchor is empty, and MoveBy does nothing until something
            // is selected again.
            fAnchor = CPTableSelectionItem();
            RedrawLine(line, false);
        } else {
            AddLine(line);
        }
    }
    Changed(true, false);
}

void CPTableSelection::SelectColumn(int16_t column, uint16_t modifiers)
{
    if (column > fView->CountColumns())
        return;
    if (fKind != kCPTableSelectColumns) {
        DeselectAll();
        fKind = kCPTableSelectColumns;
    }
    uint32_t at = 0;
    const bool selected = Find(CPTableSelectionItem(column, 0), at);
    // Without the toggling modifier, whatever other modifiers are held, the column replaces the
    // selection unless it is already in it.
    if (!(modifiers & kCPTableToggleModifier)) {
        if (!selected) {
            DeselectAll();
            fKind = kCPTableSelectColumns;
            AddColumn(column);
        }
    } else if (selected) {
        fItems.RemoveItemAt(at);
        fAnchor = CPTableSelectionItem();
        RedrawColumn(column, false);
    } else {
        AddColumn(column);
    }
    Changed(false, true);
}

// Takes no modifiers, so a newly selected cell replaces whatever was selected before.
void CPTableSelection::SelectCell(int16_t column, int16_t line)
{
    if (column > fView->CountColumns() || line > fView->CountLines())
        return;
    if (fKind != kCPTableSelectCells) {
        DeselectAll();
        fKind = kCPTableSelectCells;
    }
    uint32_t at = 0;
    if (!Find(CPTableSelectionItem(column, line), at)) {
        DeselectAll();
        fKind = kCPTableSelectCells;
        fItems.AddItem(CPTableSelectionItem(column, line));
        fAnchor = CPTableSelectionItem(column, line);
        fView->RedrawCell(column, line, true);
    }
    Changed(true, true);
}

// Selects everything as lines, one entry for each, which leaves the anchor on the last line. An
// empty table ends with nothing selected and the kind none.
void CPTableSelection::SelectAll()
{
    DeselectAll();
    const int16_t lines = fView->CountLines();
    if (lines > 0)
        fKind = kCPTableSelectLines;
    for (int16_t l = 1; l <= lines; ++l)
        AddLine(l);
    Changed(true, false);
}

void CPTableSelection::DeselectAll()
{
    const uint32_t n = fItems.GetCount();
    for (uint32_t i = 1; i <= n; ++i) {
        CPTableSelectionItem item;
        fItems.GetItem(i, item);
        // The zeros tell the three cases apart: (3, 5) is a cell, (3, 0) a column and (0, 5) a
        // line. The entries are needed for this redrawing, so the list is emptied only afterwards.
        if (item.column > 0 && item.line > 0)
            fView->RedrawCell(item.column, item.line, false);
        else if (item.column > 0)
            RedrawColumn(item.column, false);
        else
            RedrawLine(item.line, false);
    }
    fItems.RemoveAllItems();
    fAnchor = CPTableSelectionItem();
    fKind = kCPTableSelectNone;
    Changed(true, true);
    // The views forget their tracked item or cell too; otherwise a header would take the next
    // press on that item as already done and not select it.
    for (int16_t kind = 0; kind <= 1; ++kind)
        if (CPTableHeaderView* view = fView->GetHeaderView(kind))
            view->ClearTrackedItem();
    if (CPTableCellsView* cells = fView->GetCellsView())
        cells->ClearTrackedCell();
}

void CPTableSelection::MoveBy(int16_t columnOffset, int16_t lineOffset, uint16_t modifiers)
{
    // Copied because DeselectAll clears fAnchor before the new place is selected.
    const CPTableSelectionItem anchor = fAnchor;
    if (anchor.column == 0 && anchor.line == 0)
        return;
    const int16_t line = int16_t(std::clamp<int>(anchor.line + lineOffset, 1, std::max<int>(fView->CountLines(), 1)));
    const int16_t column =
        int16_t(std::clamp<int>(anchor.column + columnOffset, 1, std::max<int>(fView->CountColumns(), 1)));
    DeselectAll();
    if (anchor.column > 0 && anchor.line > 0)
        SelectCell(column, line);
    else if (anchor.column > 0)
        SelectColumn(column, modifiers);
    else
        SelectLine(line, modifiers);
}

bool CPTableSelection::IsLineSelected(int16_t line) const
{
    uint32_t at = 0;
    return Find(CPTableSelectionItem(0, line), at);
}

bool CPTableSelection::IsColumnSelected(int16_t column) const
{
    uint32_t at = 0;
    return Find(CPTableSelectionItem(column, 0), at);
}

bool CPTableSelection::IsCellSelected(int16_t column, int16_t line) const
{
    uint32_t at = 0;
    // A cell counts as selected through its own entry or through its whole line or column.
    return Find(CPTableSelectionItem(column, line), at) || IsLineSelected(line) || IsColumnSelected(column);
}

void CPTableSelection::GetState(CPArray_T<CPTableSelectionItem>& out, CPTableSelectionItem& anchor) const
{
    out.AppendArray(fItems);
    anchor = fAnchor;
}

// The kind isn't part of the saved state and is worked out from the entries. One cell anywhere
// makes it cells; otherwise the first entry decides, so (0, 4) gives lines and (4, 0) columns. No
// entries give none.
void CPTableSelection::SetState(const CPArray_T<CPTableSelectionItem>& items, CPTableSelectionItem anchor)
{
    fItems.AppendArray(items);
    fAnchor = anchor;
    const uint32_t n = fItems.GetCount();
    uint8_t kind = kCPTableSelectNone;
    for (uint32_t i = 1; i <= n; ++i) {
        CPTableSelectionItem item;
        fItems.GetItem(i, item);
        if (item.column > 0 && item.line > 0) {
            kind = kCPTableSelectCells;
            break;
        }
        if (i == 1)
            kind = item.column > 0 ? kCPTableSelectColumns : kCPTableSelectLines;
    }
    fKind = kind;
    Changed(true, true);
}
