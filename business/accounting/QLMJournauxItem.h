// The lines of the accounting printouts and the orders they are kept in: an
// entry line of the journals (by month, the opening balances first, then by
// journal, date, movement and account) and of the general ledger (by
// account, its opening balance first, then by date and movement), and an
// account line of the trial balance (by account number).
#pragma once

#include "account/CPComptaEcriture.h"

struct QLMJournauxItem {
    explicit QLMJournauxItem(const CPComptaEcriture& line = CPComptaEcriture()) : ecriture(line) {}

    // Negative, zero or positive as a goes before, with or after b.
    static int Compare(const QLMJournauxItem& a, const QLMJournauxItem& b);

    CPComptaEcriture ecriture;
    bool aNouveau = false;
    bool pageStart = false;
};

struct QLMGrandLivreItem {
    explicit QLMGrandLivreItem(const CPComptaEcriture& line = CPComptaEcriture()) : ecriture(line) {}

    // Numbers that differ only by case or accents are one account: they are
    // ordered by their upper-case form, so that their lines stay together.
    static int Compare(const QLMGrandLivreItem& a, const QLMGrandLivreItem& b);

    CPComptaEcriture ecriture;
    bool aNouveau = false;
    bool pageStart = false;
};

struct QLMBalanceItem {
    QLMBalanceItem() { CPComptaCompteSet(compte, "", ""); }

    static int Compare(const QLMBalanceItem& a, const QLMBalanceItem& b);

    CPComptaCompte compte;
    double anDebit = 0.0;
    double anCredit = 0.0;
    double debit = 0.0;
    double credit = 0.0;
    bool pageStart = false;
};
