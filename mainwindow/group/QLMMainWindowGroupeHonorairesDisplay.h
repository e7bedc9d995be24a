// Display 3140, "Honoraires": the fees paid report as a print preview under
// the further extras' bar. Its parameters are asked at every showing through
// the report's assistant, starting from those the group remembers (record
// 1030); the accepted ones are remembered, the accounts the report reads
// are opened and it is rendered. The display state keeps the page and the
// zoom only, applied once the assistant has answered.
#pragma once

#include "business/reports/QLMHonorairesReport.h"
#include "mainwindow/group/QLMMainWindowGroupePrintPreviewDisplay.h"
#include "group/QLMUserDevisesUpdater.h"

class QLMDisplayMakers;

class QLMMainWindowGroupeHonorairesDisplay
    : public QLMMainWindowGroupePrintPreviewDisplay_T<QLMHonorairesReport, QLMUserPreferences>,
      public CPDialogOwner_T<QLMHonorairesReportInfos> {
public:
    QLMMainWindowGroupeHonorairesDisplay(QLMMainWindow& window, int16_t itemId, int16_t displayId, CPPane& container,
                                         QLMMainWindowGroup& face, QLMUserPreferences& group);
    ~QLMMainWindowGroupeHonorairesDisplay() override;

    static void Register(QLMDisplayMakers& makers);

    // The report's assistant, modal, starting from the group's remembered parameters.
    void ChooseParameters() override;
    // The assistant.
    void Refresh() override;
    // The assistant, then the page and zoom of the state.
    void ApplyDisplayState(const QLMDisplayState& state) override;
    // Nothing unless accepted: into the report and the group, the accounts opened, rendered.
    void SetReportInfos(const QLMHonorairesReportInfos& infos, bool accepted);
    void DialogClosed(int16_t, const QLMHonorairesReportInfos& infos, bool ok) override { SetReportInfos(infos, ok); }
    void* GetDocument() const override { return fFace; }

private:
    QLMUserPreferences& fGroup;
    QLMMainWindowGroup* fFace;
};
