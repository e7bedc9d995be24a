// The table view of every application table display: a chart-making table
// view that keeps its layout in the document's table-preferences set under
// its layout id (read when its views are made, written when it goes), adds
// a "Détail de la ligne ^1" item per value line to the cell menu, opens
// charts of its lines and columns in chart windows and owns what must die
// with it.
#pragma once

#include "ui/CPGraphTableView.h"
#include "ui/tables/CPTableCellsView.h"

#include "app/QLMGraph.h"
#include "core/CPLifeControler.h"
#include "documents/QLMSharedDocumentSets.h"

#include <functional>
#include <memory>

class QLMContainer;
class QLMTableView;

// What the view needs of the module whose table it shows.
class QLMTableModule {
public:
    virtual ~QLMTableModule() = default;
    virtual CPWindowOwner* GetWindowOwner() = 0;
    virtual int16_t GetReferenceCurrency() const = 0;
    virtual int16_t GetCurrency() const = 0;
};

// The drill-down list of a cell, made by the analyses: (view, application,
// cell, reference currency, current currency, flag, window positions, page
// setups, flag).
using QLMDetailFactory = std::function<CPCellViewer*(QLMTableView&, QLMContainer*, CPTableCell, int16_t, int16_t,
                                                     bool, QLMWindowPosSet*, QLMPageSetupSet*, bool)>;

// Chart windows of the application: their frames under position 1004.
class QLMTableGraphHost : public QLMGraphHost {
public:
    // Without an application the charts get plain windows.
    QLMTableGraphHost(QLMContainer* application, QLMWindowPosSet* positions)
        : fApplication(application), fPositions(positions)
    {
    }
    CPWindow* MakeWindow(CPWindowOwner& owner, void* framesStore) override;
    void PlaceWindow(CPWindow& window, void* framesStore) override;

private:
    QLMContainer* fApplication;
    QLMWindowPosSet* fPositions;
};

class QLMTableView : public CPGraphTableView, public CPLifeControler {
public:
    QLMTableView(QLMTableModule& module, QLMContainer* application, QLMTablePrefsSet* layouts, int16_t layoutId,
                 QLMWindowPosSet* positions, QLMPageSetupSet* pageSetups, CPTable* table, CPTableTopLeft* corner,
                 CPTableHeader* columnHeader, CPTableHeader* lineHeader, CPWindow* window,
                 CPPaneContainer* container, int32_t id, int16_t left, int16_t top, int16_t width, int16_t height,
                 uint64_t autoresize);
    ~QLMTableView() override;

    // The base's views, then the stored layout.
    void CreateViews(CPWindow* window, CPPaneContainer* container) override;
    int16_t BuildCellMenu(CPTableCell cell, CPMenu& menu) override;
    void HandleCellMenuChoice(CPTableCell cell, bool inMenu, int16_t item) override;
    // "^1 {Graphique : ^2}": the module's window title and the item's.
    void GetChartTitle(int16_t kind, int16_t index, StringPtr out) override;
    void OpenChart(void* owner, int16_t kind, CPGraphicType chartType, ConstStringPtr title, bool flag) override;

    // A missing record leaves the layout as it is.
    virtual void LoadTableState();
    virtual void SaveTableState();
    // The drill-down list of the cell, from the factory the analyses install; none without.
    virtual CPCellViewer* NewDetail(CPTableCell cell);

    void SetDetailFactory(QLMDetailFactory factory) { fDetailFactory = std::move(factory); }
    QLMTableModule& GetModule() const { return fModule; }
    QLMGraphHost& GetGraphHost() { return fGraphHost; }
    QLMWindowPosSet* GetWindowPositions() const { return fPositions; }
    QLMPageSetupSet* GetPageSetups() const { return fPageSetups; }

    static void ToRecord(const CPTableDisplaySettings& settings, CPTableDisplayInfos& record);
    static void FromRecord(const CPTableDisplayInfos& record, CPTableDisplaySettings& settings);

private:
    QLMTableModule& fModule;
    QLMContainer* fApplication;
    QLMTablePrefsSet* fLayouts;
    int16_t fLayoutId;
    QLMPageSetupSet* fPageSetups;
    QLMWindowPosSet* fPositions;
    QLMDetailFactory fDetailFactory;
    QLMTableGraphHost fGraphHost;
};

// The cells view of the application's tables: the disappearing-item cursor over all of it.
class QLMTableCellsView : public CPTableCellsView {
public:
    using CPTableCellsView::CPTableCellsView;
    void AdjustCursor(Point where, Rect& validArea) override;
};
