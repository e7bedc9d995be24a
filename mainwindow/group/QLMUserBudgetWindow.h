// The group's budget in a window of its own, as the group's opener of
// 'eBud' shows it: over the table, the note pop-up ("Afficher la note",
// "Supprimer la note" for the selected cell), the formula bar's "Fonctions",
// "Valider" and "Annuler" with its field, and the currency pop-up; the
// table's cells open their operations. Closing the window, or the group,
// ends the whole.
#pragma once

#include "analyses/QLMUserBudget.h"
#include "group/QLMUserBudgetHost.h"

#include <memory>

class CPImagePullDownButton;
class CPViewToolbarView;
class QLMContainer;
class QLMDevisesPopUpButton;
class QLMTableModule;
class QLMTableView;

class QLMUserBudgetWindow : public QLMUserBudget {
public:
    QLMUserBudgetWindow(QLMUserPreferences& group, QLMContainer* application);
    ~QLMUserBudgetWindow() override;

    // In a window the module makes and owns, titled "^1 (Budget)".
    void OpenOwnWindow();
    CPMenuButton* GetCurrencyMenu() override;
    CPMenuButton* GetNoteMenu() override;
    CPViewToolbarView* GetStrip() const { return fStrip.get(); }

private:
    QLMContainer* fApplication;
    std::unique_ptr<QLMTableModule> fHost;
    std::unique_ptr<CPViewToolbarView> fStrip;
    CPImagePullDownButton* fNotes = nullptr;      // the strip's
    QLMDevisesPopUpButton* fCurrency = nullptr;   // the strip's
    std::unique_ptr<QLMTableView> fView;
};

// What the entry installs: the budget in its window, under the application,
// registered as the group's.
class QLMUserBudgetWindows : public QLMUserBudgetHost {
public:
    QLMUserModule* OpenBudget(QLMUserPreferences& group) override;
};
