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
    kDeleteCommand = 21, kDetailCommand = 1050, kCurveCommand = 1101, kAdjustPointageCommand = 3109,
    kAdjustPrevuesCommand = 3121, kGridCommand = 3300, kDayBackCommand = 3301, kDayForwardCommand = 3302,
    kWidenCommand = 3303, kNarrowCommand = 3304, kEnlargeCommand = 3305, kReduceCommand = 3306,
    kShowSimulationsCommand = 3307, kNewSimulationCommand = 3308, kAdjustPopupCommand = 3310,
};
enum : int16_t { kKeyLeft = 28, kKeyRight = 29, kKeyUp = 30, kKeyDown = 31 };
constexpr uint16_t kCommandKey = 0x100;
constexpr int16_t kTresorTitle = 12;
constexpr uint32_t kDay = 86400;
// The vertical zoom at which the curve's height fills its scroller (the default one).
constexpr int16_t kFillingVerticalZoom = 50;
// Room for a scroll bar across the other way.
constexpr int16_t kScrollBarRoom = 16;
// Above the top step and below the bottom one, room for the rule's labels.
constexpr int16_t kLabelRoom = 10;
// Sizes stay within the views' 16-bit coordinates.
constexpr double kLargestSize = 32000;

double VerticalScaleOfZoom(double z) { return (z < 1 ? 1.0 / (2.0 - z) : z) * 0.5 / 1000.0; }

} // namespace

QLMCompteTresor::QLMCompteTresor(QLMCompte& compte, bool registered)
    : QLMCompteModule(compte, kModuleId), fRegistered(registered), fSimulationPeriod(0, 0)
{
    InitQLMCompteTresorPrefs(fPrefs);
    compte.GetTresorPrefs(fPrefs);
    const PeriodRec period = fPrefs.Get(QLMCompteTresorPrefs::period);
    fPeriod = CPMonthPeriod(period.begin, period.end);
    QLMModule::SetCurrency(fPrefs.Get(QLMCompteTresorPrefs::devise));
    if (QLMTotaux* totaux = GetTotaux()) {
        TresorCumul& final = totaux->GetTresorCumul(QLMTresorCumulKind::kFinal);
        fSimulated = final;
        fSimulated.SetStartBalance(final.GetStartBalance());
    }
    const CPDate today = GetToday();
    fSimulationPeriod = CPPeriod(today, today);
    if (fRegistered)
        compte.SetModuleSlot(QLMCompteModuleSlot::kTresor, this);
    PeriodChanged();
    fSimuHeader = std::make_unique<QLMCompteTresorSimuHeader>(compte, *this);
    for (CPResourceSet* set : {compte.GetSimulationsSet(), compte.GetOpAutosSet(), compte.GetCategoriesSet()})
        if (set)
            set->AddListener(this);
}

QLMCompteTresor::~QLMCompteTresor()
{
    QLMCompte& compte = GetCompte();
    if (fRegistered) {
        fPrefs.Set(QLMCompteTresorPrefs::period, PeriodRec{fPeriod.GetStart(), fPeriod.GetEnd()});
        compte.SetTresorPrefs(fPrefs);
        compte.SetModuleSlot(QLMCompteModuleSlot::kTresor, nullptr);
    }
    fSimuHeader.reset();
}

QLMTotaux* QLMCompteTresor::GetTotaux() const { return dynamic_cast<QLMTotaux*>(GetCompte().GetTotaux()); }

CPDate QLMCompteTresor::GetToday() const { return fToday ? fToday : RecordCurrentDate(); }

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
    UpdateLayout();
    SelectDate(GetToday());
    fSelectionChosen = false;
    BroadcastSelection();
    if (!window && GetWindow())
        GetWindow()->Show();
}

void QLMCompteTresor::CloseTresor()
{
    if (fDivider)
        fPrefs.Set(QLMCompteTresorPrefs::simuOffset, int16_t(fDivider->GetDividerPosition(1)));
    fPrefs.Set(QLMCompteTresorPrefs::period, PeriodRec{fPeriod.GetStart(), fPeriod.GetEnd()});
    GetCompte().SetTresorPrefs(fPrefs);
    CPWindow* window = GetWindow();
    if (!window)
        return;
    if (window->GetOwner() == this)
        window->SetOwner(nullptr);
    SetWindow(nullptr);
    if (OwnsWindow()) {
        SetOwnsWindow(false);
        window->Kill();
    }
}

void QLMCompteTresor::UpdateLayout()
{
    const double z = fPrefs.Get(QLMCompteTresorPrefs::vertZoom);
    fRequest.verticalScale = VerticalScaleOfZoom(z);
    fRequest.horizontalScale = fPrefs.Get(QLMCompteTresorPrefs::horizZoom);
    fRequest.showFinal = IsPlannedShown();
    fRequest.showReal = IsCommittedShown();
    fRequest.showBank = IsClearedShown();
    fRequest.period = CPPeriod(fPeriod.GetStart(), fPeriod.GetEnd());
    fRequest.extra = fSimulationsShown && AreSimulationsShown() ? &fSimulated : nullptr;
    if (QLMTotaux* totaux = GetTotaux())
        totaux->ComputeCurveScale(fRequest, fScale);
    fDayWidth = 0;
    FitScaleToPane();
    if (fHeaderView)
        fHeaderView->UpdateHeaderValues();
    if (fCurveView)
        fCurveView->LayoutChanged(fRequest.width, fRequest.height);
    if (fRuleView)
        fRuleView->LayoutChanged(fRequest.height);
}

bool QLMCompteTresor::FitScaleToPane()
{
    if (!fScrollView || fScale.start == 0)
        return false;
    const QLMTresorCurveScale before = fScale;
    const double dayWidthBefore = fDayWidth;
    Rect bounds;
    fScrollView->GetBounds(bounds);
    const int16_t hZoom = std::max<int16_t>(1, fPrefs.Get(QLMCompteTresorPrefs::horizZoom));
    const int16_t vZoom = fPrefs.Get(QLMCompteTresorPrefs::vertZoom);
    // A zoom above the filling one scrolls that way, whose bar takes room across.
    const int32_t ruleWidth = fRuleView ? fRuleView->GetWidth() : 0;
    const int32_t room = bounds.Width() - ruleWidth - (vZoom > kFillingVerticalZoom ? kScrollBarRoom : 0);
    const int32_t height = bounds.Height() - (hZoom > 1 ? kScrollBarRoom : 0) - 2 * kLabelRoom;
    const double days = std::max(1.0, double(int64_t(fScale.end) - int64_t(fScale.start)) / kDay);
    const double range = fScale.top - fScale.bottom;
    double dayWidth = hZoom * std::max(1.0, room / days);
    const double zoomed = VerticalScaleOfZoom(vZoom);
    double vertical = zoomed;
    if (range > 0)
        vertical *= std::max(1.0, height / (range * VerticalScaleOfZoom(kFillingVerticalZoom)));
    dayWidth = std::min(dayWidth, std::max<double>(hZoom, kLargestSize / days));
    if (range > 0)
        vertical = std::min(vertical, std::max(zoomed, kLargestSize / range));
    fDayWidth = dayWidth;
    fScale.verticalScale = vertical;
    fScale.height = fRequest.height = int16_t(range * vertical + 2 * kLabelRoom);
    fScale.topPixels = int16_t(fScale.top * vertical + kLabelRoom);
    fScale.width = fRequest.width = int16_t(std::lround(days * dayWidth));
    return fDayWidth != dayWidthBefore || fScale.verticalScale != before.verticalScale;
}

double QLMCompteTresor::GetDayWidth() const
{
    return fDayWidth > 0 ? fDayWidth : std::max<int16_t>(1, DrawnScale().horizontalScale);
}

int16_t QLMCompteTresor::ColumnOfDate(CPDate date) const
{
    return int16_t(std::lround(GetDayWidth() * CPDaysBetween(DrawnScale().start, date)) - 1);
}

CPDate QLMCompteTresor::DateOfColumn(int32_t column) const
{
    return CPDate(int64_t(DrawnScale().start) + int64_t((double(column) + 1) * kDay / GetDayWidth()));
}

QLMTresorCurveScale QLMCompteTresor::DrawnScale() const
{
    QLMTresorCurveScale scale = fScale;
    if (!scale.horizontalScale)
        scale.horizontalScale = fPrefs.Get(QLMCompteTresorPrefs::horizZoom);
    if (!scale.start)
        scale.start = fPeriod.GetStart();
    return scale;
}

void QLMCompteTresor::PaneResized()
{
    CPDate first = 0, last = 0;
    const bool range = GetSelectionDates(first, last);
    if (!FitScaleToPane())
        return;
    UpdateLayout();
    SetSelectionDates(first, range ? last : 0);
    if (fHeaderView)
        fHeaderView->UpdateHeaderValues();
}

void QLMCompteTresor::BroadcastSelection() { BroadcastMessage(kQLMTresorMessage, kTresSelectionChanged, nullptr); }

bool QLMCompteTresor::GetSelectionDates(CPDate& first, CPDate& last) const
{
    const auto dateOf = [&](int32_t column) { return DateOfColumn(column); };
    first = dateOf(fColumn);
    if (fSecondColumn == 0) {
        last = 0;
        return false;
    }
    last = dateOf(fSecondColumn);
    if (last < first)
        std::swap(first, last);
    return true;
}

void QLMCompteTresor::SetSelectionDates(CPDate first, CPDate last)
{
    const auto columnOf = [&](CPDate d) { return d ? ColumnOfDate(d) : int16_t(0); };
    fColumn = columnOf(first);
    fSecondColumn = columnOf(last);
    if (fCurveView)
        fCurveView->Invalidate();
}

CPDate QLMCompteTresor::GetSelectedDate() const
{
    CPDate first = 0, last = 0;
    GetSelectionDates(first, last);
    return first;
}

void QLMCompteTresor::SelectDate(CPDate date)
{
    SetSelectionDates(date, 0);
    if (fCurveView)
        fCurveView->DrawSelection();
}

bool QLMCompteTresor::MoveSelection(int32_t days)
{
    const CPDate date = CPDate(int64_t(GetSelectedDate()) + int64_t(days) * kDay);
    if (RecordCompareDays(date, fPeriod.GetStart()) < 0 || RecordCompareDays(date, fPeriod.GetEnd()) > 0)
        return false;
    SelectDate(date);
    fSelectionChosen = true;
    BroadcastSelection();
    return true;
}

void QLMCompteTresor::ShowSimulations(bool on)
{
    if (on && !fItemsLoaded)
        LoadSimulationItems();
    fSimulationsShown = on;
    fPrefs.Set(QLMCompteTresorPrefs::showSimulation, uint8_t(on));
}

void QLMCompteTresor::SetGridShown(bool on)
{
    fPrefs.Set(QLMCompteTresorPrefs::showGrid, uint8_t(on));
    BroadcastMessage(kQLMTresorMessage, kTresGridChanged, nullptr);
}

void QLMCompteTresor::SetListFont(int16_t font)
{
    fListFont = font;
    BroadcastMessage(kQLMTresorMessage, kTresFontChanged, nullptr);
}

void QLMCompteTresor::SetListFontByName(ConstStringPtr name)
{
    fSimuHeader->SetFont(name, uint16_t(fListFontSize));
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

void QLMCompteTresor::SetSortKeys(int16_t primary, bool primaryAscending, int16_t secondary, bool secondaryAscending)
{
    fSortPrimary = primary;
    fSortPrimaryAscending = primaryAscending;
    fSortSecondary = secondary;
    fSortSecondaryAscending = secondaryAscending;
}

void QLMCompteTresor::GetSelectedItems(std::vector<uint32_t>& out) const
{
    if (!fSimuList) {
        out = fSelectedItems;
        return;
    }
    CPLineIndexArray lines;
    fSimuList->GetSelectedLines(lines);
    out.clear();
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
    if (CPMenuButton* popup = GetDetailPopup())
        states = popup->GetValue() == 1 ? 4 : popup->GetValue() == 2 ? 6 : 7;
    CPDate first = 0, last = 0;
    if (!GetSelectionDates(first, last) || atOneDate)
        last = 0;
    OpenDetailOf(states, first, last);
}

void QLMCompteTresor::OpenDetailOf(int16_t states, CPDate first, CPDate last)
{
    if (QLMCompteDetailOpener* opener = QLMGetCompteDetailOpener())
        opener->OpenTresorDetail(GetCompte(), *this, states, first, last);
}

void QLMCompteTresor::AdjustDatesPointage()
{
    std::unique_ptr<CPAction> action = std::make_unique<QLMCompteAdjustDatesPointageAction>(GetCompte());
    GetUndoHandler().PostAction(action);
}

void QLMCompteTresor::AdjustOpPrevues()
{
    std::unique_ptr<CPAction> action = std::make_unique<QLMCompteAdjustOpPrevuesAction>(GetCompte());
    GetUndoHandler().PostAction(action);
}

void QLMCompteTresor::ZoomHorizontally(int16_t delta)
{
    const int16_t zoom = fPrefs.Get(QLMCompteTresorPrefs::horizZoom);
    fPrefs.Set(QLMCompteTresorPrefs::horizZoom, int16_t(std::clamp<int>(zoom + delta, 1, kMaxHorizontalZoom)));
    UpdateLayout();
}

void QLMCompteTresor::ZoomVertically(int16_t delta)
{
    const int16_t zoom = fPrefs.Get(QLMCompteTresorPrefs::vertZoom);
    if (delta < 0 && zoom + delta < kMinVerticalZoom)
        return;
    fPrefs.Set(QLMCompteTresorPrefs::vertZoom, int16_t(zoom + delta));
    UpdateLayout();
}

bool QLMCompteTresor::HandleKey(int16_t key, uint16_t modifiers)
{
    const bool command = (modifiers & kCommandKey) != 0;
    switch (key) {
    case kKeyLeft:
        if (command)
            ZoomHorizontally(-1);
        else
            MoveSelection(-1);
        return true;
    case kKeyRight:
        if (command)
            ZoomHorizontally(1);
        else
            MoveSelection(1);
        return true;
    case kKeyUp:
        if (!command)
            return false;
        ZoomVertically(2);
        return true;
    case kKeyDown:
        if (!command)
            return false;
        ZoomVertically(-2);
        return true;
    default: return false;
    }
}

void QLMCompteTresor::ApplyPeriodChange()
{
    PeriodChanged();
    UpdateLayout();
    BroadcastMessage(kQLMTresorMessage, kTresPeriodChanged, &fPeriod);
}

void QLMCompteTresor::AskPeriodStart()
{
    if (!QLMAskPeriodStart(fPeriod))
        return;
    if (RecordCompareDays(GetSelectedDate(), fPeriod.GetStart()) < 0) {
        ApplyPeriodChange();
        SelectDate(fPeriod.GetStart());
        BroadcastSelection();
        return;
    }
    ApplyPeriodChange();
}

void QLMCompteTresor::AskMonthCount()
{
    int32_t count = fPeriod.GetMonthCount();
    if (QLMAskMonthCount(count))
        SetMonthCount(count);
}

void QLMCompteTresor::SetMonthCount(int32_t count)
{
    const CPDate selected = GetSelectedDate();
    fPeriod.SetMonthCount(count);
    ApplyPeriodChange();
    if (RecordCompareDays(fPeriod.GetEnd(), selected) < 0) {
        SelectDate(fPeriod.GetEnd());
        BroadcastSelection();
    }
}

void QLMCompteTresor::StepPeriod(bool forward)
{
    if (forward)
        StepMonthPeriodForward(fPeriod);
    else
        StepMonthPeriodBackward(fPeriod);
    ApplyPeriodChange();
}

bool QLMCompteTresor::GetCommandStatus(CPCommandID command, bool& enabled, bool& marked)
{
    marked = false;
    enabled = true;
    if (int32_t count = 0; QLMMonthCountOfCommand(command, count)) {
        marked = fPeriod.GetMonthCount() == count;
        return true;
    }
    switch (command) {
    case kDeleteCommand: {
        std::vector<uint32_t> lines;
        GetSelectedItems(lines);
        enabled = fSimulationsShown && AreSimulationsShown() && !lines.empty();
        return true;
    }
    case kCurveCommand: {
        bool ownerEnabled = false;
        CPPrintableWindowOwner::GetCommandStatus(command, ownerEnabled, marked);
        enabled = true;
        return true;
    }
    case kGridCommand: marked = IsGridShown(); return true;
    case kNarrowCommand: enabled = fPrefs.Get(QLMCompteTresorPrefs::horizZoom) > 1; return true;
    case kReduceCommand: enabled = fPrefs.Get(QLMCompteTresorPrefs::vertZoom) >= kMinVerticalZoom + 1; return true;
    case kShowSimulationsCommand: marked = AreSimulationsShown(); return true;
    case kNewSimulationCommand: enabled = AreSimulationsShown(); return true;
    case kDetailCommand:
    case kAdjustPointageCommand:
    case kAdjustPrevuesCommand:
    case kDayBackCommand:
    case kDayForwardCommand:
    case kWidenCommand:
    case kEnlargeCommand:
    case kAdjustPopupCommand:
    case kQLMAskPeriodStartCommand:
    case kQLMAskMonthCountCommand:
    case kQLMPeriodBackCommand:
    case kQLMPeriodForwardCommand:
    case kQLMCurrencyPopupCommand: return true;
    default: break;
    }
    return QLMCompteModule::GetCommandStatus(command, enabled, marked);
}

bool QLMCompteTresor::DoCommand(CPCommandID command)
{
    if (int32_t count = 0; QLMMonthCountOfCommand(command, count)) {
        SetMonthCount(count);
        return true;
    }
    switch (command) {
    case kDeleteCommand: DeleteSelectedItems(); return true;
    case kDetailCommand: OpenDetail(false); return true;
    case kAdjustPointageCommand: AdjustDatesPointage(); return true;
    case kAdjustPrevuesCommand: AdjustOpPrevues(); return true;
    case kGridCommand: SetGridShown(!IsGridShown()); return true;
    case kDayBackCommand: MoveSelection(-1); return true;
    case kDayForwardCommand: MoveSelection(1); return true;
    case kWidenCommand: ZoomHorizontally(1); return true;
    case kNarrowCommand:
        if (fPrefs.Get(QLMCompteTresorPrefs::horizZoom) > 1)
            ZoomHorizontally(-1);
        return true;
    case kEnlargeCommand: ZoomVertically(2); return true;
    case kReduceCommand: ZoomVertically(-2); return true;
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
        return true;
    case kQLMAskPeriodStartCommand: AskPeriodStart(); return true;
    case kQLMAskMonthCountCommand: AskMonthCount(); return true;
    case kQLMPeriodBackCommand: StepPeriod(false); return true;
    case kQLMPeriodForwardCommand: StepPeriod(true); return true;
    case kQLMCurrencyPopupCommand: SetCurrency(GetCurrencyFromPopup()); return true;
    default: break;
    }
    return QLMCompteModule::DoCommand(command);
}

void QLMCompteTresor::ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t subCode, void* data)
{
    QLMCompte& compte = GetCompte();
    if (code == kCPResourceMessage && fItemsLoaded) {
        uint8_t kind = 0xFF;
        if (broadcaster == compte.GetSimulationsSet())
            kind = TresorSimuDataItem::kSimulation;
        else if (broadcaster == compte.GetOpAutosSet())
            kind = TresorSimuDataItem::kAuto;
        else if (broadcaster == compte.GetCategoriesSet())
            kind = TresorSimuDataItem::kCategorie;
        if (kind != 0xFF) {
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
            case kRsrcMsgDeleted: RemoveOrphanItems(); break;
            default: break;
            }
        }
    } else if (code == kQLMCompteMessage && broadcaster == &compte) {
        // The operations reach the simulated cumulation through the module base's hooks.
    }
    QLMCompteModule::ListenToMessage(broadcaster, code, subCode, data);
}

// ---------------------------------------------------------------------------
// Printing: the rule at the left, the curve's pages beside it.

void QLMCompteTresor::GetPageCount(const Rect& pageRect, int16_t& across, int16_t& down, bool& acrossFirst)
{
    Rect r = pageRect;
    r.top = GetPrintHeaderBand(pageRect).bottom;
    r.bottom = GetPrintFooterBand(pageRect).top;
    r.left = int16_t(r.left + (fRuleView ? fRuleView->GetWidth() : 0));
    across = down = 1;
    acrossFirst = true;
    if (fCurveView)
        fCurveView->CountPrintPages(r, across, down);
}

void QLMCompteTresor::DrawPage(CPPrintDoc*, CPPrintPage* page, CPGraphicEnv* env, const Rect& pageRect)
{
    if (!env)
        return;
    Str255 title;
    GetCompte().GetName(title);
    DrawModulePrintHeader(*env, page, GetPrintHeaderBand(pageRect), title, nullptr);
    Rect body = pageRect;
    body.top = GetPrintHeaderBand(pageRect).bottom;
    body.bottom = GetPrintFooterBand(pageRect).top;
    const int16_t ruleWidth = fRuleView ? fRuleView->GetWidth() : 0;
    if (fRuleView) {
        Rect band = body;
        band.right = int16_t(band.left + ruleWidth);
        fRuleView->PrintBand(*env, band);
    }
    if (fCurveView) {
        Rect rest = body;
        rest.left = int16_t(rest.left + ruleWidth - 1);
        rest.right = int16_t(rest.right - 1);
        fCurveView->PrintPage(*env, rest, page);
    }
    DrawModulePrintFooter(*env, page, GetPrintFooterBand(pageRect));
}
