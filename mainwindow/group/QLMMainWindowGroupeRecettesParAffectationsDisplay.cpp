/*
 * Ties the six receipt and expense cross-table classes to their names in the display makers; the
 * classes themselves are complete in the header.
 */
#include "mainwindow/group/QLMMainWindowGroupeRecettesParAffectationsDisplay.h"

#include "app/QLMMainWindow.h"

// Called from QLMRegisterGroupeRecettesDepensesDisplays, so registering the two families there
// covers these too. A new cross table needs its own entry here, under its own class name.
void QLMRegisterGroupeCrossTableDisplays(QLMDisplayMakers& makers)
{
    QLMRegisterGroupeDisplay<QLMMainWindowGroupeRecettesParAffectationsDisplay>(
        makers, "QLMMainWindowGroupeRecettesParAffectationsDisplay");
    QLMRegisterGroupeDisplay<QLMMainWindowGroupeRecettesParAffairesDisplay>(
        makers, "QLMMainWindowGroupeRecettesParAffairesDisplay");
    QLMRegisterGroupeDisplay<QLMMainWindowGroupeRecettesParClientsDisplay>(
        makers, "QLMMainWindowGroupeRecettesParClientsDisplay");
    QLMRegisterGroupeDisplay<QLMMainWindowGroupeDepensesParAffectationsDisplay>(
        makers, "QLMMainWindowGroupeDepensesParAffectationsDisplay");
    QLMRegisterGroupeDisplay<QLMMainWindowGroupeDepensesParAffairesDisplay>(
        makers, "QLMMainWindowGroupeDepensesParAffairesDisplay");
    QLMRegisterGroupeDisplay<QLMMainWindowGroupeDepensesParFournisseursDisplay>(
        makers, "QLMMainWindowGroupeDepensesParFournisseursDisplay");
}
