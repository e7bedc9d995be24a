#include "group/QLMUserAffectationsTotaux.h"

QLMUserAffectationsTotaux::QLMUserAffectationsTotaux(QLMUserPreferences& group)
    : QLMUserModuleOperationTotalizer_T(group, kModuleKind), fAffectations(group.GetAffectationsSet())
{
    // Attaching clears and recomputes; the base listens to the set first so
    // that keying it adds no second registration.
    SetResourceSet(fAffectations);
    KeyBy(fAffectations);
}

QLMUserAffectationsTotaux::~QLMUserAffectationsTotaux() = default;

ResID QLMUserAffectationsTotaux::GetOperationResource(QLMCompte& compte, const Operation& op)
{
    return ResolveByName(compte, OwnList::kAffectations, fAffectations, op.Get(Operation::affectation));
}

ResID QLMUserAffectationsTotaux::GetSousOperationResource(QLMCompte& compte, const Operation&,
                                                          const SousOperation& sousOp)
{
    return ResolveByName(compte, OwnList::kAffectations, fAffectations, sousOp.Get(SousOperation::affectation));
}
