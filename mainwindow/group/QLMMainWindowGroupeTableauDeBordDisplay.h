// The group's dashboard (display 3107, "Tableau de bord" of the result
// family's bar): the dashboard module as a table display with a lower pane,
// the standard strip and the result's menus ("Suivi" 5100, "Édition" from
// 5101). Its lines selector shows the mode when the strip is built ("N",
// "N/N-1", "N/N-2"; none for the amounts and counts). "Détail de la
// cellule" on a sales figure shows the sales documents (3012) at the next
// idle tick with that figure's documents and month; below the table a sales
// figure shows nothing.
#pragma once

#include "business/analysis/QLMUserTdB.h"
#include "mainwindow/group/QLMMainWindowGroupeTableWithSubViewDisplay.h"

class QLMDisplayMakers;

// The dashboard under the names the table displays ask of their model.
class QLMGroupeTdBModel : public QLMUserTdB {
public:
    QLMGroupeTdBModel(QLMUserPreferences& group, bool shown) : QLMUserTdB(group, shown) {}

    CPMenuButton* GetCurrencyMenu() final { return GetCurrencyPopUpButton(); }
    virtual CPMenuButton* GetCurrencyPopUpButton() = 0;
    // The strip's lines segment of the mode: its own four modes are not the selector's five.
    int16_t GetLineMode() const;
};

class QLMMainWindowGroupeTableauDeBordDisplay : public QLMMainWindowGroupeTableWithSubViewDisplay_T<QLMGroupeTdBModel> {
public:
    static constexpr int16_t kSuiviMenu = 5100;
    static constexpr int16_t kEditMenu = 5101;

    QLMMainWindowGroupeTableauDeBordDisplay(QLMMainWindow& window, int16_t itemId, int16_t displayId,
                                            CPPane& container, QLMMainWindowGroup& face, QLMUserPreferences& group);
    ~QLMMainWindowGroupeTableauDeBordDisplay() override;

    static void Register(QLMDisplayMakers& makers);

    // Shown at the next idle tick, after the command returned.
    void OpenSalesDocuments(const QLMFacturesQuickFilter& documents) override;
};
