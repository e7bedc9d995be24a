/*
 * Carries a table's selection to the detail list or the chart that shows it. The table view packs
 * what was opened into a request and hands it to its viewer, which opens a window by default. The
 * two functions at the end place the same content in a display's lower pane instead. Other helpers
 * map a selection to a pane kind and then to a command, and save or restore the table's scroll
 * position and selection.
 */
#include "mainwindow/framework/QLMMainWindowCellViewer.h"

#include "app/QLMMainWindow.h"
#include "core/CPPlatformUtils.h"
#include "mainwindow/framework/QLMMainWindowDetailSubDisplay.h"
#include "ui/CPMenuBar.h"
#include "ui/tables/CPTableSelection.h"

namespace {

constexpr int16_t kCellDetailMenu = 9000;
constexpr int16_t kCellChartMenu = 133;
constexpr int16_t kCellMenusBefore = 3;
// The sub-display kinds these helpers give their displays.
constexpr int16_t kCellDetailSubDisplay = QLMMainWindowDisplay::kFirstSubDisplay + 100;
constexpr int16_t kCellGraphSubDisplay = QLMMainWindowDisplay::kFirstSubDisplay + 101;

} // namespace

const char* QLMTableHintText()
{
    return "Cliquez sur une cellule pour afficher\rle détail et sur un en-tête de ligne ou de colonne\rpour afficher un "
           "graphique.";
}

// A hidden pane gives the hint kind whatever is selected, so nothing is computed for a pane that
// nobody sees.
int16_t QLMTablePaneKindOf(const CPTableSelection* selection, bool lowerPaneVisible)
{
    if (!lowerPaneVisible || !selection || selection->CountItems() == 0)
        return kQLMTableHintPane;
    switch (selection->GetKind()) {
    case kCPTableSelectLines: return kQLMTableRowPane;
    case kCPTableSelectColumns: return kQLMTableColumnPane;
    case kCPTableSelectCells: return kQLMTableCellPane;
    default: return kQLMTableHintPane;
    }
}

// Takes the result of QLMTablePaneKindOf: selected lines give kQLMTableRowPane, then
// kCPTableCommandOpenLineQuiet. The hint kind gives 0, which means no command to send.
CPCommandID QLMTablePaneCommandOf(int16_t kind)
{
    switch (kind) {
    case kQLMTableCellPane: return kCPTableCommandOpenCellQuiet;
    case kQLMTableColumnPane: return kCPTableCommandOpenColumnQuiet;
    case kQLMTableRowPane: return kCPTableCommandOpenLineQuiet;
    default: return 0;
    }
}

namespace {
// The anchor in one 32-bit value: its column high, its line low.
int32_t PackTableAnchor(CPTableSelectionItem item)
{
    return int32_t(uint32_t(uint16_t(item.column)) << 16 | uint16_t(item.line));
}
CPTableSelectionItem UnpackTableAnchor(int32_t packed)
{
    return CPTableSelectionItem(int16_t(uint32_t(packed) >> 16), int16_t(packed & 0xFFFF));
}
} // namespace

void QLMSaveTableState(const CPTableView& view, QLMDisplayState& state)
{
    state.main.firstVisibleRow = view.GetScrollPosition();
    // Without a selection object the state's selection fields keep their earlier values; the
    // scroll position is saved in either case.
    if (const CPTableSelection* selection = view.GetSelection()) {
        CPTableSelectionItem anchor;
        selection->GetState(state.main.selectionItems, anchor);
        state.main.selectionAnchor = PackTableAnchor(anchor);
    }
}

// The anchor has to be in the packing that QLMSaveTableState writes, column high and line low.
void QLMRestoreTableState(CPTableView& view, const QLMDisplayState& state)
{
    view.SetScrollPosition(state.main.firstVisibleRow);
    if (CPTableSelection* selection = view.GetSelection())
        selection->SetState(state.main.selectionItems, UnpackTableAnchor(state.main.selectionAnchor));
}

void QLMInsertSubDisplayMenu(QLMMainWindowDisplay& display, int16_t menu)
{
    // The test for an existing menu makes repeated calls harmless. A pane filled while hidden gets
    // no menu; a later call, made once the pane is visible, inserts it.
    if (display.IsLowerPaneVisible() && !display.GetSubDisplayMenu())
        display.SetSubDisplayMenu(CPMenuBar().InsertMenu(menu, menu, kCellMenusBefore));
}

// The arguments match those of the plain QLMDetail in OpenDetailWindow, and only the second base
// ties the detail to the module. A change to one argument list has to be made in the other too.
QLMLifeDependantDetail::QLMLifeDependantDetail(CPLifeControler& module, const QLMCellDetailRequest& request)
    : QLMDetail(nullptr, nullptr, request.filter, request.reference, request.display, kDetailTotalsBySign,
                request.group, request.pageSetups, true),
      CPLifeDependant(&module)
{
}

// The view is dereferenced while the base is built, so the request must have one; OpenGraphWindow
// checks this beforehand.
QLMLifeDependantGraph::QLMLifeDependantGraph(CPLifeControler& module, const QLMCellGraphRequest& request)
    : QLMGraph(request.owner, *request.view, request.kind, request.chartType, request.title,
               request.view->GetWindowPositions(), request.view->GetGraphHost()),
      CPLifeDependant(&module)
{
}

// This version has no pane to fill, so the request goes to a window and the returned pointer is
// dropped.
void QLMMainWindowCellViewer::OpenDetailSubDisplay(const QLMCellDetailRequest& request)
{
    OpenDetailWindow(request);
}

void QLMMainWindowCellViewer::OpenGraphSubDisplay(const QLMCellGraphRequest& request) { OpenGraphWindow(request); }

QLMDetail* QLMMainWindowCellViewer::OpenDetailWindow(const QLMCellDetailRequest& request)
{
    if (!request.filter)
        return nullptr;
    QLMDetail* detail = nullptr;
    // With a module the detail is also its dependant; without one it is an independent window.
    if (fModule)
        detail = new QLMLifeDependantDetail(*fModule, request);
    else
        detail = new QLMDetail(nullptr, nullptr, request.filter, request.reference, request.display,
                               kDetailTotalsBySign, request.group, request.pageSetups, true);
    detail->Open(nullptr);
    return detail;
}

QLMGraph* QLMMainWindowCellViewer::OpenGraphWindow(const QLMCellGraphRequest& request)
{
    if (!request.view)
        return nullptr;
    QLMGraph* graph = nullptr;
    if (fModule)
        graph = new QLMLifeDependantGraph(*fModule, request);
    else
        graph = new QLMGraph(request.owner, *request.view, request.kind, request.chartType, request.title,
                             request.view->GetWindowPositions(), request.view->GetGraphHost());
    graph->OpenWindow(nullptr, nullptr);
    return graph;
}

QLMMainWindowTableView::QLMMainWindowTableView(QLMMainWindowCellViewer* viewer, QLMTableModule& module,
                                               QLMContainer* application, QLMTablePrefsSet* layouts,
                                               int16_t layoutId, QLMWindowPosSet* positions,
                                               QLMPageSetupSet* pageSetups, CPTable* table, CPTableTopLeft* corner,
                                               CPTableHeader* columnHeader, CPTableHeader* lineHeader,
                                               CPWindow* window, CPPaneContainer* container, int32_t id,
                                               int16_t left, int16_t top, int16_t width, int16_t height,
                                               uint64_t autoresize)
    : QLMTableView(module, application, layouts, layoutId, positions, pageSetups, table, corner, columnHeader,
                   lineHeader, window, container, id, left, top, width, height, autoresize),
      fViewer(viewer)
{
}

int32_t QLMMainWindowTableView::OpenCell(int16_t column, int16_t line, int16_t value, bool inWindow)
{
    // Refused before the base opens anything: without a viewer, CellOpened could only delete the
    // result.
    if (!fViewer) {
        CPBeep();
        return 0;
    }
    return QLMTableView::OpenCell(column, line, value, inWindow);
}

// Without a viewer or a module, the currencies and the group keep the request's defaults. The
// filter is only passed along, so whoever receives the request has to deal with its ownership.
QLMCellDetailRequest QLMMainWindowTableView::MakeDetailRequest(QLMDetailFilter* filter) const
{
    QLMCellDetailRequest request;
    request.view = const_cast<QLMMainWindowTableView*>(this);
    request.filter = filter;
    if (QLMModule* module = fViewer ? fViewer->GetCellViewerModule() : nullptr) {
        request.reference = module->GetReferenceCurrency();
        request.display = module->GetDisplayCurrency();
        request.group = module->GetModuleGroup();
    }
    request.positions = GetWindowPositions();
    request.pageSetups = GetPageSetups();
    return request;
}

// Takes ownership of the viewer object. One that is not a detail filter, or that no viewer can
// show, is deleted here; otherwise it leaves with the request and must not be touched again.
void QLMMainWindowTableView::CellOpened(CPCellViewer* viewer, bool inWindow)
{
    auto* filter = dynamic_cast<QLMDetailFilter*>(viewer);
    if (!filter || !fViewer) {
        delete viewer;
        return;
    }
    const QLMCellDetailRequest request = MakeDetailRequest(filter);
    if (inWindow)
        fViewer->OpenDetailWindow(request);
    else
        fViewer->OpenDetailSubDisplay(request);
}

void QLMMainWindowTableView::OpenChart(void* owner, int16_t kind, CPGraphicType chartType, ConstStringPtr title,
                                       bool inWindow)
{
    if (!fViewer) {
        CPBeep();
        return;
    }
    QLMCellGraphRequest request;
    request.view = this;
    request.owner = owner;
    request.kind = kind;
    request.chartType = chartType;
    // A null title leaves the request's own default in place.
    if (title)
        request.title = title;
    if (inWindow)
        fViewer->OpenGraphWindow(request);
    else
        fViewer->OpenGraphSubDisplay(request);
}

// Returns null without a filter or when no detail sub-display was made. Callers such as
// OpenDetailOf test this before recording what the pane shows.
QLMMainWindowDetailSubDisplay* QLMOpenDetailInLowerPane(QLMMainWindowDisplay& display,
                                                        const QLMCellDetailRequest& request)
{
    if (!request.filter)
        return nullptr;
    // The filter is the sub-display's as soon as it exists.
    bool taken = false;
    QLMMainWindowDisplay* made = nullptr;
    try {
        // The flag turns true as the callback starts, before the sub-display is built. A throw
        // earlier than that, while the pane is being prepared, leaves the filter without an owner
        // and it is deleted below. After that point, deleting it here could free it twice.
        made = display.PlaceSubDisplay(kCellDetailSubDisplay, display.IsShown(), [&](CPContainerView& container) {
            taken = true;
            return std::make_unique<QLMMainWindowDetailSubDisplay>(
                display.GetMainWindow(), display.GetItemId(), container, request.filter, request.reference,
                request.display, kDetailTotalsBySign, request.group, request.pageSetups, true);
        });
    } catch (...) {
        if (!taken)
            delete request.filter;
        // The caller still learns of the failure; the catch only settles the filter's ownership.
        throw;
    }
    QLMInsertSubDisplayMenu(display, kCellDetailMenu);
    return dynamic_cast<QLMMainWindowDetailSubDisplay*>(made);
}

// Works like QLMOpenDetailInLowerPane, under its own sub-display kind and with the chart menu. It
// needs no catch for a filter, since the request refers to a view that already exists, such as the
// table that called OpenChart.
QLMMainWindowGraphSubDisplay* QLMOpenGraphInLowerPane(QLMMainWindowDisplay& display,
                                                      const QLMCellGraphRequest& request)
{
    if (!request.view)
        return nullptr;
    QLMMainWindowDisplay* made =
        display.PlaceSubDisplay(kCellGraphSubDisplay, display.IsShown(), [&](CPContainerView& container) {
            return std::make_unique<QLMMainWindowGraphSubDisplay>(display.GetMainWindow(), display.GetItemId(),
                                                                  container, request);
        });
    QLMInsertSubDisplayMenu(display, kCellChartMenu);
    return dynamic_cast<QLMMainWindowGraphSubDisplay*>(made);
}
