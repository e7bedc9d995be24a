// The application's chart window: a printable window owner that is also the
// chart model over a table view's selection. It opens its own window (or a pane
// of a window it is given) with the chart on the left and the value list on
// the right, applies the chart options kept in the open group ('PREF' 1041)
// and writes them back when it goes, puts the chart menu (133) into the menu
// bar while its window is main, forwards the chart commands to its chart
// view and prints the chart on one page under the module printouts' header.
//
// QLMGraphHost is what the chart takes from the rest of the application (the
// open group, the application's windows and chart view, the module
// printouts' bands).
#pragma once

#include "ui/CPAbstractGraphView.h"
#include "ui/CPGraph.h"
#include "ui/CPGraphLegendListView.h"
#include "ui/CPPrintableWindowOwner.h"
#include "ui/CPSplitView.h"
#include "ui/tables/CPTableGraph.h"

#include "core/CPLifeControler.h"
#include "core/CPPString.h"
#include "records/CPKeptRecord_T.h"
#include "records/QLMCompteListPrefsRecords.h"

class CPContainerView;
class CPPrintPreview;
class QLMUserPreferences;

// The window kind of chart windows, for their saved frames and the application's command 100.
constexpr int16_t kQLMGraphWindowKind = 1004;
// The application's per-window command.
constexpr CPCommandID kQLMApplicationWindowCommand = 100;

class QLMGraphHost {
public:
    virtual ~QLMGraphHost() = default;

    // The open group, or null: the options are its 'PREF' 1041 record.
    virtual QLMUserPreferences* GetOpenGroup() const { return nullptr; }
    // The stored options; false, out untouched, when no group is open.
    virtual bool ReadOptions(QLMGraphViewPrefs& out) const;
    // False, storing nothing, when no group is open.
    virtual bool WriteOptions(const QLMGraphViewPrefs& record);

    // The application's document window for the chart, not yet shown.
    virtual CPWindow* MakeWindow(CPWindowOwner& owner, void* framesStore);
    // The saved frame of the window kind from the frames store, or a default place.
    virtual void PlaceWindow(CPWindow& window, void* framesStore);
    // The chart view of the window: the drawn chart view unless the platform gives its own.
    virtual CPAbstractGraphView* MakeChartView(CPGraph* graph, CPWindow* window, CPPaneContainer* parent, int32_t id,
                                               int16_t left, int16_t top, int16_t width, int16_t height,
                                               uint64_t autoresize);
    // The application's print preview of the chart; none until there is one.
    virtual CPPrintPreview* MakePrintPreview(CPWindowOwner&, CPPrintable*, const CPPrintFormat&, ConstStringPtr)
    {
        return nullptr;
    }
    // Command 100 with the window kind: the application answers it disabled and does nothing.
    virtual void GetWindowCommandStatus(CPCommandID, int16_t /*windowKind*/, bool& enabled, bool&) { enabled = false; }
    virtual void DoWindowCommand(CPCommandID, int16_t /*windowKind*/) {}

    // The page header of a module printout: "^1 - ^2" with the title and
    // today's date, centred, its baseline 8 points above the band's bottom.
    virtual void DrawPrintHeader(CPGraphicEnv& env, CPPrintPage* page, const Rect& band, ConstStringPtr title);
    // The footer: "Page ^1/^2", its baseline 3 points above the band's bottom.
    virtual void DrawPrintFooter(CPGraphicEnv& env, CPPrintPage* page, const Rect& band);
};

// A module printout's bands: 21 points at the top, 20 at the bottom.
Rect QLMGetPrintHeaderBand(const Rect& page);
Rect QLMGetPrintFooterBand(const Rect& page);

// The split view of the chart window: when its width changes, the divider
// moves by the change, so the value list keeps its width.
class QLMGraphSplitView : public CPSplitView {
public:
    QLMGraphSplitView(CPWindow* window, CPPaneContainer* parent, int32_t id, int16_t left, int16_t top,
                      int16_t width, int16_t height, uint64_t autoresize);
    void HookFrameChanged(int16_t width, int16_t height) override;

private:
    int16_t fWidth;
};

class QLMGraph : public CPPrintableWindowOwner, public CPLifeControler, public CPTableGraph {
public:
    // The chart of the view's selection. The orientation and chart type are
    // kept for nothing: the stored options decide the type.
    QLMGraph(void* ownerContext, CPTableView& view, int16_t orientation, CPGraphicType chartType,
             ConstStringPtr title, void* framesStore, QLMGraphHost& host);
    ~QLMGraph() override;

    // Without a window: one of its own, titled, placed and shown.
    virtual void OpenWindow(CPWindow* window, CPPaneContainer* container);
    virtual void ApplyOptions();
    virtual void SaveOptions();
    virtual void SetShowValueTable(bool show);
    virtual bool GetShowValueTable() const { return fValueTableShown; }
    void OnActivate() override;
    void OnDeactivate() override;
    CPPrintPreview* CreatePrintPreview(CPPrintable* printable, const CPPrintFormat& format) override;

    bool GetCommandStatus(CPCommandID command, bool& enabled, bool& marked) override;
    bool DoCommand(CPCommandID command) override;
    using CPPrintable::BeginPrint;
    using CPPrintable::EndPrint;
    void GetPageCount(const Rect& pageRect, int16_t& across, int16_t& down, bool& acrossFirst) override;
    void BeginPrint(CPPrintDoc* doc, CPPrintPage* page, CPGraphicEnv* env, const Rect& pageRect) override;
    void EndPrint(CPPrintDoc* doc) override;
    void DrawPage(CPPrintDoc* doc, CPPrintPage* page, CPGraphicEnv* env, const Rect& pageRect) override;

    ConstStringPtr GetTitle() const { return fTitle; }
    CPAbstractGraphView* GetChartView() const { return fChartView; }
    CPGraphLegendListView* GetLegendList() const { return fLegendList; }
    CPGraphLegendListDisplayView* GetLegendCorner() const { return fLegendCorner; }
    QLMGraphSplitView* GetSplitView() const { return fSplitView; }
    int32_t GetInsertedMenu() const { return fInsertedMenu; }

private:
    QLMGraphHost& fHost;
    CPKeptRecord_T<QLMGraphViewPrefs> fKept; // the group's chart options as this chart read them
    CPPString fTitle;
    void* fFramesStore;
    bool fValueTableShown = true;
    CPAbstractGraphView* fChartView = nullptr;
    CPGraphLegendHeader fLegendHeader;
    CPContainerView* fLegendContainer = nullptr;
    CPGraphLegendListView* fLegendList = nullptr;
    CPGraphLegendListDisplayView* fLegendCorner = nullptr;
    QLMGraphSplitView* fSplitView = nullptr;
    int32_t fInsertedMenu = 0;
};
