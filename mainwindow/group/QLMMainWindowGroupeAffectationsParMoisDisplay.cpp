/*
 * Sets up the table of allocations by month, with its menus and sub views, and registers the
 * allocations family. Its row command asks the main window for the allocations list by number, so
 * the list's class is not needed here. The cross tables have no code in this file beyond their
 * registration.
 */
#include "mainwindow/group/QLMMainWindowGroupeAffectationsParMoisDisplay.h"

#include "app/QLMMainWindow.h"

QLMMainWindowGroupeAffectationsParMoisDisplay::QLMMainWindowGroupeAffectationsParMoisDisplay(
    QLMMainWindow& window, int16_t itemId, int16_t displayId, CPPane& container, QLMMainWindowGroup& face,
    QLMUserPreferences& group)
    : QLMMainWindowGroupeTableWithSubViewDisplay_T<QLMGroupeAffectationsModel>(window, itemId, displayId, container,
                                                                               face, group, true)
{
    // Edit menu first, own menu second, here 6501 and 6500.
    SetOwnMenus(kEditMenu, kSuiviMenu);
    BuildSubViews();
}

QLMMainWindowGroupeAffectationsParMoisDisplay::~QLMMainWindowGroupeAffectationsParMoisDisplay() { LeaveMainWindow(); }

void QLMMainWindowGroupeAffectationsParMoisDisplay::EditRowResources()
{
    // Only posts the request, so this display is still in place when the command returns.
    GetMainWindow().PostShowRequest(0, kAffectationsDisplay, false);
}

void QLMRegisterGroupeAffectationsDisplays(QLMDisplayMakers& makers)
{
    QLMRegisterGroupeDisplay<QLMMainWindowGroupeAffectationsParMoisDisplay>(
        makers, "QLMMainWindowGroupeAffectationsParMoisDisplay");
    // This class and the two below inherit their constructors and take their target lists as
    // template arguments.
    QLMRegisterGroupeDisplay<QLMMainWindowGroupeAffectationsParCategoriesDisplay>(
        makers, "QLMMainWindowGroupeAffectationsParCategoriesDisplay");
    QLMRegisterGroupeDisplay<QLMMainWindowGroupeAffectationsParAffairesDisplay>(
        makers, "QLMMainWindowGroupeAffectationsParAffairesDisplay");
    QLMRegisterGroupeDisplay<QLMMainWindowGroupeAffectationsParTiersDisplay>(
        makers, "QLMMainWindowGroupeAffectationsParTiersDisplay");
}
