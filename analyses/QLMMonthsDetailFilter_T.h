// A range of months over a detail filter of an account or of the group: the
// operations attributed to a month of the range by the year of the month
// nearest to their date, sub-operations by their own month.
#pragma once

#include "analyses/QLMDetailFilter.h"
#include "records/CPRecordDates.h"

#include <utility>

// True when (first year, first month) <= (year of mois near date, mois) <= (last ...).
inline bool QLMMonthInRange(int16_t mois, CPDate date, int16_t firstMonth, int16_t firstYear, int16_t lastMonth,
                            int16_t lastYear)
{
    const int32_t at = int32_t(YearOfNearestMonth(mois, date)) * 12 + mois;
    return int32_t(firstYear) * 12 + firstMonth <= at && at <= int32_t(lastYear) * 12 + lastMonth;
}

template <class Base>
class QLMMonthsDetailFilter_T : public Base {
public:
    bool AcceptsOperation(QLMCompte& compte, uint32_t id, const Operation& op) override
    {
        return InPeriod(op.Get(Operation::mois), op.Get(Operation::date)) && Base::AcceptsOperation(compte, id, op);
    }
    bool AcceptsOperationTva(QLMCompte& compte, uint32_t id, const Operation& op) override
    {
        return InPeriod(op.Get(Operation::mois), op.Get(Operation::date)) &&
               Base::AcceptsOperationTva(compte, id, op);
    }
    bool AcceptsSousOperation(QLMCompte& compte, uint32_t id, const Operation& op, uint32_t sousOpId,
                              const SousOperation& sousOp) override
    {
        return InPeriod(sousOp.Get(SousOperation::mois), op.Get(Operation::date)) &&
               Base::AcceptsSousOperation(compte, id, op, sousOpId, sousOp);
    }
    bool AcceptsSousOperationTva(QLMCompte& compte, uint32_t id, const Operation& op, uint32_t sousOpId,
                                 const SousOperation& sousOp) override
    {
        return InPeriod(sousOp.Get(SousOperation::mois), op.Get(Operation::date)) &&
               Base::AcceptsSousOperationTva(compte, id, op, sousOpId, sousOp);
    }

protected:
    // The months first, then the base filter's own arguments.
    template <class... Args>
    QLMMonthsDetailFilter_T(int16_t firstMonth, int16_t firstYear, int16_t lastMonth, int16_t lastYear,
                            Args&&... args)
        : Base(std::forward<Args>(args)...), fFirstMonth(firstMonth), fFirstYear(firstYear), fLastMonth(lastMonth),
          fLastYear(lastYear)
    {
    }
    bool InPeriod(int16_t mois, CPDate date) const
    {
        return QLMMonthInRange(mois, date, fFirstMonth, fFirstYear, fLastMonth, fLastYear);
    }

    int16_t fFirstMonth, fFirstYear, fLastMonth, fLastYear;
};
