// The print-preview displays of the accounting reports of the closing: the
// journals (3137), the general ledger (3134) and the trial balance (3135).
// Each builds its report empty, runs the report's assistant while it is
// built, starting from the parameters the group remembers, and on
// acceptance gives them to the report, stores them in the group (record
// 902, shared with the accounting export), opens the accounts the report
// walks and renders the preview. Until then, and when the assistant is quit,
// the preview is empty; "Réglages" (941) asks again.
#pragma once

#include "app/QLMMainWindow.h"
#include "business/reports/QLMUserBalance.h"
#include "business/reports/QLMUserComptaReportAssistantForm.h"
#include "business/reports/QLMUserGrandLivre.h"
#include "business/reports/QLMUserJournaux.h"
#include "group/QLMUserPreferences.h"
#include "mainwindow/framework/QLMMainWindowPrintPreviewDisplay.h"

class QLMDisplayMakers;

// The report and its print format, made before the preview that shows them;
// the preview prints the report only once parameters were accepted.
template <class Report>
struct QLMComptaReportOf : CPPrintable {
    explicit QLMComptaReportOf(QLMUserPreferences& group) : fReport(group, &fReportFormat) {}
    void BeginPrint() override
    {
        if (fAccepted)
            fReport.BeginPrint();
    }
    void EndPrint() override
    {
        if (fAccepted)
            fReport.EndPrint();
    }
    void GetPageCount(const Rect& pageRect, int16_t& across, int16_t& down, bool& acrossFirst) override
    {
        across = 1;
        down = 0;
        acrossFirst = true;
        if (fAccepted)
            fReport.GetPageCount(pageRect, across, down, acrossFirst);
    }
    void BeginPrint(CPPrintDoc* doc, CPPrintPage* page, CPGraphicEnv* env, const Rect& r) override
    {
        if (fAccepted)
            fReport.BeginPrint(doc, page, env, r);
    }
    void EndPrint(CPPrintDoc* doc) override
    {
        if (fAccepted)
            fReport.EndPrint(doc);
    }
    void Print(CPPrintDoc* doc, CPPrintPage* page, CPGraphicEnv* env, const Rect& r) override
    {
        if (fAccepted)
            static_cast<CPPrintable&>(fReport).Print(doc, page, env, r);
    }
    void DrawPage(CPPrintDoc* doc, CPPrintPage* page, CPGraphicEnv* env, const Rect& r) override
    {
        if (fAccepted)
            fReport.DrawPage(doc, page, env, r);
    }

    CPPrintFormat fReportFormat;
    Report fReport;
    bool fAccepted = false;
};

// The assistant's accounts choice: 1 the accounts with the Pro option
// (module kind 12), 2 every account (kind 1), otherwise those open.
void QLMOpenComptaReportAccounts(QLMUserPreferences& group, const QLMExportComptableInfos& params);

template <class Report, class Assistant>
class QLMMainWindowGroupeComptaReportDisplay_T : private QLMComptaReportOf<Report>,
                                                 public QLMMainWindowPrintPreviewDisplay,
                                                 public CPDialogOwner_T<QLMExportComptableInfos> {
public:
    static constexpr CPCommandID kSettingsCommand = 941;

    QLMMainWindowGroupeComptaReportDisplay_T(QLMMainWindow& window, int16_t itemId, int16_t displayId,
                                             CPPane& container, QLMContainer& application, void* document,
                                             QLMUserPreferences& group, ConstStringPtr title)
        : QLMComptaReportOf<Report>(group),
          QLMMainWindowPrintPreviewDisplay(window, itemId, displayId, container, application, document, &group,
                                           static_cast<QLMComptaReportOf<Report>*>(this), this->fReportFormat, title, nullptr),
          fGroup(group)
    {
        this->GetMainWindow().AskOnceShown(*this, [this] { ChooseParameters(); });
    }

    // The report's assistant, modal, this display its owner.
    void ChooseParameters()
    {
        auto* assistant = new Assistant(fGroup, this, 1);
        assistant->Open(true);
    }
    void DialogClosed(int16_t, const QLMExportComptableInfos& params, bool ok) override
    {
        if (!ok)
            return;
        this->fReport.SetInfos(params);
        this->fAccepted = true;
        fGroup.WriteExportComptableInfos(params);
        QLMOpenComptaReportAccounts(fGroup, params);
        Render();
    }
    bool GetCommandStatus(CPCommandID command, bool& enabled, bool& marked) override
    {
        if (command == kSettingsCommand) {
            enabled = true;
            marked = false;
            return true;
        }
        return QLMMainWindowPrintPreviewDisplay::GetCommandStatus(command, enabled, marked);
    }
    bool DoCommand(CPCommandID command) override
    {
        if (command == kSettingsCommand) {
            ChooseParameters();
            return true;
        }
        return QLMMainWindowPrintPreviewDisplay::DoCommand(command);
    }
    const Report& GetReport() const { return this->fReport; }

private:
    QLMUserPreferences& fGroup;
};

using QLMMainWindowGroupeJournauxDisplay =
    QLMMainWindowGroupeComptaReportDisplay_T<QLMUserJournaux, QLMUserJournauxComptablesAssistantForm>;
using QLMMainWindowGroupeGrandLivreDisplay =
    QLMMainWindowGroupeComptaReportDisplay_T<QLMUserGrandLivre, QLMUserGrandLivreAssistantForm>;
using QLMMainWindowGroupeBalanceDisplay =
    QLMMainWindowGroupeComptaReportDisplay_T<QLMUserBalance, QLMUserBalanceAssistantForm>;

// The three displays under their class names of the display table.
void QLMRegisterGroupeComptaReportDisplays(QLMDisplayMakers& makers);
