/*
 * Puts the group's balance model into a table display and registers the displays of the result
 * family. The constructor names the menus and then builds the sub-views, while a request for the
 * categories goes from the model through a virtual hook to the main window.
 */
#include "mainwindow/group/QLMMainWindowGroupeResultatParMoisDisplay.h"

#include "app/QLMMainWindow.h"
#include "mainwindow/group/QLMMainWindowGroupeTableauDeBordDisplay.h"

QLMGroupeBilanModel::QLMGroupeBilanModel(QLMUserPreferences& group, bool shown)
    : QLMUserBilan(group, kResult, group.GetCategoriesSet(), shown)
{
}

QLMMainWindowGroupeResultatParMoisDisplay::QLMMainWindowGroupeResultatParMoisDisplay(
    QLMMainWindow& window, int16_t itemId, int16_t displayId, CPPane& container, QLMMainWindowGroup& face,
    QLMUserPreferences& group)
    : QLMMainWindowGroupeTableWithSubViewDisplay_T<QLMGroupeBilanModel>(window, itemId, displayId, container, face,
                                                                        group, true)
{
    SetOwnMenus(kEditMenu, kSuiviMenu);
    // Runs once the model and display bases are complete, so virtual calls made from it reach this
    // class's overrides.
    BuildSubViews(QLMUserBilan::kModuleId);
}

// Leaves while the model and this class's overrides still exist; the base destructors run only
// afterwards.
QLMMainWindowGroupeResultatParMoisDisplay::~QLMMainWindowGroupeResultatParMoisDisplay() { LeaveMainWindow(); }

void QLMMainWindowGroupeResultatParMoisDisplay::Register(QLMDisplayMakers& makers)
{
    QLMRegisterGroupeDisplay<QLMMainWindowGroupeResultatParMoisDisplay>(makers,
                                                                        "QLMMainWindowGroupeResultatParMoisDisplay");
    QLMRegisterGroupeDisplay<QLMMainWindowGroupeResultatParAffectationsDisplay>(
        makers, "QLMMainWindowGroupeResultatParAffectationsDisplay");
    QLMRegisterGroupeDisplay<QLMMainWindowGroupeResultatParAffairesDisplay>(
        makers, "QLMMainWindowGroupeResultatParAffairesDisplay");
    QLMMainWindowGroupeTableauDeBordDisplay::Register(makers);
}

// ShowCategories() is final in the model and forwards here, so this override replaces the call to
// QLMUserBilan::ShowCategories().
void QLMMainWindowGroupeResultatParMoisDisplay::EditRowResources()
{
    GetMainWindow().PostShowRequest(0, kCategoriesDisplay, false);
}
