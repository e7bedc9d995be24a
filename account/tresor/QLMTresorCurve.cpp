/*
 * Turns the zooms, the period and the totals' balances into one scale for the header, rule and
 * curve views, and keeps a selected day or range over it. UpdateLayout is the hub: it fills the
 * request, has the totals compute the scale, stretches that to the scroller, then tells the views.
 * Zoom commands, period changes and opening all go through it. The selection is stored as days and
 * converted to and from columns with the current day width, so it outlives a change of scale.
 * Painting uses the stored scale, so a layout has to come first.
 */
#include "account/tresor/QLMTresorCurve.h"

#include "account/QLMModule.h"
#include "account/QLMModulePeriod.h"
#include "account/tresor/QLMTresorCurveViews.h"
#include "core/CPPlatformUtils.h"
#include "records/CPRecordDates.h"

#include <algorithm>
#include <cmath>

namespace {

enum : int16_t { kCurveKeyLeft = 28, kCurveKeyRight = 29, kCurveKeyUp = 30, kCurveKeyDown = 31 };
constexpr uint16_t kCurveCommandKey = 0x100;
constexpr uint32_t kCurveDay = 86400;
// Room for a scroll bar across the other way.
constexpr int16_t kScrollBarRoom = 16;
// Above the top step and below the bottom one, room for the rule's labels.
constexpr int16_t kLabelRoom = 10;
// Sizes stay within the views' 16-bit coordinates.
constexpr double kLargestSize = 32000;

} // namespace

QLMTresorCurve::QLMTresorCurve(QLMModule& module) : fModule(module) {}

QLMTresorCurve::~QLMTresorCurve() = default;

CPDate QLMTresorCurve::GetToday() const { return fToday ? fToday : RecordCurrentDate(); }

// The grid does not affect the scale, so a message is enough and no layout is made.
void QLMTresorCurve::SetGridShown(bool on)
{
    fPrefs.Set(QLMCompteTresorPrefs::showGrid, uint8_t(on));
    fModule.BroadcastMessage(kQLMTresorMessage, kTresGridChanged, nullptr);
}

void QLMTresorCurve::UpdateLayout()
{
    // The clamped zoom is written back, so the commands and FitScaleToPane start from a value in
    // range: a stored 0 becomes 1, a stored 60 becomes 40.
    const int16_t h = std::clamp<int16_t>(fPrefs.Get(QLMCompteTresorPrefs::horizZoom), 1, kMaxHorizontalZoom);
    fPrefs.Set(QLMCompteTresorPrefs::horizZoom, h);
    fRequest.verticalScale = VerticalScaleOfZoom(fPrefs.Get(QLMCompteTresorPrefs::vertZoom));
    fRequest.horizontalScale = h;
    fRequest.showFinal = fModule.IsPlannedShown();
    fRequest.showReal = fModule.IsCommittedShown();
    fRequest.showBank = fModule.IsClearedShown();
    fRequest.period = CPPeriod(fPeriod.GetStart(), fPeriod.GetEnd());
    fRequest.extra = GetExtraCumul();
    // Without totals the previous scale stays and is only fitted again.
    if (QLMTotaux* totaux = GetCurveTotaux())
        totaux->ComputeCurveScale(fRequest, fScale);
    // Cleared first because FitScaleToPane may return early; GetDayWidth then falls back on the
    // plain zoom instead of a width left from the last layout.
    fDayWidth = 0;
    FitScaleToPane();
    // The views are told last, once the fit has settled the request's width and height that they
    // receive.
    if (fHeaderView)
        fHeaderView->UpdateHeaderValues();
    if (fCurveView)
        fCurveView->LayoutChanged(fRequest.width, fRequest.height);
    if (fRuleView)
        fRuleView->LayoutChanged(fRequest.height);
}

// Works on the scale ComputeCurveScale left: it multiplies the zooms by whatever factor makes the
// curve fill the scroller, never by less than 1, then derives the pixel sizes. Without a scroller
// or a computed scale it changes nothing.
bool QLMTresorCurve::FitScaleToPane()
{
    if (!fScrollView || fScale.start == 0)
        return false;
    const QLMTresorCurveScale before = fScale;
    const double dayWidthBefore = fDayWidth;
    Rect bounds;
    fScrollView->GetBounds(bounds);
    // A resize can come before UpdateLayout has clamped the stored zoom, hence the floor of 1.
    const int16_t hZoom = std::max<int16_t>(1, fPrefs.Get(QLMCompteTresorPrefs::horizZoom));
    const int16_t vZoom = fPrefs.Get(QLMCompteTresorPrefs::vertZoom);
    // A zoom above the filling one scrolls that way, whose bar takes room across.
    const int32_t ruleWidth = fRuleView ? fRuleView->GetWidth() : 0;
    const int32_t room = bounds.Width() - ruleWidth - (vZoom > kFillingVerticalZoom ? kScrollBarRoom : 0);
    const int32_t height = bounds.Height() - (hZoom > 1 ? kScrollBarRoom : 0) - 2 * kLabelRoom;
    // At least one day, so that the divisions by days below hold even for an empty scale.
    const double days = std::max(1.0, double(int64_t(fScale.end) - int64_t(fScale.start)) / kCurveDay);
    const double range = fScale.top - fScale.bottom;
    // With 730 pixels of room and 365 days, zoom 1 gives 2 pixels a day and zoom 3 gives 6; a
    // period too long for the room keeps the bare zoom and scrolls.
    double dayWidth = hZoom * std::max(1.0, room / days);
    const double zoomed = VerticalScaleOfZoom(vZoom);
    double vertical = zoomed;
    // The factor is measured at the filling zoom, not the current one, so that other zooms still
    // enlarge or reduce. For a range of 1000 and 300 pixels of height, a filling scale of 0.1
    // gives a factor of 3: 0.3 at that zoom, 0.6 at a zoom whose scale is 0.2.
    if (range > 0)
        vertical *= std::max(1.0, height / (range * VerticalScaleOfZoom(kFillingVerticalZoom)));
    // The limit holds back only the stretching: the day width is not brought below the zoom
    // itself.
    dayWidth = std::min(dayWidth, std::max<double>(hZoom, kLargestSize / days));
    if (range > 0)
        vertical = std::min(vertical, std::max(zoomed, kLargestSize / range));
    // A range so wide (an amount of 15 digits) that the zoom would draw it taller than a view can be: the curve fits
    // its pane instead, its graduation with it.
    if (range > 0 && range * vertical > kLargestSize)
        vertical = std::min<double>(std::max(height, 1), kLargestSize) / range;
    fDayWidth = dayWidth;
    fScale.verticalScale = vertical;
    // The label room comes on top of the largest size: 32000 + 20 still fits 16 bits.
    fScale.height = fRequest.height = int16_t(range * vertical + 2 * kLabelRoom);
    // The zero line's distance from the view's top. With top 800, bottom -200 and 0.3 pixels a
    // unit, the height is 320 and zero lies at 250, so the bottom amount falls at 310, 10 pixels
    // above the edge.
    fScale.topPixels = int16_t(fScale.top * vertical + kLabelRoom);
    fScale.width = fRequest.width = int16_t(std::lround(days * dayWidth));
    // Compared with the last fit, so a resize that leaves both scales alone costs PaneResized no
    // new layout.
    return fDayWidth != dayWidthBefore || fScale.verticalScale != before.verticalScale;
}

double QLMTresorCurve::GetDayWidth() const
{
    return fDayWidth > 0 ? fDayWidth : std::max<int16_t>(1, DrawnScale().horizontalScale);
}

int16_t QLMTresorCurve::ColumnOfDate(CPDate date) const
{
    return QLMTresorChartPainter::ColumnOfDay(DrawnScale().start, GetDayWidth(), date);
}

CPDate QLMTresorCurve::DateOfColumn(int32_t column) const
{
    return QLMTresorChartPainter::DayOfColumn(DrawnScale().start, GetDayWidth(), column);
}

QLMTresorCurveScale QLMTresorCurve::DrawnScale() const
{
    QLMTresorCurveScale scale = fScale;
    if (!scale.horizontalScale)
        scale.horizontalScale = fPrefs.Get(QLMCompteTresorPrefs::horizZoom);
    if (!scale.start)
        scale.start = fPeriod.GetStart();
    return scale;
}

// Rounded and held between 1 and 32767, since a narrow day or a flat scale would otherwise round
// to a step of 0.
void QLMTresorCurve::GetScrollSteps(int16_t& h, int16_t& v) const
{
    h = int16_t(std::clamp<long>(std::lround(GetDayWidth()), 1, 32767));
    v = int16_t(std::clamp<long>(std::lround(fScale.step * fScale.verticalScale), 1, 32767));
}

bool QLMTresorCurve::ConvertsForDisplay() const
{
    const DeviseCode shown = fModule.GetDisplayCurrency();
    return !shown.IsNone() && shown != GetAmountsCurrency();
}

// The painter holds its own copy of the scale, so make a new one after each layout. Its conversion
// captures this curve and must not be used after the curve is gone.
QLMTresorChartPainter QLMTresorCurve::MakePainter() const
{
    QLMTresorChartPainter::Conversion toDisplay;
    if (ConvertsForDisplay())
        toDisplay = [this](double amount) {
            return fModule.ConvertAmount(GetAmountsCurrency(), DeviseCode(), amount, 0.0);
        };
    QLMTresorChartPainter painter(fScale, GetCurveGroup(), std::move(toDisplay));
    // A curve that fills its pane: its day may be a fraction of pixels wide.
    painter.SetDayWidth(GetDayWidth());
    return painter;
}

void QLMTresorCurve::PaneResized()
{
    // The selection is held in days: the new scale shows the same ones.
    if (FitScaleToPane())
        UpdateLayout();
}

void QLMTresorCurve::BroadcastSelection()
{
    fModule.BroadcastMessage(kQLMTresorMessage, kTresSelectionChanged, nullptr);
}

// first is set even when the result is false; GetSelectedDate relies on that. The dates are
// swapped only in the results, so a drag to the left still reports the earlier day first.
bool QLMTresorCurve::GetSelectionDates(CPDate& first, CPDate& last) const
{
    first = fDay ? fDay : DateOfColumn(0);
    last = fSecondDay;
    if (last == 0)
        return false;
    if (last < first)
        std::swap(first, last);
    return true;
}

void QLMTresorCurve::SetSelectionDates(CPDate first, CPDate last)
{
    // Days, not columns: where a column is narrower than a day's worth of pixels, or past
    // the curve's width, the day stays the one chosen.
    fDay = first ? RecordNoon(first) : 0;
    fSecondDay = last ? RecordNoon(last) : 0;
    if (fCurveView)
        fCurveView->Invalidate();
}

void QLMTresorCurve::TrackColumn(int16_t column, bool extend)
{
    // The floor of 0 keeps the clamp's bounds in order when the curve has no width.
    const int16_t last = std::max<int16_t>(0, GetCurveWidth());
    column = std::clamp<int16_t>(column, 0, last);
    if (extend)
        SetSelectionDates(fDay ? fDay : DateOfColumn(0), DateOfColumn(column));
    else
        SetSelectionDates(DateOfColumn(column), 0);
    // Set before the broadcast, so that a receiver asking IsSelectionChosen gets the new answer.
    fSelectionChosen = true;
    BroadcastSelection();
}

CPDate QLMTresorCurve::GetSelectedDate() const
{
    CPDate first = 0, last = 0;
    GetSelectionDates(first, last);
    return first;
}

void QLMTresorCurve::SelectDate(CPDate date)
{
    SetSelectionDates(date, 0);
    // The selection is drawn by the next redisplay, over the curves.
    if (fCurveView)
        fCurveView->Invalidate();
}

// Steps from the earlier day of a range and leaves a single day: 10 to 14 March moved by 1 becomes
// 11 March. The period's first and last days are both allowed; a step beyond them changes and
// broadcasts nothing.
bool QLMTresorCurve::MoveSelection(int32_t days)
{
    const CPDate date = CPDate(int64_t(GetSelectedDate()) + int64_t(days) * kCurveDay);
    if (RecordCompareDays(date, fPeriod.GetStart()) < 0 || RecordCompareDays(date, fPeriod.GetEnd()) > 0)
        return false;
    SelectDate(date);
    fSelectionChosen = true;
    BroadcastSelection();
    return true;
}

// The layout comes first so that the selection is broadcast on a ready scale. SelectDate leaves
// the chosen flag alone, so it is cleared here before receivers hear of the selection.
void QLMTresorCurve::OpenCurve()
{
    UpdateLayout();
    SelectDate(GetToday());
    fSelectionChosen = false;
    BroadcastSelection();
}

void QLMTresorCurve::ZoomHorizontally(int16_t delta)
{
    const int16_t zoom = fPrefs.Get(QLMCompteTresorPrefs::horizZoom);
    fPrefs.Set(QLMCompteTresorPrefs::horizZoom, int16_t(std::clamp<int>(zoom + delta, 1, kMaxHorizontalZoom)));
    UpdateLayout();
}

// Going above the filling zoom, from 50 to 52 for instance, also makes FitScaleToPane reserve
// scroll bar room from the width.
void QLMTresorCurve::EnlargeVertically()
{
    fPrefs.Set(QLMCompteTresorPrefs::vertZoom, int16_t(fPrefs.Get(QLMCompteTresorPrefs::vertZoom) + 2));
    UpdateLayout();
}

void QLMTresorCurve::ReduceVertically()
{
    const int16_t zoom = fPrefs.Get(QLMCompteTresorPrefs::vertZoom);
    const int16_t reduced = ReducedVerticalZoom(zoom);
    // An unchanged zoom means the owner has no lower one to give, so no layout is made.
    if (reduced == zoom)
        return;
    fPrefs.Set(QLMCompteTresorPrefs::vertZoom, reduced);
    UpdateLayout();
}

bool QLMTresorCurve::HandleKey(int16_t key, uint16_t modifiers)
{
    const bool command = (modifiers & kCurveCommandKey) != 0;
    switch (key) {
    case kCurveKeyLeft:
    case kCurveKeyRight: {
        const int16_t step = key == kCurveKeyLeft ? -1 : 1;
        if (command)
            ZoomHorizontally(step);
        else
            MoveSelection(step);
        // An arrow is taken even when MoveSelection refuses the step, so at the period's edge the
        // key does not pass on to another handler.
        return true;
    }
    case kCurveKeyUp:
    case kCurveKeyDown:
        if (!command)
            return false;
        if (key == kCurveKeyUp)
            EnlargeVertically();
        else
            ReduceVertically();
        return true;
    default: return false;
    }
}

// Receivers are told after the layout, so they find the new scale; the data points to the live
// period, not to a copy.
void QLMTresorCurve::ApplyPeriodChange()
{
    PeriodChanged();
    UpdateLayout();
    fModule.BroadcastMessage(kQLMTresorMessage, kTresPeriodChanged, &fPeriod);
}

bool QLMTresorCurve::GetCurveCommandStatus(CPCommandID command, bool& enabled, bool& marked)
{
    // The currency popup is kept from the period helper and ends in the default case, where false
    // leaves it to the caller.
    if (command != kQLMCurrencyPopupCommand && QLMGetPeriodCommandStatus(command, fPeriod, enabled, marked))
        return true;
    enabled = true;
    marked = false;
    switch (command) {
    case kTresorGridCommand: marked = IsGridShown(); return true;
    case kTresorNarrowCommand: enabled = fPrefs.Get(QLMCompteTresorPrefs::horizZoom) > 1; return true;
    case kTresorReduceCommand: enabled = CanReduceVertically(fPrefs.Get(QLMCompteTresorPrefs::vertZoom)); return true;
    case kTresorDetailCommand:
    case kTresorDayBackCommand:
    case kTresorDayForwardCommand:
    case kTresorWidenCommand:
    case kTresorEnlargeCommand: return true;
    default: return false;
    }
}

bool QLMTresorCurve::DoCurveCommand(CPCommandID command)
{
    // Read before the period command runs, because that command changes fPeriod in place and the
    // layout then moves the first column that an unset selection stands for.
    const CPDate selected = GetSelectedDate();
    bool changed = false, moved = false;
    if (QLMDoPeriodCommand(command, fPeriod, CPGetCurrentKeyModifiers(), changed, moved)) {
        if (!changed)
            return true;
        ApplyPeriodChange();
        // The selection keeps its day, within the period: its column stands for another day on the new scale.
        CPDate kept = selected;
        // A selection on 15 March becomes 1 April when the period moves to April, and the last day
        // of February when it moves to February. A range is reduced to its earlier day.
        if (RecordCompareDays(selected, fPeriod.GetStart()) < 0)
            kept = fPeriod.GetStart();
        else if (RecordCompareDays(fPeriod.GetEnd(), selected) < 0)
            kept = fPeriod.GetEnd();
        SelectDate(kept);
        BroadcastSelection();
        return true;
    }
    switch (command) {
    case kTresorGridCommand: SetGridShown(!IsGridShown()); return true;
    case kTresorDayBackCommand: MoveSelection(-1); return true;
    case kTresorDayForwardCommand: MoveSelection(1); return true;
    case kTresorWidenCommand: ZoomHorizontally(1); return true;
    case kTresorNarrowCommand:
        if (fPrefs.Get(QLMCompteTresorPrefs::horizZoom) > 1)
            ZoomHorizontally(-1);
        return true;
    case kTresorEnlargeCommand: EnlargeVertically(); return true;
    case kTresorReduceCommand: ReduceVertically(); return true;
    default: return false;
    }
}

// ---------------------------------------------------------------------------
// Printing: the rule at the left of the band, the curve's pages beside it.

void QLMTresorCurve::CountCurvePages(const Rect& pageRect, int16_t& across, int16_t& down, bool& acrossFirst)
{
    Rect r = pageRect;
    r.top = GetPrintHeaderBand(pageRect).bottom;
    r.bottom = GetPrintFooterBand(pageRect).top;
    r.left = int16_t(r.left + (fRuleView ? fRuleView->GetWidth() : 0));
    // One page each way is the answer when there is no curve view to count them.
    across = down = 1;
    acrossFirst = true;
    if (fCurveView)
        fCurveView->CountPrintPages(r, across, down);
}

void QLMTresorCurve::DrawCurvePage(CPPrintPage* page, CPGraphicEnv* env, const Rect& pageRect)
{
    if (!env)
        return;
    Str255 title;
    GetCurveTitle(title);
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
        // Both sides move left by one pixel: the curve meets the rule's right edge while its width
        // stays the one CountCurvePages used. With a body from 0 to 500 and a rule of 50, counting
        // takes 50 to 500 and printing 49 to 499, both 450 wide.
        rest.left = int16_t(rest.left + ruleWidth - 1);
        rest.right = int16_t(rest.right - 1);
        fCurveView->PrintPage(*env, rest, page);
    }
    DrawModulePrintFooter(*env, page, GetPrintFooterBand(pageRect));
}
