/*
 * Runs the treasury curve of an account and its simulations. The constructor reads the account's
 * preferences into fPrefs, the setters change them there, and closing the module writes them back.
 * A simulated cumulation starts as a copy of the account's final one and then follows each
 * operation added, changed or deleted. Commands, printing and titles that concern the curve go
 * through the QLMTresorCurve base, the rest through the module base.
 */
#include "account/tresor/QLMCompteTresor.h"

#include "account/QLMCompteDetailOpener.h"
#include "account/QLMCompteDetailActions.h"
#include "account/QLMModulePeriod.h"
#include "account/tresor/QLMCompteTresorSimuList.h"
#include "account/tresor/QLMCompteTresorViews.h"
#include "core/CPStringLists.h"
#include "records/CPRecordDates.h"
#include "storage/CPResourceSet.h"
#include "ui/CPPopUpButton.h"
#include "ui/lists/CPListView.h"

#include <algorithm>
#include <cmath>

namespace {

enum : CPCommandID {
    kDeleteCommand = 21, kCurveCommand = 1101, kAdjustPointageCommand = 3109, kAdjustPrevuesCommand = 3121,
    kShowSimulationsCommand = 3307, kNewSimulationCommand = 3308, kAdjustPopupCommand = 3310,
};
constexpr int16_t kTresorTitle = 12;

} // namespace

QLMCompteTresor::QLMCompteTresor(QLMCompte& compte, bool registered)
    : QLMCompteModule(compte, kModuleId), QLMTresorCurve(static_cast<QLMModule&>(*this)), fRegistered(registered),
      fSimulationPeriod(0, 0)
{
    InitQLMCompteTresorPrefs(fPrefs);
    compte.GetTresorPrefs(fPrefs);
    // The record is kept as it was read, before anything here changes fPrefs; WriteBack is later
    // given fPrefs as it then stands.
    fKept.Take(fPrefs);
    const PeriodRec period = fPrefs.Get(QLMCompteTresorPrefs::period);
    fPeriod = CPMonthPeriod(period.begin, period.end);
    // The base version is called directly because this class's SetCurrency would also write back
    // the preference just read and update the pop-up.
    QLMModule::SetCurrency(fPrefs.Get(QLMCompteTresorPrefs::devise));
    if (QLMTotaux* totaux = GetTotaux()) {
        // The simulated cumulation is a separate object, so operations later added to it through
        // this module are not added to the account's final one. Without totals it keeps its
        // default state.
        TresorCumul& final = totaux->GetTresorCumul(QLMTresorCumulKind::kFinal);
        fSimulated = final;
        fSimulated.SetStartBalance(final.GetStartBalance());
    }
    const CPDate today = GetToday();
    fSimulationPeriod = CPPeriod(today, today);
    // Only a registered module takes the account's slot. The destructor tests the same flag, so
    // another instance can't empty a slot it never filled.
    if (fRegistered)
        compte.SetModuleSlot(QLMCompteModuleSlot::kTresor, this);
    PeriodChanged();
    fSimuHeader = std::make_unique<QLMCompteTresorSimuHeader>(compte, *this);
    // An account may lack one of these sets, hence the null test. Their messages keep the
    // simulation items up to date in ListenToMessage.
    for (CPResourceSet* set : {compte.GetSimulationsSet(), compte.GetOpAutosSet(), compte.GetCategoriesSet()})
        if (set)
            set->AddListener(this);
}

QLMCompteTresor::~QLMCompteTresor()
{
    QLMCompte& compte = GetCompte();
    if (fRegistered) {
        fPrefs.Set(QLMCompteTresorPrefs::period, PeriodRec{fPeriod.GetStart(), fPeriod.GetEnd()});
        fKept.WriteBack(compte, &QLMCompte::GetTresorPrefs, &QLMCompte::SetTresorPrefs, fPrefs);
        compte.SetModuleSlot(QLMCompteModuleSlot::kTresor, nullptr);
    }
    // The header was built with a reference to this module, so it is destroyed first, while the
    // module's other members still exist.
    fSimuHeader.reset();
}

QLMTotaux* QLMCompteTresor::GetTotaux() const { return dynamic_cast<QLMTotaux*>(GetCompte().GetTotaux()); }

const QLMCompteGroup* QLMCompteTresor::GetCurveGroup() const { return GetCompte().GetGroup(); }

DeviseCode QLMCompteTresor::GetAmountsCurrency() const { return GetCompte().GetDevise(); }

double QLMCompteTresor::VerticalScaleOfZoom(int16_t zoom) const
{
    // Zooms from 1 up multiply the scale and lower ones divide it: 3 gives 0.0015, 1 gives 0.0005,
    // 0 gives 0.00025. Both branches agree at 1, and the divisor 2 - z stays above 1 for any zoom
    // below 1.
    const double z = zoom;
    return (z < 1 ? 1.0 / (2.0 - z) : z) * 0.5 / 1000.0;
}

int16_t QLMCompteTresor::ReducedVerticalZoom(int16_t zoom) const
{
    // Two steps are taken or none; the result is not clamped. With a minimum of m, m + 2 becomes
    // m, while m + 1 stays where it is.
    return zoom - 2 < kMinVerticalZoom ? zoom : int16_t(zoom - 2);
}

TresorCumul* QLMCompteTresor::GetExtraCumul()
{
    // Both the module's flag and the shown state must be on, so a caller has to expect null.
    return fSimulationsShown && AreSimulationsShown() ? &fSimulated : nullptr;
}

void QLMCompteTresor::GetCurveTitle(StringPtr out) const { GetCompte().GetName(out); }

// A null window means that the module uses its own: it is titled here and shown last, when the
// divider, the simulations and the curve are set up. A window passed in is left to the caller to
// title and show. The simulations come before the curve so that their state is settled when it
// opens.
void QLMCompteTresor::OpenTresor(CPWindow* window)
{
    Open(window);
    if (!window)
        TitleOwnWindow(kTresorTitle);
    fSimuHeader->Refresh();
    if (fDivider)
        fDivider->SetDividerPosition(1, fPrefs.Get(QLMCompteTresorPrefs::simuOffset));
    if (fSimuList)
        ShowSimulations(AreSimulationsShown());
    OpenCurve();
    if (!window && GetWindow())
        GetWindow()->Show();
}

void QLMCompteTresor::CloseTresor()
{
    // The divider is read before the window goes, and the preferences are written even when there
    // is no window to close.
    if (fDivider)
        fPrefs.Set(QLMCompteTresorPrefs::simuOffset, int16_t(fDivider->GetDividerPosition(1)));
    fPrefs.Set(QLMCompteTresorPrefs::period, PeriodRec{fPeriod.GetStart(), fPeriod.GetEnd()});
    fKept.WriteBack(GetCompte(), &QLMCompte::GetTresorPrefs, &QLMCompte::SetTresorPrefs, fPrefs);
    CPWindow* window = GetWindow();
    if (!window)
        return;
    if (window->GetOwner() == this)
        window->SetOwner(nullptr);
    // The module lets go of the window and drops its ownership before Kill, so a nested call to
    // CloseTresor during Kill finds no window and returns early.
    SetWindow(nullptr);
    if (OwnsWindow()) {
        SetOwnsWindow(false);
        window->Kill();
    }
}

void QLMCompteTresor::ShowSimulations(bool on)
{
    // Items are loaded the first time simulations are shown, and hiding them later does not unload
    // them.
    if (on && !fItemsLoaded)
        LoadSimulationItems();
    fSimulationsShown = on;
    fPrefs.Set(QLMCompteTresorPrefs::showSimulation, uint8_t(on));
}

void QLMCompteTresor::SetListFont(int16_t font)
{
    fListFont = font;
    BroadcastMessage(kQLMTresorMessage, kTresFontChanged, nullptr);
}

void QLMCompteTresor::SetListFontByName(ConstStringPtr name)
{
    fSimuHeader->SetFont(name, uint16_t(fListFontSize));
    // The header is given the font by name first, because the identifier passed on is the one it
    // then reports.
    SetListFont(fSimuHeader->GetFontId(0));
}

void QLMCompteTresor::SetListFontSize(int16_t size)
{
    fListFontSize = size;
    if (fSimuList) {
        Str255 name;
        CPSetPString(name, "Lucida Grande");
        fSimuHeader->SetFont(name, uint16_t(size));
    }
    BroadcastMessage(kQLMTresorMessage, kTresFontChanged, nullptr);
}

void QLMCompteTresor::GetSortKeys(int16_t& primary, bool& primaryAscending, int16_t& secondary,
                                  bool& secondaryAscending) const
{
    primary = fSortPrimary;
    primaryAscending = fSortPrimaryAscending;
    secondary = fSortSecondary;
    secondaryAscending = fSortSecondaryAscending;
}

// This only records the keys; nothing is sorted or redrawn here.
void QLMCompteTresor::SetSortKeys(int16_t primary, bool primaryAscending, int16_t secondary, bool secondaryAscending)
{
    fSortPrimary = primary;
    fSortPrimaryAscending = primaryAscending;
    fSortSecondary = secondary;
    fSortSecondaryAscending = secondaryAscending;
}

void QLMCompteTresor::GetSelectedItems(std::vector<uint32_t>& out) const
{
    // Without a list view the module's own stored selection is the answer. In both cases the
    // previous content of the vector is lost.
    if (!fSimuList) {
        out = fSelectedItems;
        return;
    }
    CPLineIndexArray lines;
    fSimuList->GetSelectedLines(lines);
    out.clear();
    // Selected lines are counted from 1, so the loop includes the count itself.
    for (uint32_t i = 1; i <= lines.GetCount(); ++i) {
        int64_t line = 0;
        lines.GetItem(i, line);
        out.push_back(uint32_t(line));
    }
}

DeviseCode QLMCompteTresor::GetCurrencyFromPopup() { return GetCurrencyOfPopUp(GetCurrencyPopup()); }

void QLMCompteTresor::UpdateCurrencyPopup(DeviseCode code) { SelectCurrencyInPopUp(GetCurrencyPopup(), code); }

void QLMCompteTresor::SetCurrency(DeviseCode code)
{
    fPrefs.Set(QLMCompteTresorPrefs::devise, code);
    QLMModule::SetCurrency(code);
    UpdateCurrencyPopup(code);
}

DeviseCode QLMCompteTresor::GetCurrency() const
{
    const DeviseCode code = fPrefs.Get(QLMCompteTresorPrefs::devise);
    // A preference without a currency falls back to the one held by the module base.
    return code.IsNone() ? QLMModule::GetCurrency() : code;
}

void QLMCompteTresor::SetOperationStates(bool planned, bool committed, bool cleared)
{
    fPrefs.Set(QLMCompteTresorPrefs::showPrevu, uint8_t(planned));
    fPrefs.Set(QLMCompteTresorPrefs::showEngage, uint8_t(committed));
    fPrefs.Set(QLMCompteTresorPrefs::showPointe, uint8_t(cleared));
    QLMModule::SetOperationStates(planned, committed, cleared);
    UpdateLayout();
}

void QLMCompteTresor::OperationAdded(uint32_t id, const Operation& op)
{
    QLMCompteModule::OperationAdded(id, op);
    fSimulated.AddOperation(op, false);
}

void QLMCompteTresor::OperationChanged(uint32_t id, const Operation& previous, const Operation& op)
{
    QLMCompteModule::OperationChanged(id, previous, op);
    // The cumulation must lose the operation as it was before it gains the new one. For an amount
    // changed from 100 to 120, skipping the removal would leave 220 counted.
    fSimulated.RemoveOperation(previous);
    fSimulated.AddOperation(op, false);
}

void QLMCompteTresor::OperationDeleted(uint32_t id, const Operation& op)
{
    QLMCompteModule::OperationDeleted(id, op);
    fSimulated.RemoveOperation(op);
}

void QLMCompteTresor::OpenDetail(bool atOneDate)
{
    int16_t states = 7;
    // The masks are nested: the first choice gives 4, the second 6 and any other 7, which is also
    // the value without a pop-up.
    if (CPMenuButton* popup = GetDetailPopup())
        states = popup->GetValue() == 1 ? 4 : popup->GetValue() == 2 ? 6 : 7;
    CPDate first = 0, last = 0;
    if (!GetSelectionDates(first, last) || atOneDate)
        last = 0;
    OpenDetailOf(states, first, last);
}

void QLMCompteTresor::OpenDetailOf(int16_t states, CPDate first, CPDate last)
{
    // Without a registered opener the request does nothing.
    if (QLMCompteDetailOpener* opener = QLMGetCompteDetailOpener())
        opener->OpenTresorDetail(GetCompte(), *this, states, first, last);
}

void QLMCompteTresor::AdjustDatesPointage()
{
    // The adjustment is posted to the undo handler instead of being applied here. The variable has
    // the base type so that it can be handed to PostAction as it is.
    std::unique_ptr<CPAction> action = std::make_unique<QLMCompteAdjustDatesPointageAction>(GetCompte());
    GetUndoHandler().PostAction(action);
}

void QLMCompteTresor::AdjustOpPrevues()
{
    std::unique_ptr<CPAction> action = std::make_unique<QLMCompteAdjustOpPrevuesAction>(GetCompte());
    GetUndoHandler().PostAction(action);
}

bool QLMCompteTresor::GetCommandStatus(CPCommandID command, bool& enabled, bool& marked)
{
    marked = false;
    enabled = true;
    switch (command) {
    case kDeleteCommand: {
        std::vector<uint32_t> lines;
        GetSelectedItems(lines);
        // Deleting needs visible simulations as well as a selected line, so a selection kept while
        // they are hidden cannot enable the command.
        enabled = fSimulationsShown && AreSimulationsShown() && !lines.empty();
        return true;
    }
    case kCurveCommand: {
        bool ownerEnabled = false;
        // The owner is asked only for the mark; its own enabled answer is dropped and the command
        // stays enabled.
        CPPrintableWindowOwner::GetCommandStatus(command, ownerEnabled, marked);
        enabled = true;
        return true;
    }
    case kShowSimulationsCommand: marked = AreSimulationsShown(); return true;
    case kNewSimulationCommand: enabled = AreSimulationsShown(); return true;
    case kAdjustPointageCommand:
    case kAdjustPrevuesCommand:
    case kAdjustPopupCommand:
    case kQLMCurrencyPopupCommand: return true;
    default: break;
    }
    // Commands without a case above go to the curve first, and to the module base only if the
    // curve does not know them.
    return GetCurveCommandStatus(command, enabled, marked) ||
           QLMCompteModule::GetCommandStatus(command, enabled, marked);
}

bool QLMCompteTresor::DoCommand(CPCommandID command)
{
    switch (command) {
    case kDeleteCommand: DeleteSelectedItems(); return true;
    case kTresorDetailCommand: OpenDetail(false); return true;
    case kAdjustPointageCommand: AdjustDatesPointage(); return true;
    case kAdjustPrevuesCommand: AdjustOpPrevues(); return true;
    case kShowSimulationsCommand:
        ShowSimulations(!AreSimulationsShown());
        UpdateLayout();
        return true;
    case kNewSimulationCommand: NewSimulation(); return true;
    case kAdjustPopupCommand:
        if (CPMenuButton* popup = GetAdjustPopup()) {
            if (popup->GetValue() == 1)
                AdjustDatesPointage();
            else if (popup->GetValue() == 2)
                AdjustOpPrevues();
        }
        // The command counts as handled even when the pop-up is absent or has another value, so it
        // is not passed on to the bases.
        return true;
    case kQLMCurrencyPopupCommand: SetCurrency(GetCurrencyFromPopup()); return true;
    default: break;
    }
    return DoCurveCommand(command) || QLMCompteModule::DoCommand(command);
}

void QLMCompteTresor::ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t subCode, void* data)
{
    QLMCompte& compte = GetCompte();
    // Until the items are loaded there is nothing to update, as the first ShowSimulations that
    // turns them on loads them.
    if (code == kCPResourceMessage && fItemsLoaded) {
        uint8_t kind = 0xFF;
        if (broadcaster == compte.GetSimulationsSet())
            kind = TresorSimuDataItem::kSimulation;
        else if (broadcaster == compte.GetOpAutosSet())
            kind = TresorSimuDataItem::kAuto;
        else if (broadcaster == compte.GetCategoriesSet())
            kind = TresorSimuDataItem::kCategorie;
        if (kind != 0xFF) {
            // The data is read as an identifier only for added and written records; for other
            // messages it is not touched and the identifier is 0.
            const ResID id = data && (subCode == kRsrcMsgAdded || subCode == kRsrcMsgWritten)
                                 ? *static_cast<const ResID*>(data)
                                 : ResID(0);
            switch (subCode) {
            case kRsrcMsgAdded: RecordAdded(kind, id, true); break;
            case kRsrcMsgWritten: RecordChanged(kind, id); break;
            case kRsrcMsgRenamed:
                if (fSimuList)
                    fSimuList->Invalidate();
                break;
            // No identifier is taken from a deletion, so the items left without a record are
            // looked for instead.
            case kRsrcMsgDeleted: RemoveOrphanItems(); break;
            default: break;
            }
        }
    } else if (code == kQLMCompteMessage && broadcaster == &compte) {
        // The operations reach the simulated cumulation through the module base's hooks.
    }
    // The base receives every message, including those already handled above.
    QLMCompteModule::ListenToMessage(broadcaster, code, subCode, data);
}

// ---------------------------------------------------------------------------
// Printing

void QLMCompteTresor::GetPageCount(const Rect& pageRect, int16_t& across, int16_t& down, bool& acrossFirst)
{
    // Counting and drawing both go to the curve base, so the page layout is decided in one place
    // and the two must be kept together if one changes.
    CountCurvePages(pageRect, across, down, acrossFirst);
}

void QLMCompteTresor::DrawPage(CPPrintDoc*, CPPrintPage* page, CPGraphicEnv* env, const Rect& pageRect)
{
    DrawCurvePage(page, env, pageRect);
}
