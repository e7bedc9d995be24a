// The cell cache of a computed table: a table array whose cells hold K
// numbers (the value lines), with the Total and Cumul lines and columns the
// table derives by summation kept at the end of each dimension. The cell
// layout (K, how a number is read and written) is the derived cache's.
#pragma once

#include "ui/tables/CPTableArray.h"

class CPTableBuffer : public CPTableArray {
public:
    // Both cells are element size bytes owned by the creator; the scratch
    // cell carries a single value of a cell in and out.
    CPTableBuffer(uint32_t elementSize, const void* defaultCell, void* scratchCell);
    ~CPTableBuffer() override;

    // Line 1 goes first when there are too many lines, new lines come at the
    // end; the same for the columns. A count of 0 leaves that dimension.
    void Resize(int16_t lines, bool totalLine, bool cumulLine, int16_t columns, bool totalColumn, bool cumulColumn);

    virtual int16_t CountKinds() const { return 0; }
    virtual double GetKindValue(const void* /*cell*/, int16_t /*k*/) const { return 0; }
    virtual void SetKindValue(void* /*cell*/, int16_t /*k*/, double /*value*/) {}
    virtual void SetValue(CPTableCell cell, int16_t k, double value);
    // 0 outside the array.
    virtual double GetValue(CPTableCell cell, int16_t k) const;
    virtual double GetTotalColumnValue(int16_t line, int16_t k) const;
    virtual double GetCumulColumnValue(int16_t line, int16_t k) const;
    virtual double GetTotalLineValue(int16_t column, int16_t k) const;
    virtual double GetCumulLineValue(int16_t column, int16_t k) const;

    bool HasTotalLine() const { return fTotalLine; }
    bool HasCumulLine() const { return fCumulLine; }
    bool HasTotalColumn() const { return fTotalColumn; }
    bool HasCumulColumn() const { return fCumulColumn; }

private:
    bool fTotalLine = false;
    bool fCumulLine = false;
    bool fTotalColumn = false;
    bool fCumulColumn = false;
    void* fScratch;
};
