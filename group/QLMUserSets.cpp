/*
 * Builds an open group's resource sets in the constructor and takes them down in the destructor.
 * Several sets get a raw pointer to an earlier one: the events to the accounts, the extras to the
 * budget items, the filters' sheets to the filters. A set must therefore be created after those it
 * points to and destroyed before them.
 */
#include "group/QLMUserSets.h"

#include "group/QLMUserPreferences.h"

QLMUserSets::QLMUserSets(QLMUserPreferences& group, CPResourceStorage* storage)
{
    QLMUserPreferences* g = &group;
    fIndexes = std::make_unique<QLMUserResIndexesSet>(g, storage);
    // Borrowed from fIndexes and handed to many of the sets below, so fIndexes has to exist before
    // them and outlive them.
    CPResourceSet* hier = fIndexes.get();
    fPreferences = std::make_unique<QLMUserPreferencesSet>(g, storage);
    fRudavar = std::make_unique<QLMUserRudavarSet>(g, storage, hier);
    fRudavarEvents = std::make_unique<QLMUserRudavarEventsSet>(storage, fRudavar.get());
    fDevises = std::make_unique<QLMUserDevisesSet>(g, storage, hier);
    fModes = std::make_unique<QLMUserModesSet>(g, storage, hier);
    fCategories = std::make_unique<QLMUserCategoriesSet>(g, storage, hier);
    fAffectations = std::make_unique<QLMUserAffectationsSet>(g, storage, hier);
    fPostes = std::make_unique<QLMUserPostesSet>(g, storage, hier);
    // The tree holds the categories under their budget items: read it again with them.
    fPostes->SetLinkedSet(fCategories.get());
    fPostes->LoadIndexOrder();
    fPostesExtra = std::make_unique<QLMUserPostesExtraSet>(storage, fPostes.get());
    // Extras whose budget item went while the group was closed go now.
    fPostesExtra->Synchronize();
    fFilters = std::make_unique<QLMUserFiltersSet>(g, storage);
    fFiltersSets = std::make_unique<QLMUserFiltersSetsSet>(g, storage, hier, fFilters.get());
    fDico = std::make_unique<QLMUserDicoSet>(g, storage, hier);
    fSelections = std::make_unique<QLMUserOpSelectionsSet>(g, storage, hier);
    fColumns = std::make_unique<QLMUserColumnsSet>(g, storage);
    fListColumns = std::make_unique<QLMUserListColumnsSet>(g, storage);
}

QLMUserSets::~QLMUserSets()
{
    // Reverse creation order, spelled out: the orders' set goes last.
    fListColumns.reset();
    fColumns.reset();
    fSelections.reset();
    fDico.reset();
    // The sheets were given a pointer to the filters, so they go first.
    fFiltersSets.reset();
    fFilters.reset();
    // The extras were built over fPostes, which in turn is linked to fCategories: hence extras,
    // budget items, then categories.
    fPostesExtra.reset();
    fPostes.reset();
    fAffectations.reset();
    fCategories.reset();
    fModes.reset();
    fDevises.reset();
    fRudavarEvents.reset();
    fRudavar.reset();
    fPreferences.reset();
    fIndexes.reset();
}
