/*
 * Defines the group's "Honoraires versés" report display by giving the assisted-report base its
 * title, the assistant to run and the QLMUserPreferences method that takes the report's settings.
 */
#include "mainwindow/group/QLMMainWindowGroupeHonorairesDisplay.h"

#include "business/reports/QLMReportAssistantForm.h"
#include "core/CPPString.h"
#include "mainwindow/group/QLMMainWindowGroupeDisplay.h"

// The assistant and the setter are passed as addresses and are not called here; the body stays
// empty because the base does the building.
QLMMainWindowGroupeHonorairesDisplay::QLMMainWindowGroupeHonorairesDisplay(QLMMainWindow& window, int16_t itemId,
                                                                           int16_t displayId, CPPane& container,
                                                                           QLMMainWindowGroup& face,
                                                                           QLMUserPreferences& group)
    : QLMMainWindowGroupeAssistedReportDisplay_T(window, itemId, displayId, container, face, group,
                                                 CPPString("Honoraires versés"), &QLMRunHonorairesReportAssistant,
                                                 &QLMUserPreferences::SetHonorairesReportInfos)
{
}

void QLMMainWindowGroupeHonorairesDisplay::Register(QLMDisplayMakers& makers)
{
    QLMRegisterGroupeDisplay<QLMMainWindowGroupeHonorairesDisplay>(makers, "QLMMainWindowGroupeHonorairesDisplay");
}
