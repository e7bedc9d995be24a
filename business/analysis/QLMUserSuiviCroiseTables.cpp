#include "business/analysis/QLMUserSuiviCroiseTables.h"

#include "group/QLMUserPreferences.h"

namespace {

constexpr QLMUserSuiviCroiseSpec kAffectationsCategories{false, false, 45, 1034, kQLMUserAffectationsCategoriesSlot};
constexpr QLMUserSuiviCroiseSpec kRecettesAffectations{false, true, 50, 1049, kQLMUserRecettesAffectationsSlot};
constexpr QLMUserSuiviCroiseSpec kDepensesAffectations{false, true, 55, 1050, kQLMUserDepensesAffectationsSlot};
constexpr QLMUserSuiviCroiseSpec kCategoriesAffectations{true, true, 61, 1051, kQLMUserCategoriesAffectationsSlot};
constexpr QLMUserSuiviCroiseSpec kAffairesCategories{false, false, 40, 1023, kQLMUserAffairesCategoriesSlot};
constexpr QLMUserSuiviCroiseSpec kAffairesAffectations{false, false, 41, 1023, kQLMUserAffairesAffectationsSlot};
constexpr QLMUserSuiviCroiseSpec kAffairesTiers{false, true, 42, 1023, kQLMUserAffairesTiersSlot};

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

QLMUserAffairesCategoriesSuiviCroise::QLMUserAffairesCategoriesSuiviCroise(QLMUserPreferences& group, bool registered)
    : QLMUserSuiviCroise_T(group, nullptr, nullptr, kAffairesCategories, registered)
{
}

QLMUserAffairesAffectationsSuiviCroise::QLMUserAffairesAffectationsSuiviCroise(QLMUserPreferences& group,
                                                                               bool registered)
    : QLMUserSuiviCroise_T(group, nullptr, nullptr, kAffairesAffectations, registered)
{
}

QLMUserAffairesTiersSuiviCroise::QLMUserAffairesTiersSuiviCroise(QLMUserPreferences& group, bool registered)
    : QLMUserSuiviCroise_T(group, nullptr, nullptr, kAffairesTiers, registered)
{
}
