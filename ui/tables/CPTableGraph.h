// The chart of a table view's selection: every selected line (or column)
// becomes one series per value line shown, the regular items of the other
// header the categories. Series are kept by record id so that they follow
// their records when the header is re-sorted; the chart rebuilds itself on
// every change of the table and of the number of value lines. A click on a
// chart element opens the detail of the cell behind it.
#pragma once

#include "core/CPArray_T.h"
#include "core/CPBroadcaster.h"
#include "ui/CPGraph.h"

#include <memory>
#include <vector>

class CPTable;
class CPTableGraph;
class CPTableHeader;
class CPTableSelection;
class CPTableView;

class CPTableGraphSerie {
public:
    CPTableGraphSerie(CPTableGraph* chart, CPTableView* view, CPTableHeader* seriesHeader,
                      CPTableHeader* labelsHeader, int16_t item, int16_t valueLine);
    virtual ~CPTableGraphSerie();
    CPTableGraphSerie(const CPTableGraphSerie&) = delete;
    CPTableGraphSerie& operator=(const CPTableGraphSerie&) = delete;

    virtual void Load();
    virtual void OpenCellViewer(int16_t category);

    int16_t GetItem() const { return fItem; }
    int16_t GetValueLine() const { return fValueLine; }
    int16_t GetSerieNumber() const { return fSerie; }

private:
    bool IsLineSerie() const;

    CPTableView* fView;
    CPTableGraph* fChart;
    CPTable* fTable;
    CPTableHeader* fSeriesHeader;
    CPTableHeader* fLabelsHeader;
    int16_t fItem;
    int16_t fValueLine;
    int16_t fSerie;
};

class CPTableGraph : public CPGraph, public CPListener {
public:
    explicit CPTableGraph(CPTableView* view);
    ~CPTableGraph() override;

    virtual void SetSelection(const CPTableSelection& selection);
    virtual CPTableView* GetTableView() const { return fView; }
    virtual void BuildLabels();
    virtual void BuildSeries();
    void ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t subCode, void* data) override;
    // A click on an element: the detail of its cell.
    void OpenItem(int16_t serie, int16_t item) override;

    CPTableHeader* GetSeriesHeader() const { return fSeriesHeader; }
    CPTableHeader* GetLabelsHeader() const { return fLabelsHeader; }
    CPTableGraphSerie* GetSerie(int16_t serie) const;

private:
    // A record id of the series header, or a position for Total and Cumul.
    struct Key {
        bool isId = false;
        int16_t value = 0;
    };

    CPTableView* fView;
    CPTable* fTable;
    CPTableHeader* fSeriesHeader = nullptr;
    CPTableHeader* fLabelsHeader = nullptr;
    CPArray_T<Key> fKeys;
    uint8_t fKind;
    std::vector<std::unique_ptr<CPTableGraphSerie>> fSeries;
};
