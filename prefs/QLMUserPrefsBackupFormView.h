// The "Sauvegardes" page: automatic backup on or off, the date of the next
// backup and the days between two (1 to 90), over the group's backup record.
#pragma once

#include "records/CPKeptRecord_T.h"
#include "records/QLMUserFacturesPrefsRecords.h"
#include "ui/CPFormViewWithData_T.h"

class CPFormViewCheckBox;
class CPFormViewDateField;
class CPFormViewMinMaxLongField;
class QLMUserPreferences;

class QLMUserPrefsBackupFormView : public CPFormViewWithDataOwner_T<QLMUserPreferences, QLMUserBackupPrefs> {
public:
    QLMUserPrefsBackupFormView(QLMUserPreferences& group, CPWindow* window, CPPaneContainer* container, int32_t id,
                               int16_t left, int16_t top, int16_t width, int16_t height, uint64_t autoresize,
                               CPFormView* ownerForm);

    void LoadFromRecord(const QLMUserBackupPrefs& record) override;
    // What the page changed, over the group's backup record as it is.
    void SaveToRecord(QLMUserBackupPrefs& record) override;
    void InitData(QLMUserBackupPrefs& record) override { InitQLMUserBackupPrefs(record); }

    CPFormViewMinMaxLongField* GetDaysField() const { return fDays; }

private:
    CPFormViewCheckBox* fEnabled;
    CPFormViewDateField* fNext;
    CPFormViewMinMaxLongField* fDays;
    CPKeptRecord_T<QLMUserBackupPrefs> fKept; // the group's record as the page read or last wrote it
};
