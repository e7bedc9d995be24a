#include "mainwindow/group/QLMMainWindowGroupeTiersParMoisDisplay.h"

#include "app/QLMMainWindow.h"

void QLMRegisterGroupeTiersParMoisDisplays(QLMDisplayMakers& makers)
{
    QLMRegisterGroupeDisplay<QLMMainWindowGroupeClientsParMoisDisplay>(makers,
                                                                       "QLMMainWindowGroupeClientsParMoisDisplay");
    QLMRegisterGroupeDisplay<QLMMainWindowGroupeFournisseursParMoisDisplay>(
        makers, "QLMMainWindowGroupeFournisseursParMoisDisplay");
    QLMRegisterGroupeDisplay<QLMMainWindowGroupeAutresTiersParMoisDisplay>(
        makers, "QLMMainWindowGroupeAutresTiersParMoisDisplay");
}
