/*
 * Maps the payment-terms pop-up's entries to stored codes and back, and works out due dates, from
 * one table. Entries count from 1, while codes are independent of their order.
 */
#include "business/invoicing/QLMPaymentTerms.h"

#include "core/CPDate.h"
#include "records/CPRecordDates.h"

uint8_t QLMPaymentTermsCode(int32_t entry)
{
    const std::span<const QLMPaymentTerm> terms = QLMPaymentTerms();
    // Entry 3 reads terms[2]; 0, a negative number or one past the end reads terms[0], so the
    // table must never be empty.
    return terms[entry >= 1 && size_t(entry) <= terms.size() ? size_t(entry - 1) : 0].code;
}

int32_t QLMPaymentTermsEntry(uint8_t code)
{
    const std::span<const QLMPaymentTerm> terms = QLMPaymentTerms();
    for (size_t i = 0; i < terms.size(); ++i)
        if (terms[i].code == code)
            return int32_t(i + 1);
    return 1;
}

CPDate QLMPaymentTermsDueDate(uint8_t code, CPDate base, CPDate current)
{
    const std::span<const QLMPaymentTerm> terms = QLMPaymentTerms();
    const QLMPaymentTerm* term = nullptr;
    for (const QLMPaymentTerm& t : terms)
        if (t.code == code)
            term = &t;
    if (!term)
        return base;
    switch (term->rule) {
    // A current date of 0 means none was entered, and the base date is used.
    case QLMDueDateRule::kKept: return current != 0 && current >= base ? current : base;
    case QLMDueDateRule::kBase: return base;
    case QLMDueDateRule::kMonths: return CPDateAdd(base, term->count, kTimeUnitMonths);
    case QLMDueDateRule::kMonthEnd:
        // The month reached's last day: walking days to the next 1st would step
        // back into the month before when it already is a 1st.
        return CPGetLastDayOfMonth(CPDateAdd(base, term->count, kTimeUnitMonths));
    case QLMDueDateRule::kTenth: {
        CPDate date = CPDateAdd(base, term->count, kTimeUnitMonths);
        // Walks forward to the next 10th, possibly into the following month: 15 January plus one
        // month is 15 February, giving 10 March, while 5 January gives 10 February. A date already
        // on the 10th stays.
        while (CPGetDay(date) != 10)
            date = CPDateAdd(date, 1, kTimeUnitDays);
        return date;
    }
    case QLMDueDateRule::kDays: return CPDateAdd(base, term->count, kTimeUnitDays);
    }
    return base;
}
