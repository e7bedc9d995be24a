/*
 * Fills an account's table of allocations by month from a totalizer that the module owns and the
 * table listens to. The module reads its settings and period from the account's record, applies
 * the VAT choice to the totalizer, and writes the settings back when a registered instance is
 * destroyed. The table turns each row request into monthly amounts and a total, and each cell
 * request into a detail filter with the same VAT choice. Commands, titles and record editing come
 * from the base class, which learns through GetTarget which set to act on.
 */
#include "analyses/QLMCompteAffectations.h"

#include "analyses/QLMCompteDetailFilter.h"
#include "records/Categorie.h"
#include "storage/CPResourceSet.h"

namespace {

constexpr int16_t kAllocationTexts = 355;
constexpr CPCommandID kViewCommand = 1119;

} // namespace

QLMCompteAffectationsTotaux::QLMCompteAffectationsTotaux(QLMCompte& compte)
    : QLMCompteOperationTotalizer_T<QLMCompteAffectationsTotalizer>(compte)
{
    // The set is bound before the computation, so the first totals are already made with the
    // account's allocations in place.
    SetResourceSet(compte.GetAffectationsSet());
    ClearAndRecompute();
}

// ---------------------------------------------------------------------------
// Table

QLMCompteAffectationsTable::QLMCompteAffectationsTable(QLMCompteAffectations& module)
    : QLMCompteAnalyseTable(module), fAffectations(module)
{
    // The totalizer must already exist here, so the module has to declare fTotaux before fTable.
    module.GetTotaux().AddListener(this);
}

void QLMCompteAffectationsTable::LoadRow(ResID id, uint16_t firstMonth, uint16_t firstYear, uint16_t lastMonth,
                                         uint16_t lastYear, Slot& out)
{
    CPArray_T<QLMResTimeTotalItem> items;
    // One call gives both the monthly items and the row's total; the loop only copies the amounts
    // out, in the order received. The array counts from 1.
    fAffectations.GetTotaux().GetTotalsByMonth(id, firstMonth, firstYear, lastMonth, lastYear, items, out.total);
    for (uint32_t i = 1; i <= items.GetCount(); ++i) {
        QLMResTimeTotalItem item;
        items.GetItem(i, item);
        out.months.push_back(item.Get(QLMResTimeTotalItem::montant));
    }
}

// The amounts are the account's, in its currency.
DeviseCode QLMCompteAffectationsTable::GetAmountsCurrency() const { return fAffectations.GetCompte().GetDevise(); }

// Returns a new filter that the caller owns. With VAT the amounts aren't split and the basis is 2;
// without VAT they are split and the basis is 0. Both follow from the one setting, so the detail
// lines agree with the table's amounts.
QLMDetailFilter* QLMCompteAffectationsTable::MakeFilter(const Request& r)
{
    QLMCompte& compte = fAffectations.GetCompte();
    const bool ttc = fAffectations.GetSettings().ttc;
    const bool splitTva = !ttc;
    const uint8_t basis = ttc ? 2 : 0;
    switch (r.row) {
    // Both kinds select by r.id; a row without an allocation needs no filter class of its own, as
    // id 0 matches lines that carry none.
    case RowKind::kResource:
    case RowKind::kNone:
        if (r.month)
            return new QLMCompteAffectationsAffectationMonthDetailFilter(compte, splitTva, true, r.states, r.sign,
                                                                         basis, r.id, r.firstMonth, r.firstYear);
        return new QLMCompteAffectationsAffectationMonthsDetailFilter(compte, splitTva, true, r.states, r.sign,
                                                                      basis, r.id, r.firstMonth, r.firstYear,
                                                                      r.lastMonth, r.lastYear);
    // These rows span the allocations, so their filters take no id, only the month or the range.
    case RowKind::kTotal:
    case RowKind::kCumul:
        if (r.month)
            return new QLMCompteAffectationsMonthDetailFilter(compte, splitTva, true, r.states, r.sign, basis,
                                                              r.firstMonth, r.firstYear);
        return new QLMCompteAffectationsMonthsDetailFilter(compte, splitTva, true, r.states, r.sign, basis,
                                                           r.firstMonth, r.firstYear, r.lastMonth, r.lastYear);
    }
    return nullptr;
}

bool QLMCompteAffectationsTable::IsTotalsSource(CPBroadcaster* broadcaster) const
{
    return broadcaster == static_cast<CPBroadcaster*>(&fAffectations.GetTotaux());
}

// ---------------------------------------------------------------------------
// Module

QLMCompteAffectations::QLMCompteAffectations(QLMCompte& compte, bool registered)
    : QLMCompteAnalyse(compte, kModuleId, registered), fRowSet(compte.GetAffectationsSet()), fTotaux(compte),
      fTable(*this), fTopLeft(&fTable), fColumns(&fTable, *this, 4), fRows(&fTable, fRowSet, true)
{
    fTable.SetRowHeader(&fRows);
    fTable.SetColumnHeader(&fColumns);
    // The kept record must be taken before the settings and period are unpacked from it, and the
    // totalizer's VAT choice set only after that.
    fKept.Take(QLMReadCompteAnalysePrefs(compte, &QLMCompte::GetAffectationsPrefs, &InitQLMCompteAffectationsPrefs,
                                         &InitQLMCompteAffectationsPrefsDefaults));
    QLMReadAnalysePrefs(fKept.Read(), fSettings, fPeriod);
    // The qualified call bypasses QLMCompteAnalyse's override, which would report a settings
    // change and update the pop-up; fSettings already holds this currency.
    QLMModule::SetCurrency(fSettings.devise);
    fTotaux.SetAmountsIncludeTVA(fSettings.ttc);
    // An unregistered instance neither takes the account's module slot nor, at destruction, saves
    // settings or clears it.
    if (IsRegistered())
        compte.SetModuleSlot(QLMCompteModuleSlot::kAffectations, this);
}

QLMCompteAffectations::~QLMCompteAffectations()
{
    if (IsRegistered()) {
        StoreSettings();
        GetCompte().SetModuleSlot(QLMCompteModuleSlot::kAffectations, nullptr);
    }
}

QLMCompteAffectationsPrefs QLMCompteAffectations::GetPrefs() const
{
    // Starting from the kept record preserves whatever the settings and the period don't
    // overwrite.
    QLMCompteAffectationsPrefs prefs = fKept.Read();
    QLMWriteAnalysePrefs(fSettings, fPeriod, prefs);
    return prefs;
}

void QLMCompteAffectations::StoreSettings()
{
    fKept.WriteBack(GetCompte(), &QLMCompte::GetAffectationsPrefs, &QLMCompte::SetAffectationsPrefs, GetPrefs());
}

double QLMCompteAffectations::ReadObjective(ResID id) const
{
    return QLMReadObjective(fRowSet, id, &InitAffectation, Affectation::objectif);
}

void QLMCompteAffectations::WriteObjective(ResID id, double objective)
{
    QLMWriteObjective(fRowSet, id, &InitAffectation, Affectation::objectif, objective);
}

bool QLMCompteAffectations::GetTarget(Target& out) const
{
    out.set = fRowSet;
    out.kind = QLMCompteResourceKind::kAffectation;
    out.texts = kAllocationTexts;
    out.rows = true;
    // The other fields are filled even when there is no set, so callers must test the result
    // before using the target.
    return fRowSet != nullptr;
}

bool QLMCompteAffectations::GetCommandStatus(CPCommandID command, bool& enabled, bool& marked)
{
    // The view command is always enabled here: the owner's answer serves only for the mark, and
    // its enabled value is dropped.
    if (command == kViewCommand) {
        bool ownerEnabled = false;
        marked = false;
        CPPrintableWindowOwner::GetCommandStatus(command, ownerEnabled, marked);
        enabled = true;
        return true;
    }
    return QLMCompteAnalyse::GetCommandStatus(command, enabled, marked);
}
