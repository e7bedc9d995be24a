// The "Relevé Internet" page of an account's preferences: the bank's web
// site and the login there, the filter date and three options of the
// statement import. Saving writes what was changed on the page into both
// records as the account holds them at that moment, so that what the
// statement module stored while the page was open (the Internet balance, the
// list's order, the date an import moved) is kept.
#pragma once

#include "records/CPKeptRecord_T.h"
#include "records/QLMCompteListPrefsRecords.h"
#include "ui/CPFormView.h"

class CPFormViewCheckBox;
class CPFormViewDateField;
class CPFormViewTextField;
class QLMCompte;

class QLMComptePrefsInternetFormView : public CPFormView {
public:
    QLMComptePrefsInternetFormView(QLMCompte& compte, CPWindow* window, CPPaneContainer* container, int32_t id,
                                   int16_t left, int16_t top, int16_t width, int16_t height, uint64_t autoresize,
                                   CPFormView* ownerForm);

    void LoadValues() override;
    void SaveValues() override;
    // The date and the options only: the site and the login keep their text.
    void ResetDefaults() override;

private:
    QLMCompte& fCompte;
    CPFormViewTextField* fSite;
    CPFormViewTextField* fLogin;
    CPFormViewDateField* fDate;
    CPFormViewCheckBox* fAmericanDates;
    CPFormViewCheckBox* fAskSolde;
    CPFormViewCheckBox* fDeleteFile;
    // The account's records as the page showed them.
    CPKeptRecord_T<QLMComptePointagePrefs> fPointage;
    CPKeptRecord_T<QLMCompteInternetPrefs> fInternet;
};
