// The allocations family's tables under its bar: the allocations by month
// (displays 3070 and 3072, "Affectations par mois") and the allocations by
// categories (3073, "Par catégories"), by deals (3074, "Par affaires") and by
// third parties (3075, no segment of its own), each with the standard toolbar
// and the lower pane of a table display. Their modules have the id 1034: they
// share one layout record. The rows' commands lead to the allocations list,
// alone (1904) from the table by month, under the bar (3071) from the cross
// tables; the columns' to the categories, deals or third parties list.
#pragma once

#include "analyses/QLMUserAffectations.h"
#include "business/analysis/QLMUserSuiviCroiseTables.h"
#include "mainwindow/group/QLMMainWindowGroupeSuiviCroiseDisplay.h"

class QLMDisplayMakers;

// The group's allocations by month under the names the table displays ask of their model.
class QLMGroupeAffectationsModel : public QLMGroupeRecordsTableModel_T<QLMUserAffectations> {
public:
    using QLMGroupeRecordsTableModel_T::QLMGroupeRecordsTableModel_T;

    void OpenView(CPWindow* window) { OpenAffectationsWindow(window); }
};

class QLMMainWindowGroupeAffectationsParMoisDisplay
    : public QLMMainWindowGroupeTableWithSubViewDisplay_T<QLMGroupeAffectationsModel> {
public:
    static constexpr int16_t kSuiviMenu = 6500;
    static constexpr int16_t kEditMenu = 6501;
    static constexpr int16_t kAffectationsDisplay = 1904;

    QLMMainWindowGroupeAffectationsParMoisDisplay(QLMMainWindow& window, int16_t itemId, int16_t displayId,
                                                  CPPane& container, QLMMainWindowGroup& face,
                                                  QLMUserPreferences& group);
    ~QLMMainWindowGroupeAffectationsParMoisDisplay() override;

    // Shown at the next idle tick, after the command returned.
    void EditRowResources() override;
};

// The rows lead to the allocations list under the bar (3071), the columns to
// the categories list (1903), the deals list (3000) or the third parties' (3051).
class QLMMainWindowGroupeAffectationsParCategoriesDisplay
    : public QLMMainWindowGroupeLeadingSuiviCroiseDisplay_T<QLMUserAffectationsCategoriesSuiviCroise, 3071, 1903> {
public:
    using QLMMainWindowGroupeLeadingSuiviCroiseDisplay_T::QLMMainWindowGroupeLeadingSuiviCroiseDisplay_T;
};

class QLMMainWindowGroupeAffectationsParAffairesDisplay
    : public QLMMainWindowGroupeLeadingSuiviCroiseDisplay_T<QLMUserAffectationsAffairesSuiviCroise, 3071, 3000> {
public:
    using QLMMainWindowGroupeLeadingSuiviCroiseDisplay_T::QLMMainWindowGroupeLeadingSuiviCroiseDisplay_T;
};

class QLMMainWindowGroupeAffectationsParTiersDisplay
    : public QLMMainWindowGroupeLeadingSuiviCroiseDisplay_T<QLMUserAffectationsTiersSuiviCroise, 3071, 3051> {
public:
    using QLMMainWindowGroupeLeadingSuiviCroiseDisplay_T::QLMMainWindowGroupeLeadingSuiviCroiseDisplay_T;
};

void QLMRegisterGroupeAffectationsDisplays(QLMDisplayMakers& makers);
