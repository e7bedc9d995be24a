// The entry builder: an account's operations of the period become balanced
// entries of the purchase, sales, miscellaneous and bank journals, or
// receipts-and-payments lines, on the accounts of the categories, third
// parties and VAT rates (else the settings' default accounts).
//
// Every problem (a missing account number, an unbalanced entry, an operation
// only partly exported, a reconciliation not up to date) is a line of the
// report and makes the build answer false; the lines are appended anyway and
// the caller writes no file then. Every line books cents, so an entry's lines
// balance to the cent in every file.
#pragma once

#include "account/CPComptaEcriture.h"
#include "records/QLMExportComptableInfosRecords.h"

#include <string>
#include <string_view>
#include <vector>

class QLMCompte;

// The report: TAB-separated fields, each line ended by CR alone, Mac Roman.
class QLMComptaReport {
public:
    void AddLine(std::initializer_list<std::string_view> fields);
    bool IsEmpty() const { return fText.empty(); }
    const std::string& GetText() const { return fText; }

private:
    std::string fText;
};

// Double-entry lines of the account; true when the report got no line.
bool QLMBuildEcrituresComptables(QLMCompte& compte, const QLMExportComptableInfos& settings,
                                 std::vector<CPComptaEcriture>& lines, QLMComptaReport& report);
// Receipts-and-payments lines of the account (only with the purchase and sales journals).
bool QLMBuildDepensesRecettes(QLMCompte& compte, const QLMExportComptableInfos& settings,
                              std::vector<CPComptaDepenseRecette>& lines, QLMComptaReport& report);
