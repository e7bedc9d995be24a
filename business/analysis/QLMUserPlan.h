// The group's chart of accounts as the accountant keeps it: for now the
// numbering of the third parties that have no account number.
#pragma once

class CPResourceSet;

class QLMUserPlan {
public:
    // Gives every client ("411"), supplier ("401") and employee ("421") of the
    // set without a number (fewer than 4 characters) the next number after the
    // highest in use of its kind, at the usual length of the kind's numbers
    // (6 when none is numbered). Numbers made only of 9s after their prefix
    // (catch-all accounts) do not count as the highest.
    static void NumberThirdParties(CPResourceSet* tiers);
};
