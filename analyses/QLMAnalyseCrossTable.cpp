#include "analyses/QLMAnalyseCrossTable.h"

#include "core/CPDate.h"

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

QLMAnalyseCrossTable::QLMAnalyseCrossTable(QLMAnalyseFrame& frame) : fFrame(frame)
{
    SetCache(&fBuffer);
    frame.GetFrameModule().AddListener(this);
}

QLMAnalyseCrossTable::~QLMAnalyseCrossTable() { SetCache(nullptr); }

void QLMAnalyseCrossTable::GetDefaultFormat(int16_t& decimals, bool& grouping) const
{
    QLMAnalyseDefaultFormat(fFrame.GetAnalyseGroup(), decimals, grouping);
}

double QLMAnalyseCrossTable::GetCellValue(int16_t line, int16_t column, int16_t k, RGBColor* colour, uint8_t* style,
                                          uint8_t* align)
{
    const double value = CPTable::GetCellValue(line, column, k, colour, style, align);
    if (style && GetColumnHeader() && column > GetColumnHeader()->CountItems())
        *style = kAnalyseEmphasised;
    GetCellColor(k, colour, value);
    return value;
}

double QLMAnalyseCrossTable::GetCellSecondValue(int16_t column, int16_t k, RGBColor* colour, uint8_t* style,
                                                uint8_t* align)
{
    const double value = CPTable::GetCellSecondValue(column, k, colour, style, align);
    if (style)
        *style = kAnalyseEmphasised;
    GetCellColor(k, colour, value);
    return value;
}

void QLMAnalyseCrossTable::GetCellMarkText(int16_t k, StringPtr text, RGBColor* colour)
{
    QLMAnalyseMarkText(fFrame.GetLineMode(), k, text);
    QLMAnalyseLabelColourOf(fFrame, k, colour);
}

unsigned char QLMAnalyseCrossTable::GetCellMarkChar(int16_t k, RGBColor* colour)
{
    QLMAnalyseLabelColourOf(fFrame, k, colour);
    return QLMAnalyseMarkChar(fFrame.GetLineMode(), k);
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
    fKeys.RemoveAllItems();
    if (CPResourceSet* columns = GetColumnSet())
        for (int16_t i = 1; i <= columns->CountResources(); ++i)
            fKeys.AddItem(columns->GetIdAtIndex(i, true));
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
    if (line != fLine)
        BeginComputeLine(line);
    const int16_t mode = fFrame.GetLineMode();
    const Slot& slot = fSlots[QLMAnalyseYearsBack(mode, k)];
    ExtMontantSet item = slot.total;
    if (column >= 1 && uint32_t(column) <= slot.items.GetCount()) {
        QLM2ResTotalItem pair;
        slot.items.GetItem(uint32_t(column), pair);
        item = pair.Get(QLM2ResTotalItem::montant);
    }
    const QLMAnalyseSettings& s = fFrame.GetSettings();
    const double value = QLMAnalyseShown(SelectMontantSet(mode, k, item), s.prevu, s.engage, s.pointe);
    return fConverts ? fFrame.GetFrameModule().ConvertAmount(fCurrency, DeviseCode(), value, 0.0) : value;
}

double QLMAnalyseCrossTable::ComputeValue(int16_t line, int16_t column, int16_t k)
{
    FillCache();
    const int16_t rows = GetRowHeader()->CountItems(), columns = GetColumnHeader()->CountItems();
    if (line > rows)
        return GetCellSecondValue(column, k, nullptr, nullptr, nullptr);
    if (column > columns) {
        CPTableBuffer* cache = nullptr;
        return GetCache(cache) ? cache->GetTotalColumnValue(line, k) : 0;
    }
    return GetCellValue(line, column, k, nullptr, nullptr, nullptr);
}

void QLMAnalyseCrossTable::ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t subCode, void*)
{
    if (code == kQLMModuleMessage && broadcaster == static_cast<CPBroadcaster*>(&fFrame.GetFrameModule())) {
        if (subCode == kQLMModuleCurrencyChanged || subCode == kQLMModuleStatesChanged)
            ContentsChanged();
        return;
    }
    if (code != kQLMTotauxMessage)
        return;
    if (subCode == kTotoCleared) {
        fKeys.RemoveAllItems();
        InvalidateCache();
    }
    // Filled again when next read: one change of an operation sends several.
    else if (subCode == kTotoRecomputed || subCode == kTotoCompteWalked || subCode == kTotoItemChanged)
        InvalidateCache();
}
