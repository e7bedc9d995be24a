// The reconcile dialog (definition 1203) of the operation list: the clearing
// date and statement kept in the list's settings, and the cleared amount,
// editable when a single operation is reconciled.
#pragma once

#include "core/CPTypes.h"
#include "ui/CPDialog.h"

class QLMCompteList;
class QLMEntryGroup;

class QLMPointageDialog : public CPDialog {
public:
    QLMPointageDialog(QLMEntryGroup& group, QLMCompteList& list);
    ~QLMPointageDialog() override;
    // firstDate: the clearing date (or date) of the first operation counted;
    // count: the operations not yet cleared; total: their sum. On OK the
    // settings are stored in the list and amount is the typed amount with
    // the sign of the total.
    bool Run(CPDate firstDate, int32_t count, double& amount, double total);

private:
    QLMEntryGroup& fGroup;
    QLMCompteList& fList;
};

bool RunPointageDialog(QLMEntryGroup& group, QLMCompteList& list, CPDate firstDate, int32_t count, double& amount,
                       double total);
