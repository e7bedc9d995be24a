/*
 * Keeps a grid at the size a table asks for and gives access to one number of a cell at a time.
 * The Total and Cumul positions are not stored but counted back from the end, so the flags given
 * to Resize must match the counts given with them.
 */
#include "ui/tables/CPTableBuffer.h"

CPTableBuffer::CPTableBuffer(uint32_t elementSize, const void* defaultCell, void* scratchCell)
    : CPTableArray(elementSize, defaultCell), fScratch(scratchCell)
{
}

CPTableBuffer::~CPTableBuffer() = default;

void CPTableBuffer::Resize(int16_t lines, bool totalLine, bool cumulLine, int16_t columns, bool totalColumn,
                           bool cumulColumn)
{
    fTotalLine = totalLine;
    fCumulLine = cumulLine;
    fTotalColumn = totalColumn;
    fCumulColumn = cumulColumn;
    if (lines > 0) {
        while (CountLines() > lines)
            RemoveLine(1);
        while (CountLines() < lines)
            AddLine();
    }
    if (columns > 0) {
        while (CountColumns() > columns)
            RemoveColumn(1);
        while (CountColumns() < columns)
            AddColumn();
    }
}

void CPTableBuffer::SetValue(CPTableCell cell, int16_t k, double value)
{
    if (!GetCell(cell, fScratch))
        return;
    // The whole cell was read first, so writing it back keeps the numbers of its other value
    // lines.
    SetKindValue(fScratch, k, value);
    SetCell(cell, fScratch);
}

double CPTableBuffer::GetValue(CPTableCell cell, int16_t k) const
{
    if (!GetCell(cell, fScratch))
        return 0;
    return GetKindValue(fScratch, k);
}

double CPTableBuffer::GetTotalColumnValue(int16_t line, int16_t k) const
{
    // Cumul, when present, is the last column and Total stands just before it: of 14 columns with
    // Cumul, Total is column 13, without Cumul column 14.
    const int16_t column = int16_t(CountColumns() - (fCumulColumn ? 1 : 0));
    return column < 1 ? 0 : GetValue(CPTableCell(line, column), k);
}

double CPTableBuffer::GetCumulColumnValue(int16_t line, int16_t k) const
{
    return GetValue(CPTableCell(line, CountColumns()), k);
}

double CPTableBuffer::GetTotalLineValue(int16_t column, int16_t k) const
{
    const int16_t line = int16_t(CountLines() - (fCumulLine ? 1 : 0));
    return line < 1 ? 0 : GetValue(CPTableCell(line, column), k);
}

double CPTableBuffer::GetCumulLineValue(int16_t column, int16_t k) const
{
    return GetValue(CPTableCell(CountLines(), column), k);
}
