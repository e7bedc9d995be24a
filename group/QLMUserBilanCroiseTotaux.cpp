/*
 * Sorts the group's operations into a grid of category by allocation. Each operation or
 * sub-operation is asked for two ids, one per axis, found by matching the account's record to the
 * group's by name. The constructor attaches both sets before it allows a full walk of the
 * accounts.
 */
#include "group/QLMUserBilanCroiseTotaux.h"

QLMUserBilanCroiseTotaux::QLMUserBilanCroiseTotaux(QLMUserPreferences& group)
    : QLMUserModuleOperationTotalizer_T(group, kModuleKind), fCategories(group.GetCategoriesSet()),
      fAffectations(group.GetAffectationsSet())
{
    SetResourceSets(fCategories, fAffectations);
    KeyBy(fCategories);
    KeyBy(fAffectations);
    // Must stay last: a Recompute set off by the calls above still finds false and takes the short
    // path.
    fBuilt = true;
}

void QLMUserBilanCroiseTotaux::Recompute()
{
    // The qualified call in the other branch bypasses the module template's version, and with it
    // the walk.
    if (fBuilt)
        QLMUserModuleOperationTotalizer_T::Recompute();
    else
        QLMOperationTotalizer::Recompute();
}

QLMUserBilanCroiseTotaux::~QLMUserBilanCroiseTotaux() = default;

ResID QLMUserBilanCroiseTotaux::GetOperationResource1(QLMCompte& compte, const Operation& op)
{
    return ResolveByName(compte, OwnList::kCategories, fCategories, op.Get(Operation::categorie));
}

ResID QLMUserBilanCroiseTotaux::GetOperationResource2(QLMCompte& compte, const Operation& op)
{
    return ResolveByName(compte, OwnList::kAffectations, fAffectations, op.Get(Operation::affectation));
}

ResID QLMUserBilanCroiseTotaux::GetSousOperationResource1(QLMCompte& compte, const Operation&,
                                                          const SousOperation& sousOp)
{
    // The sub-operation's own category counts, not that of the operation it belongs to.
    return ResolveByName(compte, OwnList::kCategories, fCategories, sousOp.Get(SousOperation::categorie));
}

ResID QLMUserBilanCroiseTotaux::GetSousOperationResource2(QLMCompte& compte, const Operation&,
                                                          const SousOperation& sousOp)
{
    return ResolveByName(compte, OwnList::kAffectations, fAffectations, sousOp.Get(SousOperation::affectation));
}
