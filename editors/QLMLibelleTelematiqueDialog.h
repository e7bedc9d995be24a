// The bank label rule dialog (definition 1212): the rule's name holds the
// beginning of the bank's label and a word it contains, joined by a
// backslash; the record holds what an operation made from it gets.
#pragma once

#include "core/CPTypes.h"
#include "ui/CPDialog.h"

class QLMCompte;
class QLMEntryGroup;
struct LibelleTelematique;

class QLMLibelleTelematiqueDialog : public CPDialog {
public:
    QLMLibelleTelematiqueDialog(QLMEntryGroup& group, QLMCompte& compte);
    ~QLMLibelleTelematiqueDialog() override;
    // name: 256 bytes. Written back on OK only.
    bool Run(StringPtr name, LibelleTelematique& record);

private:
    QLMEntryGroup& fGroup;
    QLMCompte& fCompte;
};

bool QLMRunLibelleTelDialog(QLMEntryGroup& group, QLMCompte& compte, StringPtr name, LibelleTelematique& record);
