/*
 * Ties a chart-making table to the document: its layout is read from the preferences set once the
 * base has made its views, and written back when the view is destroyed. One pair of functions
 * translates between live settings and the stored record, and the two must stay mirror images. The
 * cell menu is built in one call and answered in another through the shared fBaseMenuItemCount, so
 * the build has to come first. Charts get their windows from a small host object held by the view,
 * which restores or centres them.
 */
#include "app/QLMTableView.h"

#include "app/QLMContainer.h"
#include "app/QLMWindow.h"
#include "ui/CPPeerFactory.h"
#include "ui/tables/CPTableHeader.h"

#include "core/CPStringLists.h"

namespace {
constexpr int16_t kTableChartTitlesList = 360;
constexpr int16_t kTableChartTitle = 73;
constexpr int16_t kTableDetailTextsList = 376;
constexpr int16_t kTableDetailLineText = 16;
constexpr uint32_t kTableChartWindowAttributes = 14;
} // namespace

// With an application, each chart window made here uses the same position id, so the charts share
// one stored frame rather than having one per table. No frame is passed because PlaceWindow sets
// it later.
CPWindow* QLMTableGraphHost::MakeWindow(CPWindowOwner& owner, void* framesStore)
{
    if (!fApplication)
        return QLMGraphHost::MakeWindow(owner, framesStore);
    auto* window = new QLMWindow(*fApplication, fPositions, kQLMChartWindowPosition, &owner, kCPDocumentWindow,
                                 nullptr, kTableChartWindowAttributes, nullptr);
    window->SetMinSize(1000, 500);
    return window;
}

void QLMTableGraphHost::PlaceWindow(CPWindow& window, void*)
{
    // False means that no frame was stored; only then is the window centred, so that a remembered
    // place is not overridden.
    if (!window.RestorePosition())
        window.Center();
}

QLMTableView::QLMTableView(QLMTableModule& module, QLMContainer* application, QLMTablePrefsSet* layouts,
                           int16_t layoutId, QLMWindowPosSet* positions, QLMPageSetupSet* pageSetups, CPTable* table,
                           CPTableTopLeft* corner, CPTableHeader* columnHeader, CPTableHeader* lineHeader,
                           CPWindow* window, CPPaneContainer* container, int32_t id, int16_t left, int16_t top,
                           int16_t width, int16_t height, uint64_t autoresize)
    : CPGraphTableView(module.GetWindowOwner(), table, corner, columnHeader, lineHeader, window, container, id, left,
                       top, width, height, autoresize),
      fModule(module),
      fApplication(application),
      fLayouts(layouts),
      fLayoutId(layoutId),
      fPageSetups(pageSetups),
      fPositions(positions),
      fGraphHost(application, positions)
{
}

QLMTableView::~QLMTableView()
{
    // Inside a destructor this virtual call reaches this class's version, not an override in a
    // derived class. The layouts set must still exist here, since the record is written into it.
    SaveTableState();
    // Done in the body, while fGraphHost and the other members still exist.
    DeleteDependants();
}

// The two sides name things differently: "line" in the settings is "Row" in the record, and
// separators are Dividers. The record is initialised first, so a field not set below keeps its
// initial value.
void QLMTableView::ToRecord(const CPTableDisplaySettings& s, CPTableDisplayInfos& r)
{
    InitCPTableDisplayInfos(r);
    r.Set(CPTableDisplayInfos::ColumnHeaderHeight, s.columnHeaderHeight);
    r.Set(CPTableDisplayInfos::RowHeaderWidth, s.lineHeaderWidth);
    r.Set(CPTableDisplayInfos::ColumnWidth, s.columnWidth);
    r.Set(CPTableDisplayInfos::RowHeight, s.lineHeight);
    r.Set(CPTableDisplayInfos::ColumnHeaderHeightMin, s.columnHeaderMin);
    r.Set(CPTableDisplayInfos::RowHeaderWidthMin, s.lineHeaderMin);
    r.Set(CPTableDisplayInfos::ColumnWidthMin, s.columnWidthMin);
    r.Set(CPTableDisplayInfos::RowHeightMin, s.lineHeightMin);
    r.Set(CPTableDisplayInfos::ColumnHeaderHeightMax, s.columnHeaderMax);
    r.Set(CPTableDisplayInfos::RowHeaderWidthMax, s.lineHeaderMax);
    r.Set(CPTableDisplayInfos::ColumnWidthMax, s.columnWidthMax);
    r.Set(CPTableDisplayInfos::RowHeightMax, s.lineHeightMax);
    r.Set(CPTableDisplayInfos::NbOfLines, s.valueLines);
    r.Set(CPTableDisplayInfos::TextFont, s.fontNumber);
    r.Set(CPTableDisplayInfos::TextSize, s.fontSize);
    // Booleans are stored as 0 or 1.
    r.Set(CPTableDisplayInfos::Dividers, uint8_t(s.separators));
    r.Set(CPTableDisplayInfos::LineSymbols, uint8_t(s.lineSymbols));
    r.Set(CPTableDisplayInfos::SwapRowsAndColumns, uint8_t(s.swapped));
}

// Reads back the same fields that ToRecord writes. A setting added to only one of the two would
// not survive closing and reopening the table.
void QLMTableView::FromRecord(const CPTableDisplayInfos& r, CPTableDisplaySettings& s)
{
    s.columnHeaderHeight = r.Get(CPTableDisplayInfos::ColumnHeaderHeight);
    s.lineHeaderWidth = r.Get(CPTableDisplayInfos::RowHeaderWidth);
    s.columnWidth = r.Get(CPTableDisplayInfos::ColumnWidth);
    s.lineHeight = r.Get(CPTableDisplayInfos::RowHeight);
    s.columnHeaderMin = r.Get(CPTableDisplayInfos::ColumnHeaderHeightMin);
    s.lineHeaderMin = r.Get(CPTableDisplayInfos::RowHeaderWidthMin);
    s.columnWidthMin = r.Get(CPTableDisplayInfos::ColumnWidthMin);
    s.lineHeightMin = r.Get(CPTableDisplayInfos::RowHeightMin);
    s.columnHeaderMax = r.Get(CPTableDisplayInfos::ColumnHeaderHeightMax);
    s.lineHeaderMax = r.Get(CPTableDisplayInfos::RowHeaderWidthMax);
    s.columnWidthMax = r.Get(CPTableDisplayInfos::ColumnWidthMax);
    s.lineHeightMax = r.Get(CPTableDisplayInfos::RowHeightMax);
    s.valueLines = r.Get(CPTableDisplayInfos::NbOfLines);
    s.fontNumber = r.Get(CPTableDisplayInfos::TextFont);
    s.fontSize = r.Get(CPTableDisplayInfos::TextSize);
    // A stored value other than 0 counts as true, here and for the next two flags.
    s.separators = r.Get(CPTableDisplayInfos::Dividers) != 0;
    s.lineSymbols = r.Get(CPTableDisplayInfos::LineSymbols) != 0;
    s.swapped = r.Get(CPTableDisplayInfos::SwapRowsAndColumns) != 0;
}

void QLMTableView::CreateViews(CPWindow* window, CPPaneContainer* container)
{
    CPGraphTableView::CreateViews(window, container);
    // The stored layout comes after the base's work so that it is applied to views that exist.
    LoadTableState();
}

void QLMTableView::LoadTableState()
{
    CPTableDisplayInfos record;
    InitCPTableDisplayInfos(record);
    // Without a set or a record the method leaves before SetDisplayInfos, so the initial values in
    // the record are not applied to the table.
    if (!fLayouts || !fLayouts->TryReadRecord(fLayoutId, record))
        return;
    CPTableDisplaySettings settings;
    FromRecord(record, settings);
    SetDisplayInfos(settings);
}

void QLMTableView::SaveTableState()
{
    if (!fLayouts)
        return;
    CPTableDisplaySettings settings;
    GetDisplayInfos(settings);
    CPTableDisplayInfos record;
    ToRecord(settings, record);
    // The record is filed without a name; reading it back needs the layout id alone.
    Str255 empty = {0};
    fLayouts->SetRecord(fLayoutId, empty, record);
}

CPCellViewer* QLMTableView::NewDetail(CPTableCell cell)
{
    if (!fDetailFactory)
        return nullptr;
    return fDetailFactory(*this, fApplication, cell, fModule.GetReferenceCurrency(), fModule.GetCurrency(), true,
                          fPositions, fPageSetups, true);
}

// Returns the number of items in the whole menu. With 3 base items and 2 value lines the separator
// is item 4, the lines are items 5 and 6, and the result is 3 + 2 + 1 = 6.
int16_t QLMTableView::BuildCellMenu(CPTableCell cell, CPMenu& menu)
{
    const int16_t n = GetValueLineCount();
    fBaseMenuItemCount = CPGraphTableView::BuildCellMenu(cell, menu);
    const bool separator = fBaseMenuItemCount > 0;
    if (separator)
        menu.AppendSeparator(false);
    for (int16_t k = 1; k <= n; ++k) {
        Str255 text = {0}, name = {0};
        // The text is fetched again for each line because CPReplaceParam changes it in place and
        // uses up its ^1 mark.
        CPGetIndString(kTableDetailTextsList, kTableDetailLineText, text);
        GetValueLineName(k, name, nullptr);
        CPReplaceParam(text, '1', name);
        menu.AppendItem(text, true, false, false);
    }
    return int16_t(fBaseMenuItemCount + n + (separator ? 1 : 0));
}

void QLMTableView::HandleCellMenuChoice(CPTableCell cell, bool inMenu, int16_t item)
{
    if (inMenu && item > fBaseMenuItemCount + 1) {
        // Takes off the base items and the separator to get the value line, counted from 1: with 3
        // base items, item 5 gives 5 - 3 - 1 = 1.
        OpenCell(cell.first, cell.second, int16_t(item - fBaseMenuItemCount - 1), true);
        return;
    }
    CPGraphTableView::HandleCellMenuChoice(cell, inMenu, item);
}

void QLMTableView::GetChartTitle(int16_t kind, int16_t index, StringPtr out)
{
    CPGetIndString(kTableChartTitlesList, kTableChartTitle, out);
    // Both names start empty, so a missing window, header view or header leaves its mark replaced
    // by nothing instead of showing in the title.
    Str255 window = {0}, item = {0};
    CPWindowOwner* owner = fModule.GetWindowOwner();
    if (owner && owner->GetWindow())
        owner->GetWindow()->GetTitle(window);
    CPReplaceParam(out, '1', window);
    CPTableHeaderView* view = GetHeaderView(kind);
    bool extra = false;
    RGBColor colour;
    if (view && view->GetHeader())
        view->GetHeader()->GetItemTitle(index, item, &extra, &colour);
    CPReplaceParam(out, '2', item);
}

// The chart is handed this view's own graph host, which supplies and places its window. The last
// flag is not used.
void QLMTableView::OpenChart(void* owner, int16_t kind, CPGraphicType chartType, ConstStringPtr title, bool)
{
    auto* chart = new QLMGraph(owner, *this, kind, chartType, title, fPositions, fGraphHost);
    chart->OpenWindow(nullptr, nullptr);
}

void QLMTableCellsView::AdjustCursor(Point, Rect& validArea)
{
    // The whole view is given as the valid area, whatever the point, because the cursor is the
    // same everywhere in it.
    GetBounds(validArea);
    CPSetCursor(0);
}
