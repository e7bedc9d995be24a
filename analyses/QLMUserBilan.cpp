/*
 * Presents the group's amounts by category and month, and lets the user open the operations behind
 * a cell or work on the categories themselves. QLMUserBilan holds the settings, period and
 * commands, while its table loads rows from the group's totals, listens to them to know when to
 * refresh, and turns an opened cell into a detail filter. Settings start from a record common to
 * the four kinds and go back to it through StoreSettings when the module is registered.
 * QLMUserSubBilan is itself the category set it displays, so that set has to be its first base,
 * built before QLMUserBilan receives the pointer.
 */
#include "analyses/QLMUserBilan.h"

#include "account/QLMCompteServices.h"
#include "account/QLMModuleTablePrint.h"
#include "analyses/QLMUserDetailFilter.h"
#include "core/CPAlerts.h"
#include "core/CPDate.h"
#include "core/CPStringLists.h"
#include "group/QLMUserModelObject.h"
#include "group/QLMUserPreferences.h"
#include "group/QLMUserRecordDialogs.h"
#include "group/QLMUserServices.h"
#include "group/QLMUserTotaux.h"
#include "records/CPRecordDates.h"
#include "ui/CPChooseItemDialog.h"
#include "ui/lists/CPListLayouts.h"
#include "ui/tables/CPTableView.h"

namespace {

constexpr int16_t kFirstBilanTitle = 18;
constexpr int16_t kCategoryTexts = 354;
constexpr uint8_t kHT = 0;
// Indexed by kind, like kKindCommands below, so both arrays must keep the order of the enum:
// result, expenses, receipts, savings.
constexpr OSType kElementCodes[4] = {CPFourCC("eBil"), CPFourCC("eBiD"), CPFourCC("eBiR"), CPFourCC("eBiE")};
// "Résultat par mois", "Suivi des dépenses", "Suivi des recettes par mois", "Suivi de l'épargne".
constexpr CPCommandID kKindCommands[4] = {2012, 2017, 2018, 2019};

// Only kinds 1 to 3 have their own pair of labels; the result and any kind out of range get
// default ones.
QLMUserSetLabels LabelsOf(uint8_t kind)
{
    switch (kind) {
    case QLMUserBilan::kExpenses: return {6, 7};
    case QLMUserBilan::kReceipts: return {8, 9};
    case QLMUserBilan::kSavings: return {10, 11};
    default: return {};
    }
}

// The kinds take consecutive slots from kBilan, so savings (3) lands on kBilan + 3. The
// constructor replaces a kind above 3 with 0 before calling this, which keeps the result within
// the four slots.
int BilanSlot(uint8_t kind) { return int(QLMUserModuleSlot::kBilan) + kind; }

} // namespace

// ---------------------------------------------------------------------------
// Table

QLMUserBilanTable::QLMUserBilanTable(QLMUserBilan& module)
    : QLMAnalyseTable(module), fBilan(module), fTotaux(module.GetGroup().GetTotaux())
{
    if (fTotaux)
        fTotaux->AddListener(this);
}

QLMUserBilanTable::~QLMUserBilanTable()
{
    // Pairs with the constructor: a listener left registered would leave the totals with a pointer
    // to a destroyed table.
    if (fTotaux)
        fTotaux->RemoveListener(this);
}

void QLMUserBilanTable::LoadRow(ResID id, uint16_t firstMonth, uint16_t firstYear, uint16_t lastMonth,
                                uint16_t lastYear, Slot& out)
{
    LoadCategorieRow(fTotaux, id, firstMonth, firstYear, lastMonth, lastYear, out);
}

DeviseCode QLMUserBilanTable::GetAmountsCurrency() const { return fBilan.GetGroup().GetMainDeviseCode(); }

// Allocates the filter that matches the opened cell, or returns null when there is nothing to
// open. A month cell uses only the first month and year of the request; the other cells pass the
// whole range.
QLMDetailFilter* QLMUserBilanTable::MakeFilter(const Request& r)
{
    QLMUserPreferences& group = fBilan.GetGroup();
    const uint8_t type = fBilan.GetAdmittedKind();
    switch (r.row) {
    case RowKind::kResource:
        if (r.month)
            return new QLMUserBilanCatMonthDetailFilter(group, true, r.states, r.sign, r.id, r.firstMonth, r.firstYear,
                                                        kHT);
        return new QLMUserBilanCatMonthsDetailFilter(group, true, r.states, r.sign, r.id, r.firstMonth, r.firstYear,
                                                     r.lastMonth, r.lastYear, kHT);
    case RowKind::kNone: return nullptr;
    case RowKind::kTotal:
    case RowKind::kCumul:
        // The months resolve through the first category: without one, nothing.
        if (!fBilan.GetCategorySet() || fBilan.GetCategorySet()->CountResources() == 0)
            return nullptr;
        // The kind comes before the dates here but after them in the range filter below. These are
        // all integers, so arguments put in the wrong order could still compile.
        if (r.month)
            return new QLMUserBilanCatsMonthDetailFilter(group, true, r.states, r.sign, type, r.firstMonth,
                                                         r.firstYear, kHT);
        return new QLMUserBilanCatsMonthsDetailFilter(group, true, r.states, r.sign, r.firstMonth, r.firstYear,
                                                      r.lastMonth, r.lastYear, type, kHT);
    }
    return nullptr;
}

bool QLMUserBilanTable::IsTotalsSource(CPBroadcaster* broadcaster) const
{
    return fTotaux && broadcaster == static_cast<CPBroadcaster*>(fTotaux);
}

// A changed category matters here because the rows are categories; the other two codes announce
// new amounts.
bool QLMUserBilanTable::RefreshesOn(int32_t totalsCode) const
{
    return totalsCode == kTotoRecomputed || totalsCode == kTotoCompteLoaded || totalsCode == kTotoCategorieChanged;
}

QLMUserBilanColumns::QLMUserBilanColumns(CPTable* table, QLMUserBilan& module) : QLMAnalyseColumns(table, module, 4)
{
}

// ---------------------------------------------------------------------------
// Module

QLMUserBilan::QLMUserBilan(QLMUserPreferences& group, uint8_t kind, CPResourceSet* categories, bool registered)
    : QLMUserAnalyse(group, kModuleKind, kModuleId, registered && kind <= kSavings,
                     QLMUserModuleSlot(BilanSlot(kind <= kSavings ? kind : uint8_t(0)))),
      fKind(kind), fCategories(categories), fTable(*this), fTopLeft(&fTable), fColumns(&fTable, *this),
      fRows(&fTable, categories)
{
    fTable.SetRowHeader(&fRows);
    fTable.SetColumnHeader(&fColumns);
    // The copy is kept before the settings are read from it, so GetPrefs can later start from the
    // record as it was found.
    fKept.Take(ReadSharedPrefs());
    QLMReadAnalysePrefs(fKept.Read(), fSettings, fPeriod);
    // The currency and the period can only be applied once QLMReadAnalysePrefs has filled the
    // settings.
    QLMModule::SetCurrency(fSettings.devise);
    PeriodChanged();
}

QLMUserBilan::~QLMUserBilan()
{
    // The other settings reached the record as they changed, which another
    // kind open meanwhile may have changed since: what is left is the period.
    if (IsRegistered())
        StoreSettings();
}

void QLMUserBilan::StoreSettings()
{
    fKept.WriteBack(GetGroup(), &QLMUserPreferences::GetBilanPrefs, &QLMUserPreferences::SetBilanPrefs, GetPrefs());
}

void QLMUserBilan::SettingsChanged()
{
    if (IsRegistered())
        StoreSettings();
}

// Defaults go in before the group is asked, so prefs already has a value in place for anything
// GetBilanPrefs does not fill in.
QLMCompteBilanPrefs QLMUserBilan::ReadSharedPrefs() const
{
    QLMCompteBilanPrefs prefs;
    InitQLMCompteBilanPrefs(prefs);
    InitQLMCompteBilanPrefsDefaults(prefs);
    GetGroup().GetBilanPrefs(prefs);
    return prefs;
}

// Lays the current settings and period over the kept copy, so fields that QLMWriteAnalysePrefs
// does not touch keep the values they were read with.
QLMCompteBilanPrefs QLMUserBilan::GetPrefs() const
{
    QLMCompteBilanPrefs prefs = fKept.Read();
    QLMWriteAnalysePrefs(fSettings, fPeriod, prefs);
    return prefs;
}

QLMUserTotaux* QLMUserBilan::GetTotaux() const { return GetGroup().GetTotaux(); }

// The four titles follow one another in the string list: expenses (1) use item 19 and savings (3)
// item 21.
int16_t QLMUserBilan::GetTitleItem() const { return int16_t(kFirstBilanTitle + GetAdmittedKind()); }

void QLMUserBilan::OpenBilanWindow(CPWindow* window)
{
    QLMUserModule::Open(window);
    if (!window)
        if (CPWindow* own = GetWindow()) {
            // Only a window the module got for itself is titled and placed here, and it is shown
            // last so that it appears already titled and in position. A window passed in is left
            // to its host.
            Str255 title;
            GetTitle(title);
            own->SetTitle(title);
            own->RestorePosition();
            own->Show();
        }
    ClassifyCategories();
    SetDisplayMode(fSettings.mode);
}

void QLMUserBilan::ClassifyCategories() { ClassifyCategories(RecordCurrentDate()); }

void QLMUserBilan::ClassifyCategories(CPDate today)
{
    // Without totals there are no sums to judge a category by, so the types stay as they are.
    if (QLMUserTotaux* totaux = GetTotaux(); totaux && fCategories)
        QLMClassifyCategories(*totaux, *fCategories, *fCategories, today);
}

// The constructor accepts a kind above 3 as an unregistered module and fKind keeps that value, so
// the range is tested before the four-entry array is read.
OSType QLMUserBilan::GetElementCode() const { return fKind <= kSavings ? kElementCodes[fKind] : 0; }

QLMUserAnalyse::Target QLMUserBilan::CategoriesTarget() const
{
    // The rows' set: the group's categories, or those of one kind.
    return Target{fCategories, QLMSharedList::kCategories, kCategoryTexts, true, GetGroup().GetCategoriesSet()};
}

bool QLMUserBilan::GetSelectedCategory(ResID& out) const { return GetSelectedResource(CategoriesTarget(), out); }

double QLMUserBilan::ReadObjective(ResID id) const
{
    // Objectives are looked up in the group's whole set, not in fCategories, and WriteObjective
    // uses the same set, so both address the same record whichever subset the rows show.
    return QLMReadObjective(GetGroup().GetCategoriesSet(), id, &InitCategorie, Categorie::objectif);
}

void QLMUserBilan::WriteObjective(ResID id, double objective)
{
    QLMWriteObjective(GetGroup().GetCategoriesSet(), id, &InitCategorie, Categorie::objectif, objective);
}

// The target is ignored because the rows hold categories and nothing else.
bool QLMUserBilan::ChooseResource(const Target&, ConstStringPtr title, int16_t& id) { return ChooseCategory(title, id); }

bool QLMUserBilan::ChooseCategory(ConstStringPtr title, int16_t& id)
{
    // The choice is limited to the rows' set: in a receipts balance only receipts can be picked
    // for regrouping.
    CPMenuResourceSetOf face(*fCategories);
    return CPChooseResourceSetDialog::ChooseResource(title, face, id, false, nullptr);
}

bool QLMUserBilan::GetCommandStatus(CPCommandID command, bool& enabled, bool& marked)
{
    if (GetFrameCommandStatus(command, enabled, marked))
        return true;
    // In an expenses balance (kind 1), 2017 comes out enabled and 2012, 2018 and 2019 disabled.
    for (uint8_t kind = 0; kind <= kSavings; ++kind)
        if (command == kKindCommands[kind]) {
            // Enabled here; the group and the application still answer.
            enabled = kind == fKind;
            marked = false;
            return false;
        }
    return GetRecordsCommandStatus(CategoriesTarget(), command, enabled) ||
           QLMUserAnalyse::GetCommandStatus(command, enabled, marked);
}

bool QLMUserBilan::DoCommand(CPCommandID command)
{
    // Record commands are tried first, in the same order as in GetCommandStatus, and the base
    // class sees only what they decline.
    return DoRecordsCommand(CategoriesTarget(), command) || QLMUserAnalyse::DoCommand(command);
}

// ---------------------------------------------------------------------------

QLMUserSubBilan::QLMUserSubBilan(QLMUserPreferences& group, uint8_t kind, bool registered)
    : QLMUserCategoriesKindSet(group.GetCategoriesSet(), kind >= kExpenses && kind <= kSavings ? kind : uint8_t(0),
                               LabelsOf(kind)),
      QLMUserBilan(group, kind, static_cast<CPResourceSet*>(this), registered)
{
}
