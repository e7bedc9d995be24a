/*
 * Shows the group's deals as rows of monthly amounts and opens the operations behind a cell.
 * Amounts come from the group's shared totals object, which the table listens to so that it can
 * refresh when they change. The module loads its stored settings first, then passes the VAT choice
 * to the totals, and a registered module saves its settings when destroyed. Selection and record
 * commands go through one common description of the deal set.
 */
#include "business/analysis/QLMUserAffaires.h"

#include "business/analysis/QLMUserAffaireDetailFilter.h"
#include "group/QLMUserPreferences.h"
#include "group/QLMUserTotaux.h"
#include "records/UserTiersRecords.h"

namespace {

constexpr int16_t kAffaireTexts = 609;
// Amount lines only: with VAT left out its lines are not listed apart.
constexpr uint8_t kAffairesVatLines = 0;

} // namespace

// ---------------------------------------------------------------------------
// Table

QLMUserAffairesTable::QLMUserAffairesTable(QLMUserAffaires& module) : QLMAnalyseTable(module), fModule(module)
{
    // Without a totals object there is nothing to listen to, and LoadRow then leaves its rows
    // empty.
    if (QLMUserTotaux* totaux = module.GetTotaux())
        totaux->AddListener(this);
}

// Appends one amount per item and takes the row total from the same call instead of adding it up
// here. Items of 100, 0 and 50 append those three values in that order. With id 0 or no totals,
// the slot is left as it was received.
void QLMUserAffairesTable::LoadRow(ResID id, uint16_t firstMonth, uint16_t firstYear, uint16_t lastMonth,
                                   uint16_t lastYear, Slot& out)
{
    QLMUserTotaux* totaux = fModule.GetTotaux();
    // Operations without a deal count in no row.
    if (id == 0 || !totaux)
        return;
    CPArray_T<AffaireTotalItem> items;
    totaux->GetAffaireTotalsByMonth(id, firstMonth, firstYear, lastMonth, lastYear, items, out.total);
    // CPArray_T numbers its items from 1, so the loop includes the count itself.
    for (uint32_t i = 1; i <= items.GetCount(); ++i) {
        AffaireTotalItem item;
        items.GetItem(i, item);
        out.months.push_back(item.Get(AffaireTotalItem::montant));
    }
}

// This is the group's main currency, not fSettings.devise, which the constructor gives to
// QLMModule::SetCurrency.
DeviseCode QLMUserAffairesTable::GetAmountsCurrency() const { return fModule.GetGroup().GetMainDeviseCode(); }

// Returns a new filter, or null when the request has nothing to open. A single-month request uses
// only the first month and year, and its last month and year are ignored.
QLMDetailFilter* QLMUserAffairesTable::MakeFilter(const Request& r)
{
    QLMUserPreferences& group = fModule.GetGroup();
    // The filters take the opposite of the display choice: when amounts are shown with VAT,
    // splitTva is false.
    const bool withoutVat = !fModule.GetDisplayTTC();
    switch (r.row) {
    case RowKind::kResource:
        if (r.month)
            return new QLMUserAffairesAffaireMonthDetailFilter(group, withoutVat, r.states, r.sign,
                                                               kAffairesVatLines, r.id, r.firstMonth, r.firstYear);
        return new QLMUserAffairesAffaireMonthsDetailFilter(group, withoutVat, r.states, r.sign, kAffairesVatLines,
                                                            r.id, r.firstMonth, r.firstYear, r.lastMonth,
                                                            r.lastYear);
    case RowKind::kNone: return nullptr;
    case RowKind::kTotal:
    case RowKind::kCumul:
        // The months resolve through the first deal: without one, nothing.
        if (!fModule.GetAffairesSet() || fModule.GetAffairesSet()->CountResources() == 0)
            return nullptr;
        // Passing false leaves out operations without a deal, so the list agrees with the rows,
        // where LoadRow does not count them either.
        if (r.month)
            return new QLMUserAffairesMonthDetailFilter(group, withoutVat, r.states, r.sign, kAffairesVatLines, false,
                                                        r.firstMonth, r.firstYear);
        return new QLMUserAffairesMonthsDetailFilter(group, withoutVat, r.states, r.sign, kAffairesVatLines, false,
                                                     r.firstMonth, r.firstYear, r.lastMonth, r.lastYear);
    }
    return nullptr;
}

// The totals are fetched again at each call, so the test is against the group's current object.
// With no totals, no broadcaster matches.
bool QLMUserAffairesTable::IsTotalsSource(CPBroadcaster* broadcaster) const
{
    QLMUserTotaux* totaux = fModule.GetTotaux();
    return totaux && broadcaster == static_cast<CPBroadcaster*>(totaux);
}

bool QLMUserAffairesTable::RefreshesOn(int32_t totalsCode) const
{
    return totalsCode == kTotoRecomputed || totalsCode == kTotoCompteWalked || totalsCode == kTotoItemChanged;
}

// ---------------------------------------------------------------------------
// Module

QLMUserAffaires::QLMUserAffaires(QLMUserPreferences& group, bool registered)
    : QLMUserAnalyse(group, kModuleKind, kModuleId, registered, QLMUserModuleSlot::kAffaires),
      fAffaires(group.GetAffairesSet()), fTable(*this), fTopLeft(&fTable), fColumns(&fTable, *this),
      fRows(&fTable, fAffaires)
{
    fTable.SetRowHeader(&fRows);
    fTable.SetColumnHeader(&fColumns);
    QLMUserAffairesPrefs prefs;
    group.GetAffairesPrefs(prefs);
    fKept.Take(prefs);
    // This fills fSettings and fPeriod, so it must come before the currency and VAT calls below,
    // which read fSettings.
    QLMReadAnalysePrefs(prefs, fSettings, fPeriod);
    QLMModule::SetCurrency(fSettings.devise);
    VatChoiceChanged();
    PeriodChanged();
}

QLMUserAffaires::~QLMUserAffaires()
{
    // An unregistered module leaves the stored preferences untouched. The members are still alive
    // in the destructor body, so the settings can be read here.
    if (IsRegistered())
        StoreSettings();
}

QLMUserTotaux* QLMUserAffaires::GetTotaux() const { return GetGroup().GetTotaux(); }

void QLMUserAffaires::VatChoiceChanged()
{
    // The choice is set on the group's totals, not on this table alone, so it affects whatever
    // else reads deal amounts there. It is set before the table is told to reload, so the new
    // amounts follow it.
    if (QLMUserTotaux* totaux = GetTotaux())
        totaux->SetAffairesAmountsIncludeTVA(fSettings.ttc);
    fTable.ContentsChanged();
}

void QLMUserAffaires::StoreSettings()
{
    fKept.WriteBack(GetGroup(), &QLMUserPreferences::GetAffairesPrefs, &QLMUserPreferences::SetAffairesPrefs,
                    GetPrefs());
}

QLMUserAffairesPrefs QLMUserAffaires::GetPrefs() const
{
    // Starting from the kept record preserves any field that QLMWriteAnalysePrefs does not write.
    QLMUserAffairesPrefs prefs = fKept.Read();
    QLMWriteAnalysePrefs(fSettings, fPeriod, prefs);
    return prefs;
}

QLMUserAnalyse::Target QLMUserAffaires::AffairesTarget() const
{
    Target target;
    target.set = fAffaires;
    target.kind = QLMSharedList::kAffaires;
    target.texts = kAffaireTexts;
    target.rows = true;
    return target;
}

bool QLMUserAffaires::GetSelectedAffaire(ResID& out) const { return GetSelectedResource(AffairesTarget(), out); }

double QLMUserAffaires::ReadObjective(ResID id) const
{
    return QLMReadObjective(fAffaires, id, &InitUserAffaire, UserAffaire::objectif);
}

// Uses the same set, initializer and field as ReadObjective; changing one without the other would
// make them disagree.
void QLMUserAffaires::WriteObjective(ResID id, double objective)
{
    QLMWriteObjective(fAffaires, id, &InitUserAffaire, UserAffaire::objectif, objective);
}

// Record commands are tried first, and the base class is asked only if they decline. DoCommand
// keeps the same order, so the handler that reports a command's status is also the first offered
// its execution.
bool QLMUserAffaires::GetCommandStatus(CPCommandID command, bool& enabled, bool& marked)
{
    return GetRecordsCommandStatus(AffairesTarget(), command, enabled) ||
           QLMUserAnalyse::GetCommandStatus(command, enabled, marked);
}

bool QLMUserAffaires::DoCommand(CPCommandID command)
{
    return DoRecordsCommand(AffairesTarget(), command) || QLMUserAnalyse::DoCommand(command);
}
