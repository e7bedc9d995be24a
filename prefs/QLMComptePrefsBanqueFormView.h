// The "Banque" page of an account's preferences: the bank's name, address,
// opening hours and three contacts, each edited by a small form of its own.
// The page owns a copy of the account's bank record; saving writes only the
// fields it shows into the record as the account holds it then, so that the
// "Compte" page's bank identification saved just before is kept. The tab
// form's variant shows the contacts in a tab view, the flat one in boxes.
#pragma once

#include "records/CategorieRecords.h"
#include "ui/CPFormViewWithData_T.h"

class CPFormViewButton;
class CPFormViewSubForm;
class CPFormViewTab;
class CPFormViewTextField;
class QLMCompte;

class QLMComptePrefsBanqueContactFormView
    : public CPFormViewWithDataOwner_T<QLMCompteBanqueContact, QLMCompteBanqueContact> {
public:
    QLMComptePrefsBanqueContactFormView(QLMCompteBanqueContact& contact, CPWindow* window, CPPaneContainer* container,
                                        int32_t id, int16_t left, int16_t top, int16_t width, int16_t height,
                                        uint64_t autoresize, CPFormView* ownerForm);

    // Stores nothing: the bank page reads and writes the contacts.
    void LoadFromRecord(const QLMCompteBanqueContact& record) override;
    void SaveToRecord(QLMCompteBanqueContact& record) override;
    void InitData(QLMCompteBanqueContact& record) override { InitQLMCompteBanqueContact(record); }

private:
    CPFormViewTextField* fName;
    CPFormViewTextField* fFunction;
    CPFormViewTextField* fPhone;
};

class QLMComptePrefsBanqueFormView : public CPFormViewWithDataOwner_T<QLMCompte, QLMCompteBanqueInfos> {
public:
    static constexpr int kContactCount = 3;

    QLMComptePrefsBanqueFormView(QLMCompte& compte, bool withTabs, CPWindow* window, CPPaneContainer* container,
                                 int32_t id, int16_t left, int16_t top, int16_t width, int16_t height,
                                 uint64_t autoresize, CPFormView* ownerForm);

    void HandleItemChanged(CPFormView* form, CPFormViewItem* item, int16_t flag) override;
    void LoadFromRecord(const QLMCompteBanqueInfos& record) override;
    void SaveToRecord(QLMCompteBanqueInfos& record) override;
    void InitData(QLMCompteBanqueInfos& record) override { InitQLMCompteBanqueInfos(record); }

    // Null in the flat variant.
    CPFormViewTab* GetContactsTab() const { return fContactsTab; }
    QLMComptePrefsBanqueContactFormView* GetContactForm(int index) const;

private:
    CPFormViewTextField* fBanque;
    CPFormViewTextField* fAdresse;
    CPFormViewTextField* fCP;
    CPFormViewTextField* fVille;
    CPFormViewButton* fCopy;
    CPFormViewTextField* fHoraires;
    CPFormViewTab* fContactsTab = nullptr;
    CPFormViewSubForm* fContacts[kContactCount] = {};
};

class QLMComptePrefsBanqueWithTabsFormView : public QLMComptePrefsBanqueFormView {
public:
    QLMComptePrefsBanqueWithTabsFormView(QLMCompte& compte, CPWindow* window, CPPaneContainer* container, int32_t id,
                                         int16_t left, int16_t top, int16_t width, int16_t height,
                                         uint64_t autoresize, CPFormView* ownerForm)
        : QLMComptePrefsBanqueFormView(compte, true, window, container, id, left, top, width, height, autoresize,
                                       ownerForm)
    {
    }
};

class QLMComptePrefsBanqueFlatFormView : public QLMComptePrefsBanqueFormView {
public:
    QLMComptePrefsBanqueFlatFormView(QLMCompte& compte, CPWindow* window, CPPaneContainer* container, int32_t id,
                                     int16_t left, int16_t top, int16_t width, int16_t height, uint64_t autoresize,
                                     CPFormView* ownerForm)
        : QLMComptePrefsBanqueFormView(compte, false, window, container, id, left, top, width, height, autoresize,
                                       ownerForm)
    {
    }
};
