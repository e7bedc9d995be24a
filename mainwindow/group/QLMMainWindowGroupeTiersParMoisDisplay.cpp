/*
 * Registers the four instantiations of the by-month template, one for each type of third party,
 * with the display makers.
 */
#include "mainwindow/group/QLMMainWindowGroupeTiersParMoisDisplay.h"

#include "app/QLMMainWindow.h"

void QLMRegisterGroupeTiersParMoisDisplays(QLMDisplayMakers& makers)
{
    QLMRegisterGroupeDisplay<QLMMainWindowGroupeClientsParMoisDisplay>(makers,
                                                                       "QLMMainWindowGroupeClientsParMoisDisplay");
    QLMRegisterGroupeDisplay<QLMMainWindowGroupeFournisseursParMoisDisplay>(
        makers, "QLMMainWindowGroupeFournisseursParMoisDisplay");
    QLMRegisterGroupeDisplay<QLMMainWindowGroupeEmployesParMoisDisplay>(makers,
                                                                        "QLMMainWindowGroupeEmployesParMoisDisplay");
    // The template's kList falls back to 3058 for a type other than the three above, so a further
    // type needs its own case there.
    QLMRegisterGroupeDisplay<QLMMainWindowGroupeAutresTiersParMoisDisplay>(
        makers, "QLMMainWindowGroupeAutresTiersParMoisDisplay");
}
