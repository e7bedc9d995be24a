// The "TVA" page: how often the VAT return is made, the outstanding VAT,
// VAT on debits and operations in the overseas departments. The amount
// shows with the group's decimals and separator as they are when the page
// is built.
#pragma once

#include "records/CPKeptRecord_T.h"
#include "records/QLMUserFacturesPrefsRecords.h"
#include "ui/CPFormViewWithData_T.h"

class CPFormViewCheckBox;
class CPFormViewNumField;
class CPFormViewPopUpButton;
class QLMUserPreferences;

class QLMUserPrefsTVAFormView : public CPFormViewWithDataOwner_T<QLMUserPreferences, QLMUserCalculTVAPrefs> {
public:
    QLMUserPrefsTVAFormView(QLMUserPreferences& group, CPWindow* window, CPPaneContainer* container, int32_t id,
                            int16_t left, int16_t top, int16_t width, int16_t height, uint64_t autoresize,
                            CPFormView* ownerForm);

    void LoadFromRecord(const QLMUserCalculTVAPrefs& record) override;
    // What the page changed, into the group's record as it is, then stored.
    void SaveToRecord(QLMUserCalculTVAPrefs& record) override;
    void InitData(QLMUserCalculTVAPrefs& record) override { InitQLMUserCalculTVAPrefs(record); }

    CPFormViewPopUpButton* GetFrequency() const { return fFrequency; }
    CPFormViewNumField* GetEncours() const { return fEncours; }

private:
    CPFormViewPopUpButton* fFrequency;
    CPFormViewNumField* fEncours;
    CPFormViewCheckBox* fDebits;
    CPFormViewCheckBox* fDom;
    CPKeptRecord_T<QLMUserCalculTVAPrefs> fKept; // the group's record as the page read or last wrote it
};
