/*
 * Computes a grid of amounts with one row per account and seven amount columns, each cell holding
 * one value or three, one per state. For a row, BeginComputeLine loads the account's amounts and
 * currency into the table's members, and ComputeCellValue then picks from them by column and
 * converts, so it depends on the row loaded last. The display mode in the module's settings
 * decides how the table reads the value number k, from the amounts to the colours and the detail
 * filters. Changes of mode, currency, operations or open accounts end in ContentsChanged on the
 * table. OpenCellDetail goes from a cell to a filter, then to a detail window.
 */
#include "group/QLMUserSoldes.h"

#include "account/QLMCompte.h"
#include "account/QLMModuleTablePrint.h"
#include "core/CPPlatformUtils.h"
#include "core/CPStringLists.h"
#include "group/QLMUserModelObject.h"
#include "group/QLMUserModuleTable.h"
#include "group/QLMUserPreferences.h"
#include "storage/CPResourceSet.h"
#include "ui/CPPopUpButton.h"
#include "ui/tables/CPTableView.h"

namespace {

constexpr int16_t kSoldesTexts = 350;
constexpr int16_t kTitles = 360;
constexpr int16_t kSoldesTitle = 17;
// Positions in the list kSoldesTexts, indexed by column - 1: column 5, the cleared balance, reads
// text 50.
constexpr int16_t kColumnTitles[7] = {40, 42, 44, 46, 50, 52, 54};
// The group colours of the balance columns' titles (none for the others).
constexpr int16_t kColumnColours[7] = {0, 0, 0, 0, 5, 4, 3};
// Colour numbers of the group, as ResolveColour takes them; 0 is kept free to mean no colour. The
// last three entries of kColumnColours are kCleared, kCommitted and kPlanned.
enum : int16_t { kNegative = 1, kPositive = 2, kPlanned = 3, kCommitted = 4, kCleared = 5 };

QLMUserSoldesHost* gSoldesHost = nullptr;

const QLMUserModuleEntry& Entry()
{
    // Looked up at the first call and kept for the rest of the run; the module's constructor needs
    // the name to be found.
    static const QLMUserModuleEntry* entry = QLMFindUserModule("QLMUserSoldes");
    return *entry;
}

// Leaves the caller's colour as it was when out is null, the index is 0 or the group has no such
// colour, so callers may pass an optional pointer straight on.
void ResolveColour(const QLMUserPreferences& group, int16_t index, RGBColor* out)
{
    CPRGBColor colour;
    if (out && index != 0 && group.GetColor(index, colour))
        *out = colour;
}

// A value in a cell: cleared, committed, planned in value lines 1 to 3.
double StateAmount(const MontantSet& set, int16_t k)
{
    // Any k but 1 and 2 reads the planned amount, so the range of k has to be checked before the
    // call, as ComputeCellValue does.
    return k == 1 ? set.pointe : k == 2 ? set.engage : set.prevu;
}

} // namespace

// ---------------------------------------------------------------------------
// Table

QLMUserSoldesTable::QLMUserSoldesTable(QLMUserPreferences& group, QLMUserSoldes& module)
    : fGroup(group), fModule(module)
{
    // The module is still being constructed here, as this table is one of its members: only its
    // base part may be relied on.
    group.AddListener(this, false);
    module.AddListener(this, false);
    SetCache(&fBuffer);
}

// fBuffer is a member and is destroyed before the CPTable base, so the base must let go of it
// first.
QLMUserSoldesTable::~QLMUserSoldesTable() { SetCache(nullptr); }

void QLMUserSoldesTable::GetDefaultFormat(int16_t& decimals, bool& grouping) const
{
    decimals = fGroup.GetDecimals();
    grouping = fGroup.UsesThousandsSeparator();
}

bool QLMUserSoldesTable::GetRowPosition(int16_t line, int16_t& outPosition) const
{
    auto* rows = GetRowHeader();
    if (!rows || line < 1 || line > rows->CountItems())
        return false;
    return fGroup.GetCompteIndexById(ResID(rows->GetItemId(line)), outPosition);
}

void QLMUserSoldesTable::ColourOf(int16_t column, int16_t k, double value, RGBColor* colour) const
{
    // Columns 1 to 4 are coloured by state when states are shown, else by sign, with zero counted
    // as positive. Columns 5 to 7 keep their own state's colour, but with states shown only in the
    // value line that holds their balance: column 6 is coloured at k = 2 and left alone at k = 1
    // and 3, where ComputeCellValue gives 0.
    const bool states = fModule.ShowsStates();
    int16_t index = 0;
    if (column >= 1 && column <= 4)
        index = states ? (k == 1 ? kCleared : k == 2 ? kCommitted : kPlanned) : value < 0 ? kNegative : kPositive;
    else if (column == 5 && (!states || k == 1))
        index = kCleared;
    else if (column == 6 && (!states || k == 2))
        index = kCommitted;
    else if (column == 7 && (!states || k == 3))
        index = kPlanned;
    ResolveColour(fGroup, index, colour);
}

double QLMUserSoldesTable::GetCellValue(int16_t line, int16_t column, int16_t k, RGBColor* colour, uint8_t* style,
                                        uint8_t* align)
{
    // The value comes first because its sign may choose the colour.
    const double value = CPTable::GetCellValue(line, column, k, colour, style, align);
    ColourOf(column, k, value, colour);
    return value;
}

double QLMUserSoldesTable::GetCellSecondValue(int16_t column, int16_t k, RGBColor* colour, uint8_t* style,
                                              uint8_t* align)
{
    const double value = CPTable::GetCellSecondValue(column, k, colour, style, align);
    ColourOf(column, k, value, colour);
    return value;
}

void QLMUserSoldesTable::GetCellMarkText(int16_t k, StringPtr text, RGBColor* colour)
{
    // With a single value there is no state to tell: one common text, and the colour stays
    // untouched.
    if (!fModule.ShowsStates()) {
        GetAppListString(kSoldesTexts, 1, text);
        return;
    }
    GetAppListString(kSoldesTexts, k == 1 ? 28 : k == 2 ? 25 : 22, text);
    ResolveColour(fGroup, k == 1 ? kCleared : k == 2 ? kCommitted : kPlanned, colour);
}

unsigned char QLMUserSoldesTable::GetCellMarkChar(int16_t k, RGBColor* colour)
{
    if (!fModule.ShowsStates())
        return ' ';
    ResolveColour(fGroup, k == 1 ? kCleared : k == 2 ? kCommitted : kPlanned, colour);
    // "√" and "•" in the application's charset.
    return k == 1 ? 0xC3 : k == 2 ? 0xA5 : '?';
}

void QLMUserSoldesTable::BeginComputeLine(int16_t line)
{
    // Everything is cleared before the first test, so that each early return leaves a row of zeros
    // and not the previous row's amounts.
    fCompte = nullptr;
    fReports = fSums = fGains = fTotals = fBalances = MontantSet();
    fDevise = DeviseCode();
    int16_t position = 0;
    UserCompte record;
    // The record's flag is tested before the open account is looked for, so a cleared flag gives
    // zeros for an open account too.
    if (!GetRowPosition(line, position) || !fGroup.ReadCompteRecord(position, record) ||
        record.Get(UserCompte::solde) == 0)
        return;
    QLMCompte* compte = nullptr;
    // An account that is found but already closed is treated like one that is not found: its row
    // falls through to the amounts in the record.
    if (fGroup.FindOpenCompte(position, compte, false) && compte && !compte->IsClosed()) {
        fCompte = compte;
        compte->GetReport(fReports);
        compte->GetSoldes(fSums);
        compte->GetTitresValuation(fGains);
        compte->GetSoldesParEtat(fTotals);
        compte->GetSoldesCumules(fBalances);
        fDevise = compte->GetDevise();
        return;
    }
    // A closed account: what the group keeps of it, unless it is protected.
    if (record.Get(UserCompte::hasPassword) != 0)
        return;
    fReports = record.Get(UserCompte::reports);
    fSums = record.Get(UserCompte::sums);
    fGains = record.Get(UserCompte::plusValues);
    // The record keeps only the three parts; the total and the balances are worked out here, where
    // an open account gives its own.
    fTotals = fReports + fSums + fGains;
    // Each balance includes the ones before it, so the order of these lines matters. Totals of 100
    // cleared, 20 committed and 5 planned give balances of 100, 120 and 125.
    fBalances.pointe = fTotals.pointe;
    fBalances.engage = fTotals.engage + fTotals.pointe;
    fBalances.prevu = fTotals.prevu + fBalances.engage;
    fDevise = fGroup.GetCompteDeviseCodeAt(position);
}

double QLMUserSoldesTable::ComputeCellValue(int16_t, int16_t column, int16_t k, RGBColor*, uint8_t*, uint8_t*)
{
    // Columns 5 to 7 share one set, since each balance is one of its three amounts.
    const MontantSet* sets[7] = {&fReports, &fSums, &fGains, &fTotals, &fBalances, &fBalances, &fBalances};
    if (column < 1 || column > 7 || k < 1 || k > 3)
        return 0;
    const MontantSet& set = *sets[column - 1];
    MontantSet shown;
    // Each state is converted on its own before any addition, so the single value of columns 1 to
    // 4 is the sum of the three values shown in the other mode.
    shown.prevu = fModule.ConvertAmount(fDevise, DeviseCode(), set.prevu, 0);
    shown.engage = fModule.ConvertAmount(fDevise, DeviseCode(), set.engage, 0);
    shown.pointe = fModule.ConvertAmount(fDevise, DeviseCode(), set.pointe, 0);
    // With states shown, a balance fills one of its three value lines: column 6 gives its amount
    // at k = 2, as 6 - 4 = 2, and 0 at k = 1 and 3.
    if (fModule.ShowsStates()) {
        if (column <= 4)
            return StateAmount(shown, k);
        // Each balance in the position of its own state.
        return column - 4 == k ? StateAmount(shown, k) : 0;
    }
    if (column <= 4)
        return shown.prevu + shown.engage + shown.pointe;
    // Here k plays no part; the column alone picks the state: 5 cleared, 6 committed, 7 planned.
    return StateAmount(shown, int16_t(column - 4));
}

CPCellViewer* QLMUserSoldesTable::GetCellViewer(int16_t line, int16_t column, int16_t k, bool)
{
    QLMAmountDetailRequest request;
    // One bit per state: 4 cleared, 2 committed, 1 planned, and 7 for all three when the cell
    // holds their sum.
    request.statusMask = !fModule.ShowsStates() ? 7 : k == 1 ? 4 : k == 2 ? 2 : 1;
    request.devise = fModule.GetReferenceCurrency();
    request.displayDevise = fModule.GetCurrency();
    switch (column) {
    case 2: request.kind = QLMAmountDetailRequest::kSums; break;
    case 4: request.kind = QLMAmountDetailRequest::kTotals; break;
    case 5: case 6: case 7:
        request.kind = QLMAmountDetailRequest::kBalances;
        // Replaces the mask taken from k, because a balance covers several states: the committed
        // one in column 6 is cleared plus committed, 4 + 2 = 6, and the planned one takes all 7.
        request.statusMask = column == 5 ? 4 : column == 6 ? 6 : 7;
        break;
    default: request.kind = QLMAmountDetailRequest::kListed; break; // no filter: 1 and 3
    }
    const bool filtered = request.kind != QLMAmountDetailRequest::kListed;
    auto* rows = GetRowHeader();
    // The "Total" row has no account, so its filter comes from the group's details, and there is
    // none for columns 1 and 3.
    if (rows && line == rows->CountItems() + 1) {
        QLMUserDetails* details = QLMGetUserDetails(fGroup);
        return filtered && details ? details->MakeAmountFilter(fGroup, request) : nullptr;
    }
    int16_t position = 0;
    QLMCompte* compte = nullptr;
    // An account's filter needs the account open. For a closed one the call beeps and returns
    // null, so it should be made on a user's action and not just to find out whether a cell has a
    // detail.
    if (!GetRowPosition(line, position) || !fGroup.FindOpenCompte(position, compte, false) || !compte ||
        compte->IsClosed()) {
        CPBeep();
        return nullptr;
    }
    if (!filtered) {
        // "Report" and "Plus-value" bring the account's list forward instead.
        if (QLMCompteContainer* container = compte->GetContainer())
            container->ShowCompte(*compte);
        return nullptr;
    }
    QLMCompteDetailWindows* details = QLMGetCompteDetailWindows();
    return details ? details->MakeAmountFilter(*compte, request) : nullptr;
}

void QLMUserSoldesTable::ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t subCode, void*)
{
    // The address is compared as a CPBroadcaster, the type the message carries. Opening or closing
    // an account switches its row between live and kept amounts, hence the refill.
    if (code == kQLMUserMessage && broadcaster == static_cast<CPBroadcaster*>(&fGroup)) {
        if (subCode == kUserCompteOpened || subCode == kUserCompteClosing)
            ContentsChanged();
    } else if (code == kQLMModuleMessage && subCode == kQLMModuleCurrencyChanged &&
               broadcaster == static_cast<CPBroadcaster*>(&fModule)) {
        ContentsChanged();
        // Brings the pop-up into line with the module's currency whichever way the change was
        // made.
        fModule.UpdateCurrencyMenu(fModule.GetCurrency());
    }
}

// ---------------------------------------------------------------------------
// Headers

QLMUserSoldesColumns::QLMUserSoldesColumns(CPTable* table, QLMUserPreferences& group)
    : CPTableHeader(table, false), fGroup(group)
{
}

StringPtr QLMUserSoldesColumns::GetItemTitle(int16_t index, StringPtr text, bool* isExtra, RGBColor* colour)
{
    // Other indexes go to the base class; the check also keeps index - 1 within the two
    // seven-entry arrays.
    if (index < 1 || index > 7)
        return CPTableHeader::GetItemTitle(index, text, isExtra, colour);
    if (isExtra)
        *isExtra = false;
    ResolveColour(fGroup, kColumnColours[index - 1], colour);
    return GetAppListString(kSoldesTexts, kColumnTitles[index - 1], text);
}

QLMUserSoldesRows::QLMUserSoldesRows(CPTable* table, QLMUserPreferences& group)
    : CPResourceTableHeader(table, group.GetRudavarSet(), true), fGroup(group)
{
}

StringPtr QLMUserSoldesRows::GetItemTitle(int16_t index, StringPtr text, bool* isExtra, RGBColor* colour)
{
    // The base call comes first and may set the mark; it is then replaced for account rows only,
    // so the "Total" row keeps what the base gave.
    CPResourceTableHeader::GetItemTitle(index, text, isExtra, colour);
    int16_t position = 0;
    QLMCompte* compte = nullptr;
    if (isExtra && index >= 1 && index <= CountItems() && fGroup.GetCompteIndexById(ResID(GetItemId(index)), position))
        *isExtra = fGroup.FindOpenCompte(position, compte, false) && compte && !compte->IsClosed();
    return text;
}

// ---------------------------------------------------------------------------
// Module

QLMUserSoldes::QLMUserSoldes(QLMUserPreferences& group, bool registered)
    : QLMUserModule(group, Entry().kind, Entry().moduleId), fRegistered(registered), fTable(group, *this),
      fTopLeft(&fTable), fColumns(&fTable, group), fRows(&fTable, group)
{
    InitQLMUserSoldesPrefs(fPrefs);
    fPrefs.Set(QLMUserSoldesPrefs::display, int16_t(1));
    if (fRegistered)
        QLMSetUserModule(group, QLMUserModuleSlot::kSoldes, this);
    // Starts as a copy of the defaults, so whatever GetSoldesPrefs does not write keeps its
    // default.
    QLMUserSoldesPrefs stored = fPrefs;
    group.GetSoldesPrefs(stored);
    // Taken before the check below, so fKept holds the group's record even when its settings are
    // not adopted; the destructor writes back through it.
    fKept.Take(stored);
    const int16_t mode = stored.Get(QLMUserSoldesPrefs::display);
    // A record whose display mode is neither 1 nor 2 is passed over as a whole, its currency
    // included, and the defaults stay.
    if (mode == 1 || mode == 2)
        fPrefs = stored;
}

QLMUserSoldes::~QLMUserSoldes()
{
    // Only the registered module writes its settings to the group. The slot is emptied only if it
    // still holds this module, since another may have been set there since.
    if (fRegistered) {
        fKept.WriteBack(GetGroup(), &QLMUserPreferences::GetSoldesPrefs, &QLMUserPreferences::SetSoldesPrefs, fPrefs);
        if (QLMGetUserModule(GetGroup(), QLMUserModuleSlot::kSoldes) == this)
            QLMSetUserModule(GetGroup(), QLMUserModuleSlot::kSoldes, nullptr);
    }
    // Stops listening to the view, which is not owned and may outlive the module.
    SetTableView(nullptr);
}

void QLMUserSoldes::OpenSoldesWindow(CPWindow* window)
{
    QLMUserModule::Open(window);
    // A window given by the caller keeps its title, position and visibility; only the module's own
    // window is set up here.
    if (!window)
        if (CPWindow* own = GetWindow()) {
            Str255 title, name;
            CPGetIndString(kTitles, kSoldesTitle, title);
            CPReplaceParam(title, '1', GetGroup().GetModelObject().GetName(name));
            own->SetTitle(title);
            own->RestorePosition();
            own->Show();
        }
    // Applies the mode already held. SetTableView does not set the view's number of value lines,
    // so a view attached before this call gets it here, and one attached later needs another call
    // to SetShowStates.
    SetShowStates(ShowsStates());
}

void QLMUserSoldes::SetShowStates(bool show)
{
    // Stored before the view and the table are told, because the table reads the mode back through
    // ShowsStates. It is stored even when there is no view.
    fPrefs.Set(QLMUserSoldesPrefs::display, int16_t(show ? 2 : 1));
    if (fView)
        fView->SetValueLineCount(show ? 3 : 1);
    fTable.ContentsChanged();
}

void QLMUserSoldes::SetTableView(CPTableView* view)
{
    // The old view is left before the new one is taken, so setting the same view again does not
    // add the module twice, and null simply detaches.
    if (fView)
        fView->RemoveListener(this);
    fView = view;
    if (fView)
        fView->AddListener(this, true);
}

DeviseCode QLMUserSoldes::RunCurrencyMenu()
{
    CPMenuButton* menu = GetCurrencyMenu();
    // The pop-up's value is an index among the group's currencies, the same one UpdateCurrencyMenu
    // sets. Without a pop-up the answer is the current currency.
    return menu ? GetGroup().GetDeviseCodeAtIndex(int16_t(menu->GetValue())) : GetCurrency();
}

void QLMUserSoldes::UpdateCurrencyMenu(DeviseCode code)
{
    CPMenuButton* menu = GetCurrencyMenu();
    if (!menu)
        return;
    const int16_t index = GetGroup().GetDeviseIndexByCode(code);
    Str255 name;
    menu->SetValue(index);
    menu->SetTitle(GetGroup().GetDeviseNameByCode(code, name));
}

void QLMUserSoldes::SetCurrency(DeviseCode code)
{
    // Stored before the base call, so that whatever asks GetCurrency during that call already gets
    // the new code.
    fPrefs.Set(QLMUserSoldesPrefs::devise, code);
    QLMUserModule::SetCurrency(code);
    UpdateCurrencyMenu(code);
}

DeviseCode QLMUserSoldes::GetCurrency() const
{
    const DeviseCode code = fPrefs.Get(QLMUserSoldesPrefs::devise);
    // With no code stored, the module follows the group's main currency, read afresh at each call.
    return code.IsNone() ? GetGroup().GetMainDeviseCode() : code;
}

bool QLMUserSoldes::GetCommandStatus(CPCommandID command, bool& enabled, bool& marked)
{
    switch (command) {
    case kUserSoldesCommand: enabled = true; marked = false; return true;
    // Leaves marked as the caller set it, unlike the other two commands.
    case kUserSoldesCurrencyCommand: enabled = true; return true;
    case kUserSoldesStatesCommand: enabled = true; marked = ShowsStates(); return true;
    default: break;
    }
    // The module's own commands come first, then the view's, then the base class's; DoCommand
    // keeps the same order, so a command's state and its action come from the same place.
    if (fView && fView->GetCommandStatus(command, enabled, marked))
        return true;
    return QLMUserModule::GetCommandStatus(command, enabled, marked);
}

bool QLMUserSoldes::DoCommand(CPCommandID command)
{
    switch (command) {
    // Passed up to the group and reported as handled whatever the group does with it.
    case kUserSoldesCommand: GetGroup().DoCommand(command); return true;
    case kUserSoldesCurrencyCommand: SetCurrency(RunCurrencyMenu()); return true;
    case kUserSoldesStatesCommand: SetShowStates(!ShowsStates()); return true;
    default: break;
    }
    if (fView && fView->DoCommand(command))
        return true;
    return QLMUserModule::DoCommand(command);
}

void QLMUserSoldes::ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t subCode, void* data)
{
    if (code == kQLMCompteMessage) {
        // The messages that change a row's amounts refill the whole table, whichever account sent
        // them. The base class still receives every message afterwards, these included.
        switch (subCode) {
        case kCpteOperationAdded: case kCpteOperationChanged: case kCpteOperationDeleted: case kCpteReportChanged:
        case kCpteTitresValuation:
            fTable.ContentsChanged();
            break;
        default: break;
        }
    }
    QLMUserModule::ListenToMessage(broadcaster, code, subCode, data);
}

// Only starts listening; unlike OnAccountOpened it does not refill the table.
void QLMUserSoldes::AddAccount(QLMCompte& compte) { compte.AddListener(this, true); }

void QLMUserSoldes::OnAccountOpened(QLMCompte& compte)
{
    compte.AddListener(this, true);
    fTable.ContentsChanged();
}

void QLMUserSoldes::OnAccountClosed(QLMCompte& compte)
{
    compte.RemoveListener(this);
    // The row now has to be computed from the record's kept amounts.
    fTable.ContentsChanged();
}

bool QLMUserSoldes::OpenCellDetail(int16_t line, int16_t column, int16_t k)
{
    // A null filter may mean that the call has already acted, by a beep or by bringing the
    // account's list forward; nothing more is to be done here.
    CPCellViewer* filter = fTable.GetCellViewer(line, column, k, true);
    if (!filter)
        return false;
    // Carries the currencies only: the kind and the states are already in the filter, made from
    // GetCellViewer's own request.
    QLMAmountDetailRequest request;
    request.displayDevise = GetCurrency();
    int16_t position = 0;
    QLMCompte* compte = nullptr;
    // A row with an open account gets that account's detail in its own currency; otherwise the
    // group's detail is opened, in the main currency.
    if (fTable.GetRowPosition(line, position) && GetGroup().FindOpenCompte(position, compte, false) && compte) {
        QLMCompteDetailWindows* details = QLMGetCompteDetailWindows();
        request.devise = compte->GetDevise();
        if (!details) {
            // The filter belongs to this method until it is passed on, so it must be freed when
            // there is no one to take it. Once passed on, it is not touched again.
            delete filter;
            return false;
        }
        return details->NewCompteDetail(*compte, filter, GetModelObject(), request) != nullptr;
    }
    QLMUserDetails* details = QLMGetUserDetails(GetGroup());
    request.devise = GetGroup().GetMainDeviseCode();
    if (!details) {
        delete filter;
        return false;
    }
    return details->NewUserDetail(GetGroup(), filter, GetModelObject(), request);
}

void QLMUserSoldes::GetPageCount(const Rect& pageRect, int16_t& across, int16_t& down, bool& acrossFirst)
{
    QLMGetModuleTablePageCount(fView, pageRect, across, down, acrossFirst);
}

void QLMUserSoldes::DrawPage(CPPrintDoc* doc, CPPrintPage* page, CPGraphicEnv* env, const Rect& pageRect)
{
    Str255 title;
    GetWindowTitle(title);
    QLMDrawModuleTablePage(fView, title, doc, page, env, pageRect);
}

// ---------------------------------------------------------------------------

QLMUserSoldesHost* QLMSetUserSoldesHost(QLMUserSoldesHost* host)
{
    QLMUserSoldesHost* previous = gSoldesHost;
    gSoldesHost = host;
    return previous;
}

QLMUserSoldes* QLMOpenUserSoldes(QLMUserPreferences& group)
{
    // The cast gives null for an empty slot and for a module of another class, and both lead to
    // the host. A module found without a window is returned as it is.
    if (auto* open = dynamic_cast<QLMUserSoldes*>(QLMGetUserModule(group, QLMUserModuleSlot::kSoldes))) {
        if (CPWindow* window = open->GetWindow())
            window->Show();
        return open;
    }
    return gSoldesHost ? gSoldesHost->OpenSoldes(group) : nullptr;
}
