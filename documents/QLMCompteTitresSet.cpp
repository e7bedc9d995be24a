/*
 * Keeps the account's cleared opening balance in step with the initial values of its securities:
 * adding, rewriting or deleting one changes the stored record first, then shifts the balance by
 * the difference. The simulations follow a similar pattern on deletion, reading the loan id before
 * the record that holds it disappears.
 */
#include "documents/QLMCompteTitresSet.h"

#include "core/CPStringLists.h"

QLMCompteTitresSet::QLMCompteTitresSet(QLMCompte* compte, CPResourceStorage* storage, CPResourceSet* indexes)
    : QLMCompteReferencedSet_T(compte, storage, CPFourCC("TITR"), indexes, 1006)
{
}

StringPtr QLMCompteTitresSet::GetItemsLabel(StringPtr outLabel)
{
    return GetAppListString(kQLMCompteSetLabels, 20, outLabel);
}
StringPtr QLMCompteTitresSet::GetDefaultName(StringPtr outName)
{
    return GetAppListString(kQLMCompteSetLabels, 21, outName);
}

void QLMCompteTitresSet::MoveOpeningBalance(double by)
{
    // The whole report is read, changed and set back, so its other amounts are kept. With pointe
    // at 1000 and by at -250, it becomes 750.
    QLMCompte& compte = *GetCompte();
    MontantSet report;
    compte.GetReport(report);
    report.pointe += by;
    compte.SetReport(report);
}

void QLMCompteTitresSet::AddRecord(ResID id, StringPtr name, const Titre& record, int16_t* outPosition)
{
    QLMCompteReferencedSet_T::AddRecord(id, name, record, outPosition);
    const double initial = record.Get(Titre::initialSolde);
    if (initial != 0.0)
        MoveOpeningBalance(initial);
}

void QLMCompteTitresSet::WriteRecord(ResID id, const Titre& record)
{
    // The old value must be read before the base overwrites it, or the difference would come out
    // as 0. InitRecord comes first so that before has defined contents even if no record can be
    // read.
    Titre before;
    InitRecord(id, before);
    TryReadRecord(id, before);
    QLMCompteReferencedSet_T::WriteRecord(id, record);
    const double change = record.Get(Titre::initialSolde) - before.Get(Titre::initialSolde);
    // Going from 100 to 130 moves the balance by 30; rewriting 100 with 100 leaves the report
    // alone.
    if (record.Get(Titre::initialSolde) != before.Get(Titre::initialSolde))
        MoveOpeningBalance(change);
}

void QLMCompteTitresSet::DeleteResourceAt(ResID id, int16_t position)
{
    // Read while the record still exists, since its initial value is needed after the deletion to
    // take it off the balance.
    Titre record;
    InitRecord(id, record);
    TryReadRecord(id, record);
    QLMCompteReferencedSet_T::DeleteResourceAt(id, position);
    const double initial = record.Get(Titre::initialSolde);
    if (initial != 0.0)
        MoveOpeningBalance(-initial);
}

bool QLMCompteTitresSet::RunRecordEditDialog(StringPtr name, Titre& record)
{
    return QLMGetCompteSetDialogs().RunTitreDialog(*GetCompte(), name, record, 0);
}

QLMRudavaRimulationsSet::QLMRudavaRimulationsSet(QLMCompte* compte, CPResourceStorage* storage,
                                                 CPResourceSet* indexes)
    : QLMCompteSortableSet_T<Simulation>(compte, storage, CPFourCC("SIMU"), indexes, 1022)
{
}

StringPtr QLMRudavaRimulationsSet::GetItemsLabel(StringPtr outLabel)
{
    return GetAppListString(kQLMCompteSetLabels, 53, outLabel);
}
StringPtr QLMRudavaRimulationsSet::GetDefaultName(StringPtr outName)
{
    return GetAppListString(kQLMCompteSetLabels, 54, outName);
}

void QLMRudavaRimulationsSet::DeleteResourceAt(ResID id, int16_t position)
{
    CPResourceSet* loans = GetCompte()->GetPlacementEmpruntSet();
    // The loan id is held in the simulation itself, so reading it after the deletion would leave
    // the loan record behind.
    Simulation record;
    InitRecord(id, record);
    TryReadRecord(id, record);
    QLMCompteSortableSet_T<Simulation>::DeleteResourceAt(id, position);
    const ResID loan = record.Get(Simulation::placementEmpruntID);
    // An absent loan set, a loan id of 0 and a loan already deleted are all passed over. The
    // position is looked up because DeleteResourceAt takes it along with the id.
    if (loans && loan != 0 && loans->HasResource(loan))
        loans->DeleteResourceAt(loan, loans->GetIndexOfId(loan));
}

bool QLMRudavaRimulationsSet::RunRecordEditDialog(StringPtr name, Simulation& record)
{
    return QLMGetCompteSetDialogs().RunSimulationDialog(*GetCompte(), name, record);
}
