/*
 * Shows one series of a graph as a list, one line per item with its label, value and share, under
 * a header titled with the series name; a second view opens a menu of the series. Clicks and menu
 * choices are handed to the chart view, and the list changes its own series and selection when the
 * chart view sends message 3. Messages from the graph refresh the lines and their count. Items and
 * series count from 1, while the peer's lines count from 0.
 */
#include "ui/CPGraphLegendListView.h"

#include <algorithm>

#include "core/CPPString.h"
#include "core/CPPlatformUtils.h"
#include "core/CPUnicode.h"
#include "ui/CPMenu.h"

#include <cmath>
#include <cstring>

CPGraphLegendHeader::CPGraphLegendHeader(CPGraph* graph) : fGraph(graph)
{
    unsigned char title[256];
    AddColumn(1, true, 100, 0, 1000, CPUTF8StringToPString("Série", title), 256);
}

CPListView* CPGraphLegendHeader::GetListView() const { return fList; }

CPGraphLegendListView::CPGraphLegendListView(CPGraph* graph, CPAbstractGraphView* chartView,
                                             CPGraphLegendHeader& header, CPWindow* window, CPPaneContainer* parent,
                                             int32_t id, int16_t left, int16_t top, int16_t width, int16_t height,
                                             uint64_t autoresize)
    : CPListWithHeaderView(window, parent, id, left, top, width, height, autoresize, header), fGraph(graph),
      fChartView(chartView), fLegendHeader(header)
{
    header.SetList(this);
    SetSerie(1);
    if (fPeer)
        fPeer->SetNbOfLines(fGraph->GetItemCount());
    chartView->AddListener(this);
    // The line count follows the model, not only the count it had when the list was made.
    fGraph->AddListener(this);
}

// The header is let go only if it still points to this list, since another list may have taken it
// over through SetList.
CPGraphLegendListView::~CPGraphLegendListView()
{
    StopListening();
    if (fLegendHeader.GetList() == this)
        fLegendHeader.SetList(nullptr);
}

void CPGraphLegendListView::SetSerie(int16_t serie)
{
    if (serie == fCurrentSerie || serie > fGraph->GetSeriesCount())
        return;
    fCurrentSerie = serie;
    // Zeroed because GetSerieName writes nothing for a missing series.
    unsigned char name[256] = {0};
    fGraph->GetSerieName(std::max<int16_t>(serie, 1), name);
    fLegendHeader.SetColumnTitle(1, name);
    if (fPeer)
        fPeer->ResetAllColumns();
    Invalidate();
}

int16_t CPGraphLegendListView::GetSelectedItem() const
{
    const int32_t line = fPeer ? fPeer->FirstSelectedLine() : -1;
    return line < 0 ? 0 : int16_t(line + 1);
}

void CPGraphLegendListView::SelectSerieItem(int16_t serie, int16_t item)
{
    SetSerie(serie);
    if (fPeer)
        fPeer->SelectOneLine(item - 1, true);
}

void CPGraphLegendListView::ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t number, void* data)
{
    if (broadcaster == fChartView && code == kCPGraphViewMessage) {
        if (number == 1 || number == 2)
            Invalidate();
        else if (number == 3) {
            // Message 3 carries two int16_t values, the series and then the item.
            const auto* pair = static_cast<const int16_t*>(data);
            SelectSerieItem(pair[0], pair[1]);
        }
        return;
    }
    if (broadcaster == fGraph && code == kCPGraphMessage) {
        // The line count is set only when it differs; a changed value, colour or text needs just
        // the redraw.
        if (fPeer && fPeer->NumberOfLines() != fGraph->GetItemCount())
            fPeer->SetNbOfLines(fGraph->GetItemCount());
        Invalidate();
        return;
    }
    CPListWithHeaderView::ListenToMessage(broadcaster, code, number, data);
}

bool CPGraphLegendListView::ClickLine(int32_t row, Point, bool doubleClick, uint16_t)
{
    // Selection comes before opening, so a double click opens an item already passed on as
    // selected.
    fChartView->SelectItem(fCurrentSerie, int16_t(row + 1));
    if (doubleClick)
        fChartView->OpenItem(fCurrentSerie, int16_t(row + 1));
    return true;
}

// total is expected as a sum of magnitudes, hence the fabs on value. The share is truncated, so 2
// of 3 gives 66%, but a nonzero value is not shown as 0%: 1 of 300 gives 1%. A zero total leaves
// out empty.
void CPGraphLegendPerCent(double value, double total, StringPtr out)
{
    out[0] = 0;
    if (total == 0)
        return;
    int32_t pct = int32_t(std::trunc(std::fabs(value) * 100 / total));
    if (pct == 0 && value != 0)
        pct = 1;
    CPNumToPString(pct, out);
    if (out[0] < 255)
        out[++out[0]] = '%';
}

void CPGraphLegendListView::DrawCell(CPGraphicEnv& env, int32_t line, CPListHeaderColumnID, const Rect& cell,
                                     CPListHeaderStyle, bool hilited)
{
    // line already counts from 1 here, unlike row in ClickLine.
    const int16_t item = int16_t(line);
    const double total = fGraph->GetSerieTotal(fCurrentSerie, true);
    double value = 0;
    RGBColor color;
    if (!fGraph->GetItem(fCurrentSerie, item, value, color))
        value = 0;
    env.SetFont(0, 12, 0, 1);
    fChartView->SetItemForeColor(env, fCurrentSerie, item);
    // Must follow SetItemForeColor, or the item's colour would replace the white of a selected
    // line.
    if (hilited && IsActive())
        env.SetForeColor(env.GetWhite());
    const int16_t baseline = int16_t(cell.top + 12);
    unsigned char text[256];
    if (total != 0) {
        CPGraphLegendPerCent(value, total, text);
        env.DrawStringRight(int16_t(cell.right - 3), baseline, text);
    }
    const int16_t w = env.TextWidth(CPPString("0").GetPtr());
    // Five digit widths are kept free for the share. In a cell from 0 to 200 with digits 7 wide,
    // the value ends at 159; if it is 60 wide it starts at 99, and the label, starting at 3, gets
    // the smaller of 142 and 93.
    const int16_t valueRight = int16_t(cell.right - 5 * w - 6), left = int16_t(cell.left + 3);
    CPNumberToPString(text, 0, false, value);
    // A value wider than the line left of its share is marked, never drawn over the label as a shorter number; a
    // reader, measuring nothing, reads it whole.
    CPMarkFigureCut(env, text, int16_t(valueRight - left));
    const int16_t valueLeft = int16_t(valueRight - env.TextWidth(text));
    env.DrawStringRight(valueRight, baseline, text);
    fGraph->GetLabel(item, text);
    // The label keeps to what the value leaves it, and a cut one ends with "…".
    const int16_t room = std::min<int16_t>(int16_t(cell.Width() - 7 * w - 9), int16_t(valueLeft - 3 - left));
    // In a narrow cell room can be negative, so it is raised to 0.
    env.TruncateTextWithMark(text, std::max<int16_t>(room, 0), false, true);
    env.DrawStringAt(left, baseline, text);
    env.SetStandardColors();
}

CPGraphLegendListDisplayView::CPGraphLegendListDisplayView(CPGraph* graph, CPAbstractGraphView* chartView,
                                                           CPGraphLegendHeader& header, CPGraphLegendListView* list,
                                                           CPWindow* window, CPPaneContainer* parent, int32_t id,
                                                           int16_t left, int16_t top, int16_t width,
                                                           int16_t height, uint64_t autoresize)
    : CPView(window, parent, id, left, top, width, height, autoresize), fGraph(graph), fChartView(chartView),
      fLegendHeader(header), fList(list)
{
    // Over the title of the series shown, it chooses it.
    SetReaderTitle("Série");
}

int16_t CPGraphLegendListDisplayView::TrackMenu(CPMenu& menu)
{
    return menu.TrackPopUp(this, nullptr, nullptr);
}

bool CPGraphLegendListDisplayView::Click(CPGraphicEnv&, Point where, int16_t, int16_t, uint16_t)
{
    fLastChoice = 0;
    Rect bounds;
    GetBounds(bounds);
    // Only the last 15 units before the right edge open the menu: with right at 100, h = 85 is
    // refused and 86 opens it.
    if (where.h <= bounds.right - 15)
        return false;
    OpenMenu();
    return true;
}

void CPGraphLegendListDisplayView::OpenMenu()
{
    fLastChoice = 0;
    CPMenu menu(0);
    for (int16_t serie = 1; serie <= fGraph->GetSeriesCount(); ++serie) {
        unsigned char name[256] = {0};
        fGraph->GetSerieName(serie, name);
        menu.AppendItem(name, true, serie == fList->GetSerie(), false);
    }
    const int16_t choice = TrackMenu(menu);
    if (choice > 0) {
        fLastChoice = choice;
        // Entries were added in series order, so the choice is the series number itself. The
        // selected item number is kept across the change, or 0 when nothing is selected.
        fChartView->SelectItem(choice, fList->GetSelectedItem());
    }
}
