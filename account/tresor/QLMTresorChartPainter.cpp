/*
 * Turns a curve scale and a run of cumulated balances into the treasury chart: the stepped curve,
 * its grid, months and rule, and the texts of the header. Horizontal places come from ColumnOfDay;
 * the grid and the rule share ComputeGraduation, so that lines and labels meet. The curve is
 * plotted in the scale's own currency, and only the marks and the amounts written out pass through
 * the optional conversion. The methods set the font and colour on the environment as they go, so
 * text must be measured after the right font is set.
 */
#include "account/tresor/QLMTresorChartPainter.h"

#include "account/QLMCompteServices.h"
#include "account/TresorCumul.h"
#include "core/CPPString.h"
#include "core/CPPlatformUtils.h"
#include "core/CPStringLists.h"
#include "core/CPUnicode.h"
#include "records/CPRecordDates.h"
#include "ui/CPGraphicEnv.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

constexpr int16_t kTresorHeaderList = 364;
constexpr int16_t kTresorCurrencyList = 438;
// Each grey is one 16-bit component, given alike for red, green and blue.
constexpr uint16_t kTresorOutsideGrey = 0x87AE;
constexpr uint16_t kTresorGridGrey = 0xCCCC;
constexpr uint16_t kTresorLightGrey = 0xDDDD;
// The header's panel lies inside its back by these margins.
constexpr int16_t kTresorPanelInsetH = 5;
constexpr int16_t kTresorPanelInsetV = 6;
constexpr int16_t kTresorPanelCorner = 5;
// The header's texts inside the panel's sides.
constexpr int16_t kTresorHeaderMargin = 8;

// Copies the characters out of the Pascal string, so the caller can reuse its buffer at once.
std::string TresorText(ConstStringPtr p) { return std::string(CPPStringView(p)); }

// The font of the labels (size 12) and its line height plus 4.
int16_t TresorLineHeight(CPGraphicEnv& env)
{
    // The font stays set on return. DrawRuleTicks relies on this when it measures its labels right
    // after the call.
    env.SetFont(0, 12, 0, 0);
    return int16_t(env.GetFontAscent() + env.GetFontDescent() + env.GetFontLeading() + 4);
}

} // namespace

QLMTresorChartPainter::QLMTresorChartPainter(const QLMTresorCurveScale& scale, const QLMCompteGroup* group,
                                             Conversion toDisplay)
    : fScale(scale), fGroup(group), fToDisplay(std::move(toDisplay))
{
}

// Day 0 falls at column -1, just left of the chart, and each later day ends its own band: with
// days 3 pixels wide, day 1 is at 2 and day 10 at 29.
int16_t QLMTresorChartPainter::ColumnOfDay(CPDate start, double dayWidth, CPDate date)
{
    return int16_t(std::lround(dayWidth * CPDaysBetween(start, date)) - 1);
}

// The inverse of ColumnOfDay: at 3 pixels a day, column 29 gives (29 + 1) / 3 = 10 days after the
// start. The width must not be zero.
CPDate QLMTresorChartPainter::DayOfColumn(CPDate start, double dayWidth, int32_t column)
{
    // The nearest day: a day wider than a pixel gives its column back, at any width.
    const int64_t days = std::lround((double(column) + 1) / dayWidth);
    // Counts in days of 86400 seconds from noon to noon. A clock change shifts the result by an
    // hour or so, which from noon cannot reach a neighbouring day, and the outer RecordNoon brings
    // it back to noon.
    return RecordNoon(CPDate(int64_t(RecordNoon(start)) + days * 86400));
}

// A scale below 1 is taken as 1, so that the days do not all fall on one column or run backwards.
int16_t QLMTresorChartPainter::ColumnOfDate(const QLMTresorCurveScale& scale, CPDate date)
{
    return ColumnOfDay(scale.start, std::max<int16_t>(1, scale.horizontalScale), date);
}

int16_t QLMTresorChartPainter::ColumnOfDate(CPDate date) const
{
    // A day width set on the painter takes precedence over the scale's whole number of pixels and
    // may be fractional.
    if (fDayWidth > 0)
        return ColumnOfDay(fScale.start, fDayWidth, date);
    return ColumnOfDate(fScale, date);
}

int16_t QLMTresorChartPainter::GetChartRight() const
{
    return ColumnOfDate(fScale.end);
}

// Gives the zero line, the steps on each side of it and the height of a step in pixels. When there
// is no usable step it returns with only the zero line set, and DrawGrid then draws nothing.
QLMTresorGraduation QLMTresorChartPainter::ComputeGraduation() const
{
    QLMTresorGraduation g;
    g.zero = fScale.topPixels;
    if (fScale.step <= 0.0)
        return g;
    // Without conversion the scale's step serves as it is: a top of 5000, a bottom of -2000 and a
    // step of 1000 give 5 steps above and 2 below, each 20 pixels high at 0.02 pixel a unit.
    if (!fToDisplay) {
        g.stepsAbove = int32_t(std::fabs(fScale.top / fScale.step));
        g.stepsBelow = int32_t(std::fabs(fScale.bottom / fScale.step));
        g.stepHeight = fScale.verticalScale * fScale.step;
        g.step = fScale.step;
        return g;
    }
    // The marks fall on round values of the display currency: its step is
    // worked out again from the converted top, as the scale does.
    const double tc = fToDisplay(fScale.top);
    const double bc = fToDisplay(fScale.bottom);
    if (tc <= 0.0)
        return g;
    // The top is rounded up to its leading digit, then divided into steps of its power of ten:
    // 3280 becomes 4000, in 4 steps of 1000. A top of 9500 becomes 10000, which is a single step
    // of 10000.
    const double p = std::pow(10.0, std::floor(std::log10(tc)));
    const double top = std::ceil(tc / p) * p;
    const double step = top / std::ceil(top / std::pow(10.0, std::floor(std::log10(top))));
    g.step = step;
    g.stepsAbove = int32_t(std::fabs(top / step));
    // Only a negative bottom has steps below zero. It is rounded up in size by its own power of
    // ten: -1500 becomes 2000, or 2 steps of 1000.
    if (bc != 0.0 && -bc > 0.0) {
        const double q = std::pow(10.0, std::floor(std::log10(-bc)));
        g.stepsBelow = int32_t(std::fabs(std::ceil(-bc / q) * q / step));
    }
    // Pixels for one unit of the display currency, taken from the top alone: a top of 5000 at 0.02
    // is 100 pixels high, so if it converts to 3280 a step of 1000 is about 30.5 pixels. This
    // treats the conversion as a plain ratio.
    const double pixels = fScale.verticalScale * fScale.top / tc;
    g.stepHeight = step * pixels;
    return g;
}

// Draws a staircase, since a balance holds until the next movement: each item gives a horizontal
// line at the old height, then a vertical one to the new. The last balance runs on to the right
// edge.
void QLMTresorChartPainter::DrawCurve(CPGraphicEnv& env, const TresorCumul& cumul, int16_t width) const
{
    const auto yOf = [&](double balance) { return int16_t(fScale.topPixels - balance * fScale.verticalScale); };
    uint32_t index = 0;
    cumul.FindIndexAtOrBefore(fScale.start, index);
    // The start balance is set beforehand, so it remains the first height if the look-up finds no
    // item to replace it.
    double balance = cumul.GetStartBalance();
    cumul.GetBalanceAt(index, balance);
    int16_t y = yOf(balance);
    env.MoveTo(0, y);
    for (uint32_t i = index + 1; i <= cumul.GetCount(); ++i) {
        CPDate date = 0;
        cumul.GetItemDate(i, date);
        // The loop stops at the first item after the end, which requires the items to be in date
        // order. Whole days are compared, so an item on the last day is still drawn.
        if (RecordCompareDays(date, fScale.end) > 0)
            break;
        if (RecordCompareDays(date, fScale.start) <= 0)
            continue;
        cumul.GetBalanceAt(i, balance);
        const int16_t x = ColumnOfDate(date);
        env.LineTo(x, y);
        y = yOf(balance);
        env.LineTo(x, y);
    }
    env.LineTo(width, y);
}

void QLMTresorChartPainter::DrawGrid(CPGraphicEnv& env, int16_t width) const
{
    const QLMTresorGraduation g = ComputeGraduation();
    if (g.stepHeight <= 0)
        return;
    const int16_t line = TresorLineHeight(env);
    // Half steps need room for two text lines and quarters for four, the same limits as the rule's
    // labels. With a line of 18, a step of 40 pixels gets halves only and one of 80 gets quarters
    // too.
    const bool halves = g.stepHeight > 2 * line;
    const bool quarters = g.stepHeight > 4 * line;
    const auto across = [&](double k) {
        const int16_t y = g.YOf(k);
        env.MoveTo(0, y);
        env.LineTo(width, y);
    };
    env.SetForeColor(kTresorLightGrey, kTresorLightGrey, kTresorLightGrey);
    // Starts at the lowest step and adds the fraction upwards, so the same loop serves below zero:
    // -1 + 0.25 is the line at -0.75. The full steps follow in the darker grey.
    for (int32_t i = -g.stepsBelow; i < g.stepsAbove && halves; ++i)
        for (double part : {0.25, 0.5, 0.75})
            if (part == 0.5 || quarters)
                across(i + part);
    env.SetForeColor(kTresorGridGrey, kTresorGridGrey, kTresorGridGrey);
    for (int32_t i = -g.stepsBelow; i <= g.stepsAbove; ++i)
        across(i);
    env.SetForeColor(0, 0, 0);
}

void QLMTresorChartPainter::DrawMonths(CPGraphicEnv& env, int16_t width, int16_t height, bool grid) const
{
    const int16_t zero = fScale.topPixels;
    env.SetFont(0, 10, 0, 0);
    CPDate month = CPSetDayOfMonth(fScale.start, 1);
    // The month before the chart's first one ends at column -1 or further left, so it gets no name
    // below.
    month = CPDateAdd(month, -1, kTimeUnitMonths);
    Str255 name;
    // The loop normally ends when a month starts past the width; the bound stops it if the dates
    // or columns fail to advance.
    for (int guard = 0; guard < 1000; ++guard) {
        const CPDate next = CPDateAdd(month, 1, kTimeUnitMonths);
        const int16_t x = ColumnOfDate(month);
        if (x > width)
            break;
        const int16_t nextX = std::min<int16_t>(ColumnOfDate(next), width);
        if (grid) {
            env.SetForeColor(kTresorGridGrey, kTresorGridGrey, kTresorGridGrey);
            env.MoveTo(x, 1);
            env.LineTo(x, int16_t(height - 2));
            env.SetForeColor(0, 0, 0);
        }
        env.MoveTo(x, zero);
        env.LineTo(x, int16_t(zero + 4));
        // A month begun before the chart is named in the middle of its visible part only.
        const int16_t left = std::max<int16_t>(x, 0);
        if (nextX > left) {
            CPGetMonthName(CPGetMonth(month), name);
            // Too wide, the name is abbreviated ("Sept.") rather than cut.
            const std::string full(CPPStringView(name));
            // Each pass drops one more letter and ends with a full stop, until the name fits with
            // 4 pixels to spare or a single letter is left. The first test measures the full name,
            // so one that fits is not touched.
            for (size_t n = full.size(); n > 1 && env.TextWidth(name) > nextX - left - 4; --n)
                CPSetPString(name, full.substr(0, n - 1) + ".");
            env.DrawStringCentered(left, nextX, int16_t(zero + 12), name);
            // The year is written under January only.
            if (CPGetMonth(month) == 1) {
                CPNumToPString(CPGetYear(month), name);
                env.DrawStringCentered(left, nextX, int16_t(zero + 24), name);
            }
        }
        month = next;
    }
}

void QLMTresorChartPainter::DrawToday(CPGraphicEnv& env, CPDate today, int16_t height) const
{
    // Days are compared, not times, so the line still shows when today is the first or last day of
    // the chart.
    if (RecordCompareDays(today, fScale.start) < 0 || RecordCompareDays(today, fScale.end) > 0)
        return;
    const int16_t x = ColumnOfDate(today);
    env.SetForeColor(kTresorOutsideGrey, kTresorOutsideGrey, kTresorOutsideGrey);
    env.MoveTo(x, 0);
    env.LineTo(x, height);
    env.SetForeColor(0, 0, 0);
}

namespace {

// The rule's scales, from units up: a label too wide for the rule is written in the first unit in which every label
// fits, and the unit is said where the zero line meets the rule.
struct TresorRuleUnit {
    double divisor;
    int16_t said; // in the header's list, 0 for units
};
// Must run from the smallest divisor to the largest: the first one that fits is taken, and the
// last one serves when none does.
constexpr TresorRuleUnit kTresorRuleUnits[] = {{1.0, 0}, {1e3, 8}, {1e6, 9}, {1e9, 10}};
constexpr int16_t kTresorRuleLabelInset = 7;
// Kept free at the rule's left edge.
constexpr int16_t kTresorRuleMargin = 2;
constexpr int16_t kTresorRuleUnitSize = 10;

// A label: a whole number of units, or with the decimals a quarter step needs in a larger unit (at most two).
StringPtr TresorRuleLabel(StringPtr out, double value, bool grouping)
{
    // Counts the decimals by scaling until the value is whole: 1.5 needs one and 0.25 needs two.
    // The 1e-6 tolerance keeps rounding errors of the division from adding decimals.
    int16_t decimals = 0;
    for (double scaled = value; decimals < 2 && std::fabs(scaled - std::round(scaled)) > 1e-6; scaled *= 10)
        ++decimals;
    return CPNumberToPString(out, decimals, grouping, value);
}

// How many steps apart the full steps' labels stand: 1, 2, 5, 10, 20... steps, the fewest a line high.
int32_t TresorLabelStride(double stepHeight, int16_t line)
{
    if (stepHeight <= 0)
        return 1;
    // With steps of 3 pixels and a line of 18, strides of 1, 2 and 5 give 3, 6 and 15, too little,
    // and 10 gives 30. The bound keeps the products within 32 bits.
    for (int32_t decade = 1; decade <= 100000000; decade *= 10)
        for (const int32_t factor : {1, 2, 5})
            if (factor * decade * stepHeight >= line)
                return factor * decade;
    return 1000000000;
}

} // namespace

void QLMTresorChartPainter::DrawRuleTicks(CPGraphicEnv& env, const Rect& bounds) const
{
    const int16_t line = TresorLineHeight(env);
    const QLMTresorGraduation g = ComputeGraduation();
    const int16_t right = bounds.right;
    const bool grouping = fGroup && fGroup->UsesThousandsSeparator();
    // The width left for a label between its inset on the right and the margin on the left: 60 - 7
    // - 2 = 51 for a rule 60 wide.
    const int16_t room = int16_t(right - kTresorRuleLabelInset - bounds.left - kTresorRuleMargin);
    Str255 text;
    // The widest labels are those of the last steps above and below zero.
    const auto fits = [&](double divisor) {
        for (const double value : {g.stepsAbove * g.step, -g.stepsBelow * g.step})
            if (env.TextWidth(TresorRuleLabel(text, value / divisor, grouping)) > room)
                return false;
        return true;
    };
    const TresorRuleUnit* unit = std::end(kTresorRuleUnits) - 1;
    for (const TresorRuleUnit& u : kTresorRuleUnits)
        if (fits(u.divisor)) {
            unit = &u;
            break;
        }
    // The unit said under the zero line, and where it ends: a label below zero starts under it.
    env.SetFont(0, kTresorRuleUnitSize, 0, 0);
    const int16_t unitBaseline = int16_t(g.zero + 4 + env.GetFontAscent());
    // With a unit to write, labels below zero must clear its descent; without one, they need only
    // clear the zero line itself.
    const int16_t unitBottom = unit->said != 0 ? int16_t(unitBaseline + env.GetFontDescent()) : g.zero;
    env.SetFont(0, 12, 0, 0);
    const int16_t ascent = env.GetFontAscent();
    const auto tick = [&](double k, int16_t length, bool label) {
        const int16_t y = g.YOf(k);
        env.MoveTo(right, y);
        env.LineTo(int16_t(right - length), y);
        // The label's top is y + 4 - ascent. With the unit's bottom at 116 and an ascent of 12,
        // labels below zero start at y = 124; nearer ticks are drawn without a label.
        if (label && (k > 0 || y + 4 - ascent >= unitBottom)) {
            TresorRuleLabel(text, k * g.step / unit->divisor, grouping);
            // Even in the largest unit: marked, never cut into another number.
            CPMarkFigureCut(env, text, room);
            env.DrawStringRight(int16_t(right - kTresorRuleLabelInset), int16_t(y + 4), text);
        }
        return y;
    };
    static constexpr double kParts[] = {0.25, 0.5, 0.75, 1.0};
    static constexpr int16_t kLengths[] = {2, 4, 2, 4};
    const int32_t stride = TresorLabelStride(g.stepHeight, line);
    for (int sign : {1, -1}) {
        const int32_t steps = sign > 0 ? g.stepsAbove : g.stepsBelow;
        for (int32_t i = 1; i <= steps; ++i) {
            int16_t y = 0;
            for (int p = 0; p < 4; ++p) {
                const bool half = p == 1;
                // Full steps are thinned out by the stride when they are too close, while halves
                // and quarters are labelled only once a step is tall enough to hold them.
                const bool label = (p == 3 && i % stride == 0) || (half && g.stepHeight > 2 * line) ||
                                   (p != 3 && !half && g.stepHeight > 4 * line);
                y = tick(sign * (i - 1 + kParts[p]), kLengths[p], label);
            }
            // y is now that of the full step, so everything further on this side lies outside the
            // rule as well.
            if ((sign > 0 && y < bounds.top) || (sign < 0 && y > bounds.bottom))
                break;
        }
    }
    // The unit is written in size 10, the size its baseline was computed with, and the font then
    // goes back to 12.
    if (unit->said != 0) {
        env.SetFont(0, kTresorRuleUnitSize, 0, 0);
        Str255 said;
        GetAppListString(kTresorHeaderList, unit->said, said);
        env.DrawStringRight(int16_t(right - kTresorRuleLabelInset), unitBaseline, said);
        env.SetFont(0, 12, 0, 0);
    }
}

// Without a group, amounts have two decimals and no thousands separator. Displayed applies the
// conversion, so callers pass unconverted amounts.
StringPtr QLMTresorChartPainter::AmountText(double amount, StringPtr out) const
{
    return CPNumberToPString(out, fGroup ? fGroup->GetDecimals() : 2, fGroup && fGroup->UsesThousandsSeparator(),
                             Displayed(amount));
}

std::vector<std::string> QLMTresorChartPainter::RangeTexts(CPDate first, CPDate last, double minimum,
                                                           double maximum, double mean, double deviation) const
{
    Str255 text, a, b, c, d;
    std::vector<std::string> texts;
    GetAppListString(kTresorHeaderList, 6, text);
    // Both dates are formatted before the call that uses them, so they need separate buffers; one
    // shared buffer would show the same date twice.
    CPReplaceCaretParams(text, CPDateToLocalePString(first, a), CPDateToLocalePString(last, b));
    texts.push_back(TresorText(text));
    GetAppListString(kTresorHeaderList, 7, text);
    CPReplaceCaretParams(text, AmountText(minimum, a), AmountText(maximum, b));
    CPReplaceParam(text, '3', AmountText(mean, c));
    CPReplaceParam(text, '4', AmountText(deviation, d));
    texts.push_back(TresorText(text));
    return texts;
}

std::vector<std::string> QLMTresorChartPainter::DayTexts(CPDate day, std::span<const double> balances) const
{
    Str255 text, a;
    std::vector<std::string> texts;
    GetAppListString(kTresorHeaderList, 1, text);
    CPReplaceParam(text, '1', CPDateToLocalePString(day, a));
    texts.push_back(TresorText(text));
    for (size_t i = 0; i < balances.size(); ++i) {
        // Balance i takes list entry 2 + i, so four balances fill entries 2 to 5. A fifth would
        // take entry 6, which is the date range's text.
        GetAppListString(kTresorHeaderList, int16_t(2 + i), text);
        CPReplaceParam(text, '1', AmountText(balances[i], a));
        texts.push_back(TresorText(text));
    }
    return texts;
}

std::string QLMTresorChartPainter::CurrencySuffix(DeviseCode shown) const
{
    std::string symbol;
    if (fGroup) {
        DeviseCode code;
        Str255 name, full, sym;
        // A currency the group does not know leaves the symbol empty, and the opening and closing
        // texts are still returned.
        for (int16_t i = 1; i <= fGroup->CountDevises(); ++i)
            if (fGroup->GetDeviseAt(i, code, name, full, sym) && code == shown)
                symbol = TresorText(sym);
    }
    Str255 open, close;
    return TresorText(GetAppListString(kTresorCurrencyList, 1, open)) + symbol +
           TresorText(GetAppListString(kTresorCurrencyList, 2, close));
}

void QLMTresorChartPainter::DrawHeaderPanel(CPGraphicEnv& env, const Rect& whole)
{
    // The back is painted first because the panel lies over it.
    env.DrawImageNamed(CPPString("slidingPanel_back.png"), whole);
    // Stretched in nine parts, so that its rounded corners keep their size.
    CPDrawNinePartImage(env, CPPString("slidingPanel.png"),
                        Rect{int16_t(whole.top + kTresorPanelInsetV), int16_t(whole.left + kTresorPanelInsetH),
                             int16_t(whole.bottom - kTresorPanelInsetV), int16_t(whole.right - kTresorPanelInsetH)},
                        kTresorPanelCorner, kTresorPanelCorner);
}

void QLMTresorChartPainter::DrawHeaderTexts(CPGraphicEnv& env, const std::vector<std::string>& texts,
                                            std::span<const int16_t> colours, bool inColour, const Rect& band) const
{
    env.SetFont(0, 12, 0, 0);
    int16_t h = int16_t(kTresorPanelInsetH + kTresorHeaderMargin);
    const int16_t right = int16_t(band.right - kTresorPanelInsetH - kTresorHeaderMargin);
    const int16_t v = int16_t(6 + 18);
    Str255 text;
    // The texts are set end to end with no gap added, so any spacing must be in the texts
    // themselves. The line starts at 5 + 8 = 13 and stops as far from the band's right side.
    for (size_t i = 0; i < texts.size() && h < right; ++i) {
        if (inColour && i < colours.size() && colours[i] != 0)
            UseGroupColour(env, fGroup, colours[i]);
        // A Pascal string holds at most 255 bytes, as its length is a single byte.
        CPSetPString(text, std::string_view(texts[i]).substr(0, 255));
        // The first text to pass the right limit is shortened with a mark and ends the line; those
        // after it are not drawn.
        const bool cut = h + env.TextWidth(text) > right;
        if (cut)
            env.TruncateTextWithMark(text, int16_t(right - h), false, true);
        env.DrawStringAt(h, v, text);
        if (cut)
            break;
        h = int16_t(h + env.TextWidth(text));
    }
    env.SetForeColor(0, 0, 0);
}

void QLMTresorChartPainter::UseGroupColour(CPGraphicEnv& env, const QLMCompteGroup* group, int16_t entry)
{
    CPRGBColor colour;
    // Without a group, or with an entry it does not have, the colour in force stays.
    if (group && group->GetColorInfo(entry, colour))
        env.SetForeColor(colour.red, colour.green, colour.blue);
}
