// The "Echéancier" page of an account's preferences: the amounts above
// which a planned or committed operation is recalled, and the real balances
// below or above which an alert is raised. A threshold is stored even when
// its box is off; the box says whether it applies.
#pragma once

#include "records/QLMCompteListPrefs.h"
#include "ui/CPFormViewWithData_T.h"

class CPFormViewCheckBox;
class CPFormViewNumField;
class QLMCompte;

class QLMComptePrefsEcheancierFormView : public CPFormViewWithDataOwner_T<QLMCompte, QLMCompteEcheancierPrefs> {
public:
    QLMComptePrefsEcheancierFormView(QLMCompte& compte, CPWindow* window, CPPaneContainer* container, int32_t id,
                                     int16_t left, int16_t top, int16_t width, int16_t height, uint64_t autoresize,
                                     CPFormView* ownerForm);

    void LoadFromRecord(const QLMCompteEcheancierPrefs& record) override;
    // Then the account's ('CPTE' 25).
    void SaveToRecord(QLMCompteEcheancierPrefs& record) override;
    void InitData(QLMCompteEcheancierPrefs& record) override { InitQLMCompteEcheancierPrefs(record); }

private:
    CPFormViewCheckBox* fHasOpNegatif;
    CPFormViewNumField* fOpNegatif;
    CPFormViewCheckBox* fHasOpPositif;
    CPFormViewNumField* fOpPositif;
    CPFormViewCheckBox* fHasSoldeNegatif;
    CPFormViewNumField* fSoldeNegatif;
    CPFormViewCheckBox* fHasSoldePositif;
    CPFormViewNumField* fSoldePositif;
};
