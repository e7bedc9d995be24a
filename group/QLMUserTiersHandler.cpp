/*
 * Tells the shared handler where its records live in an account and which id an operation, or one
 * of its sub-operations, holds for them. Both classes differ just in the set they fetch, the field
 * they read and the numbers they give the base constructor; they add no state.
 */
#include "group/QLMUserTiersHandler.h"

#include "account/QLMCompte.h"
#include "group/QLMCompteSharedLists.h"

QLMUserTiersHandler::QLMUserTiersHandler(QLMUserPreferences& group, CPResourceSet* set)
    : QLMUserSharedHandler(group, set, int(QLMSharedList::kTiers), 611, 16) // texts list, preferences page
{
}
CPResourceSet* QLMUserTiersHandler::GetRudavaRet(QLMCompte& compte) { return compte.GetTiersSet(); }
ResID QLMUserTiersHandler::GetOperationRef(QLMCompte&, const Operation& operation)
{
    return operation.Get(Operation::tiers);
}
// The parent operation is ignored: the id is the sub-operation's own, with no fallback on the
// parent's.
ResID QLMUserTiersHandler::GetSousOperationRef(QLMCompte&, const Operation&, const SousOperation& sous)
{
    return sous.Get(SousOperation::tiers);
}

QLMUserAffairesHandler::QLMUserAffairesHandler(QLMUserPreferences& group, CPResourceSet* set)
    : QLMUserSharedHandler(group, set, int(QLMSharedList::kAffaires), 609, 17)
{
}
CPResourceSet* QLMUserAffairesHandler::GetRudavaRet(QLMCompte& compte) { return compte.GetAffairesSet(); }
ResID QLMUserAffairesHandler::GetOperationRef(QLMCompte&, const Operation& operation)
{
    return operation.Get(Operation::affaire);
}
ResID QLMUserAffairesHandler::GetSousOperationRef(QLMCompte&, const Operation&, const SousOperation& sous)
{
    return sous.Get(SousOperation::affaire);
}
