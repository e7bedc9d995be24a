// The predefined sub-operation dialog (definition 1207): a template of one
// split line, whose type and classifications are either its own or taken
// from the operation it is added to.
#pragma once

#include "core/CPTypes.h"
#include "ui/CPDialog.h"

class QLMCompte;
class QLMEntryGroup;
struct SousOpPredefinie;

class QLMSousOpPredefinieDialog : public CPDialog {
public:
    QLMSousOpPredefinieDialog(QLMEntryGroup& group, QLMCompte& compte);
    ~QLMSousOpPredefinieDialog() override;
    // name: 256 bytes. Written back on OK only.
    bool Run(StringPtr name, SousOpPredefinie& record);

private:
    QLMEntryGroup& fGroup;
    QLMCompte& fCompte;
};

bool QLMRunSousOpPredDialog(QLMEntryGroup& group, QLMCompte& compte, StringPtr name, SousOpPredefinie& record);
