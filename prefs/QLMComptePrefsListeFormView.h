// The "Liste" page of an account's preferences: the values a new operation
// starts with (type, status, month, category, mode, allocation, VAT on
// expenses and on income) and options of the operation list (quick entry,
// default date, reconciliation date check, three print options). While the
// register is open it holds the list settings in use: the page reads them
// from it and gives them back to it, other settings as the list holds them.
#pragma once

#include "records/CategorieRecords.h"
#include "records/QLMCompteListPrefs.h"
#include "ui/CPFormView.h"
#include "ui/CPFormViewItem.h"

#include <memory>

class CPFormViewCheckBox;
class CPMenuResourceSet;
class QLMCompte;

// The month pop-up: "Mois précédent", "Mois courant", "Mois suivant" above
// the twelve months; values -3, -2, -1 and 1..12 (0 reads as -2).
class QLMComptePrefsListeMonthPopUpButton : public CPFormViewPopUpButton {
public:
    QLMComptePrefsListeMonthPopUpButton(CPFormView* form, CPFormViewItemsArranger* arranger, int16_t menuId,
                                        int32_t value, int32_t id, int16_t left, int16_t top, int16_t width,
                                        int16_t height, uint64_t autoresize);

    void SetMonth(int16_t value);
    int16_t GetMonth() const;
};

class QLMComptePrefsListeFormView : public CPFormView {
public:
    QLMComptePrefsListeFormView(QLMCompte& compte, CPWindow* window, CPPaneContainer* container, int32_t id,
                                int16_t left, int16_t top, int16_t width, int16_t height, uint64_t autoresize,
                                CPFormView* ownerForm);
    ~QLMComptePrefsListeFormView() override;

    void LoadValues() override;
    void SaveValues() override;
    void ResetDefaults() override;

    QLMComptePrefsListeMonthPopUpButton* GetMonthPopUp() const { return fMois; }

private:
    // The list settings in use: the open register's, else the account's.
    void ReadListPrefs(QLMCompteListPrefs& out) const;
    void ShowValues(const QLMCompteDefaultValues& values, const QLMCompteListPrefs& prefs, bool withPrint);

    QLMCompte& fCompte;
    QLMCompteDefaultValues fValues;
    QLMCompteListPrefs fListPrefs;
    std::unique_ptr<CPMenuResourceSet> fSets[4];
    CPFormViewPopUpButton* fType;
    CPFormViewResSetPopUpButton* fCategorie;
    CPFormViewPopUpButton* fStatus;
    QLMComptePrefsListeMonthPopUpButton* fMois;
    CPFormViewResSetPopUpButton* fMode;
    CPFormViewResSetPopUpButton* fAffectation;
    CPFormViewResSetPopUpButton* fTvaDep;
    CPFormViewResSetPopUpButton* fTvaRec;
    CPFormViewCheckBox* fSaisieRapide;
    CPFormViewCheckBox* fDateParDefaut;
    CPFormViewCheckBox* fControleDate;
    CPFormViewCheckBox* fPrintTotaux;
    CPFormViewCheckBox* fRupture1;
    CPFormViewCheckBox* fRupture2;
};
