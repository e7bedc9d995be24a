#include "business/analysis/QLMUserSuiviCroiseTables.h"

#include "group/QLMUserPreferences.h"

namespace {

using TableSlot = QLMUserModuleSlot;
constexpr QLMUserSuiviCroiseSpec kAffectationsCategories{false, false, 45, 1034, int(TableSlot::kAffectationsCategories)};
constexpr QLMUserSuiviCroiseSpec kRecettesAffectations{false, true, 50, 1049, int(TableSlot::kRecettesAffectations)};
constexpr QLMUserSuiviCroiseSpec kDepensesAffectations{false, true, 55, 1050, int(TableSlot::kDepensesAffectations)};
constexpr QLMUserSuiviCroiseSpec kCategoriesAffectations{true, true, 61, 1051, int(TableSlot::kCategoriesAffectations)};

} // namespace

QLMUserAffectationsCategoriesSuiviCroise::QLMUserAffectationsCategoriesSuiviCroise(QLMUserPreferences& group,
                                                                                   bool registered)
    : QLMUserSuiviCroise_T(group, nullptr, nullptr, kAffectationsCategories, registered)
{
}

QLMUserRecettesAffectationsSuiviCroise::QLMUserRecettesAffectationsSuiviCroise(QLMUserPreferences& group,
                                                                               bool registered)
    : QLMUserRecettesCategoriesSet(group.GetCategoriesSet()),
      QLMUserCategoriesByAffectations(group, static_cast<QLMUserRecettesCategoriesSet*>(this), nullptr,
                                      kRecettesAffectations, registered)
{
}

QLMUserDepensesAffectationsSuiviCroise::QLMUserDepensesAffectationsSuiviCroise(QLMUserPreferences& group,
                                                                               bool registered)
    : QLMUserDepensesCategoriesSet(group.GetCategoriesSet()),
      QLMUserCategoriesByAffectations(group, static_cast<QLMUserDepensesCategoriesSet*>(this), nullptr,
                                      kDepensesAffectations, registered)
{
}

QLMUserCategoriesAffectationsSuiviCroise::QLMUserCategoriesAffectationsSuiviCroise(QLMUserPreferences& group,
                                                                                   bool registered)
    : QLMUserCategoriesByAffectations(group, nullptr, nullptr, kCategoriesAffectations, registered)
{
}
