// The automatic operation dialog (definition 1204): the schedule of a rule,
// the operation it generates, its business fields, the predefined
// sub-operations it brings along, and the loan or savings calculation that
// may fill the schedule and the amount.
#pragma once

#include "core/CPArray_T.h"
#include "ui/CPDialog.h"

class QLMCompte;
class QLMEntryGroup;
struct OperationAuto;
struct PlacementEmprunt;

class QLMOpAutoDialog : public CPDialog {
public:
    QLMOpAutoDialog(QLMEntryGroup& group, QLMCompte& compte);
    ~QLMOpAutoDialog() override;
    // name: 256 bytes; splits: the marked predefined sub-operations; loan:
    // whether the loan record is attached. Everything is written back on OK
    // only; the loan record and flag take the calculation made meanwhile.
    bool Run(StringPtr name, OperationAuto& record, CPArray_T<int16_t>& splits, bool& loan, PlacementEmprunt& pe);

protected:
    // The loan and savings calculator on the working copy, without Annuler.
    virtual bool RunPlacementEmprunt(PlacementEmprunt& pe);

private:
    QLMEntryGroup& fGroup;
    QLMCompte& fCompte;
};

bool QLMRunOpAutoDialog(QLMEntryGroup& group, QLMCompte& compte, StringPtr name, OperationAuto& record,
                        CPArray_T<int16_t>& splits, bool& loan, PlacementEmprunt& pe);
