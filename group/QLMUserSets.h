// The resource sets of an open group, created over the group file's storage
// in the order the group's rules need (the orders' set first, then the
// settings, the accounts before their events, currencies, payment modes,
// categories, allocations, budget items linked to the categories and their
// extras, the filters and their sheets, the dictionary, the saved
// selections, the presentations) and destroyed in the reverse
// order, so that every order is saved into 'HIER' before it goes.
#pragma once

#include "group/QLMUserAffectationsSet.h"
#include "group/QLMUserCategoriesSet.h"
#include "group/QLMUserColumnsSet.h"
#include "group/QLMUserDevisesSet.h"
#include "group/QLMUserDicoSet.h"
#include "group/QLMUserFiltersSet.h"
#include "group/QLMUserPostesSet.h"
#include "group/QLMUserPreferencesSet.h"
#include "group/QLMUserResIndexesSet.h"
#include "group/QLMUserRudavarSet.h"

#include <memory>

class QLMUserSets {
public:
    QLMUserSets(QLMUserPreferences& group, CPResourceStorage* storage);
    ~QLMUserSets();
    QLMUserSets(const QLMUserSets&) = delete;
    QLMUserSets& operator=(const QLMUserSets&) = delete;

    QLMUserResIndexesSet* GetResIndexesSet() const { return fIndexes.get(); }
    QLMUserPreferencesSet* GetPreferencesSet() const { return fPreferences.get(); }
    QLMUserRudavarSet* GetRudavarSet() const { return fRudavar.get(); }
    QLMUserRudavarEventsSet* GetRudavarEventsSet() const { return fRudavarEvents.get(); }
    QLMUserDevisesSet* GetDevisesSet() const { return fDevises.get(); }
    QLMUserModesSet* GetModesSet() const { return fModes.get(); }
    QLMUserCategoriesSet* GetCategoriesSet() const { return fCategories.get(); }
    QLMUserAffectationsSet* GetAffectationsSet() const { return fAffectations.get(); }
    QLMUserPostesSet* GetPostesSet() const { return fPostes.get(); }
    QLMUserPostesExtraSet* GetPostesExtraSet() const { return fPostesExtra.get(); }
    QLMUserFiltersSet* GetFiltersSet() const { return fFilters.get(); }
    QLMUserFiltersSetsSet* GetFiltersSetsSet() const { return fFiltersSets.get(); }
    QLMUserDicoSet* GetDicoSet() const { return fDico.get(); }
    QLMUserOpSelectionsSet* GetOpSelectionsSet() const { return fSelections.get(); }
    QLMUserColumnsSet* GetColumnsSet() const { return fColumns.get(); }
    QLMUserListColumnsSet* GetListColumnsSet() const { return fListColumns.get(); }

private:
    // Declared in creation order: members are destroyed in the reverse one.
    std::unique_ptr<QLMUserResIndexesSet> fIndexes;
    std::unique_ptr<QLMUserPreferencesSet> fPreferences;
    std::unique_ptr<QLMUserRudavarSet> fRudavar;
    std::unique_ptr<QLMUserRudavarEventsSet> fRudavarEvents;
    std::unique_ptr<QLMUserDevisesSet> fDevises;
    std::unique_ptr<QLMUserModesSet> fModes;
    std::unique_ptr<QLMUserCategoriesSet> fCategories;
    std::unique_ptr<QLMUserAffectationsSet> fAffectations;
    std::unique_ptr<QLMUserPostesSet> fPostes;
    std::unique_ptr<QLMUserPostesExtraSet> fPostesExtra;
    std::unique_ptr<QLMUserFiltersSet> fFilters;
    std::unique_ptr<QLMUserFiltersSetsSet> fFiltersSets;
    std::unique_ptr<QLMUserDicoSet> fDico;
    std::unique_ptr<QLMUserOpSelectionsSet> fSelections;
    std::unique_ptr<QLMUserColumnsSet> fColumns;
    std::unique_ptr<QLMUserListColumnsSet> fListColumns;
};
