// The dialog of the operation list's group action (definition 1305): the
// label, date and mode of the operation that groups the selected ones.
#pragma once

#include "core/CPTypes.h"
#include "ui/CPDialog.h"

class QLMCompte;
class QLMEntryGroup;

class QLMGrouperDialog : public CPDialog {
public:
    QLMGrouperDialog(QLMEntryGroup& group, QLMCompte& compte);
    ~QLMGrouperDialog() override;
    // libelle: 256 bytes. Written back on OK only.
    bool Run(StringPtr libelle, CPDate& date, ResID& mode);

private:
    QLMEntryGroup& fGroup;
    QLMCompte& fCompte;
};

bool RunGrouperDialog(QLMEntryGroup& group, QLMCompte& compte, StringPtr libelle, CPDate& date, ResID& mode);
