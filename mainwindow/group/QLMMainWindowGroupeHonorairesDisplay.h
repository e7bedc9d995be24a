// Display 3140, "Honoraires": the fees paid report as a print preview under
// the further extras' bar, its parameters asked at every showing (record
// 1030 "Honoraires" remembers the accepted ones).
#pragma once

#include "business/reports/QLMHonorairesReport.h"
#include "mainwindow/group/QLMMainWindowGroupeAssistedReportDisplay.h"

class QLMDisplayMakers;

class QLMMainWindowGroupeHonorairesDisplay
    : public QLMMainWindowGroupeAssistedReportDisplay_T<QLMHonorairesReport, QLMHonorairesReportInfos> {
public:
    QLMMainWindowGroupeHonorairesDisplay(QLMMainWindow& window, int16_t itemId, int16_t displayId, CPPane& container,
                                         QLMMainWindowGroup& face, QLMUserPreferences& group);

    static void Register(QLMDisplayMakers& makers);
};
