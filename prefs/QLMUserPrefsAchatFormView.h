// The "Achats" page: the group's three purchase counters, each a next
// number and a number format, and a note on how the formats are used.
#pragma once

#include "prefs/QLMPrefsItems.h"
#include "records/CPKeptRecord_T.h"
#include "records/QLMUserFacturesPrefsRecords.h"
#include "ui/CPFormViewWithData_T.h"

class QLMUserPreferences;

class QLMUserPrefsAchatFormView : public CPFormViewWithDataOwner_T<QLMUserPreferences, QLMUserAchatsPrefs> {
public:
    QLMUserPrefsAchatFormView(QLMUserPreferences& group, CPWindow* window, CPPaneContainer* container, int32_t id,
                              int16_t left, int16_t top, int16_t width, int16_t height, uint64_t autoresize,
                              CPFormView* ownerForm);

    void LoadFromRecord(const QLMUserAchatsPrefs& record) override;
    // What the page changed, over the group's purchases record as it is ('USER' 15).
    void SaveToRecord(QLMUserAchatsPrefs& record) override;
    void InitData(QLMUserAchatsPrefs& record) override;

    const QLMCounterRow& GetRow(int index) const { return fRows[index]; }

private:
    QLMCounterRow fRows[3] = {};
    CPKeptRecord_T<QLMUserAchatsPrefs> fKept; // the group's record as the page read or last wrote it
};
