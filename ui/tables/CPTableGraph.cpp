/*
 * Turns the selection of a table view into chart data. CPTableGraph stores the selected items as
 * keys, writes the category labels, then creates one series object per key and value line, and
 * each series reads its own cells from the table while it is constructed. Messages from the table
 * or the view run the build steps again on the stored keys, without reading the selection anew.
 * Labels must be built before series, because BuildLabels clears all values of the chart.
 */
#include "ui/tables/CPTableGraph.h"

#include "ui/tables/CPTableHeader.h"
#include "ui/tables/CPTableView.h"

// The new number continues the chart's current count, so BuildSeries has to reset that count to 0
// for GetSerie(n) to find series n at fSeries[n - 1].
CPTableGraphSerie::CPTableGraphSerie(CPTableGraph* chart, CPTableView* view, CPTableHeader* seriesHeader,
                                     CPTableHeader* labelsHeader, int16_t item, int16_t valueLine)
    : fView(view),
      fChart(chart),
      fTable(view->GetTable()),
      fSeriesHeader(seriesHeader),
      fLabelsHeader(labelsHeader),
      fItem(item),
      fValueLine(valueLine),
      fSerie(int16_t(chart->GetSeriesCount() + 1))
{
    fChart->SetSeriesCount(fSerie);
    try {
        Load();
    } catch (...) {
        // The series stays, with the values it could read.
    }
}

CPTableGraphSerie::~CPTableGraphSerie() = default;

bool CPTableGraphSerie::IsLineSerie() const { return fSeriesHeader == fTable->GetRowHeader(); }

void CPTableGraphSerie::Load()
{
    const int16_t n = fLabelsHeader->CountItems();
    RGBColor colour{0, 0, 0};
    Str255 name = {0};
    bool extra = false;
    fSeriesHeader->GetItemLabel(fItem, fValueLine, name, &extra, &colour);
    fChart->ClearSerieValues(fSerie);
    fChart->SetSerieInfo(fSerie, name, colour);
    // The mark becomes a Pascal string with its length in byte 0: '3' gives "-3" with length 2,
    // while a character outside 1 to 9 stands alone with length 1.
    const unsigned char c = fTable->GetCellMarkChar(fValueLine, &colour);
    Str255 symbol = {0};
    if (c >= '1' && c <= '9') {
        symbol[0] = 2;
        symbol[1] = '-';
        symbol[2] = c;
    } else {
        symbol[0] = 1;
        symbol[1] = c;
    }
    fChart->SetSerieSubtitle(fSerie, symbol);
    for (int16_t i = 1; i <= n; ++i) {
        // Starts again from the series colour, so that a colour set by one cell does not carry
        // over to the next.
        RGBColor cellColour = colour;
        uint8_t style = 0, align = kCPTableAlignLeft;
        const int16_t line = IsLineSerie() ? fItem : i;
        const int16_t column = IsLineSerie() ? i : fItem;
        fTable->PrepareLine(line);
        const double v = fTable->GetCellValue(line, column, fValueLine, &cellColour, &style, &align);
        fChart->SetItem(fSerie, i, cellColour, v);
        fTable->FinishLine(line);
    }
}

void CPTableGraphSerie::OpenCellViewer(int16_t category)
{
    CPCellViewer* viewer = IsLineSerie() ? fTable->GetCellViewer(fItem, category, fValueLine, false)
                                         : fTable->GetCellViewer(category, fItem, fValueLine, false);
    if (viewer)
        fView->CellOpened(viewer, true);
}

CPTableGraph::CPTableGraph(CPTableView* view)
    : CPGraph(0), fView(view), fTable(view->GetTable()), fKind(view->GetSelection()->GetKind())
{
    CPTableHeader* rows = fTable->GetRowHeader();
    CPTableHeader* columns = fTable->GetColumnHeader();
    // With orientation 0 the selected lines are the table's rows; otherwise the display is turned
    // and the selected columns are the rows.
    const bool rowSeries = view->GetOrientation() == 0 ? fKind == kCPTableSelectLines : fKind == kCPTableSelectColumns;
    fSeriesHeader = rowSeries ? rows : columns;
    fLabelsHeader = rowSeries ? columns : rows;
    SetSelection(*view->GetSelection());
}

CPTableGraph::~CPTableGraph()
{
    RemoveAllSeries();
    fSeries.clear();
    StopListening();
}

CPTableGraphSerie* CPTableGraph::GetSerie(int16_t serie) const
{
    return serie >= 1 && size_t(serie) <= fSeries.size() ? fSeries[size_t(serie - 1)].get() : nullptr;
}

void CPTableGraph::SetSelection(const CPTableSelection& selection)
{
    const int16_t n = selection.CountItems();
    for (int16_t i = 1; i <= n; ++i) {
        CPTableSelectionItem item;
        selection.GetItem(i, item);
        const int16_t index = item.GetIndex(fKind);
        Key key;
        // With 10 regular items, index 4 is kept as the id of its record and index 11 as the plain
        // position 11.
        if (index <= fSeriesHeader->CountItems()) {
            key.isId = true;
            key.value = fSeriesHeader->GetItemId(index);
        } else {
            key.value = index;
        }
        fKeys.AddItem(key);
    }
    BuildLabels();
    BuildSeries();
    fTable->AddListener(this, true);
    if (fView)
        fView->AddListener(this, true);
}

void CPTableGraph::BuildLabels()
{
    ClearAllValues();
    // GetItemInfo counts Total and Cumul too: 14 items with both present leave 12 categories.
    const int16_t n =
        int16_t(fLabelsHeader->GetItemInfo() - (fLabelsHeader->HasTotal() ? 1 : 0) - (fLabelsHeader->HasCumul() ? 1 : 0));
    for (int16_t i = 1; i <= n; ++i) {
        Str255 title = {0};
        bool extra = false;
        RGBColor colour;
        fLabelsHeader->GetItemTitle(i, title, &extra, &colour);
        SetLabel(i, title);
    }
}

void CPTableGraph::BuildSeries()
{
    SetSeriesCount(0);
    fSeries.clear();
    const uint32_t n = fKeys.GetCount();
    const int16_t valueLines = fView->GetValueLineCount();
    for (uint32_t i = 1; i <= n; ++i) {
        Key key;
        fKeys.GetItem(i, key);
        // An id the header cannot find gives 0 and is skipped, but its key stays, so a later
        // rebuild can show the series again. With two keys and two value lines, series 1 and 2
        // belong to the first key, 3 and 4 to the second.
        const int16_t index = key.isId ? fSeriesHeader->GetItemIndex(key.value) : key.value;
        if (index <= 0)
            continue;
        for (int16_t k = 1; k <= valueLines; ++k)
            fSeries.push_back(
                std::make_unique<CPTableGraphSerie>(this, fView, fSeriesHeader, fLabelsHeader, index, k));
    }
}

void CPTableGraph::ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t subCode, void*)
{
    if (broadcaster == fTable && code == kCPTableMessage && subCode >= 1 && subCode <= 6) {
        BuildLabels();
        BuildSeries();
    } else if (broadcaster == fView && code == kCPTableViewMessage && subCode == kCPTableViewValueLineCount) {
        // The number of value lines does not affect the categories, so the labels stay.
        BuildSeries();
    }
}

void CPTableGraph::OpenItem(int16_t serie, int16_t item)
{
    if (CPTableGraphSerie* s = GetSerie(serie))
        s->OpenCellViewer(item);
}
