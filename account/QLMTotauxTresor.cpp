// The treasury facet of the totals: the bank, real and final cumulations,
// their start balances, the scale of the treasury curve, daily statistics.
#include "account/QLMTotaux.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr double kLn10 = 2.302585092994046;

// Dividing by the logarithm of 10 gives a decimal exponent, which is rounded down: 2525 gives
// 1000. x must be above zero.
double PowerOfTenBelow(double x) { return std::pow(10.0, std::floor(std::log(x) / kLn10)); }

} // namespace

// Each cumulation includes the previous one. pointe 100, engage -20 and prevu 50 start the three
// at 100, 80 and 130.
void QLMTotaux::SetInitialBalances(const MontantSet& opening)
{
    fTresor[0].SetStartBalance(opening.pointe);
    fTresor[1].SetStartBalance(opening.pointe + opening.engage);
    fTresor[2].SetStartBalance(opening.pointe + opening.engage + opening.prevu);
    BroadcastMessage(kQLMTotauxMessage, kTotoTresorChanged, nullptr);
}

// Undoes that stacking by differences: 100, 80 and 130 give back 100, -20 and 50.
void QLMTotaux::GetInitialBalances(MontantSet& out) const
{
    out.pointe = fTresor[0].GetStartBalance();
    out.engage = fTresor[1].GetStartBalance() - fTresor[0].GetStartBalance();
    out.prevu = fTresor[2].GetStartBalance() - fTresor[1].GetStartBalance();
}

// Called before balances are read by date, so the facet is enabled and loaded entries are merged
// first.
void QLMTotaux::ReadyTreasury()
{
    if (!fEnabled[kTotauxTresor])
        EnableTreasury();
    MergeTresorLoad();
}

TresorCumul& QLMTotaux::GetTresorCumul(QLMTresorCumulKind kind)
{
    ReadyTreasury();
    // A kind out of range falls back to the nearest cumulation. The reference is to the member
    // itself, so changes through it reach the totals.
    return fTresor[std::clamp(int(kind), 0, 2)];
}

// Unlike the initial balances, out receives the stacked balances as they are: engage already
// includes pointe, and prevu includes both.
void QLMTotaux::GetBalancesAt(CPDate date, MontantSet& out)
{
    ReadyTreasury();
    double balance[3];
    for (int k = 0; k < 3; ++k) {
        uint32_t index = 0;
        fTresor[k].FindIndexAtEndOfDay(date, index);
        fTresor[k].GetBalanceAt(index, balance[k]);
    }
    out.pointe = balance[0];
    out.engage = balance[1];
    out.prevu = balance[2];
}

// Finds rounded axis limits around the shown curves, then their size in pixels. The request is
// also written to, receiving height and width.
void QLMTotaux::ComputeCurveScale(QLMTresorCurveRequest& request, QLMTresorCurveScale& out)
{
    ReadyTreasury();
    out.verticalScale = request.verticalScale;
    out.horizontalScale = request.horizontalScale;
    // These starting values make the axis cover at least -100 to 1000, even for flat or hidden
    // curves, and keep the logarithms below on positive numbers.
    double minimum = -100.0, maximum = 1000.0;
    out.start = request.period.GetStart();
    out.end = request.period.GetEnd();
    const bool shown[3] = {request.showBank, request.showReal, request.showFinal};
    for (int k = 0; k < 3; ++k) {
        const double low = fTresor[k].GetPeriodMin(request.period);
        if (shown[k])
            minimum = std::min(minimum, low);
    }
    for (int k = 0; k < 3; ++k) {
        const double high = fTresor[k].GetPeriodMax(request.period);
        if (shown[k])
            maximum = std::max(maximum, high);
    }
    if (request.extra) {
        minimum = std::min(minimum, request.extra->GetPeriodMin(request.period));
        maximum = std::max(maximum, request.extra->GetPeriodMax(request.period));
    }
    double top, bottom, step;
    // The side farther from zero sets the step, after a margin of 1 percent. For -100 to 1000,
    // 1010 rounds up to a top of 2000, the step is 1000 and the bottom -1000.
    if (maximum >= -minimum) {
        const double g = maximum * 1.01;
        const double k = PowerOfTenBelow(g);
        top = std::ceil(g / k) * k;
        step = std::fabs(top / std::ceil(top / PowerOfTenBelow(top)));
        bottom = std::floor(minimum * 1.01 / step) * step;
    } else {
        // The mirror case: -2500 to 1000 gives 2525, hence a bottom of -3000, a step of 1000 and a
        // top of 2000.
        const double f = -minimum * 1.01;
        const double k = PowerOfTenBelow(f);
        const double h = std::ceil(f / k) * k;
        bottom = -h;
        step = std::fabs(bottom / std::ceil(h / PowerOfTenBelow(h)));
        top = std::ceil(maximum * 1.01 / step) * step;
    }
    out.minimum = minimum;
    out.maximum = maximum;
    out.top = top;
    out.bottom = bottom;
    out.step = step;
    out.height = request.height = int16_t((top - bottom) * request.verticalScale);
    out.topPixels = int16_t(top * request.verticalScale);
    const int64_t seconds = int64_t(out.end) - int64_t(out.start);
    // horizontalScale counts pixels per day of 86400 seconds, so 30 days at 4 give 120.
    out.width = request.width = int16_t(seconds * request.horizontalScale / 86400);
}

void QLMTotaux::GetDailyStatistics(CPDate first, CPDate last, double& outMin, double& outMax, double& outMean,
                                   double& outSpread)
{
    ReadyTreasury();
    TresorCumul& bank = fTresor[0];
    outMean = outSpread = 0.0;
    // A backwards range has no days to average, so the start balance serves as both extremes.
    if (last < first) {
        outMin = outMax = bank.GetStartBalance();
        return;
    }
    auto balanceAt = [&bank](CPDate day) {
        uint32_t index = 0;
        double balance = 0.0;
        bank.FindIndexAtEndOfDay(day, index);
        bank.GetBalanceAt(index, balance);
        return balance;
    };
    std::vector<double> days;
    outMin = outMax = balanceAt(first);
    double sum = 0.0;
    // Days without operations count too, with the balance they inherit. The first day is always
    // visited, so the divisions below never meet an empty list.
    for (int64_t day = first; day <= int64_t(last); day += 86400) {
        const double balance = balanceAt(CPDate(day));
        outMin = std::min(outMin, balance);
        outMax = std::max(outMax, balance);
        sum += balance;
        days.push_back(balance);
    }
    outMean = sum / double(days.size());
    // The standard deviation of the daily balances.
    double squares = 0.0;
    for (double balance : days)
        squares += (balance - outMean) * (balance - outMean);
    // Divides by the number of days, not one less: balances of 100, 100 and 400 have a mean of 200
    // and a spread of about 141.4.
    outSpread = std::sqrt(squares / double(days.size()));
}
