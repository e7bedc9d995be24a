// The platform half of the table view, as its peer sees it: four panes
// (corner, row header, column header, cells) of which the headers stay in
// view while the cells scroll under them, one width for every column and one
// height for every row, which are also the scroll steps.
#pragma once

#include "ui/CPPane.h"

#include <string>

// Header kinds.
enum : int16_t {
    kCPRowHeader = 0,
    kCPColumnHeader = 1,
};

class CPTablePeer : public CPViewPeer {
public:
    // Sizes everything and places the four views; add: their views join the table first.
    virtual void SetAllViews(bool add) = 0;
    virtual void RepositionViews() = 0;
    virtual void Refresh() = 0;
    virtual void ScrollTo(Point origin) = 0;
    virtual Point ScrollPosition() const = 0;
    // A header saw a press on the boundary after row or column index (0: its own size).
    virtual void InitDragging(int16_t index) = 0;
    // Scrolls by that many points from where it is.
    virtual void ScrollToOffset(int16_t dh, int16_t dv) = 0;
    // The scroll step of the arrows, set when a width or height was dragged.
    virtual void SetHorizontalLine(int16_t size) = 0;
    virtual void SetVerticalLine(int16_t size) = 0;
    // The cell the keys are on moved, or the selection changed: the peer draws and tells it anew.
    virtual void CurrentCellChanged() {}
};

class CPPlatformTableView : public CPPane {
public:
    CPPlatformTableView(CPWindow* window, CPPaneContainer* parent, int32_t id, int16_t left, int16_t top, int16_t width,
                int16_t height, uint64_t autoresize);
    ~CPPlatformTableView() override;

    virtual CPPane* GetTopLeftView() = 0;
    virtual CPPane* GetHeaderView(int16_t kind) = 0;
    virtual CPPane* GetCellsView() = 0;
    virtual int16_t GetColumnWidth() const = 0;
    virtual int16_t GetRowHeight() const = 0;
    virtual void GetCellSizeLimits(int16_t& minWidth, int16_t& maxWidth, int16_t& minHeight,
                                   int16_t& maxHeight) const = 0;
    virtual int16_t GetHeaderSize(int16_t kind) const = 0;
    virtual void GetHeaderSizeLimits(int16_t kind, int16_t& min, int16_t& max) const = 0;
    // The sums of the column widths and of the row heights.
    virtual int16_t GetContentWidth() const = 0;
    virtual int16_t GetContentHeight() const = 0;
    // The header of the kind sets the size of every column or row (index above 0) or its own (0).
    virtual void SetItemSize(int16_t kind, int16_t index, int16_t size) = 0;
    using CPPane::HandleKey;
    virtual bool HandleKey(int16_t /*code*/, uint16_t /*modifiers*/) { return false; }
    // What a screen reader reads of the cells: the grid as shown (display columns and lines from 1), a
    // cell's text (its value lines, each after its name when it shows several) and a header item's title
    // (kCPRowHeader: a line's).
    virtual int16_t CountShownColumns() const { return 0; }
    virtual int16_t CountShownLines() const { return 0; }
    virtual std::string GetShownCellText(int16_t /*column*/, int16_t /*line*/) { return {}; }
    virtual std::string GetShownTitle(int16_t /*kind*/, int16_t /*index*/) { return {}; }
    // The cell the keys are on, false for none; whether a cell is selected.
    virtual bool GetShownCurrentCell(int16_t& /*column*/, int16_t& /*line*/) const { return false; }
    virtual bool IsShownCellSelected(int16_t /*column*/, int16_t /*line*/) const { return false; }

    CPTablePeer* GetTablePeer() const { return fPeer; }

private:
    CPTablePeer* fPeer = nullptr;
};
