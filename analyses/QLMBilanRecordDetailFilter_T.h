// The balance table's months by one category or one type of category, of an
// account and of the group alike: AddOn the criterion, Filter the table's
// month or months filter, Source the account or the group, Record the
// category's id or the type.
#pragma once

#include "analyses/QLMAddOnDetailFilter_T.h"

template <class AddOn, class Filter, class Source, class Record>
class QLMBilanRecordMonthDetailFilter_T : public QLMAddOnDetailFilter_T<AddOn, Filter> {
public:
    QLMBilanRecordMonthDetailFilter_T(Source& source, bool splitTva, int16_t states, uint8_t sign, Record record,
                                      int16_t month, int16_t year, uint8_t basis,
                                      CPBroadcaster* application = QLMDetailApplication())
        : QLMAddOnDetailFilter_T<AddOn, Filter>(std::forward_as_tuple(source, record), 0, source, splitTva, states,
                                                sign, month, year, basis, application)
    {
    }
};

// The months first, then the record.
template <class AddOn, class Filter, class Source, class Record>
class QLMBilanRecordMonthsDetailFilter_T : public QLMAddOnDetailFilter_T<AddOn, Filter> {
public:
    QLMBilanRecordMonthsDetailFilter_T(Source& source, bool splitTva, int16_t states, uint8_t sign,
                                       int16_t firstMonth, int16_t firstYear, int16_t lastMonth, int16_t lastYear,
                                       Record record, uint8_t basis,
                                       CPBroadcaster* application = QLMDetailApplication())
        : QLMAddOnDetailFilter_T<AddOn, Filter>(std::forward_as_tuple(source, record), 0, source, splitTva, states,
                                                sign, firstMonth, firstYear, lastMonth, lastYear, basis, application)
    {
    }
};
