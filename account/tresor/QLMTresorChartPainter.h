// The drawing and the texts that the account's and the group's treasury
// curves share: the step line of a balance, the month marks, today's line,
// the rule's graduation and its labels, and the header's texts and panel.
// The painter works on a computed scale (the totals' ComputeCurveScale), in
// the currency of the curve's totals; an optional conversion takes those
// amounts into the display currency for the labels and the header.
#pragma once

#include "account/QLMTotaux.h"
#include "core/CPDate.h"
#include "ui/CPGeometry.h"

#include <functional>
#include <span>
#include <string>
#include <vector>

// The treasury modules' messages, account's and group's.
constexpr OSType kQLMTresorMessage = CPFourCC("TRES");
enum : int32_t {
    kTresPeriodChanged = 1, // data: CPMonthPeriod*
    kTresGridChanged = 2,
    kTresSelectionChanged = 3,
    kTresFontChanged = 4,
};

class CPGraphicEnv;
class QLMCompteGroup;
class TresorCumul;

// The graduation of the treasury scale: steps above and below zero, the
// step's height in pixels, as the curve's own scale gives it (whole pixels
// would put the tenth step pixels off the curve), and its value in the
// display currency.
struct QLMTresorGraduation {
    int32_t stepsAbove = 0;
    int32_t stepsBelow = 0;
    double stepHeight = 0.0;
    double step = 0.0;
    int16_t zero = 0;

    // The height of k steps above zero (below for k negative), where the curve draws their amount.
    int16_t YOf(double k) const { return int16_t(zero - k * stepHeight); }
};

class QLMTresorChartPainter {
public:
    using Conversion = std::function<double(double)>;

    // toDisplay: the curve's amounts into the display currency; empty when it is the same.
    QLMTresorChartPainter(const QLMTresorCurveScale& scale, const QLMCompteGroup* group, Conversion toDisplay = {});

    // The column of a day: dayWidth pixels a day from the first day, rounded, less one.
    static int16_t ColumnOfDay(CPDate start, double dayWidth, CPDate date);
    // The day whose column that is, at 12:00: a column stands for a whole day, never an hour of it.
    static CPDate DayOfColumn(CPDate start, double dayWidth, int32_t column);
    // At horizZoom pixels a day.
    static int16_t ColumnOfDate(const QLMTresorCurveScale& scale, CPDate date);
    // A day dayWidth pixels wide instead of horizZoom (a curve that fills its pane).
    void SetDayWidth(double dayWidth) { fDayWidth = dayWidth; }
    int16_t ColumnOfDate(CPDate date) const;
    // The last column of the period.
    int16_t GetChartRight() const;

    QLMTresorGraduation ComputeGraduation() const;
    // The balance as a step line from x 0 to width: the value on or before
    // the first day, then a step at each change within the period.
    void DrawCurve(CPGraphicEnv& env, const TresorCumul& cumul, int16_t width) const;
    // Lines across at each step (grey 0.8), at the half step (grey 0.867)
    // when 2 lines fit a step, at the quarters when 4 do.
    void DrawGrid(CPGraphicEnv& env, int16_t width) const;
    // From the month before the period: grid line, tick across zero, the
    // name shortened to its column, the year under January.
    void DrawMonths(CPGraphicEnv& env, int16_t width, int16_t height, bool grid) const;
    // Grey 0.53, when today is within the period.
    void DrawToday(CPGraphicEnv& env, CPDate today, int16_t height) const;
    // The rule's ticks and labels at its right edge; labels without decimals,
    // a minus sign below zero, at the half step when 2 lines fit a step, at the quarters when 4 do, and at every
    // second, fifth, tenth... step when one line does not: labels stand a line apart, never over each other nor
    // over the unit. Labels too wide for the rule are written in thousands, millions or milliards, said under the
    // zero line, and marked "###" when even that is too wide.
    void DrawRuleTicks(CPGraphicEnv& env, const Rect& bounds) const;

    // The amount converted and written with the group's decimals and separator.
    StringPtr AmountText(double amount, StringPtr out) const;
    // "Du ^1 au ^2 : ", then the bank balance's lowest, highest, mean and deviation.
    std::vector<std::string> RangeTexts(CPDate first, CPDate last, double minimum, double maximum, double mean,
                                        double deviation) const;
    // "Date : ^1, ", then one text a balance (bank, real, final, simulated).
    std::vector<std::string> DayTexts(CPDate day, std::span<const double> balances) const;
    // " (" + the currency's symbol + ")".
    std::string CurrencySuffix(DeviseCode shown) const;

    // The sliding panel over the band, its corners kept.
    static void DrawHeaderPanel(CPGraphicEnv& env, const Rect& band);
    // The texts on one line from x 14, baseline 25, within the panel of the
    // band: the text that would cross its right margin ends there with "…" and
    // none follows, so that a cut figure never reads as a shorter one. On
    // screen text i in the group's colour entry colours[i] (0: black).
    void DrawHeaderTexts(CPGraphicEnv& env, const std::vector<std::string>& texts, std::span<const int16_t> colours,
                         bool inColour, const Rect& band) const;
    // Sets the pen to the group's colour entry; without one the colour stays.
    static void UseGroupColour(CPGraphicEnv& env, const QLMCompteGroup* group, int16_t entry);

private:
    double Displayed(double amount) const { return fToDisplay ? fToDisplay(amount) : amount; }

    QLMTresorCurveScale fScale;
    const QLMCompteGroup* fGroup;
    Conversion fToDisplay;
    double fDayWidth = 0.0;
};
