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

constexpr int16_t kHeaderList = 364;
constexpr int16_t kCurrencyList = 438;
constexpr uint16_t kOutsideGrey = 0x87AE;
constexpr uint16_t kGridGrey = 0xCCCC;
constexpr uint16_t kLightGrey = 0xDDDD;
constexpr uint16_t kShiftKey = 0x200;
constexpr uint32_t kBlinkTicks = 1000;
// The header's panel lies inside its back by these margins.
constexpr int16_t kPanelInsetH = 5;
constexpr int16_t kPanelInsetV = 6;
constexpr int16_t kPanelCorner = 5;
// The rule's plain background in dark mode.
constexpr uint16_t kDarkRuleGrey = 0x3333;
// The pen modes: copy, and the inverting one (patXor).
constexpr int16_t kNormalPen = 8;
constexpr int16_t kInvertPen = 10;

StringPtr AmountText(QLMCompteTresor& tresor, double amount, StringPtr out)
{
    const QLMCompteGroup* group = tresor.GetCompte().GetGroup();
    return CPNumberToPString(out, group ? group->GetDecimals() : 2, group && group->UsesThousandsSeparator(),
                             amount);
}

double Displayed(QLMCompteTresor& tresor, double amount)
{
    const DeviseCode account = tresor.GetCompte().GetDevise();
    const DeviseCode shown = tresor.GetDisplayCurrency();
    if (shown.IsNone() || shown == account)
        return amount;
    return tresor.ConvertAmount(account, DeviseCode(), amount, 0.0);
}

std::string Text(ConstStringPtr p) { return std::string(CPPStringView(p)); }

// Sets the pen to the group's colour entry when the group defines it;
// otherwise the colour stays as it was.
void UseGroupColour(CPGraphicEnv& env, const QLMCompte& compte, int16_t entry)
{
    CPRGBColor colour;
    if (const QLMCompteGroup* group = compte.GetGroup(); group && group->GetColorInfo(entry, colour))
        env.SetForeColor(colour.red, colour.green, colour.blue);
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
    std::vector<std::string> texts;
    Str255 text, a, b, c, d;
    if (fRange) {
        GetAppListString(kHeaderList, 6, text);
        CPReplaceCaretParams(text, CPDateToLocalePString(fFirst, a), CPDateToLocalePString(fLast, b));
        texts.push_back(Text(text));
        GetAppListString(kHeaderList, 7, text);
        CPReplaceCaretParams(text, AmountText(fTresor, Displayed(fTresor, fMinimum), a),
                             AmountText(fTresor, Displayed(fTresor, fMaximum), b));
        CPReplaceParam(text, '3', AmountText(fTresor, Displayed(fTresor, fMean), c));
        CPReplaceParam(text, '4', AmountText(fTresor, Displayed(fTresor, fSpread), d));
        texts.push_back(Text(text));
    } else {
        GetAppListString(kHeaderList, 1, text);
        CPReplaceParam(text, '1', CPDateToLocalePString(fFirst, a));
        texts.push_back(Text(text));
        const double values[] = {fBalances.pointe, fBalances.engage, fBalances.prevu, fSimulated};
        const int count = fTresor.AreSimulationsShown() ? 4 : 3;
        for (int i = 0; i < count; ++i) {
            GetAppListString(kHeaderList, int16_t(2 + i), text);
            CPReplaceParam(text, '1', AmountText(fTresor, Displayed(fTresor, values[i]), a));
            texts.push_back(Text(text));
        }
    }
    const DeviseCode shown = fTresor.GetDisplayCurrency();
    if (!shown.IsNone() && shown != fCompte.GetDevise() && fCompte.GetGroup()) {
        std::string symbol;
        DeviseCode code;
        Str255 name, full, sym;
        for (int16_t i = 1; i <= fCompte.GetGroup()->CountDevises(); ++i)
            if (fCompte.GetGroup()->GetDeviseAt(i, code, name, full, sym) && code == shown)
                symbol = Text(sym);
        texts.push_back(Text(GetAppListString(kCurrencyList, 1, text)) + symbol +
                        Text(GetAppListString(kCurrencyList, 2, a)));
    }
    return texts;
}

void QLMCompteTresorHeaderView::Draw(CPGraphicEnv& env, const Rect& area)
{
    CPWindowHeaderView::Draw(env, area);
    Rect bounds;
    GetBounds(bounds);
    const Rect whole{0, 0, int16_t(bounds.bottom - bounds.top), int16_t(bounds.right - bounds.left)};
    env.DrawImageNamed(CPPString("slidingPanel_back.png"), whole);
    // Stretched in nine parts, so that its rounded corners keep their size.
    CPDrawNinePartImage(env, CPPString("slidingPanel.png"),
                        Rect{int16_t(whole.top + kPanelInsetV), int16_t(whole.left + kPanelInsetH),
                             int16_t(whole.bottom - kPanelInsetV), int16_t(whole.right - kPanelInsetH)},
                        kPanelCorner, kPanelCorner);
    env.SetFont(0, 12, 0, 0);
    int16_t h = int16_t(5 + 8);
    const int16_t v = int16_t(6 + 18);
    // On screen each figure takes its curve's colour: with a range the
    // statistics the bank curve's, else bank, real, final and simulation.
    static constexpr int16_t kRangeColours[] = {0, 5};
    static constexpr int16_t kDayColours[] = {0, 5, 4, 3, 6};
    const std::span<const int16_t> colours = fRange ? std::span<const int16_t>(kRangeColours)
                                                    : std::span<const int16_t>(kDayColours);
    Str255 text;
    const std::vector<std::string> texts = GetTexts();
    for (size_t i = 0; i < texts.size(); ++i) {
        if (!IsPrinting() && i < colours.size() && colours[i] != 0)
            UseGroupColour(env, fCompte, colours[i]);
        CPSetPString(text, std::string_view(texts[i]).substr(0, 255));
        env.DrawStringAt(h, v, text);
        h = int16_t(h + env.TextWidth(text));
    }
    env.SetForeColor(0, 0, 0);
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

QLMTresorGraduation QLMComputeTresorGraduation(QLMCompteTresor& tresor)
{
    QLMTresorCurveScale scale;
    tresor.GetCurveScale(scale);
    QLMTresorGraduation g;
    g.zero = scale.topPixels;
    if (scale.step <= 0.0)
        return g;
    const DeviseCode account = tresor.GetCompte().GetDevise();
    const DeviseCode shown = tresor.GetDisplayCurrency();
    if (shown.IsNone() || shown == account) {
        g.stepsAbove = int32_t(std::fabs(scale.top / scale.step));
        g.stepsBelow = int32_t(std::fabs(scale.bottom / scale.step));
        g.stepHeight = int32_t(scale.verticalScale * scale.step);
        g.step = scale.step;
        return g;
    }
    const double tc = tresor.ConvertAmount(account, DeviseCode(), scale.top, 0.0);
    const double bc = tresor.ConvertAmount(account, DeviseCode(), scale.bottom, 0.0);
    if (tc <= 0.0)
        return g;
    const double p = std::pow(10.0, std::floor(std::log10(tc)));
    const double top = std::ceil(tc / p) * p;
    const double step = top / std::ceil(top / std::pow(10.0, std::floor(std::log10(top))));
    g.step = step;
    g.stepsAbove = int32_t(std::fabs(top / step));
    if (bc != 0.0 && -bc > 0.0) {
        const double q = std::pow(10.0, std::floor(std::log10(-bc)));
        g.stepsBelow = int32_t(std::fabs(std::ceil(-bc / q) * q / step));
    }
    const double pixels = scale.verticalScale * scale.top / tc;
    g.stepHeight = int32_t(step * pixels);
    return g;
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
    env.SetFont(0, 12, 0, 0);
    const int16_t line = int16_t(env.GetFontAscent() + env.GetFontDescent() + env.GetFontLeading() + 4);
    const QLMTresorGraduation g = QLMComputeTresorGraduation(fTresor);
    const int16_t right = bounds.right;
    Str255 text;
    const QLMCompteGroup* group = fCompte.GetGroup();
    const bool grouping = group && group->UsesThousandsSeparator();
    if (!printing) {
        if (env.IsDarkMode()) {
            env.SetForeColor(kDarkRuleGrey, kDarkRuleGrey, kDarkRuleGrey);
            env.PaintRect(bounds);
        } else {
            env.DrawImageNamed(CPPString("picture_treso_rule_bkg.tiff"), bounds);
        }
        env.SetForeColor(0, 0, 0);
    }
    const auto tick = [&](double k, int16_t length, bool label, int sign) {
        const int16_t y = int16_t(g.zero - sign * k * g.stepHeight);
        env.MoveTo(right, y);
        env.LineTo(int16_t(right - length), y);
        if (label)
            env.DrawStringRight(int16_t(right - 7), int16_t(y + 4),
                                CPNumberToPString(text, 0, grouping, sign * k * g.step));
        return y;
    };
    static constexpr double kParts[] = {0.25, 0.5, 0.75, 1.0};
    static constexpr int16_t kLengths[] = {2, 4, 2, 4};
    for (int sign : {1, -1}) {
        const int32_t steps = sign > 0 ? g.stepsAbove : g.stepsBelow;
        for (int32_t i = 1; i <= steps; ++i) {
            int16_t y = 0;
            for (int p = 0; p < 4; ++p) {
                const bool half = p == 1;
                const bool label = p == 3 || (half && g.stepHeight > 2 * line) || (!half && g.stepHeight > 4 * line);
                y = tick(i - 1 + kParts[p], kLengths[p], label, sign);
            }
            if ((sign > 0 && y < bounds.top) || (sign < 0 && y > bounds.bottom))
                break;
        }
    }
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

void QLMCompteTresorView::DrawCurve(CPGraphicEnv& env, TresorCumul& cumul, int16_t width)
{
    QLMTresorCurveScale scale;
    fTresor.GetCurveScale(scale);
    const auto yOf = [&](double balance) { return int16_t(scale.topPixels - balance * scale.verticalScale); };
    uint32_t index = 0;
    cumul.FindIndexAtOrBefore(scale.start, index);
    double balance = cumul.GetStartBalance();
    cumul.GetBalanceAt(index, balance);
    int16_t y = yOf(balance);
    env.MoveTo(0, y);
    for (uint32_t i = index + 1; i <= cumul.GetCount(); ++i) {
        CPDate date = 0;
        cumul.GetItemDate(i, date);
        if (RecordCompareDays(date, scale.end) > 0)
            break;
        if (RecordCompareDays(date, scale.start) <= 0)
            continue;
        cumul.GetBalanceAt(i, balance);
        const int16_t x = fTresor.ColumnOfDate(date);
        env.LineTo(x, y);
        y = yOf(balance);
        env.LineTo(x, y);
    }
    env.LineTo(width, y);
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
    const QLMTresorGraduation g = QLMComputeTresorGraduation(fTresor);
    if (fTresor.IsGridShown() && g.stepHeight > 0) {
        env.SetForeColor(kGridGrey, kGridGrey, kGridGrey);
        for (int32_t i = -g.stepsBelow; i <= g.stepsAbove; ++i) {
            const int16_t y = int16_t(zero - i * g.stepHeight);
            env.MoveTo(0, y);
            env.LineTo(width, y);
        }
        env.SetForeColor(kLightGrey, kLightGrey, kLightGrey);
        for (int32_t i = -g.stepsBelow; i < g.stepsAbove && g.stepHeight > 30; ++i) {
            const int16_t y = int16_t(zero - (i + 0.5) * g.stepHeight);
            env.MoveTo(0, y);
            env.LineTo(width, y);
        }
        env.SetForeColor(0, 0, 0);
    }
    // Months from the one before the period's start.
    env.SetFont(0, 10, 0, 0);
    CPDate month = CPSetDayOfMonth(scale.start, 1);
    month = CPDateAdd(month, -1, kTimeUnitMonths);
    Str255 name;
    for (int guard = 0; guard < 1000; ++guard) {
        const CPDate next = CPDateAdd(month, 1, kTimeUnitMonths);
        const int16_t x = fTresor.ColumnOfDate(month);
        if (x > width)
            break;
        const int16_t nextX = std::min<int16_t>(fTresor.ColumnOfDate(next), width);
        if (fTresor.IsGridShown()) {
            env.SetForeColor(kGridGrey, kGridGrey, kGridGrey);
            env.MoveTo(x, 1);
            env.LineTo(x, int16_t(height - 2));
            env.SetForeColor(0, 0, 0);
        }
        env.MoveTo(x, zero);
        env.LineTo(x, int16_t(zero + 4));
        const int16_t left = std::max<int16_t>(x, 0);
        if (nextX > left) {
            CPGetMonthName(CPGetMonth(month), name);
            // Too wide, the name is abbreviated ("Sept.") rather than cut.
            const std::string full = Text(name);
            for (size_t n = full.size(); n > 1 && env.TextWidth(name) > nextX - left - 4; --n)
                CPSetPString(name, full.substr(0, n - 1) + ".");
            env.DrawStringCentered(left, nextX, int16_t(zero + 12), name);
            if (CPGetMonth(month) == 1) {
                CPNumToPString(CPGetYear(month), name);
                env.DrawStringCentered(left, nextX, int16_t(zero + 24), name);
            }
        }
        month = next;
    }
    const CPDate today = fTresor.GetToday();
    if (RecordCompareDays(today, scale.start) >= 0 && RecordCompareDays(today, scale.end) <= 0) {
        const int16_t x = fTresor.ColumnOfDate(today);
        env.SetForeColor(kOutsideGrey, kOutsideGrey, kOutsideGrey);
        env.MoveTo(x, 0);
        env.LineTo(x, height);
        env.SetForeColor(0, 0, 0);
    }
    // Each curve in its group colour entry: simulation 6, final 3, real 4, bank 5.
    const QLMCompte& compte = fTresor.GetCompte();
    const QLMTresorCurveRequest& request = fTresor.GetCurveRequest();
    if (request.extra) {
        UseGroupColour(env, compte, 6);
        DrawCurve(env, *request.extra, width);
    }
    if (QLMTotaux* totaux = fTresor.GetTotaux()) {
        if (fTresor.IsPlannedShown()) {
            UseGroupColour(env, compte, 3);
            DrawCurve(env, totaux->GetTresorCumul(QLMTresorCumulKind::kFinal), width);
        }
        if (fTresor.IsCommittedShown()) {
            UseGroupColour(env, compte, 4);
            DrawCurve(env, totaux->GetTresorCumul(QLMTresorCumulKind::kReal), width);
        }
        if (fTresor.IsClearedShown()) {
            UseGroupColour(env, compte, 5);
            DrawCurve(env, totaux->GetTresorCumul(QLMTresorCumulKind::kBank), width);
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
