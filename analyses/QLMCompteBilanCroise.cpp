#include "analyses/QLMCompteBilanCroise.h"

#include "core/CPDate.h"
#include "core/CPStringLists.h"
#include "records/OperationRecords.h"
#include "storage/CPResourceSet.h"

namespace {

constexpr int16_t kCategoryTexts = 354;
constexpr int16_t kAllocationTexts = 355;
constexpr int16_t kCrossKind = 10;
constexpr CPCommandID kCrossViewCommand = 1120;
constexpr int16_t kAllocationsPage = 5;

} // namespace

QLMCompteBilanCroiseTotaux::QLMCompteBilanCroiseTotaux(QLMCompte& compte)
    : QLMCompteOperationTotalizer_T<QLMCompteBilanCroiseTotalizer>(compte)
{
    SetResourceSets(compte.GetCategoriesSet(), compte.GetAffectationsSet());
    ClearAndRecompute();
}

// ---------------------------------------------------------------------------
// Filters

QLMCompteBilanCroiseFilterAddOn::QLMCompteBilanCroiseFilterAddOn(QLMCompte& compte, ResID categorie,
                                                                 ResID affectation)
    : fCategories(compte.GetCategoriesSet()), fCategorie(categorie), fAffectations(compte.GetAffectationsSet()),
      fAffectation(affectation)
{
    ReadNames();
    if (fCategories)
        fCategories->AddListener(this);
    if (fAffectations)
        fAffectations->AddListener(this);
}

QLMCompteBilanCroiseFilterAddOn::~QLMCompteBilanCroiseFilterAddOn() { StopListening(); }

void QLMCompteBilanCroiseFilterAddOn::ReadNames()
{
    QLMReadRecordName(fCategories, fCategorie, fCategorieName);
    QLMReadRecordName(fAffectations, fAffectation, fAffectationName);
}

void QLMCompteBilanCroiseFilterAddOn::AppendDescription(StringPtr text)
{
    if (fCategorie != 0)
        QLMAppendDescriptionPart(text, fCategorieName.View());
    if (fAffectation != 0)
        QLMAppendDescriptionPart(text, fAffectationName.View());
}

bool QLMCompteBilanCroiseFilterAddOn::AcceptsOperation(QLMCompte&, uint32_t, const Operation& op)
{
    return op.Get(Operation::categorie) == fCategorie && op.Get(Operation::affectation) == fAffectation;
}

bool QLMCompteBilanCroiseFilterAddOn::AcceptsSousOperation(QLMCompte&, uint32_t, const Operation&, uint32_t,
                                                           const SousOperation& sousOp)
{
    return sousOp.Get(SousOperation::categorie) == fCategorie &&
           sousOp.Get(SousOperation::affectation) == fAffectation;
}

void QLMCompteBilanCroiseFilterAddOn::ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t, void*)
{
    if (code == kCPResourceMessage && (broadcaster == fCategories || broadcaster == fAffectations))
        ReadNames();
}

QLMCompteBilanCroiseDetailFilter::QLMCompteBilanCroiseDetailFilter(QLMCompte& compte, bool splitTva, int16_t states,
                                                                   uint8_t sign, uint8_t basis, ResID categorie,
                                                                   ResID affectation, int16_t firstMonth,
                                                                   int16_t firstYear, int16_t lastMonth,
                                                                   int16_t lastYear, CPBroadcaster* application)
    : QLMCompteBilanCroiseFilterAddOn(compte, categorie, affectation),
      QLMCompteMonthsDetailFilter(compte, splitTva, true, states, sign, basis, firstMonth, firstYear, lastMonth,
                                  lastYear, application)
{
    SetKind(kCrossKind);
    SetAddOn(this);
}

QLMCompteBilanCroiseCategorieDetailFilter::QLMCompteBilanCroiseCategorieDetailFilter(
    QLMCompte& compte, bool splitTva, int16_t states, uint8_t sign, uint8_t basis, ResID categorie,
    int16_t firstMonth, int16_t firstYear, int16_t lastMonth, int16_t lastYear, CPBroadcaster* application)
    : QLMCompteCategorieFilterAddOn(compte, categorie),
      QLMCompteMonthsDetailFilter(compte, splitTva, true, states, sign, basis, firstMonth, firstYear, lastMonth,
                                  lastYear, application)
{
    SetKind(kCrossKind);
    SetAddOn(this);
}

QLMCompteBilanCroiseAffectationDetailFilter::QLMCompteBilanCroiseAffectationDetailFilter(
    QLMCompte& compte, bool splitTva, int16_t states, uint8_t sign, uint8_t basis, ResID affectation,
    int16_t firstMonth, int16_t firstYear, int16_t lastMonth, int16_t lastYear, CPBroadcaster* application)
    : QLMCompteAffectationFilterAddOn(compte, affectation),
      QLMCompteMonthsDetailFilter(compte, splitTva, true, states, sign, basis, firstMonth, firstYear, lastMonth,
                                  lastYear, application)
{
    SetKind(kCrossKind);
    SetAddOn(this);
}

QLMCompteBilanCroiseTotalDetailFilter::QLMCompteBilanCroiseTotalDetailFilter(
    QLMCompte& compte, bool splitTva, int16_t states, uint8_t sign, uint8_t basis, int16_t firstMonth,
    int16_t firstYear, int16_t lastMonth, int16_t lastYear, CPBroadcaster* application)
    : QLMCompteMonthsDetailFilter(compte, splitTva, true, states, sign, basis, firstMonth, firstYear, lastMonth,
                                  lastYear, application)
{
    SetKind(kCrossKind);
}

// ---------------------------------------------------------------------------
// Table

QLMDetailFilter* QLMCompteBilanCroiseTable::MakeFilter(const Request& r)
{
    QLMCompte& compte = fModule.GetCompte();
    switch (r.kind) {
    case CellKind::kPair:
        return new QLMCompteBilanCroiseDetailFilter(compte, r.splitTva, r.states, r.sign, r.basis, r.row, r.column,
                                                    r.firstMonth, r.firstYear, r.lastMonth, r.lastYear);
    case CellKind::kRow:
        return new QLMCompteBilanCroiseCategorieDetailFilter(compte, r.splitTva, r.states, r.sign, r.basis, r.row,
                                                             r.firstMonth, r.firstYear, r.lastMonth, r.lastYear);
    case CellKind::kColumn:
        return new QLMCompteBilanCroiseAffectationDetailFilter(compte, r.splitTva, r.states, r.sign, r.basis, r.column,
                                                               r.firstMonth, r.firstYear, r.lastMonth, r.lastYear);
    case CellKind::kAll: break;
    }
    return new QLMCompteBilanCroiseTotalDetailFilter(compte, r.splitTva, r.states, r.sign, r.basis, r.firstMonth,
                                                     r.firstYear, r.lastMonth, r.lastYear);
}

// ---------------------------------------------------------------------------
// Module

QLMCompteBilanCroise::QLMCompteBilanCroise(QLMCompte& compte, bool registered)
    : QLMCompteAnalyse(compte, kModuleId, registered), fCategories(compte.GetCategoriesSet()),
      fAffectations(compte.GetAffectationsSet()),
      fTotaux{std::make_unique<QLMCompteBilanCroiseTotaux>(compte), std::make_unique<QLMCompteBilanCroiseTotaux>(compte),
              std::make_unique<QLMCompteBilanCroiseTotaux>(compte)},
      fTable(*this), fTopLeft(&fTable), fColumns(&fTable, fAffectations, false), fRows(&fTable, fCategories, true)
{
    fTable.SetRowHeader(&fRows);
    fTable.SetColumnHeader(&fColumns);
    QLMReadAnalysePrefs(QLMReadCompteAnalysePrefs(compte, &QLMCompte::GetBilanCroisePrefs,
                                                  &InitQLMCompteBilanCroisePrefs,
                                                  &InitQLMCompteBilanCroisePrefsDefaults),
                        fSettings, fPeriod);
    QLMModule::SetCurrency(fSettings.devise);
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
    QLMCompteBilanCroisePrefs prefs =
        QLMReadCompteAnalysePrefs(GetCompte(), &QLMCompte::GetBilanCroisePrefs, &InitQLMCompteBilanCroisePrefs,
                                  &InitQLMCompteBilanCroisePrefsDefaults);
    QLMWriteAnalysePrefs(fSettings, fPeriod, prefs);
    return prefs;
}

void QLMCompteBilanCroise::StoreSettings() { GetCompte().SetBilanCroisePrefs(GetPrefs()); }

// Every source follows the choice, so that the earlier years compare with the period.
void QLMCompteBilanCroise::VatChoiceChanged()
{
    for (auto& totaux : fTotaux)
        totaux->SetAmountsIncludeTVA(fSettings.ttc);
}

void QLMCompteBilanCroise::PeriodChanged()
{
    QLMAnalyseSetCrossPeriods(fPeriod, *fTotaux[0], *fTotaux[1], *fTotaux[2]);
    UpdateTitle();
    fTable.ContentsChanged();
}

void QLMCompteBilanCroise::GetTitle(StringPtr out) const
{
    Str255 name;
    GetAppListString(360, GetTitleItem(), out);
    GetCompte().GetName(name);
    CPReplaceParam(out, '1', name);
    std::string text(CPPStringView(out));
    QLMAppendCrossPeriod(fPeriod, text);
    CPSetPString(out, text);
}

bool QLMCompteBilanCroise::GetTarget(Target& out) const
{
    // The selected category first, else the selected allocation.
    Target categories{fCategories, QLMCompteResourceKind::kCategorie, kCategoryTexts, true};
    Target affectations{fAffectations, QLMCompteResourceKind::kAffectation, kAllocationTexts, false};
    ResID id = 0;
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
    case kAnalyseCrossEditCommand: return QLMCompteAnalyse::GetCommandStatus(kAnalyseEditCommand, enabled, marked);
    case kAnalyseCrossRenameCommand: return QLMCompteAnalyse::GetCommandStatus(kAnalyseRenameCommand, enabled, marked);
    case kAnalyseCrossMergeCommand: return QLMCompteAnalyse::GetCommandStatus(kAnalyseMergeCommand, enabled, marked);
    case kAnalyseEditCommand:
    case kAnalyseRenameCommand:
    case kAnalyseMergeCommand:
    case kAnalyseSettingsCommand:
    case kAnalyseSortCommand: return QLMCompteModule::GetCommandStatus(command, enabled, marked);
    default:
        return QLMAnalyseCrossListStatus(command, enabled, marked) ||
               QLMCompteAnalyse::GetCommandStatus(command, enabled, marked);
    }
}

bool QLMCompteBilanCroise::DoCommand(CPCommandID command)
{
    switch (command) {
    case kAnalyseSummaryCommand: return true;
    case kAnalyseCrossEditCommand: return QLMCompteAnalyse::DoCommand(kAnalyseEditCommand);
    case kAnalyseCrossRenameCommand: return QLMCompteAnalyse::DoCommand(kAnalyseRenameCommand);
    case kAnalyseCrossMergeCommand: return QLMCompteAnalyse::DoCommand(kAnalyseMergeCommand);
    case kAnalyseCrossCategorySettingsCommand: OpenResourceSettings(); return true;
    case kAnalyseCrossAllocationSettingsCommand:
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
