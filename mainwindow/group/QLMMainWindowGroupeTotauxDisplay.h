// Displays 3132 and 3133 of the closing's bar, "Totaux par catégories" and
// "Totaux par tiers": their reports as print previews, their parameters
// asked at every showing (records 1032 and 1033 remember the accepted ones).
#pragma once

#include "business/reports/QLMTotauxReport.h"
#include "mainwindow/group/QLMMainWindowGroupeAssistedReportDisplay.h"

class QLMDisplayMakers;

class QLMMainWindowGroupeTotauxCategoriesDisplay
    : public QLMMainWindowGroupeAssistedReportDisplay_T<QLMCategoriesReport, QLMCategoriesReportInfos> {
public:
    QLMMainWindowGroupeTotauxCategoriesDisplay(QLMMainWindow& window, int16_t itemId, int16_t displayId,
                                               CPPane& container, QLMMainWindowGroup& face, QLMUserPreferences& group);
};

class QLMMainWindowGroupeTotauxTiersDisplay
    : public QLMMainWindowGroupeAssistedReportDisplay_T<QLMTiersReport, QLMTiersReportInfos> {
public:
    QLMMainWindowGroupeTotauxTiersDisplay(QLMMainWindow& window, int16_t itemId, int16_t displayId,
                                          CPPane& container, QLMMainWindowGroup& face, QLMUserPreferences& group);
};

// Both displays' makers.
void QLMRegisterGroupeTotauxDisplays(QLMDisplayMakers& makers);
