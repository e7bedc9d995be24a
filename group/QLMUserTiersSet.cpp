/*
 * Keeps the company's third parties together with the identifier records they own in a second set,
 * and offers views of them by kind. Inserting, renaming and deleting a third party carry the
 * change over to its identifiers through the ids held in its record. The edit and duplicate
 * dialogs work on identifier texts instead: these are read before the dialog and stored once it is
 * accepted. QLMExternIDSetStore adapts the identifiers set to the helpers that read and write
 * those texts. The kind sets hold no records of their own; they filter the source by type and set
 * that type on new records.
 */
#include "group/QLMUserTiersSet.h"

#include "core/CPPString.h"
#include "group/QLMUserPreferences.h"
#include "group/QLMUserRecordDialogs.h"

#include <vector>

// ---------------------------------------------------------------------------
// Identifiers

bool QLMExternIDSetStore::HasID(ResID id) const { return fSet != nullptr && id != 0 && fSet->HasResource(id); }

// The output is reset first, so an id of 0, an unknown id or a null set gives an initialised
// record and not what the caller had in it.
void QLMExternIDSetStore::Get(ResID id, QLMExternID& out) const
{
    InitQLMExternID(out);
    if (HasID(id))
        fSet->ReadResource(id, &out, int32_t(sizeof out));
}

// The set is checked but not the id: the caller must pass the id of an existing record.
void QLMExternIDSetStore::Put(ResID id, const QLMExternID& record)
{
    if (fSet)
        fSet->WriteResource(id, &record, int32_t(sizeof record));
}

ResID QLMExternIDSetStore::Add(ConstStringPtr name, const QLMExternID& record)
{
    // 0 means no record, which HasID also answers false for, so the result can be stored in a
    // third party's field as it is.
    if (!fSet)
        return 0;
    const ResID id = fSet->NewUniqueId();
    Str255 text;
    fSet->AddResource(id, CPCopyPString(name, text), &record, int32_t(sizeof record));
    return id;
}

void QLMExternIDSetStore::Remove(ResID id)
{
    if (HasID(id))
        fSet->DeleteResource(id);
}

namespace {

// The delete, insert and rename code loops over this table. ReadIdentifiers, StoreIdentifiers and
// DuplicateResource name the two fields themselves, so a further identifier must be added there as
// well.
constexpr CPField<int16_t> kIdentifierFields[] = {UserTiers::personExternID, UserTiers::companyExternID};

// The documents whose client is the third party, by store position.
std::vector<uint32_t> DocumentsOfClient(QLMUserPreferences& group, ResID id)
{
    // Goes through all the document headers. The positions are gathered first, so that
    // DeleteResourceAt saves documents once the walk is over and not in the middle of it.
    std::vector<uint32_t> found;
    FactureHeader header;
    uint32_t position = 0;
    for (bool more = group.GetFirstFactureHeader(header, position); more;
         more = group.GetNextFactureHeader(header, position))
        if (header.Get(FactureHeader::client) == id)
            found.push_back(position);
    return found;
}

} // namespace

QLMUserTiersSet::QLMUserTiersSet(QLMUserPreferences* group, CPResourceStorage* storage, CPResourceSet* indexes,
                                 CPResourceSet* externIds)
    : QLMUserSortableSet_T<UserTiers>(group, {1, 2, kQLMBusinessSetLabelsList}, storage, CPFourCC("CLFO"), indexes,
                                      kQLMTiersOrderId),
      fExternIds(externIds)
{
}

bool QLMUserTiersSet::CanDelete(ResID id)
{
    // Used by a document, or under its name by an account's operations.
    Str255 place;
    // An unknown id, or a set without a group, has nothing to hold the deletion back. IsTiersUsed
    // needs a buffer for the place, which is not used here.
    return !GetGroup() || !HasResource(id) ||
           (DocumentsOfClient(*GetGroup(), id).empty() && !GetGroup()->IsTiersUsed(id, place));
}

// Clears what refers to the third party before removing it. The record itself goes last, as it is
// what gives the ids of its identifiers.
void QLMUserTiersSet::DeleteResourceAt(ResID id, int16_t position)
{
    if (QLMUserPreferences* group = GetGroup()) {
        for (uint32_t document : DocumentsOfClient(*group, id)) {
            // The walk gave headers only, so the full document is read before it is saved back.
            // One that cannot be read is passed over and the others are still updated.
            QLMUserFacture facture;
            if (!group->ReadFacture(document, facture))
                continue;
            facture.header.Set(FactureHeader::client, 0);
            group->SaveFacture(document, facture);
        }
        // The open accounts drop their third party of that name when they do not use it.
        group->DeleteTiers(id);
    }
    UserTiers record;
    if (TryReadRecord(id, record)) {
        QLMExternIDSetStore ids(fExternIds);
        // A field at 0 needs no test here, since Remove ignores ids that are not in the set.
        for (CPField<int16_t> field : kIdentifierFields)
            ids.Remove(record.Get(field));
    }
    QLMUserSortableSet_T<UserTiers>::DeleteResourceAt(id, position);
}

bool QLMUserTiersSet::GetResourceColor(ResID id, CPRGBColor& outColor)
{
    UserTiers record;
    // False when the record cannot be read or its colorID gives no colour.
    return TryReadRecord(id, record) && GetColorOfId(record.Get(UserTiers::colorID), outColor);
}

uint32_t QLMUserTiersSet::ReadRecord(ResID id, UserTiers& record)
{
    const uint32_t n = QLMUserSortableSet_T<UserTiers>::ReadRecord(id, record);
    using T = UserTiers;
    using A = FactureAddress;
    auto empty = [&](auto field) { return record.TextView(field).empty(); };
    // All ten contact fields must be empty before the billing name is taken as the contact's. A
    // single one filled, even just a telephone, means the contact part is in use and must not be
    // overwritten.
    const bool contactEmpty = empty(T::genre) && empty(T::nom) && empty(T::prenom) && empty(T::code) &&
                              empty(T::conditions) && empty(T::telephone) && empty(T::portable) &&
                              empty(T::fax) && empty(T::email) && empty(T::web);
    // A copy of the address: changes to it reach the record only through the Set at the end.
    FactureAddress billing = record.Get(T::facturation);
    if (contactEmpty && (!billing.TextView(A::nom).empty() || !billing.TextView(A::prenom).empty())) {
        record.SetText(T::prenom, billing.TextView(A::prenom));
        record.SetText(T::nom, billing.TextView(A::nom));
        billing.SetText(A::prenom, std::string_view(""));
        billing.SetText(A::nom, std::string_view(""));
    }
    // A billing address that names nobody takes the contact's name. An old record with "Anne"
    // "Durand" in billing and no societe thus ends with the name in both places: moved to the
    // contact above, then copied back here. With a societe, the billing name stays empty.
    if (billing.TextView(A::societe).empty() && billing.TextView(A::nom).empty() &&
        billing.TextView(A::prenom).empty()) {
        billing.SetText(A::prenom, record.TextView(T::prenom));
        billing.SetText(A::nom, record.TextView(T::nom));
    }
    record.Set(T::facturation, billing);
    return n;
}

void QLMUserTiersSet::InsertRecord(ResID afterId, ResID id, StringPtr name, const UserTiers& record,
                                   int16_t* outPosition)
{
    // The record is inserted first with the source's identifier ids, then written again below if
    // copies replaced them.
    QLMUserSortableSet_T<UserTiers>::InsertRecord(afterId, id, name, record, outPosition);
    if (!fExternIds)
        return;
    UserTiers copy = record;
    bool changed = false;
    for (CPField<int16_t> field : kIdentifierFields) {
        const ResID source = copy.Get(field);
        if (source == 0 || !fExternIds->HasResource(source))
            continue;
        // A fresh copy of the name for each identifier, because DuplicateResource takes a writable
        // name and a change made for one must not reach the other or the caller.
        Str255 idName;
        CPCopyPString(name, idName);
        ResID duplicate = 0;
        if (fExternIds->DuplicateResource(source, idName, false, duplicate)) {
            // If the source's identifier is 12 and its copy 40, the new third party now holds 40,
            // and deleting it later leaves 12 to the source.
            copy.Set(field, duplicate);
            changed = true;
        }
    }
    if (changed)
        WriteRecord(id, copy);
}

void QLMUserTiersSet::SetResourceName(ResID id, StringPtr name)
{
    // The third party is renamed first, so the identifiers take the name as that call leaves it.
    QLMUserSortableSet_T<UserTiers>::SetResourceName(id, name);
    UserTiers record;
    if (!fExternIds || !TryReadRecord(id, record))
        return;
    for (CPField<int16_t> field : kIdentifierFields) {
        const ResID identifier = record.Get(field);
        if (identifier != 0 && fExternIds->HasResource(identifier)) {
            Str255 idName;
            fExternIds->SetResourceName(identifier, CPCopyPString(name, idName));
        }
    }
}

int16_t QLMUserTiersSet::CompareRecords(ConstStringPtr nameA, const UserTiers& a, ConstStringPtr nameB,
                                        const UserTiers& b)
{
    return CompareUserTiersByKind(nameA, a, nameB, b);
}

void QLMUserTiersSet::ReadIdentifiers(const UserTiers& record, StringPtr person, StringPtr company) const
{
    QLMExternIDSetStore ids(fExternIds);
    // Setting the length bytes to 0 makes both texts empty whatever the helpers find. With no
    // identifiers set, the store answers that no id exists.
    person[0] = company[0] = 0;
    GetUserTiersPersonExternId(record, ids, person);
    GetUserTiersCompanyExternId(record, ids, company);
}

bool QLMUserTiersSet::RunDialogWithIdentifiers(StringPtr name, UserTiers& record, StringPtr person,
                                               StringPtr company)
{
    // The texts are read before the checks, so they are filled in even when there is no dialog to
    // run and the result is false.
    ReadIdentifiers(record, person, company);
    QLMUserRecordDialogs* dialogs = GetDialogs();
    QLMUserPreferences* group = GetGroup();
    return dialogs && group &&
           dialogs->RunTiersDialog(*group, name, record, person, company, group->UsesThousandsSeparator());
}

// Works on the record in memory: an identifier made or deleted changes an id in it, so the caller
// must save the record afterwards or the two sets no longer agree.
void QLMUserTiersSet::StoreIdentifiers(UserTiers& record, ConstStringPtr person, ConstStringPtr company)
{
    if (!fExternIds)
        return;
    QLMExternIDSetStore ids(fExternIds);
    SetUserTiersPersonExternId(record, ids, person);
    SetUserTiersCompanyExternId(record, ids, company);
}

bool QLMUserTiersSet::RunRecordEditDialog(StringPtr name, UserTiers& record)
{
    Str255 person, company;
    // The identifier records are written only once the dialog is accepted; cancelling leaves them
    // as they were.
    if (!RunDialogWithIdentifiers(name, record, person, company))
        return false;
    StoreIdentifiers(record, person, company);
    return true;
}

bool QLMUserTiersSet::DuplicateResource(ResID id, StringPtr name, bool dialog, ResID& outNewId, int16_t* outPosition)
{
    if (!HasResource(id))
        return false;
    UserTiers record;
    ReadRecord(id, record);
    // Made unique before the dialog, so the user sees and can edit the name proposed for the copy.
    MakeUniqueName(name);
    Str255 person, company;
    // Cancelling returns before any identifier or new id is made, so nothing has to be undone.
    // Without the dialog the copy takes the source's texts unchanged.
    if (dialog) {
        if (!RunDialogWithIdentifiers(name, record, person, company))
            return false;
    } else {
        ReadIdentifiers(record, person, company);
    }
    // The copy never shares the source's identifier records.
    record.Set(UserTiers::personExternID, int16_t(0));
    record.Set(UserTiers::companyExternID, int16_t(0));
    // With both ids at 0, texts that are not empty get new identifier records. Had the source's
    // ids been left in, this would rewrite the source's own records.
    StoreIdentifiers(record, person, company);
    outNewId = NewUniqueId();
    AddRecord(outNewId, name, record, outPosition);
    return true;
}

// ---------------------------------------------------------------------------
// Subsets of one kind

QLMUserTiersKindSet::QLMUserTiersKindSet(CPResourceSet* tiers, uint8_t type, QLMUserSetLabels labels)
    : CPSubResourceSet_T<UserTiers>(tiers), fType(type), fLabels(labels)
{
}

// Types 1 and 2 have their own entries in the list. The others get empty labels, which send
// GetItemsLabel and GetDefaultName back to the base class.
QLMUserSetLabels QLMUserTiersKindSet::LabelsOf(uint8_t type)
{
    if (type == 1)
        return {3, 5, kQLMBusinessSetLabelsList};
    if (type == 2)
        return {6, 8, kQLMBusinessSetLabelsList};
    return {};
}

// Membership follows the stored type, so a third party whose type is edited moves from one kind
// set to another.
bool QLMUserTiersKindSet::IsMemberRecord(ConstStringPtr, const UserTiers& record)
{
    return record.Get(UserTiers::type) == fType;
}

void QLMUserTiersKindSet::InitRecord(ResID id, UserTiers& record)
{
    // The source's defaults come first; in the other order they could overwrite the type, and the
    // new record would not belong to this set.
    GetSource()->InitRecord(id, &record);
    record.Set(UserTiers::type, fType);
}

bool QLMUserTiersKindSet::AddResourceWithDialog(ResID& outId, StringPtr name, int16_t* outPosition)
{
    // The source would make its own default record; this set's InitRecord gives the kind. A record asked
    // without a name, as a chooser's "Ajouter" asks it, starts with the kind's new-record name.
    if (name[0] == 0)
        GetDefaultName(name);
    // Named explicitly to bypass the direct base's version, which goes to the source.
    if (!CPResourceSet::AddResourceWithDialog(outId, name))
        return false;
    if (outPosition)
        *outPosition = GetIndexOfId(outId);
    return true;
}

StringPtr QLMUserTiersKindSet::GetItemsLabel(StringPtr outLabel)
{
    return fLabels.title ? GetAppListString(fLabels.list, fLabels.title, outLabel)
                         : CPSubResourceSet_T<UserTiers>::GetItemsLabel(outLabel);
}

StringPtr QLMUserTiersKindSet::GetDefaultName(StringPtr outName)
{
    return fLabels.newName ? GetAppListString(fLabels.list, fLabels.newName, outName)
                           : CPSubResourceSet_T<UserTiers>::GetDefaultName(outName);
}

QLMUserClientsSet::QLMUserClientsSet(CPResourceSet* tiers) : QLMUserTiersKindSet(tiers, 1, LabelsOf(1)) {}

QLMUserFournisseursSet::QLMUserFournisseursSet(CPResourceSet* tiers) : QLMUserTiersKindSet(tiers, 2, LabelsOf(2)) {}

// No labels are passed for this kind or the next, so their title and new-record name come from the
// base class.
QLMUserEmployesSet::QLMUserEmployesSet(CPResourceSet* tiers) : QLMUserTiersKindSet(tiers, 3) {}

QLMUserAssociesSet::QLMUserAssociesSet(CPResourceSet* tiers) : QLMUserTiersKindSet(tiers, 5) {}
