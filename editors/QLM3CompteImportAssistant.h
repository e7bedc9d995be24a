// The account update assistant: an optional first page that sends the user
// to the account's currency, then a page that imports the account files of
// the preceding or following years into the account through its register,
// so that consecutive years can be compared in one account. A preceding
// year's operations come in without moving the account's balances: the
// carried-forward amounts absorb them.
#pragma once

#include "core/CPTypes.h"
#include "ui/CPAssistantForm.h"

class CPAssistantFormButton;
class CPAssistantFormRadioBtn;
class QLMCompte;

class QLM3CompteImportAssistantForm : public CPAssistantForm {
public:
    enum Mode : int16_t { kWithoutDevise = 0, kWithDevise = 1 };

    QLM3CompteImportAssistantForm(QLMCompte& compte, Mode mode);

    CPAssistantFormPanel* CreatePage(int16_t page) override;
    bool GetNextPage(int16_t& page) override;
    bool GetPreviousPage(int16_t& page) override;

    QLMCompte& GetCompte() const { return fCompte; }
    Mode GetMode() const { return fMode; }

private:
    QLMCompte& fCompte;
    Mode fMode;
};

// Page 1: the currency of the account, set again in its preferences.
class QLM3CompteImporAssistantImportDevisePanel : public CPAssistantFormPanel {
public:
    explicit QLM3CompteImporAssistantImportDevisePanel(QLM3CompteImportAssistantForm* form);

    void HandleItemChanged(CPFormView* form, CPFormViewItem* item, int16_t flag) override;

    CPAssistantFormButton* GetDeviseButton() const { return fButton; }

private:
    QLM3CompteImportAssistantForm& fForm;
    CPAssistantFormButton* fButton;
};

// Page 2: which year the next file is, and the import itself.
class QLM3CompteImporAssistantImportImportPanel : public CPAssistantFormPanel {
public:
    explicit QLM3CompteImporAssistantImportImportPanel(QLM3CompteImportAssistantForm* form);

    void HandleItemChanged(CPFormView* form, CPFormViewItem* item, int16_t flag) override;
    // Asks for an account file beside the account and imports it; errors are shown.
    void ImportCompte();

    CPAssistantFormRadioBtn* GetPrecedingButton() const { return fPreceding; }
    CPAssistantFormRadioBtn* GetFollowingButton() const { return fFollowing; }
    CPAssistantFormButton* GetImportButton() const { return fButton; }

private:
    void Import();

    QLM3CompteImportAssistantForm& fForm;
    CPAssistantFormRadioBtn* fPreceding;
    CPAssistantFormRadioBtn* fFollowing;
    CPAssistantFormButton* fButton;
};

// The two ways in; nothing in the menus calls them.
void QLMRunCompteImportAssistant(QLMCompte& compte);
void QLMRunCompteImportAssistantWithDevise(QLMCompte& compte);
