// The "Listes" page: the column and line separators and the listing effect
// of the group's lists. Saving sets all three, each setter telling its
// 'USER' message (12, 13, 14) whether or not its flag changed.
#pragma once

#include "ui/CPFormView.h"

class CPFormViewCheckBox;
class QLMUserPreferences;

class QLMUserPrefsListsFormView : public CPFormView {
public:
    QLMUserPrefsListsFormView(QLMUserPreferences& group, CPWindow* window, CPPaneContainer* container, int32_t id,
                              int16_t left, int16_t top, int16_t width, int16_t height, uint64_t autoresize,
                              CPFormView* ownerForm);

    void LoadValues() override;
    void SaveValues() override;
    void ResetDefaults() override;

    CPFormViewCheckBox* GetBox(int index) const { return fBoxes[index]; }

private:
    QLMUserPreferences& fGroup;
    CPFormViewCheckBox* fBoxes[3] = {};
};
