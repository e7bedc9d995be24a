// The predefined operation dialog (definition 1206): a template of an
// operation with what it asks for at entry (date, amount), its
// classifications, its business fields and the predefined sub-operations
// it brings along.
#pragma once

#include "core/CPArray_T.h"
#include "ui/CPDialog.h"

class QLMCompte;
class QLMEntryGroup;
struct OpPredefinie;

class QLMOpPredefinieDialog : public CPDialog {
public:
    QLMOpPredefinieDialog(QLMEntryGroup& group, QLMCompte& compte);
    ~QLMOpPredefinieDialog() override;
    // name: 256 bytes; splits: the ids of the marked predefined sub-operations.
    // Written back on OK only.
    bool Run(StringPtr name, OpPredefinie& record, CPArray_T<int16_t>& splits);

private:
    QLMEntryGroup& fGroup;
    QLMCompte& fCompte;
};

bool QLMRunOpPredDialog(QLMEntryGroup& group, QLMCompte& compte, StringPtr name, OpPredefinie& record,
                        CPArray_T<int16_t>& splits);
