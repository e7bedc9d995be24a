#include "mainwindow/compte/QLMPortefeuilleSelection.h"

#include "ui/CPGraphTableView.h"
#include "ui/tables/CPTableSelection.h"

bool QLMPortefeuilleSelection::GetFirst(const CPGraphTableView* view, int16_t& row, int16_t& column, uint8_t& kind)
{
    const CPTableSelection* selection = view ? view->GetSelection() : nullptr;
    if (!selection || selection->CountItems() == 0)
        return false;
    CPTableSelectionItem first;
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
    if (kind == (swapped ? kCPTableSelectLines : kCPTableSelectColumns))
        return 0;
    return row;
}

bool QLMPortefeuilleSelection::IsHelpColumn(int16_t column)
{
    return column == 1 || column == 2 || column == 7 || column == 8 || column == 10;
}

bool QLMPortefeuilleSelection::IsQuoteColumn(int16_t column) { return column >= 11 && column <= 14; }
