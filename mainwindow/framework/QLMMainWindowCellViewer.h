// Drilling down from a table display: a cell's operations as a detail list,
// a row's or column's chart, either in the display's lower pane (a
// sub-display) or in a window of its own.
//
// A display with a table inherits QLMMainWindowCellViewer and gives its
// table a QLMMainWindowTableView built on it. The table view asks the viewer
// for a cell's detail (double click and commands 900/905) and for charts
// (901-903/906-908); the lower-pane forms are the display's to give, most
// often through QLMOpenDetailInLowerPane and QLMOpenGraphInLowerPane. The
// window forms open windows that own themselves and, when the viewer has a
// module, die with it.
#pragma once

#include "analyses/QLMDetail.h"
#include "app/QLMGraph.h"
#include "app/QLMTableView.h"
#include "core/CPLifeControler.h"

class CPTableSelection;
class CPTableView;
class QLMMainWindowDisplay;
class QLMDisplayState;
class QLMMainWindowDetailSubDisplay;
class QLMMainWindowGraphSubDisplay;

// A cell's detail: the table's filter for the cell (given over to whoever
// takes the request), the currencies and the sets of the table's document.
struct QLMCellDetailRequest {
    QLMTableView* view = nullptr;
    QLMDetailFilter* filter = nullptr;
    DeviseCode reference;
    DeviseCode display;
    QLMCompteGroup* group = nullptr;
    QLMWindowPosSet* positions = nullptr;
    QLMPageSetupSet* pageSetups = nullptr;
};

// A chart of the table view's selected rows (kind 0) or columns (kind 1).
struct QLMCellGraphRequest {
    QLMTableView* view = nullptr;
    void* owner = nullptr;
    int16_t kind = 0;
    CPGraphicType chartType = 0;
    // Never null.
    ConstStringPtr title = kNoTitle;
    static constexpr unsigned char kNoTitle[1] = {0};
};

// A detail window that dies with a module (when the module goes first).
class QLMLifeDependantDetail : public QLMDetail, public CPLifeDependant {
public:
    QLMLifeDependantDetail(CPLifeControler& module, const QLMCellDetailRequest& request);
};

// A chart window that dies with a module.
class QLMLifeDependantGraph : public QLMGraph, public CPLifeDependant {
public:
    QLMLifeDependantGraph(CPLifeControler& module, const QLMCellGraphRequest& request);
};

class QLMMainWindowCellViewer {
public:
    // The module whose life the windows follow; null for none.
    explicit QLMMainWindowCellViewer(QLMModule* module = nullptr) : fModule(module) {}
    virtual ~QLMMainWindowCellViewer() = default;
    QLMMainWindowCellViewer(const QLMMainWindowCellViewer&) = delete;
    QLMMainWindowCellViewer& operator=(const QLMMainWindowCellViewer&) = delete;

    QLMModule* GetCellViewerModule() const { return fModule; }
    void SetCellViewerModule(QLMModule* module) { fModule = module; }

    // The display's lower-pane forms; without a lower pane of its own a
    // display leaves them, and they open the windows.
    virtual void OpenDetailSubDisplay(const QLMCellDetailRequest& request);
    virtual void OpenGraphSubDisplay(const QLMCellGraphRequest& request);
    // A detail list in a window of its own, loaded and shown.
    virtual QLMDetail* OpenDetailWindow(const QLMCellDetailRequest& request);
    virtual QLMGraph* OpenGraphWindow(const QLMCellGraphRequest& request);

private:
    QLMModule* fModule;
};

// The table view of a display: the cells' details and the charts go through
// the cell viewer; without one a double click only beeps.
class QLMMainWindowTableView : public QLMTableView {
public:
    // The viewer is not owned and may be null; so may the application (charts get plain windows).
    QLMMainWindowTableView(QLMMainWindowCellViewer* viewer, QLMTableModule& module, QLMContainer* application,
                           QLMTablePrefsSet* layouts, int16_t layoutId, QLMWindowPosSet* positions,
                           QLMPageSetupSet* pageSetups, CPTable* table, CPTableTopLeft* corner,
                           CPTableHeader* columnHeader, CPTableHeader* lineHeader, CPWindow* window,
                           CPPaneContainer* container, int32_t id, int16_t left, int16_t top, int16_t width,
                           int16_t height, uint64_t autoresize);

    QLMMainWindowCellViewer* GetCellViewer() const { return fViewer; }
    // The in-window flag opens a window, even beside a lower pane.
    int32_t OpenCell(int16_t column, int16_t line, int16_t value, bool inWindow) override;
    void CellOpened(CPCellViewer* viewer, bool inWindow) override;
    void OpenChart(void* owner, int16_t kind, CPGraphicType chartType, ConstStringPtr title, bool inWindow) override;

private:
    QLMCellDetailRequest MakeDetailRequest(QLMDetailFilter* filter) const;

    QLMMainWindowCellViewer* fViewer;
};

// The usual lower-pane forms of a display: the new sub-display replaces the
// display's one (inside the display's CreateSubDisplay it goes into the
// pending container), and the sub-display's menu (9000 for a detail, 133 for
// a chart) goes into the bar when the lower pane shows and none is there.
// Null when nothing was made (the filter is then deleted).
QLMMainWindowDetailSubDisplay* QLMOpenDetailInLowerPane(QLMMainWindowDisplay& display,
                                                        const QLMCellDetailRequest& request);
QLMMainWindowGraphSubDisplay* QLMOpenGraphInLowerPane(QLMMainWindowDisplay& display,
                                                      const QLMCellGraphRequest& request);
// The sub-display's menu into the bar before menu 3, once, while the lower pane shows.
void QLMInsertSubDisplayMenu(QLMMainWindowDisplay& display, int16_t menu);

// What the lower pane of a table display shows for its table's selection.
enum : int16_t { kQLMTableHintPane = 0, kQLMTableCellPane = 1, kQLMTableColumnPane = 2, kQLMTableRowPane = 3 };
// The hint while nothing fits (three lines).
const char* QLMTableHintText();
// Cells give the first cell's detail, whole columns or rows the chart of the
// first; nothing selected, or the lower pane hidden, the hint.
int16_t QLMTablePaneKindOf(const CPTableSelection* selection, bool lowerPaneVisible);
// The table command that makes the pane of the kind in the pending lower container; 0 for the hint.
CPCommandID QLMTablePaneCommandOf(int16_t kind);
// The table's scroll position and selection into a display state, and back
// (the selection's kind follows the restored items).
void QLMSaveTableState(const CPTableView& view, QLMDisplayState& state);
void QLMRestoreTableState(CPTableView& view, const QLMDisplayState& state);
