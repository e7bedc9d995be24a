// A group's report previewed in the main window whose parameters its
// assistant asks at every showing, starting from those the group remembers:
// the accepted ones go into the report and the group, the accounts the
// report reads are opened and it is rendered; a refused assistant leaves the
// preview as it was (empty the first time). The display state keeps the
// page and the zoom, applied once the assistant has answered.
#pragma once

#include "app/QLMMainWindow.h"
#include "group/QLMUserDevisesUpdater.h"
#include "group/QLMUserPreferences.h"
#include "mainwindow/group/QLMMainWindowGroupePrintPreviewDisplay.h"

template <class Report, class Infos>
class QLMMainWindowGroupeAssistedReportDisplay_T
    : public QLMMainWindowGroupePrintPreviewDisplay_T<Report, QLMUserPreferences>,
      public CPDialogOwner_T<Infos> {
    using Preview = QLMMainWindowGroupePrintPreviewDisplay_T<Report, QLMUserPreferences>;

public:
    using Assistant = void (*)(QLMUserPreferences&, CPDialogOwner_T<Infos>*);
    using Remember = void (QLMUserPreferences::*)(const Infos&);

    QLMMainWindowGroupeAssistedReportDisplay_T(QLMMainWindow& window, int16_t itemId, int16_t displayId,
                                               CPPane& container, QLMMainWindowGroup& face, QLMUserPreferences& group,
                                               ConstStringPtr title, Assistant assistant, Remember remember)
        : Preview(window, itemId, displayId, container, QLMContainerOfWindow(window), group, &group, nullptr, title),
          fGroup(group), fFace(&face), fAssistant(assistant), fRemember(remember)
    {
    }
    ~QLMMainWindowGroupeAssistedReportDisplay_T() override { this->LeaveMainWindow(); }

    // The report's assistant, modal.
    void ChooseParameters() override { fAssistant(fGroup, this); }
    void Refresh() override
    {
        QLMMainWindowPrintPreviewDisplay::Refresh();
        this->GetMainWindow().AskOnceShown(*this, [this] { ChooseParameters(); });
    }
    // Rendered first: the page and the zoom go onto the report the assistant chose.
    void ApplyDisplayState(const QLMDisplayState& state) override
    {
        const auto page = state.page;
        const auto zoom = state.zoom;
        this->GetMainWindow().AskOnceShown(*this, [this, page, zoom] {
            ChooseParameters();
            QLMDisplayState shown;
            shown.page = page;
            shown.zoom = zoom;
            QLMMainWindowPrintPreviewDisplay::ApplyDisplayState(shown);
        });
    }
    void SetReportInfos(const Infos& infos, bool accepted)
    {
        if (!accepted)
            return;
        this->GetReport().SetInfos(infos);
        (fGroup.*fRemember)(infos);
        switch (infos.Get(Infos::whichRudavar)) {
        case 1: fGroup.OpenRudavarOfKind(QLMReportFrame::kProAccounts, false); break;
        case 2: fGroup.OpenRudavarOfKind(QLMReportFrame::kAllAccounts, false); break;
        default: break;
        }
        this->Render();
    }
    void DialogClosed(int16_t, const Infos& infos, bool ok) override { SetReportInfos(infos, ok); }
    // The states are kept under the group's face, which the window forgets when the group closes.
    void* GetDocument() const override { return fFace; }

private:
    QLMUserPreferences& fGroup;
    QLMMainWindowGroup* fFace;
    Assistant fAssistant;
    Remember fRemember;
};
