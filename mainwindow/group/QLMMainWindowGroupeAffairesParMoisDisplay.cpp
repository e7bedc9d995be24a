/*
 * Sets up the table of deals by month on the shared table display and registers it together with
 * the family's three cross tables. The constructor gives the menus and builds the sub views, and
 * the row command leaves for the deals list through the main window. The cross tables are complete
 * in the header, so only their registration appears here.
 */
#include "mainwindow/group/QLMMainWindowGroupeAffairesParMoisDisplay.h"

#include "app/QLMMainWindow.h"

QLMMainWindowGroupeAffairesParMoisDisplay::QLMMainWindowGroupeAffairesParMoisDisplay(
    QLMMainWindow& window, int16_t itemId, int16_t displayId, CPPane& container, QLMMainWindowGroup& face,
    QLMUserPreferences& group)
    : QLMMainWindowGroupeTableWithSubViewDisplay_T<QLMGroupeAffairesModel>(window, itemId, displayId, container,
                                                                           face, group, true)
{
    // The Edit menu's id comes first, the table's own second: 5801, then 5800. Both have the same
    // type, so a swap would still compile.
    SetOwnMenus(kEditMenu, kSuiviMenu);
    BuildSubViews();
}

// Leaves the window here, while the object is still whole; in a base destructor this class's
// overrides could no longer be reached.
QLMMainWindowGroupeAffairesParMoisDisplay::~QLMMainWindowGroupeAffairesParMoisDisplay() { LeaveMainWindow(); }

void QLMMainWindowGroupeAffairesParMoisDisplay::EditRowResources()
{
    GetMainWindow().PostShowRequest(0, kAffairesDisplay, false);
}

void QLMMainWindowGroupeAffairesParMoisDisplay::Register(QLMDisplayMakers& makers)
{
    // The compiler does not compare the string with the type, so a copied line needs both changed.
    QLMRegisterGroupeDisplay<QLMMainWindowGroupeAffairesParMoisDisplay>(makers,
                                                                        "QLMMainWindowGroupeAffairesParMoisDisplay");
    QLMRegisterGroupeDisplay<QLMMainWindowGroupeAffairesParCategoriesDisplay>(
        makers, "QLMMainWindowGroupeAffairesParCategoriesDisplay");
    QLMRegisterGroupeDisplay<QLMMainWindowGroupeAffairesParAffectationsDisplay>(
        makers, "QLMMainWindowGroupeAffairesParAffectationsDisplay");
    QLMRegisterGroupeDisplay<QLMMainWindowGroupeAffairesParTiersDisplay>(makers,
                                                                         "QLMMainWindowGroupeAffairesParTiersDisplay");
}
