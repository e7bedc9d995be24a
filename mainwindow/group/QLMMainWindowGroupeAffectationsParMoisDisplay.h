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

class QLMMainWindowGroupeAffectationsParCategoriesDisplay
    : public QLMMainWindowGroupeSuiviCroiseDisplay_T<QLMUserAffectationsCategoriesSuiviCroise> {
public:
    // The allocations list under the bar, the categories list.
    static constexpr Leads kLeads{3071, 1903};

    QLMMainWindowGroupeAffectationsParCategoriesDisplay(QLMMainWindow& window, int16_t itemId, int16_t displayId,
                                                        CPPane& container, QLMMainWindowGroup& face,
                                                        QLMUserPreferences& group);
    ~QLMMainWindowGroupeAffectationsParCategoriesDisplay() override;
};

class QLMMainWindowGroupeAffectationsParAffairesDisplay
    : public QLMMainWindowGroupeSuiviCroiseDisplay_T<QLMUserAffectationsAffairesSuiviCroise> {
public:
    // The allocations list under the bar, the deals list.
    static constexpr Leads kLeads{3071, 3000};

    QLMMainWindowGroupeAffectationsParAffairesDisplay(QLMMainWindow& window, int16_t itemId, int16_t displayId,
                                                      CPPane& container, QLMMainWindowGroup& face,
                                                      QLMUserPreferences& group);
    ~QLMMainWindowGroupeAffectationsParAffairesDisplay() override;
};

class QLMMainWindowGroupeAffectationsParTiersDisplay
    : public QLMMainWindowGroupeSuiviCroiseDisplay_T<QLMUserAffectationsTiersSuiviCroise> {
public:
    // The allocations list under the bar, the third parties list.
    static constexpr Leads kLeads{3071, 3051};

    QLMMainWindowGroupeAffectationsParTiersDisplay(QLMMainWindow& window, int16_t itemId, int16_t displayId,
                                                   CPPane& container, QLMMainWindowGroup& face,
                                                   QLMUserPreferences& group);
    ~QLMMainWindowGroupeAffectationsParTiersDisplay() override;
};

void QLMRegisterGroupeAffectationsDisplays(QLMDisplayMakers& makers);
