/*
 * Previews the VAT justification and settles which parameters it is rendered with. Refresh and
 * ApplyDisplayState look first for parameters handed over through the main window and fall back on
 * the assistant, ApplyDisplayState trying those of the saved state in between. All of these
 * sources lead to SetReportInfos, which updates the report and the group, opens the accounts and
 * renders.
 */
#include "mainwindow/group/QLMMainWindowGroupeJustificationTVADisplay.h"

#include "app/QLMContainer.h"
#include "app/QLMDisplayState.h"
#include "app/QLMMainWindow.h"
#include "business/reports/QLMReportAssistantForm.h"
#include "core/CPException.h"
#include "core/CPPString.h"
#include "group/QLMUserPreferences.h"
#include "mainwindow/group/QLMMainWindowGroupeDisplay.h"

namespace {
constexpr uint8_t kProAccountsKind = 12;
constexpr uint8_t kAllAccountsKind = 1;
} // namespace

QLMMainWindowGroupeJustificationTVADisplay::QLMMainWindowGroupeJustificationTVADisplay(
    QLMMainWindow& window, int16_t itemId, int16_t displayId, CPPane& container, QLMMainWindowGroup& face,
    QLMUserPreferences& group)
    : QLMMainWindowGroupePrintPreviewDisplay_T(window, itemId, displayId, container, QLMContainerOfWindow(window),
                                               group, &group, nullptr, CPPString("Justification de TVA")),
      fGroup(group), fFace(&face)
{
}

QLMMainWindowGroupeJustificationTVADisplay::~QLMMainWindowGroupeJustificationTVADisplay() { LeaveMainWindow(); }

void QLMMainWindowGroupeJustificationTVADisplay::Register(QLMDisplayMakers& makers)
{
    QLMRegisterGroupeDisplay<QLMMainWindowGroupeJustificationTVADisplay>(makers,
                                                                         "QLMMainWindowGroupeJustificationTVADisplay");
}

// The display passes itself as the dialog's owner, and DialogClosed forwards the answer to
// SetReportInfos.
void QLMMainWindowGroupeJustificationTVADisplay::ChooseParameters() { QLMRunTVAReportAssistant(fGroup, this); }

void QLMMainWindowGroupeJustificationTVADisplay::Refresh()
{
    QLMMainWindowPrintPreviewDisplay::Refresh();
    QLMTVAReportInfos pending;
    if (GetMainWindow().TakeHandOverValue(pending))
        SetReportInfos(pending, true);
    else
        GetMainWindow().AskOnceShown(*this, [this] { ChooseParameters(); });
}

void QLMMainWindowGroupeJustificationTVADisplay::ApplyDisplayState(const QLMDisplayState& state)
{
    QLMMainWindowPrintPreviewDisplay::ApplyDisplayState(state);
    QLMTVAReportInfos pending;
    // Handed-over parameters win over saved ones, so a state with reportByte 1 is still overridden
    // when a value is waiting.
    if (GetMainWindow().TakeHandOverValue(pending))
        SetReportInfos(pending, true);
    else if (state.reportByte)
        SetReportInfos(state.reportPeriod, true);
    else
        GetMainWindow().AskOnceShown(*this, [this] { ChooseParameters(); });
}

std::unique_ptr<QLMDisplayState> QLMMainWindowGroupeJustificationTVADisplay::NewDisplayState()
{
    // The base may give no state; an empty one is then made so that the parameters are kept all
    // the same.
    std::unique_ptr<QLMDisplayState> state = QLMMainWindowPrintPreviewDisplay::NewDisplayState();
    if (!state)
        state = std::make_unique<QLMDisplayState>();
    // Marks the parameters as present: with 0 here ApplyDisplayState would ignore reportPeriod and
    // ask the assistant.
    state->reportByte = 1;
    state->reportPeriod = GetReport().GetInfos();
    return state;
}

void QLMMainWindowGroupeJustificationTVADisplay::SetReportInfos(const QLMTVAReportInfos& infos, bool accepted)
{
    // A cancelled assistant leaves the report, the group and the preview as they were.
    if (!accepted)
        return;
    GetReport().SetInfos(infos);
    fGroup.SetTVAReportInfos(infos);
    // Must come before Render, as the report reads these accounts: 1 opens those of kind 12, 2
    // those of kind 1, and another value opens none but still renders.
    switch (infos.Get(QLMTVAReportInfos::whichRudavar)) {
    case 1: fGroup.OpenRudavarOfKind(kProAccountsKind, false); break;
    case 2: fGroup.OpenRudavarOfKind(kAllAccountsKind, false); break;
    default: break;
    }
    Render();
}
