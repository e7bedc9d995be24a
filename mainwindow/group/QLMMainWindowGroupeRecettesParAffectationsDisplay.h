// The receipts' and the expenses' cross tables under their families' bars:
// the receipt categories by allocations, deals and clients (3083 to 3085, one
// layout record under their modules' id 1049), the expense categories by
// allocations, deals and suppliers (3093 to 3095, record 1050). All six keep
// one table layout (1035). The rows' commands lead to the family's categories
// list, the columns' to the list of the crossed records.
#pragma once

#include "business/analysis/QLMUserSuiviCroiseTables.h"
#include "mainwindow/group/QLMMainWindowGroupeSuiviCroiseDisplay.h"

class QLMDisplayMakers;

// Every cross table of the two families keeps its table layout under this key.
constexpr int16_t kQLMRecettesDepensesCrossLayoutKey = 1035;

// The receipt categories by allocations.
class QLMMainWindowGroupeRecettesParAffectationsDisplay
    : public QLMMainWindowGroupeLeadingSuiviCroiseDisplay_T<QLMUserRecettesAffectationsSuiviCroise, 3081, 1904,
                                                            kQLMRecettesDepensesCrossLayoutKey> {
public:
    using QLMMainWindowGroupeLeadingSuiviCroiseDisplay_T::QLMMainWindowGroupeLeadingSuiviCroiseDisplay_T;
    void LinesModeChanged() override { SelectLinesMode(GetLineMode()); }
};

// The receipt categories by deals.
class QLMMainWindowGroupeRecettesParAffairesDisplay
    : public QLMMainWindowGroupeLeadingSuiviCroiseDisplay_T<QLMUserRecettesAffairesSuiviCroise, 3081, 3000,
                                                            kQLMRecettesDepensesCrossLayoutKey> {
public:
    using QLMMainWindowGroupeLeadingSuiviCroiseDisplay_T::QLMMainWindowGroupeLeadingSuiviCroiseDisplay_T;
    void LinesModeChanged() override { SelectLinesMode(GetLineMode()); }
};

// The receipt categories by clients.
class QLMMainWindowGroupeRecettesParClientsDisplay
    : public QLMMainWindowGroupeLeadingSuiviCroiseDisplay_T<QLMUserRecettesClientsSuiviCroise, 3081, 3031,
                                                            kQLMRecettesDepensesCrossLayoutKey> {
public:
    using QLMMainWindowGroupeLeadingSuiviCroiseDisplay_T::QLMMainWindowGroupeLeadingSuiviCroiseDisplay_T;
    void LinesModeChanged() override { SelectLinesMode(GetLineMode()); }
};

// The expense categories by allocations.
class QLMMainWindowGroupeDepensesParAffectationsDisplay
    : public QLMMainWindowGroupeLeadingSuiviCroiseDisplay_T<QLMUserDepensesAffectationsSuiviCroise, 3091, 1904,
                                                            kQLMRecettesDepensesCrossLayoutKey> {
public:
    using QLMMainWindowGroupeLeadingSuiviCroiseDisplay_T::QLMMainWindowGroupeLeadingSuiviCroiseDisplay_T;
    void LinesModeChanged() override { SelectLinesMode(GetLineMode()); }
};

// The expense categories by deals.
class QLMMainWindowGroupeDepensesParAffairesDisplay
    : public QLMMainWindowGroupeLeadingSuiviCroiseDisplay_T<QLMUserDepensesAffairesSuiviCroise, 3091, 3000,
                                                            kQLMRecettesDepensesCrossLayoutKey> {
public:
    using QLMMainWindowGroupeLeadingSuiviCroiseDisplay_T::QLMMainWindowGroupeLeadingSuiviCroiseDisplay_T;
    void LinesModeChanged() override { SelectLinesMode(GetLineMode()); }
};

// The expense categories by suppliers.
class QLMMainWindowGroupeDepensesParFournisseursDisplay
    : public QLMMainWindowGroupeLeadingSuiviCroiseDisplay_T<QLMUserDepensesFournisseursSuiviCroise, 3091, 3041,
                                                            kQLMRecettesDepensesCrossLayoutKey> {
public:
    using QLMMainWindowGroupeLeadingSuiviCroiseDisplay_T::QLMMainWindowGroupeLeadingSuiviCroiseDisplay_T;
    void LinesModeChanged() override { SelectLinesMode(GetLineMode()); }
};

void QLMRegisterGroupeCrossTableDisplays(QLMDisplayMakers& makers);
