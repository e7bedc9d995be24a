// Generated table of the class library's string lists
#include "core/CPStringListTable.h"

namespace {

// Each row pairs a text with its length in bytes, an escape counting as one: "Chemin d'acc\217s"
// is 14, \217 being the Mac Roman e grave. A row carries no key, so only its place in the array
// tells it apart; a row inserted in the middle shifts those after it.
constexpr CPStringListText kLib257[] = {
    {"Oui", 3},
    {"Non", 3},
    {"OK", 2},
    {"Annuler", 7},
    {"Chemin d'acc\217s", 14},
};

// \312 is the no-break space of Mac Roman, which keeps the exclamation mark on the line of the
// last word. ^1 and ^2 mark where a text is put in and count two bytes each, so the filled message
// can be longer than the figure here. An octal escape ends after three digits; in hexadecimal, the
// e that follows \216 in several words would be read as part of the escape.
constexpr CPStringListText kLib258[] = {
    {"Une erreur est intervenue\312!", 27},
    {"Une erreur de m\216moire est intervenue\312!", 38},
    {"Une erreur de fichier est intervenue\312!", 38},
    {"Une erreur de ressource est intervenue\312!", 40},
    {"Impossible de cr\216er un objet\312!", 30},
    {"Impossible de supprimer ^1\312!", 28},
    {"Impossible d'importer ^1 dans ^2\312!", 34},
    {"Vous devez obligatoirement importer la rubrique ^1\312!", 52},
    {"Date incorrecte !", 17},
    {"Impossible d'\216valuer la formule : ^1\312!", 38},
    {"Montant incorrect !", 19},
    {"Ce fichier est d\216j\210 ouvert par une autre application !", 54},
    {"Erreur durant l'impression d'une resource\312!", 43},
    {"Erreur durant l'impression\312!", 28},
    {"Pas assez de place pour imprimer les donn\216es\312!", 46},
    {"Nombre de colonnes du fichiers de donn\216es non constant\312!", 56},
    {"Aucune colonne de donn\216es dans le fichier \210 importer\312!", 54},
    {"Probl\217me d'importation\312!", 24},
    {"Librairie ^1 non charg\216e ou non install\216e\312!", 43},
    {"Impossible d'importer ce fichier\312!", 34},
    {"Impossible de supprimer le fichier existant\312!", 45},
    {"Impossible de supprimer le dossier existant\312!", 45},
    {"Impossible de supprimer le dossier existant\312!", 45},
};

// Rows go in pairs, a heading and the verb that goes with it: export in rows 1 and 2, copy in rows
// 3 and 4.
constexpr CPStringListText kLib259[] = {
    {"Format d'exportation", 20},
    {"Exporter", 8},
    {"Format de copie", 15},
    {"Copier", 6},
};

// Rows 5, 6, 8, 13 and 14 end with a space because a value follows them. Rows 8 to 10 are the
// pieces of one sentence, a lower bound going after row 8, an upper one after " et ", then the
// full stop; rows 14 to 16 repeat them. Trimming a space would join words to numbers and make the
// length wrong.
constexpr CPStringListText kLib260[] = {
    {"Cette zone de texte est obligatoire.", 36},
    {"La date doit \220tre saisie.", 25},
    {"La date est incorrecte.", 23},
    {"La date ne peut \220tre nulle.", 27},
    {"La date doit \220tre sup\216rieure ou \216gale au ", 41},
    {"La date doit \220tre inf\216rieure ou \216gale au ", 41},
    {"Cette valeur ne peut \220tre nulle.", 32},
    {"Cette valeur doit \220tre comprise entre ", 38},
    {" et ", 4},
    {".", 1},
    {"Cette valeur doit \220tre strictement positive.", 44},
    {"Cette valeur doit \220tre positive ou nulle.", 41},
    {"Cette valeur doit \220tre sup\216rieure \210 ", 36},
    {"Cette valeur doit \220tre comprise entre ", 38},
    {" et ", 4},
    {".", 1},
    {"\245", 1},
};

// Rows 3 and 4 hold the same text at two positions; merging them would move rows 5 to 7.
constexpr CPStringListText kLib261[] = {
    {"Impossible de charger le format !", 33},
    {"Format d'import/export", 22},
    {"Impossible d'enregistrer le format !", 36},
    {"Impossible d'enregistrer le format !", 36},
    {"O", 1},
    {"0", 1},
    {"0", 1},
};

// Punctuation and short words for putting messages together. The spaces are part of the texts: ")
// : " counts 4 bytes, with the blank on each side of the colon.
constexpr CPStringListText kLib262[] = {
    {" :", 2},
    {" :", 2},
    {"Erreur : ", 9},
    {", ", 2},
    {"Oui", 3},
    {"Non", 3},
    {" : ", 3},
    {"(", 1},
    {") : ", 4},
    {"(", 1},
    {")", 1},
};

constexpr CPStringListText kLib263[] = {
    {"Suite", 5},
    {"Fin", 3},
};

// Three fields parted by bars: name, arguments, description. Both bars stay when there is no
// argument, as in "ANNEE||", so that the description remains the third field. Semicolons part the
// arguments and brackets mark the optional ones: in [j;[m;[a]]] a month needs a day before it, and
// a year needs both. JOUR and Jour differ only by case; the first has no argument, the second an
// optional date.
constexpr CPStringListText kLib264[] = {
    {"ABS|val|Valeur absolue", 22},
    {"MIN|val1;val2..valn|Valeur mini", 31},
    {"MAX|val1;val2..valn|Valeur maxi", 31},
    {"ENT|val|Partie enti\217re", 22},
    {"ANNEE||Ann\216e courante", 21},
    {"MOIS||Mois courant/ann\216e", 24},
    {"JOUR||Jour courant/mois", 23},
    {"TVA|ttc;taux%|Partie TVA de ttc", 31},
    {"HT|ttc;taux%|Partie HT de ttc", 29},
    {"Jour|[date]|Jour (courant) : j", 30},
    {"Mois|[date]|Mois (courant) : m", 30},
    {"An|[date]|Ann\216e (courante) : a", 30},
    {"Date|[j;[m;[a]]]|Date (courante) : date", 39},
    {"DebM|[m;[a]]|Prem. jr/mois : date", 33},
    {"FinM|[m;[a]]|Dern. jr/mois : date", 33},
    {"DebA|[a]|Prem. jr/ann\216e : date", 30},
    {"FinA|[a]|Dern. jr/ann\216e : date", 30},
};

// Two fields and one bar here, against three fields in list 264. \300 is the inverted question
// mark of Mac Roman, one byte of the 21 in the last row.
constexpr CPStringListText kLib265[] = {
    {"Date|Date courante", 18},
    {"Mois|Mois courant", 17},
    {"Ann\216e|Ann\216e courante", 20},
    {"\300Question?|Question ?", 21},
};

// The first two rows have a plain space before the mark and the others \312; both are one byte, so
// the lengths are counted alike.
constexpr CPStringListText kLib266[] = {
    {"Pas assez de m\216moire !", 22},
    {"Pile satur\216e !", 14},
    {"Caract\217re incorrect\312!", 21},
    {"Erreur de calcul\312!", 18},
    {"Erreur de parenth\217ses\312!", 23},
    {"Fonction inconnue\312!", 19},
    {"Erreur d'appel de fonction\312!", 28},
    {"Trop de param\217tres\312!", 20},
    {"Erreur de param\217tres\312!", 22},
    {"Mauvais param\217tres\312!", 20},
};

// The week starts on Monday: Lundi is row 1 and Dimanche row 7. A day number counted from Sunday
// has to be shifted before it picks a row.
constexpr CPStringListText kLib267[] = {
    {"Lundi", 5},
    {"Mardi", 5},
    {"Mercredi", 8},
    {"Jeudi", 5},
    {"Vendredi", 8},
    {"Samedi", 6},
    {"Dimanche", 8},
};

// In calendar order, so month n is row n: August is row 8, four bytes with its escape.
constexpr CPStringListText kLib268[] = {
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

// Singular on the odd rows, plural on the even ones. Mois is the same in both and still takes rows
// 11 and 12, which keeps Trimestre, at row 13, on an odd row.
constexpr CPStringListText kLib269[] = {
    {"Seconde", 7},
    {"Secondes", 8},
    {"Seconde", 7},
    {"Secondes", 8},
    {"Heure", 5},
    {"Heures", 6},
    {"Jour", 4},
    {"Jours", 5},
    {"Semaine", 7},
    {"Semaines", 8},
    {"Mois", 4},
    {"Mois", 4},
    {"Trimestre", 9},
    {"Trimestres", 10},
    {"An", 2},
    {"Ans", 3},
};

// \322 and \323 are the curly quotes of Mac Roman, set around the name that replaces ^1. Each is
// one byte, so the quoted placeholder adds 4 to a length.
constexpr CPStringListText kLib270[] = {
    {"Exportation en cours des ^1...", 30},
    {"Importation en cours de ^1...", 29},
    {"Impression en cours des ^1...", 29},
    {"Des donn\216es identiques existent d\216j\210, les remplacer\312?", 53},
    {"Fichier de ^1 \210 importer\312:", 26},
    {"Veuillez indiquer le nom\312:", 26},
    {"Etes-vous s\236r de vouloir supprimer les \216l\216ments s\216lectionn\216s\312?", 62},
    {"Etes-vous s\236r de vouloir supprimer \322^1\323\312?", 41},
    {"Etes-vous s\236r de vouloir modifier \322^1\323\312?", 40},
    {"Renommer \322^1\323 sous quel nom\312?", 29},
    {"Traitement en cours...", 22},
    {"S\216lectionnez une fonction", 25},
    {"S\216lectionnez une variable", 25},
    {"S\216lectionnez un fichier", 23},
    {"Indiquez o\235 se trouve \322^1\323", 26},
    {"Souhaitez-vous effacer la ou les lignes s\216lectionn\216es ?", 55},
    {"Fichier d'exportation ?", 23},
};

// Undo takes rows 1 to 4 and redo rows 5 to 8, in the same order: possible, impossible, then both
// again with ^1 for the name of the action. Twins are four rows apart, as "Annuler ^1" in row 3
// and "Refaire ^1" in row 7.
constexpr CPStringListText kLib271[] = {
    {"Annuler", 7},
    {"Impossible d'annuler", 20},
    {"Annuler ^1", 10},
    {"Impossible d'annuler ^1", 23},
    {"Refaire", 7},
    {"Impossible de refaire", 21},
    {"Refaire ^1", 10},
    {"Impossible de refaire ^1", 24},
    {"Supprimer", 9},
    {"Effacer", 7},
    {"Modifier...", 11},
    {"Renommer...", 11},
    {"M\216moriser...", 12},
    {"Atteindre...", 12},
    {"Suivant", 7},
    {"Montrer...", 10},
    {"Ouvrir...", 9},
    {"Fermer", 6},
    {"Montrer le fichier", 18},
    {"R\216parer", 7},
    {"Purger", 6},
    {"Retirer", 7},
    {"Retirer de la liste", 19},
    {"Tous s\216lectionner", 17},
    {"Tous d\216s\216lectionner", 19},
};

constexpr CPStringListText kLib272[] = {
    {"Sans-nom", 8},
    {"Non d\216fini", 10},
    {"Ressources", 10},
};

// Rows 1 and 4 are a bare placeholder and an ellipsis: their wording comes wholly from what
// replaces ^1.
constexpr CPStringListText kLib273[] = {
    {"^1...", 5},
    {"Modifier...", 11},
    {"Modifier ^1...", 14},
    {"^1...", 5},
    {"Trier...", 8},
    {"Vous ne pourrez pas revenir au tri pr\216c\216dent, continuer ?", 57},
};

constexpr CPStringListText kLib274[] = {
    {"Nom", 3},
};

// \241 is the degree sign of Mac Roman, one byte. Card messages take rows 1 to 3, RIB messages
// rows 4 to 7.
constexpr CPStringListText kLib275[] = {
    {"Le n\241 de carte de cr\216dit ne doit contenir que des chiffres\312!", 60},
    {"Nombre de chiffres du n\241 de carte de cr\216dit incorrect\312!", 55},
    {"N\241 de carte de cr\216dit incorrect\312!", 33},
    {"Le n\241 de RIB ne doit contenir que des chiffres et des lettres entre A et Z\312!", 76},
    {"Nombre de caract\217res du n\241 de RIB incorrect\312!", 45},
    {"Nombre de caract\217res de la cl\216 RIB incorrect\312!", 46},
    {"RIB incorrect\312!", 15},
};

// Rows 14 and 15 need a text for ^1; the others have no placeholder.
constexpr CPStringListText kLib276[] = {
    {"Total", 5},
    {"Cumul", 5},
    {"Tout s\216lectionner", 17},
    {"Police", 6},
    {"Taille", 6},
    {"Largeurs et hauteurs par d\216faut", 31},
    {"Ajuster rang\216es et colonnes", 27},
    {"Ajuster les colonnes", 20},
    {"Ajuster les rang\216es", 19},
    {"Afficher les s\216parateurs", 24},
    {"Afficher les symboles des lignes", 32},
    {"Permuter rang\216es et colonnes", 28},
    {"G\216n\216rer un graphique", 20},
    {"Copier la ligne ^1", 18},
    {"Exporter la ligne ^1", 20},
};

// One row shorter than the currency lists that follow, which open with the euro. A country's own
// currency is therefore one row further down there: France is row 1, FRF row 2.
constexpr CPStringListText kLib277[] = {
    {"France", 6},
    {"Belgique", 8},
    {"Suisse", 6},
    {"Canada", 6},
    {"Etats-Unis", 10},
};

// Lists 278, 279 and 280 run in step: row 4 is CHF, "Franc suisse" and "FS". A currency added to
// one needs a row at the same place in the other two.
constexpr CPStringListText kLib278[] = {
    {"EUR", 3},
    {"FRF", 3},
    {"BEF", 3},
    {"CHF", 3},
    {"CAD", 3},
    {"USD", 3},
};

constexpr CPStringListText kLib279[] = {
    {"Euro", 4},
    {"Franc", 5},
    {"Franc belge", 11},
    {"Franc suisse", 12},
    {"Dollar canadien", 15},
    {"Dollar US", 9},
};

// \333 is the euro sign in Mac Roman. Rows 5 and 6 are both "$", so the symbol alone does not tell
// CAD from USD.
constexpr CPStringListText kLib280[] = {
    {"\333", 1},
    {"F", 1},
    {"FB", 2},
    {"FS", 2},
    {"$", 1},
    {"$", 1},
};

// Accented letters take one byte each: "D\216bit" is 5, where UTF-8 would need 6. Texts typed here
// in UTF-8 would no longer match their lengths.
constexpr CPStringListText kLib281[] = {
    {"Date", 4},
    {"Journal", 7},
    {"Compte", 6},
    {"Intitul\216", 8},
    {"Libell\216", 7},
    {"D\216bit", 5},
    {"Cr\216dit", 6},
    {"Devise", 6},
    {"Montant en Euros", 16},
    {"No pi\217ce", 8},
    {"Mouvement", 9},
    {"Centralisateur", 14},
    {"Auxiliaire", 10},
};

constexpr CPStringListText kLib282[] = {
    {"No", 2},
    {"Intitul\216", 8},
};

// Rows 3, 4, 6 and 7 carry the name of a QuickTime call, which is not a word to translate.
constexpr CPStringListText kLib283[] = {
    {"S\216lectionnez un fichier du dossier :", 36},
    {"Fichier pack :", 14},
    {"Erreur sur GetGraphicsImporterForFile !", 39},
    {"Erreur sur GraphicsImporterGetAsPicture !", 41},
    {"Erreur de lecture d'image !", 27},
    {"Erreur sur GraphicsImportGetDataReference !", 43},
    {"Erreur sur GraphicsImportGetDataHandle !", 40},
    {"Type de fichier inconnu !", 25},
};

constexpr CPStringListText kLib284[] = {
    {"Pr\216sentation d'origine", 22},
};

// Row 1 is for a single line, row 2 for several; ^1 is the count of lines and ^2 the count
// selected.
constexpr CPStringListText kLib285[] = {
    {"^1 ligne, ^2 s\216lectionn\216e", 25},
    {"^1 lignes, ^2 s\216lectionn\216e(s)", 29},
};

}  // namespace

// Each row gives a list's id, its number of texts and its array. The count has to change with the
// array, since the pointer carries no size and too large a count would lead a reader past the end.
// The ids climb from 257 to 285 without a gap. More rows than kCPLibListCount would not compile;
// fewer would leave zeroed rows at the end.
const CPStringList kCPLibStringLists[kCPLibListCount] = {
    {257, 5, kLib257},
    {258, 23, kLib258},
    {259, 4, kLib259},
    {260, 17, kLib260},
    {261, 7, kLib261},
    {262, 11, kLib262},
    {263, 2, kLib263},
    {264, 17, kLib264},
    {265, 4, kLib265},
    {266, 10, kLib266},
    {267, 7, kLib267},
    {268, 12, kLib268},
    {269, 16, kLib269},
    {270, 17, kLib270},
    {271, 25, kLib271},
    {272, 3, kLib272},
    {273, 6, kLib273},
    {274, 1, kLib274},
    {275, 7, kLib275},
    {276, 15, kLib276},
    {277, 5, kLib277},
    {278, 6, kLib278},
    {279, 6, kLib279},
    {280, 6, kLib280},
    {281, 13, kLib281},
    {282, 2, kLib282},
    {283, 8, kLib283},
    {284, 1, kLib284},
    {285, 2, kLib285},
};
