/*
 * Builds selections from masks, and masks from selections, through QLMSelectionMaskEngine against
 * the sets of a group instead of those of one account. Both directions take their sets from
 * QLMUserSelectionSets, so a selection is read back against the same six sets it was built with.
 */
#include "group/QLMUserSelection.h"

#include "account/selection/QLMSelectionMaskEngine.h"
#include "group/QLMUserPreferences.h"

QLMSelectionSets QLMUserSelectionSets(const QLMUserPreferences& group)
{
    // A set left out here would be missing from building and reading alike.
    QLMSelectionSets sets;
    sets.categories = group.GetCategoriesSet();
    sets.affectations = group.GetAffectationsSet();
    sets.modes = group.GetModesSet();
    sets.tauxTVA = group.GetTauxTVASet();
    sets.tiers = group.GetTiersSet();
    sets.affaires = group.GetAffairesSet();
    return sets;
}

bool BuildUserSelection(const QLMSelectionMask& mask, Handle& out, const CPDataFormat& format,
                        const QLMUserPreferences& group)
{
    return QLMSelectionMaskEngine::BuildSelection(mask, out, format, QLMUserSelectionSets(group));
}

bool ReadUserSelection(QLMSelectionMask& mask, Handle selection, const CPDataFormat& format,
                       const QLMUserPreferences& group)
{
    return QLMSelectionMaskEngine::ReadSelection(mask, selection, format, QLMUserSelectionSets(group));
}
