/*
 * Stores an account's third parties and deals on top of the referenced set, which guards records
 * in use and clears references on deletion. Third parties pass through a filter that zeroes their
 * outside links before either write path reaches the base; deals are stored unchanged. Each
 * addition is stored first and announced to the account's listeners afterwards.
 */
#include "documents/QLMCompteTiersSet.h"

#include "core/CPPString.h"
#include "core/CPStringLists.h"

namespace {

// Both sets share this list: entries 1 and 2 serve the third parties, 13 and 14 the deals.
constexpr int16_t kLabels = 633;

// The directory and identifiers belong to the company's third parties alone.
UserTiers WithoutLinks(UserTiers record)
{
    // The parameter is a copy, so a caller passing externLinkID 12 still holds 12 while 0 is
    // stored.
    record.Set(UserTiers::externLinkID, 0);
    record.Set(UserTiers::personExternID, 0);
    record.Set(UserTiers::companyExternID, 0);
    return record;
}

} // namespace

QLMCompteTiersSet::QLMCompteTiersSet(QLMCompte* compte, CPResourceStorage* storage, CPResourceSet* indexes)
    : QLMCompteReferencedSet_T(compte, storage, CPFourCC("CLFO"), indexes, 1016)
{
}

StringPtr QLMCompteTiersSet::GetItemsLabel(StringPtr outLabel) { return GetAppListString(kLabels, 1, outLabel); }
StringPtr QLMCompteTiersSet::GetDefaultName(StringPtr outName) { return GetAppListString(kLabels, 2, outName); }
// The colour follows the stored colorID at each call; with an id of 0 or less the answer is false
// and outColor is not written.
bool QLMCompteTiersSet::GetResourceColor(ResID id, CPRGBColor& outColor) { return RecordColor(id, outColor); }

void QLMCompteTiersSet::WriteRecord(ResID id, const UserTiers& record)
{
    // AddRecord applies the same filter, so the rule does not depend on which of the two a caller
    // uses; filtering twice changes nothing.
    QLMCompteReferencedSet_T::WriteRecord(id, WithoutLinks(record));
}

void QLMCompteTiersSet::AddRecord(ResID id, StringPtr name, const UserTiers& record, int16_t* outPosition)
{
    QLMCompteReferencedSet_T::AddRecord(id, name, WithoutLinks(record), outPosition);
    TellCompte(kCpteTiersAdded);
}

bool QLMCompteTiersSet::RunRecordEditDialog(StringPtr name, UserTiers& record)
{
    // Nothing is stored here: the dialog only fills name and record, and any links left in the
    // record are dropped once it is written or added.
    return QLMGetCompteSetDialogs().RunTiersDialog(*GetCompte(), name, record, QLMGetAmountDisplay(*GetCompte()));
}

int16_t QLMCompteTiersSet::CompareRecords(ConstStringPtr nameA, const UserTiers& a, ConstStringPtr nameB,
                                          const UserTiers& b)
{
    return CompareUserTiersByKind(nameA, a, nameB, b);
}

QLMCompteAffairesSet::QLMCompteAffairesSet(QLMCompte* compte, CPResourceStorage* storage, CPResourceSet* indexes)
    : QLMCompteReferencedSet_T(compte, storage, CPFourCC("AFFA"), indexes, 1018)
{
}

StringPtr QLMCompteAffairesSet::GetItemsLabel(StringPtr outLabel) { return GetAppListString(kLabels, 13, outLabel); }
StringPtr QLMCompteAffairesSet::GetDefaultName(StringPtr outName) { return GetAppListString(kLabels, 14, outName); }
bool QLMCompteAffairesSet::GetResourceColor(ResID id, CPRGBColor& outColor) { return RecordColor(id, outColor); }

void QLMCompteAffairesSet::AddRecord(ResID id, StringPtr name, const UserAffaire& record, int16_t* outPosition)
{
    QLMCompteReferencedSet_T::AddRecord(id, name, record, outPosition);
    TellCompte(kCpteAffaireAdded);
}

bool QLMCompteAffairesSet::RunRecordEditDialog(StringPtr name, UserAffaire& record)
{
    return QLMGetCompteSetDialogs().RunAffaireDialog(*GetCompte(), name, record, QLMGetAmountDisplay(*GetCompte()));
}
