// The group's cross tables of allocations and categories against the
// group's categories, allocations, deals and third parties: each chooses
// its rows, its columns, whether either axis has a line for the operations
// without its resource, its title and its module id, and leaves the rest to
// the cross-table module. A registered table is the group's one of its
// class; every table reads the shared settings record when built.
#pragma once

#include "business/analysis/QLMUserSuiviCroise.h"
#include "group/QLMUserCategoriesSet.h"
#include "group/QLMUserResourceHandler.h"
#include "group/QLMUserTiersHandler.h"
#include "group/QLMUserTiersSet.h"

// What a concrete table hands the module.
struct QLMUserSuiviCroiseSpec {
    bool rowShowsNone;
    bool colShowsNone;
    int16_t titleItem; // of list 360
    int16_t moduleId;
    int slot; // the group's reference to the registered table of the class
};

// The rows' handler, the columns' handler, then the module over them.
template <class Rows, class Columns>
class QLMUserSuiviCroise_T : private Rows, private Columns, public QLMUserSuiviCroise {
protected:
    // A null set: the group's set of the handler's kind.
    QLMUserSuiviCroise_T(QLMUserPreferences& group, CPResourceSet* rows, CPResourceSet* columns,
                         const QLMUserSuiviCroiseSpec& spec, bool registered)
        : Rows(group, rows), Columns(group, columns),
          QLMUserSuiviCroise(group, static_cast<Rows&>(*this), spec.rowShowsNone, static_cast<Columns&>(*this),
                             spec.colShowsNone, spec.titleItem, spec.moduleId, registered),
          fSlot(spec.slot)
    {
        Register(fSlot);
        LoadSharedSettings();
    }
    ~QLMUserSuiviCroise_T() override { StoreSharedSettings(fSlot); }

private:
    int fSlot;
};

using QLMUserCategoriesByAffectations = QLMUserSuiviCroise_T<QLMUserCategorieHandler, QLMUserAffectationHandler>;

// Allocations by categories (module id 1034, the allocations table's).
class QLMUserAffectationsCategoriesSuiviCroise
    : public QLMUserSuiviCroise_T<QLMUserAffectationHandler, QLMUserCategorieHandler> {
public:
    QLMUserAffectationsCategoriesSuiviCroise(QLMUserPreferences& group, bool registered);
};

// Receipt categories by allocations (1049), with a column for the operations without allocation.
class QLMUserRecettesAffectationsSuiviCroise : private QLMUserRecettesCategoriesSet,
                                               public QLMUserCategoriesByAffectations {
public:
    QLMUserRecettesAffectationsSuiviCroise(QLMUserPreferences& group, bool registered);
};

// Expense categories by allocations (1050).
class QLMUserDepensesAffectationsSuiviCroise : private QLMUserDepensesCategoriesSet,
                                               public QLMUserCategoriesByAffectations {
public:
    QLMUserDepensesAffectationsSuiviCroise(QLMUserPreferences& group, bool registered);
};

// The result: every category by allocations (1051), a none line on both axes.
class QLMUserCategoriesAffectationsSuiviCroise : public QLMUserCategoriesByAffectations {
public:
    QLMUserCategoriesAffectationsSuiviCroise(QLMUserPreferences& group, bool registered);
};

// Deals by categories, by allocations and by third parties (module id 1023,
// the deals table's); no row for the operations without a deal, a column
// for those without a third party.
class QLMUserAffairesCategoriesSuiviCroise
    : public QLMUserSuiviCroise_T<QLMUserAffairesHandler, QLMUserCategorieHandler> {
public:
    QLMUserAffairesCategoriesSuiviCroise(QLMUserPreferences& group, bool registered);
};

class QLMUserAffairesAffectationsSuiviCroise
    : public QLMUserSuiviCroise_T<QLMUserAffairesHandler, QLMUserAffectationHandler> {
public:
    QLMUserAffairesAffectationsSuiviCroise(QLMUserPreferences& group, bool registered);
};

class QLMUserAffairesTiersSuiviCroise : public QLMUserSuiviCroise_T<QLMUserAffairesHandler, QLMUserTiersHandler> {
public:
    QLMUserAffairesTiersSuiviCroise(QLMUserPreferences& group, bool registered);
};

using QLMUserCategoriesByAffaires = QLMUserSuiviCroise_T<QLMUserCategorieHandler, QLMUserAffairesHandler>;
using QLMUserCategoriesByTiers = QLMUserSuiviCroise_T<QLMUserCategorieHandler, QLMUserTiersHandler>;

// Allocations by deals (1034).
class QLMUserAffectationsAffairesSuiviCroise
    : public QLMUserSuiviCroise_T<QLMUserAffectationHandler, QLMUserAffairesHandler> {
public:
    QLMUserAffectationsAffairesSuiviCroise(QLMUserPreferences& group, bool registered);
};

// Allocations by third parties (1034), with a column for the operations without one.
class QLMUserAffectationsTiersSuiviCroise
    : public QLMUserSuiviCroise_T<QLMUserAffectationHandler, QLMUserTiersHandler> {
public:
    QLMUserAffectationsTiersSuiviCroise(QLMUserPreferences& group, bool registered);
};

// Receipt categories by deals (1049), with a column for the operations without one.
class QLMUserRecettesAffairesSuiviCroise : private QLMUserRecettesCategoriesSet, public QLMUserCategoriesByAffaires {
public:
    QLMUserRecettesAffairesSuiviCroise(QLMUserPreferences& group, bool registered);
};

// Receipt categories by clients (1049).
class QLMUserRecettesClientsSuiviCroise : private QLMUserRecettesCategoriesSet,
                                          private QLMUserClientsSet,
                                          public QLMUserCategoriesByTiers {
public:
    QLMUserRecettesClientsSuiviCroise(QLMUserPreferences& group, bool registered);
};

// Expense categories by deals (1050).
class QLMUserDepensesAffairesSuiviCroise : private QLMUserDepensesCategoriesSet, public QLMUserCategoriesByAffaires {
public:
    QLMUserDepensesAffairesSuiviCroise(QLMUserPreferences& group, bool registered);
};

// Expense categories by suppliers (1050).
class QLMUserDepensesFournisseursSuiviCroise : private QLMUserDepensesCategoriesSet,
                                               private QLMUserFournisseursSet,
                                               public QLMUserCategoriesByTiers {
public:
    QLMUserDepensesFournisseursSuiviCroise(QLMUserPreferences& group, bool registered);
};

// The result by deals: every category (1051), a none line on both axes.
class QLMUserCategoriesAffairesSuiviCroise : public QLMUserCategoriesByAffaires {
public:
    QLMUserCategoriesAffairesSuiviCroise(QLMUserPreferences& group, bool registered);
};
