/*
 * Builds and runs the category-by-allocation table of one account. Its totals are bound to the
 * account's two resource sets and computed on construction, and requests for cells and totals are
 * served by four filter types. The module loads the stored record, brings its VAT and period state
 * in line, then takes its slot if registered. The cross table's edit, rename and merge commands
 * are translated into the plain ones of QLMCompteAnalyse, while GetTarget picks which of the two
 * headers' sets they concern.
 */
#include "analyses/QLMCompteBilanCroise.h"

#include "core/CPDate.h"
#include "core/CPStringLists.h"
#include "records/OperationRecords.h"
#include "storage/CPResourceSet.h"

namespace {

constexpr int16_t kCategoryTexts = 354;
constexpr int16_t kAllocationTexts = 355;
constexpr CPCommandID kCrossViewCommand = 1120;
constexpr int16_t kAllocationsPage = 5;

} // namespace

QLMCompteBilanCroiseTotaux::QLMCompteBilanCroiseTotaux(QLMCompte& compte)
    : QLMCompteOperationTotalizer_T<QLMCompteBilanCroiseTotalizer>(compte)
{
    // The order matches the totalizer, whose first resource is the category and second the
    // allocation. The sets must be in place before the computation.
    SetResourceSets(compte.GetCategoriesSet(), compte.GetAffectationsSet());
    ClearAndRecompute();
}

// ---------------------------------------------------------------------------
// Filters

QLMCompteBilanCroiseFilterAddOn::QLMCompteBilanCroiseFilterAddOn(QLMCompte& compte, ResID categorie,
                                                                 ResID affectation)
    : QLMCrossFilterAddOn(compte.GetCategoriesSet(), categorie, compte.GetAffectationsSet(), affectation)
{
}

bool QLMCompteBilanCroiseFilterAddOn::Accepts(QLMCompte&, ResID categorie, ResID affectation) const
{
    // Both ids must match exactly, so 0 is no wildcard: category 12 with allocation 0 takes the
    // records of category 12 that have no allocation.
    return categorie == fCategorie && affectation == fAffectation;
}

QLMCompteBilanCroiseTotalDetailFilter::QLMCompteBilanCroiseTotalDetailFilter(QLMCompte& compte,
                                                                             const QLMAnalyseCrossRequest& r)
    : QLMCompteMonthsDetailFilter(compte, r.splitTva, true, r.states, r.sign, r.basis, r.firstMonth, r.firstYear,
                                  r.lastMonth, r.lastYear)
{
    // Set here because this filter stands outside QLMCompteCrossDetailFilter_T. It is given no
    // add-on, so no category or allocation narrows it.
    SetKind(kQLMCompteCrossKind);
}

// ---------------------------------------------------------------------------
// Table

QLMDetailFilter* QLMCompteBilanCroiseTable::MakeFilter(const Request& r)
{
    return QLMNewCrossDetailFilter<QLMCompteBilanCroiseDetailFilter, QLMCompteBilanCroiseCategorieDetailFilter,
                                   QLMCompteBilanCroiseAffectationDetailFilter, QLMCompteBilanCroiseTotalDetailFilter>(
        fModule.GetCompte(), r);
}

// ---------------------------------------------------------------------------
// Module

QLMCompteBilanCroise::QLMCompteBilanCroise(QLMCompte& compte, bool registered)
    : QLMBilanCroise_T(compte, kModuleId, registered), fTable(*this), fTopLeft(&fTable),
      fColumns(&fTable, fAffectations, false), fRows(&fTable, fCategories, true)
{
    fTable.SetRowHeader(&fRows);
    fTable.SetColumnHeader(&fColumns);
    fKept.Take(QLMReadCompteAnalysePrefs(compte, &QLMCompte::GetBilanCroisePrefs, &InitQLMCompteBilanCroisePrefs,
                                         &InitQLMCompteBilanCroisePrefsDefaults));
    QLMReadAnalysePrefs(fKept.Read(), fSettings, fPeriod);
    QLMModule::SetCurrency(fSettings.devise);
    // Called after the record has filled fSettings and fPeriod, so that both work from the stored
    // choices rather than the initial ones.
    VatChoiceChanged();
    PeriodChanged();
    if (IsRegistered())
        compte.SetModuleSlot(QLMCompteModuleSlot::kBilanCroise, this);
}

QLMCompteBilanCroise::~QLMCompteBilanCroise()
{
    if (IsRegistered()) {
        StoreSettings();
        GetCompte().SetModuleSlot(QLMCompteModuleSlot::kBilanCroise, nullptr);
    }
}

DeviseCode QLMCompteBilanCroise::GetTotalsCurrency() const { return GetCompte().GetDevise(); }

QLMCompteBilanCroisePrefs QLMCompteBilanCroise::GetPrefs() const
{
    QLMCompteBilanCroisePrefs prefs = fKept.Read();
    QLMWriteAnalysePrefs(fSettings, fPeriod, prefs);
    return prefs;
}

void QLMCompteBilanCroise::StoreSettings()
{
    fKept.WriteBack(GetCompte(), &QLMCompte::GetBilanCroisePrefs, &QLMCompte::SetBilanCroisePrefs, GetPrefs());
}

void QLMCompteBilanCroise::GetTitle(StringPtr out) const
{
    Str255 name;
    GetAppListString(360, GetTitleItem(), out);
    GetCompte().GetName(name);
    // The name goes in before the period is appended, so the period's text is not searched for a
    // parameter.
    CPReplaceParam(out, '1', name);
    AppendCrossPeriod(out);
}

bool QLMCompteBilanCroise::GetTarget(Target& out) const
{
    // The selected category first, else the selected allocation.
    Target categories{fCategories, QLMCompteResourceKind::kCategorie, kCategoryTexts, true};
    Target affectations{fAffectations, QLMCompteResourceKind::kAffectation, kAllocationTexts, false};
    ResID id = 0;
    // An allocation is the target when one is selected and no category is. With a selection in
    // both headers, or in neither, the categories win. The id is read just to test for a
    // selection.
    out = !GetSelectedResource(categories, id) && GetSelectedResource(affectations, id) ? affectations : categories;
    return out.set != nullptr;
}

bool QLMCompteBilanCroise::GetCommandStatus(CPCommandID command, bool& enabled, bool& marked)
{
    switch (command) {
    case kCrossViewCommand: {
        bool ownerEnabled = false;
        marked = false;
        CPPrintableWindowOwner::GetCommandStatus(command, ownerEnabled, marked);
        enabled = true;
        return true;
    }
    // The table has no objective columns to show.
    case kAnalyseSummaryCommand: enabled = marked = false; return true;
    // The qualified call matters: sent through this class's own switch, the plain edit command
    // would go to QLMCompteModule and skip QLMCompteAnalyse. Rename and merge below follow the
    // same rule.
    case kAnalyseCrossEditCommand: return QLMCompteAnalyse::GetCommandStatus(kAnalyseEditCommand, enabled, marked);
    case kAnalyseCrossRenameCommand: return QLMCompteAnalyse::GetCommandStatus(kAnalyseRenameCommand, enabled, marked);
    case kAnalyseCrossMergeCommand: return QLMCompteAnalyse::GetCommandStatus(kAnalyseMergeCommand, enabled, marked);
    case kAnalyseEditCommand:
    case kAnalyseRenameCommand:
    case kAnalyseMergeCommand:
    case kAnalyseSettingsCommand:
    case kAnalyseSortCommand: return QLMCompteModule::GetCommandStatus(command, enabled, marked);
    default:
        // The cross list is asked first, and QLMCompteAnalyse is reached when it does not answer
        // the command.
        return QLMAnalyseCrossListStatus(command, enabled, marked) ||
               QLMCompteAnalyse::GetCommandStatus(command, enabled, marked);
    }
}

bool QLMCompteBilanCroise::DoCommand(CPCommandID command)
{
    switch (command) {
    // Reported as done without any action, so the command does not reach the base class, in
    // keeping with its disabled status.
    case kAnalyseSummaryCommand: return true;
    case kAnalyseCrossEditCommand: return QLMCompteAnalyse::DoCommand(kAnalyseEditCommand);
    case kAnalyseCrossRenameCommand: return QLMCompteAnalyse::DoCommand(kAnalyseRenameCommand);
    case kAnalyseCrossMergeCommand: return QLMCompteAnalyse::DoCommand(kAnalyseMergeCommand);
    case kAnalyseCrossCategorySettingsCommand: OpenResourceSettings(); return true;
    case kAnalyseCrossAllocationSettingsCommand:
        // The page is chosen before the preferences are shown, so that they come up on the
        // allocations.
        GetCompte().SetPrefsTab(kAllocationsPage);
        GetCompte().ShowPreferences();
        return true;
    case kAnalyseEditCommand:
    case kAnalyseRenameCommand:
    case kAnalyseMergeCommand:
    case kAnalyseSettingsCommand:
    case kAnalyseSortCommand: return QLMCompteModule::DoCommand(command);
    default: return QLMAnalyseCrossSort(command, fCategories, fAffectations) || QLMCompteAnalyse::DoCommand(command);
    }
}
