/*
 * Shows an account's securities as a table, one line per security, and carries out the commands on
 * them, on the period and on the quotes document. The table loads one security at a time from the
 * securities set and the totals into a shared row, and its cells are read from that row. The
 * module holds the period, states and currency used for this, loaded from the account's prefs and
 * written back by StorePrefs. Period changes made after construction pass through PeriodMoved,
 * which refreshes the table; totals and set messages refresh it too, except while a row is being
 * computed.
 */
#include "account/titres/QLMCompteTitres.h"

#include "account/QLMCompteDetailOpener.h"
#include "ui/tables/CPTableView.h"
#include "account/QLMCompteTotaux.h"
#include "account/QLMModulePeriod.h"
#include "account/titres/QLMTitresUpdateAssistant.h"
#include "core/CPAlerts.h"
#include "core/CPFilePanels.h"
#include "core/CPPlatformUtils.h"
#include "core/CPStringLists.h"
#include "records/CPRecordDates.h"
#include "records/OperationAuto.h"
#include "storage/CPResourceSet.h"
#include "storage/CPStoredFileRef.h"
#include "ui/CPPopUpButton.h"

#include <cmath>

namespace {

enum : CPCommandID {
    kAssistantCommand = 3201, kSettingsCommand = 3202, kUpdateAllCommand = 3203, kUpdateOneCommand = 3204,
    kInfosCommand = 3205, kEditCommand = 3206, kTableViewCommand = 9107,
    kPortfolioCommand = 1107,
};
constexpr int16_t kTitresTitle = 13;
constexpr int16_t kColumnTitles = 365;
constexpr int16_t kSaveMessage = 17;
constexpr int16_t kErrorList = 351;
constexpr int16_t kLinkError = 14;
constexpr int16_t kFormatError = 15;
constexpr int16_t kInfosList = 439;
constexpr int16_t kInfosErrorText = 16;
constexpr int16_t kInfosError = 17;
constexpr int16_t kSecuritiesTab = 8;
constexpr OSType kTextType = CPFourCC("TEXT");

} // namespace

// ---------------------------------------------------------------------------
// Table

QLMCompteTitresTable::QLMCompteTitresTable(QLMCompteTitres& module, QLMCompte& compte)
    : fModule(module), fCompte(compte)
{
    // The totals are joined later, in OpenTitresWindow, and left in the module's destructor.
    module.AddListener(this);
    if (CPResourceSet* set = compte.GetTitresSet())
        set->AddListener(this);
}

void QLMCompteTitresTable::GetCellFormat(int16_t, int16_t column, int16_t& decimals, bool& grouping) const
{
    const QLMCompteGroup* group = fCompte.GetGroup();
    // Quantity columns have their own number of decimals in the group. An account without a group
    // gets 2 decimals and no thousands separator.
    decimals = group ? (QLMTitreRow::IsQuantityColumn(column) ? group->GetTitreQuantityDecimals() : group->GetDecimals()) : 2;
    grouping = group && group->UsesThousandsSeparator();
}

void QLMCompteTitresTable::GetCellText(int16_t line, int16_t column, int16_t k, StringPtr text, RGBColor* colour,
                                       uint8_t* style, uint8_t* align)
{
    CPTable::GetCellText(line, column, k, text, colour, style, align);
    if (const QLMCompteGroup* group = fCompte.GetGroup())
        QLMTitreRow::TrimCellText(text, column, group->GetTitreQuantityDecimals());
}

void QLMCompteTitresTable::GetCellSecondText(int16_t column, int16_t k, StringPtr text, RGBColor* colour,
                                             uint8_t* style, uint8_t* align)
{
    // These five columns show no total: the text is emptied and the base class is not called. The
    // other columns take their total's text from it.
    if (column == 2 || column == 8 || column == 10 || column == 11 || column == 14) {
        text[0] = 0;
        return;
    }
    CPTable::GetCellSecondText(column, k, text, colour, style, align);
}

void QLMCompteTitresTable::Compute(int16_t line)
{
    // Set before anything is read: while it is true, ListenToMessage ignores messages from the
    // totals and the set, so loading a row cannot make the table refresh itself. It also marks
    // fRow as usable for fLine.
    fComputing = true;
    fLine = line;
    fId = fModule.GetRows().GetItemId(line);
    Titre titre;
    // Without a securities set the record keeps these initial values for the rest of the
    // computation.
    InitTitre(titre);
    if (CPResourceSet* set = fCompte.GetTitresSet())
        set->TryReadResource(fId, &titre, int32_t(sizeof(titre)));
    const CPMonthPeriod& period = fModule.GetPeriod();
    const QLMTitreRow::States states{fModule.IsPlannedShown(), fModule.IsCommittedShown(), fModule.IsClearedShown()};
    // Starts from a fresh row, so nothing of the previous security remains when there are no
    // totals to load from.
    fRow = QLMTitreRow();
    if (QLMCompteTotaux* totaux = fModule.GetTotaux())
        fRow.Load(*totaux, fCompte, fId, titre, period, states);
    // Every state of the held quantity, whichever are shown.
    const MontantSet& q = fRow.GetValues().quantite;
    // The selling price, adjusted for splits at the period's end, is applied to the whole
    // quantity. With 5 planned, 10 committed and 20 cleared, 35 are valued even if only cleared
    // operations are shown.
    fRow.Value(QLMTitreRow::SplitAdjusted(titre, period.GetEnd(), titre.Get(Titre::coursVente)),
               float(q.prevu + q.engage + q.pointe));
    fDevise = fCompte.GetDevise();
}

// Loads the row once for the line; its cells then share it until EndComputeLine.
void QLMCompteTitresTable::BeginComputeLine(int16_t line) { Compute(line); }

void QLMCompteTitresTable::EndComputeLine(int16_t) { fComputing = false; }

double QLMCompteTitresTable::ComputeCellValue(int16_t line, int16_t column, int16_t, RGBColor*, uint8_t* style,
                                              uint8_t*)
{
    // A row already loaded for this line is reused. For another line, or when none is being
    // computed, it is loaded first, so a cell can be asked for on its own.
    if (line != fLine || !fComputing)
        Compute(line);
    if (column < 1 || column > 14)
        return 0;
    // CellValue sets this for a value that has to be converted from the account's currency; the
    // others are returned as they are.
    bool converted = false;
    double value = fRow.CellValue(column, converted);
    if (converted)
        value = fModule.ConvertAmount(fDevise, DeviseCode(), value, 0.0);
    // Chosen after the conversion, so the style is that of the value returned.
    if (style)
        *style = fRow.CellStyle(value, column, fModule.GetToday());
    return value;
}

double QLMCompteTitresTable::ComputeCellSecondValue(int16_t column, int16_t k, RGBColor* colour, uint8_t* style,
                                                    uint8_t* align)
{
    // The total is added up from the cells, each already converted. The row is loaded here for
    // each line, so ComputeCellValue finds it ready and does not load it again. Values of 100 and
    // -40 give 60.
    double total = 0;
    const int16_t lines = fModule.GetRows().CountItems();
    for (int16_t line = 1; line <= lines; ++line) {
        Compute(line);
        // No style is passed for the single cells, as the one set below belongs to the total.
        total += ComputeCellValue(line, column, k, colour, nullptr, align);
        // Ends the line as EndComputeLine would, so that messages from the totals and the set are
        // heard again after the loop.
        fComputing = false;
    }
    // Only a total above zero gets the positive style; zero and negative totals share the other
    // one. The computed flag is added to either.
    if (style) {
        *style = total > 0 ? kTitresStylePositive : kTitresStyleOther;
        if (QLMTitreRow::IsComputedColumn(column))
            *style |= kTitresComputedFlag;
    }
    return total;
}

bool QLMCompteTitresTable::MakeDetailFilter(int16_t line, int16_t column, ResID& titre, int16_t& kind)
{
    // The line is checked first, so GetItemId is asked only for an existing row. Columns without a
    // detail kind are refused too.
    if (line < 1 || line > fModule.GetRows().CountItems() || !QLMTitreRow::DetailKindOfColumn(column, kind))
        return false;
    titre = fModule.GetRows().GetItemId(line);
    return true;
}

CPCellViewer* QLMCompteTitresTable::GetCellViewer(int16_t line, int16_t column, int16_t, bool)
{
    // The detail is opened from here as a side effect. The table itself always gets null, whether
    // or not a detail was opened.
    ResID titre = 0;
    int16_t kind = 0;
    if (MakeDetailFilter(line, column, titre, kind))
        if (QLMCompteDetailOpener* opener = QLMGetCompteDetailOpener())
            opener->OpenTitreDetail(fCompte, fModule, titre, kind, fModule.GetPeriod());
    return nullptr;
}

void QLMCompteTitresTable::ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t subCode, void*)
{
    // A change of currency or states in the module refreshes the table even during a computation.
    // Messages from the totals or the set do so only between computations. A new period needs no
    // message here, as PeriodMoved refreshes the table directly.
    const bool module = broadcaster == &fModule && code == kQLMModuleMessage &&
                        (subCode == kQLMModuleCurrencyChanged || subCode == kQLMModuleStatesChanged);
    const bool totals = code == kQLMTotauxMessage && subCode == kTotoTitresChanged;
    const bool set = code == kCPResourceMessage && broadcaster == fCompte.GetTitresSet();
    if (module || ((totals || set) && !fComputing))
        ContentsChanged();
}

StringPtr QLMCompteTitresColumns::GetItemTitle(int16_t index, StringPtr text, bool* isExtra, RGBColor*)
{
    if (isExtra)
        *isExtra = false;
    return GetAppListString(kColumnTitles, index, text);
}

// ---------------------------------------------------------------------------
// Module

QLMCompteTitres::QLMCompteTitres(QLMCompte& compte, bool embedded)
    : QLMCompteModule(compte, kModuleId), fTitres(compte.GetTitresSet()), fEmbedded(embedded),
      fTable(*this, compte), fColumns(&fTable), fRows(&fTable, compte.GetTitresSet()), fTopLeft(&fTable)
{
    fTable.SetRowHeader(&fRows);
    fTable.SetColumnHeader(&fColumns);
    // Defaults come first, then the account's stored prefs are read over them.
    InitQLMCompteTitresPrefs(fPrefs);
    compte.GetTitresPrefs(fPrefs);
    // Taken before anything is changed, so that WriteBack later has the prefs as they were loaded.
    fKept.Take(fPrefs);
    const PeriodRec period = fPrefs.Get(QLMCompteTitresPrefs::period);
    fPeriod = CPMonthPeriod(period.begin, period.end);
    // The base class version is called on purpose: SetCurrency of this class would also set the
    // currency pop-up.
    QLMModule::SetCurrency(fPrefs.Get(QLMCompteTitresPrefs::devise));
    if (fEmbedded)
        compte.SetModuleSlot(QLMCompteModuleSlot::kTitres, this);
}

QLMCompteTitres::~QLMCompteTitres()
{
    // The table is a member and is destroyed with the module, so the totals must let go of it
    // first. This is done only if OpenTitresWindow added it.
    if (QLMCompteTotaux* totaux = GetTotaux(); totaux && fListening)
        totaux->RemoveListener(&fTable);
    // An embedded module stores its prefs when it goes and then frees its slot in the account. One
    // that is not embedded stores them only when the quotes link is made or stopped.
    if (fEmbedded) {
        StorePrefs();
        GetCompte().SetModuleSlot(QLMCompteModuleSlot::kTitres, nullptr);
    }
}

// Null when the account has no totals or they are of another type, so callers test the result.
QLMCompteTotaux* QLMCompteTitres::GetTotaux() const { return dynamic_cast<QLMCompteTotaux*>(GetCompte().GetTotaux()); }

// A date set in fToday takes precedence over the current one; zero means none is set.
CPDate QLMCompteTitres::GetToday() const { return fToday ? fToday : RecordCurrentDate(); }

void QLMCompteTitres::StorePrefs()
{
    // The period lives in fPeriod while the module is used and is copied into the prefs only here.
    // States and currency are put there as they change.
    fPrefs.Set(QLMCompteTitresPrefs::period, PeriodRec{fPeriod.GetStart(), fPeriod.GetEnd()});
    fKept.WriteBack(GetCompte(), &QLMCompte::GetTitresPrefs, &QLMCompte::SetTitresPrefs, fPrefs);
}

void QLMCompteTitres::OpenTitresWindow(CPWindow* window)
{
    Open(window);
    // The flag keeps a second call from adding the table to the totals twice.
    if (QLMCompteTotaux* totaux = GetTotaux(); totaux && !fListening) {
        totaux->AddListener(&fTable);
        fListening = true;
    }
    // Only a window the module made itself is titled and shown here; a window passed in is left to
    // the caller.
    if (!window && GetWindow()) {
        TitleOwnWindow(kTitresTitle);
        GetWindow()->Show();
    }
}

void QLMCompteTitres::SetOperationStates(bool planned, bool committed, bool cleared)
{
    fPrefs.Set(QLMCompteTitresPrefs::showPrevu, uint8_t(planned));
    fPrefs.Set(QLMCompteTitresPrefs::showEngage, uint8_t(committed));
    fPrefs.Set(QLMCompteTitresPrefs::showPointe, uint8_t(cleared));
    QLMModule::SetOperationStates(planned, committed, cleared);
}

void QLMCompteTitres::SetCurrency(DeviseCode code)
{
    // The prefs, the base module and the pop-up each hold the currency, so all three are set
    // together.
    fPrefs.Set(QLMCompteTitresPrefs::devise, code);
    QLMModule::SetCurrency(code);
    QLMSetPopUpCurrency(GetModuleGroup(), GetPopUpCurrency(), code);
}

DeviseCode QLMCompteTitres::GetCurrency() const
{
    // With no currency in the prefs, the module's own is used.
    const DeviseCode code = fPrefs.Get(QLMCompteTitresPrefs::devise);
    return code.IsNone() ? QLMModule::GetCurrency() : code;
}

void QLMCompteTitres::SetPeriod(const CPMonthPeriod& period)
{
    fPeriod = period;
    PeriodMoved(false);
}

void QLMCompteTitres::PeriodMoved(bool rows)
{
    // To be called after fPeriod has changed. The column header and the cells are always
    // refreshed; the row header only when rows is true, as for the back and forward steps.
    fTable.HeaderChanged(&fColumns);
    if (rows)
        fTable.HeaderChanged(&fRows);
    fTable.ContentsChanged();
    PeriodChanged();
}

bool QLMCompteTitres::IsRowSelected()
{
    // Rows count from 1: with five securities, 1 to 5 pass, while 0 and 6 count as no selection.
    // Commands on a single security rely on this before they call GetItemId.
    const int16_t row = GetSelectedRow();
    return row >= 1 && row <= fRows.CountItems();
}

void QLMCompteTitres::OpenAccountSettings()
{
    GetCompte().SetPrefsTab(kSecuritiesTab);
    GetCompte().ShowPreferences();
}

void QLMCompteTitres::EditSelectedTitre()
{
    if (IsRowSelected())
        EditTitre(fRows.GetItemId(GetSelectedRow()));
}

void QLMCompteTitres::EditTitre(ResID id)
{
    Str255 name;
    if (fTitres)
        fTitres->EditResourceWithDialog(id, name);
}

bool QLMCompteTitres::GetCommandStatus(CPCommandID command, bool& enabled, bool& marked)
{
    enabled = true;
    marked = false;
    // Month count commands are handled before the switch, here and in DoCommand. The mark goes to
    // the one equal to the current count: a 12-month period marks only the command for 12.
    if (int32_t count = 0; QLMMonthCountOfCommand(command, count)) {
        marked = fPeriod.GetMonthCount() == count;
        return true;
    }
    switch (command) {
    case kAssistantCommand:
    // Both depend on the module being embedded, and DoCommand tests this again before it acts.
    case kUpdateAllCommand: enabled = fEmbedded; return true;
    case kUpdateOneCommand:
    case kInfosCommand:
    case kEditCommand: enabled = IsRowSelected(); return true;
    case kPortfolioCommand: {
        // The owner is asked only for the mark; its answer on enabling is dropped and the command
        // stays enabled.
        bool ownerEnabled = false;
        CPPrintableWindowOwner::GetCommandStatus(command, ownerEnabled, marked);
        enabled = true;
        return true;
    }
    case kSettingsCommand:
    case kQLMAskPeriodStartCommand:
    case kQLMAskMonthCountCommand:
    case kQLMPeriodBackCommand:
    case kQLMPeriodForwardCommand:
    case kQLMCurrencyPopupCommand: return true;
    default: break;
    }
    return QLMCompteModule::GetCommandStatus(command, enabled, marked);
}

bool QLMCompteTitres::DoCommand(CPCommandID command)
{
    if (int32_t count = 0; QLMMonthCountOfCommand(command, count)) {
        fPeriod.SetMonthCount(count);
        PeriodMoved(false);
        return true;
    }
    QLMCompte& compte = GetCompte();
    switch (command) {
    case kAssistantCommand:
        if (fEmbedded)
            RunUpdateAssistant();
        return true;
    case kSettingsCommand: OpenAccountSettings(); return true;
    case kUpdateAllCommand:
        if (fEmbedded)
            compte.UpdateAllTitresQuotes();
        return true;
    case kUpdateOneCommand:
        if (IsRowSelected()) {
            Str255 error{};
            compte.UpdateTitreQuote(fRows.GetItemId(GetSelectedRow()), error);
        }
        return true;
    case kInfosCommand: {
        if (!IsRowSelected())
            return true;
        // The record is read only for its two codes, which decide below whether a failed lookup is
        // worth an alert.
        Titre titre;
        InitTitre(titre);
        const ResID id = fRows.GetItemId(GetSelectedRow());
        if (fTitres)
            fTitres->TryReadResource(id, &titre, int32_t(sizeof(titre)));
        // Starts empty, so its length byte tells below whether a reason was given. With one, the
        // alert quotes it as parameter 1; without one, a general message is shown.
        Str255 error{};
        // A security without a code is looked up by nothing: no failure to tell.
        if (compte.GetTitreInfos(id, nullptr, error) ||
            (titre.TextView(Titre::codeISIN).empty() && titre.TextView(Titre::codeSICOVAM).empty()))
            return true;
        Str255 text;
        if (error[0]) {
            GetAppListString(kInfosList, kInfosErrorText, text);
            CPReplaceParam(text, '1', error);
        } else {
            GetAppListString(kInfosList, kInfosError, text);
        }
        ShowAlert(text);
        return true;
    }
    case kEditCommand: EditSelectedTitre(); return true;
    case kQLMAskPeriodStartCommand:
        if (QLMAskPeriodStart(fPeriod))
            PeriodMoved(false);
        return true;
    case kQLMAskMonthCountCommand: {
        // The question works on a copy, so fPeriod and the table stay as they are when it returns
        // false.
        int32_t count = fPeriod.GetMonthCount();
        if (QLMAskMonthCount(count)) {
            fPeriod.SetMonthCount(count);
            PeriodMoved(false);
        }
        return true;
    }
    case kQLMPeriodBackCommand:
    case kQLMPeriodForwardCommand:
        if (command == kQLMPeriodForwardCommand)
            StepMonthPeriodForward(fPeriod);
        else
            StepMonthPeriodBackward(fPeriod);
        PeriodMoved(true);
        return true;
    // The pop-up is the source here: its choice is read and passed to SetCurrency, which records
    // it in the prefs and the module.
    case kQLMCurrencyPopupCommand: SetCurrency(QLMGetPopUpCurrency(GetModuleGroup(), GetPopUpCurrency())); return true;
    default: break;
    }
    return QLMCompteModule::DoCommand(command);
}

void QLMCompteTitres::ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t subCode, void* data)
{
    QLMCompteModule::ListenToMessage(broadcaster, code, subCode, data);
}

namespace {
// The table's part of a page, between the printout's header and footer bands.
Rect TableBand(const Rect& pageRect)
{
    // Page counting and drawing both take the band from here, so they agree on the height. On a
    // page from 0 to 800 with a header ending at 60 and a footer starting at 760, the table gets
    // 60 to 760.
    Rect body = pageRect;
    body.top = GetPrintHeaderBand(pageRect).bottom;
    body.bottom = GetPrintFooterBand(pageRect).top;
    return body;
}
} // namespace

void QLMCompteTitres::GetPageCount(const Rect& pageRect, int16_t& across, int16_t& down, bool& acrossFirst)
{
    // Without a table view the printout still has one page, on which DrawPage puts the header and
    // footer alone.
    across = down = 1;
    acrossFirst = true;
    if (fTableView)
        fTableView->GetPrintPageCount(TableBand(pageRect), across, down, acrossFirst);
}

void QLMCompteTitres::DrawPage(CPPrintDoc* doc, CPPrintPage* page, CPGraphicEnv* env, const Rect& pageRect)
{
    if (!env)
        return;
    Str255 title;
    GetCompte().GetName(title);
    DrawModulePrintHeader(*env, page, GetPrintHeaderBand(pageRect), title, nullptr);
    if (fTableView)
        fTableView->DrawPage(doc, page, env, TableBand(pageRect));
    DrawModulePrintFooter(*env, page, GetPrintFooterBand(pageRect));
}

// ---------------------------------------------------------------------------
// The quotes update document

void QLMCompteTitres::RunUpdateAssistant()
{
    auto* assistant = new QLMTitresUpdateAssistantForm(*this);
    assistant->Open(true);
}

void QLMCompteTitres::RunUpdateAction(int16_t action)
{
    // In the pairs 1 and 2, 3 and 4, the even number also links the document for later updates.
    // Action 5 uses the linked file, 6 ends the link and 7 opens the document. Other numbers do
    // nothing.
    switch (action) {
    case 1:
    case 2: CreateQuotesDocument(action == 2); break;
    case 3:
    case 4: ReadQuotesDocument(action == 4); break;
    case 5: GetCompte().UpdateTitresFromLinkedFile(fPrefs); break;
    case 6: StopQuotesLink(); break;
    case 7: OpenQuotesDocument(); break;
    default: break;
    }
}

void QLMCompteTitres::CreateQuotesDocument(bool link)
{
    Str255 message, name;
    GetAppListString(kColumnTitles, kSaveMessage, message);
    GetCompte().GetName(name);
    CPFileSpec spec;
    // Cancelling leaves before anything is written or linked.
    if (!CPAskFileToSave(message, name, nullptr, kTextType, spec))
        return;
    GetCompte().WriteTitresQuotesFile(spec);
    // The link comes last, after the call that writes the file it refers to.
    if (link)
        MakeLink(spec);
}

void QLMCompteTitres::ReadQuotesDocument(bool link)
{
    CPFileSpec spec;
    const Str255 noPrompt{};
    if (!CPAskFileToOpen(noPrompt, nullptr, &kTextType, 1, spec))
        return;
    // A file that cannot be read as quotes gives an alert and is never linked, so an earlier link
    // stays as it was.
    if (!GetCompte().ReadTitresQuotesFile(spec)) {
        CPShowAlertFromList(kErrorList, kFormatError);
        return;
    }
    if (link)
        MakeLink(spec);
}

void QLMCompteTitres::MakeLink(const CPFileSpec& file)
{
    QLMCompte& compte = GetCompte();
    CPFileSpec base;
    compte.GetFileSpec(base);
    CPStoredFileRef ref = compte.MakeStoredFileRef();
    const ResID id = fPrefs.Get(QLMCompteTitresPrefs::autoFileRefID);
    bool linked = false;
    // An active link keeps its reference: with id 5, the new file is put under 5 again. Otherwise
    // a new reference is stored and its id recorded in the prefs.
    if (fPrefs.Get(QLMCompteTitresPrefs::autoUpdate) && id != 0) {
        ref.SetId(id);
        // A reference lost from the storage is stored again under its id.
        if (ref.Exists())
            linked = ref.Update(&base, file);
        else {
            ref.Store(&base, file);
            linked = ref.Exists();
        }
    } else {
        ref.Store(&base, file);
        // Store gives the reference its id; zero means that nothing was stored.
        linked = ref.GetId() != 0;
        fPrefs.Set(QLMCompteTitresPrefs::autoFileRefID, ref.GetId());
    }
    // The flag follows the outcome, so a failed attempt turns automatic updating off before the
    // alert is shown.
    fPrefs.Set(QLMCompteTitresPrefs::autoUpdate, uint8_t(linked));
    // Written back at once, since the destructor does this only for an embedded module.
    StorePrefs();
    if (!linked)
        CPShowAlertFromList(kErrorList, kLinkError);
}

void QLMCompteTitres::StopQuotesLink()
{
    const ResID id = fPrefs.Get(QLMCompteTitresPrefs::autoFileRefID);
    if (fPrefs.Get(QLMCompteTitresPrefs::autoUpdate) && id != 0) {
        CPStoredFileRef ref = GetCompte().MakeStoredFileRef();
        ref.SetId(id);
        // The reference may already be gone from the storage. The prefs are cleared below in
        // either case, so no id of a deleted reference stays in them.
        if (ref.Exists())
            ref.Delete();
    }
    fPrefs.Set(QLMCompteTitresPrefs::autoUpdate, uint8_t(0));
    fPrefs.Set(QLMCompteTitresPrefs::autoFileRefID, int16_t(0));
    StorePrefs();
}

void QLMCompteTitres::OpenQuotesDocument()
{
    if (!fPrefs.Get(QLMCompteTitresPrefs::autoUpdate))
        return;
    CPFileSpec spec;
    // Nothing happens, and no alert is shown, when the reference does not resolve to a file or
    // there are no panel services.
    if (GetCompte().ResolveFileRef(fPrefs.Get(QLMCompteTitresPrefs::autoFileRefID), nullptr, kTextType, false, spec))
        if (CPFilePanelServices* panels = CPGetFilePanelServices())
            panels->OpenItem(spec);
}
