/*
 * Maps a grid of lines and columns onto a flat array of items. Every position is computed from the
 * current column count, so whole lines and columns are inserted or removed item by item, and the
 * counts change only once the items have moved. Reads and writes of cells pass the same bounds
 * check first.
 */
#include "ui/tables/CPTableArray.h"

CPTableArray::CPTableArray(uint32_t elementSize, const void* defaultCell)
    : CPArray(elementSize, 5), fDefaultCell(defaultCell)
{
}

CPTableArray::~CPTableArray() = default;

bool CPTableArray::Contains(CPTableCell cell) const
{
    return cell.first >= 1 && cell.first <= fLineCount && cell.second >= 1 && cell.second <= fColumnCount;
}

bool CPTableArray::SetCell(CPTableCell cell, const void* source)
{
    if (!Contains(cell))
        return false;
    SetItem(uint32_t(cell.first - 1) * uint32_t(fColumnCount) + uint32_t(cell.second), source);
    return true;
}

bool CPTableArray::GetCell(CPTableCell cell, void* destination) const
{
    if (!Contains(cell))
        return false;
    GetItem(uint32_t(cell.first - 1) * uint32_t(fColumnCount) + uint32_t(cell.second), destination);
    return true;
}

int16_t CPTableArray::AddLine()
{
    InsertLine(int16_t(fLineCount + 1));
    return fLineCount;
}

int16_t CPTableArray::AddColumn()
{
    InsertColumn(int16_t(fColumnCount + 1));
    return fColumnCount;
}

void CPTableArray::InsertLine(int16_t line)
{
    const uint32_t first = uint32_t(line - 1) * uint32_t(fColumnCount);
    for (int16_t c = 1; c <= fColumnCount; ++c)
        InsertItemAt(first + uint32_t(c), fDefaultCell);
    ++fLineCount;
}

void CPTableArray::RemoveLine(int16_t line)
{
    // The same position is removed each time because the following cells move up into it.
    const uint32_t first = uint32_t(line - 1) * uint32_t(fColumnCount) + 1;
    for (int16_t c = 1; c <= fColumnCount; ++c)
        RemoveItemAt(first);
    --fLineCount;
}

void CPTableArray::InsertColumn(int16_t column)
{
    // Each line's start already counts the cells inserted in the lines above.
    for (int16_t i = 1; i <= fLineCount; ++i)
        InsertItemAt(uint32_t(i - 1) * uint32_t(fColumnCount + 1) + uint32_t(column), fDefaultCell);
    ++fColumnCount;
}

void CPTableArray::RemoveColumn(int16_t column)
{
    // Earlier lines have already lost their cell, hence the count less one. Removing column 2 of 3
    // takes element 2, then element 4, which was 5 before.
    for (int16_t i = 1; i <= fLineCount; ++i)
        RemoveItemAt(uint32_t(i - 1) * uint32_t(fColumnCount - 1) + uint32_t(column));
    --fColumnCount;
}
