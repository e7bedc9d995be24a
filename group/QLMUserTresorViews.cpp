/*
 * Draws the group treasury's curves and turns mouse, keys and idle time into a selected day or
 * range. Header, scroller, rule and chart each register with the treasury module, which holds the
 * selection, scale and settings, and they find one another through it. A click or drag on the
 * chart sets columns in the module and notifies; the header reacts to a changed selection by
 * fetching new figures. An anchor column of 0 stands for no range. Certain totals messages make
 * the chart be computed again, whereas a currency change only redraws it.
 */
#include "group/QLMUserTresorViews.h"

#include "core/CPKeyEvent.h"
#include "core/CPPString.h"
#include "core/CPTickCount.h"
#include "group/QLMUserPreferences.h"
#include "group/QLMUserTotaux.h"
#include "group/QLMUserTresor.h"
#include "records/CPRecordDates.h"
#include "ui/CPGraphicEnv.h"

#include <algorithm>
#include <span>

namespace {

constexpr uint16_t kUserTresorGrey = 0x87AE; // grey 0.53
constexpr uint16_t kUserTresorShiftKey = 0x200;
constexpr uint32_t kUserTresorBlinkTicks = 1000;
// The curves' colour entries of the group: final, real, bank.
constexpr int16_t kFinalColour = 3, kRealColour = 4, kBankColour = 5;

} // namespace

// ---------------------------------------------------------------------------
// Header

QLMUserTresorHeaderView::QLMUserTresorHeaderView(QLMUserTresor& tresor, CPWindow* window, CPPaneContainer* parent,
                                                 int32_t id, int16_t left, int16_t top, int16_t width,
                                                 int16_t height, uint64_t autoresize)
    : CPWindowHeaderView(window, parent, id, left, top, width, height, autoresize), fTresor(tresor)
{
    fFrom = fTo = tresor.GetToday();
    tresor.SetHeaderView(this);
    tresor.AddListener(this);
}

QLMUserTresorHeaderView::~QLMUserTresorHeaderView()
{
    // Another header may have registered since, so only this one's own registration is withdrawn;
    // the other views do the same.
    if (fTresor.GetHeaderView() == this)
        fTresor.SetHeaderView(nullptr);
}

// Fetches one set of figures: daily statistics for a range, balances for a single day. GetTexts
// later chooses between the two by fTo alone, so fTo has to be zero when there is no range.
// Without totals the previous figures stay.
void QLMUserTresorHeaderView::Refresh()
{
    const bool range = fTresor.GetSelectionDates(fFrom, fTo);
    if (QLMUserTotaux* totaux = fTresor.GetTotaux()) {
        if (range)
            totaux->GetDailyStatistics(fFrom, fTo, fMinimum, fMaximum, fMean, fDeviation);
        else
            totaux->GetBalancesAt(fFrom, fBalances);
    }
    Invalidate();
}

std::vector<std::string> QLMUserTresorHeaderView::GetTexts() const
{
    if (!fFrom)
        return {};
    const QLMTresorChartPainter painter = fTresor.MakePainter();
    std::vector<std::string> texts;
    if (fTo) {
        texts = painter.RangeTexts(fFrom, fTo, fMinimum, fMaximum, fMean, fDeviation);
    } else {
        // Bank, real, final: the same order as the colours after the first entry of kDayColours in
        // Draw, so the two lists must change together.
        const double balances[] = {fBalances.pointe, fBalances.engage, fBalances.prevu};
        texts = painter.DayTexts(fFrom, balances);
    }
    // The currency goes on the last text only, and back() relies on the painter having returned at
    // least one.
    if (fTresor.ConvertsForDisplay())
        texts.back() += painter.CurrencySuffix(fTresor.GetCurrency());
    return texts;
}

void QLMUserTresorHeaderView::Draw(CPGraphicEnv& env, const Rect& area)
{
    CPWindowHeaderView::Draw(env, area);
    Rect bounds;
    GetBounds(bounds);
    QLMTresorChartPainter::DrawHeaderPanel(
        env, Rect{0, 0, int16_t(bounds.bottom - bounds.top), int16_t(bounds.right - bounds.left)});
    if (!fFrom)
        return;
    static constexpr int16_t kRangeColours[] = {0, kBankColour};
    static constexpr int16_t kDayColours[] = {0, kBankColour, kRealColour, kFinalColour};
    // The two arrays differ in length and so in type; wrapping each in a span gives the
    // conditional a common type.
    const std::span<const int16_t> colours = fTo ? std::span<const int16_t>(kRangeColours)
                                                 : std::span<const int16_t>(kDayColours);
    fTresor.MakePainter().DrawHeaderTexts(env, GetTexts(), colours, env.IsColor());
}

void QLMUserTresorHeaderView::ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t subCode, void*)
{
    if (broadcaster != &fTresor)
        return;
    if ((code == kQLMTresorMessage && (subCode == kTresPeriodChanged || subCode == kTresSelectionChanged)) ||
        (code == kQLMModuleMessage && subCode == kQLMModuleCurrencyChanged))
        Refresh();
}

// ---------------------------------------------------------------------------
// Scroller

QLMUserTresorScrollView::QLMUserTresorScrollView(QLMUserTresor& tresor, CPWindow* window, CPPaneContainer* parent,
                                                 int32_t id, int16_t left, int16_t top, int16_t width,
                                                 int16_t height, uint64_t autoresize)
    : CPScrollerView(window, parent, id, left, top, width, height, autoresize), fTresor(tresor)
{
    static const RGBColor kGrey{kUserTresorGrey, kUserTresorGrey, kUserTresorGrey};
    SetBackgroundColor(kGrey);
    tresor.SetScrollView(this);
}

QLMUserTresorScrollView::~QLMUserTresorScrollView()
{
    if (fTresor.GetScrollView() == this)
        fTresor.SetScrollView(nullptr);
}

void QLMUserTresorScrollView::AddPane(CPPane* pane, int32_t id, int16_t left, int16_t top, int16_t width,
                                      int16_t height, uint64_t autoresize)
{
    // The first pane added is taken for the chart, so it has to be added before any other.
    const bool chart = !fChartAdded;
    fChartAdded = true;
    CPScrollerView::AddPane(pane, id, left, top, width, height, autoresize);
    // The chart follows the mouse while its button is held: it takes its own
    // presses, drags and releases.
    if (chart)
        if (CPViewPeer* view = pane->GetNSView())
            view->SetHandleMouseDown(false);
}

// Takes the rule's width off the left, leaving the chart's own area, on which GetVisibleArea
// relies. With left 0, right 400 and a rule 60 wide, left becomes 60; with right 40 it stops at
// 40, so the width can reach zero but the rule cannot make it negative.
void QLMUserTresorScrollView::GetContentRect(Rect& out) const
{
    CPScrollerView::GetContentRect(out);
    if (const QLMUserTresorRuleView* rule = fTresor.GetRuleView())
        out.left = int16_t(std::min<int32_t>(out.right, out.left + rule->GetWidth()));
}

// ---------------------------------------------------------------------------
// Rule

QLMUserTresorRuleView::QLMUserTresorRuleView(QLMUserTresor& tresor, CPWindow* window, CPPaneContainer* parent,
                                             int32_t id, int16_t left, int16_t top, int16_t width, int16_t height,
                                             uint64_t autoresize)
    : CPScrollingView(window, parent, id, left, top, width, height, autoresize), fTresor(tresor)
{
    tresor.SetRuleView(this);
    tresor.AddListener(this);
}

QLMUserTresorRuleView::~QLMUserTresorRuleView()
{
    if (fTresor.GetRuleView() == this)
        fTresor.SetRuleView(nullptr);
}

// Only the height follows the layout; the width stays the pane's own.
void QLMUserTresorRuleView::LayoutChanged(int16_t height)
{
    SetContentSize(GetWidth(), height, false);
    Invalidate();
}

void QLMUserTresorRuleView::GetScrollStep(int16_t& h, int16_t& v) const { fTresor.GetScrollSteps(h, v); }

void QLMUserTresorRuleView::Draw(CPGraphicEnv& env, const Rect&)
{
    // Taking the larger height keeps the background covering the whole pane when the content is
    // shorter.
    const Rect bounds{0, 0, std::max(GetContentHeight(), GetHeight()), GetWidth()};
    env.DrawImageNamed(CPPString("picture_treso_rule_bkg.tiff"), bounds);
    env.SetForeColor(0, 0, 0);
    fTresor.MakePainter().DrawRuleTicks(env, bounds);
}

void QLMUserTresorRuleView::PrintBand(CPGraphicEnv& env, const Rect& band)
{
    fTresor.MakePainter().DrawRuleTicks(env, band);
}

void QLMUserTresorRuleView::ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t subCode, void*)
{
    if (broadcaster == &fTresor && code == kQLMModuleMessage && subCode == kQLMModuleCurrencyChanged)
        Invalidate();
}

// ---------------------------------------------------------------------------
// Chart

QLMUserTresorView::QLMUserTresorView(QLMUserTresor& tresor, CPWindow* window, CPPaneContainer* parent, int32_t id,
                                     int16_t left, int16_t top, int16_t width, int16_t height, uint64_t autoresize)
    : CPScrollingView(window, parent, id, left, top, width, height, autoresize), fTresor(tresor)
{
    tresor.SetChartView(this);
    tresor.AddListener(this);
    if (QLMUserTotaux* totaux = tresor.GetTotaux())
        totaux->AddListener(this);
    StartIdleTimer();
}

QLMUserTresorView::~QLMUserTresorView()
{
    StopIdleTimer();
    if (fTresor.GetChartView() == this)
        fTresor.SetChartView(nullptr);
}

void QLMUserTresorView::LayoutChanged(int16_t width, int16_t height)
{
    SetContentSize(width, height, false);
    Invalidate();
}

CPScrollerView* QLMUserTresorView::GetScrollerView() const { return fTresor.GetScrollView(); }

void QLMUserTresorView::GetScrollStep(int16_t& h, int16_t& v) const { fTresor.GetScrollSteps(h, v); }

// Gives the visible part in content coordinates: the scroll origin plus the size of the scroller's
// content rect, or of the view itself without a scroller. With a scroller each side is at least 1.
// An origin h of 500 and an area 340 wide give left 500 and right 840.
void QLMUserTresorView::GetVisibleArea(Rect& out) const
{
    int16_t h = 0, v = 0;
    GetScrollOrigin(h, v);
    int16_t width = GetWidth(), height = GetHeight();
    if (CPScrollerView* scroller = GetScrollerView()) {
        Rect area;
        scroller->GetContentRect(area);
        width = int16_t(std::max<int32_t>(1, area.Width()));
        height = int16_t(std::max<int32_t>(1, area.Height()));
    }
    out = Rect{v, h, int16_t(v + height), int16_t(h + width)};
}

// Paints from back to front: surround, grid, months, today, curves, then the selection marker.
// When printing, the whole content counts as visible, and the grey surround, frame and marker are
// left out.
void QLMUserTresorView::Draw(CPGraphicEnv& env, const Rect&)
{
    const QLMTresorCurveScale& scale = fTresor.GetScale();
    const QLMTresorChartPainter painter = fTresor.MakePainter();
    // The last column that belongs to the chart, hence width + 1 where a Rect needs its exclusive
    // right edge.
    const int16_t width = painter.GetChartRight();
    const int16_t height = GetContentHeight();
    Rect visible;
    GetVisibleArea(visible);
    if (IsPrinting())
        visible = Rect{0, 0, height, GetContentWidth()};
    if (!IsPrinting()) {
        // The grey right of the period's end and below the chart.
        env.SetForeColor(kUserTresorGrey, kUserTresorGrey, kUserTresorGrey);
        // The max yields an empty strip, not an inverted one, when the chart reaches beyond the
        // visible right edge.
        env.FillRect(Rect{visible.top, int16_t(width + 1), visible.bottom,
                          std::max<int16_t>(int16_t(width + 1), visible.right)});
        env.FillRect(Rect{height, visible.left, std::max<int16_t>(height, visible.bottom), visible.right});
        env.SetForeColor(0, 0, 0);
        env.FrameRect(Rect{0, 0, height, int16_t(width + 1)});
        // Clears only inside the frame: with width 300 and height 200 the frame runs along columns
        // 0 and 300 and rows 0 and 199, and at most columns 1 to 299 and rows 1 to 198 are erased.
        env.EraseRect(Rect{std::max<int16_t>(1, visible.top), std::max<int16_t>(1, visible.left),
                           std::min<int16_t>(int16_t(height - 1), visible.bottom),
                           std::min<int16_t>(width, visible.right)});
    }
    // Only the visible part of a chart that can be thousands of pixels wide.
    const Rect chart{0, 0, height, int16_t(width + 1)};
    env.SetClipRect(Rect{std::max(chart.top, visible.top), std::max(chart.left, visible.left),
                         std::min(chart.bottom, visible.bottom), std::min(chart.right, visible.right)});
    env.SetForeColor(0, 0, 0);
    env.MoveTo(std::max<int16_t>(0, visible.left), scale.topPixels);
    env.LineTo(std::min(width, visible.right), scale.topPixels);
    if (fTresor.GetShowGrid())
        painter.DrawGrid(env, width);
    painter.DrawMonths(env, width, height, fTresor.GetShowGrid());
    painter.DrawToday(env, fTresor.GetToday(), height);
    if (QLMUserTotaux* totaux = fTresor.GetTotaux()) {
        const QLMUserPreferences* group = &fTresor.GetGroup();
        // Array order is drawing order: the bank curve comes last and covers the others where they
        // meet.
        const struct {
            bool shown;
            int16_t colour;
            QLMTresorCumulKind kind;
        } curves[] = {{fTresor.IsPlannedShown(), kFinalColour, QLMTresorCumulKind::kFinal},
                      {fTresor.IsCommittedShown(), kRealColour, QLMTresorCumulKind::kReal},
                      {fTresor.IsClearedShown(), kBankColour, QLMTresorCumulKind::kBank}};
        for (const auto& curve : curves) {
            if (!curve.shown)
                continue;
            QLMTresorChartPainter::UseGroupColour(env, group, curve.colour);
            painter.DrawCurve(env, totaux->GetTresorCumul(curve.kind), width);
        }
    }
    env.SetForeColor(0, 0, 0);
    if (IsPrinting() || !fMarkerShown)
        return;
    const int16_t column = fTresor.GetSelectedColumn();
    if (const int16_t anchor = fTresor.GetAnchorColumn()) {
        // Both end columns belong to the range, hence the + 1: selected 40 and anchor 25 highlight
        // columns 25 to 40. min and max let the anchor lie on either side.
        env.HiliteRect(Rect{0, std::min(column, anchor), height, int16_t(std::max(column, anchor) + 1)});
    } else {
        env.MoveTo(column, 0);
        env.LineTo(column, height);
    }
}

CPDate QLMUserTresorView::GetSelectedDate() const
{
    return QLMTresorChartPainter::DateOfColumn(fTresor.GetScale(), fTresor.GetSelectedColumn());
}

void QLMUserTresorView::SetSelectedDate(CPDate date)
{
    SetSelectedColumn(QLMTresorChartPainter::ColumnOfDate(fTresor.GetScale(), date));
}

// Selects a single day without notifying, unlike TrackColumn. Clearing fMarkerShown first gets
// ShowMarker past its early return, so the marker is shown at once and its blink interval starts
// again.
void QLMUserTresorView::SetSelectedColumn(int16_t column)
{
    fTresor.SetSelectedColumns(column, 0);
    fMarkerShown = false;
    ShowMarker(true);
}

// A call that changes nothing leaves fMarkerTime alone, so a caller that wants a full new interval
// must turn the marker off first.
void QLMUserTresorView::ShowMarker(bool on)
{
    if (fMarkerShown == on)
        return;
    fMarkerShown = on;
    fMarkerTime = CPTickCount();
    Invalidate();
}

void QLMUserTresorView::TrackColumn(Point where, uint16_t)
{
    // The floor of 0 keeps the limits in order, since std::clamp is undefined when the high one is
    // below the low one.
    const int16_t right = std::max<int16_t>(0, fTresor.MakePainter().GetChartRight());
    const int16_t column = std::clamp<int16_t>(where.h, 0, right);
    // With shift the selected column stays put and the mouse's column becomes the anchor;
    // otherwise the 0 removes the anchor.
    if (fShiftTracking)
        fTresor.SetSelectedColumns(fTresor.GetSelectedColumn(), column);
    else
        fTresor.SetSelectedColumns(column, 0);
    // Set before NotifySelection, so that listeners already find the selection marked as chosen.
    fTresor.SetSelectionChosen(true);
    Invalidate();
    fTresor.NotifySelection();
}

bool QLMUserTresorView::Click(CPGraphicEnv& env, Point where, int16_t button, int16_t, uint16_t modifiers)
{
    return button == 1 && HandleActivatedClick(env, where, modifiers);
}

bool QLMUserTresorView::HandleActivatedClick(CPGraphicEnv&, Point where, uint16_t modifiers)
{
    fTracking = true;
    fShiftTracking = (modifiers & kUserTresorShiftKey) != 0;
    // For a range the marker must be on beforehand: SpendIdleTime stops toggling once there is an
    // anchor, so a marker caught in its hidden phase would stay hidden.
    if (fShiftTracking) {
        // The selected column anchors the range; the mouse moves its other end.
        ShowMarker(true);
    } else {
        // Off here and on again after tracking: the change of state restarts the blink interval,
        // which leaves the marker visible right after the click.
        ShowMarker(false);
    }
    TrackColumn(where, modifiers);
    if (!fShiftTracking)
        ShowMarker(true);
    return true;
}

void QLMUserTresorView::MouseDragged(Point where, uint16_t modifiers)
{
    // Drags that did not begin with a press on the chart are ignored.
    if (!fTracking)
        return;
    Rect visible;
    GetVisibleArea(visible);
    // Beyond an edge the view scrolls one step for each drag event, as long as content remains on
    // that side. visible.right is exclusive, so a pointer exactly on it is already outside.
    if (where.h < visible.left && visible.left > 0)
        ScrollBy(-1, 0, true);
    else if (where.h >= visible.right && visible.right < GetContentWidth())
        ScrollBy(1, 0, true);
    TrackColumn(where, modifiers);
}

void QLMUserTresorView::MouseUp(Point, uint16_t)
{
    fTracking = false;
    fTresor.NotifySelection();
}

// A range does not blink. A single marker toggles once more than kUserTresorBlinkTicks have passed
// since ShowMarker last changed it.
void QLMUserTresorView::SpendIdleTime()
{
    if (fTresor.GetAnchorColumn() != 0)
        return;
    if (CPTickCount() - fMarkerTime > kUserTresorBlinkTicks)
        ShowMarker(!fMarkerShown);
}

bool QLMUserTresorView::HandleKey(const CPKeyEvent& event)
{
    // The curve's keys go first; the scrolling view gets only those it does not take.
    return fTresor.HandleKey(event.charCode, event.modifiers) || CPScrollingView::HandleKey(event);
}

void QLMUserTresorView::ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t subCode, void*)
{
    if (broadcaster == &fTresor) {
        // A new currency or grid setting needs only a redraw, whereas the totals messages below
        // have the chart computed again.
        if ((code == kQLMModuleMessage && subCode == kQLMModuleCurrencyChanged) ||
            (code == kQLMTresorMessage && subCode == kTresGridChanged))
            Invalidate();
    } else if (code == kQLMTotauxMessage && (subCode == 1 || subCode == 2 || subCode == 3 || subCode == 7)) {
        fTresor.RecomputeChart();
    }
}

// Rounds up: content 1000 wide on pages 300 wide gives (1000 + 299) / 300 = 4 across. The floors
// of 1 prevent a division by zero for an empty page rectangle and still count one page for empty
// content.
void QLMUserTresorView::CountPrintPages(const Rect& pageRect, int16_t& across, int16_t& down)
{
    const int32_t pw = std::max(1, pageRect.right - pageRect.left);
    const int32_t ph = std::max(1, pageRect.bottom - pageRect.top);
    across = int16_t(std::max<int32_t>(1, (GetContentWidth() + pw - 1) / pw));
    down = int16_t(std::max<int32_t>(1, (GetContentHeight() + ph - 1) / ph));
}

void QLMUserTresorView::PrintPage(CPGraphicEnv& env, const Rect& area, CPPrintPage*)
{
    env.SetClipRect(area);
    Draw(env, area);
}
