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
constexpr uint8_t kCrossModuleKind = 24;
constexpr int16_t kCrossKind = 26;

} // namespace

// ---------------------------------------------------------------------------
// Filters

QLMUserBilanCroiseFilterAddOn::QLMUserBilanCroiseFilterAddOn(QLMUserPreferences& group, ResID categorie,
                                                             ResID affectation)
    : fGroup(group), fCategories(group.GetCategoriesSet()), fCategorie(categorie),
      fAffectations(group.GetAffectationsSet()), fAffectation(affectation)
{
    QLMReadRecordName(fCategories, fCategorie, fCategorieName);
    QLMReadRecordName(fAffectations, fAffectation, fAffectationName);
    if (fCategories)
        fCategories->AddListener(this);
    if (fAffectations)
        fAffectations->AddListener(this);
}

QLMUserBilanCroiseFilterAddOn::~QLMUserBilanCroiseFilterAddOn() { StopListening(); }

void QLMUserBilanCroiseFilterAddOn::AppendDescription(StringPtr text)
{
    if (fCategorie != 0)
        QLMAppendDescriptionPart(text, fCategorieName.View());
    if (fAffectation != 0)
        QLMAppendDescriptionPart(text, fAffectationName.View());
}

bool QLMUserBilanCroiseFilterAddOn::Accepts(QLMCompte& compte, ResID categorie, ResID affectation) const
{
    return QLMIsRecordNamed(compte.GetCategoriesSet(), categorie, fCategorie, fCategorieName) &&
           QLMIsRecordNamed(compte.GetAffectationsSet(), affectation, fAffectation, fAffectationName);
}

bool QLMUserBilanCroiseFilterAddOn::AcceptsOperation(QLMCompte& compte, uint32_t, const Operation& op)
{
    return Accepts(compte, op.Get(Operation::categorie), op.Get(Operation::affectation));
}

bool QLMUserBilanCroiseFilterAddOn::AcceptsSousOperation(QLMCompte& compte, uint32_t, const Operation&, uint32_t,
                                                         const SousOperation& sousOp)
{
    return Accepts(compte, sousOp.Get(SousOperation::categorie), sousOp.Get(SousOperation::affectation));
}

void QLMUserBilanCroiseFilterAddOn::ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t, void*)
{
    if (code != kCPResourceMessage)
        return;
    if (fCategorie != 0 && fCategories && broadcaster == static_cast<CPBroadcaster*>(fCategories))
        QLMReadRecordName(fCategories, fCategorie, fCategorieName);
    if (fAffectation != 0 && fAffectations && broadcaster == static_cast<CPBroadcaster*>(fAffectations))
        QLMReadRecordName(fAffectations, fAffectation, fAffectationName);
}

QLMUserBilanCroiseDetailFilter::QLMUserBilanCroiseDetailFilter(QLMUserPreferences& group, ResID categorie,
                                                               ResID affectation, bool splitTva, int16_t states,
                                                               uint8_t sign, uint8_t basis, int16_t firstMonth,
                                                               int16_t firstYear, int16_t lastMonth, int16_t lastYear,
                                                               CPBroadcaster* application)
    : QLMUserBilanCroiseFilterAddOn(group, categorie, affectation),
      QLMUserMonthsDetailFilter(group, kCrossModuleKind, splitTva, true, states, sign, firstMonth, firstYear,
                                lastMonth, lastYear, basis, application)
{
    SetKind(kCrossKind);
    SetAddOn(this);
}

QLMUserBilanCroiseCategorieDetailFilter::QLMUserBilanCroiseCategorieDetailFilter(
    QLMUserPreferences& group, ResID categorie, bool splitTva, int16_t states, uint8_t sign, uint8_t basis,
    int16_t firstMonth, int16_t firstYear, int16_t lastMonth, int16_t lastYear, CPBroadcaster* application)
    : QLMUserCategorieFilterAddOn(group, categorie),
      QLMUserMonthsDetailFilter(group, kCrossModuleKind, splitTva, true, states, sign, firstMonth, firstYear,
                                lastMonth, lastYear, basis, application)
{
    SetKind(kCrossKind);
    SetAddOn(this);
}

QLMUserBilanCroiseAffectationDetailFilter::QLMUserBilanCroiseAffectationDetailFilter(
    QLMUserPreferences& group, ResID affectation, bool splitTva, int16_t states, uint8_t sign, uint8_t basis,
    int16_t firstMonth, int16_t firstYear, int16_t lastMonth, int16_t lastYear, CPBroadcaster* application)
    : QLMUserAffectationFilterAddOn(group, affectation),
      QLMUserMonthsDetailFilter(group, kCrossModuleKind, splitTva, true, states, sign, firstMonth, firstYear,
                                lastMonth, lastYear, basis, application)
{
    SetKind(kCrossKind);
    SetAddOn(this);
}

QLMUserBilanCroiseTotalDetailFilter::QLMUserBilanCroiseTotalDetailFilter(QLMUserPreferences& group, bool splitTva,
                                                                         int16_t states, uint8_t sign, uint8_t basis,
                                                                         int16_t firstMonth, int16_t firstYear,
                                                                         int16_t lastMonth, int16_t lastYear,
                                                                         CPBroadcaster* application)
    : QLMUserMonthsDetailFilter(group, kCrossModuleKind, splitTva, true, states, sign, firstMonth, firstYear,
                                lastMonth, lastYear, basis, application)
{
    SetKind(kCrossKind);
}

// ---------------------------------------------------------------------------
// Table

QLMDetailFilter* QLMUserBilanCroiseTable::MakeFilter(const Request& r)
{
    QLMUserPreferences& group = fModule.GetGroup();
    switch (r.kind) {
    case CellKind::kPair:
        return new QLMUserBilanCroiseDetailFilter(group, r.row, r.column, r.splitTva, r.states, r.sign, r.basis,
                                                  r.firstMonth, r.firstYear, r.lastMonth, r.lastYear);
    case CellKind::kRow:
        return new QLMUserBilanCroiseCategorieDetailFilter(group, r.row, r.splitTva, r.states, r.sign, r.basis,
                                                           r.firstMonth, r.firstYear, r.lastMonth, r.lastYear);
    case CellKind::kColumn:
        return new QLMUserBilanCroiseAffectationDetailFilter(group, r.column, r.splitTva, r.states, r.sign, r.basis,
                                                             r.firstMonth, r.firstYear, r.lastMonth, r.lastYear);
    case CellKind::kAll: break;
    }
    return new QLMUserBilanCroiseTotalDetailFilter(group, r.splitTva, r.states, r.sign, r.basis, r.firstMonth,
                                                   r.firstYear, r.lastMonth, r.lastYear);
}

// ---------------------------------------------------------------------------
// Module

QLMUserBilanCroise::QLMUserBilanCroise(QLMUserPreferences& group, bool registered)
    : QLMUserAnalyse(group, kModuleKind, kModuleId, registered, QLMUserModuleSlot::kBilanCroise),
      fCategories(group.GetCategoriesSet()), fAffectations(group.GetAffectationsSet()),
      fTotaux{std::make_unique<QLMUserBilanCroiseTotaux>(group), std::make_unique<QLMUserBilanCroiseTotaux>(group),
              std::make_unique<QLMUserBilanCroiseTotaux>(group)},
      fTable(*this), fTopLeft(&fTable), fColumns(&fTable, fAffectations), fRows(&fTable, fCategories)
{
    fTable.SetRowHeader(&fRows);
    fTable.SetColumnHeader(&fColumns);
    QLMCompteBilanCroisePrefs prefs;
    InitQLMCompteBilanCroisePrefs(prefs);
    InitQLMCompteBilanCroisePrefsDefaults(prefs);
    group.GetBilanCroisePrefs(prefs);
    QLMReadAnalysePrefs(prefs, fSettings, fPeriod);
    // No objective columns here.
    fSettings.summary = false;
    QLMModule::SetCurrency(fSettings.devise);
    VatChoiceChanged();
    PeriodChanged();
}

QLMUserBilanCroise::~QLMUserBilanCroise()
{
    if (IsRegistered())
        StoreSettings();
}

DeviseCode QLMUserBilanCroise::GetTotalsCurrency() const { return GetGroup().GetMainDeviseCode(); }

QLMCompteBilanCroisePrefs QLMUserBilanCroise::GetPrefs() const
{
    QLMCompteBilanCroisePrefs prefs;
    InitQLMCompteBilanCroisePrefs(prefs);
    InitQLMCompteBilanCroisePrefsDefaults(prefs);
    GetGroup().GetBilanCroisePrefs(prefs);
    const uint8_t objectifs = prefs.Get(QLMCompteBilanCroisePrefs::showObjectifs);
    QLMWriteAnalysePrefs(fSettings, fPeriod, prefs);
    prefs.Set(QLMCompteBilanCroisePrefs::showObjectifs, objectifs);
    return prefs;
}

void QLMUserBilanCroise::StoreSettings() { GetGroup().SetBilanCroisePrefs(GetPrefs()); }

void QLMUserBilanCroise::VatChoiceChanged()
{
    for (auto& totaux : fTotaux)
        totaux->SetAmountsIncludeTVA(fSettings.ttc);
}

void QLMUserBilanCroise::PeriodChanged()
{
    QLMAnalyseSetCrossPeriods(fPeriod, *fTotaux[0], *fTotaux[1], *fTotaux[2]);
    UpdateTitle();
    fTable.ContentsChanged();
}

void QLMUserBilanCroise::GetTitle(StringPtr out) const
{
    QLMUserAnalyse::GetTitle(out);
    std::string text(CPPStringView(out));
    QLMAppendCrossPeriod(fPeriod, text);
    CPSetPString(out, text);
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
        return true;
    case kAnalyseCrossCategorySettingsCommand: ShowCategoriesPrefs(); return true;
    case kAnalyseCrossAllocationSettingsCommand: ShowAffectationsPrefs(); return true;
    default:
        return QLMAnalyseCrossSort(command, fCategories, fAffectations) || QLMUserAnalyse::DoCommand(command);
    }
}
