#include "account/tresor/QLMCompteTresorViews.h"

#include "account/QLMTotauxItems.h"
#include "account/tresor/QLMCompteTresor.h"
#include "core/CPDate.h"
#include "core/CPKeyEvent.h"
#include "core/CPPString.h"
#include "core/CPPlatformUtils.h"
#include "core/CPStringLists.h"
#include "core/CPTickCount.h"
#include "records/CPRecordDates.h"
#include "ui/CPGraphicEnv.h"
#include "ui/lists/CPListView.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <string>
#include <vector>

namespace {

constexpr uint16_t kOutsideGrey = 0x87AE;
constexpr uint16_t kShiftKey = 0x200;
constexpr uint32_t kBlinkTicks = 1000;
// The rule's plain background in dark mode.
constexpr uint16_t kDarkRuleGrey = 0x3333;
// The pen modes: copy, and the inverting one (patXor).
constexpr int16_t kNormalPen = 8;
constexpr int16_t kInvertPen = 10;

double Displayed(QLMCompteTresor& tresor, double amount)
{
    const DeviseCode account = tresor.GetCompte().GetDevise();
    const DeviseCode shown = tresor.GetDisplayCurrency();
    if (shown.IsNone() || shown == account)
        return amount;
    return tresor.ConvertAmount(account, DeviseCode(), amount, 0.0);
}

} // namespace

// ---------------------------------------------------------------------------
// Header

QLMCompteTresorHeaderView::QLMCompteTresorHeaderView(QLMCompte& compte, QLMCompteTresor& tresor, CPWindow* window,
                                                     CPPaneContainer* parent, int32_t id, int16_t left, int16_t top,
                                                     int16_t width, int16_t height, uint64_t autoresize)
    : CPWindowHeaderView(window, parent, id, left, top, width, height, autoresize), fCompte(compte), fTresor(tresor)
{
    fFirst = fLast = tresor.GetToday();
    tresor.SetHeaderView(this);
    tresor.AddListener(this);
}

QLMCompteTresorHeaderView::~QLMCompteTresorHeaderView()
{
    if (fTresor.GetHeaderView() == this)
        fTresor.SetHeaderView(nullptr);
}

void QLMCompteTresorHeaderView::UpdateHeaderValues()
{
    fRange = fTresor.GetSelectionDates(fFirst, fLast);
    QLMTotaux* totaux = fTresor.GetTotaux();
    if (totaux && fRange) {
        totaux->GetDailyStatistics(fFirst, fLast, fMinimum, fMaximum, fMean, fSpread);
    } else if (totaux) {
        totaux->GetBalancesAt(fFirst, fBalances);
        fSimulated = 0;
        if (fTresor.AreSimulationsShown()) {
            uint32_t index = 0;
            fTresor.GetSimulationCumul().FindIndexAtOrBefore(fFirst, index);
            fTresor.GetSimulationCumul().GetBalanceAt(index, fSimulated);
        }
    }
    Invalidate();
}

std::vector<std::string> QLMCompteTresorHeaderView::GetTexts() const
{
    const QLMTresorChartPainter painter = QLMMakeTresorPainter(fTresor);
    std::vector<std::string> texts;
    if (fRange) {
        texts = painter.RangeTexts(fFirst, fLast, fMinimum, fMaximum, fMean, fSpread);
    } else {
        const double values[] = {fBalances.pointe, fBalances.engage, fBalances.prevu, fSimulated};
        texts = painter.DayTexts(fFirst, std::span<const double>(values, fTresor.AreSimulationsShown() ? 4 : 3));
    }
    const DeviseCode shown = fTresor.GetDisplayCurrency();
    if (!shown.IsNone() && shown != fCompte.GetDevise() && fCompte.GetGroup())
        texts.push_back(painter.CurrencySuffix(shown));
    return texts;
}

void QLMCompteTresorHeaderView::Draw(CPGraphicEnv& env, const Rect& area)
{
    CPWindowHeaderView::Draw(env, area);
    Rect bounds;
    GetBounds(bounds);
    const Rect whole{0, 0, int16_t(bounds.bottom - bounds.top), int16_t(bounds.right - bounds.left)};
    QLMTresorChartPainter::DrawHeaderPanel(env, whole);
    // On screen each figure takes its curve's colour: with a range the
    // statistics the bank curve's, else bank, real, final and simulation.
    static constexpr int16_t kRangeColours[] = {0, 5};
    static constexpr int16_t kDayColours[] = {0, 5, 4, 3, 6};
    const std::span<const int16_t> colours = fRange ? std::span<const int16_t>(kRangeColours)
                                                    : std::span<const int16_t>(kDayColours);
    QLMMakeTresorPainter(fTresor).DrawHeaderTexts(env, GetTexts(), colours, !IsPrinting());
}

void QLMCompteTresorHeaderView::ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t subCode, void*)
{
    if (broadcaster != &fTresor)
        return;
    if ((code == kQLMTresorMessage && (subCode == kTresPeriodChanged || subCode == kTresSelectionChanged)) ||
        (code == kQLMModuleMessage && subCode == kQLMModuleCurrencyChanged))
        UpdateHeaderValues();
}

// ---------------------------------------------------------------------------
// Graduation

QLMTresorChartPainter QLMMakeTresorPainter(QLMCompteTresor& tresor)
{
    QLMTresorCurveScale scale;
    tresor.GetCurveScale(scale);
    const DeviseCode account = tresor.GetCompte().GetDevise();
    const DeviseCode shown = tresor.GetDisplayCurrency();
    QLMTresorChartPainter::Conversion toDisplay;
    if (!shown.IsNone() && shown != account)
        toDisplay = [&tresor](double amount) { return Displayed(tresor, amount); };
    QLMTresorChartPainter painter(scale, tresor.GetCompte().GetGroup(), std::move(toDisplay));
    // The account's curve fills its pane: its day may be a fraction of pixels wide.
    painter.SetDayWidth(tresor.GetDayWidth());
    return painter;
}

QLMTresorGraduation QLMComputeTresorGraduation(QLMCompteTresor& tresor)
{
    return QLMMakeTresorPainter(tresor).ComputeGraduation();
}

// ---------------------------------------------------------------------------
// Scroller, filler and divider

namespace {
// Set once, before any scroller is built.
const RGBColor kScrollerGrey{kOutsideGrey, kOutsideGrey, kOutsideGrey};
// The divider's panes one above the other.
constexpr uint8_t kTopOverBottom = 1;
} // namespace

QLMCompteTresorScrollView::QLMCompteTresorScrollView(QLMCompte& compte, QLMCompteTresor& tresor, CPWindow* window,
                                                     CPPaneContainer* parent, int32_t id, int16_t left, int16_t top,
                                                     int16_t width, int16_t height, uint64_t autoresize)
    : CPScrollerView(window, parent, id, left, top, width, height, autoresize), fCompte(compte), fTresor(tresor)
{
    SetBackgroundColor(kScrollerGrey);
    tresor.SetScrollView(this);
}

QLMCompteTresorScrollView::~QLMCompteTresorScrollView()
{
    if (fTresor.GetScrollView() == this)
        fTresor.SetScrollView(nullptr);
}

const RGBColor& QLMCompteTresorScrollView::BackgroundGrey() { return kScrollerGrey; }

void QLMCompteTresorScrollView::AddPane(CPPane* pane, int32_t id, int16_t left, int16_t top, int16_t width,
                                        int16_t height, uint64_t autoresize)
{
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

void QLMCompteTresorScrollView::GetContentRect(Rect& out) const
{
    CPScrollerView::GetContentRect(out);
    if (const QLMCompteTresorRuleView* rule = fTresor.GetRuleView())
        out.left = int16_t(std::min<int32_t>(out.right, out.left + rule->GetWidth()));
}

void QLMCompteTresorScrollView::FrameChanged(int16_t width, int16_t height)
{
    CPScrollerView::FrameChanged(width, height);
    if (fTresor.GetScrollView() == this)
        fTresor.PaneResized();
}

QLMCompteTresorFillerView::QLMCompteTresorFillerView(QLMCompteTresor& tresor, CPWindow* window,
                                                     CPPaneContainer* parent, int32_t id, int16_t left, int16_t top,
                                                     int16_t width, int16_t height, uint64_t autoresize)
    : CPPlacardView(window, parent, id, left, top, width, height, autoresize), fTresor(tresor)
{
    tresor.SetFillerView(this);
}

QLMCompteTresorFillerView::~QLMCompteTresorFillerView()
{
    if (fTresor.GetFillerView() == this)
        fTresor.SetFillerView(nullptr);
}

QLMCompteTresorViewDivider::QLMCompteTresorViewDivider(QLMCompteTresor& tresor, CPWindow* window,
                                                       CPPaneContainer* parent, int32_t id, int16_t left, int16_t top,
                                                       int16_t width, int16_t height, uint64_t autoresize)
    : CPOldSplitView(window, parent, id, left, top, width, height, autoresize, kTopOverBottom), fTresor(tresor)
{
    tresor.SetDivider(this);
}

QLMCompteTresorViewDivider::~QLMCompteTresorViewDivider()
{
    if (fTresor.GetDivider() == this)
        fTresor.SetDivider(nullptr);
}

CPPane* QLMCompteTresorViewDivider::GetFirstPane() const { return fTresor.GetScrollView(); }

CPPane* QLMCompteTresorViewDivider::GetSecondPane() const { return fTresor.GetSimuList(); }

// ---------------------------------------------------------------------------
// Rule

QLMCompteTresorRuleView::QLMCompteTresorRuleView(QLMCompte& compte, QLMCompteTresor& tresor, CPWindow* window,
                                                 CPPaneContainer* parent, int32_t id, int16_t left, int16_t top,
                                                 int16_t width, int16_t height, uint64_t autoresize)
    : CPScrollingView(window, parent, id, left, top, width, height, autoresize), fCompte(compte), fTresor(tresor)
{
    tresor.SetRuleView(this);
    tresor.AddListener(this);
}

QLMCompteTresorRuleView::~QLMCompteTresorRuleView()
{
    if (fTresor.GetRuleView() == this)
        fTresor.SetRuleView(nullptr);
}

void QLMCompteTresorRuleView::LayoutChanged(int16_t height)
{
    SetContentSize(GetWidth(), height, false);
    Invalidate();
}

void QLMCompteTresorRuleView::DrawGraduation(CPGraphicEnv& env, const Rect& bounds, bool printing)
{
    if (!printing) {
        if (env.IsDarkMode()) {
            env.SetForeColor(kDarkRuleGrey, kDarkRuleGrey, kDarkRuleGrey);
            env.PaintRect(bounds);
        } else {
            env.DrawImageNamed(CPPString("picture_treso_rule_bkg.tiff"), bounds);
        }
        env.SetForeColor(0, 0, 0);
    }
    QLMMakeTresorPainter(fTresor).DrawRuleTicks(env, bounds);
}

void QLMCompteTresorRuleView::Draw(CPGraphicEnv& env, const Rect&)
{
    // The background covers the whole rule, also under a curve shorter than the view.
    Rect bounds{0, 0, std::max(GetContentHeight(), GetHeight()), GetWidth()};
    DrawGraduation(env, bounds, false);
}

void QLMCompteTresorRuleView::PrintBand(CPGraphicEnv& env, const Rect& band) { DrawGraduation(env, band, true); }

void QLMCompteTresorRuleView::ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t subCode, void*)
{
    if (broadcaster == &fTresor && code == kQLMModuleMessage && subCode == kQLMModuleCurrencyChanged)
        Invalidate();
}

// ---------------------------------------------------------------------------
// Curve

QLMCompteTresorView::QLMCompteTresorView(QLMCompte& compte, QLMCompteTresor& tresor, CPWindow* window,
                                         CPPaneContainer* parent, int32_t id, int16_t left, int16_t top,
                                         int16_t width, int16_t height, uint64_t autoresize)
    : CPScrollingView(window, parent, id, left, top, width, height, autoresize), fCompte(compte), fTresor(tresor)
{
    tresor.SetCurveView(this);
    tresor.AddListener(this);
    if (QLMTotaux* totaux = tresor.GetTotaux())
        totaux->AddListener(this);
    StartIdleTimer();
}

QLMCompteTresorView::~QLMCompteTresorView()
{
    StopIdleTimer();
    if (fTresor.GetCurveView() == this)
        fTresor.SetCurveView(nullptr);
}

void QLMCompteTresorView::LayoutChanged(int16_t width, int16_t height)
{
    SetContentSize(width, height, false);
    ScrollTo(0, 0, false);
    Invalidate();
}

void QLMCompteTresorView::Draw(CPGraphicEnv& env, const Rect&)
{
    QLMTresorCurveScale scale;
    fTresor.GetCurveScale(scale);
    const int16_t width = fTresor.GetCurveWidth();
    const int16_t height = GetContentHeight();
    if (!IsPrinting()) {
        env.SetForeColor(kOutsideGrey, kOutsideGrey, kOutsideGrey);
        env.FillRect(Rect{0, int16_t(width + 1), height, std::max<int16_t>(int16_t(width + 1), GetContentWidth())});
        env.SetForeColor(0, 0, 0);
        env.FrameRect(Rect{0, 0, height, int16_t(width + 1)});
    }
    const int16_t zero = scale.topPixels;
    env.MoveTo(0, zero);
    env.LineTo(width, zero);
    const QLMTresorChartPainter painter = QLMMakeTresorPainter(fTresor);
    if (fTresor.IsGridShown())
        painter.DrawGrid(env, width);
    painter.DrawMonths(env, width, height, fTresor.IsGridShown());
    painter.DrawToday(env, fTresor.GetToday(), height);
    // Each curve in its group colour entry: simulation 6, final 3, real 4, bank 5.
    const QLMCompte& compte = fTresor.GetCompte();
    const QLMTresorCurveRequest& request = fTresor.GetCurveRequest();
    if (request.extra) {
        QLMTresorChartPainter::UseGroupColour(env, compte.GetGroup(), 6);
        painter.DrawCurve(env, *request.extra, width);
    }
    if (QLMTotaux* totaux = fTresor.GetTotaux()) {
        if (fTresor.IsPlannedShown()) {
            QLMTresorChartPainter::UseGroupColour(env, compte.GetGroup(), 3);
            painter.DrawCurve(env, totaux->GetTresorCumul(QLMTresorCumulKind::kFinal), width);
        }
        if (fTresor.IsCommittedShown()) {
            QLMTresorChartPainter::UseGroupColour(env, compte.GetGroup(), 4);
            painter.DrawCurve(env, totaux->GetTresorCumul(QLMTresorCumulKind::kReal), width);
        }
        if (fTresor.IsClearedShown()) {
            QLMTresorChartPainter::UseGroupColour(env, compte.GetGroup(), 5);
            painter.DrawCurve(env, totaux->GetTresorCumul(QLMTresorCumulKind::kBank), width);
        }
    }
    env.SetForeColor(0, 0, 0);
    if (IsPrinting())
        return;
    CPDate first = 0, last = 0;
    const bool range = fTresor.GetSelectionDates(first, last);
    const int16_t c1 = fTresor.ColumnOfDate(first);
    if (range) {
        const int16_t c2 = fTresor.ColumnOfDate(last);
        env.HiliteRect(Rect{0, c1, height, int16_t(c2 + 1)});
    } else if (fCursorShown) {
        // Inverted, so that drawing it twice gives the picture back.
        env.SetPenMode(kInvertPen);
        env.MoveTo(c1, 0);
        env.LineTo(c1, height);
        env.SetPenMode(kNormalPen);
    }
}

void QLMCompteTresorView::DrawSelection()
{
    // The selection is drawn by the next redisplay, over the curves.
    Invalidate();
}

void QLMCompteTresorView::SetCursorShown(bool on)
{
    if (fCursorShown == on)
        return;
    fCursorShown = on;
    fCursorTime = CPTickCount();
    Invalidate();
}

CPScrollerView* QLMCompteTresorView::GetScrollerView() const { return fTresor.GetScrollView(); }

void QLMCompteTresorView::ScrolledTo(int16_t, int16_t v, bool redraw)
{
    // In a scroller the rule follows the curve up and down by itself.
    if (!GetScrollerView())
        if (QLMCompteTresorRuleView* rule = fTresor.GetRuleView())
            rule->ScrollTo(0, v, redraw);
}

void QLMCompteTresorView::ScrolledBy(int16_t, int16_t dv, bool redraw)
{
    if (!GetScrollerView())
        if (QLMCompteTresorRuleView* rule = fTresor.GetRuleView())
            rule->ScrollBy(0, dv, redraw);
}

void QLMCompteTresorView::GetVisibleColumns(int16_t& left, int16_t& right) const
{
    int16_t v = 0;
    GetScrollOrigin(left, v);
    int16_t width = GetWidth();
    if (CPScrollerView* scroller = GetScrollerView()) {
        Rect area;
        scroller->GetContentRect(area);
        width = int16_t(std::max<int32_t>(1, area.Width()));
    }
    right = int16_t(left + width);
}

void QLMCompteTresorView::TrackColumn(Point where, uint16_t modifiers)
{
    // The peers give the mouse in the content's coordinates.
    const int16_t width = int16_t(fTresor.GetCurveWidth() + 1);
    const int16_t column = std::clamp<int16_t>(where.h, 0, std::max<int16_t>(0, int16_t(width - 1)));
    CPDate first = 0, last = 0;
    fTresor.GetSelectionDates(first, last);
    const auto dateOf = [&](int16_t c) { return fTresor.DateOfColumn(c); };
    if (modifiers & kShiftKey) {
        SetCursorShown(true);
        fTresor.SetSelectionDates(dateOf(fAnchor), dateOf(column));
    } else {
        fAnchor = column;
        fTresor.SetSelectionDates(dateOf(column), 0);
    }
    fTresor.SetSelectionChosen(true);
    fTresor.BroadcastSelection();
}

bool QLMCompteTresorView::Click(CPGraphicEnv& env, Point where, int16_t button, int16_t, uint16_t modifiers)
{
    return button == 1 && HandleActivatedClick(env, where, modifiers);
}

bool QLMCompteTresorView::HandleActivatedClick(CPGraphicEnv&, Point where, uint16_t modifiers)
{
    SetCursorShown(false);
    TrackColumn(where, modifiers);
    return true;
}

void QLMCompteTresorView::MouseDragged(Point where, uint16_t modifiers)
{
    // Left or right of the visible part, each step of the tracking scrolls one
    // pixel towards the mouse, never past either end of the curve.
    int16_t left = 0, right = 0;
    GetVisibleColumns(left, right);
    if (where.h < left && left > 0)
        ScrollBy(-1, 0, true);
    else if (where.h >= right && right < GetContentWidth())
        ScrollBy(1, 0, true);
    TrackColumn(where, modifiers);
}

void QLMCompteTresorView::MouseUp(Point, uint16_t) { fTresor.BroadcastSelection(); }

void QLMCompteTresorView::SpendIdleTime()
{
    CPDate first = 0, last = 0;
    if (fTresor.GetSelectionDates(first, last))
        return;
    if (CPTickCount() - fCursorTime > kBlinkTicks)
        SetCursorShown(!fCursorShown);
}

bool QLMCompteTresorView::HandleKey(const CPKeyEvent& event)
{
    return fTresor.HandleKey(event.charCode, event.modifiers) || CPScrollingView::HandleKey(event);
}

void QLMCompteTresorView::ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t subCode, void*)
{
    if (broadcaster == &fTresor) {
        if ((code == kQLMModuleMessage && subCode == kQLMModuleCurrencyChanged) ||
            (code == kQLMTresorMessage && subCode == kTresGridChanged))
            Invalidate();
    } else if (code == kQLMTotauxMessage && (subCode == 1 || subCode == 2 || subCode == 7)) {
        fTresor.UpdateLayout();
    }
}

void QLMCompteTresorView::CountPrintPages(const Rect& pageRect, int16_t& across, int16_t& down)
{
    const int32_t pw = std::max(1, pageRect.right - pageRect.left);
    const int32_t ph = std::max(1, pageRect.bottom - pageRect.top);
    across = int16_t(std::max<int32_t>(1, (GetContentWidth() + pw - 1) / pw));
    down = int16_t(std::max<int32_t>(1, (GetContentHeight() + ph - 1) / ph));
}

void QLMCompteTresorView::PrintPage(CPGraphicEnv& env, const Rect& area, CPPrintPage*)
{
    env.SetClipRect(area);
    Draw(env, area);
}
