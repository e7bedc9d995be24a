// The grid of a cross analysis, an account's or the group's: one row a row
// resource, one column a column resource (with the none lines its headers
// add), the Total row and column from the cache, each cell holding the
// value lines of the module's line mode. A row's totals are read once,
// before its cells, for the period and, in modes 4 and 5, for one and two
// years before; the module's messages and the totalizers' refresh it. A
// cell, a row's or a column's total, or the whole table opens its operations.
#pragma once

#include "analyses/QLMAnalyseFrame.h"

#include <string>

// " - " and the period: "Novembre 2024/Février 2025", or "Janvier/Décembre
// 2024" within one year.
void QLMAppendCrossPeriod(const CPMonthPeriod& period, std::string& text);
// The three totals of a crossed table: the period, and its months one and two years before.
template <class Totals>
void QLMAnalyseSetCrossPeriods(const CPMonthPeriod& period, Totals& now, Totals& oneBack, Totals& twoBack)
{
    uint16_t fm = 0, fy = 0, lm = 0, ly = 0;
    period.GetStartMonth(fm, fy);
    period.GetEndMonth(lm, ly);
    now.SetPeriod(fm, fy, lm, ly);
    oneBack.SetPeriod(fm, uint16_t(fy - 1), lm, uint16_t(ly - 1));
    twoBack.SetPeriod(fm, uint16_t(fy - 2), lm, uint16_t(ly - 2));
}

// The cross tables' commands on the records of their rows and columns.
enum : CPCommandID {
    kAnalyseCrossEditCommand = 4600,
    kAnalyseCrossRenameCommand = 4601,
    kAnalyseCrossMergeCommand = 4602,
    kAnalyseCrossCategorySettingsCommand = 4610,
    kAnalyseCrossSortCategoriesCommand = 4611,
    kAnalyseCrossAllocationSettingsCommand = 4612,
    kAnalyseCrossSortAllocationsCommand = 4613,
};
// 4610 to 4613 are always enabled; false for another command.
bool QLMAnalyseCrossListStatus(CPCommandID command, bool& enabled, bool& marked);
// 4611 and 4613 sort the categories and the allocations; false for another command.
bool QLMAnalyseCrossSort(CPCommandID command, CPResourceSet* categories, CPResourceSet* affectations);

// The records of a set, "Non défini" (none) and "Total", without "Cumul":
// either axis of a crossed table.
class QLMAnalyseCrossAxis : public CPResourceTableHeader {
public:
    QLMAnalyseCrossAxis(CPTable* table, CPResourceSet* set, bool isRowHeader)
        : CPResourceTableHeader(table, set, isRowHeader)
    {
    }
    bool HasNoneItem() override { return true; }
    bool HasTotal() override { return true; }
};

// Which cell a detail is asked of: a pair, a row's resource alone (its
// "Non défini" and Total columns), a column's alone, or every operation.
enum class QLMAnalyseCrossCell { kPair, kRow, kColumn, kAll };
struct QLMAnalyseCrossRequest {
    QLMAnalyseCrossCell kind = QLMAnalyseCrossCell::kAll;
    ResID row = 0, column = 0;
    int16_t states = 7;
    uint8_t sign = 2;
    bool splitTva = true;
    uint8_t basis = 0;
    int16_t firstMonth = 0, firstYear = 0, lastMonth = 0, lastYear = 0;
};

// The filter of a cell from its owner's filters: of a pair, of the row's
// record, of the column's record, or of every operation of the months. Each
// is built on the owner, the request, then the records it keeps.
template <class Pair, class Row, class Column, class All, class Owner>
QLMDetailFilter* QLMNewCrossDetailFilter(Owner& owner, const QLMAnalyseCrossRequest& r)
{
    switch (r.kind) {
    case QLMAnalyseCrossCell::kPair: return new Pair(owner, r, r.row, r.column);
    case QLMAnalyseCrossCell::kRow: return new Row(owner, r, r.row);
    case QLMAnalyseCrossCell::kColumn: return new Column(owner, r, r.column);
    case QLMAnalyseCrossCell::kAll: break;
    }
    return new All(owner, r);
}

class QLMAnalyseCrossTable : public QLMAnalyseTableBase {
public:
    explicit QLMAnalyseCrossTable(QLMAnalyseFrame& frame);

    // The Total column and row in the emphasised style, then the line's colour.
    double GetCellValue(int16_t line, int16_t column, int16_t k, RGBColor* colour, uint8_t* style,
                        uint8_t* align) override;
    double GetCellSecondValue(int16_t column, int16_t k, RGBColor* colour, uint8_t* style, uint8_t* align) override;
    // The column keys and the totals' currency, once a pass.
    void BeginCompute() override;
    void BeginComputeLine(int16_t line) override;
    double ComputeCellValue(int16_t line, int16_t column, int16_t k, RGBColor* colour, uint8_t* style,
                            uint8_t* align) override;
    CPCellViewer* GetCellViewer(int16_t line, int16_t column, int16_t k, bool edit) override;

    // The three state amounts value line k shows of an item (any other mode as 1).
    virtual MontantSet SelectMontantSet(int16_t mode, int16_t k, const ExtMontantSet& item) const;
    virtual void GetCellColor(int16_t k, RGBColor* colour, double value) const;
    // A cell as shown, the Total row and column included.
    double ComputeValue(int16_t line, int16_t column, int16_t k);
    // The filter of a cell's value line (0: the whole cell), the Total row
    // and column included; null outside the table or without filters.
    QLMDetailFilter* CreateCellDetailFilter(int16_t line, int16_t column, int16_t k);

protected:
    using CellKind = QLMAnalyseCrossCell;
    using Request = QLMAnalyseCrossRequest;
    // The row's items, one a key in order, and their sum, years back from the period.
    virtual void LoadRow(int16_t line, int16_t yearsBack, const CPArray_T<ResID>& keys,
                         CPArray_T<QLM2ResTotalItem>& items, ExtMontantSet& total) = 0;
    // The columns' resources; the keys are their ids in the set's order, then 0.
    virtual CPResourceSet* GetColumnSet() const = 0;
    // The currency the totals are in.
    virtual DeviseCode GetAmountsCurrency() const = 0;
    virtual QLMDetailFilter* MakeFilter(const Request&) { return nullptr; }
    // Whether the "Non défini" row and column open what the Total row and
    // column do (every record), rather than the records without resource.
    virtual bool NoneOpensTotal() const { return false; }
    // The table hears only its own totals.
    bool IsTotalsSource(CPBroadcaster*) const override { return true; }
    bool RefreshesOn(int32_t totalsCode) const override;
    // Filled again when next read: one change of an operation sends several.
    void TotalsChanged(int32_t totalsCode) override;

private:
    struct Slot {
        CPArray_T<QLM2ResTotalItem> items;
        ExtMontantSet total;
    };

    Slot fSlots[3];
    int16_t fLine = 0;
    CPArray_T<ResID> fKeys;
    DeviseCode fCurrency;
    bool fConverts = false; // the totals' currency is not the one shown
};

// The table of a cross module whose three totals (the period, one and two
// years before) sum by the rows' record, then the columns' allocation.
template <class Module>
class QLMAnalyseCrossTable_T : public QLMAnalyseCrossTable {
public:
    explicit QLMAnalyseCrossTable_T(Module& module) : QLMAnalyseCrossTable(module), fModule(module)
    {
        for (int16_t back = 0; back <= 2; ++back)
            module.GetTotaux(back).AddListener(this, true);
    }

protected:
    void LoadRow(int16_t line, int16_t yearsBack, const CPArray_T<ResID>& keys, CPArray_T<QLM2ResTotalItem>& items,
                 ExtMontantSet& total) override
    {
        const ResID row = GetRowHeader() ? GetRowHeader()->GetItemId(line) : ResID(0);
        fModule.GetTotaux(yearsBack).GetRowTotals(row, keys, items, total);
    }
    CPResourceSet* GetColumnSet() const override { return fModule.GetAffectationsSet(); }
    DeviseCode GetAmountsCurrency() const override { return fModule.GetTotalsCurrency(); }

    Module& fModule;
};
