// Loan computations over monthly periods and the costs of a real-estate
// purchase. Rates are yearly fractions (0.05 for 5 %); a rate, a capital or
// a threshold below 0.0001 counts as none.
//
// Modes: 1 amortising (constant payments repay interest and capital),
// 2 interest-only (the capital is repaid at the end). Insurance kinds: 0 none,
// 1 a yearly share of the initial capital, 2 added to the rate, 3 a fixed
// amount each period. Results: payment P each period (insurance included),
// total T over the periods (capital included), insurance total Q and
// interest total I = T - C - Q.
#pragma once

#include "core/CPArray_T.h"

#include <cstdint>

enum : int32_t {
    kCPLoanAmortising = 1,
    kCPLoanInterestOnly = 2,
};

enum : int32_t {
    kCPInsuranceNone = 0,
    kCPInsuranceShareOfCapital = 1,
    kCPInsuranceOnRate = 2,
    kCPInsuranceFixed = 3,
};

struct CPLoanSummaryRecord {
    double capital = 0;
    int32_t mode = 0;
    double rate = 0;
    uint64_t periods = 0;
    int32_t insuranceKind = 0;
    double insurance = 0;
    double paymentWithoutInsurance = 0;
    double insurancePayment = 0;
    double payment = 0;
    double totalWithoutInsurance = 0;
    double insuranceTotal = 0;
    double total = 0;
    double interestTotal = 0;
};

struct CPLoanScheduleRow {
    int16_t month = 0;
    int16_t year = 0;
    double interest = 0;
    double repaid = 0;
    double insurance = 0;
    double remaining = 0;
    double repaidSoFar = 0;
    double payment = 0;
};

bool CPLoanTotals(int32_t mode, int32_t n, int32_t kind, double& payment, double& total, double& interest,
                  double capital, double rate, double insurance, double& insuranceTotal);
bool CPLoanSummary(int32_t mode, int32_t n, int32_t kind, CPLoanSummaryRecord& summary, double capital, double rate,
                   double insurance);
// The fewest periods (up to 480) whose payment, in whole units, is at most
// the target's.
bool CPLoanFindDuration(int32_t mode, int32_t kind, int32_t& n, double& payment, double& total, double& interest,
                        double capital, double rate, double targetPayment, double insurance, double& insuranceTotal);
// The capital that a payment repays.
bool CPLoanCapitalFromPayment(int32_t mode, int32_t n, int32_t kind, double& capital, double& total,
                              double& interest, double payment, double rate, double insurance,
                              double& insuranceTotal);
// The yearly rate (between 0 and 1) at which the capital costs the target total.
bool CPLoanFindRate(int32_t mode, int32_t n, double& rate, double capital, double targetTotal);
// One row per period of an amortising loan without insurance, from the
// given month on. No amount is rounded.
bool CPLoanSchedule(int16_t month, int16_t year, int32_t n, CPArray_T<CPLoanScheduleRow>& rows, double capital,
                    double rate);

// Notary costs of a purchase at price; every out pointer may be null.
void CPPropertyPurchaseCosts(int16_t taxKind, int16_t feeKind, bool agency, double* total, double* percentage,
                             double* taxes, double price, double* security, double* emoluments, double* fixedFees,
                             double* agencyFee);
