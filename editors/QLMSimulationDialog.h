// The treasury simulation entry dialog (definition 1205): a recurring amount
// of the treasury forecast, its schedule, its side and its amount formula,
// with the loan or savings calculation that may fill them and is kept with
// the entry.
#pragma once

#include "core/CPTypes.h"
#include "ui/CPDialog.h"

class QLMCompte;
class QLMEntryGroup;
struct PlacementEmprunt;
struct Simulation;

class QLMSimulationDialog : public CPDialog {
public:
    QLMSimulationDialog(QLMEntryGroup& group, QLMCompte& compte);
    ~QLMSimulationDialog() override;
    // name: 256 bytes. On OK the name and record are written back and a
    // calculation made meanwhile is stored in the account's loan records.
    bool Run(StringPtr name, Simulation& record);

protected:
    // The loan and savings calculator on the working copy, with Annuler.
    virtual bool RunPlacementEmprunt(PlacementEmprunt& pe);

private:
    QLMEntryGroup& fGroup;
    QLMCompte& fCompte;
};

bool QLMRunSimulationDialog(QLMEntryGroup& group, QLMCompte& compte, StringPtr name, Simulation& record);
