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
#include "business/accounting/CPComptaDepenseRecetteRow.h"
#include "records/QLMExportComptableInfosRecords.h"

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class QLMCompte;
class QLMCompteList;

// The report: TAB-separated fields, each line ended by CR alone, Mac Roman.
class QLMComptaReport {
public:
    void AddLine(std::initializer_list<std::string_view> fields);
    bool IsEmpty() const { return fText.empty(); }
    const std::string& GetText() const { return fText; }
    // As a saved report is read by the desktop's text editor: UTF-8, each line ended by LF.
    std::string GetUserText() const;

private:
    std::string fText;
};

// Where the lines go as they are built: an operation's lines of one part
// together, once checked, so that a caller need not keep them all.
using QLMComptaEcrituresSink = std::function<void(std::span<const CPComptaEcriture>)>;
using QLMComptaDepensesRecettesSink = std::function<void(std::span<const CPComptaDepenseRecette>)>;

// A list with exportSelection set gives its selected operations, in list
// order, whatever their dates; else every operation of the period. Each part
// shows its progress window when the program has a toolkit.

// Double-entry lines of the account; true when the report got no line.
bool QLMBuildEcrituresComptables(QLMCompte& compte, QLMCompteList* list, const QLMExportComptableInfos& settings,
                                 std::vector<CPComptaEcriture>& lines, QLMComptaReport& report);
bool QLMStreamEcrituresComptables(QLMCompte& compte, QLMCompteList* list, const QLMExportComptableInfos& settings,
                                  const QLMComptaEcrituresSink& sink, QLMComptaReport& report);
// Receipts-and-payments lines of the account (only with the purchase and sales journals).
bool QLMBuildDepensesRecettes(QLMCompte& compte, QLMCompteList* list, const QLMExportComptableInfos& settings,
                              std::vector<CPComptaDepenseRecette>& lines, QLMComptaReport& report);
bool QLMStreamDepensesRecettes(QLMCompte& compte, QLMCompteList* list, const QLMExportComptableInfos& settings,
                               const QLMComptaDepensesRecettesSink& sink, QLMComptaReport& report);
// The receipts-and-payments lines as rows: when the build answers true, rows
// is emptied and each line gives three, on its bank account, its third
// party's account and its account in turn.
bool QLMDepensesRecettesToRows(QLMCompte& compte, QLMCompteList* list, const QLMExportComptableInfos& settings,
                               std::vector<CPComptaDepenseRecetteRow>& rows, QLMComptaReport& report);
