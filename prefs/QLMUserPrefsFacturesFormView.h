// The "Factures" page: the next quote, delivery-note and invoice numbers
// with their formats (the local counters), the four free labels of sales
// documents and whether a delivery note makes a planned operation. The
// other fields of the record belong to the invoicing and stay as they are.
#pragma once

#include "prefs/QLMPrefsItems.h"
#include "records/CPKeptRecord_T.h"
#include "records/QLMUserFacturesPrefsRecords.h"
#include "ui/CPFormViewWithData_T.h"

class CPFormViewCheckBox;
class CPFormViewTextField;
class QLMUserPreferences;

class QLMUserPrefsFacturesFormView
    : public CPFormViewWithDataOwner_T<QLMUserPreferences, QLMUserFacturesPrefs> {
public:
    QLMUserPrefsFacturesFormView(QLMUserPreferences& group, CPWindow* window, CPPaneContainer* container,
                                 int32_t id, int16_t left, int16_t top, int16_t width, int16_t height,
                                 uint64_t autoresize, CPFormView* ownerForm);

    void LoadFromRecord(const QLMUserFacturesPrefs& record) override;
    // Then the group's invoice record ('USER' 16).
    void SaveToRecord(QLMUserFacturesPrefs& record) override;
    void InitData(QLMUserFacturesPrefs& record) override;

    // Quote, delivery note, invoice.
    const QLMCounterRow& GetRow(int index) const { return fRows[index]; }
    CPFormViewTextField* GetLabel(int index) const { return fLabels[index]; }
    CPFormViewCheckBox* GetPlannedBox() const { return fPlanned; }

private:
    QLMCounterRow fRows[3] = {};
    CPKeptRecord_T<QLMUserFacturesPrefs> fKept; // the group's record as the page read or last wrote it
    CPFormViewTextField* fLabels[4] = {};
    CPFormViewCheckBox* fPlanned;
};
