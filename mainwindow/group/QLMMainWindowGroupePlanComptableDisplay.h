// Displays 3130 and 3131, "Plan comptable": the group's chart of accounts
// under the closing family's bar, without lower pane (a cell opens its
// record, a detail beeps). Its strip holds "Numérotation automatique" and
// the fitting button, never disabled; while shown "Édition" comes from 5901
// and the menu "Plan comptable" (5900) stands before menu 3.
#pragma once

#include "business/analysis/QLMUserPlan.h"
#include "mainwindow/group/QLMMainWindowGroupeTableDisplay.h"

class QLMDisplayMakers;

// The chart of accounts, without currency.
class QLMGroupePlanModel : public QLMGroupeUnperiodedModel_T<QLMUserPlan> {
public:
    using QLMGroupeUnperiodedModel_T::QLMGroupeUnperiodedModel_T;
    virtual CPMenuButton* GetCurrencyPopUpButton() { return nullptr; }
};

class QLMMainWindowGroupePlanComptableDisplay : public QLMMainWindowGroupeTableDisplay_T<QLMGroupePlanModel> {
public:
    static constexpr int16_t kPlanMenu = 5900;
    static constexpr int16_t kEditMenu = 5901;

    QLMMainWindowGroupePlanComptableDisplay(QLMMainWindow& window, int16_t itemId, int16_t displayId,
                                            CPPane& container, QLMMainWindowGroup& face, QLMUserPreferences& group);
    ~QLMMainWindowGroupePlanComptableDisplay() override;

    static void Register(QLMDisplayMakers& makers);

    void BuildToolbar(CPViewToolbarView& strip) override;
};
