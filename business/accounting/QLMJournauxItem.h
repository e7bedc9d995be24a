// An entry line of the journals printout, and the order the journals give
// their lines: by month, the opening balances first, then by journal, date,
// movement and account.
#pragma once

#include "account/CPComptaEcriture.h"

struct QLMJournauxItem {
    explicit QLMJournauxItem(const CPComptaEcriture& line = CPComptaEcriture()) : ecriture(line) {}

    // Negative, zero or positive as a goes before, with or after b.
    static int Compare(const QLMJournauxItem& a, const QLMJournauxItem& b);

    CPComptaEcriture ecriture;
    bool aNouveau = false;
};
