/*
 * Keeps a table's four views, the corner, the two headers and the cells, in step with one set of
 * display settings. Setters store a value, broadcast the change and then lay the views out again,
 * and messages from the table come back through ListenToMessage to lay out, grow or redraw.
 * Headers and cells are addressed by shown column and line, counted from 1, and the orientation
 * says which of them holds the table's rows. Keys, menus and commands act on the selection object,
 * which calls back into the redraw methods and SelectionChanged.
 */
#include "ui/tables/CPTableView.h"

#include "ui/CPGraphicContextBuilder.h"
#include "ui/tables/CPTableHeader.h"
#include "core/CPPlatformUtils.h"

#include "core/CPStringLists.h"

#include <algorithm>

namespace {

// The cells view no longer as large as what it shows.
bool ContentSizeChanged(CPTableCellsView& cells)
{
    int16_t width = 0, height = 0;
    cells.GetSize(width, height);
    // LayoutViews gives the cells view exactly its content size, so a difference here means that
    // lines or columns came or went since the last layout.
    return width != cells.GetContentWidth() || height != cells.GetContentHeight();
}

constexpr int16_t kCopyLineText = 14;
constexpr int16_t kExportLineText = 15;

// The size a font needs when the stored one does not exceed it.
int16_t RaisedFor(int16_t size, uint16_t fontSize)
{
    // Integer arithmetic rounds down: with font size 12 a stored 12 becomes 156 / 10 = 15, while a
    // stored 13 stays 13.
    return size > int16_t(fontSize) ? size : int16_t(fontSize * 13 / 10);
}
} // namespace

// The table must exist, since the view registers as its listener at once. The four views are not
// made here but in CreateViews.
CPTableView::CPTableView(CPTable* table, CPTableTopLeft* corner, CPTableHeader* columnHeader,
                         CPTableHeader* lineHeader, CPWindow* window, CPPaneContainer* container, int32_t id,
                         int16_t left, int16_t top, int16_t width, int16_t height, uint64_t autoresize)
    : CPPlatformTableView(window, container, id, left, top, width, height, autoresize),
      fTable(table),
      fWindow(window),
      fCorner(corner),
      fColumnHeader(columnHeader),
      fLineHeader(lineHeader)
{
    // A virtual call made in a constructor does not reach an override in a derived class. A
    // selection of another kind goes in through SetSelection.
    fSelection = CreateSelection();
    fTable->AddListener(this);
}

// The selection holds a plain pointer to this view, so it is destroyed here while the view's
// fields are still alive, after the views have gone.
CPTableView::~CPTableView()
{
    DeleteViews();
    fSelection.reset();
}

void CPTableView::DeleteViews()
{
    // The selection's redraws must not reach views that are going.
    CPPane* views[4] = {fCornerView, fColumnHeaderView, fLineHeaderView, fCellsView};
    // The fields are cleared before the first delete, so the redraw methods and the layout find
    // null and do nothing while the views go. A second call finds four nulls and has no effect.
    fCornerView = nullptr;
    fColumnHeaderView = fLineHeaderView = nullptr;
    fCellsView = nullptr;
    for (CPPane* view : views) {
        if (!view)
            continue;
        view->RemoveFromContainer();
        delete view;
    }
}

// The pointers returned are not kept here; the two header fields are filled by SetHeaderView. The
// peer is told last, when all four views have been made.
void CPTableView::CreateViews(CPWindow*, CPPaneContainer*)
{
    CreateTopLeftView(nullptr, nullptr);
    CreateColumnHeaderView(nullptr, nullptr);
    CreateLineHeaderView(nullptr, nullptr);
    CreateCellsView(nullptr, nullptr);
    if (CPTablePeer* peer = GetTablePeer())
        peer->SetAllViews(true);
}

CPTableTopLeftView* CPTableView::CreateTopLeftView(CPWindow* window, CPPaneContainer* container)
{
    // The four starting frames fit together: the corner takes 300 by 30, the column header starts
    // at 300 across, the line header at 30 down, and the cells at 300, 30. A change to one frame
    // must be carried to its neighbours.
    return new CPTableTopLeftView(this, fCorner, window, container, 1000, 0, 0, 300, 30, 12);
}

CPTableHeaderView* CPTableView::CreateColumnHeaderView(CPWindow* window, CPPaneContainer* container)
{
    return new CPTableHeaderView(this, 1, fColumnHeader, window, container, 1001, 300, 0, 1000, 30, 16);
}

CPTableHeaderView* CPTableView::CreateLineHeaderView(CPWindow* window, CPPaneContainer* container)
{
    return new CPTableHeaderView(this, 0, fLineHeader, window, container, 1002, 0, 30, 300, 1500, 32);
}

CPTableCellsView* CPTableView::CreateCellsView(CPWindow* window, CPPaneContainer* container)
{
    return new CPTableCellsView(fTable, this, window, container, 1003, 300, 30, 1000, 1500, 48);
}

// Kind 0 is the line header and any other kind the column header; a null view clears the field.
// The view that shows the table's row header sets the orientation: 0 when the rows run down as
// lines, 1 when they run across as columns.
void CPTableView::SetHeaderView(int16_t kind, CPTableHeaderView* view)
{
    if (kind == 0)
        fLineHeaderView = view;
    else
        fColumnHeaderView = view;
    if (view && view->GetHeader() == fTable->GetRowHeader())
        fOrientation = uint8_t(kind);
}

CPTableHeaderView* CPTableView::GetHeaderView(int16_t kind)
{
    return kind == 0 ? fLineHeaderView : kind == 1 ? fColumnHeaderView : nullptr;
}

// Without a header view the count is 0, which the key handling and GetShownCurrentCell treat as an
// empty table.
int16_t CPTableView::CountLines() const { return fLineHeaderView ? fLineHeaderView->CountItems() : 0; }

int16_t CPTableView::CountColumns() const { return fColumnHeaderView ? fColumnHeaderView->CountItems() : 0; }

CPTableCell CPTableView::ToTableCell(int16_t column, int16_t line) const
{
    return fOrientation == 0 ? CPTableCell(line, column) : CPTableCell(column, line);
}

void CPTableView::GetDefaultDisplayInfos(CPTableDisplaySettings& out) const
{
    // Everything returns to its default except the number of value lines, which comes from the
    // table's present display. The line height follows it: 3 value lines give 60.
    out = CPTableDisplaySettings();
    out.valueLines = fSettings.valueLines;
    out.lineHeight = int16_t(20 * fSettings.valueLines);
}

void CPTableView::GetFont(int16_t& font, int16_t& size) const
{
    font = int16_t(fSettings.fontNumber);
    size = int16_t(fSettings.fontSize);
}

void CPTableView::SetDisplayInfos(const CPTableDisplaySettings& settings)
{
    // Settings of the other orientation swap the view, so that a layout
    // stored swapped comes back swapped.
    const bool swap = settings.swapped != fSettings.swapped;
    // The comparison above must come before this assignment, which overwrites the old flag.
    // SwapViews leaves the flag alone, so it is not turned a second time.
    fSettings = settings;
    if (swap)
        SwapViews();
    // A larger font raises these two heights but a smaller one does not lower them; the callers
    // that change the font run AutoSizeAll afterwards.
    fSettings.columnHeaderHeight = RaisedFor(fSettings.columnHeaderHeight, fSettings.fontSize);
    fSettings.lineHeight = RaisedFor(fSettings.lineHeight, fSettings.fontSize);
    // The message carries the caller's settings, as they were before the two heights were raised.
    // The cast is there only because the message takes a plain pointer, and the pointer is good
    // only during the call.
    BroadcastMessage(kCPTableViewMessage, kCPTableViewSettingsChanged, const_cast<CPTableDisplaySettings*>(&settings));
    LayoutViews(fSettings.lineHeaderWidth, fSettings.columnHeaderHeight);
}

void CPTableView::SetValueLineCount(int16_t count)
{
    const int16_t old = fSettings.valueLines;
    // The height keeps its share per value line: 40 for 2 lines becomes 60 for 3. Multiplying
    // first loses less to rounding, and an old count of 0 takes the present height as that of one
    // line, which avoids a division by zero.
    const int height = old > 0 ? fSettings.lineHeight * count / old : fSettings.lineHeight * count;
    // This runs before the new count is stored, so whoever hears the line height message still
    // finds the old count in the settings. The count has its own message below, with the old and
    // the new value.
    SetLineHeight(0, int16_t(height));
    fSettings.valueLines = count;
    int16_t counts[2] = {old, count};
    BroadcastMessage(kCPTableViewMessage, kCPTableViewValueLineCount, counts);
}

void CPTableView::GetValueLineName(int16_t k, StringPtr text, RGBColor* colour) const
{
    fTable->GetCellMarkText(k, text, colour);
}

unsigned char CPTableView::GetValueLineSymbol(int16_t k, RGBColor* colour) const
{
    return fTable->GetCellMarkChar(k, colour);
}

void CPTableView::Broadcast(int32_t subCode, CPTableViewChange change)
{
    BroadcastMessage(kCPTableViewMessage, subCode, &change);
}

void CPTableView::Layout() { LayoutViews(fSettings.lineHeaderWidth, fSettings.columnHeaderHeight); }

// Kind 1 sets the height of the column header, kind 0 the width of the line header; another kind
// changes nothing and lays nothing out. Listeners hear of the new size before the views take it.
void CPTableView::SetHeaderSize(int16_t kind, int16_t size)
{
    CPTableViewChange change;
    change.size = size;
    if (kind == 1) {
        fSettings.columnHeaderHeight = size;
        Broadcast(kCPTableViewColumnHeaderHeight, change);
    } else if (kind == 0) {
        fSettings.lineHeaderWidth = size;
        Broadcast(kCPTableViewLineHeaderWidth, change);
    } else {
        return;
    }
    Layout();
}

int16_t CPTableView::GetHeaderSize(int16_t kind) const
{
    return kind == 1 ? fSettings.columnHeaderHeight : kind == 0 ? fSettings.lineHeaderWidth : int16_t(0);
}

// The limits are stored and announced only: a size already set stays as it is. ComputeBestSizes is
// where the maximum takes effect. There is no test for an unchanged value, so each call for kind 0
// or 1 sends a message.
void CPTableView::SetHeaderLimits(int16_t kind, int16_t minimum, int16_t maximum)
{
    CPTableViewChange change;
    change.minimum = minimum;
    change.maximum = maximum;
    if (kind == 1) {
        fSettings.columnHeaderMin = minimum;
        fSettings.columnHeaderMax = maximum;
        Broadcast(kCPTableViewColumnHeaderLimits, change);
    } else if (kind == 0) {
        fSettings.lineHeaderMin = minimum;
        fSettings.lineHeaderMax = maximum;
        Broadcast(kCPTableViewLineHeaderLimits, change);
    }
}

void CPTableView::GetHeaderLimits(int16_t kind, int16_t& minimum, int16_t& maximum) const
{
    minimum = kind == 1 ? fSettings.columnHeaderMin : kind == 0 ? fSettings.lineHeaderMin : int16_t(0);
    maximum = kind == 1 ? fSettings.columnHeaderMax : kind == 0 ? fSettings.lineHeaderMax : int16_t(0);
}

// All columns share one width, so the column number serves only the message. The layout runs even
// when the width is unchanged, so a call can also be used to bring the views up to date.
void CPTableView::SetColumnWidth(int16_t column, int16_t width)
{
    if (fSettings.columnWidth != width) {
        fSettings.columnWidth = width;
        CPTableViewChange change;
        change.column = column;
        change.size = width;
        Broadcast(kCPTableViewColumnWidth, change);
    }
    Layout();
}

// As with the columns, one height holds for every line, and the line number goes into the message
// alone.
void CPTableView::SetLineHeight(int16_t line, int16_t height)
{
    if (fSettings.lineHeight != height) {
        fSettings.lineHeight = height;
        CPTableViewChange change;
        change.line = line;
        change.size = height;
        Broadcast(kCPTableViewLineHeight, change);
    }
    Layout();
}

int16_t CPTableView::GetColumnWidth(int16_t) const { return fSettings.columnWidth; }

int16_t CPTableView::GetLineHeight(int16_t) const { return fSettings.lineHeight; }

// Widths and heights are compared as separate pairs. When both pairs change, the same message goes
// out twice, first with the widths and then with the heights.
void CPTableView::SetCellLimits(int16_t minWidth, int16_t maxWidth, int16_t minHeight, int16_t maxHeight)
{
    if (fSettings.columnWidthMin != minWidth || fSettings.columnWidthMax != maxWidth) {
        fSettings.columnWidthMin = minWidth;
        fSettings.columnWidthMax = maxWidth;
        CPTableViewChange change;
        change.minimum = minWidth;
        change.maximum = maxWidth;
        Broadcast(kCPTableViewCellLimits, change);
    }
    if (fSettings.lineHeightMin != minHeight || fSettings.lineHeightMax != maxHeight) {
        fSettings.lineHeightMin = minHeight;
        fSettings.lineHeightMax = maxHeight;
        CPTableViewChange change;
        change.minimum = minHeight;
        change.maximum = maxHeight;
        Broadcast(kCPTableViewCellLimits, change);
    }
    Layout();
}

void CPTableView::GetCellLimits(int16_t& minWidth, int16_t& maxWidth, int16_t& minHeight, int16_t& maxHeight) const
{
    minWidth = fSettings.columnWidthMin;
    maxWidth = fSettings.columnWidthMax;
    minHeight = fSettings.lineHeightMin;
    maxHeight = fSettings.lineHeightMax;
}

void CPTableView::ComputeBestSizes(int16_t& lineHeaderWidth, int16_t& columnHeaderHeight, int16_t& columnWidth,
                                   int16_t& lineHeight)
{
    // A view that does not exist leaves its sizes at 0, so GrowToBestSizes, which only enlarges,
    // ignores them.
    columnWidth = columnHeaderHeight = lineHeaderWidth = lineHeight = 0;
    if (fColumnHeaderView) {
        int16_t w = 0, h = 0;
        fColumnHeaderView->ComputeBestSize(w, h);
        columnWidth = std::max<int16_t>(w, 0);
        columnHeaderHeight = std::max<int16_t>(h, 0);
    }
    if (fLineHeaderView) {
        int16_t w = 0, h = 0;
        fLineHeaderView->ComputeBestSize(w, h);
        // With the line symbols on, the line header needs 14 more than its text, so a best width
        // of 50 becomes 64 before the maximum is applied.
        lineHeaderWidth = int16_t(std::max<int16_t>(w, 0) + (fSettings.lineSymbols ? 14 : 0));
        lineHeight = std::max<int16_t>(h, 0);
    }
    if (fCellsView) {
        int16_t w = 0, h = 0;
        fCellsView->ComputeBestCellSize(w, h);
        // A column must hold both its title and its cells, so the larger wins: a title of 40 and
        // cells of 65 give 65.
        columnWidth = std::max(columnWidth, w);
        lineHeight = std::max(lineHeight, h);
    }
    // The maxima come last so that they hold over every source: the 65 above becomes 60 when the
    // column maximum is 60. The minima are not applied here.
    columnWidth = std::min(columnWidth, fSettings.columnWidthMax);
    lineHeight = std::min(lineHeight, fSettings.lineHeightMax);
    lineHeaderWidth = std::min(lineHeaderWidth, fSettings.lineHeaderMax);
    columnHeaderHeight = std::min(columnHeaderHeight, fSettings.columnHeaderMax);
}

// The flags choose, in order, the line header width, the column width, the column header height
// and the line height. All four sizes are measured once beforehand, so one setter's layout does
// not alter what the next one gets.
void CPTableView::AutoSize(bool a, bool b, bool c, bool d)
{
    int16_t lineHeaderWidth = 0, columnHeaderHeight = 0, columnWidth = 0, lineHeight = 0;
    ComputeBestSizes(lineHeaderWidth, columnHeaderHeight, columnWidth, lineHeight);
    if (a)
        SetHeaderSize(0, lineHeaderWidth);
    if (b)
        SetColumnWidth(0, columnWidth);
    if (c)
        SetHeaderSize(1, columnHeaderHeight);
    // The best height is that of one value line, so it is multiplied here: 18 with 2 value lines
    // gives 36.
    if (d)
        SetLineHeight(0, int16_t(lineHeight * fSettings.valueLines));
}

// Sizes are only raised, so a wider column set by the user is kept. The index 1 passed to the
// getters has no effect, as all columns and lines share one size.
void CPTableView::GrowToBestSizes()
{
    int16_t lineHeaderWidth = 0, columnHeaderHeight = 0, columnWidth = 0, lineHeight = 0;
    ComputeBestSizes(lineHeaderWidth, columnHeaderHeight, columnWidth, lineHeight);
    if (GetHeaderSize(0) < lineHeaderWidth)
        SetHeaderSize(0, lineHeaderWidth);
    if (GetHeaderSize(1) < columnHeaderHeight)
        SetHeaderSize(1, columnHeaderHeight);
    if (GetColumnWidth(1) < columnWidth)
        SetColumnWidth(0, columnWidth);
    const int16_t height = int16_t(lineHeight * fSettings.valueLines);
    if (GetLineHeight(1) < height)
        SetLineHeight(0, height);
}

void CPTableView::FitColumnsToFigures()
{
    // The flag stays set after this call and makes ListenToMessage grow the columns again when the
    // table's content changes.
    fFitsFigures = true;
    GrowColumnsToFigures();
}

// Measures the cells alone, without the titles, and only widens. A width at or above the maximum
// is never raised, because the wanted width is cut to the maximum first.
void CPTableView::GrowColumnsToFigures()
{
    if (!fCellsView)
        return;
    int16_t width = 0, height = 0;
    fCellsView->ComputeBestCellSize(width, height);
    width = std::min(width, fSettings.columnWidthMax);
    if (GetColumnWidth(1) < width)
        SetColumnWidth(0, width);
}

bool CPTableView::HasSeparatorBefore(int16_t, int16_t index) const
{
    // True for index 1, 4, 7 and so on, which groups the items by three. The kind of header does
    // not matter.
    return fSettings.separators && (index - 1) % 3 == 0;
}

void CPTableView::FillOutsideCells(CPGraphicEnv& env, const Rect& r, bool colour)
{
    const uint16_t grey = colour ? kCPMidGrey : 0;
    env.SetForeColor(grey, grey, grey);
    env.FillRect(r);
    // The colour stays set in the drawing environment, so it is put back to black for whatever is
    // drawn next.
    env.SetForeColor(0, 0, 0);
}

std::unique_ptr<CPTableSelection> CPTableView::CreateSelection() { return std::make_unique<CPTableSelection>(this); }

// The old selection is destroyed and its items are not carried over, nor is a change announced.
// The new one must not be null, as the keys and the commands use it without a test.
void CPTableView::SetSelection(std::unique_ptr<CPTableSelection> selection)
{
    fSelection = std::move(selection);
    Invalidate();
}

// The selection calls this after every change. Listeners are told before the peer, which hears
// last that the current cell may have moved.
void CPTableView::SelectionChanged()
{
    BroadcastMessage(kCPTableViewMessage, kCPTableViewSelectionChanged, nullptr);
    BroadcastMessage(CPFourCC("CMDN"), 1, nullptr);
    if (CPTablePeer* peer = GetTablePeer())
        peer->CurrentCellChanged();
}

bool CPTableView::GetShownCurrentCell(int16_t& column, int16_t& line) const
{
    const CPTableSelectionItem anchor = fSelection ? fSelection->GetAnchor() : CPTableSelectionItem();
    // An anchor of (0, 0) means that nothing is current. The outputs are then left untouched, and
    // HandleKeyAsClick relies on that to keep its starting values of 1.
    if (anchor.column == 0 && anchor.line == 0)
        return false;
    column = std::max<int16_t>(anchor.column, 1);
    line = std::max<int16_t>(anchor.line, 1);
    // The anchor can outlast a table that has shrunk, so it is checked against the present counts.
    // The outputs are already set when this returns false.
    return column <= CountColumns() && line <= CountLines();
}

bool CPTableView::IsShownCellSelected(int16_t column, int16_t line) const
{
    return fSelection && fSelection->IsCellSelected(column, line);
}

// Qt draws only inside a paint: the redraws mark the view for the next one.
void CPTableView::RedrawLineHeaderItem(int16_t, bool)
{
    if (fLineHeaderView)
        fLineHeaderView->Invalidate();
}

void CPTableView::RedrawColumnHeaderItem(int16_t, bool)
{
    if (fColumnHeaderView)
        fColumnHeaderView->Invalidate();
}

void CPTableView::RedrawCell(int16_t, int16_t, bool)
{
    if (fCellsView)
        fCellsView->Invalidate();
}

void CPTableView::Invalidate()
{
    if (CPTablePeer* peer = GetTablePeer())
        peer->Refresh();
    CPPlatformTableView::Invalidate();
    CPPane* views[4] = {fCornerView, fColumnHeaderView, fLineHeaderView, fCellsView};
    for (CPPane* view : views)
        if (view)
            view->Invalidate();
}

// The items are numbered as HandleValueLineItem expects. With 3 value lines, 1 to 3 copy, 4 is the
// separator and 5 to 7 export. A change to this order must be made in both methods.
void CPTableView::AppendValueLineItems(CPMenu& menu)
{
    const int16_t n = fSettings.valueLines;
    for (int16_t pass = 0; pass < 2; ++pass) {
        if (pass == 1)
            menu.AppendSeparator(false);
        for (int16_t k = 1; k <= n; ++k) {
            Str255 text = {0}, name = {0};
            CPGetIndString(kCPTableTextsList, pass == 0 ? kCopyLineText : kExportLineText, text);
            GetValueLineName(k, name, nullptr);
            CPReplaceParam(text, '1', name);
            menu.AppendItem(text, true, false, false);
        }
    }
}

void CPTableView::HandleValueLineItem(int16_t item)
{
    const int16_t n = fSettings.valueLines;
    if (item >= 1 && item <= n)
        CopyValueLine(item);
    else if (item > n + 1 && item <= 2 * n + 1)
        ExportValueLine(int16_t(item - n - 1));
}

// Returns the number of the last item. Separators count as items, so the fixed part takes 1 to 14,
// and HandleContextMenuChoice depends on exactly these places: an item added in between shifts all
// the numbers after it.
int16_t CPTableView::BuildContextMenu(CPMenu& menu)
{
    auto add = [&](int16_t index, bool marked) {
        Str255 text = {0};
        CPGetIndString(kCPTableTextsList, index, text);
        menu.AppendItem(text, true, marked, false);
    };
    add(3, false);
    menu.AppendSeparator(false);
    Str255 text = {0};
    // The two submenus are fields that live on between openings, so their check marks are set
    // again each time from the present settings.
    fFontsMenu.CheckFont(int16_t(fSettings.fontNumber));
    menu.AppendSubMenu(CPGetIndString(kCPTableTextsList, 4, text), true, &fFontsMenu);
    fSizesMenu.CheckSize(int16_t(fSettings.fontSize));
    menu.AppendSubMenu(CPGetIndString(kCPTableTextsList, 5, text), true, &fSizesMenu);
    menu.AppendSeparator(false);
    for (int16_t index = 6; index <= 9; ++index)
        add(index, false);
    menu.AppendSeparator(false);
    add(10, fSettings.separators);
    add(11, fSettings.lineSymbols);
    menu.AppendSeparator(false);
    add(12, fSettings.swapped);
    const int16_t n = fSettings.valueLines;
    if (n < 1)
        return 14;
    menu.AppendSeparator(false);
    AppendValueLineItems(menu);
    // The separator above is item 15 and the value lines start at 16. With 2 value lines, 16 and
    // 17 copy, 18 is a separator and 19 and 20 export, so the last number is 20.
    return int16_t(16 + 2 * n);
}

void CPTableView::HandleContextMenuChoice(bool inMenu, CPMenu&, int16_t menuId, int16_t item)
{
    // A choice in the font or size submenu arrives with its own menu id and an item number of that
    // submenu, so it must not reach the switch below.
    if (!inMenu) {
        if (menuId == kCPFontsMenuId)
            SetFontNumber(fFontsMenu.GetItemFontNumber(item));
        else if (menuId == kCPSizesMenuId)
            SetFontSize(fSizesMenu.GetItemSize(item));
        return;
    }
    switch (item) {
    case 1:
        SelectAll();
        return;
    case 6:
        ResetDisplayInfos();
        return;
    case 7:
        AutoSizeAll();
        return;
    case 8:
        AutoSizeColumns();
        return;
    case 9:
        AutoSizeLines();
        return;
    case 11:
        ToggleSeparators();
        return;
    case 12:
        ToggleLineSymbols();
        return;
    case 14:
        SwapRowsAndColumns();
        return;
    default:
        // Subtracting 15 turns the first copy item, 16, into 1, the numbering of
        // HandleValueLineItem. The separator at 15 is left out by the test.
        if (item > 15)
            HandleValueLineItem(int16_t(item - 15));
    }
}

// Returns how many items were added, separators included: 0 without value lines, 7 for 3 of them.
// The header item clicked plays no part, as the choices concern a value line of the whole table.
int16_t CPTableView::BuildHeaderMenu(CPTableHeaderView*, int16_t, CPMenu& menu)
{
    const int16_t n = fSettings.valueLines;
    if (n < 1)
        return 0;
    AppendValueLineItems(menu);
    return int16_t(2 * n + 1);
}

void CPTableView::HandleHeaderMenuChoice(CPTableHeaderView*, int16_t, bool inMenu, int16_t item)
{
    if (inMenu)
        HandleValueLineItem(item);
}

int16_t CPTableView::BuildCellMenu(CPTableCell, CPMenu& menu)
{
    const int16_t n = fSettings.valueLines;
    if (n < 1) {
        // Without value lines a single separator is still added and counted, where the header menu
        // adds nothing and returns 0.
        menu.AppendSeparator(false);
        return 1;
    }
    AppendValueLineItems(menu);
    return int16_t(2 * n + 1);
}

void CPTableView::HandleCellMenuChoice(CPTableCell, bool inMenu, int16_t item)
{
    if (inMenu)
        HandleValueLineItem(item);
}

void CPTableView::OpenHeaderItem(int16_t kind, int16_t index, bool flag)
{
    // The kind that equals the orientation shows the table's rows. In orientation 1 the column
    // header, kind 1, therefore opens a row item, and the line header a column item.
    if (kind == fOrientation)
        fTable->OpenRowHeaderItem(index, flag);
    else
        fTable->OpenColumnHeaderItem(index, flag);
}

int32_t CPTableView::OpenCell(int16_t column, int16_t line, int16_t value, bool flag)
{
    const CPTableCell cell = ToTableCell(column, line);
    CPCellViewer* viewer = fTable->GetCellViewer(cell.first, cell.second, value, flag);
    if (!viewer)
        return 0;
    CellOpened(viewer, flag);
    return column + int32_t(line) * CountColumns();
}

// The viewer is handed over here for good, and this version deletes it at once. OpenCell does not
// touch it afterwards and must not start to.
void CPTableView::CellOpened(CPCellViewer* viewer, bool) { delete viewer; }

void CPTableView::HeaderChanged(CPTableHeader* header)
{
    if ((fLineHeaderView && fLineHeaderView->GetHeader() == header) ||
        (fColumnHeaderView && fColumnHeaderView->GetHeader() == header))
        LayoutViewsFromCorner();
}

int32_t CPTableView::GetScrollPosition() const
{
    const CPTablePeer* peer = GetTablePeer();
    if (!peer)
        return 0;
    const Point p = peer->ScrollPosition();
    // The horizontal part goes into the upper half, the vertical one into the lower. The step
    // through uint16_t keeps the sign of a negative vertical value out of the upper half: 2 across
    // and -1 down give 0x0002FFFF.
    return int32_t(uint32_t(uint16_t(p.h)) << 16 | uint16_t(p.v));
}

void CPTableView::SetScrollPosition(int32_t position)
{
    // Undoes the packing of GetScrollPosition. A Point lists its vertical field first, so the
    // lower half comes first here.
    if (CPTablePeer* peer = GetTablePeer())
        peer->ScrollTo(Point{int16_t(position & 0xFFFF), int16_t(uint32_t(position) >> 16)});
}

void CPTableView::ScrollByCells(int16_t columns, int16_t lines)
{
    if (CPTablePeer* peer = GetTablePeer())
        peer->ScrollToOffset(int16_t(columns * GetColumnWidth(1)), int16_t(lines * GetLineHeight(1)));
}

// Returns whether the command belongs to the table, while enabled says whether the selection
// allows it. Opening needs a selection of the matching kind, and a chart needs lines or columns.
bool CPTableView::GetCommandStatus(CPCommandID command, bool& enabled, bool&)
{
    const uint8_t kind = fSelection->GetKind();
    switch (command) {
    case kCPTableCommandCopy:
    case kCPTableCommandExport:
    case kCPTableCommandResetLayout:
        enabled = true;
        return true;
    case kCPTableCommandOpenCell:
    case kCPTableCommandOpenCellQuiet:
        enabled = kind == kCPTableSelectCells;
        return true;
    case kCPTableCommandOpenColumn:
    case kCPTableCommandOpenColumnQuiet:
        enabled = kind == kCPTableSelectColumns;
        return true;
    case kCPTableCommandOpenLine:
    case kCPTableCommandOpenLineQuiet:
        enabled = kind == kCPTableSelectLines;
        return true;
    case kCPTableCommandChart:
    case kCPTableCommandChartQuiet:
        enabled = kind == kCPTableSelectLines || kind == kCPTableSelectColumns;
        return true;
    default:
        return false;
    }
}

bool CPTableView::DoCommand(CPCommandID command)
{
    const uint8_t kind = fSelection->GetKind();
    CPTableSelectionItem first;
    const bool any = fSelection->CountItems() > 0;
    // Selection items are counted from 1. The opening commands act on this first item alone,
    // however many are selected.
    if (any)
        fSelection->GetItem(1, first);
    // This depends on the numeric order of the command ids: each id from the cell command up to
    // the chart command passes true on to the opening methods, so an id inserted between them
    // would do so too.
    const bool flag = command >= kCPTableCommandOpenCell && command <= kCPTableCommandChart;
    switch (command) {
    case kCPTableCommandCopy:
        CopyValueLine(1);
        return true;
    case kCPTableCommandExport:
        ExportValueLine(1);
        return true;
    case kCPTableCommandResetLayout:
        ResetDisplayInfos();
        AutoSizeAll();
        return true;
    case kCPTableCommandOpenCell:
    case kCPTableCommandOpenCellQuiet:
        // The selection is tested again here, so a command sent without asking GetCommandStatus
        // first does nothing and returns false.
        if (!any || kind != kCPTableSelectCells)
            return false;
        OpenCell(first.column, first.line, 0, flag);
        return true;
    case kCPTableCommandOpenColumn:
    case kCPTableCommandOpenColumnQuiet:
        if (!any || kind != kCPTableSelectColumns)
            return false;
        OpenHeaderItem(1, first.column, flag);
        return true;
    case kCPTableCommandOpenLine:
    case kCPTableCommandOpenLineQuiet:
        if (!any || kind != kCPTableSelectLines)
            return false;
        OpenHeaderItem(0, first.line, flag);
        return true;
    case kCPTableCommandChart:
    case kCPTableCommandChartQuiet:
        if (!any || (kind != kCPTableSelectLines && kind != kCPTableSelectColumns))
            return false;
        if (kind == kCPTableSelectLines)
            OpenHeaderItem(0, first.line, flag);
        else
            OpenHeaderItem(1, first.column, flag);
        return true;
    default:
        return false;
    }
}

void CPTableView::SelectAll() { fSelection->SelectAll(); }

void CPTableView::ResetDisplayInfos()
{
    CPTableDisplaySettings settings;
    GetDefaultDisplayInfos(settings);
    SetDisplayInfos(settings);
}

void CPTableView::SetFontNumber(int16_t font)
{
    // The change is made on a copy because SetDisplayInfos compares the new settings with the
    // stored ones and then replaces them. The sizes are fitted afterwards, since another font
    // changes the room the text needs.
    CPTableDisplaySettings settings = fSettings;
    settings.fontNumber = uint16_t(font);
    SetDisplayInfos(settings);
    AutoSizeAll();
}

void CPTableView::SetFontSize(int16_t size)
{
    CPTableDisplaySettings settings = fSettings;
    settings.fontSize = uint16_t(size);
    SetDisplayInfos(settings);
    AutoSizeAll();
}

void CPTableView::ToggleSeparators()
{
    CPTableDisplaySettings settings = fSettings;
    settings.separators = !settings.separators;
    SetDisplayInfos(settings);
}

void CPTableView::ToggleLineSymbols()
{
    CPTableDisplaySettings settings = fSettings;
    settings.lineSymbols = !settings.lineSymbols;
    SetDisplayInfos(settings);
}

// Exchanges what the two header views show; the views themselves stay in place. The swapped flag
// is left to the callers: SetDisplayInfos has already stored it and SwapRowsAndColumns turns it
// afterwards.
void CPTableView::SwapViews()
{
    if (fLineHeaderView && fColumnHeaderView) {
        CPTableHeader* line = fLineHeaderView->GetHeader();
        fLineHeaderView->SetHeader(fColumnHeaderView->GetHeader());
        fColumnHeaderView->SetHeader(line);
    }
    // The orientation turns even when a header view is absent, and a second swap restores it.
    fOrientation = fOrientation == 1 ? 0 : 1;
}

void CPTableView::SwapRowsAndColumns()
{
    SwapViews();
    // The stored flag follows, so that a display opened again comes back swapped.
    fSettings.swapped = !fSettings.swapped;
    LayoutViewsFromCorner();
    AutoSizeAll();
    Invalidate();
}

bool CPTableView::HandleKey(int16_t code, uint16_t modifiers)
{
    CPTableSelection& selection = *fSelection;
    const CPTableSelectionItem anchor = selection.GetAnchor();
    // With nothing selected an arrow or a page key starts on the first cell, as Home does: the keys always
    // have a cell to move from.
    const bool moves = code == 11 || code == 12 || (code >= 28 && code <= 31);
    if (moves && anchor.column == 0 && anchor.line == 0 && CountColumns() > 0 && CountLines() > 0)
        code = 1;
    if (code == ' ' || code == 13 || code == 3 || code == kCPKeyContextMenu)
        return HandleKeyAsClick(code, modifiers);
    switch (code) {
    case 1:
        selection.SelectCell(1, 1);
        break;
    case 4:
        selection.SelectCell(CountColumns(), CountLines());
        break;
    case 11:
        // A page key moves a fixed 5 lines, whatever the height of the view.
        selection.MoveBy(0, -5, modifiers);
        break;
    case 12:
        selection.MoveBy(0, 5, modifiers);
        break;
    case 28:
        selection.MoveBy(-1, 0, modifiers);
        break;
    case 29:
        selection.MoveBy(1, 0, modifiers);
        break;
    case 30:
        selection.MoveBy(0, -1, modifiers);
        break;
    case 31:
        selection.MoveBy(0, 1, modifiers);
        break;
    default:
        // A key not handled here goes on to the platform view without AfterMove, since the
        // selection did not move.
        return CPPlatformTableView::HandleKey(CPKeyEvent{code, modifiers});
    }
    selection.AfterMove();
    return true;
}

bool CPTableView::HandleKeyAsClick(int16_t code, uint16_t modifiers)
{
    CPTableSelection& selection = *fSelection;
    int16_t column = 1, line = 1;
    if (!GetShownCurrentCell(column, line) && (CountColumns() < 1 || CountLines() < 1))
        return false;
    const CPTableSelectionItem anchor = selection.GetAnchor();
    switch (code) {
    case ' ':
        // As a click on the title of the line (Shift) or of the column (Ctrl) the keys are in.
        if (modifiers == kCPShiftKey)
            selection.SelectLine(line, 0);
        else if (modifiers == kCPCommandKey)
            selection.SelectColumn(column, 0);
        else
            return false;
        selection.AfterMove();
        return true;
    case kCPKeyContextMenu:
        // The menu of the title of a line or a column selected, else the table's own (the corner's, which holds
        // the cells' items).
        if (selection.GetKind() == kCPTableSelectLines && fLineHeaderView)
            fLineHeaderView->RunContextMenu(anchor.line > 0 ? anchor.line : line, Point{});
        else if (selection.GetKind() == kCPTableSelectColumns && fColumnHeaderView)
            fColumnHeaderView->RunContextMenu(anchor.column > 0 ? anchor.column : column, Point{});
        else if (fCornerView)
            fCornerView->OpenMenu();
        // The key counts as handled even when no view was there to open a menu.
        return true;
    default:
        // Return opens what a double click on the cell or on the selected title opens.
        if (modifiers != 0 && modifiers != kCPShiftKey)
            return false;
        if (selection.GetKind() == kCPTableSelectLines)
            OpenHeaderItem(0, anchor.line > 0 ? anchor.line : line, true);
        else if (selection.GetKind() == kCPTableSelectColumns)
            OpenHeaderItem(1, anchor.column > 0 ? anchor.column : column, true);
        else if (selection.GetKind() == kCPTableSelectCells)
            OpenCell(column, line, 0, true);
        else
            return false;
        return true;
    }
}

void CPTableView::ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t subCode, void*)
{
    if (broadcaster != fTable || code != kCPTableMessage)
        return;
    // Growing comes first, since a wider column already lays the views out and the size test below
    // then works with the new width. The range tests depend on the numeric order of the table's
    // message codes.
    if (fFitsFigures && subCode >= kCPTableRowItemsChanged && subCode <= kCPTableContentsChanged)
        GrowColumnsToFigures();
    if (subCode == kCPTableRowHeaderChanged || subCode == kCPTableColumnHeaderChanged)
        LayoutViewsFromCorner();
    else if (subCode == kCPTableContentsChanged && fCellsView && ContentSizeChanged(*fCellsView))
        Layout(); // the whole content brought or took lines or columns: the views take their sizes again
    else if (subCode >= kCPTableRowItemsChanged && subCode <= kCPTableContentsChanged)
        Invalidate();
}

int16_t CPTableView::GetContentWidth() const { return fCellsView ? fCellsView->GetContentWidth() : int16_t(0); }

int16_t CPTableView::GetContentHeight() const { return fCellsView ? fCellsView->GetContentHeight() : int16_t(0); }

// An index of 0 or less means the header's own thickness. A positive index is an item, whose
// resize the header view finishes; without that view nothing happens.
void CPTableView::SetItemSize(int16_t kind, int16_t index, int16_t size)
{
    if (index <= 0) {
        SetHeaderSize(kind, size);
        return;
    }
    if (CPTableHeaderView* view = GetHeaderView(kind))
        view->EndResize(index, size);
}

void CPTableView::LayoutViews(int16_t lineHeaderWidth, int16_t columnHeaderHeight)
{
    if (!fCellsView)
        return;
    // Headers share their length with the cells: the column header is as wide as the content and
    // the line header as tall, so titles stay beside their cells. The arguments give only the
    // thickness.
    const int16_t width = fCellsView->GetContentWidth(), height = fCellsView->GetContentHeight();
    if (fColumnHeaderView)
        fColumnHeaderView->SetSize(width, columnHeaderHeight, false);
    if (fLineHeaderView)
        fLineHeaderView->SetSize(lineHeaderWidth, height, false);
    fCellsView->SetSize(width, height, false);
    if (fCornerView)
        fCornerView->SetSize(lineHeaderWidth, columnHeaderHeight, false);
    // The peer is refreshed only after all the views have their new sizes, so that it does not
    // work from a mixture of old and new ones.
    if (CPTablePeer* peer = GetTablePeer()) {
        peer->SetAllViews(false);
        peer->Refresh();
    }
    if (fColumnHeaderView)
        fColumnHeaderView->Invalidate();
    if (fLineHeaderView)
        fLineHeaderView->Invalidate();
    fCellsView->Invalidate();
}

// Takes the header thickness from the corner view as it stands, not from the settings, and so
// leaves the corner's size alone. Unlike LayoutViews it does not mark the single views for
// redrawing; SwapRowsAndColumns calls Invalidate itself.
void CPTableView::LayoutViewsFromCorner()
{
    if (!fCellsView)
        return;
    int16_t width = 0, height = 0;
    if (fCornerView && fCornerView->GetNSView())
        fCornerView->GetSize(width, height);
    const int16_t contentWidth = fCellsView->GetContentWidth(), contentHeight = fCellsView->GetContentHeight();
    if (fColumnHeaderView)
        fColumnHeaderView->SetSize(contentWidth, height, false);
    if (fLineHeaderView)
        fLineHeaderView->SetSize(width, contentHeight, false);
    fCellsView->SetSize(contentWidth, contentHeight, false);
    if (CPTablePeer* peer = GetTablePeer()) {
        peer->SetAllViews(false);
        peer->Refresh();
    }
}
