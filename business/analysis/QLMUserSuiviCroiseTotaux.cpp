/*
 * Sorts each operation and sub-operation into a row and a column of a cross table, by taking the
 * name behind the record's own reference and looking it up in the group's sets. The constructor
 * declares both sets as keys, SetMonths supplies the period, and Recompute chooses between two
 * base versions according to whether a period has been given.
 */
#include "business/analysis/QLMUserSuiviCroiseTotaux.h"

#include "group/QLMUserResourceHandler.h"

QLMUserSuiviCroiseTotaux::QLMUserSuiviCroiseTotaux(QLMUserPreferences& group, QLMUserResourceHandler& rows,
                                                   QLMUserResourceHandler& columns)
    : QLMUserModuleOperationTotalizer_T(group, kAccountsKind), fRows(rows), fColumns(columns)
{
    SetResourceSets(rows.GetGroupSet(), columns.GetGroupSet());
    KeyBy(rows.GetGroupSet());
    KeyBy(columns.GetGroupSet());
}

void QLMUserSuiviCroiseTotaux::SetMonths(uint16_t firstMonth, uint16_t firstYear, uint16_t lastMonth,
                                         uint16_t lastYear)
{
    // Set before SetPeriod, so that a Recompute reached from there already takes the first branch.
    fHasMonths = true;
    SetPeriod(firstMonth, firstYear, lastMonth, lastYear);
}

void QLMUserSuiviCroiseTotaux::Recompute()
{
    if (fHasMonths)
        QLMUserModuleOperationTotalizer_T::Recompute();
    else
        QLMOperationTotalizer::Recompute();
}

ResID QLMUserSuiviCroiseTotaux::GroupIdOf(QLMUserResourceHandler& handler, QLMCompte& compte, ResID compteId)
{
    // compteId is numbered in the account's own set, so it reaches the group's set through its
    // name and not as a number.
    return ResolveByName(handler.GetRudavaRet(compte), handler.GetGroupSet(), compteId);
}

ResID QLMUserSuiviCroiseTotaux::GetOperationResource1(QLMCompte& compte, const Operation& op)
{
    return GroupIdOf(fRows, compte, fRows.GetOperationRef(compte, op));
}

ResID QLMUserSuiviCroiseTotaux::GetOperationResource2(QLMCompte& compte, const Operation& op)
{
    return GroupIdOf(fColumns, compte, fColumns.GetOperationRef(compte, op));
}

ResID QLMUserSuiviCroiseTotaux::GetSousOperationResource1(QLMCompte& compte, const Operation& op,
                                                          const SousOperation& sousOp)
{
    return GroupIdOf(fRows, compte, fRows.GetSousOperationRef(compte, op, sousOp));
}

ResID QLMUserSuiviCroiseTotaux::GetSousOperationResource2(QLMCompte& compte, const Operation& op,
                                                          const SousOperation& sousOp)
{
    return GroupIdOf(fColumns, compte, fColumns.GetSousOperationRef(compte, op, sousOp));
}
