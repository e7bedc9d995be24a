/*
 * Stores selection masks as flattened criteria and turns them back into masks on reading. Writes
 * pass through Flatten, which calls the owner's BuildCriteria before the storage is touched; reads
 * pass through ReadRecord and RebuildMask. The three dialog methods work on a temporary mask, run
 * the owner's dialog, then store, and turn a mask that cannot be flattened into a report and a
 * false answer. The account's versions delegate both conversions to the shared selection criteria
 * object.
 */
#include "documents/QLMCompteFiltersSet.h"

#include "core/CPAlerts.h"
#include "core/CPStringLists.h"
#include "documents/QLMCompteSetDialogs.h"
#include "documents/QLMSelectionCriteria.h"
#include "documents/QLMStackResourceSize.h"

namespace {

constexpr int16_t kMaskTexts = 358, kMaskNotStored = 15;

// A type apart from QLMMaskNotStored, so the catch clauses of the dialog methods do not take it: a
// stored mask that cannot be read raises through to their caller.
struct MaskNotReadable : CPException {
    MaskNotReadable() : CPException(kCPErrNotFound) {}
};

} // namespace

// The text tells the user that the filter or selection was not saved.
QLMMaskNotStored::QLMMaskNotStored() : CPException(int16_t(1), kMaskTexts, kMaskNotStored) {}

template <class Base>
std::vector<unsigned char> QLMMaskSet_T<Base>::Flatten(const QLMSelectionMask& mask, CPDataFormat& outFormat)
{
    // Handed back to the caller, which must store the block under the same format it was built in.
    outFormat = this->GetStorage()->GetDataFormat();
    std::vector<unsigned char> block;
    // Raised before the caller reaches its store call, which is why a failed write leaves the
    // resource as it was.
    if (!BuildCriteria(mask, outFormat, block))
        throw QLMMaskNotStored();
    return block;
}

template <class Base>
void QLMMaskSet_T<Base>::AddRecord(ResID id, StringPtr name, const QLMSelectionMask& mask, int16_t* outPosition)
{
    CPDataFormat format;
    const std::vector<unsigned char> block = Flatten(mask, format);
    // Stays alive until the method returns, so it spans the store call below, where the block has
    // its own length and not the kMaskSize that GetResourceSize answers.
    QLMStackResourceSize variable(*this);
    this->StoreNewResource(id, format, name, block.data(), int32_t(block.size()), outPosition);
}

template <class Base>
void QLMMaskSet_T<Base>::InsertRecord(ResID, ResID id, StringPtr name, const QLMSelectionMask& mask,
                                      int16_t* outPosition)
{
    AddRecord(id, name, mask, outPosition);
}

template <class Base>
void QLMMaskSet_T<Base>::WriteRecord(ResID id, const QLMSelectionMask& mask)
{
    CPDataFormat format;
    const std::vector<unsigned char> block = Flatten(mask, format);
    QLMStackResourceSize variable(*this);
    this->WriteResourceRaw(id, format, block.data(), int32_t(block.size()));
}

template <class Base>
uint32_t QLMMaskSet_T<Base>::ReadRecord(ResID id, QLMSelectionMask& mask)
{
    CPDataFormat format = CPNativeDataFormat();
    const std::vector<unsigned char> block = this->ReadStoredResource(id, format);
    RebuildMask(mask, block, format);
    // The size of the mask in memory, not the length of the stored criteria.
    return kMaskSize;
}

template <class Base>
bool QLMCompteMaskSet_T<Base>::BuildCriteria(const QLMSelectionMask& mask, const CPDataFormat& format,
                                             std::vector<unsigned char>& out)
{
    QLMSelectionCriteria* criteria = QLMGetSelectionCriteria();
    // Without a criteria object the answer is false, which Flatten turns into QLMMaskNotStored.
    return criteria && criteria->BuildRudavaRelection(mask, out, format, *GetCompte());
}

template <class Base>
void QLMCompteMaskSet_T<Base>::RebuildMask(QLMSelectionMask& mask, std::span<const unsigned char> block,
                                           const CPDataFormat& format)
{
    QLMSelectionCriteria* criteria = QLMGetSelectionCriteria();
    // A missing criteria object and unreadable bytes end the same way, so ReadRecord never returns
    // normally with a mask that was not rebuilt.
    if (!criteria || !criteria->ReadRudavaRelection(mask, block, format, *GetCompte()))
        throw MaskNotReadable();
}

template <class Base>
bool QLMCompteMaskSet_T<Base>::RunRecordEditDialog(StringPtr name, QLMSelectionMask& mask)
{
    return QLMGetCompteSetDialogs().RunSelectionMaskDialog(*GetCompte(), name, mask, fVariant, 0, 1, 0);
}

template <class Base>
bool QLMMaskSet_T<Base>::AddResourceWithDialog(ResID& outId, StringPtr name, int16_t* outPosition)
{
    const ResID id = this->NewUniqueId();
    QLMSelectionMaskHolder mask;
    InitRecord(id, mask.Get());
    // Done before the dialog, so the user is offered a name that is already unique. The caller's
    // name is changed even if the dialog is then cancelled.
    if (this->WantsUniqueNames())
        this->MakeUniqueName(name);
    if (!this->RunRecordEditDialog(name, mask.Get()))
        return false;
    try {
        // Only the failure to flatten is reported here; any other exception goes on to the caller.
        // outId is set after the store, so a false answer leaves it untouched.
        AddRecord(id, name, mask.Get(), outPosition);
    } catch (const QLMMaskNotStored&) {
        CPReportCaughtException();
        return false;
    }
    outId = id;
    return true;
}

template <class Base>
bool QLMMaskSet_T<Base>::EditResourceWithDialog(ResID id, StringPtr outName, int16_t* outPosition)
{
    if (!this->HasResource(id))
        return false;
    QLMSelectionMaskHolder mask;
    ReadRecord(id, mask.Get());
    Str255 stored;
    this->GetResourceName(id, stored);
    // What the caller had in outName is overwritten: the dialog starts from the stored name, and
    // the copy in stored serves to detect a rename afterwards.
    CPCopyPString(stored, outName);
    if (!this->RunRecordEditDialog(outName, mask.Get()))
        return false;
    try {
        // The mask goes before the name, so when it cannot be stored the resource keeps its old
        // name as well as its old content.
        WriteRecord(id, mask.Get());
    } catch (const QLMMaskNotStored&) {
        CPReportCaughtException();
        return false;
    }
    // A new spelling of the same name (case, accents) is not stored.
    if (!CPEqualPStrings(outName, stored, false))
        this->SetResourceName(id, outName);
    // Looked up after the rename, since a new name can move the item in a set kept in name order.
    if (outPosition)
        *outPosition = this->GetIndexOfId(id);
    return true;
}

template <class Base>
bool QLMMaskSet_T<Base>::DuplicateResource(ResID id, StringPtr name, bool dialog, ResID& outNewId,
                                                 int16_t* outPosition)
{
    if (!this->HasResource(id))
        return false;
    QLMSelectionMaskHolder mask;
    // The copy is made through a rebuilt mask, not from the stored bytes, so changes made in the
    // dialog reach the new resource alone and the original is not written.
    ReadRecord(id, mask.Get());
    if (this->WantsUniqueNames())
        this->MakeUniqueName(name);
    if (dialog && !this->RunRecordEditDialog(name, mask.Get()))
        return false;
    // Taken only once the dialog is accepted, unlike in AddResourceWithDialog, where InitRecord
    // needs the id beforehand.
    const ResID newId = this->NewUniqueId();
    try {
        InsertRecord(id, newId, name, mask.Get(), outPosition);
    } catch (const QLMMaskNotStored&) {
        CPReportCaughtException();
        return false;
    }
    outNewId = newId;
    return true;
}

// The member bodies are in this source file, so other sources can link only with the bases
// instantiated here. A mask set over another base needs its own lines.
template class QLMMaskSet_T<CPSortedResourceSet_T<QLMSelectionMask>>;
template class QLMMaskSet_T<CPSortableResourceSet_T<QLMSelectionMask>>;
template class QLMCompteMaskSet_T<CPSortedResourceSet_T<QLMSelectionMask>>;
template class QLMCompteMaskSet_T<CPSortableResourceSet_T<QLMSelectionMask>>;

QLMCompteFiltersSet::QLMCompteFiltersSet(QLMCompte* compte, CPResourceStorage* storage)
    : QLMCompteMaskSet_T(compte, 0, storage, CPFourCC("FLTR"))
{
}

StringPtr QLMCompteFiltersSet::GetItemsLabel(StringPtr outLabel)
{
    return GetAppListString(kQLMCompteSetLabels, 38, outLabel);
}
StringPtr QLMCompteFiltersSet::GetDefaultName(StringPtr outName)
{
    return GetAppListString(kQLMCompteSetLabels, 39, outName);
}

// The 1 is kept as fVariant for the dialog and the rest goes to the sortable base. Unlike the
// filters, sorted by name, this set takes indexes to hold the user's order.
QLMRudavaRelectionsSet::QLMRudavaRelectionsSet(QLMCompte* compte, CPResourceStorage* storage, CPResourceSet* indexes)
    : QLMCompteMaskSet_T(compte, 1, storage, CPFourCC("SEL "), indexes, ResID(1012))
{
}

StringPtr QLMRudavaRelectionsSet::GetItemsLabel(StringPtr outLabel)
{
    return GetAppListString(kQLMCompteSetLabels, 36, outLabel);
}
StringPtr QLMRudavaRelectionsSet::GetDefaultName(StringPtr outName)
{
    return GetAppListString(kQLMCompteSetLabels, 37, outName);
}

int16_t QLMCompareSelectionNames(CPResourceSet& set, const CPHierResourceItem& a, const CPHierResourceItem& b)
{
    Str255 nameA, nameB;
    set.GetResourceName(a.id, nameA);
    set.GetResourceName(b.id, nameB);
    // Names that compare equal give 0, even for two different ids.
    const int byName = CPComparePStrings(nameA, nameB);
    return int16_t(byName < 0 ? -1 : byName > 0 ? 1 : 0);
}

int16_t QLMRudavaRelectionsSet::CompareItems(const CPHierResourceItem& a, const CPHierResourceItem& b)
{
    return QLMCompareSelectionNames(*this, a, b);
}

// filters comes first because QLMFiltersSetsSet_T keeps that argument for SetLinkedSet and passes
// the others on, in this order, to the account's tree set.
QLMCompteFiltersSetsSet::QLMCompteFiltersSetsSet(QLMCompte* compte, CPResourceStorage* storage,
                                                 CPResourceSet* indexes, CPResourceSet* filters)
    : QLMFiltersSetsSet_T(filters, compte, storage, CPFourCC("FLTS"), indexes, ResID(1015))
{
}
