// The value list beside a chart: one line per item of one series with its
// label, value and share of the series total, under a header that names the
// series; its corner view pops up the series to switch to. The list follows
// the chart view's selection and selects in the chart on a click.
#pragma once

#include "ui/CPAbstractGraphView.h"
#include "ui/lists/CPListWithHeaderView.h"
#include "ui/CPView.h"

class CPGraphLegendListView;

class CPGraphLegendHeader : public CPListHeader {
public:
    // One column, id 1 at position 1, titled with the series' name.
    explicit CPGraphLegendHeader(CPGraph* graph);

    CPListView* GetListView() const override;
    CPGraph* GetGraph() const { return fGraph; }
    CPGraphLegendListView* GetList() const { return fList; }
    void SetList(CPGraphLegendListView* list) { fList = list; }

private:
    CPGraph* fGraph;
    CPGraphLegendListView* fList = nullptr;
};

class CPGraphLegendListView : public CPListWithHeaderView {
public:
    CPGraphLegendListView(CPGraph* graph, CPAbstractGraphView* chartView, CPGraphLegendHeader& header,
                          CPWindow* window, CPPaneContainer* parent, int32_t id, int16_t left, int16_t top,
                          int16_t width, int16_t height, uint64_t autoresize);
    ~CPGraphLegendListView() override;

    void ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t number, void* data) override;
    bool ClickLine(int32_t row, Point where, bool doubleClick, uint16_t modifiers) override;
    CPListHeader& GetHeader() const override { return fLegendHeader; }
    void DrawCell(CPGraphicEnv& env, int32_t line, CPListHeaderColumnID column, const Rect& cell,
                  CPListHeaderStyle style, bool hilited) override;

    virtual void SetSerie(int16_t serie);
    virtual int16_t GetSerie() const { return fCurrentSerie; }
    // 1-based, 0 when no line is selected.
    virtual int16_t GetSelectedItem() const;
    virtual void SelectSerieItem(int16_t serie, int16_t item);

private:
    CPGraph* fGraph;
    CPAbstractGraphView* fChartView;
    CPGraphLegendHeader& fLegendHeader;
    int16_t fCurrentSerie = 0;
};

// The share of a value in a total as the list writes it, "" when the total is 0.
void CPGraphLegendPerCent(double value, double total, StringPtr out);

class CPGraphLegendListDisplayView : public CPView {
public:
    CPGraphLegendListDisplayView(CPGraph* graph, CPAbstractGraphView* chartView, CPGraphLegendHeader& header,
                                 CPGraphLegendListView* list, CPWindow* window, CPPaneContainer* parent, int32_t id,
                                 int16_t left, int16_t top, int16_t width, int16_t height, uint64_t autoresize);

    bool Click(CPGraphicEnv& env, Point where, int16_t button, int16_t clickCount, uint16_t modifiers) override;
    // The menu of the series, one to show in the list: a stop of Tab, opened by its keys too.
    bool OpensMenu() const override { return true; }
    void OpenMenu() override;
    // The series chosen in the menu, 0 for none or for a click elsewhere.
    int16_t GetLastChoice() const { return fLastChoice; }

protected:
    // Tracks the menu; the platform's pop-up by default.
    virtual int16_t TrackMenu(CPMenu& menu);

private:
    CPGraph* fGraph;
    CPAbstractGraphView* fChartView;
    CPGraphLegendHeader& fLegendHeader;
    CPGraphLegendListView* fList;
    int16_t fLastChoice = 0;
};
