/*
 * Fills the caller's table of display makers by handing the same table to one display family after
 * another. No display is built here: the registration methods of the deals, budget and VAT
 * displays pair a class with a name string, and the constructors ask for a window, an item id, a
 * display id and a container that only a later showing can supply. Some calls are a class's own
 * static Register, others a free function, and either form may add one name or several. The number
 * of calls therefore says nothing about the number of displays.
 */
#include "mainwindow/group/QLMGroupeDisplays.h"

#include "mainwindow/group/QLMMainWindowGroupeAffairesParMoisDisplay.h"
#include "mainwindow/group/QLMMainWindowGroupeAffectationsParMoisDisplay.h"
#include "mainwindow/group/QLMMainWindowGroupeBudgetDisplay.h"
#include "mainwindow/group/QLMMainWindowGroupeCalculTVADisplay.h"
#include "mainwindow/group/QLMMainWindowGroupeComptaReportDisplay.h"
#include "mainwindow/group/QLMMainWindowGroupeCompteTiersDisplay.h"
#include "mainwindow/group/QLMMainWindowGroupeDeclarationsTVADisplay.h"
#include "mainwindow/group/QLMMainWindowGroupeDetailDisplay.h"
#include "mainwindow/group/QLMMainWindowGroupeEcheancierDisplay.h"
#include "mainwindow/group/QLMMainWindowGroupeEncoursDisplay.h"
#include "mainwindow/group/QLMMainWindowGroupeFacturesDisplay.h"
#include "mainwindow/group/QLMMainWindowGroupeFiltresDisplay.h"
#include "mainwindow/group/QLMMainWindowGroupeHonorairesDisplay.h"
#include "mainwindow/group/QLMMainWindowGroupeImmobilisationsDisplay.h"
#include "mainwindow/group/QLMMainWindowGroupeJustificationTVADisplay.h"
#include "mainwindow/group/QLMMainWindowGroupeListeDisplay.h"
#include "mainwindow/group/QLMMainWindowGroupePlanComptableDisplay.h"
#include "mainwindow/group/QLMMainWindowGroupePortefeuilleDisplay.h"
#include "mainwindow/group/QLMMainWindowGroupePrefsDisplay.h"
#include "mainwindow/group/QLMMainWindowGroupeRecettesParMoisDisplay.h"
#include "mainwindow/group/QLMMainWindowGroupeRecordsDisplay.h"
#include "mainwindow/group/QLMMainWindowGroupeResultatParMoisDisplay.h"
#include "mainwindow/group/QLMMainWindowGroupeRudavarDisplay.h"
#include "mainwindow/group/QLMMainWindowGroupeTiersParMoisDisplay.h"
#include "mainwindow/group/QLMMainWindowGroupeTotauxDisplay.h"
#include "mainwindow/group/QLMMainWindowGroupeVentesParArticlesDisplay.h"
#include "mainwindow/group/QLMMainWindowUpdateDevisesDisplay.h"
#include "mainwindow/group/QLMMainWindowUserTresoDisplay.h"

// Keeps nothing itself: the table belongs to the caller and is only passed on by reference. A new
// display class needs its own registration, reached from one of these calls, or its name will not
// enter the table through this function.
void QLMRegisterGroupeDisplays(QLMDisplayMakers& makers)
{
    // The group's settings lists and its accounts list.
    QLMRegisterGroupeListeDisplays(makers);
    QLMMainWindowGroupeRudavarDisplay::Register(makers);
    QLMMainWindowUserTresoDisplay::Register(makers);
    QLMMainWindowGroupePortefeuilleDisplay::Register(makers);
    QLMMainWindowGroupeResultatParMoisDisplay::Register(makers);
    QLMRegisterGroupeTiersParMoisDisplays(makers);
    // Adds four names in one call: the allocations by month, by categories, by deals and by third
    // parties.
    QLMRegisterGroupeAffectationsDisplays(makers);
    // Named after the table by month, yet this Register also adds the deals' cross tables by
    // categories, allocations and third parties. Removing the line would lose four displays, not
    // one.
    QLMMainWindowGroupeAffairesParMoisDisplay::Register(makers);
    QLMRegisterGroupeFiltresDisplay(makers);
    // Adds a single name, the budget's.
    QLMRegisterGroupeBudgetDisplay(makers);
    QLMRegisterGroupeRecettesDepensesDisplays(makers);
    QLMMainWindowGroupeEcheancierDisplay::Register(makers);
    // The quotes, delivery notes and invoices; the sales by article and by client.
    QLMMainWindowGroupeFacturesDisplay::Register(makers);
    QLMRegisterGroupeVentesDisplays(makers);
    // The detail and find lists.
    QLMRegisterGroupeDetailDisplays(makers);
    // The currency rate update.
    QLMMainWindowUpdateDevisesDisplay::Register(makers);
    // The categories, allocations and budget items with their operations; the outstanding amounts.
    QLMRegisterGroupeRecordsDisplays(makers);
    QLMRegisterGroupeEncoursDisplays(makers);
    QLMRegisterGroupePrefsDisplay(makers);
    // The closing's accounting reports; the VAT family; fixed assets, fees, chart of accounts, totals.
    QLMRegisterGroupeComptaReportDisplays(makers);
    // This display reaches the justification and the declarations by display number through the
    // main window, not through their classes, so the three registrations need not stand together.
    QLMMainWindowGroupeCalculTVADisplay::Register(makers);
    QLMMainWindowGroupeImmobilisationsDisplay::Register(makers);
    QLMMainWindowGroupeHonorairesDisplay::Register(makers);
    QLMMainWindowGroupePlanComptableDisplay::Register(makers);
    QLMRegisterGroupeTotauxDisplays(makers);
    QLMMainWindowGroupeJustificationTVADisplay::Register(makers);
    QLMMainWindowGroupeDeclarationsTVADisplay::Register(makers);
    // The clients' and suppliers' account statements.
    QLMMainWindowGroupeCompteClientDisplay::Register(makers);
    QLMMainWindowGroupeCompteFournisseurDisplay::Register(makers);
}
