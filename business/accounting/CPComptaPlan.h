// The chart-of-accounts files of the accounting programs, one account a
// line: "Ciel Mac" (1), "EBP" (3), "CEGI" (4), "Coala" (5, written only) and
// "Texte PC" (6, the columns the user chose). Labels are written in each
// layout's character set and read back into Mac Roman; a TAB, CR or LF in a
// text is written as a space.
#pragma once

#include "business/accounting/CPComptaEcrituresWriter.h"
#include "records/QLMExportComptableInfosRecords.h"

#include <string>
#include <string_view>

enum : uint8_t { kCPPlanCielMac = 1, kCPPlanEBP = 3, kCPPlanCEGI = 4, kCPPlanCoala = 5, kCPPlanTextePC = 6 };

// The column names of "Texte PC": those of the account's two fields, "No" and "Intitulé".
std::string CPComptaPlanNumberField();
std::string CPComptaPlanLabelField();

// The title line ("Texte PC" with titles only), then the line of each account.
std::string CPComptaPlanWriteHeader(uint8_t code, const CPComptaColumns* columns);
std::string CPComptaPlanWriteCompte(const CPComptaCompte& compte, uint8_t code, const CPComptaColumns* columns);

// Reads the accounts of a file, CR, LF or CR LF ending its lines. For
// "Texte PC", columns names the field each column of the file is linked to
// (an empty name: none).
class CPComptaPlanReader {
public:
    CPComptaPlanReader(uint8_t code, std::string bytes, const CPComptaColumns* columns = nullptr);
    // Whether the file is of the layout; back at its start.
    bool CanRead();
    // The next account; false at the end or at a line the layout does not hold.
    bool ReadCompte(CPComptaCompte& out);

private:
    // The next line without its end; false at the end of the file.
    bool NextLine(std::string& line);

    uint8_t fCode;
    std::string fBytes;
    const CPComptaColumns* fColumns;
    size_t fAt = 0;
    bool fStopped = false;
};
