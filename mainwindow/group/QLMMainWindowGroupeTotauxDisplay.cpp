/*
 * Binds two report displays to one shared template. Each constructor passes on the window, pane,
 * face and group it is given, and adds a title, the function that runs the parameters assistant
 * and the preferences setter for that report. The behaviour comes from the template, so the
 * registration function is the only other code here.
 */
#include "mainwindow/group/QLMMainWindowGroupeTotauxDisplay.h"

#include "business/reports/QLMReportAssistantForm.h"
#include "core/CPPString.h"
#include "mainwindow/group/QLMMainWindowGroupeDisplay.h"

// The setter goes in as a pointer to member, which names no object: it has to be called on a
// QLMUserPreferences. It must accept the parameter type named in the class's template arguments.
QLMMainWindowGroupeTotauxCategoriesDisplay::QLMMainWindowGroupeTotauxCategoriesDisplay(
    QLMMainWindow& window, int16_t itemId, int16_t displayId, CPPane& container, QLMMainWindowGroup& face,
    QLMUserPreferences& group)
    : QLMMainWindowGroupeAssistedReportDisplay_T(window, itemId, displayId, container, face, group,
                                                 CPPString("Totaux par catégories"), &QLMRunCategoriesReportAssistant,
                                                 &QLMUserPreferences::SetCategoriesReportInfos)
{
}

QLMMainWindowGroupeTotauxTiersDisplay::QLMMainWindowGroupeTotauxTiersDisplay(QLMMainWindow& window, int16_t itemId,
                                                                             int16_t displayId, CPPane& container,
                                                                             QLMMainWindowGroup& face,
                                                                             QLMUserPreferences& group)
    : QLMMainWindowGroupeAssistedReportDisplay_T(window, itemId, displayId, container, face, group,
                                                 CPPString("Totaux par tiers"), &QLMRunTiersReportAssistant,
                                                 &QLMUserPreferences::SetTiersReportInfos)
{
}

void QLMRegisterGroupeTotauxDisplays(QLMDisplayMakers& makers)
{
    // The text is the name this maker is registered under, so a lookup by name has to spell it
    // exactly like this.
    QLMRegisterGroupeDisplay<QLMMainWindowGroupeTotauxCategoriesDisplay>(makers,
                                                                         "QLMMainWindowGroupeTotauxCategoriesDisplay");
    QLMRegisterGroupeDisplay<QLMMainWindowGroupeTotauxTiersDisplay>(makers, "QLMMainWindowGroupeTotauxTiersDisplay");
}
