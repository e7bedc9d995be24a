// The two accounting export assistants: one account's, started from its
// register, and the group's. Page 1 chooses the journals and the format,
// page 2 the period, the journal codes and the account numbers; finishing
// builds the lines, writes the file, and offers either to save the error
// report or to lock the accounts at the period's end.
#pragma once

#include "records/QLMExportComptableInfosRecords.h"
#include "ui/CPAssistantFormItem.h"

#include <string>
#include <string_view>
#include <vector>

class QLMCompte;
class QLMCompteList;
class QLMUserPreferences;

// The file name the save dialog proposes: "Export comptable <name>" (31 characters at most but for the
// free layouts), for the FEC "<SIREN>FEC<AAAAMMJJ>.txt" of the period's end when the SIREN is known.
std::string QLMComptaProposedName(uint8_t code, std::string_view name, std::string_view siren, CPDate upto);
// The formats a menu offers, in menu order (the group's FEC after a separator).
std::vector<uint8_t> QLMComptaMenuCodes(bool group);
// The menu entry (from 1) that shows a stored code: the first for a code the menu lacks.
int16_t QLMComptaMenuEntry(bool group, uint8_t code);

class QLMExportComptableAssistantForm : public CPAssistantForm {
public:
    QLMExportComptableAssistantForm(bool group, const QLMExportComptableInfos& infos);

    CPAssistantFormPanel* CreatePage(int16_t page) override;
    bool GetNextPage(int16_t& page) override;
    bool GetPreviousPage(int16_t& page) override;

    bool IsGroup() const { return fGroup; }
    QLMExportComptableInfos& GetInfos() { return fInfos; }
    const QLMExportComptableInfos& GetInfos() const { return fInfos; }

protected:
    // The export once the pages are done: what both assistants share.
    struct Run {
        QLMExportComptableInfos infos;
        std::vector<QLMCompte*> comptes;
        std::string name;
        std::string siren;
        bool group = false;
    };
    static void Export(const Run& run);

private:
    bool fGroup;
    QLMExportComptableInfos fInfos;
};

class QLMCompteExportEcrituresComptablesAssistantForm : public QLMExportComptableAssistantForm {
public:
    QLMCompteExportEcrituresComptablesAssistantForm(QLMCompte& compte, const QLMExportComptableInfos& infos);
    static QLMCompteExportEcrituresComptablesAssistantForm* Start(QLMCompteList& list);

    void Finish(bool ok) override;

private:
    QLMCompte& fCompte;
};

class QLMUserExportEcrituresComptablesAssistantForm : public QLMExportComptableAssistantForm {
public:
    QLMUserExportEcrituresComptablesAssistantForm(QLMUserPreferences& group, const QLMExportComptableInfos& infos);
    static QLMUserExportEcrituresComptablesAssistantForm* Start(QLMUserPreferences& group,
                                                                const QLMExportComptableInfos& infos);

    void Finish(bool ok) override;
    int16_t CountRudavar() const;
    bool GetCompte(int16_t n, QLMCompte*& out) const;

private:
    QLMUserPreferences& fGroupDoc;
};

class QLMExportComptableStartPanel : public CPAssistantFormPanel {
public:
    explicit QLMExportComptableStartPanel(QLMExportComptableAssistantForm& form);

    void HandleItemChanged(CPFormView* form, CPFormViewItem* item, int16_t flag) override;
    CPAssistantFormPopUp* GetFormatPopUp() const { return fFormat; }
    CPAssistantFormCheckBox* GetAchatVenteBox() const { return fAchatVente; }
    CPAssistantFormCheckBox* GetBanqueBox() const { return fBanque; }

private:
    QLMExportComptableAssistantForm& fForm;
    CPAssistantFormCheckBox* fAchatVente;
    CPAssistantFormCheckBox* fBanque;
    CPAssistantFormPopUp* fFormat;
};

class QLMExportComptableInfosPanel : public CPAssistantFormPanel {
public:
    explicit QLMExportComptableInfosPanel(QLMExportComptableAssistantForm& form);

    void HandleItemChanged(CPFormView* form, CPFormViewItem* item, int16_t flag) override;
    CPAssistantFormDateEditText* GetFromField() const { return fFrom; }
    CPAssistantFormDateEditText* GetUptoField() const { return fUpto; }
    CPAssistantFormEditText* GetJournalField(int i) const { return fJournals[i]; }

private:
    void Store();
    void UpdateNext();

    QLMExportComptableAssistantForm& fForm;
    CPAssistantFormDateEditText* fFrom;
    CPAssistantFormDateEditText* fUpto;
    CPAssistantFormEditText* fJournals[4];
    CPAssistantFormEditText* fClient;
    CPAssistantFormEditText* fFournisseur;
    CPAssistantFormEditText* fBanqueNumber = nullptr;
};

// Installs both assistants: the register's command and the group's.
void QLMInstallExportComptableAssistants();
