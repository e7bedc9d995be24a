/*
 * Computes the depreciation of a fixed asset: its base, yearly rate and period, and for an asked
 * date the annuity of that fiscal year, what was written off before and what remains.
 * ComputeImmoDepreciation brings the other functions together and replays the fiscal years from
 * the first one, since the record stores no running total. Amounts are rounded at each step, and
 * each year starts from the rounded remainder of the one before.
 */
#include "records/Immobilisation.h"

#include "core/CPMoney.h"
#include "records/CPRecordDates.h"

#include <algorithm>

#include "records/ImmobilisationRecords.inc"

void InitQLMUserImmosPrefsDefaults(QLMUserImmosPrefs& r)
{
    r.Set(QLMUserImmosPrefs::finExercice, RecordMakeDate(RecordGetYear(RecordCurrentDate()), 12, 31));
}

namespace {

constexpr uint32_t kDay = 86400;

// Counts both the first and the last month and ignores the days: any day in May to any day in
// December of the same year gives 8.
int MonthsBetween(CPDate d1, CPDate d2)
{
    const RecordDateParts a = RecordGetDateParts(d1), b = RecordGetDateParts(d2);
    return (b.year - a.year) * 12 + b.month - a.month + 1;
}

int DaysBetween(CPDate d1, CPDate d2)
{
    // Both at noon: the difference is whole days give or take a daylight-saving hour.
    const int64_t diff = int64_t(RecordNoon(d2)) - int64_t(RecordNoon(d1));
    // Adding half a day before the division rounds to the nearest day: 23 hours count as 1 day,
    // not 0. The 64-bit values allow a negative difference.
    return int((diff + (diff >= 0 ? 43200 : -43200)) / int64_t(kDay));
}

CPDate PrevDay(CPDate d) { return RecordNoon(d - kDay); }
CPDate NextDay(CPDate d) { return RecordNoon(d + kDay); }

// The fiscal-year end of a given year, from the day and month of the setting.
CPDate FiscalEndIn(CPDate finExercice, int year) { return RecordSetYear(finExercice, year); }

} // namespace

double GetImmoBase(const Immobilisation& a)
{
    return a.Get(Immobilisation::pourcentagePro) / 100.0 * a.Get(Immobilisation::montantAchat);
}

double GetImmoCessionPro(const Immobilisation& a)
{
    return a.Get(Immobilisation::pourcentagePro) / 100.0 * a.Get(Immobilisation::montantCession);
}

double GetImmoCoefficient(const Immobilisation& a)
{
    const CPDate d = a.Get(Immobilisation::dateAchat);
    const int32_t duree = a.Get(Immobilisation::duree);
    // The columns are durations in months: under 36, 36 to 59, 60 to 72, 73 to 79, and 80 or more.
    // The row depends on the purchase date, with row 1 for dates outside both ranges below. Bought
    // in 2005 over 60 months: row 2, column 2, so 1.75.
    const int column = duree < 36 ? 0 : duree < 60 ? 1 : duree <= 72 ? 2 : duree <= 79 ? 3 : 4;
    static constexpr double kRows[3][5] = {
        {1.0, 2.5, 3.0, 3.5, 3.5},
        {1.0, 1.5, 2.0, 2.0, 2.5},
        {1.0, 1.25, 1.75, 1.75, 2.25},
    };
    int row = 1;
    if (d >= RecordMakeDate(1996, 2, 1) && d <= RecordMakeDate(1997, 1, 31))
        row = 0;
    else if (d >= RecordMakeDate(2001, 1, 1))
        row = 2;
    return kRows[row][column];
}

double GetImmoRate(const Immobilisation& a)
{
    const int32_t duree = a.Get(Immobilisation::duree);
    // Percent a year: 60 months give 20, and a coefficient of 1.75 makes that 35. No duration
    // means 100.
    double rate = duree > 0 ? 100.0 / (double(duree) / 12.0) : 100.0;
    if (a.Get(Immobilisation::type) == kImmoDegressif)
        rate *= GetImmoCoefficient(a);
    return rate;
}

CPDate GetImmoStart(const Immobilisation& a)
{
    const CPDate d = a.Get(Immobilisation::dateAchat);
    switch (a.Get(Immobilisation::type)) {
    case kImmoDegressif: return RecordSetDayOfMonth(d, 1);
    case kImmoLineaire: return d;
    default: return 0;
    }
}

void GetImmoPeriod(const Immobilisation& a, CPDate finExercice, CPDate& begin, CPDate& end)
{
    const CPDate achat = RecordNoon(a.Get(Immobilisation::dateAchat));
    const uint8_t type = a.Get(Immobilisation::type);
    if (type == kImmoLineaire) {
        begin = achat;
    } else if (type == kImmoDegressif) {
        const int year = RecordGetYear(achat);
        // Finds the first day of the fiscal year that contains the purchase. With a year end of 30
        // June and a purchase in May 2005, the day after is 1 July 2005, later than the purchase,
        // so the start moves back to 1 July 2004.
        CPDate start = RecordSetYear(NextDay(FiscalEndIn(finExercice, year)), year);
        if (start > achat)
            start = RecordSetYear(start, year - 1);
        begin = start;
    } else {
        // begin and end are left as they were, so the caller has to initialise them.
        return;
    }
    end = PrevDay(CPDateAdd(begin, int16_t(a.Get(Immobilisation::duree)), kTimeUnitMonths));
}

bool ComputeImmoDepreciation(const Immobilisation& a, CPDate askedDate, CPDate finExercice, int decimals,
                             double& dotation, double& before, double& remaining)
{
    auto round = [decimals](double x) { return CPRoundToDecimals(int16_t(decimals), x); };
    const double base = round(GetImmoBase(a));
    const int32_t duree = a.Get(Immobilisation::duree);
    const uint8_t type = a.Get(Immobilisation::type);
    if (type != kImmoLineaire && type != kImmoDegressif) {
        // No method, no period: only an asset expensed at once has an answer.
        if (duree != 0)
            return false;
        dotation = base;
        before = remaining = 0.0;
        return true;
    }
    CPDate begin = 0, end = 0;
    GetImmoPeriod(a, finExercice, begin, end);
    const CPDate asked = RecordNoon(askedDate);
    if (asked < begin)
        return false;
    if (duree == 0) {
        dotation = base;
        before = remaining = 0.0;
        return true;
    }
    if (RecordCompareDays(asked, begin) == 0) {
        dotation = before = 0.0;
        remaining = base;
        return true;
    }
    const CPDate start = RecordNoon(GetImmoStart(a));
    CPDate b = FiscalEndIn(finExercice, RecordGetYear(start));
    if (b < start)
        b = FiscalEndIn(finExercice, RecordGetYear(start) + 1);
    // c and b are the first and last day of the fiscal year being computed, starting with the one
    // that contains start.
    CPDate c = NextDay(FiscalEndIn(finExercice, RecordGetYear(b) - 1));
    const bool sold = a.Get(Immobilisation::sortie) != 0 && a.Get(Immobilisation::dateSortie) != 0;
    // The day of exit itself is not depreciated. Both the flag and the date must be set for the
    // asset to count as sold.
    const CPDate exitDay = sold ? PrevDay(RecordNoon(a.Get(Immobilisation::dateSortie))) : 0;
    const double rate = GetImmoRate(a);
    const int years = duree / 12;
    double r = base;
    double firstFraction = 1.0; // linear 360-day prorating of the first year
    // One pass a fiscal year. It ends at the latest when b reaches the asked date, since b moves
    // on a year each time.
    for (int n = 1;; ++n) {
        CPDate g;
        if (type == kImmoDegressif) {
            if (sold && exitDay < b)
                g = exitDay;
            else if (asked < b)
                g = asked;
            else if (end < b)
                g = end;
            else
                g = b;
        } else {
            g = std::min({b, end, asked});
            if (sold)
                g = std::min(g, exitDay);
        }
        const CPDate from = std::max(c, begin);
        // The year the period ends in takes what remains: the prorated years add up to the base to the cent.
        const bool last = RecordCompareDays(g, end) >= 0;
        double dot;
        if (type == kImmoDegressif) {
            if (n == 1) {
                const CPDate upTo = g < b ? g : b;
                dot = round(rate / 100.0 * MonthsBetween(start, upTo) / 12.0 * base);
            } else {
                // Base 10000 at 35 % over 60 months, bought in May with a December year end: the
                // first year gives 8/12 of 3500, 2333.33. The next two take the declining 2683.33
                // and 1744.17. In the fourth, 35 % of the remaining 3239.17 is 1133.71, less than
                // half of it, so the linear share applies.
                const double declining = round(rate / 100.0 * r);
                const int left = years - n + 1;
                // Once the linear share of what remains exceeds the declining annuity, it takes over.
                const double linear = left > 0 ? round(r / left) : r;
                dot = declining >= linear ? declining : linear;
                if (dot > r)
                    dot = r;
                if (g < b) {
                    const int m = MonthsBetween(from, g);
                    dot = round(dot * m / 12.0);
                }
            }
            if (last)
                dot = r;
            r = round(r - dot);
        } else {
            double f;
            const bool complete = c >= begin && RecordCompareDays(g, b) == 0;
            if (complete) {
                f = 1.0;
            } else if (!a.Get(Immobilisation::calcul360)) {
                f = (DaysBetween(from, g) + 1) / 365.0;
            } else if (n == 1) {
                int k = 1;
                // Finds the whole months before g, then adds the remaining days, both ends
                // counted. From 15 May to 31 December: 7 months and 17 days, so 227/360.
                while (CPDateAdd(from, int16_t(k), kTimeUnitMonths) < g && k < 1200)
                    ++k;
                const int d = DaysBetween(CPDateAdd(from, int16_t(k - 1), kTimeUnitMonths), g);
                f = (30.0 * (k - 1) + std::min(d + 1, 31)) / 360.0;
            } else {
                // A later incomplete year takes the part that the first year left out: 133/360
                // after a first year of 227/360.
                f = firstFraction >= 1.0 ? 1.0 : 1.0 - firstFraction;
            }
            if (n == 1)
                firstFraction = f;
            dot = last ? r : round(rate / 100.0 * base * f);
            r = last ? 0.0 : round(r - dot);
        }
        if (RecordCompareDays(b, asked) >= 0) {
            dotation = dot;
            before = round(base - r - dot);
            remaining = r;
            return true;
        }
        // The asset was sold or fully written off in a year before the asked one, so all three
        // results are 0.
        if ((sold && RecordCompareDays(b, exitDay) >= 0) || last || r <= 0.0) {
            dotation = before = remaining = 0.0;
            return true;
        }
        // c has to be taken from the old b before b moves to the next year end.
        c = NextDay(b);
        b = FiscalEndIn(finExercice, RecordGetYear(b) + 1);
    }
}
