/*
 * Orders printout lines by testing one key after another and returning at the first that differs,
 * so the sequence of tests is the sequence of sort keys. Account numbers are compared as text, not
 * as numeric values. Only the sign of a result counts, since a date difference is passed on
 * without being reduced to -1 or 1.
 */
#include "business/accounting/QLMJournauxItem.h"

#include "core/CPDate.h"
#include "core/CPPString.h"

namespace {

int Sign(int64_t v) { return v < 0 ? -1 : v > 0 ? 1 : 0; }

// Text order puts 411 before 4110, and 4110 before 42.
int CompareNumbers(const CPComptaCompte& a, const CPComptaCompte& b)
{
    return Sign(a.TextView(CPComptaCompte::numero).compare(b.TextView(CPComptaCompte::numero)));
}

} // namespace

int QLMJournauxItem::Compare(const QLMJournauxItem& a, const QLMJournauxItem& b)
{
    const CPComptaEcriture &x = a.ecriture, &y = b.ecriture;
    // The year is tested before the month, so December 2023 goes before January 2024 although 12
    // is greater than 1.
    if (const int year = Sign(CPGetYear(x.date) - CPGetYear(y.date)))
        return year;
    if (const int month = Sign(CPGetMonth(x.date) - CPGetMonth(y.date)))
        return month;
    // Openings lead only within their month: one dated the 31st still goes before an ordinary
    // entry of the 1st.
    if (a.aNouveau != b.aNouveau)
        return a.aNouveau ? -1 : 1;
    if (a.aNouveau)
        return CompareNumbers(x.compte, y.compte);
    // Journal codes that differ only by case or accents are the same journal.
    if (!CPEqualPStrings(x.journal, y.journal, false))
        if (const int journal = Sign(CPComparePStrings(x.journal, y.journal)))
            return journal;
    if (const int date = CPCompareDays(x.date, y.date))
        return date;
    if (const int movement = Sign(x.mouvement - y.mouvement))
        return movement;
    return CompareNumbers(x.compte, y.compte);
}

int QLMGrandLivreItem::Compare(const QLMGrandLivreItem& a, const QLMGrandLivreItem& b)
{
    const CPComptaEcriture &x = a.ecriture, &y = b.ecriture;
    Str255 na, nb;
    CPSetPString(na, x.compte.TextView(CPComptaCompte::numero));
    CPSetPString(nb, y.compte.TextView(CPComptaCompte::numero));
    if (!CPEqualPStrings(na, nb, false)) {
        CPUpperCasePString(na);
        CPUpperCasePString(nb);
        if (const int order = Sign(CPComparePStrings(na, nb)))
            return order;
        // Upper-casing changed the buffers in place, so the original texts are loaded again to
        // settle a tie between the folded forms.
        CPSetPString(na, x.compte.TextView(CPComptaCompte::numero));
        CPSetPString(nb, y.compte.TextView(CPComptaCompte::numero));
        return Sign(CPComparePStrings(na, nb));
    }
    if (a.aNouveau != b.aNouveau)
        return a.aNouveau ? -1 : 1;
    // Openings of one account tie, whatever their dates.
    if (a.aNouveau)
        return 0;
    if (CPDatesEqual(x.date, y.date, false))
        return Sign(x.mouvement - y.mouvement);
    return CPCompareDays(x.date, y.date);
}

int QLMBalanceItem::Compare(const QLMBalanceItem& a, const QLMBalanceItem& b)
{
    Str255 na, nb;
    CPSetPString(na, a.compte.TextView(CPComptaCompte::numero));
    CPSetPString(nb, b.compte.TextView(CPComptaCompte::numero));
    return Sign(CPComparePStrings(na, nb));
}
