#include "mainwindow/group/QLMMainWindowGroupeHonorairesDisplay.h"

#include "app/QLMDisplayState.h"
#include "app/QLMMainWindow.h"
#include "business/reports/QLMReportAssistantForm.h"
#include "core/CPPString.h"
#include "group/QLMUserPreferences.h"
#include "mainwindow/group/QLMMainWindowGroupeDisplay.h"

QLMMainWindowGroupeHonorairesDisplay::QLMMainWindowGroupeHonorairesDisplay(QLMMainWindow& window, int16_t itemId,
                                                                           int16_t displayId, CPPane& container,
                                                                           QLMMainWindowGroup& face,
                                                                           QLMUserPreferences& group)
    : QLMMainWindowGroupePrintPreviewDisplay_T(window, itemId, displayId, container, QLMContainerOfWindow(window),
                                               group, &group, nullptr, CPPString("Honoraires versés")),
      fGroup(group), fFace(&face)
{
}

QLMMainWindowGroupeHonorairesDisplay::~QLMMainWindowGroupeHonorairesDisplay() { LeaveMainWindow(); }

void QLMMainWindowGroupeHonorairesDisplay::Register(QLMDisplayMakers& makers)
{
    QLMRegisterGroupeDisplay<QLMMainWindowGroupeHonorairesDisplay>(makers, "QLMMainWindowGroupeHonorairesDisplay");
}

void QLMMainWindowGroupeHonorairesDisplay::ChooseParameters() { QLMRunHonorairesReportAssistant(fGroup, this); }

void QLMMainWindowGroupeHonorairesDisplay::Refresh()
{
    QLMMainWindowPrintPreviewDisplay::Refresh();
    ChooseParameters();
}

void QLMMainWindowGroupeHonorairesDisplay::ApplyDisplayState(const QLMDisplayState& state)
{
    // Rendered first: the page and the zoom go onto the report the assistant chose.
    ChooseParameters();
    QLMMainWindowPrintPreviewDisplay::ApplyDisplayState(state);
}

void QLMMainWindowGroupeHonorairesDisplay::SetReportInfos(const QLMHonorairesReportInfos& infos, bool accepted)
{
    if (!accepted)
        return;
    GetReport().SetInfos(infos);
    fGroup.SetHonorairesReportInfos(infos);
    switch (infos.Get(QLMHonorairesReportInfos::whichRudavar)) {
    case 1: fGroup.OpenRudavarOfKind(QLMReportFrame::kProAccounts, false); break;
    case 2: fGroup.OpenRudavarOfKind(QLMReportFrame::kAllAccounts, false); break;
    default: break;
    }
    Render();
}
