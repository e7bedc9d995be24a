// One declaration period of the VAT return: a calendar month, quarter or
// year, with the VAT found in the books, the VAT declared (or projected) and
// the running difference not yet declared. Periods sort by year, then by
// period number; their kind is the same for every period of a module.
#pragma once

#include "core/CPTypes.h"
#include "records/UserTiersRecords.h"

enum : uint8_t { kTVAMonthly = 0, kTVAQuarterly = 1, kTVAYearly = 2 };

// The string lists of the VAT return: boxes, periods and alerts (630);
// values, commands and questions (629).
constexpr int16_t kTVAStrings = 630;
constexpr int16_t kTVACommandStrings = 629;

struct QLMCalculTVAItem {
    uint8_t kind = kTVAMonthly;
    uint16_t year = 0;
    int16_t period = 0;
    bool hasAchatPrestationCEE = false;
    bool hasAcquisitionCEE = false;
    DeclarationTVA constatee;
    DeclarationTVA declaree;
    DeclarationTVA encoursTVA;
    ResID declarationId = 0;
    bool projected = false;

    // The current month, three empty declarations.
    QLMCalculTVAItem();
    // The period of the kind that holds the date, empty.
    QLMCalculTVAItem(uint8_t kind, CPDate date);
    QLMCalculTVAItem(uint8_t kind, uint16_t year, int16_t period);

    void Init();
    // Month 1..12 → month, quarter or 1; 0 for an unknown kind.
    static int16_t GetPeriodIndex(uint8_t kind, int16_t month);
    StringPtr GetTitle(StringPtr out) const;
    bool ContainsDate(CPDate date) const;
    CPDate GetStartDate() const;
    CPDate GetNextStartDate() const;
    CPDate GetEndDate() const;
    // By year, then period; the kind is not compared.
    static int Compare(const QLMCalculTVAItem& a, const QLMCalculTVAItem& b);
    bool SamePeriod(int32_t otherYear, int16_t otherPeriod) const
    {
        return int32_t(year) == otherYear && period == otherPeriod;
    }
};

// An empty declaration: the current year and month, every amount 0.
DeclarationTVA MakeEmptyDeclarationTVA();
// The totals rule of a return. Where the stored rule refuses a refund asked
// above the credit found, the credit carried is still the net credit less
// the refund, so that no figure is left from a former computation.
void ComputeTVATotals(DeclarationTVA& declaration, bool roundToUnits);
