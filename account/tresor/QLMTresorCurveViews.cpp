/*
 * Puts a treasury curve on screen and on paper through four views that share one QLMTresorCurve.
 * Each view records itself there when built, and the views reach one another only through those
 * records, so the curve must outlive them. A click or drag gives the curve a column, and the
 * selected dates are read back from the curve for the header's figures and for the highlight.
 * Module messages refresh the header, rule and curve view, while messages from the totals make the
 * curve lay itself out again. The drawing of texts, ticks, grid and curves is left to a painter
 * made afresh by the curve.
 */
#include "account/tresor/QLMTresorCurveViews.h"

#include "account/QLMModule.h"
#include "account/QLMTotauxItems.h"
#include "account/tresor/QLMTresorCurve.h"
#include "core/CPKeyEvent.h"
#include "core/CPPString.h"
#include "core/CPTickCount.h"
#include "ui/CPGraphicEnv.h"

#include <algorithm>
#include <span>

namespace {

constexpr uint16_t kOutsideGrey = 0x87AE;
constexpr uint16_t kShiftKey = 0x200;
// The selected day's line flips once more than this many ticks have passed since it last changed.
constexpr uint32_t kBlinkTicks = 1000;
// The rule's plain background in dark mode.
constexpr uint16_t kDarkRuleGrey = 0x3333;
// The pen modes: copy, and the inverting one (patXor).
constexpr int16_t kNormalPen = 8;
constexpr int16_t kInvertPen = 10;
// The curves' colour entries of the group: the extra one, final, real, bank.
constexpr int16_t kExtraColour = 6, kFinalColour = 3, kRealColour = 4, kBankColour = 5;
// Set once, before any scroller is built.
const RGBColor kScrollerGrey{kOutsideGrey, kOutsideGrey, kOutsideGrey};

// Compares identity, not type. The cast yields the address of the module's broadcaster part, which
// is what a listener receives and may differ from the module's own address.
bool FromModule(QLMTresorCurve& curve, CPBroadcaster* broadcaster)
{
    return broadcaster == static_cast<CPBroadcaster*>(&curve.GetCurveModule());
}

} // namespace

// ---------------------------------------------------------------------------
// Header

QLMTresorHeaderView::QLMTresorHeaderView(QLMTresorCurve& curve, CPWindow* window, CPPaneContainer* parent,
                                         int32_t id, int16_t left, int16_t top, int16_t width, int16_t height,
                                         uint64_t autoresize)
    : CPWindowHeaderView(window, parent, id, left, top, width, height, autoresize), fCurve(curve)
{
    // Until UpdateHeaderValues first runs, the header stands on today as a single day with all its
    // balances at zero.
    fFirst = fLast = curve.GetToday();
    curve.SetHeaderView(this);
    curve.GetCurveModule().AddListener(this);
}

QLMTresorHeaderView::~QLMTresorHeaderView()
{
    // Another header may have taken the record since; clearing it unconditionally would cut the
    // curve off from that live view. The other views' destructors keep the same rule.
    if (fCurve.GetHeaderView() == this)
        fCurve.SetHeaderView(nullptr);
}

void QLMTresorHeaderView::UpdateHeaderValues()
{
    // The call writes both dates and returns whether they form a range; for a single day only
    // fFirst is used afterwards. Without totals the dates still move, but the figures keep their
    // former values.
    fRange = fCurve.GetSelectionDates(fFirst, fLast);
    QLMTotaux* totaux = fCurve.GetCurveTotaux();
    if (totaux && fRange) {
        totaux->GetDailyStatistics(fFirst, fLast, fMinimum, fMaximum, fMean, fSpread);
    } else if (totaux) {
        totaux->GetBalancesAt(fFirst, fBalances);
        // Reset first, so that a balance read while an extra curve existed does not linger once
        // that curve is gone.
        fExtra = 0;
        fHasExtra = false;
        if (TresorCumul* extra = fCurve.GetExtraCumul()) {
            uint32_t index = 0;
            extra->FindIndexAtEndOfDay(fFirst, index);
            extra->GetBalanceAt(index, fExtra);
            fHasExtra = true;
        }
    }
    Invalidate();
}

std::vector<std::string> QLMTresorHeaderView::GetTexts() const
{
    // A zero date means no day to state: the list is empty, and Draw likewise stops after the
    // panel.
    if (!fFirst)
        return {};
    const QLMTresorChartPainter painter = fCurve.MakePainter();
    std::vector<std::string> texts;
    if (fRange) {
        texts = painter.RangeTexts(fFirst, fLast, fMinimum, fMaximum, fMean, fSpread);
    } else {
        // This order, bank, real, final, extra, is the one kDayColours follows after its leading
        // 0. Change both together, or figures take another curve's colour.
        const double values[] = {fBalances.pointe, fBalances.engage, fBalances.prevu, fExtra};
        // The span stops at three values when there is no extra curve, so the unused fExtra is not
        // shown as a balance of zero.
        texts = painter.DayTexts(fFirst, std::span<const double>(values, fHasExtra ? 4 : 3));
    }
    // The display currency's symbol after the last figure.
    if (fCurve.ConvertsForDisplay() && fCurve.GetCurveGroup())
        texts.back() += painter.CurrencySuffix(fCurve.GetCurveModule().GetDisplayCurrency());
    return texts;
}

void QLMTresorHeaderView::Draw(CPGraphicEnv& env, const Rect& area)
{
    CPWindowHeaderView::Draw(env, area);
    Rect bounds;
    GetBounds(bounds);
    // The bounds are moved to a zero origin, since drawing uses the view's own coordinates. Rect
    // lists top, left, bottom, right, hence the height before the width.
    const Rect whole{0, 0, int16_t(bounds.bottom - bounds.top), int16_t(bounds.right - bounds.left)};
    QLMTresorChartPainter::DrawHeaderPanel(env, whole);
    if (!fFirst)
        return;
    // On screen each figure takes its curve's colour: with a range the
    // statistics the bank curve's, else bank, real, final and the extra one.
    static constexpr int16_t kRangeColours[] = {0, kBankColour};
    static constexpr int16_t kDayColours[] = {0, kBankColour, kRealColour, kFinalColour, kExtraColour};
    // The two arrays differ in length and so in type; each branch is turned into a span to give
    // the conditional one common type.
    const std::span<const int16_t> colours = fRange ? std::span<const int16_t>(kRangeColours)
                                                    : std::span<const int16_t>(kDayColours);
    fCurve.MakePainter().DrawHeaderTexts(env, GetTexts(), colours, !IsPrinting() && env.IsColor(), whole);
}

void QLMTresorHeaderView::ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t subCode, void*)
{
    if (!FromModule(fCurve, broadcaster))
        return;
    // A new period or selection changes the dates, a new currency changes the texts; other
    // messages leave the header as it is.
    if ((code == kQLMTresorMessage && (subCode == kTresPeriodChanged || subCode == kTresSelectionChanged)) ||
        (code == kQLMModuleMessage && subCode == kQLMModuleCurrencyChanged))
        UpdateHeaderValues();
}

// ---------------------------------------------------------------------------
// Scroller

QLMTresorScrollView::QLMTresorScrollView(QLMTresorCurve& curve, CPWindow* window, CPPaneContainer* parent,
                                         int32_t id, int16_t left, int16_t top, int16_t width, int16_t height,
                                         uint64_t autoresize)
    : CPScrollerView(window, parent, id, left, top, width, height, autoresize), fCurve(curve)
{
    SetBackgroundColor(kScrollerGrey);
    curve.SetScrollView(this);
}

QLMTresorScrollView::~QLMTresorScrollView()
{
    if (fCurve.GetScrollView() == this)
        fCurve.SetScrollView(nullptr);
}

const RGBColor& QLMTresorScrollView::BackgroundGrey() { return kScrollerGrey; }

void QLMTresorScrollView::AddPane(CPPane* pane, int32_t id, int16_t left, int16_t top, int16_t width, int16_t height,
                                  uint64_t autoresize)
{
    // Read before the flag is raised, so this is true for the first pane only. The curve must
    // therefore be added before the rule, or the rule would get the mouse handling meant for the
    // curve.
    const bool curve = !fCurveAdded;
    fCurveAdded = true;
    CPScrollerView::AddPane(pane, id, left, top, width, height, autoresize);
    // The curve (the first pane, added while it is being built) follows the
    // mouse while its button is held: it takes its own presses, drags and
    // releases rather than the document's clicks alone.
    if (curve)
        if (CPViewPeer* view = pane->GetNSView())
            view->SetHandleMouseDown(false);
}

void QLMTresorScrollView::GetContentRect(Rect& out) const
{
    // The rule covers the left of the base's area. The minimum keeps left from passing right: in
    // an area from 0 to 40, a rule 50 wide gives left 40, an empty width rather than a negative
    // one.
    CPScrollerView::GetContentRect(out);
    if (const QLMTresorRuleView* rule = fCurve.GetRuleView())
        out.left = int16_t(std::min<int32_t>(out.right, out.left + rule->GetWidth()));
}

void QLMTresorScrollView::FrameChanged(int16_t width, int16_t height)
{
    CPScrollerView::FrameChanged(width, height);
    // A scroller that is not, or no longer, the one on record must not make the curve fit itself
    // to its size.
    if (fCurve.GetScrollView() == this)
        fCurve.PaneResized();
}

// ---------------------------------------------------------------------------
// Rule

QLMTresorRuleView::QLMTresorRuleView(QLMTresorCurve& curve, CPWindow* window, CPPaneContainer* parent, int32_t id,
                                     int16_t left, int16_t top, int16_t width, int16_t height, uint64_t autoresize)
    : CPScrollingView(window, parent, id, left, top, width, height, autoresize), fCurve(curve)
{
    curve.SetRuleView(this);
    curve.GetCurveModule().AddListener(this);
}

QLMTresorRuleView::~QLMTresorRuleView()
{
    if (fCurve.GetRuleView() == this)
        fCurve.SetRuleView(nullptr);
}

void QLMTresorRuleView::LayoutChanged(int16_t height)
{
    // Only the height follows the layout; the content stays as wide as the view, so the rule has
    // nothing to scroll across.
    SetContentSize(GetWidth(), height, false);
    Invalidate();
}

// The same steps as the curve view's, so that both move by equal amounts.
void QLMTresorRuleView::GetScrollStep(int16_t& h, int16_t& v) const { fCurve.GetScrollSteps(h, v); }

void QLMTresorRuleView::DrawGraduation(CPGraphicEnv& env, const Rect& bounds, bool printing)
{
    // On paper only the ticks are drawn, without any background.
    if (!printing) {
        if (env.IsDarkMode()) {
            env.SetForeColor(kDarkRuleGrey, kDarkRuleGrey, kDarkRuleGrey);
            env.PaintRect(bounds);
        } else {
            env.DrawImageNamed(CPPString("picture_treso_rule_bkg.tiff"), bounds);
        }
        // Puts black back after the dark fill, so that the ticks do not start out in the
        // background's grey.
        env.SetForeColor(0, 0, 0);
    }
    fCurve.MakePainter().DrawRuleTicks(env, bounds);
}

void QLMTresorRuleView::Draw(CPGraphicEnv& env, const Rect&)
{
    // The background covers the whole rule, also under a curve shorter than the view.
    const Rect bounds{0, 0, std::max(GetContentHeight(), GetHeight()), GetWidth()};
    DrawGraduation(env, bounds, false);
}

// The caller's band takes the place of the content's bounds, so the ticks are laid out in the
// rectangle given for the page.
void QLMTresorRuleView::PrintBand(CPGraphicEnv& env, const Rect& band) { DrawGraduation(env, band, true); }

void QLMTresorRuleView::ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t subCode, void*)
{
    if (FromModule(fCurve, broadcaster) && code == kQLMModuleMessage && subCode == kQLMModuleCurrencyChanged)
        Invalidate();
}

// ---------------------------------------------------------------------------
// Curve

QLMTresorView::QLMTresorView(QLMTresorCurve& curve, CPWindow* window, CPPaneContainer* parent, int32_t id,
                             int16_t left, int16_t top, int16_t width, int16_t height, uint64_t autoresize)
    : CPScrollingView(window, parent, id, left, top, width, height, autoresize), fCurve(curve)
{
    curve.SetCurveView(this);
    curve.GetCurveModule().AddListener(this);
    // The totals are a second sender beside the module, and may be absent. ListenToMessage tells
    // the two apart by address.
    if (QLMTotaux* totaux = curve.GetCurveTotaux())
        totaux->AddListener(this);
    // The timer drives SpendIdleTime, which blinks the selected day's line.
    StartIdleTimer();
}

QLMTresorView::~QLMTresorView()
{
    // Stopped first, so that no idle call arrives while the view is being taken down.
    StopIdleTimer();
    if (fCurve.GetCurveView() == this)
        fCurve.SetCurveView(nullptr);
}

void QLMTresorView::LayoutChanged(int16_t width, int16_t height)
{
    // The size is set before the scroll, so the return to the origin is made within the new
    // content; an origin kept from a wider curve could lie past its end.
    SetContentSize(width, height, false);
    ScrollTo(0, 0, false);
    Invalidate();
}

// Without a scroller the view's own size counts, with one the area left beside the rule. Scrolled
// to column 120 with 300 columns of room, it gives left 120 and right 420, the latter excluded.
// Width and height are at least 1, even when the rule fills the scroller.
void QLMTresorView::GetVisibleArea(Rect& out) const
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

void QLMTresorView::Draw(CPGraphicEnv& env, const Rect&)
{
    QLMTresorCurveScale scale;
    fCurve.GetCurveScale(scale);
    const int16_t width = fCurve.GetCurveWidth();
    const int16_t height = GetContentHeight();
    if (!IsPrinting()) {
        env.SetForeColor(kOutsideGrey, kOutsideGrey, kOutsideGrey);
        // Grey begins one column past the frame's right edge, which stands at column width. The
        // maximum avoids an inverted rectangle when the content is no wider than the curve: width
        // 500 with content 501 gives 501 to 501, which is empty.
        env.FillRect(Rect{0, int16_t(width + 1), height, std::max<int16_t>(int16_t(width + 1), GetContentWidth())});
        env.SetForeColor(0, 0, 0);
        env.FrameRect(Rect{0, 0, height, int16_t(width + 1)});
        // The curve stands on the paper inside its frame, not on the scroller's grey.
        env.EraseRect(Rect{1, 1, int16_t(height - 1), width});
    }
    env.MoveTo(0, scale.topPixels);
    env.LineTo(width, scale.topPixels);
    const QLMTresorChartPainter painter = fCurve.MakePainter();
    if (fCurve.IsGridShown())
        painter.DrawGrid(env, width);
    // Grid, months and today's mark come before the curves, which are then drawn over them.
    painter.DrawMonths(env, width, height, fCurve.IsGridShown());
    painter.DrawToday(env, fCurve.GetToday(), height);
    // Each curve in its group colour entry: the extra one first, then final, real, bank.
    const QLMCompteGroup* group = fCurve.GetCurveGroup();
    // The extra curve depends neither on the totals nor on the module's three display switches.
    if (const TresorCumul* extra = fCurve.GetCurveRequest().extra) {
        QLMTresorChartPainter::UseGroupColour(env, group, kExtraColour);
        painter.DrawCurve(env, *extra, width);
    }
    if (QLMTotaux* totaux = fCurve.GetCurveTotaux()) {
        const QLMModule& module = fCurve.GetCurveModule();
        // Later entries cover earlier ones where curves meet, so the bank curve ends up on top.
        // Reordering the table changes which curve stays visible.
        const struct {
            bool shown;
            int16_t colour;
            QLMTresorCumulKind kind;
        } curves[] = {{module.IsPlannedShown(), kFinalColour, QLMTresorCumulKind::kFinal},
                      {module.IsCommittedShown(), kRealColour, QLMTresorCumulKind::kReal},
                      {module.IsClearedShown(), kBankColour, QLMTresorCumulKind::kBank}};
        for (const auto& curve : curves) {
            if (!curve.shown)
                continue;
            QLMTresorChartPainter::UseGroupColour(env, group, curve.colour);
            painter.DrawCurve(env, totaux->GetTresorCumul(curve.kind), width);
        }
    }
    // Black again after the last group colour. A printed page ends here, without selection or
    // cursor line.
    env.SetForeColor(0, 0, 0);
    if (IsPrinting())
        return;
    CPDate first = 0, last = 0;
    // The first date is used in both cases: it is the start of a range, or the single selected
    // day.
    const bool range = fCurve.GetSelectionDates(first, last);
    const int16_t c1 = fCurve.ColumnOfDate(first);
    if (range) {
        // A rectangle's right side is excluded, so 1 is added to take in the last day's column:
        // columns 10 to 14 give 10 to 15, five columns wide.
        env.HiliteRect(Rect{0, c1, height, int16_t(fCurve.ColumnOfDate(last) + 1)});
    } else if (fCursorShown) {
        // Inverted, so that drawing it twice gives the picture back.
        env.SetPenMode(kInvertPen);
        env.MoveTo(c1, 0);
        env.LineTo(c1, height);
        env.SetPenMode(kNormalPen);
    }
}

void QLMTresorView::DrawSelection()
{
    // The selection is drawn by the next redisplay, over the curves.
    Invalidate();
}

void QLMTresorView::SetCursorShown(bool on)
{
    // An unchanged state leaves fCursorTime alone, so repeated calls do not put off the next
    // blink.
    if (fCursorShown == on)
        return;
    fCursorShown = on;
    fCursorTime = CPTickCount();
    Invalidate();
}

// Null when the curve has no scroller; the callers here test for it and fall back to moving the
// rule themselves.
CPScrollerView* QLMTresorView::GetScrollerView() const { return fCurve.GetScrollView(); }

void QLMTresorView::GetScrollStep(int16_t& h, int16_t& v) const { fCurve.GetScrollSteps(h, v); }

// Without a scroller the curve view moves the rule itself. Only the vertical position is passed
// on, as the rule does not move across.
void QLMTresorView::ScrolledTo(int16_t, int16_t v, bool redraw)
{
    // In a scroller the rule follows the curve up and down by itself.
    if (!GetScrollerView())
        if (QLMTresorRuleView* rule = fCurve.GetRuleView())
            rule->ScrollTo(0, v, redraw);
}

// The relative form of ScrolledTo: it hands on the distance, so it relies on both views having
// stood at the same height before.
void QLMTresorView::ScrolledBy(int16_t, int16_t dv, bool redraw)
{
    if (!GetScrollerView())
        if (QLMTresorRuleView* rule = fCurve.GetRuleView())
            rule->ScrollBy(0, dv, redraw);
}

// Only the column matters; the height of the mouse is dropped. Showing the cursor also restarts
// its blink time if it was hidden.
void QLMTresorView::Track(Point where, uint16_t modifiers)
{
    // The peers give the mouse in the content's coordinates; with the shift
    // key the range runs from where the selection started.
    const bool extend = (modifiers & kShiftKey) != 0;
    if (extend)
        SetCursorShown(true);
    fCurve.TrackColumn(where.h, extend);
}

bool QLMTresorView::Click(CPGraphicEnv& env, Point where, int16_t button, int16_t, uint16_t modifiers)
{
    // Any other button returns false, leaving the click unhandled.
    return button == 1 && HandleActivatedClick(env, where, modifiers);
}

bool QLMTresorView::HandleActivatedClick(CPGraphicEnv&, Point where, uint16_t modifiers)
{
    // Must come before Track, which shows the cursor again for a shift click; in the other order
    // that click would end with the line hidden.
    SetCursorShown(false);
    Track(where, modifiers);
    return true;
}

void QLMTresorView::MouseDragged(Point where, uint16_t modifiers)
{
    // Left or right of the visible part, each step of the tracking scrolls one
    // pixel towards the mouse, never past either end of the curve.
    Rect visible;
    // The right side is excluded: with columns 100 to 400 visible, a mouse at 400 scrolls and one
    // at 399 does not.
    GetVisibleArea(visible);
    if (where.h < visible.left && visible.left > 0)
        ScrollBy(-1, 0, true);
    else if (where.h >= visible.right && visible.right < GetContentWidth())
        ScrollBy(1, 0, true);
    // Tracked after the scroll but with the position received before it, also when that lies
    // outside the visible part.
    Track(where, modifiers);
}

// Announces the selection on release, wherever the mouse then is; the drag steps above only track
// it.
void QLMTresorView::MouseUp(Point, uint16_t) { fCurve.BroadcastSelection(); }

void QLMTresorView::SpendIdleTime()
{
    // A range is shown by its highlight, so nothing blinks then. As fCursorTime starts at 0, the
    // first idle call at a tick count above 1000 shows the line at once.
    CPDate first = 0, last = 0;
    if (fCurve.GetSelectionDates(first, last))
        return;
    if (CPTickCount() - fCursorTime > kBlinkTicks)
        SetCursorShown(!fCursorShown);
}

bool QLMTresorView::HandleKey(const CPKeyEvent& event)
{
    // The curve gets the key first; the base's handling runs only if the curve refuses it.
    return fCurve.HandleKey(event.charCode, event.modifiers) || CPScrollingView::HandleKey(event);
}

void QLMTresorView::ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t subCode, void*)
{
    // The module's messages handled here change only the look, so a repaint is enough. A change in
    // the totals can alter the curves themselves, which calls for a new layout.
    if (FromModule(fCurve, broadcaster)) {
        if ((code == kQLMModuleMessage && subCode == kQLMModuleCurrencyChanged) ||
            (code == kQLMTresorMessage && subCode == kTresGridChanged))
            Invalidate();
    } else if (code == kQLMTotauxMessage && (subCode == kTotoCleared || subCode == kTotoRecomputed ||
                                             subCode == kTotoCompteLoaded || subCode == kTotoTresorChanged)) {
        fCurve.UpdateLayout();
    }
}

void QLMTresorView::CountPrintPages(const Rect& pageRect, int16_t& across, int16_t& down)
{
    const int32_t pw = std::max(1, pageRect.right - pageRect.left);
    const int32_t ph = std::max(1, pageRect.bottom - pageRect.top);
    // Rounds up: content 1000 wide on pages of 400 gives (1000 + 399) / 400 = 3. Empty content
    // still counts one page, and an empty page rectangle is taken as 1 wide and high to avoid
    // dividing by zero.
    across = int16_t(std::max<int32_t>(1, (GetContentWidth() + pw - 1) / pw));
    down = int16_t(std::max<int32_t>(1, (GetContentHeight() + ph - 1) / ph));
}

void QLMTresorView::PrintPage(CPGraphicEnv& env, const Rect& area, CPPrintPage*)
{
    // Draw ignores the rectangle it is given and paints the whole curve, so the clip alone
    // confines the output to this page.
    env.SetClipRect(area);
    Draw(env, area);
}
