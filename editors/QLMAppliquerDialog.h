// The apply-to dialog (definition 1304) of the operation list: a check box
// per field to change and the field's new value, started on what the
// selected rows have in common.
#pragma once

#include "ui/CPDialog.h"

class QLMCompte;
class QLMEntryGroup;
struct ApplyInfos;

class QLMAppliquerDialog : public CPDialog {
public:
    QLMAppliquerDialog(QLMEntryGroup& group, QLMCompte& compte);
    ~QLMAppliquerDialog() override;
    // True on OK with every flag and value rewritten; Cancel leaves params as they were.
    bool Run(ApplyInfos& params);

private:
    QLMEntryGroup& fGroup;
    QLMCompte& fCompte;
};

bool RunAppliquerDialog(QLMEntryGroup& group, QLMCompte& compte, ApplyInfos& params);
