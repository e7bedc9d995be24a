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

#include "prefs/QLMPrefsTabFormView.h"
#include "ui/CPFormViewDialogWithDataOwner_T.h"

#include <functional>

class QLMCompte;

class QLMComptePrefsTabFormView : public QLMPrefsTabFormView {
public:
    static constexpr int16_t kPageCount = 6;

    QLMComptePrefsTabFormView(QLMCompte& compte, bool fitsPages, CPWindow* window, CPPaneContainer* container,
                              int32_t id, int16_t left, int16_t top, int16_t width, int16_t height,
                              uint64_t autoresize, CPFormView* ownerForm);

    static int16_t PageCodeOfTab(int16_t tab);
    // 0 for none.
    static int16_t TabOfPageCode(int16_t code);

    QLMCompte& GetCompte() const { return fCompte; }

private:
    QLMCompte& fCompte;
};

// The form's tables, generated from prefs/tables/QLMComptePrefsTables.tsv: the pages' codes and titles in
// tab order, and the account type each item of the type pop-up (menu 71) sets, in menu order.
std::span<const int16_t> QLMComptePrefsPageCodes();
std::span<const char* const> QLMComptePrefsPageTitles();
std::span<const uint8_t> QLMCompteTypesOfMenuItems();

class QLMComptePrefsTabForWindowFormView : public QLMPrefsTabForWindow_T<QLMComptePrefsTabFormView, QLMCompte> {
public:
    using QLMPrefsTabForWindow_T::QLMPrefsTabForWindow_T;
};

class QLMComptePrefsTabForDialogFormView : public QLMPrefsTabForDialog_T<QLMComptePrefsTabFormView, QLMCompte> {
public:
    using QLMPrefsTabForDialog_T::QLMPrefsTabForDialog_T;
};

// "OK" stores the selected page's code through the pointer (or hands it to
// remember), then saves; "Annuler" leaves the code as it was.
class QLMComptePrefsTabFormDialog
    : public CPFormViewDialogWithDataOwner_T<QLMCompte, QLMComptePrefsTabForDialogFormView> {
public:
    // The pointer must outlive the dialog.
    QLMComptePrefsTabFormDialog(QLMCompte& compte, int16_t* pageCode);
    QLMComptePrefsTabFormDialog(QLMCompte& compte, int16_t pageCode, std::function<void(int16_t)> remember);

    void Accept() override;

private:
    int16_t* fPageCode = nullptr;
    std::function<void(int16_t)> fRemember;
};

// The account's dialog on that page; "OK" leaves the page shown in the
// account (the dialog outlives its caller, whose code may not).
QLMComptePrefsTabFormDialog* QLMOpenComptePrefsDialog(QLMCompte& compte, int16_t pageCode);

// The six pages one under the other in titled boxes; no window shows it yet.
class QLMComptePrefsFlatFormView : public CPFormView {
public:
    QLMComptePrefsFlatFormView(QLMCompte& compte, CPWindow* window, CPPaneContainer* container, int32_t id,
                               int16_t left, int16_t top, int16_t width, int16_t height, uint64_t autoresize,
                               CPFormView* ownerForm);
};
