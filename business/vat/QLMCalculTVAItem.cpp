/*
 * Places dates in VAT periods and totals a declaration. A period is a kind, a year and a number,
 * where the number is the month, the quarter or 1 according to the kind; GetPeriodIndex turns a
 * month into it and GetStartDate turns it back into a date. The end of a period is derived from
 * the start of the next one, and Compare gives the order in which periods are kept.
 */
#include "business/vat/QLMCalculTVAItem.h"

#include "core/CPDate.h"
#include "core/CPMoney.h"
#include "core/CPPString.h"
#include "core/CPStringLists.h"
#include "records/UserTiers.h"

namespace {

constexpr int16_t kYearTitle = 33;
constexpr int16_t kMonthTitle = 34;

// The day is kept as it is, so the date passed must have a day that exists in the target month;
// callers here pass the first.
CPDate AddMonths(CPDate date, int16_t count)
{
    int16_t month = 0, year = 0;
    CPAddMonths(CPGetMonth(date), CPGetYear(date), count, month, year);
    return CPMakeDate(CPGetDay(date), month, year);
}

} // namespace

DeclarationTVA MakeEmptyDeclarationTVA()
{
    DeclarationTVA d;
    InitDeclarationTVA(d);
    return d;
}

void ComputeTVATotals(DeclarationTVA& declaration, bool roundToUnits)
{
    if (ComputeDeclarationTVA(declaration, roundToUnits))
        return;
    // The refund goes beyond the credit: the same rule without it, then the
    // refund taken off the credit it would carry.
    using D = DeclarationTVA;
    // Saved before it is cleared. If the second computation leaves tvaDue at -500 and the refund
    // is 700, the credit carried becomes 500 - 700 = -200.
    const double refund = roundToUnits ? CPRoundToDecimals(0, declaration.Get(D::tvaDemandeRemboursement))
                                       : declaration.Get(D::tvaDemandeRemboursement);
    declaration.Set(D::tvaDemandeRemboursement, 0.0);
    ComputeDeclarationTVA(declaration, roundToUnits);
    declaration.Set(D::tvaDemandeRemboursement, refund);
    declaration.Set(D::tvaCreditAReporter, -declaration.Get(D::tvaDue) - refund);
}

QLMCalculTVAItem::QLMCalculTVAItem() { Init(); }

QLMCalculTVAItem::QLMCalculTVAItem(uint8_t k, CPDate date)
{
    Init();
    kind = k;
    year = uint16_t(CPGetYear(date));
    period = GetPeriodIndex(k, CPGetMonth(date));
}

QLMCalculTVAItem::QLMCalculTVAItem(uint8_t k, uint16_t y, int16_t p)
{
    Init();
    kind = k;
    year = y;
    period = p;
}

void QLMCalculTVAItem::Init()
{
    kind = kTVAMonthly;
    year = uint16_t(CPGetCurrentYear());
    period = CPGetCurrentMonth();
    hasAchatPrestationCEE = hasAcquisitionCEE = false;
    constatee = declaree = encoursTVA = MakeEmptyDeclarationTVA();
    declarationId = 0;
    projected = false;
}

int16_t QLMCalculTVAItem::GetPeriodIndex(uint8_t kind, int16_t month)
{
    switch (kind) {
    case kTVAMonthly: return month;
    // May: (5 - 1) / 3 + 1 = 2, the second quarter.
    case kTVAQuarterly: return int16_t((month - 1) / 3 + 1);
    case kTVAYearly: return 1;
    default: return 0;
    }
}

StringPtr QLMCalculTVAItem::GetTitle(StringPtr out) const
{
    Str255 number, month;
    CPNumToPString(year, number);
    switch (kind) {
    case kTVAMonthly:
        GetAppListString(kTVAStrings, kMonthTitle, out);
        CPReplaceCaretParams(out, CPGetMonthName(period, month), number);
        break;
    case kTVAQuarterly:
        // The four quarter titles follow the month title in the list: period 1 reads string 35,
        // period 4 string 38.
        GetAppListString(kTVAStrings, int16_t(kMonthTitle + period), out);
        CPReplaceParam(out, '1', number);
        break;
    default:
        GetAppListString(kTVAStrings, kYearTitle, out);
        CPReplaceParam(out, '1', number);
        break;
    }
    return out;
}

bool QLMCalculTVAItem::ContainsDate(CPDate date) const
{
    // Date 0 belongs to no period.
    return date != 0 && CPGetYear(date) == int16_t(year) && GetPeriodIndex(kind, CPGetMonth(date)) == period;
}

CPDate QLMCalculTVAItem::GetStartDate() const
{
    switch (kind) {
    case kTVAMonthly: return CPMakeDate(1, period, int16_t(year));
    // The first month of quarter 2 is 3 × 2 - 2 = 4, April.
    case kTVAQuarterly: return CPMakeDate(1, int16_t(3 * period - 2), int16_t(year));
    default: return CPMakeDate(1, 1, int16_t(year));
    }
}

CPDate QLMCalculTVAItem::GetNextStartDate() const
{
    switch (kind) {
    case kTVAMonthly: return AddMonths(GetStartDate(), 1);
    case kTVAQuarterly: return AddMonths(GetStartDate(), 3);
    default: return CPMakeDate(1, 1, int16_t(year + 1));
    }
}

// Dates count seconds, so this is one day before the next start; month lengths and leap years need
// no table here.
CPDate QLMCalculTVAItem::GetEndDate() const { return GetNextStartDate() - kCPSecondsPerDay; }

int QLMCalculTVAItem::Compare(const QLMCalculTVAItem& a, const QLMCalculTVAItem& b)
{
    if (a.year != b.year)
        return a.year < b.year ? -1 : 1;
    if (a.period != b.period)
        return a.period < b.period ? -1 : 1;
    return 0;
}
