/*
 * Shows the securities of the group's accounts as one portfolio table, with their quantities,
 * quotes and values over a period of months, and updates their quotes. A row number leads through
 * the rows' header to an entry of the group's securities set, which gives the holding account and
 * its own security id. The table fills one row record per line from the group totals and answers
 * its cells from that record. The module holds the period, the shown states and the currency that
 * the table reads back, and its messages make the table refresh. Commands act on the selected row
 * through the holding account.
 */
#include "group/QLMUserTitres.h"

#include "account/QLMCompte.h"
#include "account/QLMModulePeriod.h"
#include "core/CPAlerts.h"
#include "core/CPPString.h"
#include "core/CPStringLists.h"
#include "core/CPUnicode.h"
#include "group/QLMUserPreferences.h"
#include "group/QLMUserTitresSet.h"
#include "group/QLMUserTotaux.h"
#include "records/CPRecordDates.h"
#include "records/OperationAuto.h"
#include "ui/CPWindow.h"
#include "ui/tables/CPTableView.h"

namespace {

enum : CPCommandID {
    kUserTitresAssistantCommand = 3201, kUserTitresUpdateAllCommand = 3203, kUserTitresInfosCommand = 3204,
    kUserTitresUpdateOneCommand = 3205, kUserTitresEditCommand = 3206,
};
// The column index is itself the item number in this list, so the order of the titles must follow
// the column numbers of the table.
constexpr int16_t kUserTitresColumnTitles = 365;
// "^1 (Portefeuille global)"
constexpr int16_t kUserTitresTitleList = 360;
constexpr int16_t kUserTitresTitleItem = 67;
// "Récupération des cours sur Internet" and the failures' texts.
constexpr int16_t kUserTitresQuotesList = 439;
constexpr int16_t kUserTitresProgress = 15;
// First of four texts in a row, items 16 to 19, among which FailureText chooses.
constexpr int16_t kUserTitresOneErrorText = 16;

// Either code is enough. The quote commands use this to keep quiet about a failure on a security
// that has neither code.
bool HasCode(const Titre& titre)
{
    return !titre.TextView(Titre::codeISIN).empty() || !titre.TextView(Titre::codeSICOVAM).empty();
}

} // namespace

// ---------------------------------------------------------------------------
// Table

QLMUserTitresTable::QLMUserTitresTable(QLMUserTitres& module) : fModule(module) { module.AddListener(this); }

// The format depends on the column alone: quantities take the decimals set for securities, other
// columns those of the group's amounts.
void QLMUserTitresTable::GetCellFormat(int16_t, int16_t column, int16_t& decimals, bool& grouping) const
{
    const QLMUserPreferences& group = fModule.GetGroup();
    decimals = QLMTitreRow::IsQuantityColumn(column) ? group.GetTitreQuantityDecimals() : group.GetDecimals();
    grouping = group.UsesThousandsSeparator();
}

void QLMUserTitresTable::GetCellText(int16_t line, int16_t column, int16_t k, StringPtr text, RGBColor* colour,
                                     uint8_t* style, uint8_t* align)
{
    // The base writes the formatted text first, since the trimming works in place on that text.
    CPTable::GetCellText(line, column, k, text, colour, style, align);
    QLMTitreRow::TrimCellText(text, column, fModule.GetGroup().GetTitreQuantityDecimals());
}

void QLMUserTitresTable::GetCellSecondText(int16_t column, int16_t k, StringPtr text, RGBColor* colour,
                                           uint8_t* style, uint8_t* align)
{
    // No total of prices, quotes and percentages.
    if (column == 2 || column == 8 || column == 10 || column == 11 || column == 14) {
        // A zero length byte makes the Pascal string empty. The style is optional and may be null.
        text[0] = 0;
        if (style)
            *style = kTitresStyleOther;
        return;
    }
    CPTable::GetCellSecondText(column, k, text, colour, style, align);
    QLMTitreRow::TrimCellText(text, column, fModule.GetGroup().GetTitreQuantityDecimals());
}

// Fills fRow for one line and leaves fComputing set, so that the cells asked next reuse the
// record. The callers that bracket a line clear the flag when they are done.
void QLMUserTitresTable::Compute(int16_t line)
{
    fComputing = true;
    fLine = line;
    // Starting from an empty record means that a line whose security or account can't be found
    // shows nothing of the line computed before it.
    fRow = QLMTitreRow();
    QLMUserPreferences& group = fModule.GetGroup();
    QLMUserTitresSet* titres = group.GetTitresSet();
    QLMCompte* compte = nullptr;
    ResID accountId = 0;
    const ResID entry = fModule.GetRows().GetItemId(line);
    Titre titre;
    InitTitre(titre);
    // The entry has to lead to an account, and the security's record has to be readable, before
    // anything is loaded. The account is needed below for the totals and for its currency.
    if (!titres || !titres->GetTitreAt(int16_t(entry), compte, accountId) || !compte ||
        !titres->TryReadResource(entry, &titre, int32_t(sizeof titre)))
        return;
    const CPMonthPeriod& period = fModule.GetPeriod();
    const QLMTitreRow::States states{fModule.IsPlannedShown(), fModule.IsCommittedShown(), fModule.IsClearedShown()};
    // Without totals the movements stay empty, but the quote is still worked out.
    if (QLMUserTotaux* totaux = fModule.GetTotaux())
        fRow.Load(*totaux, *compte, entry, titre, period, states);
    // The sale quote is taken as adjusted for splits at the end of the shown period.
    double quote = QLMTitreRow::SplitAdjusted(titre, period.GetEnd(), titre.Get(Titre::coursVente));
    // A holding in another currency: its quote into the main currency first.
    const DeviseCode devise = compte->GetDevise();
    // An account with no currency set, or with the main one, keeps its quote as it is.
    if (!devise.IsNone() && devise != group.GetMainDeviseCode())
        quote = group.ConvertToMainDevise(devise, quote);
    // Valued last, because the quantity comes from the record loaded above and counts only the
    // operation states that are shown.
    fRow.Value(quote, QLMTitreRow::Shown(fRow.GetValues().quantite, states));
}

void QLMUserTitresTable::BeginComputeLine(int16_t line) { Compute(line); }

void QLMUserTitresTable::EndComputeLine(int16_t) { fComputing = false; }

double QLMUserTitresTable::ComputeCellValue(int16_t line, int16_t column, int16_t k, RGBColor*, uint8_t* style,
                                            uint8_t*)
{
    // Only the first value of a cell and columns 1 to 14 exist; anything else counts as 0.
    if (k != 1 || column < 1 || column > 14)
        return 0;
    // Between BeginComputeLine and EndComputeLine the record is already that of this line, so
    // fourteen cells cost one computation. A call outside that bracket, or for another line,
    // computes it here.
    if (line != fLine || !fComputing)
        Compute(line);
    bool converted = false;
    double value = fRow.CellValue(column, converted);
    // The record works in the main currency and tells through this flag which values have to be
    // brought to the currency shown. Without the flag the value stands as it is.
    if (converted)
        value = fModule.ConvertFromMain(value);
    if (style) {
        // Emphasised: the computed columns, and the quote updated today.
        *style = value > 0 ? kTitresStylePositive : kTitresStyleOther;
        // Both dates are compared as days, so a quote updated earlier today is still marked.
        if (QLMTitreRow::IsComputedColumn(column) ||
            (column == 11 && RecordCompareDays(fRow.GetTitre().Get(Titre::dateMAJ), fModule.GetToday()) == 0))
            *style |= kTitresMarkedFlag;
    }
    return value;
}

// The total is the sum of the cells as displayed, each already converted, so it is computed again
// from the rows and not read from the totals.
double QLMUserTitresTable::ComputeCellSecondValue(int16_t column, int16_t k, RGBColor* colour, uint8_t* style,
                                                  uint8_t* align)
{
    double total = 0;
    const int16_t lines = fModule.GetRows().CountItems();
    for (int16_t line = 1; line <= lines; ++line) {
        // Computed first so that the cell call below finds the line ready and does not compute it
        // a second time.
        Compute(line);
        // No style is passed: the style of the total depends on the sum and is set once after the
        // loop.
        total += ComputeCellValue(line, column, k, colour, nullptr, align);
        fComputing = false;
    }
    if (style) {
        *style = total > 0 ? kTitresStylePositive : kTitresStyleOther;
        if (QLMTitreRow::IsComputedColumn(column))
            *style |= kTitresMarkedFlag;
    }
    return total;
}

// For example column 4 gives 1, column 6 gives 0 and column 13 gives 2. Column 10 returns false
// and leaves the caller's sign untouched.
bool QLMUserTitresTable::GetDetailSign(int16_t column, uint8_t& sign)
{
    switch (column) {
    case 3:
    case 4: sign = 1; return true;
    case 5:
    case 6: sign = 0; return true;
    case 9:
    case 12:
    case 13:
    case 14: sign = 2; return true;
    default: return false;
    }
}

void QLMUserTitresTable::ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t subCode, void*)
{
    // A change of currency or of states in the module refreshes the table even while a line is
    // being computed, whereas the two sources below are ignored during that time.
    const bool module = broadcaster == &fModule && code == kQLMModuleMessage &&
                        (subCode == kQLMModuleCurrencyChanged || subCode == kQLMModuleStatesChanged);
    const bool totals = code == kQLMTotauxMessage && subCode == kTotoTitresChanged;
    const bool set = code == kCPResourceMessage && broadcaster == fModule.GetGroup().GetTitresSet();
    if (module || ((totals || set) && !fComputing))
        ContentsChanged();
}

StringPtr QLMUserTitresColumns::GetItemTitle(int16_t index, StringPtr text, bool* isExtra, RGBColor*)
{
    // The caller may pass null when it only wants the title.
    if (isExtra)
        *isExtra = QLMTitreRow::IsComputedColumn(index);
    return GetAppListString(kUserTitresColumnTitles, index, text);
}

// ---------------------------------------------------------------------------
// Module

QLMUserTitres::QLMUserTitres(QLMUserPreferences& group, bool isMain)
    : QLMUserModule(group, kKind, kModuleId), fIsMain(isMain), fTable(*this), fColumns(&fTable),
      fRows(&fTable, group.GetTitresSet()), fTopLeft(&fTable)
{
    // Both headers were built on the table in the initialiser list; the table learns of them here,
    // before any message can reach it.
    fTable.SetRowHeader(&fRows);
    fTable.SetColumnHeader(&fColumns);
    // The defaults come first, so a portfolio that is not the main one, which reads nothing from
    // the group, still has a complete record.
    InitQLMCompteTitresPrefs(fPrefs);
    if (CPResourceSet* set = group.GetTitresSet())
        set->AddListener(&fTable);
    // Only the main portfolio takes the group's slot and its stored settings.
    if (fIsMain) {
        QLMSetUserModule(group, QLMUserModuleSlot::kTitres, this);
        group.GetTitresPrefs(fPrefs);
    }
    // Kept as it was read, before the user changes anything, since the destructor hands it to the
    // write-back along with the final settings.
    fKept.Take(fPrefs);
    const PeriodRec period = fPrefs.Get(QLMCompteTitresPrefs::period);
    fPeriod = CPMonthPeriod(period.begin, period.end);
    // The base version is named on purpose: the record already holds this currency and no pop-up
    // has to follow yet.
    QLMModule::SetCurrency(fPrefs.Get(QLMCompteTitresPrefs::devise));
    PeriodChanged();
}

QLMUserTitres::~QLMUserTitres()
{
    // The totals are left only if OpenTitresWindow joined them.
    if (QLMUserTotaux* totaux = GetTotaux(); totaux && fListening)
        totaux->RemoveListener(&fTable);
    // A secondary portfolio stores nothing, so its settings end with it.
    if (!fIsMain)
        return;
    // The states and the currency are written to the record as they change; the period lives in
    // fPeriod and is copied back only here.
    fPrefs.Set(QLMCompteTitresPrefs::period, PeriodRec{fPeriod.GetStart(), fPeriod.GetEnd()});
    fKept.WriteBack(GetGroup(), &QLMUserPreferences::GetTitresPrefs, &QLMUserPreferences::SetTitresPrefs, fPrefs);
    // Another portfolio may have taken the slot since, and it must not be cleared under it.
    if (QLMGetUserModule(GetGroup(), QLMUserModuleSlot::kTitres) == this)
        QLMSetUserModule(GetGroup(), QLMUserModuleSlot::kTitres, nullptr);
}

QLMUserTotaux* QLMUserTitres::GetTotaux() const { return GetGroup().GetTotaux(); }

// A day of 0 means none was set, and the current date is used.
CPDate QLMUserTitres::GetToday() const { return fToday ? fToday : RecordCurrentDate(); }

// Opens the module, then starts listening to the totals. A window given by the caller keeps its
// own title and visibility.
void QLMUserTitres::OpenTitresWindow(CPWindow* window)
{
    Open(window);
    if (!window)
        if (CPWindow* own = GetWindow()) {
            Str255 title, name;
            GetAppListString(kUserTitresTitleList, kUserTitresTitleItem, title);
            GetGroup().GetFileName(name);
            // The file name replaces the ^1 of the title.
            CPReplaceParam(title, '1', name);
            own->SetTitle(title);
            own->Show();
        }
    // The flag keeps a second opening from adding the table twice, and tells the destructor that
    // there is something to undo.
    if (QLMUserTotaux* totaux = GetTotaux(); totaux && !fListening) {
        totaux->AddListener(&fTable);
        fListening = true;
    }
}

// The record is changed before the base is called, because the Is...Shown methods read it: whoever
// reacts to the base call then sees the new states.
void QLMUserTitres::SetOperationStates(bool planned, bool committed, bool cleared)
{
    fPrefs.Set(QLMCompteTitresPrefs::showPrevu, uint8_t(planned));
    fPrefs.Set(QLMCompteTitresPrefs::showEngage, uint8_t(committed));
    fPrefs.Set(QLMCompteTitresPrefs::showPointe, uint8_t(cleared));
    QLMModule::SetOperationStates(planned, committed, cleared);
}

// As for the states, the record comes first since GetCurrency reads it. The pop-up is set last,
// which covers a change that did not start from the pop-up.
void QLMUserTitres::SetCurrency(DeviseCode code)
{
    fPrefs.Set(QLMCompteTitresPrefs::devise, code);
    QLMModule::SetCurrency(code);
    QLMSetPopUpCurrency(&GetGroup(), GetCurrencyMenu(), code);
}

// Both results are cleared before the tests, so a failed call never leaves an old account or id
// with the caller.
bool QLMUserTitres::GetSelectedTitre(QLMCompte*& outCompte, ResID& outId) const
{
    const int16_t row = GetSelectedRow();
    QLMUserTitresSet* titres = GetGroup().GetTitresSet();
    outCompte = nullptr;
    outId = 0;
    // Rows count from 1; 0 means no selection, and a row past the last one can remain when the
    // list has become shorter. The casts are there because the header's methods are not const.
    if (row < 1 || row > const_cast<QLMUserTitresRows&>(fRows).CountItems() || !titres)
        return false;
    const ResID entry = const_cast<QLMUserTitresRows&>(fRows).GetItemId(row);
    return titres->GetTitreAt(int16_t(entry), outCompte, outId) && outCompte;
}

bool QLMUserTitres::FailureText(int failures, ConstStringPtr lastError, StringPtr out)
{
    if (failures <= 0)
        return false;
    // An error text counts only if it is not null and its length byte is not 0.
    const bool withText = lastError && lastError[0];
    // One failure with a text gives item 16, one without gives 17, several with a text give 18 and
    // several without give 19.
    GetAppListString(kUserTitresQuotesList, int16_t(kUserTitresOneErrorText + (failures > 1 ? 2 : 0) + (withText ? 0 : 1)),
                     out);
    if (withText)
        CPReplaceParam(out, '1', lastError);
    return true;
}

// Asks each holding account to update its own security, gathers the failures and says them once at
// the end instead of one alert for each security.
void QLMUserTitres::UpdateQuotes(bool selectedOnly)
{
    QLMUserTitresSet* titres = GetGroup().GetTitresSet();
    if (!titres)
        return;
    // These are entry numbers of the group's set, not ids of the accounts.
    std::vector<int16_t> entries;
    if (selectedOnly) {
        const int16_t row = GetSelectedRow();
        if (row >= 1 && row <= fRows.CountItems())
            entries.push_back(int16_t(fRows.GetItemId(row)));
    } else {
        for (int16_t i = 1; i <= titres->CountResources(); ++i)
            entries.push_back(i);
    }
    const auto progress = selectedOnly ? nullptr
                                       : CPMakeProgressFromList(kUserTitresQuotesList, kUserTitresProgress, 0, 0);
    int failures = 0, lookedUp = 0;
    Str255 lastError{};
    for (size_t i = 0; i < entries.size(); ++i) {
        // With 4 entries the bar shows 0, 25, 50 and 75, then 100 after the loop.
        if (progress)
            progress->SetValue(int16_t(i * 100 / entries.size()));
        QLMCompte* compte = nullptr;
        ResID id = 0;
        Titre titre;
        InitTitre(titre);
        // An entry that no longer leads to an account or a readable record is passed over and
        // counts neither as looked up nor as failed.
        if (!titres->GetTitreAt(entries[i], compte, id) || !compte ||
            !titres->TryReadResource(entries[i], &titre, int32_t(sizeof titre)))
            continue;
        Str255 error{};
        lookedUp += HasCode(titre) ? 1 : 0;
        // The update is tried for a security without a code too, but its failure is not counted.
        if (!compte->UpdateTitreQuote(id, error) && HasCode(titre)) {
            ++failures;
            CPCopyPString(error, lastError);
        }
    }
    if (progress)
        progress->SetValue(100);
    Str255 text;
    // An empty list says nothing here. With entries but no code among them, this message takes the
    // place of the failure text.
    if (!entries.empty() && lookedUp == 0) {
        // The quotes are looked up by code: said, instead of a run that changes nothing.
        ShowAlert(CPUTF8StringToPString("Aucun titre du portefeuille n'a de code ISIN ou Sicovam : aucun cours ne peut "
                                        "être cherché sur Internet. Indiquez ces codes dans la fiche de chaque titre.",
                                        text));
        return;
    }
    if (FailureText(selectedOnly ? std::min(failures, 1) : failures, lastError, text))
        ShowAlert(text);
}

// Works on the account's own set and id, unlike the table, which goes through the entries of the
// group.
void QLMUserTitres::ShowTitreInfos()
{
    QLMCompte* compte = nullptr;
    ResID id = 0;
    if (!GetSelectedTitre(compte, id) || !compte)
        return;
    Str255 error{}, text;
    Titre titre;
    InitTitre(titre);
    if (CPResourceSet* set = compte->GetTitresSet())
        set->TryReadResource(id, &titre, int32_t(sizeof titre));
    // The order of the tests matters: the page is asked for first, and only a failure on a
    // security with a code goes on to choose a text.
    if (!compte->GetTitreInfos(id, GetInfosWebView(), error) && HasCode(titre) && FailureText(1, error, text))
        ShowAlert(text);
}

// The id is the one in the account's set. The edit goes there directly because the group's set
// only mirrors it.
void QLMUserTitres::EditTitre(QLMCompte& compte, ResID id)
{
    Str255 name;
    if (CPResourceSet* set = compte.GetTitresSet())
        set->EditResourceWithDialog(id, name);
}

// The headers are told before the contents, and the display's hook comes last, when the table
// already follows the new period.
void QLMUserTitres::PeriodMoved(bool rows)
{
    fTable.HeaderChanged(&fColumns);
    if (rows)
        fTable.HeaderChanged(&fRows);
    fTable.ContentsChanged();
    PeriodChanged();
}

bool QLMUserTitres::GetCommandStatus(CPCommandID command, bool& enabled, bool& marked)
{
    // The period commands are answered first, from the period alone.
    if (QLMGetPeriodCommandStatus(command, fPeriod, enabled, marked))
        return true;
    enabled = true;
    marked = false;
    QLMCompte* compte = nullptr;
    ResID id = 0;
    switch (command) {
    // Claimed but disabled, so the question is not passed on to the base.
    case kUserTitresAssistantCommand: enabled = false; return true;
    case kUserTitresUpdateAllCommand: {
        // Nothing to update without a security.
        QLMUserTitresSet* set = GetGroup().GetTitresSet();
        // Only the main portfolio updates everything; a secondary one shows the command disabled.
        enabled = fIsMain && set && set->CountResources() > 0;
        return true;
    }
    case kUserTitresInfosCommand:
    case kUserTitresUpdateOneCommand:
    case kUserTitresEditCommand: enabled = GetSelectedTitre(compte, id); return true;
    default: break;
    }
    return QLMUserModule::GetCommandStatus(command, enabled, marked);
}

bool QLMUserTitres::DoCommand(CPCommandID command)
{
    if (command == kQLMCurrencyPopupCommand) {
        SetCurrency(QLMGetPopUpCurrency(&GetGroup(), GetCurrencyMenu()));
        return true;
    }
    bool changed = false, moved = false;
    // A period command that changes nothing is still claimed, but triggers no refresh.
    if (QLMDoPeriodCommand(command, fPeriod, 0, changed, moved)) {
        if (changed)
            PeriodMoved(moved);
        return true;
    }
    QLMCompte* compte = nullptr;
    ResID id = 0;
    switch (command) {
    case kUserTitresAssistantCommand: return true;
    case kUserTitresUpdateAllCommand:
        if (fIsMain)
            UpdateQuotes(false);
        return true;
    case kUserTitresUpdateOneCommand:
        // Tested again here, since a command can arrive without its status having been asked just
        // before.
        if (GetSelectedTitre(compte, id))
            UpdateQuotes(true);
        return true;
    case kUserTitresInfosCommand: ShowTitreInfos(); return true;
    case kUserTitresEditCommand:
        if (GetSelectedTitre(compte, id))
            EditTitre(*compte, id);
        return true;
    default: break;
    }
    return QLMUserModule::DoCommand(command);
}

// The table is paged inside what remains between the header and footer bands. DrawPage uses the
// same rectangle, and the two must stay alike or the count would not match the pages drawn.
// Without a table view there is one page.
void QLMUserTitres::GetPageCount(const Rect& pageRect, int16_t& across, int16_t& down, bool& acrossFirst)
{
    across = down = 1;
    acrossFirst = true;
    if (!fTableView)
        return;
    Rect r = pageRect;
    r.top = GetPrintHeaderBand(pageRect).bottom;
    r.bottom = GetPrintFooterBand(pageRect).top;
    fTableView->GetPageCount(r, across, down, acrossFirst);
}

void QLMUserTitres::DrawPage(CPPrintDoc* doc, CPPrintPage* page, CPGraphicEnv* env, const Rect& pageRect)
{
    if (!env)
        return;
    Str255 title;
    GetGroup().GetFileName(title);
    DrawModulePrintHeader(*env, page, GetPrintHeaderBand(pageRect), title, nullptr);
    // Without a view the page still gets its header and footer.
    if (fTableView) {
        Rect body = pageRect;
        body.top = GetPrintHeaderBand(pageRect).bottom;
        body.bottom = GetPrintFooterBand(pageRect).top;
        fTableView->DrawPage(doc, page, env, body);
    }
    DrawModulePrintFooter(*env, page, GetPrintFooterBand(pageRect));
}
