// The balance of an account (or a group) as a function of time: the dates on
// which money moves, each with the running sum of the movements up to it.
#pragma once

#include "core/CPArray_T.h"
#include "core/CPPeriod.h"
#include "records/CPRecordLayout.h"

#include <vector>

struct Operation;

struct TresorCumulItem : CPRecordBytes<20> {
    static constexpr CPField<CPDate> date{0};
    static constexpr CPField<int64_t> count{4};
    // Running sum without the start balance; during a silent load the sum of that date only.
    static constexpr CPField<double> cumul{12};

    TresorCumulItem() { Clear(); }
    TresorCumulItem(CPDate d, int64_t n, double c)
    {
        Clear();
        Set(date, d);
        Set(count, n);
        Set(cumul, c);
    }
};
static_assert(sizeof(TresorCumulItem) == 20);

class TresorCumul : public CPArray_T<TresorCumulItem> {
public:
    TresorCumul() : CPArray_T<TresorCumulItem>(5) {}

    void RemoveAllItems() override;

    void AddAmount(CPDate date, bool silent, double amount);
    void RemoveAmount(CPDate date, double amount);
    // The operation's montant at its clearing date, or its date without one.
    void AddOperation(const Operation& op, bool silent);
    void RemoveOperation(const Operation& op);
    // Turns the per-date sums of a silent load into running sums.
    void Cumulate();
    void ComputeExtremes();
    void ShiftFrom(uint32_t index, double amount);

    void SetPeriod(const CPPeriod& period);
    double GetPeriodMax(const CPPeriod& period);
    double GetPeriodMin(const CPPeriod& period);
    double GetMax();
    double GetMin();

    // The last item dated on or before date; 0 when none.
    void FindIndexAtOrBefore(CPDate date, uint32_t& outIndex) const;
    // The same up to the end of the date's day, whatever its hour: the balance a day ends with.
    void FindIndexAtEndOfDay(CPDate date, uint32_t& outIndex) const;
    bool GetItemDate(uint32_t index, CPDate& outDate) const;
    // Index 0: the start balance.
    bool GetBalanceAt(uint32_t index, double& outBalance) const;

    // Into an empty cumulation, the per-date sums and counts of a silent load
    // summed elsewhere, in date order: as that load's AddAmount calls leave them.
    void TakeSilentSums(uint32_t count, const TresorCumulItem* items);

    void SetStartBalance(double balance) { fStart = balance; }
    double GetStartBalance() const { return fStart; }

    // Extremes (raw host bytes), their flag, then the items; the start
    // balance and the period are not stored.
    void Read(CPStream& stream, const CPDataFormat* format) override;
    void Write(CPStream& stream, const CPDataFormat* format) override;

private:
    void ResetFields();
    void Widen(double value, double& lo, double& hi) const;
    // Within the period's days, whatever the hour.
    bool InPeriod(CPDate date) const;
    // The position of the first item dated on or after date; found when equal.
    bool Search(CPDate date, uint32_t& outIndex, bool& outFound) const;
    // One more movement of amount on the item at index, updated where it lies.
    void CountIn(uint32_t index, double amount);

    double fStart = 0.0;
    double fMin = 0.0;
    double fMax = 0.0;
    bool fExtremesValid = true;
    CPDate fPeriodStart = 0;
    CPDate fPeriodEnd = 0;
    double fPeriodMin = 0.0;
    double fPeriodMax = 0.0;
    bool fPeriodValid = false;
    // The item the last addition went to: a load in date order finds its
    // next date there or just after it (checked, so never stale).
    uint32_t fLastIndex = 0;
};

// The three cumulations (bank, real, final) of a silent load into empty ones,
// kept as one list of dates until handed over: an operation's date is searched
// once rather than once a cumulation, and each cumulation receives the dates,
// counts and sums its own AddAmount calls would have left.
class TresorLoad {
public:
    bool IsEmpty() const { return fDays.empty(); }
    // The amount on the cumulations takes selects.
    void Add(CPDate date, const bool (&takes)[3], double amount);
    // Into the three cumulations, empty all of them; then empty again.
    void MoveInto(TresorCumul (&cumuls)[3]);
    void Clear();

private:
    struct Day {
        CPDate date;
        uint32_t count[3];
        double sum[3];
    };
    size_t Find(CPDate date, bool& found) const;
    // The storage of the days last handed over, for the next load: each
    // account opened would otherwise take it from memory never touched.
    static std::vector<Day>& Spare();

    std::vector<Day> fDays;
    // The day the last addition went to (as TresorCumul's fLastIndex).
    size_t fLast = 0;
};
