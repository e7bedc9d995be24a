// The entry files of the accountants' programs, written from the lines the
// builder gives: balanced entries (codes 1 to 13, 16 to 18) or receipts and
// payments (14, 15, 19), the code being byte 0 of the export settings.
//
// Every layout writes its texts in its own characters (QLMComptaFormats) and
// ends its lines by CR or CR LF. A TAB, CR or LF inside a text becomes a
// space, so a line of the file is always one record; a double quote inside a
// quoted field is doubled. Amounts have two decimals and no grouping, with
// the locale's separator, but the FEC's always use ",".
//
// The FEC (18, 19) is the file the tax administration reads: its entries go
// in date order, numbered 1, 2, 3... in each journal; the journal's name is
// its label; a client or supplier line names its third party in CompAuxNum
// and CompAuxLib; texts are ISO 8859-15, a letter outside it transliterated.
#pragma once

#include "account/CPComptaEcriture.h"
#include "records/QLMExportComptableInfosRecords.h"

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The chosen columns of the free layouts (16, 17): field names of
// CPComptaEcritureStructure (Mac Roman), an empty name for an empty column.
struct CPComptaColumns {
    std::vector<std::string> names;
    bool titles = false;
};

// Two decimals, no grouping, the given separator; "-" before a negative amount.
std::string CPComptaAmountText(double amount, unsigned char decimal);
// A Mac Roman text in ISO 8859-15, a letter it lacks transliterated.
std::string CPMacToLatin9Text(std::string_view text);

class CPComptaEcrituresWriter {
public:
    CPComptaEcrituresWriter(const QLMExportComptableInfos& settings, unsigned char decimal,
                            const CPComptaColumns* columns = nullptr);

    uint8_t GetCode() const { return fCode; }
    // The bank journals of the accounts exported together, named as the settings' own.
    void SetBankJournals(std::vector<std::string> codes) { fBankJournals = std::move(codes); }
    // The format's header lines; nothing for a code without any.
    std::string Header() const;
    // One entry line in the layout; nothing for the receipts-and-payments codes.
    // The FEC's line numbers its entry 0 here: WriteEcritures numbers them.
    std::string Ecriture(const CPComptaEcriture& line) const;
    // One receipts-and-payments line (14, 15, 19); nothing for the other codes.
    std::string DepenseRecette(const CPComptaDepenseRecette& line) const;
    // The whole file: header, lines (the FEC's in date order, numbered), end.
    std::string WriteEcritures(std::span<const CPComptaEcriture> lines) const;
    std::string WriteDepensesRecettes(std::span<const CPComptaDepenseRecette> lines) const;

    // The same file piece by piece, the lines given in their order as built:
    // Begin's and Add's bytes go out at once, but the FEC keeps its lines, as
    // text without their entry numbers, until End gives them in date order,
    // numbered, through write. The bank journals are set before any line.
    std::string Begin() const { return Header(); }
    std::string Add(std::span<const CPComptaEcriture> lines);
    std::string Add(std::span<const CPComptaDepenseRecette> lines);
    void End(const std::function<void(std::string_view)>& write);

private:
    // An entry of the FEC waiting for End: its lines' text after their number.
    // Its text lies in one block of fPendingText.
    struct Pending {
        int32_t day;
        uint32_t journal;
        uint32_t block;
        uint32_t offset;
        uint32_t length;
    };
    // The FEC's day field: the same day's text is made once.
    const std::string& DayText(CPDate date) const;
    void Keep(const std::string& line, std::string_view journal, CPDate date, bool sameEntry);

    std::string Fec(const CPComptaEcriture& line, int64_t number) const;
    std::string FecLiberal(const CPComptaDepenseRecette& line, int64_t number) const;
    std::string JournalName(std::string_view code) const;
    std::string Convert(std::string_view text) const;
    std::string Free(const CPComptaEcriture& line) const;

    const QLMExportComptableInfos& fSettings;
    uint8_t fCode;
    unsigned char fDecimal;
    const CPComptaColumns* fColumns;
    std::vector<std::string> fBankJournals;
    std::vector<Pending> fPending;
    // Blocks of a fixed room, so that keeping a line never copies those kept before.
    std::vector<std::string> fPendingText;
    mutable CPDate fDay = 0;
    mutable std::string fDayText;
    // Each journal's code as built and the text its lines begin with.
    std::vector<std::string> fJournals;
    std::vector<std::string> fJournalPrefixes;
    int64_t fLastMouvement = 0;
    std::string fLastJournal;
};
