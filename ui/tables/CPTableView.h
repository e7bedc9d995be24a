// The pane that shows a table as a grid: a corner view, a column header view
// across the top, a line header view down the left and the cells view, kept
// in one scroll area by the peer. It owns the selection and the display
// settings, keeps the four views in step ('TABV'), answers the keys, the
// table commands and menus, opens a cell's or a header item's detail
// through the table, and copies, exports and prints the table.
//
// Display lines and columns are the grid as shown; the orientation says how
// the table's rows map to them (0: rows are display lines, 1: rows are
// display columns).
#pragma once

#include "core/CPArray_T.h"
#include "core/CPCommandHandler.h"
#include "ui/CPMenu.h"
#include "ui/CPPlatformTableView.h"
#include "ui/tables/CPTable.h"
#include "ui/tables/CPTableCellsView.h"
#include "ui/tables/CPTableDisplaySettings.h"
#include "ui/tables/CPTableHeaderView.h"
#include "ui/tables/CPTableSelection.h"

#include <memory>

class CPFormattedStream;
class CPTableHeader;
class CPTableTopLeft;

constexpr OSType kCPTableViewMessage = CPFourCC("TABV");
enum : int32_t {
    kCPTableViewSettingsChanged = 1,
    kCPTableViewLineHeaderWidth = 2,
    kCPTableViewColumnHeaderHeight = 3,
    kCPTableViewColumnWidth = 4,
    kCPTableViewLineHeight = 5,
    kCPTableViewLineHeaderLimits = 6,
    kCPTableViewColumnHeaderLimits = 7,
    kCPTableViewCellLimits = 8,
    kCPTableViewValueLineCount = 10,
    kCPTableViewSelectionChanged = 11,
};

// Commands of a table.
enum : CPCommandID {
    kCPTableCommandCopy = 13,
    kCPTableCommandExport = 501,
    kCPTableCommandOpenCell = 900,
    kCPTableCommandOpenColumn = 901,
    kCPTableCommandOpenLine = 902,
    kCPTableCommandChart = 903,
    kCPTableCommandOpenCellQuiet = 905,
    kCPTableCommandOpenColumnQuiet = 906,
    kCPTableCommandOpenLineQuiet = 907,
    kCPTableCommandChartQuiet = 908,
    kCPTableCommandResetLayout = 909,
};

// One printed page of a table.
struct CPTableViewPrintInfos {
    int16_t firstColumn = 1;
    int16_t firstLine = 1;
    int16_t columnCount = 0;
    int16_t lineCount = 0;
    int16_t usedWidth = 0;
    int16_t usedHeight = 0;
};

// The data of 'TABV' 2 to 8; each message sets only its own fields.
struct CPTableViewChange {
    int16_t column = 0;
    int16_t line = 0;
    int16_t size = 0;
    int16_t minimum = 0;
    int16_t maximum = 0;
};

// Visits one selected cell of the table; false stops the walk.
using CPTableCellProc = bool (*)(void* context, CPTableHeader* rowHeader, int16_t row, int16_t column, int16_t k);

class CPTableView : public CPPlatformTableView,
                    public CPCommandHandler,
                    public CPBroadcaster,
                    public CPListener {
public:
    // The views are made by CreateViews once the derived object is complete.
    CPTableView(CPTable* table, CPTableTopLeft* corner, CPTableHeader* columnHeader, CPTableHeader* lineHeader,
                CPWindow* window, CPPaneContainer* container, int32_t id, int16_t left, int16_t top, int16_t width,
                int16_t height, uint64_t autoresize);
    ~CPTableView() override;

    virtual void CreateViews(CPWindow* window, CPPaneContainer* container);
    virtual CPTable* GetTable() const { return fTable; }
    virtual void SetTopLeftView(CPTableTopLeftView* view) { fCornerView = view; }
    CPTableTopLeftView* GetTopLeftView() override { return fCornerView; }
    // Kind 0 the line header view, 1 the column header view.
    virtual void SetHeaderView(int16_t kind, CPTableHeaderView* view);
    CPTableHeaderView* GetHeaderView(int16_t kind) override;
    virtual uint8_t GetOrientation() const { return fOrientation; }
    virtual int16_t CountLines() const;
    virtual int16_t CountColumns() const;
    virtual void SetCellsView(CPTableCellsView* view) { fCellsView = view; }
    CPTableCellsView* GetCellsView() override { return fCellsView; }
    virtual void GetDisplayInfos(CPTableDisplaySettings& out) const { out = fSettings; }
    // The defaults, with the current value-line count and a line height to match.
    virtual void GetDefaultDisplayInfos(CPTableDisplaySettings& out) const;
    virtual void GetFont(int16_t& font, int16_t& size) const;
    virtual void SetDisplayInfos(const CPTableDisplaySettings& settings);
    virtual void SetValueLineCount(int16_t count);
    virtual int16_t GetValueLineCount() const { return fSettings.valueLines; }
    virtual void GetValueLineName(int16_t k, StringPtr text, RGBColor* colour) const;
    virtual bool AreLineSymbolsShown() const { return fSettings.lineSymbols; }
    virtual void SetLineSymbolsShown(bool shown) { fSettings.lineSymbols = shown; }
    virtual unsigned char GetValueLineSymbol(int16_t k, RGBColor* colour) const;
    virtual bool AreRowsAndColumnsSwapped() const { return fSettings.swapped; }
    virtual void SetRowsAndColumnsSwapped(bool swapped) { fSettings.swapped = swapped; }
    virtual void SetHeaderSize(int16_t kind, int16_t size);
    int16_t GetHeaderSize(int16_t kind) const override;
    virtual void SetHeaderLimits(int16_t kind, int16_t minimum, int16_t maximum);
    virtual void GetHeaderLimits(int16_t kind, int16_t& minimum, int16_t& maximum) const;
    virtual void SetColumnWidth(int16_t column, int16_t width);
    virtual void SetLineHeight(int16_t line, int16_t height);
    // One width and one height for every index here.
    virtual int16_t GetColumnWidth(int16_t column) const;
    virtual int16_t GetLineHeight(int16_t line) const;
    virtual void SetCellLimits(int16_t minWidth, int16_t maxWidth, int16_t minHeight, int16_t maxHeight);
    virtual void GetCellLimits(int16_t& minWidth, int16_t& maxWidth, int16_t& minHeight, int16_t& maxHeight) const;
    virtual void ComputeBestSizes(int16_t& lineHeaderWidth, int16_t& columnHeaderHeight, int16_t& columnWidth,
                                  int16_t& lineHeight);
    virtual void AutoSize(bool lineHeaderWidth, bool columnWidth, bool columnHeaderHeight, bool lineHeight);
    // Each size below its best raised to it, those the user made larger kept.
    void GrowToBestSizes();
    // From now on the columns are as wide as the widest figure they show, widened again whenever the figures
    // change (a figure cut at its left reads as another number); a width the user made larger is kept.
    void FitColumnsToFigures();
    virtual bool HasSeparatorBefore(int16_t kind, int16_t index) const;
    virtual void FillOutsideCells(CPGraphicEnv& env, const Rect& r, bool colour);
    virtual std::unique_ptr<CPTableSelection> CreateSelection();
    virtual void SetSelection(std::unique_ptr<CPTableSelection> selection);
    virtual CPTableSelection* GetSelection() const { return fSelection.get(); }
    virtual void SelectionChanged();
    virtual void RedrawLineHeaderItem(int16_t line, bool selected);
    virtual void RedrawColumnHeaderItem(int16_t column, bool selected);
    virtual void RedrawCell(int16_t column, int16_t line, bool selected);
    virtual void CopyAsText(int16_t k, CPFormattedStream& stream, bool withTitles);
    virtual bool ForEachSelectedCell(void* context, int16_t k, CPTableCellProc function);
    virtual int16_t BuildContextMenu(CPMenu& menu);
    virtual void HandleContextMenuChoice(bool inMenu, CPMenu& menu, int16_t menuId, int16_t item);
    virtual int16_t BuildHeaderMenu(CPTableHeaderView* headerView, int16_t headerItem, CPMenu& menu);
    virtual void HandleHeaderMenuChoice(CPTableHeaderView* headerView, int16_t headerItem, bool inMenu, int16_t item);
    // The cell is (display column, display line).
    virtual int16_t BuildCellMenu(CPTableCell cell, CPMenu& menu);
    virtual void HandleCellMenuChoice(CPTableCell cell, bool inMenu, int16_t item);
    virtual void OpenHeaderItem(int16_t kind, int16_t index, bool flag);
    // column + line x columns when the table gives a viewer, else 0.
    virtual int32_t OpenCell(int16_t column, int16_t line, int16_t value, bool flag);
    // Takes the viewer over; it goes here.
    virtual void CellOpened(CPCellViewer* viewer, bool flag);
    virtual void Refresh() { Invalidate(); }
    virtual void HeaderChanged(CPTableHeader* header);
    virtual int32_t GetScrollPosition() const;
    virtual void SetScrollPosition(int32_t position);
    virtual void ClickDone() {}
    bool GetCommandStatus(CPCommandID command, bool& enabled, bool& marked) override;
    bool DoCommand(CPCommandID command) override;
    virtual void SelectAll();
    virtual void ResetDisplayInfos();
    virtual void SetFontNumber(int16_t font);
    virtual void SetFontSize(int16_t size);
    virtual void ToggleSeparators();
    virtual void ToggleLineSymbols();
    virtual void AutoSizeAll() { AutoSize(true, true, true, true); }
    virtual void AutoSizeColumns() { AutoSize(true, true, false, false); }
    virtual void AutoSizeLines() { AutoSize(false, false, true, true); }
    virtual void SwapRowsAndColumns();
    virtual void CopyValueLine(int16_t k);
    virtual void ExportValueLine(int16_t k);
    using CPPlatformTableView::HandleKey;
    // The arrows, Home, End and the page keys move the cell the keys are on; Shift+Space and Ctrl+Space select its
    // line and its column, Return opens, the menu key opens a menu, each as the click it stands for.
    bool HandleKey(int16_t code, uint16_t modifiers) override;
    bool HandleKey(const CPKeyEvent& event) override { return HandleKey(event.charCode, event.modifiers); }
    void DrawPage(CPPrintDoc* doc, CPPrintPage* page, CPGraphicEnv* env, const Rect& pageRect) override;
    void ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t subCode, void* data) override;
    virtual void ScrollByCells(int16_t columns, int16_t lines);
    virtual CPTableTopLeftView* CreateTopLeftView(CPWindow* window, CPPaneContainer* container);
    virtual CPTableHeaderView* CreateColumnHeaderView(CPWindow* window, CPPaneContainer* container);
    virtual CPTableHeaderView* CreateLineHeaderView(CPWindow* window, CPPaneContainer* container);
    virtual CPTableCellsView* CreateCellsView(CPWindow* window, CPPaneContainer* container);
    virtual void LayoutViews(int16_t lineHeaderWidth, int16_t columnHeaderHeight);
    virtual void LayoutViewsFromCorner();
    using CPPane::GetPrintPageCount;
    virtual void GetPrintPageCount(const Rect& pageRect, int16_t& across, int16_t& down, bool& flag);

    void Invalidate() override;
    void GetPageCount(const Rect& pageRect, int16_t& across, int16_t& down, bool& flag) override
    {
        GetPrintPageCount(pageRect, across, down, flag);
    }

    // The platform half.
    int16_t GetColumnWidth() const override { return GetColumnWidth(1); }
    int16_t GetRowHeight() const override { return GetLineHeight(1); }
    void GetCellSizeLimits(int16_t& minWidth, int16_t& maxWidth, int16_t& minHeight,
                           int16_t& maxHeight) const override
    {
        GetCellLimits(minWidth, maxWidth, minHeight, maxHeight);
    }
    void GetHeaderSizeLimits(int16_t kind, int16_t& min, int16_t& max) const override
    {
        GetHeaderLimits(kind, min, max);
    }
    int16_t GetContentWidth() const override;
    int16_t GetContentHeight() const override;
    void SetItemSize(int16_t kind, int16_t index, int16_t size) override;
    int16_t CountShownColumns() const override { return CountColumns(); }
    int16_t CountShownLines() const override { return CountLines(); }
    std::string GetShownCellText(int16_t column, int16_t line) override;
    std::string GetShownTitle(int16_t kind, int16_t index) override;
    // The selection's anchor: a cell, or the first cell of a whole line or column.
    bool GetShownCurrentCell(int16_t& column, int16_t& line) const override;
    bool IsShownCellSelected(int16_t column, int16_t line) const override;

    // Display cell (column, line) as (table row, table column).
    CPTableCell ToTableCell(int16_t column, int16_t line) const;
    const CPArray_T<CPTableViewPrintInfos>& GetPrintPages() const { return fPrintPages; }
    const CPTableViewPrintInfos& GetCurrentPage() const { return fCurrentPage; }
    CPTableHeader* GetCornerHeaderObject(int16_t kind) const { return kind == 0 ? fLineHeader : fColumnHeader; }
    CPTableTopLeft* GetCornerObject() const { return fCorner; }
    CPTextFontsMenu& GetFontsMenu() { return fFontsMenu; }
    CPTextSizesMenu& GetSizesMenu() { return fSizesMenu; }

private:
    // Space with Shift or Ctrl, Return or Enter, the menu key: false for another key.
    bool HandleKeyAsClick(int16_t code, uint16_t modifiers);
    void Broadcast(int32_t subCode, CPTableViewChange change);
    void Layout();
    void AppendValueLineItems(CPMenu& menu);
    void HandleValueLineItem(int16_t item);
    void DeleteViews();
    // The columns widened to the widest figure when they are narrower.
    void GrowColumnsToFigures();
    // Exchanges the header objects of the two header views.
    void SwapViews();
    // The text of display cell (column, line) for value line k, and a header view's item title.
    void CellText(int16_t column, int16_t line, int16_t k, StringPtr text);
    static void TitleText(CPTableHeaderView* view, int16_t item, StringPtr text);

    CPTable* fTable;
    CPTableTopLeftView* fCornerView = nullptr;
    CPTableHeaderView* fColumnHeaderView = nullptr;
    CPTableHeaderView* fLineHeaderView = nullptr;
    CPTableCellsView* fCellsView = nullptr;
    std::unique_ptr<CPTableSelection> fSelection;
    uint8_t fOrientation = 1;
    CPTextFontsMenu fFontsMenu;
    CPTextSizesMenu fSizesMenu;
    CPTableDisplaySettings fSettings;
    CPArray_T<CPTableViewPrintInfos> fPrintPages;
    CPTableViewPrintInfos fCurrentPage;
    CPWindow* fWindow;
    CPTableTopLeft* fCorner;
    CPTableHeader* fColumnHeader;
    CPTableHeader* fLineHeader;
    bool fFitsFigures = false;
};
