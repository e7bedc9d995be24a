// The grid of a cross analysis, an account's or the group's: one row a row
// resource, one column a column resource (with the none lines its headers
// add), the Total row and column from the cache, each cell holding the
// value lines of the module's line mode. A row's totals are read once,
// before its cells, for the period and, in modes 4 and 5, for one and two
// years before; the module's messages and the totalizers' refresh it.
#pragma once

#include "analyses/QLMAnalyseFrame.h"

#include <string>

// " - " and the period: "Novembre 2024/Février 2025", or "Janvier/Décembre
// 2024" within one year.
void QLMAppendCrossPeriod(const CPMonthPeriod& period, std::string& text);

class QLMAnalyseCrossTable : public CPTable, public CPListener {
public:
    explicit QLMAnalyseCrossTable(QLMAnalyseFrame& frame);
    ~QLMAnalyseCrossTable() override;

    void GetDefaultFormat(int16_t& decimals, bool& grouping) const override;
    // The Total column and row in the emphasised style, then the line's colour.
    double GetCellValue(int16_t line, int16_t column, int16_t k, RGBColor* colour, uint8_t* style,
                        uint8_t* align) override;
    double GetCellSecondValue(int16_t column, int16_t k, RGBColor* colour, uint8_t* style, uint8_t* align) override;
    void GetCellMarkText(int16_t k, StringPtr text, RGBColor* colour) override;
    unsigned char GetCellMarkChar(int16_t k, RGBColor* colour) override;
    // The column keys and the totals' currency, once a pass.
    void BeginCompute() override;
    void BeginComputeLine(int16_t line) override;
    double ComputeCellValue(int16_t line, int16_t column, int16_t k, RGBColor* colour, uint8_t* style,
                            uint8_t* align) override;
    // 'TOTO' 1, 2, 20 and 21 leave the cache to fill again when read; the module's currency and
    // states refresh it.
    void ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t subCode, void* data) override;

    // The three state amounts value line k shows of an item (any other mode as 1).
    virtual MontantSet SelectMontantSet(int16_t mode, int16_t k, const ExtMontantSet& item) const;
    virtual void GetCellColor(int16_t k, RGBColor* colour, double value) const;
    // A cell as shown, the Total row and column included.
    double ComputeValue(int16_t line, int16_t column, int16_t k);

protected:
    // The row's items, one a key in order, and their sum, years back from the period.
    virtual void LoadRow(int16_t line, int16_t yearsBack, const CPArray_T<ResID>& keys,
                         CPArray_T<QLM2ResTotalItem>& items, ExtMontantSet& total) = 0;
    // The columns' resources; the keys are their ids in the set's order, then 0.
    virtual CPResourceSet* GetColumnSet() const = 0;
    // The currency the totals are in.
    virtual DeviseCode GetAmountsCurrency() const = 0;

    QLMAnalyseFrame& fFrame;

private:
    struct Slot {
        CPArray_T<QLM2ResTotalItem> items;
        ExtMontantSet total;
    };

    QLMTableBuffer fBuffer;
    Slot fSlots[3];
    int16_t fLine = 0;
    CPArray_T<ResID> fKeys;
    DeviseCode fCurrency;
    bool fConverts = false; // the totals' currency is not the one shown
};
