// Generated table of the run-time item texts of pop-up menus
#include "core/CPStringListTable.h"

namespace {

// Texts are Mac Roman bytes written as octal escapes, \216 being é. The number beside a text
// counts its bytes, not its source characters: this item takes 14 characters to write and 11 bytes
// in memory. An octal escape stops after three digits, so the f that follows stays a letter; a
// hexadecimal escape would swallow it.
constexpr CPStringListText kPopup13[] = {
    {"Non d\216finie", 11},
};

// Calendar order, so that a month's number is its 1-based position: Mars is item 3, D\216cembre
// item 12. Ao\236t counts 4 because û is the single byte \236 here; as UTF-8 it would take 5
// bytes.
constexpr CPStringListText kPopup14[] = {
    {"Janvier", 7},
    {"F\216vrier", 7},
    {"Mars", 4},
    {"Avril", 5},
    {"Mai", 3},
    {"Juin", 4},
    {"Juillet", 7},
    {"Ao\236t", 4},
    {"Septembre", 9},
    {"Octobre", 7},
    {"Novembre", 8},
    {"D\216cembre", 8},
};

// Masculine form, one byte shorter than the feminine of kPopup13. The French ending follows the
// noun the menu stands for, so the two wordings are not interchangeable.
constexpr CPStringListText kPopup15[] = {
    {"Non d\216fini", 10},
};

// Same text as kPopup13, yet an array of its own: a change of wording here leaves the other ids as
// they are.
constexpr CPStringListText kPopup16[] = {
    {"Non d\216finie", 11},
};

// Expense comes before income. kPopup38 puts Montant in front of the same two words, so a position
// taken from one list is off by one in the other.
constexpr CPStringListText kPopup17[] = {
    {"D\216pense", 7},
    {"Recette", 7},
};

constexpr CPStringListText kPopup18[] = {
    {"Pr\216vu", 5},
    {"Engag\216", 6},
    {"poinT\216", 6},
};

// Units run from the shortest to the longest, day to year. The brackets of the optional plural
// count as bytes too, which makes Jour(s) 7.
constexpr CPStringListText kPopup19[] = {
    {"Jour(s)", 7},
    {"Semaines(s)", 11},
    {"Mois", 4},
    {"Trimestre(s)", 12},
    {"Ann\216e(s)", 8},
};

// The first two states of kPopup18 at the same positions, without its third.
constexpr CPStringListText kPopup21[] = {
    {"Pr\216vu", 5},
    {"Engag\216", 6},
};

// The numbers are texts and leave gaps, so a value cannot be worked out from its position: item 4
// reads 12 but item 5 reads 14.
constexpr CPStringListText kPopup23[] = {
    {"9", 1},
    {"10", 2},
    {"11", 2},
    {"12", 2},
    {"14", 2},
    {"16", 2},
    {"18", 2},
};

constexpr CPStringListText kPopup25[] = {
    {"Date engag\216", 11},
    {"Date point\216", 11},
    {"Num\216ro", 6},
    {"Libell\216", 7},
    {"Cat\216gorie", 9},
    {"Mode", 4},
    {"Mois", 4},
    {"Montant", 7},
    {"Etat", 4},
};

constexpr CPStringListText kPopup26[] = {
    {"Non d\216finie", 11},
};

// kPopup29 holds the last two of these three. Op\216ration is therefore item 2 here and item 1
// there.
constexpr CPStringListText kPopup28[] = {
    {"G\216n\216ration", 10},
    {"Op\216ration", 9},
    {"Sous-op\216rations", 15},
};

constexpr CPStringListText kPopup29[] = {
    {"Op\216ration", 9},
    {"Sous-op\216rations", 15},
};

// Two escapes in one word: Diff\216r\216 takes 13 characters to write and counts 7.
constexpr CPStringListText kPopup30[] = {
    {"Imm\216diat", 8},
    {"Relatif", 7},
    {"Diff\216r\216", 7},
};

// \217 is è, a different byte from the \216 of é in the credit card item.
constexpr CPStringListText kPopup31[] = {
    {"Autres", 6},
    {"Ch\217que", 6},
    {"Carte de cr\216dit", 15},
    {"Carte magasin", 13},
    {"Virement", 8},
    {"Remise", 6},
};

// The eight sales items come as four followed by the same four for the DOM, so the DOM counterpart
// stands four places further: item 2, goods at the reduced rate, pairs with item 6. Purchases
// start at item 9. A new item put in the middle would shift these pairs.
constexpr CPStringListText kPopup32[] = {
    {"Ventes de biens taux normal", 27},
    {"Ventes de biens taux r\216duit", 27},
    {"Ventes prestations taux normal", 30},
    {"Ventes prestations taux r\216duit", 30},
    {"Ventes de biens taux normal (DOM)", 33},
    {"Ventes de biens taux r\216duit (DOM)", 33},
    {"Ventes prestations taux normal (DOM)", 36},
    {"Ventes prestations taux r\216duit (DOM)", 36},
    {"Achats", 6},
    {"Achats immobilis\216s", 18},
    {"Achats prestations", 18},
    {"Achats prestations immobilis\216es", 31},
    {"Livraisons CE", 13},
    {"Acquisitions CE taux normal", 27},
    {"Acquisitions CE taux normal immobilis\351e", 39},
    {"Acquisitions CE taux r\216duit", 27},
    {"Acquisitions CE taux r\216duit immobilis\351e", 39},
    {"Exports hors CE", 15},
    {"Imports hors CE", 15},
    {"Versements de TVA", 17},
};

// Comparison wordings for nouns of either gender. In the five lists from kPopup33 to kPopup37 the
// first five items express the same tests in the same order: everything, equal, different,
// between, not between. The last two depend on the list, here at least and at most.
constexpr CPStringListText kPopup33[] = {
    {"tout(e)", 7},
    {"\216gal(e) \210", 9},
    {"diff\216rent(e) de", 15},
    {"compris(e) entre", 16},
    {"pas compris(e) entre", 20},
    {"sup\216rieur(e) ou \216gal(e) \210", 25},
    {"inf\216rieur(e) ou \216gal(e) \210", 25},
};

// Feminine wordings; the last two items are "from" and "until", as suits a date.
constexpr CPStringListText kPopup34[] = {
    {"toute", 5},
    {"\216gale \210", 7},
    {"diff\216rente de", 13},
    {"comprise entre", 14},
    {"pas comprise entre", 18},
    {"\210 partir de", 11},
    {"jusqu'au", 8},
};

// Masculine wordings for texts; the last two items test how the text begins and how it ends.
constexpr CPStringListText kPopup35[] = {
    {"tout", 4},
    {"\216gal \210", 6},
    {"diff\216rent de", 12},
    {"comprise entre", 14},
    {"pas comprise entre", 18},
    {"commence par", 12},
    {"finit par", 9},
};

// Item for item the same as kPopup34, held apart under its own id.
constexpr CPStringListText kPopup36[] = {
    {"toute", 5},
    {"\216gale \210", 7},
    {"diff\216rente de", 13},
    {"comprise entre", 14},
    {"pas comprise entre", 18},
    {"\210 partir de", 11},
    {"jusqu'au", 8},
};

// Item for item the same as kPopup35, held apart under its own id.
constexpr CPStringListText kPopup37[] = {
    {"tout", 4},
    {"\216gal \210", 6},
    {"diff\216rent de", 12},
    {"comprise entre", 14},
    {"pas comprise entre", 18},
    {"commence par", 12},
    {"finit par", 9},
};

constexpr CPStringListText kPopup38[] = {
    {"Montant", 7},
    {"D\216pense", 7},
    {"Recette", 7},
};

constexpr CPStringListText kPopup39[] = {
    {"et", 2},
    {"ou", 2},
};

// The first two items name a place to look in, the last two change the list by adding to it or
// taking from it.
constexpr CPStringListText kPopup40[] = {
    {"dans le compte", 14},
    {"dans la liste", 13},
    {"ajouter \210 la liste", 18},
    {"retirer de la liste", 19},
};

// \311 is the one-byte Mac Roman ellipsis, so Supprimer\311 counts 9 + 1 = 10. Other lists write
// three full stops instead, as Montrer... does with 7 + 3 = 10. Swapping one style for the other
// changes the count.
constexpr CPStringListText kPopup42[] = {
    {"Tout", 4},
    {"Personnalis\216e", 13},
    {"Supprimer\311", 10},
};

constexpr CPStringListText kPopup43[] = {
    {"Unie", 4},
    {"Selon d\216pense/recette", 21},
    {"Selon pr\216vu/engag\216/point\216", 25},
    {"Selon la cat\216gorie", 18},
    {"Selon l'affaire", 15},
    {"Selon l'affectation", 19},
    {"Selon le mode", 13},
};

constexpr CPStringListText kPopup44[] = {
    {"Mensuelle", 9},
    {"Trimestrielle", 13},
    {"Annuelle", 8},
};

constexpr CPStringListText kPopup49[] = {
    {"Tout montrer", 12},
    {"Montrer...", 10},
    {"D\216tail...", 9},
};

constexpr CPStringListText kPopup50[] = {
    {"Non affect\216", 11},
};

constexpr CPStringListText kPopup52[] = {
    {"Placement simple", 16},
    {"Placement mensuel", 17},
    {"Placement \210 revenus mensuels", 28},
    {"Emprunt", 7},
};

// Shares items 1, 2, 5 and 6 with kPopup43; items 3 and 4 differ, and the list ends one item
// earlier.
constexpr CPStringListText kPopup53[] = {
    {"Unie", 4},
    {"Selon d\216pense/recette", 21},
    {"Selon devis/BL/facture", 22},
    {"Selon le client", 15},
    {"Selon l'affaire", 15},
    {"Selon l'affectation", 19},
};

constexpr CPStringListText kPopup54[] = {
    {"choisi lors de la saisie", 24},
};

constexpr CPStringListText kPopup55[] = {
    {"Non d\216fini", 10},
};

constexpr CPStringListText kPopup56[] = {
    {"choisi lors de la saisie", 24},
};

// kPopup17 with savings added at the end, which keeps the first two positions alike.
constexpr CPStringListText kPopup57[] = {
    {"D\216pense", 7},
    {"Recette", 7},
    {"Epargne", 7},
};

constexpr CPStringListText kPopup58[] = {
    {"Non d\216fini", 10},
};

constexpr CPStringListText kPopup59[] = {
    {"Non d\216finie", 11},
};

constexpr CPStringListText kPopup60[] = {
    {"Client", 6},
    {"Fournisseur", 11},
    {"Employ\216", 7},
    {"Autres tiers", 12},
    {"Associ\216", 7},
};

// Quote states in the singular. kPopup149 has them in the plural, one byte longer for accepted and
// refused quotes (13 against 14, 12 against 13).
constexpr CPStringListText kPopup61[] = {
    {"Devis en cours", 14},
    {"Devis accept\216", 13},
    {"Devis refus\216", 12},
    {"BL (\210 livrer)", 13},
    {"BL (livr\216)", 10},
    {"Facture", 7},
};

constexpr CPStringListText kPopup62[] = {
    {"Non d\216fini", 10},
};

constexpr CPStringListText kPopup63[] = {
    {"Non d\216fini", 10},
};

// Items 3 to 11 are three terms of 30, 60 and 90 days with three variants apiece: plain, end of
// month, the 10th. So 60 days on the 10th is item 3 + 1 * 3 + 2 = 8. An item added inside this
// block breaks that regular step.
constexpr CPStringListText kPopup64[] = {
    {"En date du", 10},
    {"A r\216ception de facture", 22},
    {"A 30 jours", 10},
    {"A 30 jours fin de mois", 22},
    {"A 30 jours le 10", 16},
    {"A 60 jours", 10},
    {"A 60 jours fin de mois", 22},
    {"A 60 jours le 10", 16},
    {"A 90 jours", 10},
    {"A 90 jours fin de mois", 22},
    {"A 90 jours le 10", 16},
    {"Solde \210 la livraison", 20},
    {"Solde \210 l'installation", 22},
    {"Sold\216e", 6},
};

constexpr CPStringListText kPopup66[] = {
    {"Lin\216aire", 8},
    {"D\216gressif", 9},
};

constexpr CPStringListText kPopup67[] = {
    {"Outlook", 7},
    {"VevoDizuvodo II/DizeZazerode", 28},
    {"Base 4D (2003 ou plus)", 22},
};

constexpr CPStringListText kPopup68[] = {
    {"R\216pertoires", 11},
};

constexpr CPStringListText kPopup69[] = {
    {"Soci\216t\216", 7},
    {"Nom", 3},
    {"Pr\216nom", 6},
    {"Code postal", 11},
    {"Ville", 5},
};

constexpr CPStringListText kPopup70[] = {
    {"Non d\216finie", 11},
};

constexpr CPStringListText kPopup71[] = {
    {"Ch\217que", 6},
    {"Caisse", 6},
    {"Epargne", 7},
    {"Cr\216dit", 6},
    {"Placement", 9},
    {"Patrimoine", 10},
    {"Op\216rations non bancaires", 24},
};

constexpr CPStringListText kPopup72[] = {
    {"Non d\216fini", 10},
};

// Feminine of kPopup50, hence 12 bytes against 11.
constexpr CPStringListText kPopup73[] = {
    {"Non affect\216e", 12},
};

constexpr CPStringListText kPopup74[] = {
    {"Classement personnel", 20},
    {"Classement par type de compte", 29},
    {"Classement par devise", 21},
    {"Classement par titulaire", 24},
    {"Classement par banque", 21},
};

// \235 is ù, which keeps the word for "where" at two bytes.
constexpr CPStringListText kPopup75[] = {
    {"Informations...", 15},
    {"Voir o\235 se trouve le fichier", 28},
};

constexpr CPStringListText kPopup76[] = {
    {"Ajuster les dates de pointage", 29},
    {"Ajuster les dates pr\216vues", 25},
};

// Same two items as kPopup76, in an array of their own.
constexpr CPStringListText kPopup77[] = {
    {"Ajuster les dates de pointage", 29},
    {"Ajuster les dates pr\216vues", 25},
};

constexpr CPStringListText kPopup78[] = {
    {"Ajouter un filtre", 17},
    {"Modifier un filtre", 18},
    {"Renommer un filtre", 18},
    {"Supprimer un filtre", 19},
};

constexpr CPStringListText kPopup136[] = {
    {"Nouvelle op\216ration...", 21},
};

constexpr CPStringListText kPopup137[] = {
    {"Nouvelle sous-op\216ration...", 26},
};

constexpr CPStringListText kPopup141[] = {
    {"Afficher la note", 16},
    {"Supprimer la note", 17},
};

// The c after \217 is also a hexadecimal digit, so the three-digit octal form matters here as
// well.
constexpr CPStringListText kPopup142[] = {
    {"Associer une pi\217ce jointe...", 28},
    {"Afficher la pi\217ce jointe", 24},
    {"Ouvrir la pi\217ce jointe", 22},
    {"Supprimer la pi\217ce jointe", 25},
};

constexpr CPStringListText kPopup144[] = {
    {"Nouvelle feuille de filtres...", 30},
    {"Supprimer la feuille de filtres...", 34},
    {"Renommer la feuille de filtres...", 33},
};

constexpr CPStringListText kPopup147[] = {
    {"Nouvelle note...", 16},
    {"Supprimer la note...", 20},
    {"Renommer la note...", 19},
};

constexpr CPStringListText kPopup148[] = {
    {"Charger un relev\216 PDF...", 24},
    {"Afficher le relev\216 PDF", 22},
    {"Ouvrir le relev\216 PDF", 20},
    {"Supprimer le relev\216 PDF", 23},
};

// The entries with a count of 0 occupy positions like the others: Devis is item 4 and Factures
// item 11. They are included in the 11 of this list's row below.
constexpr CPStringListText kPopup149[] = {
    {"Tout montrer", 12},
    {"Montrer...", 10},
    {"", 0},
    {"Devis", 5},
    {"Devis en cours", 14},
    {"Devis accept\216s", 14},
    {"Devis refus\216s", 13},
    {"", 0},
    {"Bons de livraison", 17},
    {"", 0},
    {"Factures", 8},
};

constexpr CPStringListText kPopup150[] = {
    {"Tous clients", 12},
};

// The same seven texts as kPopup23, under the last id of the table.
constexpr CPStringListText kPopup251[] = {
    {"9", 1},
    {"10", 2},
    {"11", 2},
    {"12", 2},
    {"14", 2},
    {"16", 2},
    {"18", 2},
};

}  // namespace

// A row gives the id, the number of items and the items. The number must match the array, because
// the pointer carries no size and a larger number would read past its end. Rows stand in rising id
// order with gaps, and kCPPopupSlots turns an id into a row: id 14 has slot 2, so row index 1; id
// 251 has slot 65, so index 64. Adding or removing a row in the middle means renumbering the later
// slots as well as adjusting the count.
const CPStringList kCPPopupTexts[kCPPopupCount] = {
    {13, 1, kPopup13},
    {14, 12, kPopup14},
    {15, 1, kPopup15},
    {16, 1, kPopup16},
    {17, 2, kPopup17},
    {18, 3, kPopup18},
    {19, 5, kPopup19},
    {21, 2, kPopup21},
    {23, 7, kPopup23},
    {25, 9, kPopup25},
    {26, 1, kPopup26},
    {28, 3, kPopup28},
    {29, 2, kPopup29},
    {30, 3, kPopup30},
    {31, 6, kPopup31},
    {32, 20, kPopup32},
    {33, 7, kPopup33},
    {34, 7, kPopup34},
    {35, 7, kPopup35},
    {36, 7, kPopup36},
    {37, 7, kPopup37},
    {38, 3, kPopup38},
    {39, 2, kPopup39},
    {40, 4, kPopup40},
    {42, 3, kPopup42},
    {43, 7, kPopup43},
    {44, 3, kPopup44},
    {49, 3, kPopup49},
    {50, 1, kPopup50},
    {52, 4, kPopup52},
    {53, 6, kPopup53},
    {54, 1, kPopup54},
    {55, 1, kPopup55},
    {56, 1, kPopup56},
    {57, 3, kPopup57},
    {58, 1, kPopup58},
    {59, 1, kPopup59},
    {60, 5, kPopup60},
    {61, 6, kPopup61},
    {62, 1, kPopup62},
    {63, 1, kPopup63},
    {64, 14, kPopup64},
    {66, 2, kPopup66},
    {67, 3, kPopup67},
    {68, 1, kPopup68},
    {69, 5, kPopup69},
    {70, 1, kPopup70},
    {71, 7, kPopup71},
    {72, 1, kPopup72},
    {73, 1, kPopup73},
    {74, 5, kPopup74},
    {75, 2, kPopup75},
    {76, 2, kPopup76},
    {77, 2, kPopup77},
    {78, 4, kPopup78},
    {136, 1, kPopup136},
    {137, 1, kPopup137},
    {141, 2, kPopup141},
    {142, 4, kPopup142},
    {144, 3, kPopup144},
    {147, 3, kPopup147},
    {148, 4, kPopup148},
    {149, 11, kPopup149},
    {150, 1, kPopup150},
    {251, 7, kPopup251},
};

// Slot + 1 in kCPPopupTexts of each pop-up id, 0 for none.
const uint8_t kCPPopupSlots[kCPPopupLastId + 1] = {
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7,
    0, 8, 0, 9, 0, 10, 11, 0, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23,
    24, 0, 25, 26, 27, 0, 0, 0, 0, 28, 29, 0, 30, 31, 32, 33, 34, 35, 36, 37,
    38, 39, 40, 41, 42, 0, 43, 44, 45, 46, 47, 48, 49, 50, 51, 52, 53, 54, 55, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 56, 57, 0, 0,
    0, 58, 59, 0, 60, 0, 0, 61, 62, 63, 64, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 65,
};
