// An account's preferences in one tab form of six pages: "Compte",
// "Banque", "Identité", "Liste", "Relevé Internet" and "Echéancier" (tabs
// and sub-forms 1 to 6). A page is remembered by its code, the index of its
// name in list 371: 2, 3, 1, 13, 14, 18 in tab order. The form holds no
// values: loading and defaults reach every page, saving the dirty ones, and
// each page stores into the account itself.
//
// Two hosts: the window variant (display 2901) fits the tab to the page
// shown and has "Enregistrer" and "Par défaut"; the dialog variant has
// "OK", "Annuler" and "Par défaut", whose commands go to the dialog,
// "Préférences de <account>". The flat variant stacks the pages in boxes.
#pragma once

#include "ui/CPFormViewContainerItem.h"
#include "ui/CPFormViewDialogWithDataOwner_T.h"

class CPFormViewButton;
class QLMCompte;

class QLMComptePrefsTabFormView : public CPFormView {
public:
    static constexpr int16_t kPageCount = 6;

    QLMComptePrefsTabFormView(QLMCompte& compte, bool fitsPages, CPWindow* window, CPPaneContainer* container,
                              int32_t id, int16_t left, int16_t top, int16_t width, int16_t height,
                              uint64_t autoresize, CPFormView* ownerForm);

    void HandleItemChanged(CPFormView* form, CPFormViewItem* item, int16_t flag) override;
    // The tab's new height follows the page's; the change of height.
    virtual int16_t FitTabToPage(CPFormViewSubForm* page);

    // Of the selected tab.
    int16_t GetPageCode() const;
    // A code of no page changes nothing.
    void SelectPageByCode(int16_t code);
    static int16_t PageCodeOfTab(int16_t tab);
    // 0 for none.
    static int16_t TabOfPageCode(int16_t code);

    CPFormViewTab* GetTab() const { return fTab; }
    // Tab 1 to 6.
    CPFormViewSubForm* GetPage(int16_t tab) const;
    template <class F>
    F* GetPageForm(int16_t tab) const
    {
        CPFormViewSubForm* page = GetPage(tab);
        return page ? dynamic_cast<F*>(page->GetForm()) : nullptr;
    }
    QLMCompte& GetCompte() const { return fCompte; }

protected:
    // A row of push buttons 120 wide under the tab, to the target.
    CPFormViewButton* AddButton(CPCommandHandler* target, CPCommandID command, ConstStringPtr title, int32_t id,
                                bool first);

private:
    QLMCompte& fCompte;
    bool fFitsPages;
    CPFormViewTab* fTab = nullptr;
    CPFormViewSubForm* fPages[kPageCount] = {};
};

class QLMComptePrefsTabForWindowFormView : public QLMComptePrefsTabFormView {
public:
    QLMComptePrefsTabForWindowFormView(QLMCompte& compte, CPWindow* window, CPPaneContainer* container, int32_t id,
                                       int16_t left, int16_t top, int16_t width, int16_t height,
                                       uint64_t autoresize, CPFormView* ownerForm);

    // The buttons follow the tab's bottom.
    int16_t FitTabToPage(CPFormViewSubForm* page) override;

private:
    CPFormViewButton* fSave;
    CPFormViewButton* fDefaults;
};

class QLMComptePrefsTabForDialogFormView : public QLMComptePrefsTabFormView {
public:
    QLMComptePrefsTabForDialogFormView(QLMCompte& compte, CPCommandHandler* dialog, CPWindow* window,
                                       CPPaneContainer* container, int32_t id, int16_t left, int16_t top,
                                       int16_t width, int16_t height, uint64_t autoresize, CPFormView* ownerForm);
};

// "OK" stores the selected page's code through the pointer, then saves;
// "Annuler" leaves the code as it was.
class QLMComptePrefsTabFormDialog
    : public CPFormViewDialogWithDataOwner_T<QLMCompte, QLMComptePrefsTabForDialogFormView> {
public:
    QLMComptePrefsTabFormDialog(QLMCompte& compte, int16_t* pageCode);

    void Accept() override;

private:
    int16_t* fPageCode;
};

// The six pages one under the other in titled boxes; no window shows it yet.
class QLMComptePrefsFlatFormView : public CPFormView {
public:
    QLMComptePrefsFlatFormView(QLMCompte& compte, CPWindow* window, CPPaneContainer* container, int32_t id,
                               int16_t left, int16_t top, int16_t width, int16_t height, uint64_t autoresize,
                               CPFormView* ownerForm);
};
