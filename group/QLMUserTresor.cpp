#include "group/QLMUserTresor.h"

#include "account/QLMModulePeriod.h"
#include "core/CPPString.h"
#include "core/CPStringLists.h"
#include "group/QLMUserPreferences.h"
#include "group/QLMUserServices.h"
#include "group/QLMUserTotaux.h"
#include "group/QLMUserTresorViews.h"
#include "records/CPRecordDates.h"
#include "ui/CPWindow.h"

#include <algorithm>
#include <cmath>

namespace {

enum : CPCommandID {
    kUserTresorDetailCommand = 1050, kUserTresorGridCommand = 3300, kUserTresorDayBackCommand = 3301,
    kUserTresorDayForwardCommand = 3302, kUserTresorWidenCommand = 3303, kUserTresorNarrowCommand = 3304,
    kUserTresorEnlargeCommand = 3305, kUserTresorReduceCommand = 3306,
};
enum : int16_t { kUserTresorLeft = 28, kUserTresorRight = 29, kUserTresorUp = 30, kUserTresorDown = 31 };
constexpr uint16_t kUserTresorCommandKey = 0x100;
// "^1 (Trésorerie globale)"
constexpr int16_t kUserTresorTitleList = 360;
constexpr int16_t kUserTresorTitleItem = 66;
constexpr int64_t kUserTresorDay = 86400;
constexpr int16_t kAllStates = 7;

} // namespace

QLMUserTresor::QLMUserTresor(QLMUserPreferences& group, bool isMain)
    : QLMUserModule(group, kKind, kModuleId), fIsMain(isMain)
{
    InitQLMCompteTresorPrefs(fPrefs);
    if (fIsMain) {
        QLMSetUserModule(group, QLMUserModuleSlot::kTresor, this);
        group.GetTresorPrefs(fPrefs);
    }
    const PeriodRec period = fPrefs.Get(QLMCompteTresorPrefs::period);
    fPeriod = CPMonthPeriod(period.begin, period.end);
    QLMModule::SetCurrency(fPrefs.Get(QLMCompteTresorPrefs::devise));
    PeriodHook();
}

QLMUserTresor::~QLMUserTresor()
{
    if (!fIsMain)
        return;
    fPrefs.Set(QLMCompteTresorPrefs::period, PeriodRec{fPeriod.GetStart(), fPeriod.GetEnd()});
    GetGroup().SetTresorPrefs(fPrefs);
    if (QLMGetUserModule(GetGroup(), QLMUserModuleSlot::kTresor) == this)
        QLMSetUserModule(GetGroup(), QLMUserModuleSlot::kTresor, nullptr);
}

QLMUserTotaux* QLMUserTresor::GetTotaux() const { return GetGroup().GetTotaux(); }

CPDate QLMUserTresor::GetToday() const { return fToday ? fToday : RecordCurrentDate(); }

bool QLMUserTresor::ConvertsForDisplay() const
{
    const DeviseCode shown = GetCurrency();
    return !shown.IsNone() && shown != GetGroup().GetMainDeviseCode();
}

QLMTresorChartPainter QLMUserTresor::MakePainter() const
{
    QLMTresorChartPainter::Conversion toDisplay;
    if (ConvertsForDisplay())
        toDisplay = [this](double amount) { return ConvertFromMain(amount); };
    return QLMTresorChartPainter(fScale, &GetGroup(), std::move(toDisplay));
}

void QLMUserTresor::Show(CPWindow* window)
{
    Open(window);
    RecomputeChart();
    SelectDate(GetToday());
    fSelectionChosen = false;
    NotifySelection();
    if (!window)
        if (CPWindow* own = GetWindow()) {
            Str255 title, name;
            GetAppListString(kUserTresorTitleList, kUserTresorTitleItem, title);
            GetGroup().GetFileName(name);
            CPReplaceParam(title, '1', name);
            own->SetTitle(title);
            own->Show();
        }
}

void QLMUserTresor::SetShowGrid(bool on)
{
    fPrefs.Set(QLMCompteTresorPrefs::showGrid, uint8_t(on));
    BroadcastMessage(kQLMTresorMessage, kTresGridChanged, nullptr);
}

void QLMUserTresor::RecomputeChart()
{
    const int16_t h = std::clamp<int16_t>(fPrefs.Get(QLMCompteTresorPrefs::horizZoom), 1, kMaxHorizontalZoom);
    fPrefs.Set(QLMCompteTresorPrefs::horizZoom, h);
    fRequest.verticalScale = fPrefs.Get(QLMCompteTresorPrefs::vertZoom) * 0.25 / 1000.0;
    fRequest.horizontalScale = h;
    fRequest.showFinal = IsPlannedShown();
    fRequest.showReal = IsCommittedShown();
    fRequest.showBank = IsClearedShown();
    fRequest.period = CPPeriod(fPeriod.GetStart(), fPeriod.GetEnd());
    fRequest.extra = nullptr;
    if (QLMUserTotaux* totaux = GetTotaux())
        totaux->ComputeCurveScale(fRequest, fScale);
    if (fHeaderView)
        fHeaderView->Refresh();
    if (fChartView)
        fChartView->LayoutChanged(fScale.width, fScale.height);
    if (fRuleView)
        fRuleView->LayoutChanged(fScale.height);
}

void QLMUserTresor::NotifySelection() { BroadcastMessage(kQLMTresorMessage, kTresSelectionChanged, nullptr); }

void QLMUserTresor::SetSelectedColumns(int16_t column, int16_t anchor)
{
    fColumn = column;
    fAnchorColumn = anchor;
}

bool QLMUserTresor::GetSelectionDates(CPDate& from, CPDate& to) const
{
    QLMTresorCurveScale scale = fScale;
    if (!scale.start)
        scale.start = fPeriod.GetStart();
    if (!scale.horizontalScale)
        scale.horizontalScale = fPrefs.Get(QLMCompteTresorPrefs::horizZoom);
    from = QLMTresorChartPainter::DateOfColumn(scale, fColumn);
    if (fAnchorColumn == 0) {
        to = 0;
        return false;
    }
    to = QLMTresorChartPainter::DateOfColumn(scale, fAnchorColumn);
    if (to < from)
        std::swap(from, to);
    return true;
}

void QLMUserTresor::SetSelectionDates(CPDate from, CPDate to)
{
    QLMTresorCurveScale scale = fScale;
    scale.start = fPeriod.GetStart();
    scale.horizontalScale = std::max<int16_t>(1, fPrefs.Get(QLMCompteTresorPrefs::horizZoom));
    const auto columnOf = [&](CPDate d) { return d ? QLMTresorChartPainter::ColumnOfDate(scale, d) : int16_t(0); };
    fColumn = columnOf(from);
    fAnchorColumn = columnOf(to);
    if (fChartView)
        fChartView->Invalidate();
}

CPDate QLMUserTresor::GetSelectedDate() const
{
    CPDate from = 0, to = 0;
    GetSelectionDates(from, to);
    return from;
}

void QLMUserTresor::SelectDate(CPDate date)
{
    SetSelectionDates(date, 0);
    if (fChartView)
        fChartView->ShowMarker(true);
}

bool QLMUserTresor::MoveSelection(int32_t days)
{
    const CPDate date = CPDate(int64_t(GetSelectedDate()) + days * kUserTresorDay);
    if (RecordCompareDays(date, fPeriod.GetStart()) < 0 || RecordCompareDays(date, fPeriod.GetEnd()) > 0)
        return false;
    SelectDate(date);
    fSelectionChosen = true;
    NotifySelection();
    return true;
}

DeviseCode QLMUserTresor::GetSelectedCurrency() { return QLMGetPopUpCurrency(&GetGroup(), GetCurrencyPopUp()); }

void QLMUserTresor::UpdateCurrencyPopUp(DeviseCode code) { QLMSetPopUpCurrency(&GetGroup(), GetCurrencyPopUp(), code); }

void QLMUserTresor::SetCurrency(DeviseCode code)
{
    fPrefs.Set(QLMCompteTresorPrefs::devise, code);
    QLMModule::SetCurrency(code);
    UpdateCurrencyPopUp(code);
}

void QLMUserTresor::SetOperationStates(bool planned, bool committed, bool cleared)
{
    fPrefs.Set(QLMCompteTresorPrefs::showPrevu, uint8_t(planned));
    fPrefs.Set(QLMCompteTresorPrefs::showEngage, uint8_t(committed));
    fPrefs.Set(QLMCompteTresorPrefs::showPointe, uint8_t(cleared));
    QLMModule::SetOperationStates(planned, committed, cleared);
    RecomputeChart();
}

void QLMUserTresor::OpenDetail(bool upToDate)
{
    CPDate from = 0, to = 0;
    if (upToDate || !GetSelectionDates(from, to))
        OpenDetailOf(kAllStates, 0, from);
    else
        OpenDetailOf(kAllStates, from, to);
}

void QLMUserTresor::OpenDetailOf(int16_t states, CPDate first, CPDate last)
{
    QLMUserPreferences& group = GetGroup();
    QLMUserDetails* details = QLMGetUserDetails(group);
    if (!details)
        return;
    CPCellViewer* filter = details->MakeTresorFilter(group, states, first, last);
    if (!filter)
        return;
    QLMAmountDetailRequest request;
    request.devise = GetReferenceCurrency();
    request.displayDevise = GetDisplayCurrency();
    details->NewUserDetail(group, filter, nullptr, request);
}

void QLMUserTresor::GetScrollSteps(int16_t& h, int16_t& v) const
{
    h = std::max<int16_t>(1, fPrefs.Get(QLMCompteTresorPrefs::horizZoom));
    v = int16_t(std::clamp<long>(std::lround(fScale.step * fScale.verticalScale), 1, 32767));
}

void QLMUserTresor::ZoomHorizontally(int16_t delta)
{
    const int16_t zoom = fPrefs.Get(QLMCompteTresorPrefs::horizZoom);
    fPrefs.Set(QLMCompteTresorPrefs::horizZoom, int16_t(std::clamp<int>(zoom + delta, 1, kMaxHorizontalZoom)));
    RecomputeChart();
}

void QLMUserTresor::EnlargeVertically()
{
    fPrefs.Set(QLMCompteTresorPrefs::vertZoom, int16_t(fPrefs.Get(QLMCompteTresorPrefs::vertZoom) + 2));
    RecomputeChart();
}

void QLMUserTresor::ReduceVertically()
{
    const int16_t zoom = fPrefs.Get(QLMCompteTresorPrefs::vertZoom);
    if (zoom < 2)
        return;
    fPrefs.Set(QLMCompteTresorPrefs::vertZoom, int16_t(zoom < 4 ? 1 : zoom - 2));
    RecomputeChart();
}

bool QLMUserTresor::HandleKey(int16_t key, uint16_t modifiers)
{
    const bool command = (modifiers & kUserTresorCommandKey) != 0;
    switch (key) {
    case kUserTresorLeft:
    case kUserTresorRight: {
        const int16_t step = key == kUserTresorLeft ? -1 : 1;
        if (command)
            ZoomHorizontally(step);
        else
            MoveSelection(step);
        return true;
    }
    case kUserTresorUp:
    case kUserTresorDown:
        if (!command)
            return false;
        if (key == kUserTresorUp)
            EnlargeVertically();
        else
            ReduceVertically();
        return true;
    default: return false;
    }
}

void QLMUserTresor::ApplyPeriodChange()
{
    PeriodHook();
    RecomputeChart();
    BroadcastMessage(kQLMTresorMessage, kTresPeriodChanged, &fPeriod);
}

bool QLMUserTresor::GetCommandStatus(CPCommandID command, bool& enabled, bool& marked)
{
    if (QLMGetPeriodCommandStatus(command, fPeriod, enabled, marked))
        return true;
    enabled = true;
    marked = false;
    switch (command) {
    case kUserTresorGridCommand: marked = GetShowGrid(); return true;
    case kUserTresorNarrowCommand: enabled = fPrefs.Get(QLMCompteTresorPrefs::horizZoom) > 1; return true;
    case kUserTresorReduceCommand: enabled = fPrefs.Get(QLMCompteTresorPrefs::vertZoom) > 1; return true;
    case kUserTresorDetailCommand:
    case kUserTresorDayBackCommand:
    case kUserTresorDayForwardCommand:
    case kUserTresorWidenCommand:
    case kUserTresorEnlargeCommand: return true;
    default: break;
    }
    return QLMUserModule::GetCommandStatus(command, enabled, marked);
}

bool QLMUserTresor::DoCommand(CPCommandID command)
{
    if (command == kQLMCurrencyPopupCommand) {
        SetCurrency(GetSelectedCurrency());
        return true;
    }
    const CPDate selected = GetSelectedDate();
    bool changed = false, moved = false;
    if (QLMDoPeriodCommand(command, fPeriod, 0, changed, moved)) {
        if (!changed)
            return true;
        ApplyPeriodChange();
        // The selection stays within the period.
        if (RecordCompareDays(selected, fPeriod.GetStart()) < 0) {
            SelectDate(fPeriod.GetStart());
            NotifySelection();
        } else if (RecordCompareDays(fPeriod.GetEnd(), selected) < 0) {
            SelectDate(fPeriod.GetEnd());
            NotifySelection();
        }
        return true;
    }
    switch (command) {
    case kUserTresorDetailCommand: OpenDetail(false); return true;
    case kUserTresorGridCommand: SetShowGrid(!GetShowGrid()); return true;
    case kUserTresorDayBackCommand: MoveSelection(-1); return true;
    case kUserTresorDayForwardCommand: MoveSelection(1); return true;
    case kUserTresorWidenCommand:
        if (fPrefs.Get(QLMCompteTresorPrefs::horizZoom) < kMaxHorizontalZoom)
            ZoomHorizontally(1);
        return true;
    case kUserTresorNarrowCommand:
        if (fPrefs.Get(QLMCompteTresorPrefs::horizZoom) > 1)
            ZoomHorizontally(-1);
        return true;
    case kUserTresorEnlargeCommand: EnlargeVertically(); return true;
    case kUserTresorReduceCommand: ReduceVertically(); return true;
    default: break;
    }
    return QLMUserModule::DoCommand(command);
}

// ---------------------------------------------------------------------------
// Printing: the rule at the left of the band, the chart's page beside it.

void QLMUserTresor::GetPageCount(const Rect& pageRect, int16_t& across, int16_t& down, bool& acrossFirst)
{
    Rect r = pageRect;
    r.top = GetPrintHeaderBand(pageRect).bottom;
    r.bottom = GetPrintFooterBand(pageRect).top;
    r.left = int16_t(r.left + (fRuleView ? fRuleView->GetWidth() : 0));
    across = down = 1;
    acrossFirst = true;
    if (fChartView)
        fChartView->CountPrintPages(r, across, down);
}

void QLMUserTresor::DrawPage(CPPrintDoc*, CPPrintPage* page, CPGraphicEnv* env, const Rect& pageRect)
{
    if (!env)
        return;
    Str255 title;
    GetGroup().GetFileName(title);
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
    if (fChartView) {
        Rect rest = body;
        rest.left = int16_t(rest.left + ruleWidth);
        fChartView->PrintPage(*env, rest, page);
    }
    DrawModulePrintFooter(*env, page, GetPrintFooterBand(pageRect));
}
