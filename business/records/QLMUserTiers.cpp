/*
 * Shows the third parties of one type by month from the group's shared totals. The module loads
 * its settings, passes the VAT choice to the totals and makes sure they cover third parties, and
 * only then attaches the table's headers. The table fills its rows from those totals, turns a cell
 * into a filter on the operations behind it, and decides which totals messages call for a refresh.
 * Commands on the records go through a single target description. A persistent module stores its
 * settings when destroyed.
 */
#include "business/records/QLMUserTiers.h"

#include "account/QLMTotauxItems.h"
#include "business/records/QLMUserTiersDetailFilters.h"
#include "group/QLMUserPreferences.h"
#include "group/QLMUserTotaux.h"
#include "records/UserTiersRecords.h"

namespace {

constexpr int16_t kTiersTableTexts = 611;

// By type 1 to 5: the title of list 360 and the element code.
constexpr int16_t kTiersTableTitles[] = {27, 29, 33, 37, 35};
// Type 3 has no element code: its 0 is also what GetElementCode gives for a type out of range.
constexpr OSType kTiersTableCodes[] = {CPFourCC("eTiC"), CPFourCC("eTiF"), 0, CPFourCC("eTiO"), CPFourCC("eTiA")};

} // namespace

// ---------------------------------------------------------------------------
// Table

QLMUserTiersTable::QLMUserTiersTable(QLMUserTiers& module)
    : QLMAnalyseTable(module), fModule(module), fTotaux(module.GetGroup().GetTotaux())
{
    // Without totals the table has nothing to listen to, and LoadRow leaves its rows as they came.
    if (fTotaux)
        fTotaux->AddListener(this);
}

QLMUserTiersTable::~QLMUserTiersTable() = default;

// A single call yields both the row's total, written straight into out.total, and the monthly
// items, whose amounts are appended to out.months in the order received. Items are numbered from
// 1.
void QLMUserTiersTable::LoadRow(ResID id, uint16_t firstMonth, uint16_t firstYear, uint16_t lastMonth,
                                uint16_t lastYear, Slot& out)
{
    // Operations without third party count in no row.
    if (!fTotaux || id == 0)
        return;
    CPArray_T<TiersTotalItem> items;
    fTotaux->GetTiersTotalsByMonth(id, firstMonth, firstYear, lastMonth, lastYear, items, out.total);
    for (uint32_t i = 1; i <= items.GetCount(); ++i) {
        TiersTotalItem item;
        items.GetItem(i, item);
        out.months.push_back(item.Get(TiersTotalItem::montant));
    }
}

DeviseCode QLMUserTiersTable::GetAmountsCurrency() const { return fModule.GetGroup().GetMainDeviseCode(); }

// The row kind chooses between one third party, by its id, and all those of the module's type;
// r.month chooses between a single month, where only the first month and year are used, and the
// whole span. Total and Cumul rows open the same list. Each call allocates a new filter, and a row
// of kind kNone gives null.
QLMDetailFilter* QLMUserTiersTable::MakeFilter(const Request& r)
{
    QLMUserPreferences& group = fModule.GetGroup();
    // With VAT the whole amounts are listed; without, the VAT is split off.
    const bool ttc = fModule.GetDisplayTTC();
    const bool splitTva = !ttc;
    const uint8_t basis = ttc ? kDetailTTC : kDetailHT;
    switch (r.row) {
    case RowKind::kResource:
        if (r.month)
            return new QLMUserTiersTiersMonthDetailFilter(group, splitTva, r.states, r.sign, basis, r.id, r.firstMonth,
                                                          r.firstYear);
        return new QLMUserTiersTiersMonthsDetailFilter(group, splitTva, r.states, r.sign, basis, r.id, r.firstMonth,
                                                       r.firstYear, r.lastMonth, r.lastYear);
    case RowKind::kNone: return nullptr;
    case RowKind::kTotal:
    case RowKind::kCumul:
        if (r.month)
            return new QLMUserTiersAllTiersMonthDetailFilter(group, splitTva, r.states, r.sign, basis,
                                                             fModule.GetType(), r.firstMonth, r.firstYear);
        return new QLMUserTiersAllTiersMonthsDetailFilter(group, splitTva, r.states, r.sign, basis, r.firstMonth,
                                                          r.firstYear, r.lastMonth, r.lastYear, fModule.GetType());
    }
    return nullptr;
}

bool QLMUserTiersTable::IsTotalsSource(CPBroadcaster* broadcaster) const
{
    // The null test matters: without totals, a null broadcaster would otherwise compare equal and
    // pass for the source.
    return fTotaux && broadcaster == static_cast<CPBroadcaster*>(fTotaux);
}

bool QLMUserTiersTable::RefreshesOn(int32_t totalsCode) const
{
    // Within a recompute an account's load leaves the totals partial; its end fills the table once.
    if (totalsCode == kTotoCompteLoaded && fTotaux && fTotaux->IsRecomputing())
        return false;
    // Outside a recompute, the load of one account refreshes the table at once, as does a change
    // of third parties.
    return totalsCode == kTotoRecomputed || totalsCode == kTotoCompteLoaded || totalsCode == kTotoTiersChanged;
}

QLMUserTiersColumns::QLMUserTiersColumns(CPTable* table, QLMUserTiers& module) : QLMAnalyseColumns(table, module, 4)
{
}

// ---------------------------------------------------------------------------
// Module

QLMUserTiers::QLMUserTiers(QLMUserPreferences& group, uint8_t type, CPResourceSet* set, bool persistent)
    : QLMUserAnalyse(group, kModuleKind, kModuleId, false, QLMUserModuleSlot::kRudavar), fType(type),
      fPersistent(persistent), fSet(set), fTable(*this), fTopLeft(&fTable), fColumns(&fTable, *this),
      fRows(&fTable, set)
{
    // The defaults go in before the group's settings are read; the other way round they would
    // overwrite what was read.
    QLMUserTiersPrefs prefs;
    InitQLMUserTiersPrefs(prefs);
    InitQLMUserTiersPrefsDefaults(prefs);
    group.GetTiersPrefs(prefs);
    // The record is kept as read, so that GetPrefs can later lay the current settings and period
    // over it.
    fKept.Take(prefs);
    QLMReadAnalysePrefs(prefs, fSettings, fPeriod);
    // The totals take the VAT choice and are gathered before the table has its
    // headers: gathered from its first row read, they filled the whole table
    // again from within its first fill, and the window's opening gathered them
    // again for the choice.
    VatChoiceChanged();
    if (QLMUserTotaux* totaux = group.GetTotaux(); totaux && !totaux->IsKindEnabled(kTotauxTiers))
        totaux->EnableTiers();
    fTable.SetRowHeader(&fRows);
    fTable.SetColumnHeader(&fColumns);
    QLMModule::SetCurrency(fSettings.devise);
    PeriodChanged();
}

QLMUserTiers::~QLMUserTiers()
{
    // Stored here, while the settings, the period and the kept record still exist; they are gone
    // once the base destructors have run.
    if (fPersistent)
        StoreSettings();
}

void QLMUserTiers::StoreSettings()
{
    // The kept record goes back through the group's own getter and setter, together with the
    // current state from GetPrefs.
    fKept.WriteBack(GetGroup(), &QLMUserPreferences::GetTiersPrefs, &QLMUserPreferences::SetTiersPrefs, GetPrefs());
}

QLMUserTiersPrefs QLMUserTiers::GetPrefs() const
{
    QLMUserTiersPrefs prefs = fKept.Read();
    QLMWriteAnalysePrefs(fSettings, fPeriod, prefs);
    return prefs;
}

void QLMUserTiers::VatChoiceChanged()
{
    // The choice is set on the group's totals, not on this table, so it reaches whatever else
    // reads them.
    if (QLMUserTotaux* totaux = GetGroup().GetTotaux())
        totaux->SetTiersAmountsIncludeTVA(fSettings.ttc);
}

int16_t QLMUserTiers::GetTitleItem() const
{
    // A type outside 1 to 5 falls back on the title of type 1, whereas the element code falls back
    // on 0.
    return fType >= 1 && fType <= 5 ? kTiersTableTitles[fType - 1] : kTiersTableTitles[0];
}

OSType QLMUserTiers::GetElementCode() const { return fType >= 1 && fType <= 5 ? kTiersTableCodes[fType - 1] : 0; }

// Selection, command status and command execution all take their target from here, so they act on
// the same set and rows.
QLMUserAnalyse::Target QLMUserTiers::TiersTarget() const
{
    Target target;
    target.set = fSet;
    target.kind = QLMSharedList::kTiers;
    target.texts = kTiersTableTexts;
    target.rows = true;
    return target;
}

bool QLMUserTiers::GetSelectedTiers(ResID& out) const { return GetSelectedResource(TiersTarget(), out); }

void QLMUserTiers::SortTiers()
{
    // The set may be null, in which case there is nothing to sort.
    if (fSet)
        fSet->SortIndex();
}

double QLMUserTiers::ReadObjective(ResID id) const
{
    // Reading and writing must name the same field and initialiser, or an objective typed in the
    // table would not be the one shown.
    return QLMReadObjective(fSet, id, &InitUserTiers, UserTiers::objectif);
}

void QLMUserTiers::WriteObjective(ResID id, double objective)
{
    QLMWriteObjective(fSet, id, &InitUserTiers, UserTiers::objectif, objective);
}

bool QLMUserTiers::GetCommandStatus(CPCommandID command, bool& enabled, bool& marked)
{
    // The record commands are tried first and the base is asked only when they decline. When they
    // answer, marked is left untouched, since it is not passed to them.
    return GetRecordsCommandStatus(TiersTarget(), command, enabled) ||
           QLMUserAnalyse::GetCommandStatus(command, enabled, marked);
}

bool QLMUserTiers::DoCommand(CPCommandID command)
{
    // Same order as in GetCommandStatus, so the part that reports on a command is also the first
    // offered it.
    return DoRecordsCommand(TiersTarget(), command) || QLMUserAnalyse::DoCommand(command);
}

// The subset is the first base, so it is built before its address is handed to QLMUserTiers and
// outlives it on destruction. Swapping the bases in the class declaration would break both.
QLMUserSubTiers::QLMUserSubTiers(QLMUserPreferences& group, uint8_t type, bool persistent)
    : QLMUserTiersSubSet(group.GetTiersSet(), type), QLMUserTiers(group, type, &subSet, persistent)
{
}
