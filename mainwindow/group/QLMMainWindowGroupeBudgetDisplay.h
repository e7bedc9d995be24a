// The group's budget in the main window (1207, "Groupe" > "Résultat" >
// "Budget"): the copy, note and period strip, the formula bar below it with
// "Fonctions", "Valider", "Annuler" and the formula field, the budget table
// and the lower pane of a table display, its divider at one third at first.
// "Budget" (5500) goes after "Groupe" and "Édition" is refilled from 5501;
// "Postes budgétaires…" shows the budget items list (1905) in the same window.
#pragma once

#include "analyses/QLMUserBudget.h"
#include "mainwindow/group/QLMMainWindowGroupeTableWithSubViewDisplay.h"

#include <memory>

class QLMDisplayMakers;

// The group's budget under the names the table displays ask of their model.
class QLMGroupeBudgetModel : public QLMUserBudget {
public:
    QLMGroupeBudgetModel(QLMUserPreferences& group, bool shown) : QLMUserBudget(group, shown) {}

    void OpenView(CPWindow* window) { OpenBudgetWindow(window); }
    CPMenuButton* GetCurrencyMenu() final { return GetCurrencyPopUpButton(); }
    virtual CPMenuButton* GetCurrencyPopUpButton() = 0;
};

class QLMMainWindowGroupeBudgetDisplay : public QLMMainWindowGroupeTableWithSubViewDisplay_T<QLMGroupeBudgetModel> {
    using Base = QLMMainWindowGroupeTableWithSubViewDisplay_T<QLMGroupeBudgetModel>;

public:
    static constexpr int16_t kMenu = 5500;
    static constexpr int16_t kEditMenu = 5501;
    static constexpr int16_t kBudgetItemsDisplay = 1905;
    static constexpr int32_t kFormulaStripPane = 22;
    static constexpr int32_t kFormulaFieldPane = 4;

    QLMMainWindowGroupeBudgetDisplay(QLMMainWindow& window, int16_t itemId, int16_t displayId, CPPane& container,
                                     QLMMainWindowGroup& face, QLMUserPreferences& group);
    ~QLMMainWindowGroupeBudgetDisplay() override;

    void BuildToolbar(CPViewToolbarView& strip) override;
    // Once the budget has an action, the Edit menu's undo is its own, before the lower pane's.
    bool GetCommandStatus(CPCommandID command, bool& enabled, bool& marked) override;
    bool ExecuteCommand(CPCommandID command) override;
    // Shown at the next idle tick, after the command returned.
    void ShowBudgetItems() override;
    bool AskFormula(std::string& formula) override;

    CPViewToolbarView* GetFormulaStrip() const { return fFormulaStrip.get(); }

private:
    std::unique_ptr<CPViewToolbarView> fFormulaStrip;
};

void QLMRegisterGroupeBudgetDisplay(QLMDisplayMakers& makers);
