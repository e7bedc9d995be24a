/*
 * Translates the group's shared list kinds into those of one account and passes the work to that
 * account. GetSet finds the account's list, and CompteKind gives the kind that usage, replacement
 * and renaming expect. MatchGroup links the two sides by name, since the ids of a group and an
 * account are separate. Articles have no counterpart in an account, so requests about them change
 * nothing and return null, false or 0.
 */
#include "group/QLMCompteSharedLists.h"

#include "account/QLMCompte.h"
#include "core/CPPString.h"
#include "group/QLMUserPreferences.h"
#include "storage/CPResourceSet.h"

#include <vector>

namespace {

// The account's own kind for a shared list; false for articles, which
// operations do not name.
bool CompteKind(QLMSharedList kind, QLMCompteResourceKind& out)
{
    // The output is written only when the answer is true, so callers must test the result before
    // using it.
    switch (kind) {
    case QLMSharedList::kCategories: out = QLMCompteResourceKind::kCategorie; return true;
    case QLMSharedList::kAffectations: out = QLMCompteResourceKind::kAffectation; return true;
    case QLMSharedList::kModes: out = QLMCompteResourceKind::kMode; return true;
    case QLMSharedList::kTauxTVA: out = QLMCompteResourceKind::kTauxTVA; return true;
    case QLMSharedList::kTiers: out = QLMCompteResourceKind::kTiers; return true;
    case QLMSharedList::kAffaires: out = QLMCompteResourceKind::kAffaire; return true;
    case QLMSharedList::kArticles: return false;
    }
    return false;
}

} // namespace

CPResourceSet* QLMCompteSharedLists::GetSet(QLMSharedList kind) const
{
    switch (kind) {
    case QLMSharedList::kCategories: return fCompte.GetCategoriesSet();
    case QLMSharedList::kAffectations: return fCompte.GetAffectationsSet();
    case QLMSharedList::kModes: return fCompte.GetModesSet();
    case QLMSharedList::kTauxTVA: return fCompte.GetTauxTVASet();
    // An account keeps its own third parties and deals, matched by name.
    case QLMSharedList::kTiers: return fCompte.GetTiersSet();
    case QLMSharedList::kAffaires: return fCompte.GetAffairesSet();
    default: return nullptr;
    }
}

bool QLMCompteSharedLists::IsUsed(QLMSharedList kind, ResID id) const
{
    QLMCompteResourceKind own;
    // Id 0 means no element, so it never counts as used. The order of the tests also ensures that
    // own is set before it is read.
    if (id == 0 || !CompteKind(kind, own))
        return false;
    Str255 compteName;
    // The call needs a name buffer, but only its yes or no goes back to the caller.
    return fCompte.IsResourceUsed(own, id, compteName);
}

void QLMCompteSharedLists::Replace(QLMSharedList kind, ResID id, ResID newId)
{
    if (QLMCompteResourceKind own; CompteKind(kind, own))
        fCompte.ReplaceResource(own, id, newId);
}

void QLMCompteSharedLists::Rename(QLMSharedList kind, ResID id, ConstStringPtr name)
{
    // A kind without a set in the account is left alone, even if it has a kind of its own.
    if (QLMCompteResourceKind own; GetSet(kind) && CompteKind(kind, own))
        fCompte.RenameResource(own, id, name);
}

ResID QLMCompteSharedLists::MatchGroup(QLMSharedList kind, QLMUserPreferences& group, ResID groupId, bool create)
{
    CPResourceSet* set = GetSet(kind);
    CPResourceSet* groupSet = group.GetSharedSet(kind);
    // A group id that no longer exists is answered like id 0, so nothing is created from a stale
    // reference.
    if (groupId == 0 || !set || !groupSet || !groupSet->HasResource(groupId))
        return 0;
    Str255 name;
    groupSet->GetResourceName(groupId, name);
    // The name decides, whatever the ids: group element 12 "Loyer" matches account element 5
    // "Loyer", and 5 is returned. The record of the existing element is not updated.
    if (set->HasNamedResource(name))
        return set->GetIdOfName(name);
    if (!create)
        return 0;
    // Sized by the account's set and zero-filled, so bytes the group's record does not supply stay
    // zero. With size 0 the element is added by name alone, with a null record.
    std::vector<unsigned char> record(size_t(set->GetRecordSizeOrZero()), 0);
    if (!record.empty())
        groupSet->TryReadResource(groupId, record.data(), int32_t(record.size()));
    // The id comes from the account's set because the group's id may already belong to another
    // element there.
    const ResID id = set->NewUniqueId();
    set->AddResource(id, name, record.empty() ? nullptr : record.data(), int32_t(record.size()));
    return id;
}
