/*
 * Runs an account's filters table on top of the shared QLMFiltres_T. Settings, period and sheet
 * are read from the account's stored record when the table is built, and written back when it goes
 * or is told to keep them. A registered table also takes the account's module slot, and the slot
 * decides which table may write the record. The remaining methods give the shared code what
 * depends on the account: its currency, its categories and allocations, the detail filters to open
 * and the status of commands.
 */
#include "analyses/QLMCompteFiltres.h"

#include "account/QLMCompteServices.h"
#include "account/QLMTotaux.h"
#include "analyses/QLMCompteDetailFilter.h"
#include "storage/CPResourceSet.h"

#include <algorithm>
#include <string>

namespace {

constexpr CPCommandID kViewCommand = 1105;

constexpr QLMFiltresRules kCompteFiltresRules{true, false};

} // namespace

// The dynamic_cast hands the base a null pointer when the account's totals are not a QLMTotaux.
QLMCompteFiltres::QLMCompteFiltres(QLMCompte& compte, bool registered)
    : QLMFiltres_T(kCompteFiltresRules, compte.GetFiltersSet(), compte.GetFiltersSetsSet(),
                   dynamic_cast<QLMTotaux*>(compte.GetTotaux()), compte, kModuleId, registered)
{
    const QLMCompteFiltresPrefs prefs = QLMReadCompteAnalysePrefs(
        compte, &QLMCompte::GetFiltresPrefs, &InitQLMCompteFiltresPrefs, &InitQLMCompteFiltresPrefsDefaults);
    // The record is kept as read, so that GetPrefs can later lay the settings over it without
    // losing its other fields.
    fKept.Take(prefs);
    QLMReadAnalysePrefs(prefs, fSettings, fPeriod);
    fSavedSheet = prefs.Get(QLMCompteFiltresPrefs::setID);
    // Must follow the reading of the settings, which fills devise; likewise PeriodChanged needs
    // fPeriod filled.
    QLMModule::SetCurrency(fSettings.devise);
    PeriodChanged();
    // Taking the slot makes IsCurrentTable false for a table that held it before. If B replaces A,
    // A's destructor then neither stores its settings nor empties B's slot.
    if (IsRegistered())
        compte.SetModuleSlot(QLMCompteModuleSlot::kFiltres, this);
}

// The settings are stored and the slot emptied under one test, because IsCurrentTable would be
// false once the slot is empty.
QLMCompteFiltres::~QLMCompteFiltres()
{
    StopSheets();
    if (IsCurrentTable()) {
        StoreSettings();
        GetCompte().SetModuleSlot(QLMCompteModuleSlot::kFiltres, nullptr);
    }
}

// A display that replaces another registers its table before the other goes:
// the account's record and slot are the newest table's.
bool QLMCompteFiltres::IsCurrentTable() const
{
    // The slot holds a QLMCompteModuleLink pointer, so this is converted to that base before the
    // addresses are compared.
    return IsRegistered() &&
           GetCompte().GetModuleSlot(QLMCompteModuleSlot::kFiltres) == static_cast<const QLMCompteModuleLink*>(this);
}

void QLMCompteFiltres::KeepSettings()
{
    if (IsCurrentTable())
        StoreSettings();
}

// Starts from the kept record and overwrites the fields the table manages; the rest come back as
// they were read.
QLMCompteFiltresPrefs QLMCompteFiltres::GetPrefs() const
{
    QLMCompteFiltresPrefs prefs = fKept.Read();
    QLMWriteAnalysePrefs(fSettings, fPeriod, prefs);
    prefs.Set(QLMCompteFiltresPrefs::setID, int16_t(fSavedSheet));
    return prefs;
}

void QLMCompteFiltres::StoreSettings()
{
    fKept.WriteBack(GetCompte(), &QLMCompte::GetFiltresPrefs, &QLMCompte::SetFiltresPrefs, GetPrefs());
}

void QLMCompteFiltres::Open(CPWindow* window)
{
    QLMCompteAnalyse::Open(window);
    OpenSheets();
}

// The account's own currency, whatever currency the settings have chosen.
DeviseCode QLMCompteFiltres::GetFiltresCurrency() const { return GetCompte().GetDevise(); }

// Returns a new object for the caller to take over. When month is true the last month and year are
// ignored: 3, 2024 gives March 2024 alone.
QLMDetailFilter* QLMCompteFiltres::NewFiltreDetail(ResID filter, bool month, int16_t states, uint8_t sign,
                                                   int16_t firstMonth, int16_t firstYear, int16_t lastMonth,
                                                   int16_t lastYear)
{
    QLMCompte& compte = GetCompte();
    if (month)
        return new QLMCompteFiltresFiltreMonthDetailFilter(compte, true, states, sign, filter, firstMonth, firstYear,
                                                           0);
    return new QLMCompteFiltresFiltreMonthsDetailFilter(compte, true, states, sign, filter, firstMonth, firstYear,
                                                        lastMonth, lastYear, 0);
}

CPResourceSet* QLMCompteFiltres::GetFollowedSet(bool allocations) const
{
    return allocations ? GetCompte().GetAffectationsSet() : GetCompte().GetCategoriesSet();
}

// Both sets must exist, although the dialog shows only the chosen one, because the answer is then
// matched with resources of the other. An early false leaves out untouched.
bool QLMCompteFiltres::ChooseFollowed(bool byAllocation, ConstStringPtr prompt, ResID& out)
{
    QLMCompteDialogs* dialogs = QLMGetCompteDialogs();
    CPResourceSet* chosenSet = GetFollowedSet(byAllocation);
    if (!chosenSet || !GetFollowedSet(!byAllocation) || !dialogs)
        return false;
    return dialogs->ChooseResource(GetCompte(), prompt, *chosenSet, out);
}

// Scans the whole account. With category 12 chosen and operations on allocations 3, 5 and 3, the
// result is 3, 5.
std::vector<ResID> QLMCompteFiltres::ResourcesUsedWith(bool byAllocation, ResID chosen)
{
    // The other resources beside the chosen one, in order of first use.
    std::vector<ResID> others;
    const auto note = [&](ResID id) {
        if (std::find(others.begin(), others.end(), id) == others.end())
            others.push_back(id);
    };
    // The fields are crossed once here, so the loops below serve both directions.
    const CPField<int16_t> chosenField = byAllocation ? Operation::affectation : Operation::categorie;
    const CPField<int16_t> otherField = byAllocation ? Operation::categorie : Operation::affectation;
    const CPField<int16_t> chosenPart = byAllocation ? SousOperation::affectation : SousOperation::categorie;
    const CPField<int16_t> otherPart = byAllocation ? SousOperation::categorie : SousOperation::affectation;
    QLMCompte& compte = GetCompte();
    Operation op;
    uint32_t position = 0;
    for (bool more = compte.GetFirstOperation(op, position); more; more = compte.GetNextOperation(op, position)) {
        if (op.Get(chosenField) == chosen)
            note(op.Get(otherField));
        // Sub-operations are read even when the operation itself does not match, since a part can
        // carry the chosen resource on its own.
        SousOperation part;
        uint32_t partPosition = 0;
        for (bool sub = compte.GetFirstSousOperation(op, part, partPosition); sub;
             sub = compte.GetNextSousOperation(op, part, partPosition))
            if (part.Get(SousOperation::categorie) != op.Get(Operation::categorie) && part.Get(chosenPart) == chosen)
                note(part.Get(otherPart));
    }
    return others;
}

bool QLMCompteFiltres::GetCommandStatus(CPCommandID command, bool& enabled, bool& marked)
{
    switch (command) {
    case kViewCommand: {
        bool ownerEnabled = false;
        marked = false;
        // Called for the mark only; its enabled answer is dropped, as the command stays available
        // here.
        CPPrintableWindowOwner::GetCommandStatus(command, ownerEnabled, marked);
        enabled = true;
        return true;
    }
    // The filters table has no settings page nor sortable rows.
    case kAnalyseSettingsCommand:
    case kAnalyseSortCommand: enabled = false; return true;
    default: return QLMFiltres_T::GetCommandStatus(command, enabled, marked);
    }
}

// If one of the two disabled commands still arrives, it stores the settings and counts as handled,
// so the shared code does not see it.
bool QLMCompteFiltres::DoCommand(CPCommandID command)
{
    if (command != kAnalyseSettingsCommand && command != kAnalyseSortCommand)
        return QLMFiltres_T::DoCommand(command);
    KeepSettings();
    return true;
}

// out is filled first, copied, then rewritten: "Filters" with sheet "Budget" gives "Filters -
// Budget".
void QLMCompteFiltres::GetPrintTitle(StringPtr out) const
{
    GetTitle(out);
    Str255 sheet;
    GetSheetsSet().GetResourceName(GetSheet(), sheet);
    std::string text(CPPStringView(out));
    text += " - ";
    text += CPPStringView(sheet);
    CPSetPString(out, text);
}
