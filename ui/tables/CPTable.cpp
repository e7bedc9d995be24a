/*
 * Serves the values and texts of a table's cells, either computed on demand or read from an
 * attached buffer of results. Without a buffer, a reader brackets each line with a Prepare and a
 * Finish call, and the getters go straight to the Compute methods. With one, the Prepare calls
 * refill it when it is stale, the getters read from it and the Finish calls do nothing. Changes
 * reported by the headers or the data refill the buffer first and are broadcast afterwards, so
 * listeners read fresh values. Lines, columns and kinds are counted from 1, with the total and
 * then the cumul placed after the regular ones.
 */
#include "ui/tables/CPTable.h"

#include "ui/tables/CPTableBuffer.h"
#include "ui/tables/CPTableHeader.h"

#include "core/CPMoney.h"
#include "core/CPPlatformUtils.h"

CPTable::~CPTable() = default;

void CPTable::SetCache(CPTableBuffer* cache)
{
    // A null cache is accepted: FillCache then does nothing and the getters go back to computing
    // directly.
    fCache = cache;
    FillCache();
}

// The pointer is written even when it is null; the result tells whether there is a cache.
bool CPTable::GetCache(CPTableBuffer*& out) const
{
    out = fCache;
    return fCache != nullptr;
}

int16_t CPTable::GetRowInfo() const { return fRowHeader ? fRowHeader->GetItemInfo() : 0; }

int16_t CPTable::GetColumnInfo() const { return fColumnHeader ? fColumnHeader->GetItemInfo() : 0; }

void CPTable::GetDefaultFormat(int16_t& decimals, bool& grouping) const
{
    decimals = 2;
    grouping = false;
}

void CPTable::GetCellFormat(int16_t, int16_t, int16_t& decimals, bool& grouping) const
{
    GetDefaultFormat(decimals, grouping);
}

// The line passed in matters only without a cache. A stale cache is refilled whole here, whichever
// line was asked for, so the first Prepare call after InvalidateCache pays for all the lines.
void CPTable::Prepare(void (CPTable::*begin)(int16_t), int16_t line)
{
    if (!fCache)
        (this->*begin)(line);
    else if (!fCacheValid)
        FillCache();
}

void CPTable::PrepareLine(int16_t line) { Prepare(&CPTable::BeginComputeLine, line); }

void CPTable::FinishLine(int16_t line)
{
    if (!fCache)
        EndComputeLine(line);
}

void CPTable::PrepareTotalLine(int16_t line) { Prepare(&CPTable::BeginComputeTotalLine, line); }

void CPTable::FinishTotalLine(int16_t line)
{
    if (!fCache)
        EndComputeTotalLine(line);
}

void CPTable::PrepareCumulLine(int16_t line) { Prepare(&CPTable::BeginComputeCumulLine, line); }

void CPTable::FinishCumulLine(int16_t line)
{
    if (!fCache)
        EndComputeCumulLine(line);
}

void CPTable::FormatCellText(double value, int16_t line, int16_t column, StringPtr text, uint8_t* align)
{
    int16_t decimals = 2;
    bool grouping = false;
    GetCellFormat(line, column, decimals, grouping);
    // A value is rounded where it is shown: one that shows as 0 shows nothing.
    if (value == 0 || (decimals >= 0 && CPRoundToDecimals(decimals, value) == 0)) {
        text[0] = 0;
        return;
    }
    CPNumberToPString(text, decimals, grouping, value);
    if (align)
        *align = kCPTableAlignRight;
}

double CPTable::GetCellValue(int16_t line, int16_t column, int16_t k, RGBColor* colour, uint8_t* style,
                             uint8_t* align)
{
    if (!fCache)
        return ComputeCellValue(line, column, k, colour, style, align);
    // Colour, style and align are not touched on this path, so the caller must initialise them. A
    // stale cache yields 0, which shows as blank, until a Prepare call refills it.
    return fCacheValid ? fCache->GetValue(CPTableCell(line, column), k) : 0;
}

void CPTable::GetCellText(int16_t line, int16_t column, int16_t k, StringPtr text, RGBColor* colour,
                          uint8_t* style, uint8_t* align)
{
    FormatCellText(GetCellValue(line, column, k, colour, style, align), line, column, text, align);
}

double CPTable::GetCellSecondValue(int16_t column, int16_t k, RGBColor* colour, uint8_t* style, uint8_t* align)
{
    if (!fCache)
        return ComputeCellSecondValue(column, k, colour, style, align);
    return fCacheValid ? fCache->GetTotalLineValue(column, k) : 0;
}

void CPTable::GetCellSecondText(int16_t column, int16_t k, StringPtr text, RGBColor* colour, uint8_t* style,
                                uint8_t* align)
{
    FormatCellText(GetCellSecondValue(column, k, colour, style, align), 0, column, text, align);
}

double CPTable::GetCellThirdValue(int16_t column, int16_t k, RGBColor* colour, uint8_t* style, uint8_t* align)
{
    if (!fCache)
        return ComputeCellThirdValue(column, k, colour, style, align);
    return fCacheValid ? fCache->GetCumulLineValue(column, k) : 0;
}

void CPTable::GetCellThirdText(int16_t column, int16_t k, StringPtr text, RGBColor* colour, uint8_t* style,
                               uint8_t* align)
{
    FormatCellText(GetCellThirdValue(column, k, colour, style, align), 0, column, text, align);
}

void CPTable::GetCellMarkText(int16_t, StringPtr text, RGBColor*) { text[0] = 0; }

unsigned char CPTable::GetCellMarkChar(int16_t k, RGBColor* colour)
{
    Str255 name = {0};
    GetCellMarkText(k, name, colour);
    // A Pascal string holds its length in byte 0, so the first character is at index 1; an empty
    // mark gives 0.
    return name[0] ? name[1] : 0;
}

void CPTable::HeaderChanged(CPTableHeader* header)
{
    if (fCache)
        FillCache();
    if (header == fRowHeader)
        BroadcastMessage(kCPTableMessage, kCPTableRowHeaderChanged, header);
    else if (header == fColumnHeader)
        BroadcastMessage(kCPTableMessage, kCPTableColumnHeaderChanged, header);
}

void CPTable::HeaderItemChanged(CPTableHeader* header)
{
    if (fCache)
        FillCache();
    if (header == fRowHeader)
        BroadcastMessage(kCPTableMessage, kCPTableRowItemsChanged, header);
    else if (header == fColumnHeader)
        BroadcastMessage(kCPTableMessage, kCPTableColumnItemsChanged, header);
}

void CPTable::CellChanged(CPTableCell cell)
{
    if (fCache)
        FillCacheCell(cell);
    // The message carries the address of this call's own parameter: a listener must copy the cell
    // rather than keep the pointer.
    BroadcastMessage(kCPTableMessage, kCPTableCellChanged, &cell);
}

void CPTable::ContentsChanged()
{
    if (fCache)
        FillCache();
    BroadcastMessage(kCPTableMessage, kCPTableContentsChanged, nullptr);
}

// Puts off the recomputation to the next Prepare call, where ContentsChanged does it at once; the
// message sent is the same.
void CPTable::InvalidateCache()
{
    if (fCache)
        fCacheValid = false;
    BroadcastMessage(kCPTableMessage, kCPTableContentsChanged, nullptr);
}

// Besides reporting the shape, this resizes the cache to it. When it returns false the outputs are
// not written.
bool CPTable::GetCachedCellInfo(int16_t& lines, bool& totalLine, bool& cumulLine, int16_t& regularLines,
                                int16_t& columns, bool& totalColumn, bool& cumulColumn, int16_t& regularColumns)
{
    if (!fCache || !fRowHeader || !fColumnHeader)
        return false;
    lines = fRowHeader->GetItemInfo();
    totalLine = fRowHeader->HasTotal();
    cumulLine = fRowHeader->HasCumul();
    // The header's count includes its total and cumul, and each flag subtracts as 0 or 1: 12 lines
    // with both leave 10 regular ones.
    regularLines = int16_t(lines - totalLine - cumulLine);
    columns = fColumnHeader->GetItemInfo();
    totalColumn = fColumnHeader->HasTotal();
    cumulColumn = fColumnHeader->HasCumul();
    regularColumns = int16_t(columns - totalColumn - cumulColumn);
    fCache->Resize(lines, totalLine, cumulLine, columns, totalColumn, cumulColumn);
    return true;
}

void CPTable::ComputeCell(int16_t line, int16_t column, int16_t kinds)
{
    for (int16_t k = 1; k <= kinds; ++k) {
        RGBColor colour;
        uint8_t style = 0, align = kCPTableAlignLeft;
        // Only the value is kept; the colour, style and alignment computed with it are dropped.
        fCache->SetValue(CPTableCell(line, column), k, ComputeCellValue(line, column, k, &colour, &style, &align));
    }
}

// The cache's shape from the headers, the cache resized to it.
bool CPTable::GetLayout(CacheLayout& out)
{
    return GetCachedCellInfo(out.lines, out.totalLine, out.cumulLine, out.regularLines, out.columns, out.totalColumn,
                             out.cumulColumn, out.regularColumns);
}

// Recomputes a block of regular cells, bounds included, inside the same begin and end calls that
// direct reading uses for a line.
void CPTable::FillLines(const CacheLayout& layout, int16_t firstLine, int16_t lastLine, int16_t firstColumn,
                        int16_t lastColumn)
{
    const int16_t kinds = fCache->CountKinds();
    BeginCompute();
    for (int16_t l = firstLine; l <= lastLine; ++l) {
        BeginComputeLine(l);
        for (int16_t c = firstColumn; c <= lastColumn; ++c)
            ComputeCell(l, c, kinds);
        EndComputeLine(l);
    }
    EndCompute();
    // Totals are summed again from the whole cache even for a single cell, so the cells outside
    // the block must already hold their values.
    ComputeTotals(layout.regularLines, layout.totalLine, layout.cumulLine, layout.regularColumns, layout.totalColumn,
                  layout.cumulColumn);
}

void CPTable::FillCache()
{
    CacheLayout layout;
    if (!GetLayout(layout))
        return;
    FillLines(layout, 1, layout.regularLines, 1, layout.regularColumns);
    fCacheValid = true;
}

// The partial fills leave fCacheValid alone: refreshing one part of a stale cache does not make
// the rest current.
void CPTable::FillCacheRow(int16_t line)
{
    CacheLayout layout;
    if (GetLayout(layout))
        FillLines(layout, line, line, 1, layout.regularColumns);
}

void CPTable::FillCacheColumn(int16_t column)
{
    CacheLayout layout;
    if (GetLayout(layout))
        FillLines(layout, 1, layout.regularLines, column, column);
}

void CPTable::FillCacheCell(CPTableCell cell)
{
    // The first member of a cell is its line, the second its column.
    CacheLayout layout;
    if (GetLayout(layout))
        FillLines(layout, cell.first, cell.first, cell.second, cell.second);
}

void CPTable::ComputeTotals(int16_t nr, bool totalLine, bool cumulLine, int16_t nc, bool totalColumn,
                            bool cumulColumn)
{
    const int16_t kinds = fCache ? fCache->CountKinds() : 0;
    if (kinds == 0)
        return;
    CPTableBuffer& cache = *fCache;
    const int16_t cumulLineAt = int16_t(nr + totalLine + 1);
    const int16_t cumulColumnAt = int16_t(nc + totalColumn + 1);
    for (int16_t k = 1; k <= kinds; ++k) {
        if (totalLine || cumulLine) {
            // The cumul line runs across the columns: column sums of 5, 7 and 3 give 5, 12 and 15.
            // The cumul column does the same down the lines.
            double running = 0;
            for (int16_t c = 1; c <= nc; ++c) {
                double s = 0;
                for (int16_t l = 1; l <= nr; ++l)
                    s += cache.GetValue(CPTableCell(l, c), k);
                if (totalLine)
                    cache.SetValue(CPTableCell(int16_t(nr + 1), c), k, s);
                running += s;
                if (cumulLine)
                    cache.SetValue(CPTableCell(cumulLineAt, c), k, running);
            }
        }
        if (totalColumn || cumulColumn) {
            double running = 0;
            for (int16_t l = 1; l <= nr; ++l) {
                double s = 0;
                for (int16_t c = 1; c <= nc; ++c)
                    s += cache.GetValue(CPTableCell(l, c), k);
                if (totalColumn)
                    cache.SetValue(CPTableCell(l, int16_t(nc + 1)), k, s);
                running += s;
                if (cumulColumn)
                    cache.SetValue(CPTableCell(l, cumulColumnAt), k, running);
            }
        }
        // The corner adds up the total column, so it must come after the block that fills that
        // column.
        if (totalLine && totalColumn) {
            double s = 0;
            for (int16_t l = 1; l <= nr; ++l)
                s += cache.GetValue(CPTableCell(l, int16_t(nc + 1)), k);
            cache.SetValue(CPTableCell(int16_t(nr + 1), int16_t(nc + 1)), k, s);
        }
        // The meetings that are not computed show nothing rather than a
        // number left there by a former layout.
        if (cumulLine) {
            if (totalColumn)
                cache.SetValue(CPTableCell(cumulLineAt, int16_t(nc + 1)), k, 0);
            if (cumulColumn)
                cache.SetValue(CPTableCell(cumulLineAt, cumulColumnAt), k, 0);
        }
        if (totalLine && cumulColumn)
            cache.SetValue(CPTableCell(int16_t(nr + 1), cumulColumnAt), k, 0);
    }
}

CPTableTopLeft::~CPTableTopLeft() = default;
