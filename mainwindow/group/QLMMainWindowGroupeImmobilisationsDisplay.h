// Displays 3138 and 3139, "Immobilisations": the group's fixed assets table
// under the further extras' bar, without lower pane (a cell's detail beeps).
// Its strip holds add, delete and edit, the currency pop-up and the fitting
// button; while shown "Édition" comes from 6401 and the menu
// "Immobilisations" (6400) stands before menu 3.
#pragma once

#include "business/analysis/QLMUserImmos.h"
#include "mainwindow/group/QLMMainWindowGroupeTableDisplay.h"

class QLMDevisesPopUpButton;
class QLMDisplayMakers;

// The group's fixed assets, their currency pop-up the strip's.
class QLMGroupeImmosModel : public QLMGroupeUnperiodedModel_T<QLMUserImmos> {
public:
    explicit QLMGroupeImmosModel(QLMUserPreferences& group) : QLMGroupeUnperiodedModel_T(group, true) {}

    virtual CPMenuButton* GetCurrencyPopUpButton() = 0;
    CPMenuButton* GetCurrencyPopUp() final { return GetCurrencyPopUpButton(); }
};

class QLMMainWindowGroupeImmobilisationsDisplay : public QLMMainWindowGroupeTableDisplay_T<QLMGroupeImmosModel> {
public:
    static constexpr int16_t kImmosMenu = 6400;
    static constexpr int16_t kEditMenu = 6401;

    QLMMainWindowGroupeImmobilisationsDisplay(QLMMainWindow& window, int16_t itemId, int16_t displayId,
                                              CPPane& container, QLMMainWindowGroup& face,
                                              QLMUserPreferences& group);
    ~QLMMainWindowGroupeImmobilisationsDisplay() override;

    static void Register(QLMDisplayMakers& makers);

    void BuildToolbar(CPViewToolbarView& strip) override;
    CPMenuButton* GetCurrencyPopUpButton() override;
    void RefreshCurrency() override;

private:
    QLMDevisesPopUpButton* fCurrency = nullptr; // the strip's
};
