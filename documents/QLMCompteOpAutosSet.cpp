/*
 * Keeps each automatic operation in step with the records that hang from it: its list of
 * sub-operations, its loan and the linked operation of a transfer. The record holds only their
 * ids, so edits, copies, insertions and deletions handle those parts here as well as the record.
 * Loans are reached through the account and the lists through fSsOps. The edit and copy paths show
 * the dialog before they write anything, so a cancel leaves the stored data alone.
 */
#include "documents/QLMCompteOpAutosSet.h"

#include "account/QLMCompte.h"
#include "core/CPStringLists.h"
#include "documents/QLMCompteSetDialogs.h"
#include "records/OperationAuto.h"

#include <vector>

QLMCompteOpAutosSet::QLMCompteOpAutosSet(QLMCompte* compte, CPResourceStorage* storage, CPResourceSet* indexes,
                                         CPResourceSet* ssOps)
    : Base(compte, storage, CPFourCC("AUTO"), indexes, 1007, ssOps)
{
}

StringPtr QLMCompteOpAutosSet::GetItemsLabel(StringPtr outLabel)
{
    return GetAppListString(kQLMCompteSetLabels, 9, outLabel);
}
StringPtr QLMCompteOpAutosSet::GetDefaultName(StringPtr outName)
{
    return GetAppListString(kQLMCompteSetLabels, 10, outName);
}

// Asked of the account at each use and possibly null, which is why every caller tests the result
// before using it.
CPResourceSet* QLMCompteOpAutosSet::Loans() { return GetCompte()->GetPlacementEmpruntSet(); }

// outLoan is initialised first, so it holds usable defaults even when the answer is false: no loan
// id, no loans set, or a failed read.
bool QLMCompteOpAutosSet::ReadLoan(const OperationAuto& record, PlacementEmprunt& outLoan)
{
    InitPlacementEmprunt(outLoan);
    const ResID loan = record.Get(OperationAuto::placementEmpruntID);
    CPResourceSet* loans = Loans();
    return loan != 0 && loans && loans->TryReadResource(loan, &outLoan, int32_t(sizeof(outLoan)));
}

bool QLMCompteOpAutosSet::RunRecordEditDialog(StringPtr name, OperationAuto& record)
{
    // The dialog edits record in place, so the earlier transfer and its linked operation are
    // remembered here for the comparison further down.
    const OperationAuto before = record;
    const ResID oldVirement = before.Get(OperationAuto::virement);
    const ResID oldLinked = before.Get(OperationAuto::virementDestID);
    const ResID list = record.Get(OperationAuto::sousOpsID);
    CPArray_T<int16_t> splits;
    if (list != 0)
        fSsOps->ReadArrayResource(list, splits);
    PlacementEmprunt loan;
    bool hasLoan = ReadLoan(record, loan);
    QLMCompte& compte = *GetCompte();
    // A cancel leaves before the list, the loan or the transfer has been written.
    if (!QLMGetCompteSetDialogs().RunOpAutoDialog(compte, name, record, splits, hasLoan, loan))
        return false;
    if (list != 0)
        fSsOps->WriteArrayResource(list, name, splits);
    CPResourceSet* loans = Loans();
    if (hasLoan && loans) {
        // A loan entered for the first time gets a fresh id, put in the record before the loan is
        // written under it; an existing loan is overwritten under its present id.
        if (record.Get(OperationAuto::placementEmpruntID) == 0)
            record.Set(OperationAuto::placementEmpruntID, int16_t(loans->NewUniqueId()));
        loans->SetResource(record.Get(OperationAuto::placementEmpruntID), name, &loan, int32_t(sizeof(loan)));
    }
    const ResID newVirement = record.Get(OperationAuto::virement);
    // The linked id belongs to the old destination account and means nothing in another. With
    // transfer 5 changed to 7, the link becomes 0, the operation linked in 5 is handed over for
    // deletion, and 7 is then updated. With 5 kept, the link stays and only the update runs.
    if (newVirement == 0 || newVirement != oldVirement)
        record.Set(OperationAuto::virementDestID, int16_t(0));
    if (oldVirement != 0 && oldVirement != newVirement)
        compte.DeleteVirementOpAuto(name, oldVirement, oldLinked, true, true);
    if (newVirement != 0)
        compte.UpdateVirementOpAuto(name, &before, record, true, true);
    return true;
}

bool QLMCompteOpAutosSet::DuplicateResource(ResID id, StringPtr name, bool dialog, ResID& outNewId,
                                            int16_t* outPosition)
{
    if (!HasResource(id))
        return false;
    OperationAuto copy;
    ReadRecord(id, copy);
    // Taken before the link is cleared and the dialog runs, so it still describes the original
    // operation when the transfer is updated.
    const OperationAuto source = copy;
    if (WantsUniqueNames())
        MakeUniqueName(name);
    CPArray_T<int16_t> splits;
    fSsOps->ReadArrayResource(id, splits);
    PlacementEmprunt loan;
    bool hasLoan = ReadLoan(copy, loan);
    // Were the link kept, original and copy would both claim the same operation in the destination
    // account.
    copy.Set(OperationAuto::virementDestID, int16_t(0));
    QLMCompte& compte = *GetCompte();
    if (dialog && !QLMGetCompteSetDialogs().RunOpAutoDialog(compte, name, copy, splits, hasLoan, loan))
        return false;
    // Ids are taken only after the dialog is accepted, so a cancel uses none and leaves outNewId
    // unset.
    outNewId = NewUniqueId();
    copy.Set(OperationAuto::sousOpsID, int16_t(outNewId));
    fSsOps->WriteArrayResource(outNewId, name, splits);
    // Cleared first so that the copy never shares the original's loan: it ends with a loan id of
    // its own or with 0.
    copy.Set(OperationAuto::placementEmpruntID, int16_t(0));
    CPResourceSet* loans = Loans();
    if (hasLoan && loans) {
        const ResID loanId = loans->NewUniqueId();
        copy.Set(OperationAuto::placementEmpruntID, int16_t(loanId));
        loans->SetResource(loanId, name, &loan, int32_t(sizeof(loan)));
    }
    if (copy.Get(OperationAuto::virement) != 0)
        compte.UpdateVirementOpAuto(name, &source, copy, true, true);
    // Comes last, when the ids of the list and the loan in the copy are final.
    AddRecord(outNewId, name, copy, outPosition);
    return true;
}

void QLMCompteOpAutosSet::InsertRecord(ResID afterId, ResID id, StringPtr name, const OperationAuto& record,
                                       int16_t* outPosition)
{
    // The base inserts the record with the ids it arrived with; the WriteRecord at the end
    // replaces it with one that names the copied list and loan.
    Base::InsertRecord(afterId, id, name, record, outPosition);
    OperationAuto stored = record;
    stored.Set(OperationAuto::sousOpsID, int16_t(QLMCopySsOpsList(*fSsOps, record.Get(OperationAuto::sousOpsID), id, name)));
    const ResID loan = record.Get(OperationAuto::placementEmpruntID);
    CPResourceSet* loans = Loans();
    ResID newLoan = 0;
    if (loan != 0 && loans && loans->HasResource(loan)) {
        // DuplicateResource takes a name it may alter, for instance to make it unique, so it works
        // on a copy and the operation's name stays as given.
        Str255 loanName;
        CPCopyPString(name, loanName);
        if (!loans->DuplicateResource(loan, loanName, false, newLoan))
            newLoan = 0;
    }
    stored.Set(OperationAuto::placementEmpruntID, int16_t(newLoan));
    WriteRecord(id, stored);
}

void QLMCompteOpAutosSet::SetResourceName(ResID id, StringPtr name)
{
    // The base goes first, so the loan receives the name as it stands after that call.
    Base::SetResourceName(id, name);
    Str255 same;
    OperationAuto record;
    ReadRecord(id, record);
    const ResID loan = record.Get(OperationAuto::placementEmpruntID);
    CPResourceSet* loans = Loans();
    if (loan != 0 && loans && loans->HasResource(loan))
        loans->SetResourceName(loan, CPCopyPString(name, same));
}

void QLMCompteOpAutosSet::DeleteResourceAt(ResID id, int16_t position)
{
    OperationAuto record;
    // Record and name are both needed after the base has deleted the operation, so they are
    // fetched beforehand.
    ReadRecord(id, record);
    Str255 name;
    GetResourceName(id, name);
    Base::DeleteResourceAt(id, position);
    const ResID loan = record.Get(OperationAuto::placementEmpruntID);
    CPResourceSet* loans = Loans();
    if (loan != 0 && loans && loans->HasResource(loan))
        loans->DeleteResource(loan);
    QLMCompte& compte = *GetCompte();
    // Positions first: they stay valid while the operations are rewritten.
    std::vector<uint32_t> generated;
    Operation op;
    uint32_t at = 0;
    for (bool more = compte.GetFirstOperation(op, at); more; more = compte.GetNextOperation(op, at))
        if (op.Get(Operation::automatique) == id)
            generated.push_back(at);
    for (uint32_t slot : generated) {
        compte.ReadOperation(slot, op);
        // Without this, the generated operations would go on naming an id that has left the set,
        // and a later automatic operation given the same id would seem to be their source.
        op.Set(Operation::automatique, int16_t(0));
        compte.ChangeOperation(slot, op);
    }
    const ResID virement = record.Get(OperationAuto::virement);
    const ResID linked = record.Get(OperationAuto::virementDestID);
    // Uses the values saved at the top, and runs only when there is both a transfer and a linked
    // operation.
    if (virement != 0 && linked != 0)
        compte.DeleteVirementOpAuto(name, virement, linked, true, true);
}

StringPtr QLMCompteOpGeneratesSet::GetItemsLabel(StringPtr outLabel)
{
    return GetAppListString(kQLMCompteSetLabels, 28, outLabel);
}
StringPtr QLMCompteOpGeneratesSet::GetDefaultName(StringPtr outName)
{
    return GetAppListString(kQLMCompteSetLabels, 29, outName);
}
