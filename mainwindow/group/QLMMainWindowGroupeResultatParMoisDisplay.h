// The group's result by month (displays 3100 and 3102, "Résultat par mois"):
// the group's balance over all its categories by month, under the result
// family's bar, with the standard toolbar and the lower pane of a table
// display. The lines selector follows every change of the lines mode;
// "Catégories" (4110) leads to the family's categories display (3101).
// The result by allocation (3103, "Par affectations") is the cross table of
// every category by allocation, its table layout under 1034 and its layout
// record under its module's id (1051); its selector follows the lines mode too.
// The result by deal (3104, "Par affaires") is the same over the deals, its
// table layout under 1023.
#pragma once

#include "analyses/QLMUserBilan.h"
#include "business/analysis/QLMUserSuiviCroiseTables.h"
#include "mainwindow/group/QLMMainWindowGroupeSuiviCroiseDisplay.h"

class QLMDisplayMakers;

// The group's balance under the names the table displays ask of their model.
class QLMGroupeBilanModel : public QLMUserBilan {
public:
    // All categories, receipts and expenses; shown: the group's balance of its kind.
    QLMGroupeBilanModel(QLMUserPreferences& group, bool shown);

    void OpenView(CPWindow* window) { OpenBilanWindow(window); }
    CPMenuButton* GetCurrencyMenu() final { return GetCurrencyPopUpButton(); }
    void ShowCategories() final { EditRowResources(); }
    virtual CPMenuButton* GetCurrencyPopUpButton() = 0;
    // The command that edits the rows' records: the group's settings unless a display leads elsewhere.
    virtual void EditRowResources() { QLMUserBilan::ShowCategories(); }
};

class QLMMainWindowGroupeResultatParMoisDisplay
    : public QLMMainWindowGroupeTableWithSubViewDisplay_T<QLMGroupeBilanModel> {
public:
    static constexpr int16_t kSuiviMenu = 5100;
    static constexpr int16_t kEditMenu = 5101;
    static constexpr int16_t kCategoriesDisplay = 3101;

    QLMMainWindowGroupeResultatParMoisDisplay(QLMMainWindow& window, int16_t itemId, int16_t displayId,
                                              CPPane& container, QLMMainWindowGroup& face, QLMUserPreferences& group);
    ~QLMMainWindowGroupeResultatParMoisDisplay() override;

    // The result family's tables: by month, by allocation, by deal, the dashboard.
    static void Register(QLMDisplayMakers& makers);

    void LinesModeChanged() override { SelectLinesMode(GetLineMode()); }
    // Shown at the next idle tick, after the command returned.
    void EditRowResources() override;
};

// The rows lead to the family's categories display (3101), the columns to the
// allocations list alone (1904) or the deals list (3000).
class QLMMainWindowGroupeResultatParAffectationsDisplay
    : public QLMMainWindowGroupeLeadingSuiviCroiseDisplay_T<QLMUserCategoriesAffectationsSuiviCroise, 3101, 1904,
                                                            1034> {
public:
    using QLMMainWindowGroupeLeadingSuiviCroiseDisplay_T::QLMMainWindowGroupeLeadingSuiviCroiseDisplay_T;

    void LinesModeChanged() override { SelectLinesMode(GetLineMode()); }
};

class QLMMainWindowGroupeResultatParAffairesDisplay
    : public QLMMainWindowGroupeLeadingSuiviCroiseDisplay_T<QLMUserCategoriesAffairesSuiviCroise, 3101, 3000, 1023> {
public:
    using QLMMainWindowGroupeLeadingSuiviCroiseDisplay_T::QLMMainWindowGroupeLeadingSuiviCroiseDisplay_T;

    void LinesModeChanged() override { SelectLinesMode(GetLineMode()); }
};
