/*
 * Turns one security's totals over a period into the cell values, texts and styles of a portfolio
 * row. Load stores the totals and average prices, then Value derives the valuation and latent gain
 * from the final price that Load left. Until Value runs again, the quote and the figures built on
 * it are still those of the row before.
 */
#include "account/titres/QLMTitreRow.h"

#include "account/QLMTotaux.h"
#include "core/CPPString.h"
#include "records/CPRecordDates.h"
#include "records/OperationAuto.h"

#include <cmath>
#include <string>

double QLMTitreRow::Shown(const MontantSet& m, const States& states)
{
    // With planned 5, committed 2 and cleared 3, hiding planned operations gives 0 + 2 + 3 = 5.
    return (states.planned ? m.prevu : 0.0) + (states.committed ? m.engage : 0.0) + (states.cleared ? m.pointe : 0.0);
}

void QLMTitreRow::TrimCellText(StringPtr text, int16_t column, int16_t quantityDecimals)
{
    const bool percent = IsPercentColumn(column);
    if (quantityDecimals <= 0 || (!IsQuantityColumn(column) && !percent))
        return;
    std::string s(CPPStringView(text));
    // Only a text with a separator is trimmed, otherwise "100" would shrink to "1". "12,50"
    // becomes "12,5" and "3,00" becomes "3".
    if (s.find_first_of(",.") != std::string::npos) {
        while (!s.empty() && s.back() == '0')
            s.pop_back();
        if (!s.empty() && (s.back() == ',' || s.back() == '.'))
            s.pop_back();
    }
    // An empty text stays empty and gets no lone "%".
    if (percent && !s.empty())
        s += '%';
    CPSetPString(text, std::string_view(s).substr(0, 255));
}

double QLMTitreRow::SplitAdjusted(const Titre& titre, CPDate periodEnd, double quote)
{
    int32_t from = 0, to = 0;
    // With 1 old share for 2 new ones, a quote of 50 becomes 50 * 2 / 1 = 100. A zero old count
    // would divide by zero, so the quote is then kept as it is.
    if (SumTitreSplitsBetween(titre, periodEnd, titre.Get(Titre::dateMAJ), from, to) && from != 0)
        return quote * to / from;
    return quote;
}

void QLMTitreRow::Load(QLMTotaux& totaux, QLMCompte& compte, ResID id, const Titre& titre,
                       const CPMonthPeriod& period, const States& states)
{
    fTitre = titre;
    fStates = states;
    // The row object is reused, so the last security's figures are cleared before the totals fill
    // them.
    fValues = TitreTotalValues();
    fInitialPrice = fFinalPrice = fFiscalGain = 0;
    fFiscalPercent = 0;
    const CPPeriod span(period.GetStart(), period.GetEnd());
    totaux.GetTitrePeriodValues(compte, span, id, fValues);
    totaux.ComputeTitreTaxData(compte, span, id, fFiscalGain, fFiscalPercent, fInitialPrice, fFinalPrice,
                               states.planned, states.committed, states.cleared);
}

void QLMTitreRow::Value(double quote, double quantity)
{
    fQuote = quote;
    fValuation = quote * quantity;
    const double cost = quantity * fFinalPrice;
    fLatentGain = fValuation - cost;
    // A cost close to zero gives 0 percent instead of a huge or undefined ratio. For 10 shares at
    // a price of 20 and a quote of 25, the gain is 250 - 200 = 50, or 25 percent.
    fLatentPercent = std::fabs(cost) >= 0.0001 ? float(fLatentGain / cost * 100.0) : 0.0f;
}

double QLMTitreRow::CellValue(int16_t column, bool& converted) const
{
    converted = !IsQuantityColumn(column) && !IsPercentColumn(column);
    switch (column) {
    case 1: return Shown(fValues.quantiteInitiale, fStates);
    case 2: return fInitialPrice;
    case 3: return Shown(fValues.quantiteAchetee, fStates);
    case 4: return Shown(fValues.totalAchats, fStates);
    case 5: return Shown(fValues.quantiteVendue, fStates);
    case 6: return Shown(fValues.totalVentes, fStates);
    case 7: return fFiscalGain;
    case 8: return fFiscalPercent;
    case 9: return Shown(fValues.quantite, fStates);
    case 10: return fFinalPrice;
    case 11: return fQuote;
    case 12: return fValuation;
    case 13: return fLatentGain;
    case 14: return fLatentPercent;
    default: converted = false; return 0;
    }
}

uint8_t QLMTitreRow::CellStyle(double value, int16_t column, CPDate today) const
{
    uint8_t style = value > 0 ? kTitresStylePositive : kTitresStyleOther;
    if (IsComputedColumn(column))
        style |= kTitresComputedFlag;
    if (column == 7 || column == 8 || column == 13 || column == 14 ||
        (column == 11 && RecordCompareDays(fTitre.Get(Titre::dateMAJ), today) == 0))
        style |= kTitresMarkedFlag;
    return style;
}
