#include "ui/CPGraphTableView.h"

#include "ui/CPMenu.h"

#include "core/CPPString.h"

namespace {
// "Générer un graphique".
constexpr int16_t kChartItemList = 276;
constexpr int16_t kChartItemIndex = 13;

int16_t OrientationOf(int16_t selectionKind) { return selectionKind == kCPTableSelectionColumns ? 1 : 0; }
} // namespace

bool CPGraphTableBase::GetCommandStatus(CPCommandID command, bool& enabled, bool&)
{
    if (command != kCPCommandTableHeaderAction)
        return false;
    const int16_t kind = GetSelectionKind();
    enabled = kind == kCPTableSelectionLines || kind == kCPTableSelectionColumns;
    return true;
}

bool CPGraphTableBase::DoCommand(CPCommandID command)
{
    if (command != kCPCommandTableHeaderAction)
        return false;
    const int16_t kind = GetSelectionKind();
    const int16_t first = GetFirstSelectedIndex();
    if ((kind == kCPTableSelectionLines || kind == kCPTableSelectionColumns) && first >= 0)
        DoHeaderAction(OrientationOf(kind), first, true);
    return true;
}

bool CPGraphTableView::AllowsOrientation(int16_t orientation) const
{
    return orientation == 0 ? fAllowOrientation0 : orientation == 1 && fAllowOrientation1;
}

bool CPGraphTableView::AllowsChartOf(int16_t selectionKind) const
{
    return (selectionKind == kCPTableSelectionLines && fAllowOrientation0) ||
           (selectionKind == kCPTableSelectionColumns && fAllowOrientation1);
}

int16_t CPGraphTableView::BuildContextMenu(CPMenu& menu)
{
    fBaseMenuItemCount = BuildTableContextMenu(menu);
    if (fBaseMenuItemCount > 0)
        menu.AppendSeparator(false);
    menu.AppendItem(CPPString(kChartItemList, kChartItemIndex), true, false, false);
    return fBaseMenuItemCount > 0 ? int16_t(fBaseMenuItemCount + 2) : 1;
}

void CPGraphTableView::DoContextMenuChoice(int16_t index, bool fromMenu, int16_t choice)
{
    if (!fromMenu || choice <= fBaseMenuItemCount) {
        DoTableContextMenuChoice(index, fromMenu, choice);
        return;
    }
    const int16_t kind = GetSelectionKind();
    if (!AllowsChartOf(kind))
        return;
    const int16_t orientation = OrientationOf(kind);
    Str255 title = {0};
    GetChartTitle(orientation, index, title);
    OpenChart(fOwner, orientation, fChartType, title, true);
}

void CPGraphTableView::DoHeaderAction(int16_t orientation, int16_t index, bool flag)
{
    if (!AllowsOrientation(orientation)) {
        DoTableHeaderAction(orientation, index, flag);
        return;
    }
    Str255 title = {0};
    GetChartTitle(orientation, index, title);
    OpenChart(fOwner, orientation, fChartType, title, flag);
}

void CPGraphTableView::GetChartTitle(int16_t, int16_t, StringPtr out) { out[0] = 0; }

void CPGraphTableView::OpenChart(void*, int16_t, CPGraphicType, ConstStringPtr, bool) {}

bool CPGraphTableView::GetCommandStatus(CPCommandID command, bool& enabled, bool& marked)
{
    if (command < kCPCommandGraphFirstType || command > kCPCommandGraphLastType)
        return CPGraphTableBase::GetCommandStatus(command, enabled, marked);
    enabled = AllowsChartOf(GetSelectionKind());
    marked = fChartType == command - kCPCommandGraphFirstType;
    return true;
}

bool CPGraphTableView::DoCommand(CPCommandID command)
{
    if (command < kCPCommandGraphFirstType || command > kCPCommandGraphLastType)
        return CPGraphTableBase::DoCommand(command);
    fChartType = CPGraphicType(command - kCPCommandGraphFirstType);
    CPGraphTableBase::DoCommand(kCPCommandTableHeaderAction);
    return true;
}
