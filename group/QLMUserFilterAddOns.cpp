/*
 * Decides whether an operation or sub-operation passes a filter expressed in the group's terms. An
 * account's category id means nothing in the group, so each test first turns it into a name
 * through QLMCategorieNameOf and then compares that name with the group's categories. The first
 * two filters compare with one category or with a type; the tree filters go on to find which
 * member the group's category is filed under. Only the single-category filter keeps a copy of a
 * name, and it listens to the set to keep that copy current.
 */
#include "group/QLMUserFilterAddOns.h"

#include "account/QLMCompte.h"
#include "core/CPStringLists.h"
#include "group/QLMUserPreferences.h"
#include "records/Categorie.h"
#include "storage/CPResourceSet.h"

#include <string>

bool QLMCategorieNameOf(QLMCompte& compte, ResID categorie, StringPtr out)
{
    CPResourceSet* set = compte.GetCategoriesSet();
    // Id 0 means no category. On false the output is left unwritten, so callers must test the
    // result before using the name.
    if (categorie == 0 || !set || !set->HasResource(categorie))
        return false;
    set->GetResourceName(categorie, out);
    return true;
}

bool QLMUserCategoryTestAddOn::AcceptsOperation(QLMCompte& compte, uint32_t, const Operation& op)
{
    return Accepts(compte, op.Get(Operation::categorie));
}

bool QLMUserCategoryTestAddOn::AcceptsSousOperation(QLMCompte& compte, uint32_t, const Operation&, uint32_t,
                                                    const SousOperation& sousOp)
{
    return Accepts(compte, sousOp.Get(SousOperation::categorie));
}

QLMUserCategorieFilterAddOn::QLMUserCategorieFilterAddOn(QLMUserPreferences& group, ResID categorie)
    : fSet(group.GetCategoriesSet()), fCategorie(categorie)
{
    ReadName();
    if (fSet)
        fSet->AddListener(this);
}

// Listening ends before the members are destroyed, so no message can reach a half-destroyed
// filter.
QLMUserCategorieFilterAddOn::~QLMUserCategorieFilterAddOn() { StopListening(); }

void QLMUserCategorieFilterAddOn::ReadName()
{
    // Cleared first, so a category that has gone from the group leaves an empty name rather than
    // its last one.
    fName.Clear();
    if (fSet && fSet->HasResource(fCategorie)) {
        Str255 name;
        fName = fSet->GetResourceName(fCategorie, name);
    }
}

void QLMUserCategorieFilterAddOn::ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t, void*)
{
    if (code == kCPResourceMessage && broadcaster == fSet && fCategorie != 0)
        ReadName();
}

bool QLMUserCategorieFilterAddOn::Accepts(QLMCompte& compte, ResID categorie) const
{
    // A filter on 0 accepts what has no category. With any other filter, a category of 0 fails in
    // the name lookup below.
    if (fCategorie == 0 && categorie == 0)
        return true;
    Str255 name;
    return QLMCategorieNameOf(compte, categorie, name) && CPEqualPStrings(name, fName, false);
}

QLMUserTypeOfCategorieFilterAddOn::QLMUserTypeOfCategorieFilterAddOn(QLMUserPreferences& group, uint8_t type)
    : fSet(group.GetCategoriesSet()), fType(type)
{
}

void QLMUserTypeOfCategorieFilterAddOn::AppendDescription(StringPtr text)
{
    // Types other than 1, 2 and 3 have no label and leave the description as it is.
    const int16_t item = fType == 1 ? 4 : fType == 2 ? 7 : fType == 3 ? 70 : 0;
    if (item == 0)
        return;
    Str255 name;
    CPGetIndString(350, item, name);
    std::string out(CPPStringView(name));
    // The type goes in front: "Loyer" with the label "Recette" becomes "Recette, Loyer".
    if (text[0] != 0)
        out += ", " + std::string(CPPStringView(text));
    CPSetPString(text, out);
}

bool QLMUserTypeOfCategorieFilterAddOn::Accepts(QLMCompte& compte, ResID categorie) const
{
    Str255 name;
    if (!fSet || !QLMCategorieNameOf(compte, categorie, name))
        return false;
    // The comparison is loose, so several group categories may match one name. The scan goes on
    // after a match of the wrong type or an unreadable record, and one match of the right type is
    // enough.
    for (int16_t i = 1; i <= fSet->CountResources(); ++i) {
        const ResID id = fSet->GetIdAtIndex(i);
        Str255 groupName;
        fSet->GetResourceName(id, groupName);
        if (!CPEqualPStrings(groupName, name, false))
            continue;
        Categorie record;
        if (fType == 0 || (fSet->TryReadResource(id, &record, int32_t(sizeof(record))) &&
                           record.Get(Categorie::type) == fType))
            return true;
    }
    return false;
}

QLMUserFiltresFilterAddOn::QLMUserFiltresFilterAddOn(QLMUserPreferences& group, ResID filter)
    : QLMStoredFilterAddOn(group.GetFiltersSet(), filter)
{
}

QLMUserCategoryTreeAddOn::QLMUserCategoryTreeAddOn(QLMUserPreferences& group, CPResourceSet* tree, ResID member)
    : fTree(tree), fCategories(group.GetCategoriesSet()), fMember(member)
{
}

void QLMUserCategoryTreeAddOn::AppendDescription(StringPtr text) { QLMAppendNameOf(text, fTree, fMember); }

namespace {

// The group's category of that name, case and diacritics ignored as between
// accounts; 0 for none.
ResID GroupCategoryNamed(CPResourceSet& categories, ConstStringPtr name)
{
    // The direct lookup wins over a looser match; the scan then takes the first name in index
    // order that differs only by case or diacritics.
    if (categories.HasNamedResource(name))
        return categories.GetIdOfName(name);
    for (int16_t i = 1; i <= categories.CountResources(); ++i) {
        const ResID id = categories.GetIdAtIndex(i);
        Str255 groupName;
        categories.GetResourceName(id, groupName);
        if (CPEqualPStrings(groupName, name, false))
            return id;
    }
    return 0;
}

} // namespace

// Goes from the account's id to a name, from the name to the group's id, and from there to the
// owner in the tree. A break anywhere along the way refuses the operation.
bool QLMUserCategoryTreeAddOn::Accepts(QLMCompte& compte, ResID categorie) const
{
    Str255 name;
    if (!fTree || !fCategories || !fTree->HasLinkedSet() || !QLMCategorieNameOf(compte, categorie, name))
        return false;
    const ResID groupCategorie = GroupCategoryNamed(*fCategories, name);
    // The records under no member sit under the no-parent entry, id 0.
    ResID owner = 0;
    // An owner of 0 is refused even when any member will do. A category filed under member 5
    // passes for an fMember of 5 or 0, but not for 7.
    if (groupCategorie == 0 || !fTree->FindParentOfSubItem(groupCategorie, owner) || owner == 0)
        return false;
    return fMember == 0 || owner == fMember;
}

QLMUserPosteAddOn::QLMUserPosteAddOn(QLMUserPreferences& group, ResID poste)
    : QLMUserCategoryTreeAddOn(group, group.GetPostesSet(), poste)
{
}

QLMUserFamilleAddOn::QLMUserFamilleAddOn(QLMUserPreferences& group, ResID famille)
    : QLMUserCategoryTreeAddOn(group, group.GetFamiliesSet(), famille)
{
}
