// A grid of fixed-size cells kept line by line in one 1-based array: cell
// (line, column) is element (line - 1) x columns + column. It grows and
// shrinks by whole lines and columns and keeps the other cells in place;
// what a cell holds is its user's business.
#pragma once

#include "core/CPArray.h"
#include "core/CPBroadcaster.h"
#include "core/CPPString.h"

class CPTableArray : public CPArray, public CPBroadcaster {
public:
    // The default cell (element size bytes, not owned) fills every inserted cell.
    CPTableArray(uint32_t elementSize, const void* defaultCell);
    ~CPTableArray() override;

    // False, nothing touched, for a position outside the array.
    virtual bool SetCell(CPTableCell cell, const void* source);
    virtual bool GetCell(CPTableCell cell, void* destination) const;
    virtual int16_t AddLine();
    // 1..count + 1 to insert, 1..count to remove.
    virtual void InsertLine(int16_t line);
    virtual void RemoveLine(int16_t line);
    virtual int16_t CountLines() const { return fLineCount; }
    virtual int16_t AddColumn();
    virtual void InsertColumn(int16_t column);
    virtual void RemoveColumn(int16_t column);
    virtual int16_t CountColumns() const { return fColumnCount; }

private:
    bool Contains(CPTableCell cell) const;

    int16_t fLineCount = 0;
    int16_t fColumnCount = 0;
    const void* fDefaultCell;
};
