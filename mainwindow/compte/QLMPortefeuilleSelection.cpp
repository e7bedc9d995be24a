/*
 * Translates the table view's selection into the portfolio's rows and columns and decides what the
 * lower pane shows. GetFirst does the translation for GetSecurityRow and GetCellPane.
 * GetLowerPaneKind makes the first choice from the selection's kind, and GetCellPane refines it
 * for cells. GetCellState and ApplyCellState are a pair that works in the view's own columns and
 * lines, without the orientation's swap.
 */
#include "mainwindow/compte/QLMPortefeuilleSelection.h"

#include "ui/CPGraphTableView.h"
#include "ui/tables/CPTableSelection.h"

bool QLMPortefeuilleSelection::GetFirst(const CPGraphTableView* view, int16_t& row, int16_t& column, uint8_t& kind)
{
    const CPTableSelection* selection = view ? view->GetSelection() : nullptr;
    if (!selection || selection->CountItems() == 0)
        return false;
    CPTableSelectionItem first;
    // Selection items are numbered from 1.
    selection->GetItem(1, first);
    kind = selection->GetKind();
    const bool swapped = view->GetOrientation() != 0;
    row = swapped ? first.column : first.line;
    column = swapped ? first.line : first.column;
    return true;
}

int16_t QLMPortefeuilleSelection::GetSecurityRow(const CPGraphTableView* view)
{
    int16_t row = 0, column = 0;
    uint8_t kind = 0;
    if (!GetFirst(view, row, column, kind))
        return 0;
    const bool swapped = view->GetOrientation() != 0;
    // A whole column of the portfolio is a selected line when the view is swapped, hence the kind
    // compared depends on the orientation. Such a selection covers every security and names none.
    if (kind == (swapped ? kCPTableSelectLines : kCPTableSelectColumns))
        return 0;
    return row;
}

bool QLMPortefeuilleSelection::IsHelpColumn(int16_t column)
{
    return column == 1 || column == 2 || column == 7 || column == 8 || column == 10;
}

bool QLMPortefeuilleSelection::IsQuoteColumn(int16_t column) { return column >= 11 && column <= 14; }

int16_t QLMPortefeuilleSelection::GetLowerPaneKind(const CPGraphTableView* view, bool paneVisible)
{
    const CPTableSelection* selection = view ? view->GetSelection() : nullptr;
    if (!paneVisible || !selection || selection->CountItems() == 0)
        return kHelpKind;
    const uint8_t kind = selection->GetKind();
    // A kind that is neither cells nor columns counts as a row.
    return kind == kCPTableSelectCells ? kCellKind : kind == kCPTableSelectColumns ? kColumnKind : kRowKind;
}

QLMPortefeuilleSelection::CellPane QLMPortefeuilleSelection::GetCellPane(const CPGraphTableView* view,
                                                                         int16_t& column)
{
    int16_t row = 0;
    uint8_t kind = 0;
    column = 0;
    if (!GetFirst(view, row, column, kind)) {
        column = 0;
        return CellPane::kOperations;
    }
    // Only a lone cell can ask for the help text or the quote page. One cell in column 7 gives
    // kHelp and one in column 12 gives kQuote, but two cells starting in column 7 give
    // kOperations, with column still 7.
    if (view->GetSelection()->CountItems() == 1) {
        if (IsHelpColumn(column))
            return CellPane::kHelp;
        if (IsQuoteColumn(column))
            return CellPane::kQuote;
    }
    return CellPane::kOperations;
}

int64_t QLMPortefeuilleSelection::GetCellState(const CPGraphTableView* view)
{
    const CPTableSelection* selection = view ? view->GetSelection() : nullptr;
    if (!selection || selection->GetKind() != kCPTableSelectCells || selection->CountItems() != 1)
        return 0;
    CPTableSelectionItem first;
    selection->GetItem(1, first);
    return int64_t((uint32_t(uint16_t(first.column)) << 16) | uint16_t(first.line));
}

void QLMPortefeuilleSelection::ApplyCellState(CPGraphTableView* view, int64_t state)
{
    if (state)
        view->GetSelection()->SelectCell(int16_t(uint32_t(state) >> 16), int16_t(uint32_t(state) & 0xFFFF));
    else
        view->GetSelection()->DeselectAll();
}
