// A grid a view draws itself (a month's days), which readers read as a table: its cells with their texts under
// their columns' titles, the cell the keys are on read as focused and framed while the view has the keys, the
// chosen one as selected. Rows and columns from 1; rectangles in the view's coordinates.
#pragma once

#include "ui/CPGeometry.h"

#include <cstdint>
#include <string>

class CPDrawnGrid {
public:
    virtual ~CPDrawnGrid() = default;

    virtual int16_t CountGridRows() const = 0;
    virtual int16_t CountGridColumns() const = 0;
    virtual std::string GetGridCellText(int16_t row, int16_t column) const = 0;
    virtual std::string GetGridColumnTitle(int16_t column) const = 0;
    virtual std::string GetGridRowTitle(int16_t /*row*/) const { return {}; }
    virtual Rect GetGridCellRect(int16_t row, int16_t column) const = 0;
    // The cell the keys are on; false for none.
    virtual bool GetGridKeysCell(int16_t& row, int16_t& column) const = 0;
    virtual bool IsGridCellSelected(int16_t row, int16_t column) const = 0;
};
