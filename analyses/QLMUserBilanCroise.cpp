/*
 * Crosses the group's categories (rows) with its allocations (columns) over a range of months and
 * opens the operations behind each cell. The module loads its settings and period from the group's
 * record, and the table asks for one of four detail filters depending on whether the cell stands
 * for a pair, a category, an allocation or the total. Edit commands work on whichever axis has a
 * selection, with categories tried first, and are then handed to the record commands common to the
 * analysis tables.
 */
#include "analyses/QLMUserBilanCroise.h"

#include "analyses/QLMDetailFilterAddOns.h"
#include "core/CPDate.h"
#include "core/CPStringLists.h"
#include "group/QLMUserPreferences.h"
#include "records/OperationRecords.h"
#include "storage/CPResourceSet.h"

namespace {

constexpr int16_t kCategoryTexts = 354;
constexpr int16_t kAllocationTexts = 355;

} // namespace

// ---------------------------------------------------------------------------
// Filters

QLMUserBilanCroiseFilterAddOn::QLMUserBilanCroiseFilterAddOn(QLMUserPreferences& group, ResID categorie,
                                                             ResID affectation)
    : QLMCrossFilterAddOn(group.GetCategoriesSet(), categorie, group.GetAffectationsSet(), affectation)
{
}

// The ids given here belong to the account's own sets, which need not number records as the group
// does, so each is compared with the group's record by name. Both the category and the allocation
// have to match.
bool QLMUserBilanCroiseFilterAddOn::Accepts(QLMCompte& compte, ResID categorie, ResID affectation) const
{
    return QLMIsRecordNamed(compte.GetCategoriesSet(), categorie, fCategorie, fCategorieName) &&
           QLMIsRecordNamed(compte.GetAffectationsSet(), affectation, fAffectation, fAffectationName);
}

QLMUserBilanCroiseTotalDetailFilter::QLMUserBilanCroiseTotalDetailFilter(QLMUserPreferences& group,
                                                                         const QLMAnalyseCrossRequest& r)
    : QLMUserMonthsDetailFilter(group, kQLMUserCrossModuleKind, r.splitTva, true, r.states, r.sign, r.firstMonth,
                                r.firstYear, r.lastMonth, r.lastYear, r.basis)
{
    // The constructor's kind 24 selects the accounts, while this one marks the filter itself. No
    // add-on is set, so no category or allocation restricts the operations.
    SetKind(kQLMUserCrossKind);
}

// ---------------------------------------------------------------------------
// Table

QLMDetailFilter* QLMUserBilanCroiseTable::MakeFilter(const Request& r)
{
    // The four filter types are listed as pair, category, allocation and total; keep that order,
    // since the template tells them apart by position.
    return QLMNewCrossDetailFilter<QLMUserBilanCroiseDetailFilter, QLMUserBilanCroiseCategorieDetailFilter,
                                   QLMUserBilanCroiseAffectationDetailFilter, QLMUserBilanCroiseTotalDetailFilter>(
        fModule.GetGroup(), r);
}

// ---------------------------------------------------------------------------
// Module

QLMUserBilanCroise::QLMUserBilanCroise(QLMUserPreferences& group, bool registered)
    : QLMBilanCroise_T(group, kModuleKind, kModuleId, registered, QLMUserModuleSlot::kBilanCroise), fTable(*this),
      fTopLeft(&fTable), fColumns(&fTable, fAffectations), fRows(&fTable, fCategories)
{
    fTable.SetRowHeader(&fRows);
    fTable.SetColumnHeader(&fColumns);
    QLMCompteBilanCroisePrefs prefs;
    InitQLMCompteBilanCroisePrefs(prefs);
    InitQLMCompteBilanCroisePrefsDefaults(prefs);
    group.GetBilanCroisePrefs(prefs);
    // Kept as read, before the summary flag is forced off below, so that GetPrefs can still find
    // the stored showObjectifs.
    fKept.Take(prefs);
    QLMReadAnalysePrefs(prefs, fSettings, fPeriod);
    // No objective columns here.
    fSettings.summary = false;
    QLMModule::SetCurrency(fSettings.devise);
    // Both calls come last because they depend on the VAT choice and the period that
    // QLMReadAnalysePrefs has just loaded.
    VatChoiceChanged();
    PeriodChanged();
}

QLMUserBilanCroise::~QLMUserBilanCroise()
{
    if (IsRegistered())
        StoreSettings();
}

DeviseCode QLMUserBilanCroise::GetTotalsCurrency() const { return GetGroup().GetMainDeviseCode(); }

// The record's showObjectifs is set aside and put back around the write. The constructor forces
// fSettings.summary to false for this table, and that must not replace a stored 1 with 0 for the
// other tables that share the record.
QLMCompteBilanCroisePrefs QLMUserBilanCroise::GetPrefs() const
{
    QLMCompteBilanCroisePrefs prefs = fKept.Read();
    const uint8_t objectifs = prefs.Get(QLMCompteBilanCroisePrefs::showObjectifs);
    QLMWriteAnalysePrefs(fSettings, fPeriod, prefs);
    prefs.Set(QLMCompteBilanCroisePrefs::showObjectifs, objectifs);
    return prefs;
}

void QLMUserBilanCroise::StoreSettings()
{
    fKept.WriteBack(GetGroup(), &QLMUserPreferences::GetBilanCroisePrefs, &QLMUserPreferences::SetBilanCroisePrefs,
                    GetPrefs());
}

void QLMUserBilanCroise::GetTitle(StringPtr out) const
{
    // The base title has to be in place first, since the period is appended to the same string.
    QLMUserAnalyse::GetTitle(out);
    AppendCrossPeriod(out);
}

QLMUserAnalyse::Target QLMUserBilanCroise::CategoriesTarget() const
{
    return Target{fCategories, QLMSharedList::kCategories, kCategoryTexts, true};
}

QLMUserAnalyse::Target QLMUserBilanCroise::AffectationsTarget() const
{
    return Target{fAffectations, QLMSharedList::kAffectations, kAllocationTexts, false};
}

bool QLMUserBilanCroise::GetSelectedCategorie(ResID& out) const { return GetSelectedResource(CategoriesTarget(), out); }

bool QLMUserBilanCroise::GetSelectedAffectation(ResID& out) const
{
    return GetSelectedResource(AffectationsTarget(), out);
}

// The id only serves to find out which axis has a selection; the record commands work from the
// target. When neither has one, out is left untouched.
bool QLMUserBilanCroise::GetTarget(Target& out) const
{
    ResID id = 0;
    if (GetSelectedCategorie(id))
        out = CategoriesTarget();
    else if (GetSelectedAffectation(id))
        out = AffectationsTarget();
    else
        return false;
    return true;
}

bool QLMUserBilanCroise::GetCommandStatus(CPCommandID command, bool& enabled, bool& marked)
{
    Target target;
    switch (command) {
    // The table has no objective columns to show.
    case kAnalyseSummaryCommand: enabled = marked = false; return true;
    // These need a selected category or allocation, so without one they are still answered here,
    // but as disabled.
    case kAnalyseDeleteCommand:
    case kAnalyseCrossEditCommand:
    case kAnalyseCrossRenameCommand:
    case kAnalyseCrossMergeCommand: enabled = GetTarget(target); return true;
    default:
        return QLMAnalyseCrossListStatus(command, enabled, marked) ||
               QLMUserAnalyse::GetCommandStatus(command, enabled, marked);
    }
}

bool QLMUserBilanCroise::DoCommand(CPCommandID command)
{
    Target target;
    switch (command) {
    // Taken without effect, in step with the status above, so that the base class does not act on
    // it.
    case kAnalyseSummaryCommand: return true;
    case kAnalyseDeleteCommand:
    case kAnalyseCrossEditCommand:
    case kAnalyseCrossRenameCommand:
    case kAnalyseCrossMergeCommand:
        // 4600 to 4602 act as the tables' 4100 to 4102.
        if (GetTarget(target))
            DoRecordsCommand(target, command == kAnalyseDeleteCommand
                                         ? command
                                         : CPCommandID(command - kAnalyseCrossEditCommand + kAnalyseEditCommand));
        // Reported as handled even with no selection, so the base class never receives these
        // commands. With one, 4601 for instance becomes 4601 - 4600 + 4100 = 4101, while the
        // delete command keeps its own number.
        return true;
    case kAnalyseCrossCategorySettingsCommand: ShowCategoriesPrefs(); return true;
    case kAnalyseCrossAllocationSettingsCommand: ShowAffectationsPrefs(); return true;
    default:
        // Sorting may concern either set, so both are passed; the base class gets the command only
        // if it is not a sort.
        return QLMAnalyseCrossSort(command, fCategories, fAffectations) || QLMUserAnalyse::DoCommand(command);
    }
}
