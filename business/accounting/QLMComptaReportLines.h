// The lines the journals, the general ledger and the trial balance print:
// each walked account's entries of the period from the entry builder, and
// its opening ("À nouveau") lines, either from the opening-balances file of
// the period start or from the account's starting balance and its entries
// before the period, those of the charges and products accounts on the
// result account. Every amount is rounded to the group's decimals first.
#pragma once

#include "account/CPComptaEcriture.h"
#include "business/accounting/QLMComptaBuilder.h"
#include "records/QLMExportComptableInfosRecords.h"

#include <functional>

class QLMUserPreferences;

enum class QLMComptaLineSource : uint8_t {
    kFile,    // an account of the opening-balances file: dropped when the report has its opening line
    kOpening, // an opening amount: added into the report's opening line when it has one
    kPeriod,  // an entry of the period
};
using QLMComptaLineSink = std::function<void(const CPComptaEcriture&, QLMComptaLineSource)>;

class QLMComptaReportLines {
public:
    // strings: the report's string list (its "A nouveau" and result-account texts).
    QLMComptaReportLines(QLMUserPreferences& group, const QLMExportComptableInfos& params, int16_t strings);

    // The lines of the file take "A nouveau" as entry label rather than the file's label.
    void LabelFileLines(bool flag) { fLabelFileLines = flag; }
    // Gives every line to sink; false when a build reported a problem (the report holds them).
    bool Gather(const QLMComptaLineSink& sink);
    const QLMComptaReport& GetReport() const { return fReport; }
    // Offers to save the report to a text file, which then opens.
    void OfferReport() const;

    // "120000000" cut to the average length of the group's category numbers
    // (at most 9); six characters when no category has a number.
    static CPComptaCompte MakeResultAccount(QLMUserPreferences& group, int16_t strings);
    // Within 0.0001 of zero.
    static bool IsZero(double value) { return value > -0.0001 && value < 0.0001; }

private:
    CPComptaEcriture OpeningLine(const CPComptaCompte& compte) const;
    void GatherAccount(QLMCompte& compte, const QLMComptaLineSink& sink, bool& ok);

    QLMUserPreferences& fGroup;
    QLMExportComptableInfos fParams;
    int16_t fStrings;
    bool fLabelFileLines = false;
    int16_t fDecimals;
    CPComptaCompte fResult;
    QLMComptaReport fReport;
};
