/*
 * Builds the monthly receipts and expenses tables through one shared class, whose twins differ
 * only in the category kind and in the list that "Catégories" leads to.
 */
#include "mainwindow/group/QLMMainWindowGroupeRecettesParMoisDisplay.h"

#include "app/QLMMainWindow.h"
#include "mainwindow/group/QLMMainWindowGroupeRecettesParAffectationsDisplay.h"

QLMMainWindowGroupeSubBilanParMoisDisplay::QLMMainWindowGroupeSubBilanParMoisDisplay(
    QLMMainWindow& window, int16_t itemId, int16_t displayId, CPPane& container, QLMMainWindowGroup& face,
    QLMUserPreferences& group, uint8_t kind, int16_t categoriesDisplay)
    : QLMMainWindowGroupeTableWithSubViewDisplay_T<QLMGroupeSubBilanModel>(window, itemId, displayId, container, face,
                                                                           group, kind),
      fCategoriesDisplay(categoriesDisplay)
{
    // Done in this constructor's body, once the base and its balance model exist; the layout key
    // is the balance module's, not one per twin.
    SetOwnMenus(kEditMenu, kSuiviMenu);
    BuildSubViews(QLMUserBilan::kModuleId);
}

QLMMainWindowGroupeSubBilanParMoisDisplay::~QLMMainWindowGroupeSubBilanParMoisDisplay() { LeaveMainWindow(); }

void QLMMainWindowGroupeSubBilanParMoisDisplay::EditRowResources()
{
    // Only a request is posted, so this display is not replaced while its own command is still
    // running. Receipts ask for 3081, expenses for 3091.
    GetMainWindow().PostShowRequest(0, fCategoriesDisplay, false);
}

void QLMRegisterGroupeRecettesDepensesDisplays(QLMDisplayMakers& makers)
{
    QLMRegisterGroupeDisplay<QLMMainWindowGroupeRecettesParMoisDisplay>(makers,
                                                                        "QLMMainWindowGroupeRecettesParMoisDisplay");
    QLMRegisterGroupeDisplay<QLMMainWindowGroupeDepensesParMoisDisplay>(makers,
                                                                        "QLMMainWindowGroupeDepensesParMoisDisplay");
    // The cross tables have their own function, chained here so that one call registers both
    // families.
    QLMRegisterGroupeCrossTableDisplays(makers);
}
