// The entry-file formats by their stored code, the header lines some of them
// begin with and the export's texts, all from tables/QLMComptaFormats.tsv.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

// How a format writes the letters of its texts.
enum class QLMComptaCharset : uint8_t { kMac, kWin, kDos, kLatin9 };

struct QLMComptaFormat {
    uint8_t code;
    // Item of string list 644; 0 for the format no menu offers.
    int16_t labelItem;
    // Receipts-and-payments lines rather than balanced entries.
    bool book;
    // Places in the one-account and the group menus, from 1; 0: not offered.
    int8_t compteMenuPlace;
    int8_t userMenuPlace;
    bool crlf;
    QLMComptaCharset charset;
};

struct QLMComptaHeaderLine {
    uint8_t code;
    uint8_t count;
    std::array<std::string_view, 22> titles;
};

std::span<const QLMComptaFormat> QLMComptaFormats();
// In file order; a format has as many lines as rows of its code.
std::span<const QLMComptaHeaderLine> QLMComptaHeaderLines();
// The format of that code, null for none.
const QLMComptaFormat* QLMFindComptaFormat(uint8_t code);

// Report messages and names, Mac Roman.
struct QLMComptaTexts {
    static const std::string_view categorieSansCompte, tiersSansCompte, tauxSansCompte, nonEquilibrees,
        pointageNonAjuste, pointageNonAJour, banqueCategorieSansCompte, banqueTiersSansCompte, banqueTauxSansCompte,
        partiellementExportee, rapportPrompt, rapportName, journalAchat, journalVente, journalBanque, journalOD, fecName;
};
