/*
 * Shows a group's amounts by allocation and month, and turns a cell into the filter for the
 * operations behind it. At construction the module reads the group's record into its settings and
 * passes the VAT choice to its own totals. The table fills its rows from those totals and listens
 * to them to know when to refresh. Commands on the allocations go through one Target handed to the
 * base class, and a registered module writes its settings back on destruction.
 */
#include "analyses/QLMUserAffectations.h"

#include "analyses/QLMUserRecordDetailFilters.h"
#include "group/QLMUserPreferences.h"
#include "records/CategorieRecords.h"

namespace {

constexpr int16_t kAffectationTexts = 355;
constexpr uint8_t kVatLines = 0;

} // namespace

// ---------------------------------------------------------------------------
// Table

QLMUserAffectationsTable::QLMUserAffectationsTable(QLMUserAffectations& module)
    : QLMAnalyseTable(module), fModule(module)
{
    // Runs while the module is still being constructed, and works because fTotaux is declared
    // before fTable and so already exists.
    module.GetTotaux().AddListener(this);
}

QLMUserAffectationsTable::~QLMUserAffectationsTable() = default;

void QLMUserAffectationsTable::LoadRow(ResID id, uint16_t firstMonth, uint16_t firstYear, uint16_t lastMonth,
                                       uint16_t lastYear, Slot& out)
{
    // Operations without allocation count in no row.
    if (id == 0)
        return;
    CPArray_T<QLMResTimeTotalItem> items;
    // One call gives both the monthly items and the row's total. The amounts are then appended to
    // out.months in item order, so anything already there stays in front.
    fModule.GetTotaux().GetTotalsByMonth(id, firstMonth, firstYear, lastMonth, lastYear, items, out.total);
    for (uint32_t i = 1; i <= items.GetCount(); ++i) {
        QLMResTimeTotalItem item;
        items.GetItem(i, item);
        out.months.push_back(item.Get(QLMResTimeTotalItem::montant));
    }
}

DeviseCode QLMUserAffectationsTable::GetAmountsCurrency() const { return fModule.GetGroup().GetMainDeviseCode(); }

QLMDetailFilter* QLMUserAffectationsTable::MakeFilter(const Request& r)
{
    QLMUserPreferences& group = fModule.GetGroup();
    // The filters take the opposite of the display flag: a table shown with VAT passes false.
    const bool withoutVat = !fModule.GetDisplayTTC();
    switch (r.row) {
    case RowKind::kResource:
        if (r.month)
            return new QLMUserAffectationsAffectationMonthDetailFilter(group, withoutVat, r.states, r.sign, kVatLines,
                                                                       r.id, r.firstMonth, r.firstYear);
        return new QLMUserAffectationsAffectationMonthsDetailFilter(group, withoutVat, r.states, r.sign, kVatLines,
                                                                    r.id, r.firstMonth, r.firstYear, r.lastMonth,
                                                                    r.lastYear);
    case RowKind::kNone: return nullptr;
    case RowKind::kTotal:
    case RowKind::kCumul:
        // The months resolve through the first allocation: without one, nothing.
        if (!fModule.GetAffectationsSet() || fModule.GetAffectationsSet()->CountResources() == 0)
            return nullptr;
        // A single month is described by the first month and year alone; a span also passes the
        // last ones.
        if (r.month)
            return new QLMUserAffectationsMonthDetailFilter(group, withoutVat, r.states, r.sign, kVatLines, false,
                                                            r.firstMonth, r.firstYear);
        return new QLMUserAffectationsMonthsDetailFilter(group, withoutVat, r.states, r.sign, kVatLines, false,
                                                         r.firstMonth, r.firstYear, r.lastMonth, r.lastYear);
    }
    return nullptr;
}

bool QLMUserAffectationsTable::IsTotalsSource(CPBroadcaster* broadcaster) const
{
    return broadcaster == static_cast<CPBroadcaster*>(&fModule.GetTotaux());
}

bool QLMUserAffectationsTable::RefreshesOn(int32_t totalsCode) const
{
    return totalsCode == kTotoRecomputed || totalsCode == kTotoCompteWalked || totalsCode == kTotoItemChanged;
}

QLMUserAffectationsColumns::QLMUserAffectationsColumns(CPTable* table, QLMUserAffectations& module)
    : QLMAnalyseColumns(table, module, 4)
{
}

// ---------------------------------------------------------------------------
// Module

QLMUserAffectations::QLMUserAffectations(QLMUserPreferences& group, bool registered)
    : QLMUserAnalyse(group, kModuleKind, kModuleId, registered, QLMUserModuleSlot::kAffectations),
      fAffectations(group.GetAffectationsSet()), fTotaux(group), fTable(*this), fTopLeft(&fTable),
      fColumns(&fTable, *this), fRows(&fTable, fAffectations)
{
    fTable.SetRowHeader(&fRows);
    fTable.SetColumnHeader(&fColumns);
    QLMCompteAffectationsPrefs prefs;
    // The record gets its initial values and defaults before the group's read, so a field that the
    // read leaves alone still holds its default.
    InitQLMCompteAffectationsPrefs(prefs);
    InitQLMCompteAffectationsPrefsDefaults(prefs);
    group.GetAffectationsPrefs(prefs);
    // Kept whole before the settings are split out, because GetPrefs later lays the current
    // settings over this copy.
    fKept.Take(prefs);
    QLMReadAnalysePrefs(prefs, fSettings, fPeriod);
    // Naming QLMModule bypasses the override in QLMUserAnalyse, which would reach GetCurrencyMenu,
    // still pure virtual while this constructor runs.
    QLMModule::SetCurrency(fSettings.devise);
    fTotaux.SetAmountsIncludeTVA(fSettings.ttc);
    PeriodChanged();
}

QLMUserAffectations::~QLMUserAffectations()
{
    // The write has to happen at this level: by the time the base destructor runs, fKept is
    // destroyed and StoreSettings is pure virtual again.
    if (IsRegistered())
        StoreSettings();
}

void QLMUserAffectations::StoreSettings()
{
    fKept.WriteBack(GetGroup(), &QLMUserPreferences::GetAffectationsPrefs, &QLMUserPreferences::SetAffectationsPrefs,
                    GetPrefs());
}

QLMCompteAffectationsPrefs QLMUserAffectations::GetPrefs() const
{
    // Starts from the kept record, so whatever the settings and period do not overwrite goes back
    // as it was read.
    QLMCompteAffectationsPrefs prefs = fKept.Read();
    QLMWriteAnalysePrefs(fSettings, fPeriod, prefs);
    return prefs;
}

QLMUserAnalyse::Target QLMUserAffectations::AffectationsTarget() const
{
    // target.records stays null, so Records() yields fAffectations and the selection, deletion and
    // regrouping all work on the same set.
    Target target;
    target.set = fAffectations;
    target.kind = QLMSharedList::kAffectations;
    target.texts = kAffectationTexts;
    target.rows = true;
    return target;
}

bool QLMUserAffectations::GetSelectedAffectation(ResID& out) const
{
    return GetSelectedResource(AffectationsTarget(), out);
}

double QLMUserAffectations::ReadObjective(ResID id) const
{
    return QLMReadObjective(fAffectations, id, &InitAffectation, Affectation::objectif);
}

void QLMUserAffectations::WriteObjective(ResID id, double objective)
{
    QLMWriteObjective(fAffectations, id, &InitAffectation, Affectation::objectif, objective);
}

bool QLMUserAffectations::GetCommandStatus(CPCommandID command, bool& enabled, bool& marked)
{
    // A record command is settled by the first call, even when it ends up disabled, and leaves
    // marked untouched. The base class is asked only about the other commands.
    return GetRecordsCommandStatus(AffectationsTarget(), command, enabled) ||
           QLMUserAnalyse::GetCommandStatus(command, enabled, marked);
}

bool QLMUserAffectations::DoCommand(CPCommandID command)
{
    return DoRecordsCommand(AffectationsTarget(), command) || QLMUserAnalyse::DoCommand(command);
}
