#include "analyses/QLMCompteBilanCroise.h"

#include "core/CPDate.h"
#include "core/CPStringLists.h"
#include "records/OperationRecords.h"
#include "storage/CPResourceSet.h"

namespace {

constexpr int16_t kCategoryTexts = 354;
constexpr int16_t kAllocationTexts = 355;
constexpr int16_t kCrossKind = 10;
enum : CPCommandID {
    kCrossViewCommand = 1120,
    kCrossEditCommand = 4600,
    kCrossRenameCommand = 4601,
    kCrossMergeCommand = 4602,
    kCrossCategorySettingsCommand = 4610,
    kCrossSortCategoriesCommand = 4611,
    kCrossAllocationSettingsCommand = 4612,
    kCrossSortAllocationsCommand = 4613,
};
constexpr int16_t kAllocationsPage = 5;

void ReadName(CPResourceSet* set, ResID id, CPPString& out)
{
    out.Clear();
    if (id != 0 && set && set->HasResource(id)) {
        Str255 name;
        set->GetResourceName(id, name);
        out = name;
    }
}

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
    ReadName(fCategories, fCategorie, fCategorieName);
    ReadName(fAffectations, fAffectation, fAffectationName);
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

QLMCompteBilanCroiseTable::QLMCompteBilanCroiseTable(QLMCompteBilanCroise& module)
    : QLMAnalyseCrossTable(module), fModule(module)
{
    for (int16_t back = 0; back <= 2; ++back)
        module.GetTotaux(back).AddListener(this);
}

void QLMCompteBilanCroiseTable::LoadRow(int16_t line, int16_t yearsBack, const CPArray_T<ResID>& keys,
                                        CPArray_T<QLM2ResTotalItem>& items, ExtMontantSet& total)
{
    const ResID categorie = GetRowHeader() ? GetRowHeader()->GetItemId(line) : ResID(0);
    fModule.GetTotaux(yearsBack).GetRowTotals(categorie, keys, items, total);
}

CPResourceSet* QLMCompteBilanCroiseTable::GetColumnSet() const { return fModule.GetAffectationsSet(); }

DeviseCode QLMCompteBilanCroiseTable::GetAmountsCurrency() const { return fModule.GetCompte().GetDevise(); }

QLMDetailFilter* QLMCompteBilanCroiseTable::CreateCellDetailFilter(int16_t line, int16_t column, int16_t k)
{
    const QLMAnalyseSettings& s = fModule.GetSettings();
    const int16_t states = QLMAnalyseStateMask(s.mode, k, s.prevu, s.engage, s.pointe);
    const uint8_t sign = QLMAnalyseSign(s.mode, k);
    const int32_t shift = -12 * QLMAnalyseYearsBack(s.mode, k);
    int16_t fm = 0, fy = 0, lm = 0, ly = 0;
    QLMAnalyseMonthAt(fModule.GetPeriod(), shift, fm, fy);
    QLMAnalyseMonthAt(fModule.GetPeriod(), shift + fModule.GetMonthCount() - 1, lm, ly);
    const bool splitTva = !s.ttc;
    const uint8_t basis = s.ttc ? 2 : 0;
    QLMCompte& compte = fModule.GetCompte();
    const int16_t rows = GetRowHeader()->CountItems(), columns = GetColumnHeader()->CountItems();
    if (line < 1 || column < 1 || line > rows + 1 || column > columns + 1)
        return nullptr;
    const ResID categorie = GetRowHeader()->GetItemId(line), affectation = GetColumnHeader()->GetItemId(column);
    if (line <= rows && column <= columns)
        return new QLMCompteBilanCroiseDetailFilter(compte, splitTva, states, sign, basis, categorie, affectation,
                                                    fm, fy, lm, ly);
    if (line <= rows)
        return new QLMCompteBilanCroiseCategorieDetailFilter(compte, splitTva, states, sign, basis, categorie, fm,
                                                             fy, lm, ly);
    if (column <= columns)
        return new QLMCompteBilanCroiseAffectationDetailFilter(compte, splitTva, states, sign, basis, affectation,
                                                               fm, fy, lm, ly);
    return new QLMCompteBilanCroiseTotalDetailFilter(compte, splitTva, states, sign, basis, fm, fy, lm, ly);
}

CPCellViewer* QLMCompteBilanCroiseTable::GetCellViewer(int16_t line, int16_t column, int16_t k, bool)
{
    return CreateCellDetailFilter(line, column, k);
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
    uint16_t fm = 0, fy = 0, lm = 0, ly = 0;
    fPeriod.GetStartMonth(fm, fy);
    fPeriod.GetEndMonth(lm, ly);
    for (uint16_t back = 0; back <= 2; ++back)
        fTotaux[back]->SetPeriod(fm, uint16_t(fy - back), lm, uint16_t(ly - back));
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
    case kCrossEditCommand: return QLMCompteAnalyse::GetCommandStatus(kAnalyseEditCommand, enabled, marked);
    case kCrossRenameCommand: return QLMCompteAnalyse::GetCommandStatus(kAnalyseRenameCommand, enabled, marked);
    case kCrossMergeCommand: return QLMCompteAnalyse::GetCommandStatus(kAnalyseMergeCommand, enabled, marked);
    case kCrossCategorySettingsCommand:
    case kCrossSortCategoriesCommand:
    case kCrossAllocationSettingsCommand:
    case kCrossSortAllocationsCommand: enabled = true, marked = false; return true;
    case kAnalyseEditCommand:
    case kAnalyseRenameCommand:
    case kAnalyseMergeCommand:
    case kAnalyseSettingsCommand:
    case kAnalyseSortCommand: return QLMCompteModule::GetCommandStatus(command, enabled, marked);
    default: return QLMCompteAnalyse::GetCommandStatus(command, enabled, marked);
    }
}

bool QLMCompteBilanCroise::DoCommand(CPCommandID command)
{
    switch (command) {
    case kAnalyseSummaryCommand: return true;
    case kCrossEditCommand: return QLMCompteAnalyse::DoCommand(kAnalyseEditCommand);
    case kCrossRenameCommand: return QLMCompteAnalyse::DoCommand(kAnalyseRenameCommand);
    case kCrossMergeCommand: return QLMCompteAnalyse::DoCommand(kAnalyseMergeCommand);
    case kCrossCategorySettingsCommand: OpenResourceSettings(); return true;
    case kCrossAllocationSettingsCommand:
        GetCompte().SetPrefsTab(kAllocationsPage);
        GetCompte().ShowPreferences();
        return true;
    case kCrossSortCategoriesCommand:
        if (fCategories)
            fCategories->SortIndex();
        return true;
    case kCrossSortAllocationsCommand:
        if (fAffectations)
            fAffectations->SortIndex();
        return true;
    case kAnalyseEditCommand:
    case kAnalyseRenameCommand:
    case kAnalyseMergeCommand:
    case kAnalyseSettingsCommand:
    case kAnalyseSortCommand: return QLMCompteModule::DoCommand(command);
    default: return QLMCompteAnalyse::DoCommand(command);
    }
}
