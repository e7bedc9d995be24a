/*
 * Builds the group's ready-made cross tables, each from a constant spec and the pair of handler
 * types fixed by its base class. The constructors only choose the row and column sets: null for
 * the group's own set, or a receipt, expense, client or supplier set that the table itself
 * inherits. QLMUserSuiviCroise_T then builds the handlers and the module over them, registers the
 * slot and loads the shared settings, all before the table's own empty body runs. A compile-time
 * check keeps the slots within the group's references.
 */
#include "business/analysis/QLMUserSuiviCroiseTables.h"

#include "group/QLMUserPreferences.h"

namespace {

using TableSlot = QLMUserModuleSlot;
// The values follow the field order of QLMUserSuiviCroiseSpec: none row, none column, title item,
// module id, slot. kRecettesAffectations, for instance, has no none row, a none column, title item
// 50 and module id 1049. The two flags are both bool, so exchanging them still compiles.
constexpr QLMUserSuiviCroiseSpec kAffectationsCategories{false, false, 45, 1034, int(TableSlot::kAffectationsCategories)};
constexpr QLMUserSuiviCroiseSpec kRecettesAffectations{false, true, 50, 1049, int(TableSlot::kRecettesAffectations)};
constexpr QLMUserSuiviCroiseSpec kDepensesAffectations{false, true, 55, 1050, int(TableSlot::kDepensesAffectations)};
constexpr QLMUserSuiviCroiseSpec kCategoriesAffectations{true, true, 61, 1051, int(TableSlot::kCategoriesAffectations)};
// Shares module id 1034 with two other tables; the title item and the slot tell them apart, not
// the module id.
constexpr QLMUserSuiviCroiseSpec kAffectationsAffaires{false, false, 46, 1034, int(TableSlot::kAffectationsAffaires)};
constexpr QLMUserSuiviCroiseSpec kAffectationsTiers{false, true, 47, 1034, int(TableSlot::kAffectationsTiers)};
constexpr QLMUserSuiviCroiseSpec kRecettesAffaires{false, true, 51, 1049, int(TableSlot::kRecettesAffaires)};
constexpr QLMUserSuiviCroiseSpec kRecettesClients{false, false, 52, 1049, int(TableSlot::kRecettesClients)};
constexpr QLMUserSuiviCroiseSpec kDepensesAffaires{false, true, 56, 1050, int(TableSlot::kDepensesAffaires)};
constexpr QLMUserSuiviCroiseSpec kDepensesFournisseurs{false, false, 57, 1050, int(TableSlot::kDepensesFournisseurs)};
constexpr QLMUserSuiviCroiseSpec kCategoriesAffaires{true, true, 62, 1051, int(TableSlot::kCategoriesAffaires)};
constexpr QLMUserSuiviCroiseSpec kAffairesCategories{false, false, 40, 1023, int(TableSlot::kAffairesCategories)};
constexpr QLMUserSuiviCroiseSpec kAffairesAffectations{false, false, 41, 1023, int(TableSlot::kAffairesAffectations)};
constexpr QLMUserSuiviCroiseSpec kAffairesTiers{false, true, 42, 1023, int(TableSlot::kAffairesTiers)};

// The group holds references below its count only.
constexpr bool HoldsAll()
{
    // The list is kept by hand: a new spec is checked only once it is added here. Slot 0 is
    // refused, and so is a slot equal to the count; with a count of 30, slots 1 to 29 would pass.
    for (const QLMUserSuiviCroiseSpec* spec :
         {&kAffectationsCategories, &kRecettesAffectations, &kDepensesAffectations, &kCategoriesAffectations,
          &kAffectationsAffaires, &kAffectationsTiers, &kRecettesAffaires, &kRecettesClients, &kDepensesAffaires,
          &kDepensesFournisseurs, &kCategoriesAffaires, &kAffairesCategories, &kAffairesAffectations, &kAffairesTiers})
        if (spec->slot <= 0 || spec->slot >= QLMUserPreferences::kModuleSlotCount)
            return false;
    return true;
}
// Stops the build, so a bad slot never reaches Register or StoreSharedSettings.
static_assert(HoldsAll(), "a cross table's slot beyond the group's references");

} // namespace

// Null for both sets: each handler works on the group's own set of its kind.
QLMUserAffectationsCategoriesSuiviCroise::QLMUserAffectationsCategoriesSuiviCroise(QLMUserPreferences& group,
                                                                                   bool registered)
    : QLMUserSuiviCroise_T(group, nullptr, nullptr, kAffectationsCategories, registered)
{
}

// The receipt set comes before the table in the class's base list, so it is complete when the
// handler receives its address and is destroyed after the handler. That order is set by the class
// declaration, not by this initializer list: with the set declared second, the handler would be
// given an object not yet built.
QLMUserRecettesAffectationsSuiviCroise::QLMUserRecettesAffectationsSuiviCroise(QLMUserPreferences& group,
                                                                               bool registered)
    : QLMUserRecettesCategoriesSet(group.GetCategoriesSet()),
      QLMUserCategoriesByAffectations(group, static_cast<QLMUserRecettesCategoriesSet*>(this), nullptr,
                                      kRecettesAffectations, registered)
{
}

// The expense set is a part of the table, so a registered and an unregistered table each have
// their own and nothing has to free it.
QLMUserDepensesAffectationsSuiviCroise::QLMUserDepensesAffectationsSuiviCroise(QLMUserPreferences& group,
                                                                               bool registered)
    : QLMUserDepensesCategoriesSet(group.GetCategoriesSet()),
      QLMUserCategoriesByAffectations(group, static_cast<QLMUserDepensesCategoriesSet*>(this), nullptr,
                                      kDepensesAffectations, registered)
{
}

// Same handlers as the receipt and expense tables, but the null row set leaves the categories
// unrestricted.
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

// By its spec, an operation with a deal and no third party falls in the none column, while one
// without a deal has no row.
QLMUserAffairesTiersSuiviCroise::QLMUserAffairesTiersSuiviCroise(QLMUserPreferences& group, bool registered)
    : QLMUserSuiviCroise_T(group, nullptr, nullptr, kAffairesTiers, registered)
{
}

QLMUserAffectationsAffairesSuiviCroise::QLMUserAffectationsAffairesSuiviCroise(QLMUserPreferences& group,
                                                                               bool registered)
    : QLMUserSuiviCroise_T(group, nullptr, nullptr, kAffectationsAffaires, registered)
{
}

QLMUserAffectationsTiersSuiviCroise::QLMUserAffectationsTiersSuiviCroise(QLMUserPreferences& group, bool registered)
    : QLMUserSuiviCroise_T(group, nullptr, nullptr, kAffectationsTiers, registered)
{
}

// Only the rows are restricted to receipts; the null column set keeps all the group's deals.
QLMUserRecettesAffairesSuiviCroise::QLMUserRecettesAffairesSuiviCroise(QLMUserPreferences& group, bool registered)
    : QLMUserRecettesCategoriesSet(group.GetCategoriesSet()),
      QLMUserCategoriesByAffaires(group, static_cast<QLMUserRecettesCategoriesSet*>(this), nullptr,
                                  kRecettesAffaires, registered)
{
}

// Both restricted sets precede the table in the base list, as the two handlers need them built.
// The casts say which set goes to which axis; both parameters are CPResourceSet pointers, so
// exchanging them would still compile.
QLMUserRecettesClientsSuiviCroise::QLMUserRecettesClientsSuiviCroise(QLMUserPreferences& group, bool registered)
    : QLMUserRecettesCategoriesSet(group.GetCategoriesSet()), QLMUserClientsSet(group.GetTiersSet()),
      QLMUserCategoriesByTiers(group, static_cast<QLMUserRecettesCategoriesSet*>(this),
                               static_cast<QLMUserClientsSet*>(this), kRecettesClients, registered)
{
}

QLMUserDepensesAffairesSuiviCroise::QLMUserDepensesAffairesSuiviCroise(QLMUserPreferences& group, bool registered)
    : QLMUserDepensesCategoriesSet(group.GetCategoriesSet()),
      QLMUserCategoriesByAffaires(group, static_cast<QLMUserDepensesCategoriesSet*>(this), nullptr,
                                  kDepensesAffaires, registered)
{
}

// Built like the clients table, from the expense and supplier sets, and under the same rule for
// the order of the bases.
QLMUserDepensesFournisseursSuiviCroise::QLMUserDepensesFournisseursSuiviCroise(QLMUserPreferences& group,
                                                                               bool registered)
    : QLMUserDepensesCategoriesSet(group.GetCategoriesSet()), QLMUserFournisseursSet(group.GetTiersSet()),
      QLMUserCategoriesByTiers(group, static_cast<QLMUserDepensesCategoriesSet*>(this),
                               static_cast<QLMUserFournisseursSet*>(this), kDepensesFournisseurs, registered)
{
}

// Not a plain transpose of the deals by categories table: this spec has none lines on both axes
// and that one on neither, so the totals here also count operations without a category or a deal.
QLMUserCategoriesAffairesSuiviCroise::QLMUserCategoriesAffairesSuiviCroise(QLMUserPreferences& group,
                                                                           bool registered)
    : QLMUserCategoriesByAffaires(group, nullptr, nullptr, kCategoriesAffaires, registered)
{
}
