// The options of the operation list's transfer action (definition 1213):
// whether the entries move unchanged, and whether a link to the original
// operation is kept (only when they do not).
#pragma once

#include "ui/CPDialog.h"

class QLMVirementOptionsDialog : public CPDialog {
public:
    QLMVirementOptionsDialog();
    ~QLMVirementOptionsDialog() override;
    // keepAmount: move the entries as they are; keepLink: link back to the original.
    bool Run(bool& keepAmount, bool& keepLink);
};

bool RunVirementOptionsDialog(bool& keepAmount, bool& keepLink);
