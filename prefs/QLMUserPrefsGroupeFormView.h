// The "Groupe" page: the thousands separator and the three numbers of
// decimals, the group's password ("Mot de passe", set at once) and the end
// of the financial year. Saving calls the group's setters in the order
// separator, decimals, analysis decimals, quantity decimals, then stores
// the end date, when changed on the page, in the fixed-assets record as the
// group holds it.
#pragma once

#include "records/CPKeptRecord_T.h"
#include "records/ImmobilisationRecords.h"
#include "ui/CPFormView.h"

class CPFormViewButton;
class CPFormViewCheckBox;
class CPFormViewDateField;
class CPFormViewMinMaxLongField;
class QLMUserPreferences;

class QLMUserPrefsGroupeFormView : public CPFormView {
public:
    QLMUserPrefsGroupeFormView(QLMUserPreferences& group, CPWindow* window, CPPaneContainer* container, int32_t id,
                               int16_t left, int16_t top, int16_t width, int16_t height, uint64_t autoresize,
                               CPFormView* ownerForm);

    void LoadValues() override;
    void SaveValues() override;
    void ResetDefaults() override;
    void HandleItemChanged(CPFormView* form, CPFormViewItem* item, int16_t flag) override;

    // The password procedure of the button: the current password when the
    // group has one, compared exactly as the opening check does; the new
    // one twice, or none, which removes the protection.
    void ChangePassword();

private:
    QLMUserPreferences& fGroup;
    CPFormViewCheckBox* fThousands;
    CPFormViewMinMaxLongField* fDecimals;
    CPFormViewMinMaxLongField* fAnalysisDecimals;
    CPFormViewMinMaxLongField* fQuantityDecimals;
    CPFormViewButton* fPassword;
    CPFormViewDateField* fYearEnd;
    CPKeptRecord_T<QLMUserImmosPrefs> fImmos; // as the page read it: the summary moves the year's end too
};
