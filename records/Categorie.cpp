/*
 * Supplies what the field tables cannot express for two record kinds, plus the guesses that fill
 * in values a record lacks. The byte-swap hook handles the two unions inside a mode and is reached
 * through the layout routines, which call it after their own table-driven swaps. The other
 * functions work on records through their typed handles: one derives a mode's type from its other
 * fields, the other picks a category icon by folding the name to plain lower case and searching it
 * for keywords. Both return true only when they have stored a value they found.
 */
#include "records/Categorie.h"

#include "records/CPRecordDates.h"

#include <cstring>

namespace {

// The debit or credit side of a mode is a union chosen by its ModeType.
void FlipModeTypeInfo(unsigned char* info)
{
    // The selector is a single byte, which no swap alters, so it reads the same before and after a
    // flip and the function serves both directions. For kinds other than 1 and 2 the bytes stay as
    // they are.
    const uint8_t kind = info[1];
    if (kind == 1) {
        CPSwapBytes16(info + 2);
    } else if (kind == 2) {
        CPSwapBytes16(info + 2);
        CPSwapBytes16(info + 4);
    }
}

void FlipModeHook(unsigned char* mode)
{
    FlipModeTypeInfo(mode + Mode::debitModeType.offset);
    FlipModeTypeInfo(mode + Mode::creditModeType.offset);
}

// The null first member is the texts hook: the callers test it before calling, so only the flip
// runs.
constinit const CPRecordHooks kModeHooks{nullptr, FlipModeHook};

} // namespace

#include "records/CategorieRecords.inc"

bool DeriveModeType(Mode& mode)
{
    // A type already set is kept, so calling this again changes nothing.
    if (mode.Get(Mode::type) != 0)
        return false;
    const ModeTypeInfo debit = mode.Get(Mode::debitModeType);
    const ModeTypeInfo credit = mode.Get(Mode::creditModeType);
    // The order of the tests is the priority. With both IDs 0 and the debit side enabled with
    // ModeType 2, the result is 2 even if the credit side is enabled too.
    uint8_t kind = 0;
    if (mode.Get(Mode::chequierID) != 0)
        kind = 1;
    else if (mode.Get(Mode::virementID) != 0)
        kind = 4;
    else if (debit.Get(ModeTypeInfo::Enabled) && debit.Get(ModeTypeInfo::ModeType) == 2)
        kind = 2;
    else if (credit.Get(ModeTypeInfo::Enabled))
        kind = 5;
    if (kind == 0)
        return false;
    mode.Set(Mode::type, kind);
    return true;
}

// Writes exactly one byte for each input byte and no terminator, so `out` needs room for
// text.size() bytes.
void FoldMacRomanText(std::string_view text, char* out)
{
    for (size_t i = 0; i < text.size(); ++i) {
        // Plain char may be signed; without the cast, accented bytes would be negative and pass
        // the `c < 0x80` test.
        unsigned char c = static_cast<unsigned char>(text[i]);
        char r;
        if (c >= 'A' && c <= 'Z') {
            r = char(c - 'A' + 'a');
        } else if (c < 0x80) {
            r = char(c);
        } else {
            switch (c) {
            case 0x80: case 0x81: case 0x87: case 0x88: case 0x89: case 0x8A: case 0x8B: case 0x8C:
            case 0xCB: case 0xCC: case 0xE5: case 0xE7: r = 'a'; break;
            case 0x82: case 0x8D: r = 'c'; break;
            case 0x83: case 0x8E: case 0x8F: case 0x90: case 0x91: case 0xE6: case 0xE8: case 0xE9: r = 'e'; break;
            case 0x92: case 0x93: case 0x94: case 0x95: case 0xEA: case 0xEB: case 0xEC: case 0xED: r = 'i'; break;
            case 0x84: case 0x96: r = 'n'; break;
            case 0x85: case 0x97: case 0x98: case 0x99: case 0x9A: case 0x9B: case 0xCD: case 0xEE: case 0xEF:
            case 0xF1: r = 'o'; break;
            case 0x86: case 0x9C: case 0x9D: case 0x9E: case 0x9F: case 0xF2: case 0xF3: case 0xF4: r = 'u'; break;
            case 0xD8: case 0xD9: r = 'y'; break;
            default: r = char(c); break;
            }
        }
        out[i] = r;
    }
}

bool SuggestCategorieIcon(Categorie& categorie, ConstStringPtr name)
{
    // Keywords already folded (lower case, no accents), in testing order.
    struct Rule {
        const char* keywords;
        int16_t icon;
    };
    static constexpr Rule kRules[] = {
        {"salaire|remuneration|revenu", 5}, {"impot|impot|taxe", 31}, {"famille|commun", 21},
        {"adulte|parent", 2}, {"bebe|nourrisson|pediatre", 4}, {"enfant", 19}, {"personnel", 2},
        {"tennis", 38}, {"golf", 24}, {"loisirs|sport", 38}, {"essence", 68}, {"voiture", 44},
        {"stationnement|parking", 69}, {"taxi", 70}, {"train", 48}, {"bateau", 66}, {"avion", 71},
        {"camping", 50}, {"vetements|vestimentaire|habit", 43}, {"voyage|vacances|week-end", 42},
        {"epargne", 40}, {"ordinateur|informatique", 30}, {"portable|gsm|mobile", 27},
        {"telephone|telephone|fixe|orange", 37}, {"jouet", 28}, {"entretien|menage", 67},
        {"demenagement|demenagement", 62}, {"maison|habitation|logement|loyer", 26},
        {"internet|free|wanadoo|alice", 72}, {"livre", 25}, {"disque", 18}, {"musique", 55},
        {"peinture", 53}, {"culture|culturel", 25}, {"restaurant", 16}, {"hotel", 49}, {"cadeau", 62},
        {"course|alimentation|alimentaire", 22}, {"autre depense|autres depenses", 32},
        {"chien|animal|animaux", 13}, {"jardin|jardinage", 3}, {"travaux|bricolage", 14},
        {"electricite|edf|charges", 56}, {"chauffage|energie|edf|gdf", 20}, {"ecole|ecole|scolarite", 52},
        {"hopital|clinique", 57}, {"ophtalmo|lunette|lentilles", 64}, {"medicaments|medicaments", 51},
        {"pharmacie", 65}, {"medecin|medical|sante", 59}, {"interets|dividendes", 45},
        {"frais bancaires", 46}, {"investissement|placement|bourse", 31},
        {"divers|autres depenses|depenses courantes", 32}, {"emprunt|remboursement|pret", 5},
    };
    // Cleared first, so a name that matches nothing ends with icon 0.
    categorie.Set(Categorie::icon, int16_t(0));
    // A Pascal string's length byte is at most 255, so the folded name fits.
    char folded[256];
    const std::string_view view(reinterpret_cast<const char*>(name + 1), name[0]);
    FoldMacRomanText(view, folded);
    const std::string_view text(folded, view.size());
    // The first matching rule wins, wherever its word stands in the name: "Train de vacances"
    // gives 48 from "train", not 42 from "vacances".
    for (const Rule& rule : kRules) {
        std::string_view list(rule.keywords);
        while (!list.empty()) {
            const size_t bar = list.find('|');
            const std::string_view word = list.substr(0, bar);
            // A substring match, so "Enfants" is found by "enfant".
            if (text.find(word) != std::string_view::npos) {
                categorie.Set(Categorie::icon, rule.icon);
                return true;
            }
            // The npos test ends the loop after the last word: npos + 1 wraps to 0, and substr(0)
            // would start the same list again.
            list = bar == std::string_view::npos ? std::string_view() : list.substr(bar + 1);
        }
    }
    return false;
}
