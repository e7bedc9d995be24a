// The receipts and the expenses by month (displays 3080/3082 and 3090/3092):
// the group's balance over its receipt (or expense) categories by month, under
// the family's bar, with the standard toolbar and the lower pane of a table
// display. Both models are the group balance module (1008): the two share
// their layout record and their table layout with the result by month.
// "Catégories" (4110) leads to the family's categories list (3081, 3091).
#pragma once

#include "analyses/QLMUserBilan.h"
#include "mainwindow/group/QLMMainWindowGroupeTableWithSubViewDisplay.h"

class QLMDisplayMakers;

// The balance of one kind of categories under the names the table displays ask of their model.
class QLMGroupeSubBilanModel : public QLMUserSubBilan {
public:
    QLMGroupeSubBilanModel(QLMUserPreferences& group, uint8_t kind) : QLMUserSubBilan(group, kind, true) {}

    void OpenView(CPWindow* window) { OpenBilanWindow(window); }
    CPMenuButton* GetCurrencyMenu() final { return GetCurrencyPopUpButton(); }
    void ShowCategories() final { EditRowResources(); }
    virtual CPMenuButton* GetCurrencyPopUpButton() = 0;
    virtual void EditRowResources() = 0;
    // The module's, not the categories subset's.
    CPBroadcaster* GetModuleBroadcaster() { return static_cast<QLMUserBilan*>(this); }
};

// What the twins share; each gives its kind of categories and its categories list.
class QLMMainWindowGroupeSubBilanParMoisDisplay
    : public QLMMainWindowGroupeTableWithSubViewDisplay_T<QLMGroupeSubBilanModel> {
public:
    static constexpr int16_t kSuiviMenu = 5100;
    static constexpr int16_t kEditMenu = 5101;

    QLMMainWindowGroupeSubBilanParMoisDisplay(QLMMainWindow& window, int16_t itemId, int16_t displayId,
                                              CPPane& container, QLMMainWindowGroup& face, QLMUserPreferences& group,
                                              uint8_t kind, int16_t categoriesDisplay);
    ~QLMMainWindowGroupeSubBilanParMoisDisplay() override;

    void LinesModeChanged() override { SelectLinesMode(GetLineMode()); }
    // The family's categories list in the same window, at the next idle tick.
    void EditRowResources() override;

private:
    int16_t fCategoriesDisplay;
};

class QLMMainWindowGroupeRecettesParMoisDisplay : public QLMMainWindowGroupeSubBilanParMoisDisplay {
public:
    static constexpr int16_t kCategoriesDisplay = 3081;

    QLMMainWindowGroupeRecettesParMoisDisplay(QLMMainWindow& window, int16_t itemId, int16_t displayId,
                                              CPPane& container, QLMMainWindowGroup& face, QLMUserPreferences& group)
        : QLMMainWindowGroupeSubBilanParMoisDisplay(window, itemId, displayId, container, face, group,
                                                    QLMUserBilan::kReceipts, kCategoriesDisplay)
    {
    }
};

class QLMMainWindowGroupeDepensesParMoisDisplay : public QLMMainWindowGroupeSubBilanParMoisDisplay {
public:
    static constexpr int16_t kCategoriesDisplay = 3091;

    QLMMainWindowGroupeDepensesParMoisDisplay(QLMMainWindow& window, int16_t itemId, int16_t displayId,
                                              CPPane& container, QLMMainWindowGroup& face, QLMUserPreferences& group)
        : QLMMainWindowGroupeSubBilanParMoisDisplay(window, itemId, displayId, container, face, group,
                                                    QLMUserBilan::kExpenses, kCategoriesDisplay)
    {
    }
};

// The receipts and expenses families: by month, the cross tables and the outstanding lists.
void QLMRegisterGroupeRecettesDepensesDisplays(QLMDisplayMakers& makers);
