// The securities of a securities account ('TITR', order 1006), whose
// initial values count in the cleared opening balance, and the treasury
// simulations ('SIMU', 1022), each of which may own a loan record.
#pragma once

#include "documents/QLMCompteReferencedSet.h"

class QLMCompteTitresSet : public QLMCompteReferencedSet_T<Titre, QLMCompteResourceKind::kTitre> {
public:
    QLMCompteTitresSet(QLMCompte* compte, CPResourceStorage* storage, CPResourceSet* indexes);

    StringPtr GetItemsLabel(StringPtr outLabel) override;
    StringPtr GetDefaultName(StringPtr outName) override;
    // Clears the security from the operations, deletes it, then takes its
    // initial value off the cleared opening balance.
    void DeleteResourceAt(ResID id, int16_t position) override;
    // A changed initial value moves the cleared opening balance by the difference.
    void WriteRecord(ResID id, const Titre& record) override;
    // A non-zero initial value is added to the cleared opening balance.
    void AddRecord(ResID id, StringPtr name, const Titre& record, int16_t* outPosition = nullptr) override;
    bool RunRecordEditDialog(StringPtr name, Titre& record) override;

private:
    void MoveOpeningBalance(double by);
};

class QLMRudavaRimulationsSet : public QLMCompteSortableSet_T<Simulation> {
public:
    QLMRudavaRimulationsSet(QLMCompte* compte, CPResourceStorage* storage, CPResourceSet* indexes);

    StringPtr GetItemsLabel(StringPtr outLabel) override;
    StringPtr GetDefaultName(StringPtr outName) override;
    // Deletes the simulation's loan record too.
    void DeleteResourceAt(ResID id, int16_t position) override;
    bool RunRecordEditDialog(StringPtr name, Simulation& record) override;
};
