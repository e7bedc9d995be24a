// One security's row of a portfolio table, the account's or the group's: the
// fourteen figures of a period of months taken from the totals (quantities
// held, bought and sold, their amounts, the average prices, the taxable and
// the latent gains), the quote adjusted for the splits between the period's
// end and the quote's date, and the texts and styles of its cells.
#pragma once

#include "account/QLMTotauxItems.h"
#include "core/CPPeriod.h"
#include "records/OperationAutoRecords.h"

class QLMCompte;
class QLMTotaux;

// Bits of a portfolio cell's style byte besides the group's style (1, or 2 for a positive value).
enum : uint8_t {
    kTitresStyleOther = 1,
    kTitresStylePositive = 2,
    kTitresComputedFlag = 0x10, // the value is computed from the others
    kTitresMarkedFlag = 0x20,   // the value is highlighted (gains, a quote of today)
};

class QLMTitreRow {
public:
    // The operation states shown.
    struct States {
        bool planned = true, committed = true, cleared = true;
    };
    static double Shown(const MontantSet& m, const States& states);
    static bool IsQuantityColumn(int16_t column) { return column == 1 || column == 3 || column == 5 || column == 9; }
    static bool IsPercentColumn(int16_t column) { return column == 8 || column == 14; }
    // Columns 1, 7, 9 and 13: the figures the others lead to.
    static bool IsComputedColumn(int16_t column) { return column == 1 || column == 7 || column == 9 || column == 13; }
    // The operations behind a column's cell: kind 0 sales (5, 6), 1 purchases
    // (3, 4), 2 all (9, 12 to 14); false for a column without them.
    static bool DetailKindOfColumn(int16_t column, int16_t& kind)
    {
        kind = column == 3 || column == 4 ? 1 : column == 5 || column == 6 ? 0 : 2;
        return (column >= 3 && column <= 6) || column == 9 || (column >= 12 && column <= 14);
    }
    // With quantity decimals: trailing zeros and a bare separator go from
    // quantities and percentages, and a percentage takes "%".
    static void TrimCellText(StringPtr text, int16_t column, int16_t quantityDecimals);
    // The quote scaled by new ÷ old shares of the splits after the period's end up to the quote's date.
    static double SplitAdjusted(const Titre& titre, CPDate periodEnd, double quote);

    // The totals of the security (id in the totals) over the period, in the states shown.
    void Load(QLMTotaux& totaux, QLMCompte& compte, ResID id, const Titre& titre, const CPMonthPeriod& period,
              const States& states);
    // Valuation, latent gain and its percentage for that quote and final quantity.
    void Value(double quote, double quantity);
    // The cell's value; converted: an amount, which the display currency converts.
    double CellValue(int16_t column, bool& converted) const;
    // Positive or other, computed columns, and the marks of the account's portfolio.
    uint8_t CellStyle(double value, int16_t column, CPDate today) const;

    const Titre& GetTitre() const { return fTitre; }
    const TitreTotalValues& GetValues() const { return fValues; }
    const States& GetStates() const { return fStates; }
    double GetQuote() const { return fQuote; }
    double GetValuation() const { return fValuation; }
    double GetLatentGain() const { return fLatentGain; }
    float GetLatentPercent() const { return fLatentPercent; }

private:
    Titre fTitre{};
    TitreTotalValues fValues{};
    States fStates;
    double fInitialPrice = 0, fFinalPrice = 0, fFiscalGain = 0, fValuation = 0, fLatentGain = 0, fQuote = 0;
    float fFiscalPercent = 0, fLatentPercent = 0;
};
