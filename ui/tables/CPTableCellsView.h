// The scrolling view of a table view that draws the cells: background,
// grid, separators, the value lines of every cell with their colours and
// alignment, note marks and the selection. It turns clicks into cell
// selections, opens a cell on a double click, opens the cell menu, gives
// the best cell size and offers the selection as text when a drag starts.
#pragma once

#include "core/CPBroadcaster.h"
#include "core/CPPString.h"
#include "ui/CPScrollerView.h"

class CPMenu;
class CPTable;
class CPTableHeader;
class CPTableView;

class CPTableCellsView : public CPScrollingView, public CPListener {
public:
    CPTableCellsView(CPTable* table, CPTableView* tableView, CPWindow* window, CPPaneContainer* container,
                     int32_t id, int16_t left, int16_t top, int16_t width, int16_t height, uint64_t autoresize);
    ~CPTableCellsView() override;

    bool Click(CPGraphicEnv& env, Point where, int16_t button, int16_t clickCount, uint16_t modifiers) override;
    bool GetToolTip(Point where, StringPtr text, Rect& area) override;
    bool GetHelpTag(Point where, StringPtr text, Rect& area) override;
    void Draw(CPGraphicEnv& env, const Rect& area) override;
    void DrawPage(CPPrintDoc*, CPPrintPage* page, CPGraphicEnv* env, const Rect& r) override;
    // The selection as text, without titles.
    void AddDragItems(CPDragRef drag, CPDragItemRef item) override;

    virtual int16_t CountLines() const;
    virtual int16_t CountColumns() const;
    virtual int16_t GetValueLineCount() const;
    int16_t GetContentHeight() const override;
    int16_t GetContentWidth() const override;
    virtual int16_t GetLineHeight(int16_t line) const;
    virtual int16_t GetColumnWidth(int16_t column) const;
    virtual bool ColumnHasSeparator(int16_t column) const;
    virtual bool LineHasSeparator(int16_t line) const;
    virtual int32_t TrackSelection(Point where, int16_t column, int16_t line, int16_t button, int16_t clickCount,
                                   uint16_t modifiers);
    virtual int16_t RunContextMenu(int16_t column, int16_t line, Point where);
    virtual void ClearTrackedCell() { fTrackedColumn = fTrackedLine = 0; }
    virtual bool GetCellToolTip(Point /*where*/, int16_t /*column*/, int16_t /*line*/, StringPtr /*text*/,
                                const Rect& /*cell*/)
    {
        return false;
    }
    virtual int32_t OpenCell(int16_t column, int16_t line);
    virtual int16_t BuildCellMenu(CPMenu& menu, int16_t column, int16_t line);
    virtual void HandleCellMenuChoice(int16_t column, int16_t line, bool inMenu, int16_t item);
    virtual void BeginTableRow(CPTableHeader* rowHeader, int16_t row);
    virtual void EndTableRow(CPTableHeader* rowHeader, int16_t row);
    virtual void RedrawCell(CPGraphicEnv& env, int16_t column, int16_t line, bool selected);
    virtual void DrawCell(CPGraphicEnv& env, CPTableHeader* rowHeader, int16_t row, int16_t column, const Rect& r,
                          bool colour);
    virtual void DrawValueLine(CPGraphicEnv& env, CPTableHeader* rowHeader, int16_t row, int16_t column, int16_t k,
                               const Rect& band, bool colour);
    virtual bool HasCellNote(CPTableHeader* rowHeader, int16_t row, int16_t column);
    virtual void ComputeBestCellSize(int16_t& width, int16_t& height);
    virtual void ComputeBestSizeOfCell(CPGraphicEnv& env, CPTableHeader* rowHeader, int16_t row, int16_t column,
                                       int16_t& width, int16_t& height);
    virtual void ComputeBestSizeOfValueLine(CPGraphicEnv& env, CPTableHeader* rowHeader, int16_t row,
                                            int16_t column, int16_t k, int16_t& width, int16_t& height);
    using CPScrollingView::HandleKey;
    virtual bool HandleKey(int16_t code, uint16_t modifiers);
    bool HandleKey(const CPKeyEvent& event) override { return HandleKey(event.charCode, event.modifiers); }
    virtual bool DragFromSelection(Point /*where*/, int16_t /*column*/, int16_t /*line*/) { return false; }
    void ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t subCode, void* data) override;

    // The display cell under a point, false outside all columns or lines.
    bool FindCellAt(Point where, int16_t& column, int16_t& line) const;
    // Cell (column, line) in content coordinates.
    Rect GetCellRect(int16_t column, int16_t line) const;
    int16_t GetTrackedColumn() const { return fTrackedColumn; }
    int16_t GetTrackedLine() const { return fTrackedLine; }

private:
    CPTable* fTable;
    CPTableView* fTableView;
    int16_t fTrackedColumn = 0;
    int16_t fTrackedLine = 0;
};
