// The two-page assistants of the journals, the general ledger and the trial
// balance: page 1 the period, the four journal codes and the client and
// supplier numbers; page 2 where the opening balances come from, the
// operations before the period or the opening-balances file of its start,
// which "Modifier" makes (with its title record) and opens and "Montrer"
// shows. "Suite" on page 2 hands the parameters, with the accounts of the
// `pro` flag, to the owner.
#pragma once

#include "group/QLMUserDevisesUpdater.h"
#include "records/QLMExportComptableInfosRecords.h"
#include "ui/CPAssistantForm.h"

class QLMUserPreferences;
class CPAssistantFormButton;
class CPAssistantFormDateEditText;
class CPAssistantFormEditText;
class CPAssistantFormRadioBtn;
class CPFormViewItem;

class QLMUserComptaReportAssistantForm : public CPAssistantForm,
                                         public CPDialogOwned_T<QLMExportComptableInfos> {
public:
    // strings: the report's list (647 journals, 648 ledger, 649 trial balance).
    QLMUserComptaReportAssistantForm(QLMUserPreferences& group, CPDialogOwner_T<QLMExportComptableInfos>* owner,
                                     int16_t returnId, int16_t strings);

    CPAssistantFormPanel* CreatePage(int16_t page) override;
    bool GetNextPage(int16_t& page) override;
    bool GetPreviousPage(int16_t& page) override;
    void Finish(bool ok) override;

    QLMUserPreferences& GetGroup() const { return fGroup; }
    int16_t GetStrings() const { return fStrings; }

private:
    QLMUserPreferences& fGroup;
    int16_t fStrings;
};

// The assistant of one report, by its string list.
template <int16_t Strings>
class QLMUserComptaReportAssistantFormOf : public QLMUserComptaReportAssistantForm {
public:
    QLMUserComptaReportAssistantFormOf(QLMUserPreferences& group, CPDialogOwner_T<QLMExportComptableInfos>* owner,
                                       int16_t returnId)
        : QLMUserComptaReportAssistantForm(group, owner, returnId, Strings)
    {
    }
};
using QLMUserJournauxComptablesAssistantForm = QLMUserComptaReportAssistantFormOf<647>;
using QLMUserGrandLivreAssistantForm = QLMUserComptaReportAssistantFormOf<648>;
using QLMUserBalanceAssistantForm = QLMUserComptaReportAssistantFormOf<649>;

// Page 1: the period, the journals and the client and supplier numbers.
class QLMUserComptaReportInfosPanel : public CPAssistantFormPanel {
public:
    explicit QLMUserComptaReportInfosPanel(QLMUserComptaReportAssistantForm& form);
    void HandleItemChanged(CPFormView* form, CPFormViewItem* item, int16_t flag) override;

private:
    QLMUserComptaReportAssistantForm& fForm;
    CPAssistantFormDateEditText* fStart;
    CPAssistantFormDateEditText* fEnd;
    CPAssistantFormEditText* fJournals[4];
    CPAssistantFormEditText* fClient;
    CPAssistantFormEditText* fSupplier;
    CPFormViewItem* fLast = nullptr; // the item that last had the user's attention
};

// Page 2: where the opening balances come from.
class QLMUserComptaReportANouveauxPanel : public CPAssistantFormPanel {
public:
    explicit QLMUserComptaReportANouveauxPanel(QLMUserComptaReportAssistantForm& form);
    void HandleItemChanged(CPFormView* form, CPFormViewItem* item, int16_t flag) override;

private:
    QLMUserComptaReportAssistantForm& fForm;
    CPAssistantFormRadioBtn* fFromOperations;
    CPAssistantFormRadioBtn* fFromFile;
    CPAssistantFormButton* fModify;
    CPAssistantFormButton* fShow;
};
