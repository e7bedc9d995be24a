// The model of every spreadsheet-like grid: lines are the items of a row
// header, columns those of a column header, each cell one number per value
// line with its text, colour, style and alignment. Derived tables compute
// the cells through the hooks; an optional cell cache keeps the numbers and
// the Total and Cumul lines and columns derived from them. Every change is
// broadcast as 'TABL' (1, 2: a header's items changed in number or order;
// 3 to 6: contents changed).
#pragma once

#include "core/CPBroadcaster.h"
#include "core/CPCellViewer.h"
#include "core/CPPString.h"
#include "ui/CPGeometry.h"

class CPTableBuffer;
class CPTableHeader;

constexpr OSType kCPTableMessage = CPFourCC("TABL");
enum : int32_t {
    kCPTableRowHeaderChanged = 1,
    kCPTableColumnHeaderChanged = 2,
    kCPTableRowItemsChanged = 3,
    kCPTableColumnItemsChanged = 4,
    kCPTableCellChanged = 5,
    kCPTableContentsChanged = 6,
};

// Alignments of a cell's text.
enum : uint8_t {
    kCPTableAlignLeft = 1,
    kCPTableAlignRight = 2,
    kCPTableAlignCentre = 3,
};

class CPTable : public CPBroadcaster {
public:
    CPTable() = default;
    // Stored, not filled: the headers are not there yet.
    explicit CPTable(CPTableBuffer* cache) : fCache(cache) {}
    ~CPTable() override;
    CPTable(const CPTable&) = delete;
    CPTable& operator=(const CPTable&) = delete;

    virtual void SetRowHeader(CPTableHeader* header) { fRowHeader = header; }
    virtual CPTableHeader* GetRowHeader() const { return fRowHeader; }
    virtual void SetColumnHeader(CPTableHeader* header) { fColumnHeader = header; }
    virtual CPTableHeader* GetColumnHeader() const { return fColumnHeader; }
    virtual void SetCache(CPTableBuffer* cache);
    virtual bool GetCache(CPTableBuffer*& out) const;
    // Lines and columns with Total and Cumul; 0 without header.
    virtual int16_t GetRowInfo() const;
    virtual int16_t GetColumnInfo() const;
    virtual void GetDefaultFormat(int16_t& decimals, bool& grouping) const;
    // Line 0: the Total or Cumul line, no particular line.
    virtual void GetCellFormat(int16_t line, int16_t column, int16_t& decimals, bool& grouping) const;
    virtual void PrepareLine(int16_t line);
    virtual void FinishLine(int16_t line);
    // An exact 0 gives an empty text and leaves the alignment as it was.
    virtual void GetCellText(int16_t line, int16_t column, int16_t k, StringPtr text, RGBColor* colour,
                             uint8_t* style, uint8_t* align);
    virtual double GetCellValue(int16_t line, int16_t column, int16_t k, RGBColor* colour, uint8_t* style,
                                uint8_t* align);
    virtual void PrepareTotalLine(int16_t line);
    virtual void FinishTotalLine(int16_t line);
    virtual void GetCellSecondText(int16_t column, int16_t k, StringPtr text, RGBColor* colour, uint8_t* style,
                                   uint8_t* align);
    virtual double GetCellSecondValue(int16_t column, int16_t k, RGBColor* colour, uint8_t* style, uint8_t* align);
    virtual void PrepareCumulLine(int16_t line);
    virtual void FinishCumulLine(int16_t line);
    virtual void GetCellThirdText(int16_t column, int16_t k, StringPtr text, RGBColor* colour, uint8_t* style,
                                  uint8_t* align);
    virtual double GetCellThirdValue(int16_t column, int16_t k, RGBColor* colour, uint8_t* style, uint8_t* align);
    // The name of value line k; empty here.
    virtual void GetCellMarkText(int16_t k, StringPtr text, RGBColor* colour);
    // The first character of the name, 0 when it is empty.
    virtual unsigned char GetCellMarkChar(int16_t k, RGBColor* colour);
    virtual bool HasCellNote(int16_t /*line*/, int16_t /*column*/) { return false; }

    virtual void BeginCompute() {}
    virtual void EndCompute() {}
    virtual void BeginComputeLine(int16_t /*line*/) {}
    virtual void EndComputeLine(int16_t /*line*/) {}
    virtual double ComputeCellValue(int16_t /*line*/, int16_t /*column*/, int16_t /*k*/, RGBColor* /*colour*/,
                                    uint8_t* /*style*/, uint8_t* /*align*/)
    {
        return 0;
    }
    virtual void BeginComputeTotalLine(int16_t /*line*/) {}
    virtual void EndComputeTotalLine(int16_t /*line*/) {}
    virtual double ComputeCellSecondValue(int16_t /*column*/, int16_t /*k*/, RGBColor*, uint8_t*, uint8_t*)
    {
        return 0;
    }
    virtual void BeginComputeCumulLine(int16_t /*line*/) {}
    virtual void EndComputeCumulLine(int16_t /*line*/) {}
    virtual double ComputeCellThirdValue(int16_t /*column*/, int16_t /*k*/, RGBColor*, uint8_t*, uint8_t*)
    {
        return 0;
    }
    virtual int16_t OpenRowHeaderItem(int16_t index, bool /*flag*/) { return index; }
    virtual int16_t OpenColumnHeaderItem(int16_t index, bool /*flag*/) { return index; }
    // A new viewer of the cell's detail, taken over by the caller; none here.
    virtual CPCellViewer* GetCellViewer(int16_t /*line*/, int16_t /*column*/, int16_t /*k*/, bool /*flag*/)
    {
        return nullptr;
    }

    virtual void HeaderChanged(CPTableHeader* header);
    virtual void HeaderItemChanged(CPTableHeader* header);
    virtual void CellChanged(CPTableCell cell);
    virtual void ContentsChanged();
    // The next preparation of a line refills the cache.
    virtual void InvalidateCache();
    // False unless there are a cache and both headers; resizes the cache.
    virtual bool GetCachedCellInfo(int16_t& lines, bool& totalLine, bool& cumulLine, int16_t& regularLines,
                                   int16_t& columns, bool& totalColumn, bool& cumulColumn, int16_t& regularColumns);
    virtual void ComputeTotals(int16_t regularLines, bool totalLine, bool cumulLine, int16_t regularColumns,
                               bool totalColumn, bool cumulColumn);
    virtual void FillCache();
    virtual void FillCacheRow(int16_t line);
    virtual void FillCacheColumn(int16_t column);
    virtual void FillCacheCell(CPTableCell cell);

    bool IsCacheValid() const { return fCacheValid; }

private:
    struct CacheLayout {
        int16_t lines = 0, regularLines = 0, columns = 0, regularColumns = 0;
        bool totalLine = false, cumulLine = false, totalColumn = false, cumulColumn = false;
    };
    void Prepare(void (CPTable::*begin)(int16_t), int16_t line);
    void FormatCellText(double value, int16_t line, int16_t column, StringPtr text, uint8_t* align);
    bool GetLayout(CacheLayout& out);
    // Lines and columns of the range computed, then the totals.
    void FillLines(const CacheLayout& layout, int16_t firstLine, int16_t lastLine, int16_t firstColumn,
                   int16_t lastColumn);
    void ComputeCell(int16_t line, int16_t column, int16_t kinds);

    CPTableHeader* fRowHeader = nullptr;
    CPTableHeader* fColumnHeader = nullptr;
    CPTableBuffer* fCache = nullptr;
    bool fCacheValid = false;
};

// The object behind a table view's top-left corner.
class CPTableTopLeft : public CPBroadcaster {
public:
    explicit CPTableTopLeft(CPTable* table) : fTable(table) {}
    ~CPTableTopLeft() override;
    virtual CPTable* GetTable() const { return fTable; }

private:
    CPTable* fTable;
};
