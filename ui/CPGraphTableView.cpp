/*
 * Adds a chart item below the table view's own header menu, and turns a choice of it, or the
 * opening of an allowed line or column, into a call of OpenChart with a title from GetChartTitle.
 * Building the menu records how many items the base class put in it, and the choice handler
 * compares with that count to tell whose item was picked, so the menu has to be built before its
 * choice is handled. The chart-type commands store the type that later calls of OpenChart receive.
 */
#include "ui/CPGraphTableView.h"

#include "ui/CPMenu.h"
#include "ui/tables/CPTableHeader.h"

#include "core/CPPString.h"

namespace {
// "Générer un graphique".
constexpr int16_t kChartItemIndex = 13;
} // namespace

CPGraphTableView::CPGraphTableView(void* owner, CPTable* table, CPTableTopLeft* corner, CPTableHeader* columnHeader,
                                   CPTableHeader* lineHeader, CPWindow* window, CPPaneContainer* container,
                                   int32_t id, int16_t left, int16_t top, int16_t width, int16_t height,
                                   uint64_t autoresize)
    : CPTableView(table, corner, columnHeader, lineHeader, window, container, id, left, top, width, height,
                  autoresize),
      fOwner(owner)
{
}

bool CPGraphTableView::AllowsOrientation(int16_t kind) const
{
    // A kind other than 0 and 1 is refused, so OpenHeaderItem passes it on to the base class.
    return kind == 0 ? fAllowOrientation0 : kind == 1 && fAllowOrientation1;
}

bool CPGraphTableView::AllowsChartOf(uint8_t selectionKind) const
{
    return (selectionKind == kCPTableSelectLines && fAllowOrientation0) ||
           (selectionKind == kCPTableSelectColumns && fAllowOrientation1);
}

int16_t CPGraphTableView::BuildHeaderMenu(CPTableHeaderView* headerView, int16_t headerItem, CPMenu& menu)
{
    fBaseMenuItemCount = CPTableView::BuildHeaderMenu(headerView, headerItem, menu);
    if (fBaseMenuItemCount > 0)
        menu.AppendSeparator(false);
    menu.AppendItem(CPPString(kCPTableTextsList, kChartItemIndex), true, false, false);
    // The separator counts as an item: after 3 base items the chart item is number 5, while in an
    // otherwise empty menu it is number 1.
    return fBaseMenuItemCount > 0 ? int16_t(fBaseMenuItemCount + 2) : 1;
}

void CPGraphTableView::HandleHeaderMenuChoice(CPTableHeaderView* headerView, int16_t headerItem, bool inMenu,
                                              int16_t item)
{
    if (!inMenu || item <= fBaseMenuItemCount) {
        CPTableView::HandleHeaderMenuChoice(headerView, headerItem, inMenu, item);
        return;
    }
    const uint8_t kind = GetSelection()->GetKind();
    if (!AllowsChartOf(kind))
        return;
    // AllowsChartOf has let through lines or columns and nothing else, so what is not columns is
    // lines.
    const int16_t headerKind = kind == kCPTableSelectColumns ? 1 : 0;
    Str255 title = {0};
    GetChartTitle(headerKind, headerItem, title);
    OpenChart(fOwner, headerKind, fChartType, title, true);
}

void CPGraphTableView::OpenHeaderItem(int16_t kind, int16_t index, bool flag)
{
    if (!AllowsOrientation(kind)) {
        CPTableView::OpenHeaderItem(kind, index, flag);
        return;
    }
    Str255 title = {0};
    GetChartTitle(kind, index, title);
    OpenChart(fOwner, kind, fChartType, title, flag);
}

void CPGraphTableView::GetChartTitle(int16_t, int16_t, StringPtr out) { out[0] = 0; }

void CPGraphTableView::OpenChart(void*, int16_t, CPGraphicType, ConstStringPtr, bool) {}

bool CPGraphTableView::GetCommandStatus(CPCommandID command, bool& enabled, bool& marked)
{
    if (command < kCPCommandGraphFirstType || command > kCPCommandGraphLastType)
        return CPTableView::GetCommandStatus(command, enabled, marked);
    enabled = AllowsChartOf(GetSelection()->GetKind());
    marked = fChartType == command - kCPCommandGraphFirstType;
    return true;
}

bool CPGraphTableView::DoCommand(CPCommandID command)
{
    if (command < kCPCommandGraphFirstType || command > kCPCommandGraphLastType)
        return CPTableView::DoCommand(command);
    // The type is kept even when the selection allows no chart, so it applies to the next one
    // opened.
    fChartType = CPGraphicType(command - kCPCommandGraphFirstType);
    if (AllowsChartOf(GetSelection()->GetKind()))
        CPTableView::DoCommand(kCPTableCommandChart);
    return true;
}
