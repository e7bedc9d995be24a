/*
 * Computes, colours and opens the cells of a table crossing row resources with column resources. A
 * pass first collects the column keys and the currency, then loads each line's totals into one
 * slot for each year shown; cells are picked from those slots, reduced to the states on display
 * and converted. Total cells come from the table's cache, which is dropped when the totals change.
 * For a cell's operations, its position is turned into a request from which a derived class makes
 * the filter.
 */
#include "analyses/QLMAnalyseCrossTable.h"

#include "analyses/QLMDetailFilter.h"
#include "core/CPDate.h"
#include "storage/CPResourceSet.h"

// Only appends, so a title already in the text stays in front.
void QLMAppendCrossPeriod(const CPMonthPeriod& period, std::string& text)
{
    Str255 first, last;
    uint16_t fm = 0, fy = 0, lm = 0, ly = 0;
    period.GetStartMonth(fm, fy);
    period.GetEndMonth(lm, ly);
    CPGetMonthName(int16_t(fm), first);
    CPGetMonthName(int16_t(lm), last);
    text += " - ";
    text += CPPStringView(first);
    if (fy != ly)
        text += " " + std::to_string(fy);
    text += "/";
    text += CPPStringView(last);
    text += " " + std::to_string(ly);
}

// For any other command both flags are left untouched, so the caller must look at the result
// before using them.
bool QLMAnalyseCrossListStatus(CPCommandID command, bool& enabled, bool& marked)
{
    switch (command) {
    case kAnalyseCrossCategorySettingsCommand:
    case kAnalyseCrossSortCategoriesCommand:
    case kAnalyseCrossAllocationSettingsCommand:
    case kAnalyseCrossSortAllocationsCommand: enabled = true, marked = false; return true;
    default: return false;
    }
}

bool QLMAnalyseCrossSort(CPCommandID command, CPResourceSet* categories, CPResourceSet* affectations)
{
    CPResourceSet* set = command == kAnalyseCrossSortCategoriesCommand     ? categories
                         : command == kAnalyseCrossSortAllocationsCommand ? affectations
                                                                           : nullptr;
    // Tests the command rather than the set, since a null set has two causes: a foreign command
    // returns false, while a sort without a set counts as handled and does nothing.
    if (command != kAnalyseCrossSortCategoriesCommand && command != kAnalyseCrossSortAllocationsCommand)
        return false;
    if (set)
        set->SortIndex();
    return true;
}

QLMAnalyseCrossTable::QLMAnalyseCrossTable(QLMAnalyseFrame& frame) : QLMAnalyseTableBase(frame) {}

double QLMAnalyseCrossTable::GetCellValue(int16_t line, int16_t column, int16_t k, RGBColor* colour, uint8_t* style,
                                          uint8_t* align)
{
    const double value = CPTable::GetCellValue(line, column, k, colour, style, align);
    // Columns beyond the header's items are the Total column. The style is set after the base
    // call, which would otherwise overwrite it.
    if (style && GetColumnHeader() && column > GetColumnHeader()->CountItems())
        *style = kAnalyseEmphasised;
    GetCellColor(k, colour, value);
    return value;
}

double QLMAnalyseCrossTable::GetCellSecondValue(int16_t column, int16_t k, RGBColor* colour, uint8_t* style,
                                                uint8_t* align)
{
    const double value = CPTable::GetCellSecondValue(column, k, colour, style, align);
    // This is the Total row, so the emphasis applies whatever the column.
    if (style)
        *style = kAnalyseEmphasised;
    GetCellColor(k, colour, value);
    return value;
}

void QLMAnalyseCrossTable::GetCellColor(int16_t k, RGBColor* colour, double value) const
{
    QLMAnalyseValueColourOf(fFrame, k, value, colour);
}

MontantSet QLMAnalyseCrossTable::SelectMontantSet(int16_t mode, int16_t k, const ExtMontantSet& item) const
{
    return QLMAnalyseStateVector(item, mode >= 1 && mode <= 5 ? mode : int16_t(1), k);
}

void QLMAnalyseCrossTable::BeginCompute()
{
    // Emptied first, or a second pass would append the columns again and shift the items against
    // their columns.
    fKeys.RemoveAllItems();
    if (CPResourceSet* columns = GetColumnSet())
        for (int16_t i = 1; i <= columns->CountResources(); ++i)
            fKeys.AddItem(columns->GetIdAtIndex(i, true));
    // The key of the column without resource, added even when there is no set. A count of 0
    // therefore means that no pass has filled the keys, which BeginComputeLine relies on.
    fKeys.AddItem(ResID(0));
    fCurrency = GetAmountsCurrency();
    fConverts = !(fCurrency == fFrame.GetFrameModule().GetCurrency());
}

void QLMAnalyseCrossTable::BeginComputeLine(int16_t line)
{
    // A cell asked outside a pass.
    if (fKeys.GetCount() == 0)
        BeginCompute();
    fLine = line;
    const int16_t mode = fFrame.GetLineMode();
    // Mode 5 reads two earlier years, mode 4 one, any other mode none. All three slots are emptied
    // even so, lest figures of another line or mode remain.
    const int16_t years = mode == 5 ? 2 : mode == 4 ? 1 : 0;
    // The earlier periods are read only while their lines show.
    for (int16_t back = 0; back <= 2; ++back) {
        fSlots[back].items.RemoveAllItems();
        fSlots[back].total.Clear();
        if (back <= years)
            LoadRow(line, back, fKeys, fSlots[back].items, fSlots[back].total);
    }
}

double QLMAnalyseCrossTable::ComputeCellValue(int16_t line, int16_t column, int16_t k, RGBColor*, uint8_t*,
                                              uint8_t*)
{
    // The line's totals are loaded at its first cell and reused by the following ones.
    if (line != fLine)
        BeginComputeLine(line);
    const int16_t mode = fFrame.GetLineMode();
    const Slot& slot = fSlots[QLMAnalyseYearsBack(mode, k)];
    // Starts from the row's sum and replaces it only for a column that has an item: with 4 items,
    // columns 1 to 4 take their own and column 5 keeps the sum.
    ExtMontantSet item = slot.total;
    if (column >= 1 && uint32_t(column) <= slot.items.GetCount()) {
        QLM2ResTotalItem pair;
        slot.items.GetItem(uint32_t(column), pair);
        item = pair.Get(QLM2ResTotalItem::montant);
    }
    const QLMAnalyseSettings& s = fFrame.GetSettings();
    const double value = QLMAnalyseShown(SelectMontantSet(mode, k, item), s.prevu, s.engage, s.pointe);
    // Converted last, on the single amount shown, and only when BeginCompute found the two
    // currencies different.
    return fConverts ? fFrame.GetFrameModule().ConvertAmount(fCurrency, DeviseCode(), value, 0.0) : value;
}

double QLMAnalyseCrossTable::ComputeValue(int16_t line, int16_t column, int16_t k)
{
    // The cache must be filled before the Total column is read from it below.
    FillCache();
    const int16_t rows = GetRowHeader()->CountItems(), columns = GetColumnHeader()->CountItems();
    // Rows are tested first, so the corner where both totals meet is read as part of the Total
    // row.
    if (line > rows)
        return GetCellSecondValue(column, k, nullptr, nullptr, nullptr);
    if (column > columns) {
        CPTableBuffer* cache = nullptr;
        return GetCache(cache) ? cache->GetTotalColumnValue(line, k) : 0;
    }
    return GetCellValue(line, column, k, nullptr, nullptr, nullptr);
}

bool QLMAnalyseCrossTable::RefreshesOn(int32_t totalsCode) const
{
    // Clearing is not among these codes; TotalsChanged handles it apart.
    return totalsCode == kTotoRecomputed || totalsCode == kTotoCompteWalked || totalsCode == kTotoItemChanged;
}

void QLMAnalyseCrossTable::TotalsChanged(int32_t totalsCode)
{
    // After a clear the columns may no longer be the same, so the keys go too and the next line
    // read collects them again.
    if (totalsCode == kTotoCleared)
        fKeys.RemoveAllItems();
    if (totalsCode == kTotoCleared || RefreshesOn(totalsCode))
        InvalidateCache();
}

QLMDetailFilter* QLMAnalyseCrossTable::CreateCellDetailFilter(int16_t line, int16_t column, int16_t k)
{
    const QLMAnalyseSettings& s = fFrame.GetSettings();
    Request request;
    request.states = QLMAnalyseStateMask(s.mode, k, s.prevu, s.engage, s.pointe);
    request.sign = QLMAnalyseSign(s.mode, k);
    request.splitTva = !s.ttc;
    request.basis = s.ttc ? 2 : 0;
    // In months: for a three-month period seen one year back, the first month is at -12 and the
    // last at -12 + 3 - 1 = -10.
    const int32_t shift = -12 * QLMAnalyseYearsBack(s.mode, k);
    QLMAnalyseMonthAt(fFrame.GetPeriod(), shift, request.firstMonth, request.firstYear);
    QLMAnalyseMonthAt(fFrame.GetPeriod(), shift + fFrame.GetMonthCount() - 1, request.lastMonth, request.lastYear);
    const int16_t rows = GetRowHeader()->CountItems(), columns = GetColumnHeader()->CountItems();
    // One line and one column past the headers are allowed, for the totals; anything further, or
    // below 1, has no filter.
    if (line < 1 || column < 1 || line > rows + 1 || column > columns + 1)
        return nullptr;
    request.row = GetRowHeader()->GetItemId(line);
    request.column = GetColumnHeader()->GetItemId(column);
    auto* rowAxis = dynamic_cast<CPResourceTableHeader*>(GetRowHeader());
    auto* columnAxis = dynamic_cast<CPResourceTableHeader*>(GetColumnHeader());
    const bool none = NoneOpensTotal();
    const int16_t rowRecords = none && rowAxis ? rowAxis->GetResourceSet()->CountResources() : rows;
    const int16_t columnRecords = none && columnAxis ? columnAxis->GetResourceSet()->CountResources() : columns;
    const bool onRow = line <= rowRecords, onColumn = column <= columnRecords;
    // A cell on one axis only lies in the other axis's total: a row in the Total column keeps just
    // the row's record, and the corner keeps every operation.
    request.kind = onRow && onColumn ? CellKind::kPair
                   : onRow           ? CellKind::kRow
                   : onColumn        ? CellKind::kColumn
                                     : CellKind::kAll;
    return MakeFilter(request);
}

CPCellViewer* QLMAnalyseCrossTable::GetCellViewer(int16_t line, int16_t column, int16_t k, bool)
{
    // The filter itself serves as the viewer, and a null one is passed on. The edit flag makes no
    // difference here.
    return CreateCellDetailFilter(line, column, k);
}
