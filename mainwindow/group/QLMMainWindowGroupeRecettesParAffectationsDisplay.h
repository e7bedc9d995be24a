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
    : public QLMMainWindowGroupeSuiviCroiseDisplay_T<QLMUserRecettesAffectationsSuiviCroise> {
public:
    static constexpr Leads kLeads{3081, 1904};

    QLMMainWindowGroupeRecettesParAffectationsDisplay(QLMMainWindow& window, int16_t itemId, int16_t displayId,
                                                      CPPane& container, QLMMainWindowGroup& face,
                                                      QLMUserPreferences& group);
    ~QLMMainWindowGroupeRecettesParAffectationsDisplay() override;
    void LinesModeChanged() override { SelectLinesMode(GetLineMode()); }
};

// The receipt categories by deals.
class QLMMainWindowGroupeRecettesParAffairesDisplay
    : public QLMMainWindowGroupeSuiviCroiseDisplay_T<QLMUserRecettesAffairesSuiviCroise> {
public:
    static constexpr Leads kLeads{3081, 3000};

    QLMMainWindowGroupeRecettesParAffairesDisplay(QLMMainWindow& window, int16_t itemId, int16_t displayId,
                                                  CPPane& container, QLMMainWindowGroup& face,
                                                  QLMUserPreferences& group);
    ~QLMMainWindowGroupeRecettesParAffairesDisplay() override;
    void LinesModeChanged() override { SelectLinesMode(GetLineMode()); }
};

// The receipt categories by clients.
class QLMMainWindowGroupeRecettesParClientsDisplay
    : public QLMMainWindowGroupeSuiviCroiseDisplay_T<QLMUserRecettesClientsSuiviCroise> {
public:
    static constexpr Leads kLeads{3081, 3031};

    QLMMainWindowGroupeRecettesParClientsDisplay(QLMMainWindow& window, int16_t itemId, int16_t displayId,
                                                 CPPane& container, QLMMainWindowGroup& face,
                                                 QLMUserPreferences& group);
    ~QLMMainWindowGroupeRecettesParClientsDisplay() override;
    void LinesModeChanged() override { SelectLinesMode(GetLineMode()); }
};

// The expense categories by allocations.
class QLMMainWindowGroupeDepensesParAffectationsDisplay
    : public QLMMainWindowGroupeSuiviCroiseDisplay_T<QLMUserDepensesAffectationsSuiviCroise> {
public:
    static constexpr Leads kLeads{3091, 1904};

    QLMMainWindowGroupeDepensesParAffectationsDisplay(QLMMainWindow& window, int16_t itemId, int16_t displayId,
                                                      CPPane& container, QLMMainWindowGroup& face,
                                                      QLMUserPreferences& group);
    ~QLMMainWindowGroupeDepensesParAffectationsDisplay() override;
    void LinesModeChanged() override { SelectLinesMode(GetLineMode()); }
};

// The expense categories by deals.
class QLMMainWindowGroupeDepensesParAffairesDisplay
    : public QLMMainWindowGroupeSuiviCroiseDisplay_T<QLMUserDepensesAffairesSuiviCroise> {
public:
    static constexpr Leads kLeads{3091, 3000};

    QLMMainWindowGroupeDepensesParAffairesDisplay(QLMMainWindow& window, int16_t itemId, int16_t displayId,
                                                  CPPane& container, QLMMainWindowGroup& face,
                                                  QLMUserPreferences& group);
    ~QLMMainWindowGroupeDepensesParAffairesDisplay() override;
    void LinesModeChanged() override { SelectLinesMode(GetLineMode()); }
};

// The expense categories by suppliers.
class QLMMainWindowGroupeDepensesParFournisseursDisplay
    : public QLMMainWindowGroupeSuiviCroiseDisplay_T<QLMUserDepensesFournisseursSuiviCroise> {
public:
    static constexpr Leads kLeads{3091, 3041};

    QLMMainWindowGroupeDepensesParFournisseursDisplay(QLMMainWindow& window, int16_t itemId, int16_t displayId,
                                                      CPPane& container, QLMMainWindowGroup& face,
                                                      QLMUserPreferences& group);
    ~QLMMainWindowGroupeDepensesParFournisseursDisplay() override;
    void LinesModeChanged() override { SelectLinesMode(GetLineMode()); }
};

void QLMRegisterGroupeCrossTableDisplays(QLMDisplayMakers& makers);
