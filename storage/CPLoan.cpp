/*
 * Computes monthly loans in closed form and answers the reverse questions of duration, capital and
 * rate. CPLoanTotals is the core: it clamps its inputs, then picks one formula by mode, rate and
 * insurance kind. The summary calls it twice, the duration and rate searches probe it repeatedly,
 * and the schedule takes its payment from it. CPLoanCapitalFromPayment holds those payment
 * formulas solved for the capital, so a change to one side has to be mirrored on the other. No
 * state is kept between calls, and the purchase costs are a separate computation.
 */
#include "storage/CPLoan.h"

#include "core/CPPlatformUtils.h"

#include <cmath>

namespace {
// Serves as the threshold for yearly rates and capitals, and as the tolerance on totals in the
// rate search; divided by 12 it tests monthly rates.
constexpr double kNone = 0.0001;
constexpr int32_t kMaxPeriods = 480;

// The constant payment that repays capital over n periods at rate r a period.
double Annuity(double capital, double r, int32_t n) { return capital * r / (1 - std::pow(1 + r, -n)); }
// Payment per unit of capital, the same with a rate of none: 1 / n.
double AnnuityFactor(double r, int32_t n) { return r < kNone / 12 ? 1.0 / n : r / (1 - std::pow(1 + r, -n)); }
}

// The outputs stay untouched when the answer is false. The capital is tested first, so a capital
// of none gives zeros and true even with an unknown mode.
bool CPLoanTotals(int32_t mode, int32_t n, int32_t kind, double& payment, double& total, double& interest,
                  double capital, double rate, double insurance, double& insuranceTotal)
{
    const double C = capital < 0 ? 0 : capital;
    const double R = rate < 0 ? 0 : rate;
    const double r = R / 12;
    // A negative yearly rate also drops the proportional insurance, while the fixed amount A still
    // applies.
    const double a = rate < 0 ? 0 : insurance / 12;
    const double A = insurance;
    double P = 0, T = 0, Q = 0;
    if (C < kNone) {
        payment = total = interest = insuranceTotal = 0;
        return true;
    }
    // Without periods the capital falls due at once. Leaving here also keeps the divisions by n
    // below from meeting zero.
    if (n <= 0) {
        payment = total = C;
        interest = insuranceTotal = 0;
        return true;
    }
    const bool withRate = R > kNone;
    if ((mode != kCPLoanAmortising && mode != kCPLoanInterestOnly) || R == kNone)
        return false;
    if (mode == kCPLoanAmortising && withRate) {
        const double M = Annuity(C, r, n);
        switch (kind) {
        case kCPInsuranceShareOfCapital: P = M + a * C, Q = a * C * n; break;
        // The insurance is the payment at rate r + a less the payment at r alone, taken over the n
        // periods.
        case kCPInsuranceOnRate: P = Annuity(C, r + a, n), Q = (P - M) * n; break;
        case kCPInsuranceFixed: P = M + A, Q = A * n; break;
        default: P = M, Q = 0; break;
        }
        T = P * n;
    } else if (mode == kCPLoanAmortising) {
        switch (kind) {
        // For C = 1200, n = 12 and a = 0.01, P = 1.12 * 1200 / 12 = 112, so T = 1344 and Q = 144,
        // which equals a * C * n.
        case kCPInsuranceShareOfCapital: P = (a * n + 1) * C / n; break;
        // With no insurance share this is the plain C / n, never 0 / 0.
        case kCPInsuranceOnRate: P = C / n + (a < kNone / 12 ? 0 : C * a / (1 - std::pow(1 + a, -n))); break;
        case kCPInsuranceFixed: P = C / n + A; break;
        default: P = C / n; break;
        }
        // Without insurance the total is C itself, because C / n * n can differ from it by a
        // rounding error that would then show up in Q.
        T = kind == kCPInsuranceNone ? C : P * n;
        Q = T - C;
    } else if (withRate) {
        switch (kind) {
        case kCPInsuranceShareOfCapital:
        case kCPInsuranceOnRate: P = (r + a) * C, Q = a * C * n; break;
        case kCPInsuranceFixed: P = r * C + A, Q = A * n; break;
        default: P = r * C, Q = 0; break;
        }
        // These payments leave the capital untouched, so it is added once at the end: 120000 at
        // 0.06 over 12 periods costs 600 a period, 7200 of interest and 127200 in total.
        T = P * n + C;
    } else {
        switch (kind) {
        case kCPInsuranceShareOfCapital:
        case kCPInsuranceOnRate: P = a * C, Q = P * n, T = P * n + C; break;
        case kCPInsuranceFixed: P = A, Q = A * n, T = C + A * n; break;
        default: P = 0, Q = 0, T = C; break;
        }
    }
    payment = P;
    total = T;
    insuranceTotal = Q;
    interest = withRate ? T - C - Q : 0;
    return true;
}

// The first call runs without insurance and the second with it, so the insurance part of a payment
// is their difference, whatever the kind. On false the record already holds the inputs.
bool CPLoanSummary(int32_t mode, int32_t n, int32_t kind, CPLoanSummaryRecord& summary, double capital, double rate,
                   double insurance)
{
    summary = CPLoanSummaryRecord();
    summary.capital = capital;
    summary.mode = mode;
    summary.rate = rate;
    summary.periods = n < 0 ? 0 : uint64_t(n);
    summary.insuranceKind = kind;
    summary.insurance = insurance;
    double interest = 0, noInsurance = 0;
    if (!CPLoanTotals(mode, n, kCPInsuranceNone, summary.paymentWithoutInsurance, summary.totalWithoutInsurance,
                      interest, capital, rate, 0, noInsurance))
        return false;
    if (!CPLoanTotals(mode, n, kind, summary.payment, summary.total, summary.interestTotal, capital, rate, insurance,
                      summary.insuranceTotal))
        return false;
    summary.insurancePayment = summary.payment - summary.paymentWithoutInsurance;
    return true;
}

bool CPLoanFindDuration(int32_t mode, int32_t kind, int32_t& n, double& payment, double& total, double& interest,
                        double capital, double rate, double targetPayment, double insurance, double& insuranceTotal)
{
    const double target = CPRoundToDecimals(0, targetPayment);
    // Counting up from 1 makes the first match the shortest duration. An interest-only payment
    // does not depend on the number of periods, so that mode matches at 1 or not at all.
    for (int32_t periods = 1; periods <= kMaxPeriods; ++periods) {
        double P = 0, T = 0, I = 0, Q = 0;
        if (!CPLoanTotals(mode, periods, kind, P, T, I, capital, rate, insurance, Q))
            return false;
        if (CPRoundToDecimals(0, P) <= target) {
            n = periods;
            payment = P, total = T, interest = I, insuranceTotal = Q;
            return true;
        }
    }
    return false;
}

bool CPLoanCapitalFromPayment(int32_t mode, int32_t n, int32_t kind, double& capital, double& total,
                              double& interest, double payment, double rate, double insurance,
                              double& insuranceTotal)
{
    const double R = rate < 0 ? 0 : rate;
    const double r = R / 12;
    const double a = rate < 0 ? 0 : insurance / 12;
    const double A = insurance;
    if (n <= 0 || (mode != kCPLoanAmortising && mode != kCPLoanInterestOnly) || R == kNone)
        return false;
    const bool withRate = R > kNone;
    double C = 0;
    if (mode == kCPLoanAmortising) {
        // k is the payment per unit of capital; each case below divides by it after accounting for
        // the insurance.
        const double k = withRate ? AnnuityFactor(r, n) : 1.0 / n;
        switch (kind) {
        case kCPInsuranceShareOfCapital: C = payment / (k + a); break;
        case kCPInsuranceOnRate:
            C = withRate ? payment / AnnuityFactor(r + a, n) : payment / (1.0 / n + (a < kNone / 12 ? 0 : AnnuityFactor(a, n)));
            break;
        case kCPInsuranceFixed: C = (payment - A) / k; break;
        default: C = payment / k; break;
        }
    } else if (withRate) {
        switch (kind) {
        case kCPInsuranceShareOfCapital:
        case kCPInsuranceOnRate: C = payment / (r + a); break;
        case kCPInsuranceFixed: C = (payment - A) / r; break;
        default: C = payment / r; break;
        }
    } else if (kind == kCPInsuranceShareOfCapital || kind == kCPInsuranceOnRate) {
        // The payment is the insurance share alone: without one no capital follows.
        if (a < kNone / 12)
            return false;
        C = payment / a;
    } else {
        // With neither a rate nor a proportional insurance, an interest-only payment says nothing
        // about the capital, so 0 is reported.
        capital = 0;
        insuranceTotal = total = A * n;
        interest = 0;
        return true;
    }
    // A divisor of zero gives an infinity or a NaN, which must not reach the caller as a capital.
    if (!std::isfinite(C))
        return false;
    // Run forward again for the insurance total; the loan total comes from the given payment
    // instead.
    double P = 0, T = 0, I = 0, Q = 0;
    if (!CPLoanTotals(mode, n, kind, P, T, I, C, rate, insurance, Q))
        return false;
    capital = C;
    total = mode == kCPLoanAmortising ? payment * n : payment * n + C;
    insuranceTotal = Q;
    interest = withRate ? total - C - Q : 0;
    return true;
}

bool CPLoanFindRate(int32_t mode, int32_t n, double& rate, double capital, double targetTotal)
{
    auto totalAt = [&](double R, double& T) {
        double P = 0, I = 0, Q = 0;
        return CPLoanTotals(mode, n, kCPInsuranceNone, P, T, I, capital, R, 0, Q);
    };
    double low = 0, high = 1, atLow = 0, atHigh = 0;
    if (!totalAt(low, atLow) || !totalAt(high, atHigh))
        return false;
    // The target must lie between the totals at rates 0 and 1, give or take the tolerance. The
    // last test refuses totals that do not grow with the rate, as with no capital or no periods,
    // where halving could not converge.
    if (targetTotal - atHigh > kNone || atLow - targetTotal > kNone || atLow > atHigh - kNone)
        return false;
    // Halving relies on the total growing with the rate. The interval falls below 0.0001 after at
    // most 14 steps, since 1 / 16384 is about 0.00006.
    while (high - low >= kNone) {
        const double middle = (low + high) / 2;
        double atMiddle = 0;
        if (!totalAt(middle, atMiddle))
            return false;
        if (std::fabs(atMiddle - targetTotal) <= kNone) {
            rate = middle;
            return true;
        }
        (atMiddle < targetTotal ? low : high) = middle;
    }
    rate = low;
    return true;
}

bool CPLoanSchedule(int16_t month, int16_t year, int32_t n, CPArray_T<CPLoanScheduleRow>& rows, double capital,
                    double rate)
{
    double P = 0, T = 0, I = 0, Q = 0;
    if (!CPLoanTotals(kCPLoanAmortising, n, kCPInsuranceNone, P, T, I, capital, rate, 0, Q))
        return false;
    // Old rows are dropped after the loan has been accepted, so a refusal leaves them intact; with
    // n <= 0 the result is an empty list.
    rows.RemoveAllItems();
    const double r = (rate < 0 ? 0 : rate) / 12;
    double K = capital, S = 0;
    for (int32_t i = 0; i < n; ++i) {
        CPLoanScheduleRow row;
        row.month = month;
        row.year = year;
        // Interest is due on what remains, so its share shrinks: 1200 at 0.12 over 12 periods pays
        // about 106.62, first as 12 of interest and 94.62 repaid.
        row.interest = r * K;
        row.repaid = P - row.interest;
        row.remaining = K - row.repaid;
        S += row.repaid;
        row.repaidSoFar = S;
        row.payment = P;
        rows.AddItem(row);
        K = row.remaining < -kNone ? 0 : row.remaining;
        if (++month > 12) {
            month = 1;
            ++year;
        }
    }
    return true;
}

void CPPropertyPurchaseCosts(int16_t taxKind, int16_t feeKind, bool agency, double* total, double* percentage,
                             double* taxes, double price, double* security, double* emoluments, double* fixedFees,
                             double* agencyFee)
{
    const double x = price;
    double e = 0;
    // Each bracket applies its factor to its own slice of the price. A price of 20000 gives 310.96
    // + 207.207 + 39.468 = 557.635 before the factor of the fee kind.
    if (x > kNone)
        e += 0.04784 * std::fmin(x, 6500);
    if (x > 6500 + kNone)
        e += 0.019734 * (std::fmin(x, 17000) - 6500);
    if (x > 17000 + kNone)
        e += 0.013156 * (std::fmin(x, 30000) - 17000);
    if (x > 30000 + kNone)
        e += 0.013156 * (x - 30000);
    double fixed = 1150;
    switch (feeKind) {
    case 1: e *= 1.196; break;
    case 2: e *= 1.4 * 1.085, fixed = 1460.3666; break;
    case 3: e *= 1.25 * 1.085, fixed = 1303.89875; break;
    case 4: e *= 1.25, fixed = 1201.75; break;
    default: e *= 1.085; break;
    }
    const double tax = (taxKind == 1 || taxKind == 3) ? 0.0509 * x : taxKind == 2 ? 0.00715 * x : 0;
    // The floor of 15 holds up to a price of 15000.
    const double contribution = std::fmax(15, 0.001 * x);
    const double fee = agency ? 0.02 * x : 0;
    const double sum = contribution + tax + e + fixed + fee;
    if (total)
        *total = sum;
    // A price near zero still has costs, so the division is avoided and 0 reported.
    if (percentage)
        *percentage = std::fabs(x) < kNone ? 0 : 100 * sum / x;
    if (taxes)
        *taxes = tax;
    if (security)
        *security = contribution;
    if (emoluments)
        *emoluments = e;
    if (fixedFees)
        *fixedFees = fixed;
    if (agencyFee)
        *agencyFee = fee;
}
