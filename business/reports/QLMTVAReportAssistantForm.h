// The one-page assistant of the VAT justification's parameters: the
// period and the date the lines are sorted by, from the group's stored
// parameters; "Suite" waits for both dates and hands the parameters, with
// the accounts of the `pro` flag, to the owner.
#pragma once

#include "group/QLMUserDevisesUpdater.h"
#include "records/QLMExportComptableInfosRecords.h"
#include "ui/CPAssistantForm.h"

class QLMUserPreferences;
class CPAssistantFormDateEditText;
class CPAssistantFormRadioBtn;

class QLMTVAReportAssistantForm : public CPAssistantForm, public CPDialogOwned_T<QLMTVAReportInfos> {
public:
    // The displays pass the return id 1.
    QLMTVAReportAssistantForm(QLMUserPreferences& group, CPDialogOwner_T<QLMTVAReportInfos>* owner, int16_t returnId);

    CPAssistantFormPanel* CreatePage(int16_t page) override;
    bool GetNextPage(int16_t& page) override;
    void Finish(bool ok) override;

    QLMUserPreferences& GetGroup() const { return fGroup; }

private:
    QLMUserPreferences& fGroup;
};

class QLMTVAReportAssistantFormPanel : public CPAssistantFormPanel {
public:
    explicit QLMTVAReportAssistantFormPanel(QLMTVAReportAssistantForm& form);
    void HandleItemChanged(CPFormView* form, CPFormViewItem* item, int16_t flag) override;

private:
    void UpdateNext();

    QLMTVAReportAssistantForm& fForm;
    CPAssistantFormDateEditText* fStart;
    CPAssistantFormDateEditText* fEnd;
    CPAssistantFormRadioBtn* fByVATDate;
    CPAssistantFormRadioBtn* fByOperationDate;
};

// Runs the assistant modally from page 1.
void QLMRunTVAReportAssistant(QLMUserPreferences& group, CPDialogOwner_T<QLMTVAReportInfos>* owner);
