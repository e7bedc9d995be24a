// The deals family's tables under its bar: the deals by month (displays 3060
// and 3062, "Affaires par mois"), whose "Affaires…" (4110) leads to the deals
// list (3000), and the deals against the categories (3063), the allocations
// (3064) and the third parties (3065, no segment of its own), whose records'
// commands keep the model's own way to the settings. The four modules have
// the id 1023: they share one layout record.
#pragma once

#include "business/analysis/QLMUserAffaires.h"
#include "business/analysis/QLMUserSuiviCroiseTables.h"
#include "mainwindow/group/QLMMainWindowGroupeSuiviCroiseDisplay.h"

class QLMDisplayMakers;

class QLMGroupeAffairesModel : public QLMGroupeRecordsTableModel_T<QLMUserAffaires> {
public:
    using QLMGroupeRecordsTableModel_T::QLMGroupeRecordsTableModel_T;
};

class QLMMainWindowGroupeAffairesParMoisDisplay
    : public QLMMainWindowGroupeTableWithSubViewDisplay_T<QLMGroupeAffairesModel> {
public:
    static constexpr int16_t kSuiviMenu = 5800;
    static constexpr int16_t kEditMenu = 5801;
    static constexpr int16_t kAffairesDisplay = 3000;

    QLMMainWindowGroupeAffairesParMoisDisplay(QLMMainWindow& window, int16_t itemId, int16_t displayId,
                                              CPPane& container, QLMMainWindowGroup& face, QLMUserPreferences& group);
    ~QLMMainWindowGroupeAffairesParMoisDisplay() override;

    // The four tables of the family.
    static void Register(QLMDisplayMakers& makers);

    // Shown at the next idle tick, after the command returned.
    void EditRowResources() override;
};

// A deals cross table: the rows' and columns' commands open the settings.
template <class Table>
class QLMMainWindowGroupeAffairesSuiviCroiseDisplay_T : public QLMMainWindowGroupeSuiviCroiseDisplay_T<Table> {
    using Base = QLMMainWindowGroupeSuiviCroiseDisplay_T<Table>;
    using Model = QLMGroupeSuiviCroiseModel_T<Table>;

public:
    QLMMainWindowGroupeAffairesSuiviCroiseDisplay_T(QLMMainWindow& window, int16_t itemId, int16_t displayId,
                                                    CPPane& container, QLMMainWindowGroup& face,
                                                    QLMUserPreferences& group)
        : Base(window, itemId, displayId, container, face, group, typename Base::Leads{0, 0},
               Base::kTableLayoutKey)
    {
    }
    ~QLMMainWindowGroupeAffairesSuiviCroiseDisplay_T() override { this->LeaveMainWindow(); }

    void EditRowResources() override { Model::EditRowResources(); }
    void EditColumnResources() override { Model::EditColumnResources(); }
};

class QLMMainWindowGroupeAffairesParCategoriesDisplay
    : public QLMMainWindowGroupeAffairesSuiviCroiseDisplay_T<QLMUserAffairesCategoriesSuiviCroise> {
public:
    using QLMMainWindowGroupeAffairesSuiviCroiseDisplay_T::QLMMainWindowGroupeAffairesSuiviCroiseDisplay_T;
};

class QLMMainWindowGroupeAffairesParAffectationsDisplay
    : public QLMMainWindowGroupeAffairesSuiviCroiseDisplay_T<QLMUserAffairesAffectationsSuiviCroise> {
public:
    using QLMMainWindowGroupeAffairesSuiviCroiseDisplay_T::QLMMainWindowGroupeAffairesSuiviCroiseDisplay_T;
};

class QLMMainWindowGroupeAffairesParTiersDisplay
    : public QLMMainWindowGroupeAffairesSuiviCroiseDisplay_T<QLMUserAffairesTiersSuiviCroise> {
public:
    using QLMMainWindowGroupeAffairesSuiviCroiseDisplay_T::QLMMainWindowGroupeAffairesSuiviCroiseDisplay_T;
};
