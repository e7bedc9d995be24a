// The group's preferences as one long form: the eight pages one under the
// other, each in a titled box 750 wide kept centred across the width. No
// window of the program shows it yet; it loads, saves and resets as any form
// through its pages.
#pragma once

#include "ui/CPFormView.h"

class CPFormViewBox;
class CPFormViewSubForm;
class QLMUserPreferences;

class QLMUserPrefsFlatFormView : public CPFormView {
public:
    static constexpr int16_t kBoxCount = 8;

    QLMUserPrefsFlatFormView(QLMUserPreferences& group, CPWindow* window, CPPaneContainer* container, int32_t id,
                             int16_t left, int16_t top, int16_t width, int16_t height, uint64_t autoresize,
                             CPFormView* ownerForm);

    // Box 1 to 8, top to bottom.
    CPFormViewBox* GetBox(int16_t index) const;
    CPFormViewSubForm* GetPage(int16_t index) const;

private:
    CPFormViewBox* fBoxes[kBoxCount] = {};
    CPFormViewSubForm* fPages[kBoxCount] = {};
};
