// Reference records of accounts: categories, allocations, payment modes,
// cheque books, destinations, downloaded-label rules, bank details, defaults.
#pragma once

#include "records/CategorieRecords.h"

#include <string_view>

// When the mode has no kind yet, derives it from the older fields; true when set.
bool DeriveModeType(Mode& mode);
// Sets the icon from keywords of the name (case and accents ignored); true on a match.
bool SuggestCategorieIcon(Categorie& categorie, ConstStringPtr name);
// Mac Roman text folded to lower case without accents, for loose matching.
void FoldMacRomanText(std::string_view text, char* out);
