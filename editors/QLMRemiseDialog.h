// The deposit dialog (definition 1307) of the operation list: the deposit
// number, the label, date and mode proposed for the deposit, and where the
// numbers go. The grouping block is never shown and grouping ends off.
#pragma once

#include "account/list/QLMCompteListRemiserAction.h"
#include "core/CPTypes.h"
#include "ui/CPDialog.h"

class QLMCompte;
class QLMEntryGroup;

class QLMRemiseDialog : public CPDialog {
public:
    QLMRemiseDialog(QLMEntryGroup& group, QLMCompte& compte);
    ~QLMRemiseDialog() override;
    // count: the cheques deposited, total: their sum. Written back on OK only.
    bool Run(int32_t count, double total, QLMRemiseRun& run);

private:
    QLMEntryGroup& fGroup;
    QLMCompte& fCompte;
};

bool RunRemiseDialog(QLMEntryGroup& group, QLMCompte& compte, int32_t count, double total, QLMRemiseRun& run);
