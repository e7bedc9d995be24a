// Display 3123, "Justification de TVA": the group's VAT justification as a
// print preview under the VAT family's bar. Its period and options come, in
// this order, from the VAT return (handed over once through the main
// window), from its saved state, or from the report's assistant; the
// accepted ones are remembered by the group (record 1034), the accounts the
// report reads are opened and the report is rendered from page 1.
#pragma once

#include "business/reports/QLMTVAReport.h"
#include "mainwindow/group/QLMMainWindowGroupePrintPreviewDisplay.h"
#include "group/QLMUserDevisesUpdater.h"

class QLMDisplayMakers;
class QLMMainWindowGroup;

class QLMMainWindowGroupeJustificationTVADisplay
    : public QLMMainWindowGroupePrintPreviewDisplay_T<QLMTVAReport, QLMUserPreferences>,
      public CPDialogOwner_T<QLMTVAReportInfos> {
public:
    QLMMainWindowGroupeJustificationTVADisplay(QLMMainWindow& window, int16_t itemId, int16_t displayId,
                                               CPPane& container, QLMMainWindowGroup& face,
                                               QLMUserPreferences& group);
    ~QLMMainWindowGroupeJustificationTVADisplay() override;

    static void Register(QLMDisplayMakers& makers);

    // The report's assistant, modal, starting from the group's remembered parameters.
    void ChooseParameters() override;
    // Pending parameters, else the assistant.
    void Refresh() override;
    // Page and zoom; then pending parameters, those of the state, else the assistant.
    void ApplyDisplayState(const QLMDisplayState& state) override;
    // Page, zoom and the report's parameters.
    std::unique_ptr<QLMDisplayState> NewDisplayState() override;
    // Nothing unless accepted: into the report and the group, the accounts opened, rendered.
    void SetReportInfos(const QLMTVAReportInfos& infos, bool accepted);
    void DialogClosed(int16_t, const QLMTVAReportInfos& infos, bool ok) override { SetReportInfos(infos, ok); }
    // The states are kept under the group's face, which the window forgets when the group closes.
    void* GetDocument() const override { return fFace; }

private:
    QLMUserPreferences& fGroup;
    QLMMainWindowGroup* fFace;
};
