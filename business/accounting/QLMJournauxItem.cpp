#include "business/accounting/QLMJournauxItem.h"

#include "core/CPDate.h"
#include "core/CPPString.h"

namespace {

int Sign(int64_t v) { return v < 0 ? -1 : v > 0 ? 1 : 0; }

int CompareNumbers(const CPComptaCompte& a, const CPComptaCompte& b)
{
    return Sign(a.TextView(CPComptaCompte::numero).compare(b.TextView(CPComptaCompte::numero)));
}

} // namespace

int QLMJournauxItem::Compare(const QLMJournauxItem& a, const QLMJournauxItem& b)
{
    const CPComptaEcriture &x = a.ecriture, &y = b.ecriture;
    if (const int year = Sign(CPGetYear(x.date) - CPGetYear(y.date)))
        return year;
    if (const int month = Sign(CPGetMonth(x.date) - CPGetMonth(y.date)))
        return month;
    if (a.aNouveau != b.aNouveau)
        return a.aNouveau ? -1 : 1;
    if (a.aNouveau)
        return CompareNumbers(x.compte, y.compte);
    // Journal codes that differ only by case or accents are the same journal.
    if (!CPEqualPStrings(x.journal, y.journal, false))
        if (const int journal = Sign(CPComparePStrings(x.journal, y.journal)))
            return journal;
    if (const int date = Sign(CPCompareDates(x.date, y.date, false)))
        return date;
    if (const int movement = Sign(x.mouvement - y.mouvement))
        return movement;
    return CompareNumbers(x.compte, y.compte);
}
