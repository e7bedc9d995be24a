/*
 * Fills the window's displays list with an account's outline and takes it out again, keeping the
 * account's expanded rows between the two. BuildOutline appends three spaced groups and stores
 * their references, which RemoveOutline and RefreshFilterItems later use to find and remove rows.
 * Whether the user left the settings group open is kept in the window, so it carries over from one
 * account to the next. A message from the application clears the account pointer when the account
 * closes, so the code that uses it tests it for null first.
 */
#include "app/QLMMainWindowCompteItem.h"

#include "app/QLMMainWindow.h"
#include "app/QLMMainWindowDocumentsView.h"
#include "core/CPStringLists.h"
#include "core/CPUnicode.h"

namespace {
// Row ids in the outline double as display ids: selecting a leaf's id and showing that display use
// the same number. The header ids belong to groups, which are made as non-selectable entries.
enum : int16_t {
    kTresorerieHeader = 2000,
    kListDisplay = 2001,
    kAnalyseHeader = 2100,
    kFiltersHeader = 2200,
    kBaseSheet = 2201,
    kDetail = 2300,
    kSettingsHeader = 2900,
};
// Kinds that change the outline.
constexpr uint8_t kPlacementKind = 5;
// This kind also loses the cash curve, payment modes and cheque books, whereas kind 5 loses only
// the bank rows.
constexpr uint8_t kNonBankKind = 7;

enum : uint32_t {
    kWebIcon = 3,
    kListIcon = 6,
    kTresorerieIcon = 7,
    kReleveInternetIcon = 8,
    kRelevesIcon = 9,
    kFiltersIcon = 16,
    kNotesIcon = 18,
    kDetailIcon = 19,
    kPortefeuilleIcon = 20,
    kSettingsIcon = 25,
};

// A display of the group and its counterpart for an account.
constexpr struct {
    int16_t group;
    int16_t compte;
} kCounterparts[] = {
    {1001, 2001}, {1005, 2002}, {1201, 2101}, {1202, 2102}, {1203, 2103}, {1204, 2104},
    {1205, 2105}, {1206, 2106}, {1301, 2201}, {1500, 2300}, {1600, 2400}, {1900, 2900},
    {1903, 2902}, {1904, 2903}, {1907, 2905}, {3000, 2920}, {3001, 2921}, {3051, 2922},
};

// The new row's reference is dropped: a leaf goes when its group is removed, and is looked up by
// id if needed before that.
void AddLeaf(CPHierarchicView& view, int64_t group, int16_t id, std::string_view name, uint32_t icon)
{
    int64_t ref = 0;
    view.AppendItem(group, QLMMakeOutlineEntry(id, name, icon, true), ref);
}
} // namespace

QLMMainWindowCompteItem::QLMMainWindowCompteItem(QLMMainWindow& window, QLMMainWindowDisplayView& displays,
                                                 QLMMainWindowCompte& compte)
    : QLMMainWindowDocumentItem(window, displays), fCompte(&compte)
{
    window.GetApplication().AddListener(this, true);
}

QLMMainWindowCompteItem::~QLMMainWindowCompteItem() { StopListening(); }

// Counterparts are tried first, whatever the previous item was: group display 1201 gives 2101.
// Coming from item 1002 with display 2300, no pair matches and 2300 is kept; with display 0, or
// from an item below 1001, the result is 2001.
int16_t QLMMainWindowCompteItem::FirstDisplay(int16_t previousItemId, int16_t displayId)
{
    for (const auto& pair : kCounterparts)
        if (pair.group == displayId)
            return pair.compte;
    // From another account the same display again; from the start page or the group the list.
    if (previousItemId >= 1001)
        return displayId ? displayId : int16_t(kListDisplay);
    return kListDisplay;
}

void QLMMainWindowCompteItem::BuildOutline(bool select, int16_t previousItemId, int16_t displayId)
{
    // The account's facts, read once; a closed account is a plain one.
    const uint8_t kind = fCompte ? fCompte->GetKind() : 1;
    std::vector<std::string> sheets;
    // A false result means no filter row at all; true with an empty list still gives a single
    // "Filtres" row.
    const bool hasSheets = fCompte && fCompte->GetFilterSheetNames(sheets);
    const bool titres = fCompte && fCompte->HasTitres();
    const bool bank = kind != kNonBankKind && kind != kPlacementKind;

    QLMMainWindowDisplayView& view = GetDisplays();
    view.AppendSpace(0, 2, fTopSpacer);
    view.AppendGroup(0, QLMMakeOutlineEntry(kTresorerieHeader, "Suivi de trésorerie", 0, false), fTresorerie);
    AddLeaf(view, fTresorerie, kListDisplay, "Liste des opérations", kListIcon);
    if (kind != kNonBankKind)
        AddLeaf(view, fTresorerie, 2002, "Courbe de trésorerie", kTresorerieIcon);
    if (bank) {
        AddLeaf(view, fTresorerie, 2003, "Site web de la banque", kWebIcon);
        AddLeaf(view, fTresorerie, 2004, "Rapprochement Internet", kReleveInternetIcon);
        AddLeaf(view, fTresorerie, 2005, "Relevés bancaires", kRelevesIcon);
    }
    if (titres)
        AddLeaf(view, fTresorerie, 2400, "Portefeuille", kPortefeuilleIcon);
    AddLeaf(view, fTresorerie, 2500, "Notes", kNotesIcon);

    view.AppendSpace(0, 10, fSecondSpacer);
    view.AppendGroup(0, QLMMakeOutlineEntry(kAnalyseHeader, "Analyse", 0, false), fAnalyse);
    if (hasSheets)
        AddFilterRows(0, sheets);
    AddLeaf(view, fAnalyse, kDetail, "Détail", kDetailIcon);

    view.AppendSpace(0, 10, fThirdSpacer);
    view.AppendGroup(0, QLMMakeOutlineEntry(kSettingsHeader, "Paramètres du compte", 0, false), fSettings);
    AddLeaf(view, fSettings, 2901, "Préférences", kSettingsIcon);
    AddLeaf(view, fSettings, 2902, "Catégories", kSettingsIcon);
    AddLeaf(view, fSettings, 2903, "Affectations", kSettingsIcon);
    AddLeaf(view, fSettings, 2920, "Affaires", kSettingsIcon);
    if (kind != kNonBankKind) {
        AddLeaf(view, fSettings, 2905, "Modes de paiement", kSettingsIcon);
        AddLeaf(view, fSettings, 2904, "Chéquiers", kSettingsIcon);
    }
    // This edition's groups always manage VAT.
    AddLeaf(view, fSettings, 2921, "Taux de TVA", kSettingsIcon);
    AddLeaf(view, fSettings, 2922, "Tiers", kSettingsIcon);
    AddLeaf(view, fSettings, 2909, "Destinations de virements", kSettingsIcon);
    AddLeaf(view, fSettings, 2906, "Opérations automatiques", kSettingsIcon);
    AddLeaf(view, fSettings, 2907, "Opérations prédéfinies", kSettingsIcon);
    AddLeaf(view, fSettings, 2908, "Sous-op. prédéfinies", kSettingsIcon);
    if (bank)
        AddLeaf(view, fSettings, 2910, "Libellés bancaires", kSettingsIcon);
    if (titres)
        AddLeaf(view, fSettings, 2401, "Titres", kSettingsIcon);

    // The order matters, as later steps override earlier ones: everything opens, then the settings
    // group follows the window's flag, then the account's saved state, if it has one, has the last
    // word.
    view.SetAllExpanded(0, true);
    view.SetAllExpanded(fSettings, GetMainWindow().IsCompteSettingsExpanded());
    CPHierViewItemStates states;
    if (fCompte && fCompte->ReadOutlineState(states))
        view.RestoreExpandedState(states);

    // Comes last, so the display is shown against a complete outline with its expansion already
    // restored.
    if (select)
        GetMainWindow().ShowDisplay(FirstDisplay(previousItemId, displayId), true);
}

// Position is an index among the children of "Analyse". With no named sheets, one selectable row
// 2201 stands directly there; otherwise header 2200 holds the base sheet 2201 and the named ones
// from 2202, so sheets[2] gets 2204. In both cases fFilters refers to the top row.
void QLMMainWindowCompteItem::AddFilterRows(int32_t position, const std::vector<std::string>& sheets)
{
    QLMMainWindowDisplayView& view = GetDisplays();
    if (sheets.empty()) {
        view.InsertItem(fAnalyse, position, QLMMakeOutlineEntry(kBaseSheet, "Filtres", kFiltersIcon, true), fFilters);
        return;
    }
    view.InsertGroup(fAnalyse, position, QLMMakeOutlineEntry(kFiltersHeader, "Filtres", 0, false), fFilters);
    Str255 base;
    GetAppListString(359, 50, base);
    int64_t ref = 0;
    // The base sheet's name arrives as a Str255, so this entry is filled through Init instead of
    // AddLeaf, which takes a string_view.
    CPHierarchicViewItem entry;
    entry.Init(kBaseSheet, base, kFiltersIcon, true);
    view.AppendItem(fFilters, entry, ref);
    for (size_t i = 0; i < sheets.size(); ++i)
        AddLeaf(view, fFilters, int16_t(kBaseSheet + 1 + i), sheets[i], kFiltersIcon);
}

void QLMMainWindowCompteItem::RemoveOutline()
{
    QLMMainWindowDisplayView& view = GetDisplays();
    // Both expansion states must be read before the rows are removed below.
    if (fSettings)
        GetMainWindow().SetCompteSettingsExpanded(view.IsExpanded(fSettings));
    // A zero spacer reference means no outline is built; saving then would replace the account's
    // stored state with one that doesn't describe its outline.
    if (fCompte && fTopSpacer) {
        CPHierViewItemStates states;
        view.SaveExpandedState(states);
        fCompte->WriteOutlineState(states);
    }
    // References are zeroed as they are used, so a second call removes nothing.
    for (int64_t* ref : {&fTopSpacer, &fTresorerie, &fSecondSpacer, &fAnalyse, &fThirdSpacer, &fSettings}) {
        if (*ref)
            view.RemoveItem(*ref);
        *ref = 0;
    }
    // The filters row went with "Analyse".
    fFilters = 0;
}

void QLMMainWindowCompteItem::RefreshFilterItems(int16_t changedId, int16_t selectId)
{
    QLMMainWindowDisplayView& view = GetDisplays();
    // Only the base sheet's id triggers a rebuild; with another id the call just selects.
    if (changedId == kBaseSheet && fAnalyse) {
        int32_t position = 0;
        bool expanded = false;
        int64_t ref = 0;
        // The row may be in either form, header 2200 or plain 2201, and the new form can differ
        // from the old one. The position found here is reused so the replacement lands in the same
        // place.
        const bool found = view.FindChildById(fAnalyse, kFiltersHeader, position, nullptr, &expanded, &ref) ||
                           view.FindChildById(fAnalyse, kBaseSheet, position, nullptr, &expanded, &ref);
        if (found) {
            view.RemoveItem(ref);
            fFilters = 0;
        }
        // An account that had no filter-sheet set gets its row where the outline puts it: before "Détail".
        std::vector<std::string> sheets;
        if (fCompte && fCompte->GetFilterSheetNames(sheets) &&
            (found || view.FindChildById(fAnalyse, kDetail, position, nullptr, nullptr, nullptr))) {
            AddFilterRows(position, sheets);
            // A row about to be selected must be visible, so the group opens when selectId is set;
            // otherwise it keeps the state it had before removal.
            if (!sheets.empty())
                view.SetExpanded(fFilters, selectId != 0 || expanded);
        }
    }
    if (selectId != 0)
        view.SelectQuietly(selectId);
}

// The pointer is only compared, never followed. Once it is null, RemoveOutline still removes the
// rows but writes no state to the account.
void QLMMainWindowCompteItem::ListenToMessage(CPBroadcaster*, OSType code, int32_t number, void* data)
{
    if (code == kQLMContainerMessage && number == kQLMCompteClosed && data == fCompte)
        fCompte = nullptr;
}
