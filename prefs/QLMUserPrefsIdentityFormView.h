// The "Identité" page: the fourteen texts of the group's address record,
// each field limited to what its record field holds (31 characters, the
// e-mail 62, SIREN 9, establishment and APE code 5).
#pragma once

#include "records/UserCompteRecords.h"
#include "ui/CPFormViewWithData_T.h"

class CPFormViewTextField;
class QLMUserPreferences;

class QLMUserPrefsIdentityFormView : public CPFormViewWithDataOwner_T<QLMUserPreferences, QLMUserAddress> {
public:
    static constexpr int kFieldCount = 14;

    QLMUserPrefsIdentityFormView(QLMUserPreferences& group, CPWindow* window, CPPaneContainer* container,
                                 int32_t id, int16_t left, int16_t top, int16_t width, int16_t height,
                                 uint64_t autoresize, CPFormView* ownerForm);

    void LoadFromRecord(const QLMUserAddress& record) override;
    // Then the group's address.
    void SaveToRecord(QLMUserAddress& record) override;
    void InitData(QLMUserAddress& record) override;
    // A text typed beyond its field's length is cut back.
    void HandleItemChanged(CPFormView* form, CPFormViewItem* item, int16_t flag) override;

    // In the order of the record.
    CPFormViewTextField* GetField(int index) const { return fFields[index]; }

private:
    CPFormViewTextField* fFields[kFieldCount] = {};
};
