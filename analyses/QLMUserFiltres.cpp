/*
 * Gives the shared filters table its group side: where settings are read and stored, which sets
 * and currency it uses, and which detail filter a cell opens. The constructor loads the settings
 * from the group, GetPrefs lays the current ones over the record read then, and the destructor
 * stores them for a registered module. A separate search walks the accounts to find which
 * categories go with an allocation, or the reverse. It matches records by name, because ids differ
 * between the group and its accounts.
 */
#include "analyses/QLMUserFiltres.h"

#include "account/QLMCompte.h"
#include "analyses/QLMUserDetailFilter.h"
#include "group/QLMUserPreferences.h"
#include "group/QLMUserTotaux.h"
#include "storage/CPResourceSet.h"
#include "ui/CPChooseItemDialog.h"
#include "ui/lists/CPListLayouts.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Passed as the last argument of both detail filters, in line with HasVatChoice, which offers no
// VAT choice here.
constexpr uint8_t kWithoutVat = 0;
constexpr QLMFiltresRules kUserFiltresRules{false, true};

// The account's own record standing for the group's one; 0 without.
ResID OwnIdOf(CPResourceSet* own, ResID groupId, const CPPString& groupName)
{
    if (!own)
        return 0;
    // Resource indexes start at 1. The first record that matches wins.
    for (int16_t i = 1; i <= own->CountResources(); ++i) {
        const ResID id = own->GetIdAtIndex(i, true);
        if (QLMIsRecordNamed(own, id, groupId, groupName))
            return id;
    }
    return 0;
}

// The group's record of the same name as the account's (exact name); 0 without.
ResID GroupIdOf(CPResourceSet* own, ResID id, CPResourceSet* groupSet)
{
    // Id 0 stands for no record, and an id missing from the account's set has no name to look up,
    // so both end here before the name is read.
    if (!own || !groupSet || id == 0 || !own->HasResource(id))
        return 0;
    Str255 name;
    own->GetResourceName(id, name);
    return groupSet->HasNamedResource(name) ? groupSet->GetIdOfName(name) : ResID(0);
}

} // namespace

// Translates ids twice for each account: the chosen group record to the account's own id, then
// each companion found back to a group id. If group allocation 5 is number 12 in an account, a
// line there with allocation 12 and category 3 adds the group category that bears the name of the
// account's category 3.
std::vector<ResID> QLMUserResourcesUsedWith(QLMUserPreferences& group, bool byAllocation, ResID chosen)
{
    CPResourceSet* chosenSet = byAllocation ? group.GetAffectationsSet() : group.GetCategoriesSet();
    CPResourceSet* otherSet = byAllocation ? group.GetCategoriesSet() : group.GetAffectationsSet();
    std::vector<ResID> others;
    CPPString chosenName;
    QLMReadRecordName(chosenSet, chosen, chosenName);
    const CPField<int16_t> chosenField = byAllocation ? Operation::affectation : Operation::categorie;
    const CPField<int16_t> otherField = byAllocation ? Operation::categorie : Operation::affectation;
    const CPField<int16_t> chosenPart = byAllocation ? SousOperation::affectation : SousOperation::categorie;
    const CPField<int16_t> otherPart = byAllocation ? SousOperation::categorie : SousOperation::affectation;
    for (int16_t position = 1; position <= group.GetCompteCount(); ++position) {
        // An account already open is reused; otherwise it is opened, and skipped if that gives
        // nothing.
        QLMCompte* compte = nullptr;
        if (!group.FindOpenCompte(position, compte, false) || !compte)
            compte = group.OpenCompteAt(position, false, false);
        if (!compte)
            continue;
        CPResourceSet* ownChosen = byAllocation ? compte->GetAffectationsSet() : compte->GetCategoriesSet();
        CPResourceSet* ownOther = byAllocation ? compte->GetCategoriesSet() : compte->GetAffectationsSet();
        const ResID own = OwnIdOf(ownChosen, chosen, chosenName);
        // The account lacks the record. Going on with 0 would match the lines whose field is 0,
        // those without any record.
        if (own == 0)
            continue;
        // Adds a companion once, at its first use. Ids with no namesake in the group come back as
        // 0 and are dropped; the linear search keeps the order of discovery.
        const auto note = [&](ResID ownId) {
            const ResID id = GroupIdOf(ownOther, ownId, otherSet);
            if (id != 0 && std::find(others.begin(), others.end(), id) == others.end())
                others.push_back(id);
        };
        Operation op;
        uint32_t at = 0;
        for (bool more = compte->GetFirstOperation(op, at); more; more = compte->GetNextOperation(op, at)) {
            if (op.Get(chosenField) == own)
                note(op.Get(otherField));
            // The parts are read even when the operation itself does not match, since each part
            // carries its own category and allocation.
            SousOperation part;
            uint32_t partAt = 0;
            for (bool sub = compte->GetFirstSousOperation(op, part, partAt); sub;
                 sub = compte->GetNextSousOperation(op, part, partAt))
                if (part.Get(chosenPart) == own)
                    note(part.Get(otherPart));
        }
    }
    return others;
}

// ---------------------------------------------------------------------------
// Module

QLMUserFiltres::QLMUserFiltres(QLMUserPreferences& group, bool registered)
    : QLMFiltres_T(kUserFiltresRules, group.GetFiltersSet(), group.GetFiltersSetsSet(), group.GetTotaux(), group,
                   kModuleKind, kModuleId, registered, QLMUserModuleSlot::kFiltres)
{
    // The record is initialised and given its defaults before the group's settings are read into
    // it.
    QLMCompteFiltresPrefs prefs;
    InitQLMCompteFiltresPrefs(prefs);
    InitQLMCompteFiltresPrefsDefaults(prefs);
    group.GetFiltresPrefs(prefs);
    // Kept as read, so that GetPrefs can start from it and preserve the fields this table does not
    // change.
    fKept.Take(prefs);
    QLMReadAnalysePrefs(prefs, fSettings, fPeriod);
    fSavedSheet = prefs.Get(QLMCompteFiltresPrefs::setID);
    // Needs the settings read just above, as PeriodChanged needs the period.
    QLMModule::SetCurrency(fSettings.devise);
    PeriodChanged();
}

QLMUserFiltres::~QLMUserFiltres()
{
    // Storing must happen in this destructor: by the time the base one runs, fKept is destroyed
    // and a virtual call no longer reaches this class's StoreSettings.
    StopSheets();
    if (IsRegistered())
        StoreSettings();
}

QLMCompteFiltresPrefs QLMUserFiltres::GetPrefs() const
{
    // Starts from the record as read, then overwrites the analysis settings, the period and the
    // sheet id. Other fields pass through as they were.
    QLMCompteFiltresPrefs prefs = fKept.Read();
    QLMWriteAnalysePrefs(fSettings, fPeriod, prefs);
    prefs.Set(QLMCompteFiltresPrefs::setID, int16_t(fSavedSheet));
    return prefs;
}

void QLMUserFiltres::StoreSettings()
{
    fKept.WriteBack(GetGroup(), &QLMUserPreferences::GetFiltresPrefs, &QLMUserPreferences::SetFiltresPrefs, GetPrefs());
}

void QLMUserFiltres::OpenFiltersWindow(CPWindow* window)
{
    OpenAnalyseWindow(window);
    OpenSheets();
}

// The group's main currency, whatever display currency the settings hold.
DeviseCode QLMUserFiltres::GetFiltresCurrency() const { return GetGroup().GetMainDeviseCode(); }


QLMDetailFilter* QLMUserFiltres::NewFiltreDetail(ResID filter, bool month, int16_t states, uint8_t sign,
                                                 int16_t firstMonth, int16_t firstYear, int16_t lastMonth,
                                                 int16_t lastYear)
{
    QLMUserPreferences& group = GetGroup();
    // A single month uses only the first month and year; the last ones are ignored. Either way the
    // caller receives a newly allocated filter.
    if (month)
        return new QLMUserFiltresFiltreMonthDetailFilter(group, true, states, sign, filter, firstMonth, firstYear,
                                                         kWithoutVat);
    return new QLMUserFiltresFiltreMonthsDetailFilter(group, true, states, sign, filter, firstMonth, firstYear,
                                                      lastMonth, lastYear, kWithoutVat);
}

CPResourceSet* QLMUserFiltres::GetFollowedSet(bool allocations) const
{
    return allocations ? GetGroup().GetAffectationsSet() : GetGroup().GetCategoriesSet();
}

bool QLMUserFiltres::ChooseFollowed(bool byAllocation, ConstStringPtr prompt, ResID& out)
{
    CPResourceSet* chosenSet = GetFollowedSet(byAllocation);
    if (!chosenSet)
        return false;
    int16_t chosen = 0;
    CPMenuResourceSetOf face(*chosenSet);
    // A dialog left without a choice and a choice of 0 both count as refusal. The caller's out is
    // written only on success, so it keeps its value otherwise.
    if (!CPChooseResourceSetDialog::ChooseResource(prompt, face, chosen, false, nullptr) || chosen == 0)
        return false;
    out = chosen;
    return true;
}

std::vector<ResID> QLMUserFiltres::ResourcesUsedWith(bool byAllocation, ResID chosen)
{
    return QLMUserResourcesUsedWith(GetGroup(), byAllocation, chosen);
}
