// The two-page assistant that notes the bank's web address and the user's
// identifier (page 1), then asks which kind of file was downloaded and picks
// it (page 2). Only an assistant that ends with OK stores the account's
// reconciliation settings (record 904) and has the module read the file;
// until then the settings live in the assistant's working copy.
#pragma once

#include "core/CPFilePath.h"
#include "records/QLMCompteListPrefsRecords.h"
#include "ui/CPAssistantForm.h"
#include "ui/CPAssistantFormItem.h"

class QLM3Compte;
class QLMCompteTel;

class QLMReleveInternetAssistantForm : public CPAssistantForm {
public:
    // The working copy starts from the record's defaults, then the stored record.
    QLMReleveInternetAssistantForm(QLM3Compte& compte, QLMCompteTel& module);

    CPAssistantFormPanel* CreatePage(int16_t page) override;
    bool GetNextPage(int16_t& page) override;
    bool GetPreviousPage(int16_t& page) override;
    void Finish(bool ok) override;

    QLMComptePointagePrefs& GetSettings() { return fSettings; }
    void SetStatementFile(const CPFileSpec& file) { fStatementFile = file; }

private:
    QLM3Compte& fCompte;
    QLMCompteTel& fModule;
    QLMComptePointagePrefs fSettings;
    CPFileSpec fStatementFile;
};

class QLMReleveInternetAssistantFormWelcomePanel : public CPAssistantFormPanel {
public:
    explicit QLMReleveInternetAssistantFormWelcomePanel(QLMReleveInternetAssistantForm& form);

    // "Aller sur le site" opens the typed address; the next button keeps both fields.
    void HandleItemChanged(CPFormView* form, CPFormViewItem* item, int16_t flag) override;
    CPAssistantFormEditText* GetAddressField() const { return fAddress; }
    CPAssistantFormEditText* GetLoginField() const { return fLogin; }
    CPAssistantFormButton* GetGoButton() const { return fGo; }

private:
    QLMReleveInternetAssistantForm& fForm;
    CPAssistantFormEditText* fAddress = nullptr;
    CPAssistantFormEditText* fLogin = nullptr;
    CPAssistantFormButton* fGo = nullptr;
};

class QLMReleveInternetAssistantFormFormatPanel : public CPAssistantFormPanel {
public:
    explicit QLMReleveInternetAssistantFormFormatPanel(QLMReleveInternetAssistantForm& form);

    // Confirming takes the kind of file, then asks for the file; cancelling
    // that panel ends the whole assistant.
    void HandleItemChanged(CPFormView* form, CPFormViewItem* item, int16_t flag) override;
    CPAssistantFormRadioBtn* GetDayFirstButton() const { return fDayFirst; }
    CPAssistantFormRadioBtn* GetMonthFirstButton() const { return fMonthFirst; }

private:
    QLMReleveInternetAssistantForm& fForm;
    CPAssistantFormRadioBtn* fDayFirst = nullptr;
    CPAssistantFormRadioBtn* fMonthFirst = nullptr;
};
