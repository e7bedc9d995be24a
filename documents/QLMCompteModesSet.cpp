/*
 * Supplies the labels, default names, colours and edit dialogs of an account's modes, cheque
 * books, allocations and transfer destinations, and picks the card modes out of the modes. The
 * sets lean on their base templates for storage and add only what differs. Edit dialogs work on
 * the caller's name and record in place. Destinations carry the most logic, since each record
 * holds the id of a stored file reference that has to be created, updated and deleted along with
 * it.
 */
#include "documents/QLMCompteModesSet.h"

#include "core/CPAlerts.h"
#include "core/CPFilePanels.h"
#include "core/CPStringLists.h"
#include "storage/CPStoredFileRef.h"

namespace {

// kSelfTransfer is an index into this list and kChooseDestination an index into kPromptsList, so a
// list and its index have to change together.
constexpr int16_t kAlertsList = 351;
constexpr int16_t kSelfTransfer = 23;
constexpr int16_t kPromptsList = 353;
constexpr int16_t kChooseDestination = 29;
constexpr OSType kCompteFileType = CPFourCC("CPT3");

} // namespace

QLMCompteModesSet::QLMCompteModesSet(QLMCompte* compte, CPResourceStorage* storage, CPResourceSet* indexes)
    : QLMCompteReferencedSet_T(compte, storage, CPFourCC("MODE"), indexes, 1002)
{
}

// Each set takes two neighbouring entries of kQLMCompteSetLabels, the label first and the default
// name next, here 5 and 6.
StringPtr QLMCompteModesSet::GetItemsLabel(StringPtr outLabel) { return GetAppListString(kQLMCompteSetLabels, 5, outLabel); }
StringPtr QLMCompteModesSet::GetDefaultName(StringPtr outName) { return GetAppListString(kQLMCompteSetLabels, 6, outName); }
bool QLMCompteModesSet::GetResourceColor(ResID id, CPRGBColor& outColor) { return RecordColor(id, outColor); }

void QLMCompteModesSet::AddRecord(ResID id, StringPtr name, const Mode& record, int16_t* outPosition)
{
    // The base adds the record before the account is told, so whoever reacts to the message can
    // already find the mode in the set.
    QLMCompteReferencedSet_T::AddRecord(id, name, record, outPosition);
    TellCompte(kCpteModeAdded);
}

bool QLMCompteModesSet::RunRecordEditDialog(StringPtr name, Mode& record)
{
    // Nothing is written to the set here; the result travels back through name and record, and
    // false means that the caller has nothing to store.
    return QLMGetCompteSetDialogs().RunModeDialog(*GetCompte(), name, record, QLMGetAmountDisplay(*GetCompte()));
}

QLMCompteChequiersSet::QLMCompteChequiersSet(QLMCompte* compte, CPResourceStorage* storage, CPResourceSet* indexes)
    : QLMCompteReferencedSet_T(compte, storage, CPFourCC("CHQS"), indexes, 1011)
{
}

StringPtr QLMCompteChequiersSet::GetItemsLabel(StringPtr outLabel)
{
    return GetAppListString(kQLMCompteSetLabels, 7, outLabel);
}
StringPtr QLMCompteChequiersSet::GetDefaultName(StringPtr outName)
{
    return GetAppListString(kQLMCompteSetLabels, 8, outName);
}

bool QLMCompteChequiersSet::RunRecordEditDialog(StringPtr name, Chequier& record)
{
    return QLMGetCompteSetDialogs().RunChequierDialog(name, record);
}

QLMCompteAffectationsSet::QLMCompteAffectationsSet(QLMCompte* compte, CPResourceStorage* storage,
                                                   CPResourceSet* indexes)
    : QLMCompteReferencedSet_T(compte, storage, CPFourCC("AFFE"), indexes, 1023)
{
}

StringPtr QLMCompteAffectationsSet::GetItemsLabel(StringPtr outLabel)
{
    return GetAppListString(kQLMCompteSetLabels, 60, outLabel);
}
StringPtr QLMCompteAffectationsSet::GetDefaultName(StringPtr outName)
{
    return GetAppListString(kQLMCompteSetLabels, 61, outName);
}
bool QLMCompteAffectationsSet::GetResourceColor(ResID id, CPRGBColor& outColor) { return RecordColor(id, outColor); }

void QLMCompteAffectationsSet::AddRecord(ResID id, StringPtr name, const Affectation& record, int16_t* outPosition)
{
    // Same order as for the modes: the allocation is added first and announced afterwards.
    QLMCompteReferencedSet_T::AddRecord(id, name, record, outPosition);
    TellCompte(kCpteAffectationAdded);
}

bool QLMCompteAffectationsSet::RunRecordEditDialog(StringPtr name, Affectation& record)
{
    return QLMGetCompteSetDialogs().RunAffectationDialog(*GetCompte(), name, record,
                                                         QLMGetAmountDisplay(*GetCompte()));
}

QLMCompteTargetsSet::QLMCompteTargetsSet(QLMCompte* compte, CPResourceStorage* storage, CPResourceSet* indexes)
    : QLMCompteSortableSet_T<CompteTarget>(compte, storage, CPFourCC("DEST"), indexes, 1014)
{
}

StringPtr QLMCompteTargetsSet::GetItemsLabel(StringPtr outLabel)
{
    return GetAppListString(kQLMCompteSetLabels, 46, outLabel);
}
StringPtr QLMCompteTargetsSet::GetDefaultName(StringPtr outName)
{
    return GetAppListString(kQLMCompteSetLabels, 47, outName);
}

bool QLMCompteTargetsSet::CanDelete(ResID id)
{
    Str255 compteName;
    // The call needs a buffer for a name, but only its yes or no answer counts here.
    // DeleteResourceAt does not ask this question again, so callers have to ask it first.
    return !GetCompte()->IsResourceUsed(QLMCompteResourceKind::kDestination, id, compteName);
}

void QLMCompteTargetsSet::DeleteResourceAt(ResID id, int16_t position)
{
    CompteTarget record;
    InitRecord(id, record);
    // The alias id lives only in the record, so it is read before the base deletes that record. An
    // id of 0 means that no file reference was ever stored, and a reference that is already gone
    // is skipped.
    if (TryReadRecord(id, record) && record.Get(CompteTarget::aliasID) != 0) {
        CPStoredFileRef ref = GetCompte()->MakeStoredFileRef();
        ref.SetId(record.Get(CompteTarget::aliasID));
        if (ref.Exists())
            ref.Delete();
    }
    // Uses of the destination are cleared while its record still exists; the other way round, they
    // would for a moment name a missing id.
    GetCompte()->UnassignResource(QLMCompteResourceKind::kDestination, id);
    QLMCompteSortableSet_T<CompteTarget>::DeleteResourceAt(id, position);
}

bool QLMCompteTargetsSet::RunRecordEditDialog(StringPtr name, CompteTarget& record)
{
    QLMCompte& compte = *GetCompte();
    CPFileSpec own;
    compte.GetFileSpec(own);
    // Loops only when the account's own file is chosen; every other outcome returns.
    for (;;) {
        Str255 prompt;
        GetAppListString(kPromptsList, kChooseDestination, prompt);
        CPFileSpec chosen;
        const ResID alias = record.Get(CompteTarget::aliasID);
        CPStoredFileRef ref = compte.MakeStoredFileRef();
        ref.SetId(alias);
        // Decides between the two ways of storing the choice below: a live reference is updated
        // under its id, while an id of 0 or a vanished reference leads to a new one.
        const bool known = alias != 0 && ref.Exists();
        // A file that can no longer be found is offered from the account's own.
        CPFileSpec start;
        if (!known || !compte.ResolveDestination(record, name, start, true))
            start = own;
        // The dialog starts at the present destination and accepts the single type
        // kCompteFileType. Cancelling returns before the reference, the record or the name is
        // changed by this method.
        if (!CPAskFileToSelect(prompt, &start, &kCompteFileType, 1, chosen))
            return false;
        // The own file is refused before the stored reference is touched, so
        // that a cancel after it leaves the reference as it was.
        if (compte.IsSameFile(chosen)) {
            CPShowAlertFromList(kAlertsList, kSelfTransfer);
            continue;
        }
        if (known) {
            // The alias id stays the same, so the record needs no change in this branch.
            ref.Update(&own, chosen);
        } else {
            ResID stored = 0;
            // A refusal and an exception both end as a plain false, with the record's alias id and
            // the name untouched.
            try {
                if (!compte.AddFileRef(chosen, stored))
                    return false;
            } catch (...) {
                return false;
            }
            record.Set(CompteTarget::aliasID, int16_t(stored));
        }
        // The name is replaced only once the reference is in place, so name and reference change
        // together.
        CPGetFileName(chosen, name, true);
        return true;
    }
}

// Membership depends on the type alone: 2 and 3 belong, while 1 or 4 do not. The name is ignored.
bool QLMCartesResourceSet::IsMemberRecord(ConstStringPtr, const Mode& record)
{
    const uint8_t type = record.Get(Mode::type);
    return type == 2 || type == 3;
}

bool QLMCartesSepareesResourceSet::IsMemberRecord(ConstStringPtr name, const Mode& record)
{
    // Narrows the parent's test, called by its qualified name so that it does not come back to
    // this override. A mode of type 2 with releveSepare 0 is a card mode but is left out here.
    return QLMCartesResourceSet::IsMemberRecord(name, record) && record.Get(Mode::releveSepare) != 0;
}
