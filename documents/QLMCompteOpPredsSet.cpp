/*
 * Edits, copies and inserts predefined operations together with the separate list of sub-operation
 * ids that each one names through sousOpsID. Dialogs receive the record and the list side by side,
 * and the list is written back only after they are accepted. Copies and insertions end with a list
 * stored under the new operation's id, so two operations do not share one. The predefined
 * sub-operations have no list and need only their dialog.
 */
#include "documents/QLMCompteOpPredsSet.h"

#include "account/QLMCompte.h"
#include "core/CPStringLists.h"
#include "documents/QLMCompteSetDialogs.h"
#include "records/OperationAuto.h"

QLMCompteOpPredsSet::QLMCompteOpPredsSet(QLMCompte* compte, CPResourceStorage* storage, CPResourceSet* indexes,
                                         CPResourceSet* ssOps)
    : Base(compte, storage, CPFourCC("PDEF"), indexes, 1008, ssOps)
{
}

StringPtr QLMCompteOpPredsSet::GetItemsLabel(StringPtr outLabel)
{
    return GetAppListString(kQLMCompteSetLabels, 11, outLabel);
}
StringPtr QLMCompteOpPredsSet::GetDefaultName(StringPtr outName)
{
    return GetAppListString(kQLMCompteSetLabels, 12, outName);
}

bool QLMCompteOpPredsSet::RunRecordEditDialog(StringPtr name, OpPredefinie& record)
{
    const ResID list = record.Get(OpPredefinie::sousOpsID);
    CPArray_T<int16_t> ids;
    fSsOps->ReadArrayResource(list, ids);
    // A cancel returns before the list is written, so the stored list keeps its former ids.
    if (!QLMGetCompteSetDialogs().RunOpPredefinieDialog(*GetCompte(), name, record, ids))
        return false;
    // An id of 0 means that the record names no list, so there is nowhere to write one.
    if (list != 0)
        fSsOps->WriteArrayResource(list, name, ids);
    return true;
}

bool QLMCompteOpPredsSet::DuplicateResource(ResID id, StringPtr name, bool dialog, ResID& outNewId,
                                            int16_t* outPosition)
{
    if (!HasResource(id))
        return false;
    OpPredefinie copy;
    ReadRecord(id, copy);
    // Done before the dialog, so the user sees the name already made unique.
    if (WantsUniqueNames())
        MakeUniqueName(name);
    CPArray_T<int16_t> ids;
    fSsOps->ReadArrayResource(copy.Get(OpPredefinie::sousOpsID), ids);
    // Without a dialog the copy goes straight through; with one, a cancel returns before an id is
    // taken or anything is stored.
    if (dialog && !QLMGetCompteSetDialogs().RunOpPredefinieDialog(*GetCompte(), name, copy, ids))
        return false;
    outNewId = NewUniqueId();
    // The copy's list goes under the copy's own id. Keeping the original sousOpsID would make a
    // later edit of one operation change the other's list.
    copy.Set(OpPredefinie::sousOpsID, int16_t(outNewId));
    fSsOps->WriteArrayResource(outNewId, name, ids);
    AddRecord(outNewId, name, copy, outPosition);
    return true;
}

void QLMCompteOpPredsSet::InsertRecord(ResID afterId, ResID id, StringPtr name, const OpPredefinie& record,
                                       int16_t* outPosition)
{
    Base::InsertRecord(afterId, id, name, record, outPosition);
    OpPredefinie stored = record;
    // The incoming record may name another operation's list, so the list is copied under id and
    // the record is written a second time with the id that the copy returned.
    stored.Set(OpPredefinie::sousOpsID, int16_t(QLMCopySsOpsList(*fSsOps, record.Get(OpPredefinie::sousOpsID), id, name)));
    WriteRecord(id, stored);
}

QLMRudavaRsOpPredsSet::QLMRudavaRsOpPredsSet(QLMCompte* compte, CPResourceStorage* storage, CPResourceSet* indexes)
    : QLMCompteSortableSet_T<SousOpPredefinie>(compte, storage, CPFourCC("SPDF"), indexes, 1009)
{
}

StringPtr QLMRudavaRsOpPredsSet::GetItemsLabel(StringPtr outLabel)
{
    return GetAppListString(kQLMCompteSetLabels, 13, outLabel);
}
StringPtr QLMRudavaRsOpPredsSet::GetDefaultName(StringPtr outName)
{
    return GetAppListString(kQLMCompteSetLabels, 14, outName);
}

bool QLMRudavaRsOpPredsSet::RunRecordEditDialog(StringPtr name, SousOpPredefinie& record)
{
    // The record holds everything there is to edit, so no list is read or written around the
    // dialog.
    return QLMGetCompteSetDialogs().RunSousOpPredefinieDialog(*GetCompte(), name, record);
}
