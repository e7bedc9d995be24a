/*
 * Fills and runs the category-by-month table of one account. The table listens to the account's
 * totals engine, loads its rows from it and answers a request for a cell with a detail filter. The
 * module owns the table and its headers, and restricts the rows to one kind of category when asked
 * to. A registered module of a known kind holds a slot in the account and stores its settings when
 * they change and when it is destroyed.
 */
#include "analyses/QLMCompteBilan.h"

#include "account/QLMTotaux.h"
#include "analyses/QLMCompteDetailFilter.h"
#include "core/CPAlerts.h"
#include "core/CPDate.h"
#include "group/QLMUserPreferences.h"

namespace {

constexpr int16_t kErrorList = 351;
constexpr int16_t kFormulaError = 22;
constexpr int16_t kCategoryTexts = 354;
// The display's own view commands, by kind.
constexpr CPCommandID kViewCommands[4] = {1104, 1116, 1117, 1118};
constexpr OSType kElementCodes[4] = {CPFourCC("eBil"), CPFourCC("eBiD"), CPFourCC("eBiR"), CPFourCC("eBiE")};
constexpr uint8_t kHT = 0;

} // namespace

// ---------------------------------------------------------------------------
// Table

QLMCompteBilanTable::QLMCompteBilanTable(QLMCompteBilan& module) : QLMCompteAnalyseTable(module), fBilan(module)
{
    // Runs while the module is still being built, since the table is one of its members. GetTotaux
    // needs just the account held by the module's base, which is complete by then.
    if (QLMTotaux* totaux = module.GetTotaux())
        totaux->AddListener(this);
}

QLMCompteBilanTable::~QLMCompteBilanTable()
{
    // Members are destroyed before base classes, so the module can still reach its account here.
    // The engine is looked up again rather than kept, and a null one is skipped.
    if (QLMTotaux* totaux = fBilan.GetTotaux())
        totaux->RemoveListener(this);
}

void QLMCompteBilanTable::LoadRow(ResID id, uint16_t firstMonth, uint16_t firstYear, uint16_t lastMonth,
                                  uint16_t lastYear, Slot& out)
{
    LoadCategorieRow(fBilan.GetTotaux(), id, firstMonth, firstYear, lastMonth, lastYear, out);
}

DeviseCode QLMCompteBilanTable::GetAmountsCurrency() const { return fBilan.GetCompte().GetDevise(); }

QLMDetailFilter* QLMCompteBilanTable::MakeFilter(const Request& r)
{
    QLMCompte& compte = fBilan.GetCompte();
    // A kind above kSavings counts as 0, all categories, as it does when the constructor picks the
    // row set.
    const uint8_t type = fBilan.GetKind() <= QLMCompteBilan::kSavings ? fBilan.GetKind() : uint8_t(0);
    switch (r.row) {
    case RowKind::kResource:
        if (r.month)
            return new QLMCompteBilanCatMonthDetailFilter(compte, true, r.states, r.sign, r.id, r.firstMonth,
                                                          r.firstYear, kHT);
        // The category follows the period here but precedes it in the single-month filter above,
        // so the two argument lists are not interchangeable.
        return new QLMCompteBilanCatMonthsDetailFilter(compte, true, r.states, r.sign, r.firstMonth, r.firstYear,
                                                       r.lastMonth, r.lastYear, r.id, kHT);
    case RowKind::kNone: return nullptr;
    case RowKind::kTotal:
    case RowKind::kCumul:
        // A restricted table without a category has nothing to show.
        if (type != 0 && fBilan.GetRowSet()->CountResources() == 0)
            return nullptr;
        if (r.month)
            return new QLMCompteBilanCatsMonthDetailFilter(compte, true, r.states, r.sign, type, r.firstMonth,
                                                           r.firstYear, kHT);
        return new QLMCompteBilanCatsMonthsDetailFilter(compte, true, r.states, r.sign, r.firstMonth, r.firstYear,
                                                        r.lastMonth, r.lastYear, type, kHT);
    }
    return nullptr;
}

bool QLMCompteBilanTable::IsTotalsSource(CPBroadcaster* broadcaster) const
{
    QLMTotaux* totaux = fBilan.GetTotaux();
    return totaux && broadcaster == static_cast<CPBroadcaster*>(totaux);
}

// ---------------------------------------------------------------------------
// Module

QLMCompteBilan::QLMCompteBilan(QLMCompte& compte, uint8_t kind, bool registered)
    : QLMCompteAnalyse(compte, kModuleId, registered), fKind(kind),
      fKindSet(kind >= kExpenses && kind <= kSavings
                   ? std::make_unique<QLMCompteBilanKindSet>(compte.GetCategoriesSet(), kind)
                   : nullptr),
      fRowSet(fKindSet ? static_cast<CPResourceSet*>(fKindSet.get()) : compte.GetCategoriesSet()), fTable(*this),
      fTopLeft(&fTable), fColumns(&fTable, *this, 4), fRows(&fTable, fRowSet, false)
{
    fTable.SetRowHeader(&fRows);
    fTable.SetColumnHeader(&fColumns);
    // The record must be taken before it is read into fSettings and fPeriod. GetPrefs later lays
    // those two over the same kept copy.
    fKept.Take(ReadSharedPrefs());
    QLMReadAnalysePrefs(fKept.Read(), fSettings, fPeriod);
    // The qualified call goes past the SetCurrency override of QLMCompteAnalyse, so restoring the
    // stored currency does not run that override's code.
    QLMModule::SetCurrency(fSettings.devise);
    if (IsRegistered() && fKind <= kSavings)
        compte.SetModuleSlot(GetSlot(), this);
}

QLMCompteBilan::~QLMCompteBilan()
{
    // The other settings reached the record as they changed, which another
    // kind open meanwhile may have changed since: what is left is the period.
    if (IsRegistered() && fKind <= kSavings) {
        StoreSettings();
        GetCompte().SetModuleSlot(GetSlot(), nullptr);
    }
}

QLMCompteModuleSlot QLMCompteBilan::GetSlot() const
{
    // Needs the four slots to be consecutive and in kind order: kind 2 gives kBilan0 + 2. The
    // constructor and destructor check fKind <= kSavings first, as a larger kind would run past
    // them.
    return QLMCompteModuleSlot(uint8_t(QLMCompteModuleSlot::kBilan0) + fKind);
}

// The cast gives null both when the account's totals are null and when they are of another type.
QLMTotaux* QLMCompteBilan::GetTotaux() const { return dynamic_cast<QLMTotaux*>(GetCompte().GetTotaux()); }

QLMCompteBilanPrefs QLMCompteBilan::ReadSharedPrefs() const
{
    return QLMReadCompteAnalysePrefs(GetCompte(), &QLMCompte::GetBilanPrefs, &InitQLMCompteBilanPrefs,
                                     &InitQLMCompteBilanPrefsDefaults);
}

QLMCompteBilanPrefs QLMCompteBilan::GetPrefs() const
{
    QLMCompteBilanPrefs prefs = fKept.Read();
    QLMWriteAnalysePrefs(fSettings, fPeriod, prefs);
    return prefs;
}

void QLMCompteBilan::StoreSettings()
{
    fKept.WriteBack(GetCompte(), &QLMCompte::GetBilanPrefs, &QLMCompte::SetBilanPrefs, GetPrefs());
}

void QLMCompteBilan::SettingsChanged()
{
    if (IsRegistered() && fKind <= kSavings)
        StoreSettings();
}

OSType QLMCompteBilan::GetElementCode() const { return fKind <= kSavings ? kElementCodes[fKind] : 0; }

void QLMCompteBilan::Open(CPWindow* window)
{
    // Must come before the base opens: a category still of type 0 belongs to none of the one-kind
    // sets and would be absent from their rows.
    GuessCategoryKinds(RecordCurrentDate());
    QLMCompteAnalyse::Open(window);
}

void QLMCompteBilan::GuessCategoryKinds(CPDate today)
{
    QLMTotaux* totaux = GetTotaux();
    CPResourceSet* categories = GetCompte().GetCategoriesSet();
    if (totaux && categories)
        QLMClassifyCategories(*totaux, *fRowSet, *categories, today);
}

double QLMCompteBilan::ReadObjective(ResID id) const
{
    return QLMReadObjective(GetCompte().GetCategoriesSet(), id, &InitCategorie, Categorie::objectif);
}

void QLMCompteBilan::WriteObjective(ResID id, double objective)
{
    QLMWriteObjective(GetCompte().GetCategoriesSet(), id, &InitCategorie, Categorie::objectif, objective);
}

void QLMCompteBilan::ObjectiveRefused(int16_t) { CPShowAlertFromList(kErrorList, kFormulaError); }

bool QLMCompteBilan::GetTarget(Target& out) const
{
    out.set = fRowSet;
    out.kind = QLMCompteResourceKind::kCategorie;
    out.texts = kCategoryTexts;
    out.rows = true;
    return true;
}

bool QLMCompteBilan::GetCommandStatus(CPCommandID command, bool& enabled, bool& marked)
{
    for (uint8_t kind = 0; kind <= kSavings; ++kind)
        if (command == kViewCommands[kind]) {
            // The owner's answer supplies the mark, and its enabled value is dropped. With fKind
            // 2, command 1117 comes back enabled while 1104, 1116 and 1118 come back disabled, and
            // all four count as answered.
            bool ownerEnabled = false;
            marked = false;
            CPPrintableWindowOwner::GetCommandStatus(command, ownerEnabled, marked);
            enabled = kind == fKind;
            return true;
        }
    return QLMCompteAnalyse::GetCommandStatus(command, enabled, marked);
}

bool QLMCompteBilan::DoCommand(CPCommandID command) { return QLMCompteAnalyse::DoCommand(command); }
