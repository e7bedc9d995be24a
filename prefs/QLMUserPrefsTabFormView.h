// The group's preferences in one tab form of nine pages: "Groupe",
// "Identité", "Factures", "Achats", "Listes", "TVA", "Sauvegardes",
// "Synchro" and "Site marchand" (tabs and sub-forms 1 to 9). A page is
// remembered by its code, the index of its name in list 604: 2, 1, 20, 19,
// 12, 13, 11, 25, 26 in tab order. The form holds no values: loading and defaults reach every page,
// saving the dirty ones, and each page stores into the group itself.
//
// Two hosts: the window variant (the main-window display) fits the tab to
// the page shown and has "Enregistrer" and "Par défaut"; the dialog
// variant has "OK", "Annuler" and "Par défaut", whose commands go to the
// dialog, "Préférences de <group>".
#pragma once

#include "prefs/QLMPrefsTabFormView.h"
#include "ui/CPFormViewDialogWithDataOwner_T.h"

#include <functional>

class QLMUserPreferences;

class QLMUserPrefsTabFormView : public QLMPrefsTabFormView {
public:
    static constexpr int16_t kPageCount = 9;

    QLMUserPrefsTabFormView(QLMUserPreferences& group, bool fitsPages, CPWindow* window, CPPaneContainer* container,
                            int32_t id, int16_t left, int16_t top, int16_t width, int16_t height,
                            uint64_t autoresize, CPFormView* ownerForm);

    // 1 for no tab.
    static int16_t PageCodeOfTab(int16_t tab);
    // 0 for none.
    static int16_t TabOfPageCode(int16_t code);

    QLMUserPreferences& GetGroup() const { return fGroup; }

private:
    QLMUserPreferences& fGroup;
};

class QLMUserPrefsTabForWindowFormView : public QLMPrefsTabForWindow_T<QLMUserPrefsTabFormView, QLMUserPreferences> {
public:
    using QLMPrefsTabForWindow_T::QLMPrefsTabForWindow_T;
};

class QLMUserPrefsTabForDialogFormView : public QLMPrefsTabForDialog_T<QLMUserPrefsTabFormView, QLMUserPreferences> {
public:
    using QLMPrefsTabForDialog_T::QLMPrefsTabForDialog_T;
};

// "OK" hands the selected page's code to remember, then saves; "Annuler"
// keeps the code as it was.
class QLMUserPrefsTabFormDialog
    : public CPFormViewDialogWithDataOwner_T<QLMUserPreferences, QLMUserPrefsTabForDialogFormView> {
public:
    QLMUserPrefsTabFormDialog(QLMUserPreferences& group, int16_t pageCode, std::function<void(int16_t)> remember);

    void Accept() override;

private:
    std::function<void(int16_t)> fRemember;
};

// The group's dialog on its remembered page, which "OK" remembers.
QLMUserPrefsTabFormDialog* QLMOpenUserPrefsDialog(QLMUserPreferences& group);
