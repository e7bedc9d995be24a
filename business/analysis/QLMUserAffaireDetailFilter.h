// The operations of the group's deals: an add-on that keeps either the lines
// of one deal or every line that has a deal, joined to the group's filter of
// the deals module's accounts over every date, one month or a range of
// months. Each account numbers its deals on its own, so a deal is matched by
// its name (case and accents ignored), never by its id; the add-on follows
// the group's renaming of its deal.
#pragma once

#include "analyses/QLMUserDetailFilter.h"
#include "analyses/QLMUserRecordDetailFilters.h"

class QLMUserAffaireFilterAddOn : public QLMUserRecordFilterAddOn {
public:
    // Every deal, and the lines without one when acceptNoAffaire is set.
    QLMUserAffaireFilterAddOn(QLMUserPreferences& group, bool acceptNoAffaire);
    // One deal of the group's set; 0: the lines without a deal.
    QLMUserAffaireFilterAddOn(QLMUserPreferences& group, ResID affaire);

    std::string_view GetAffaireName() const { return GetRecordName(); }
};

// One deal over every date.
class QLMUserAffaireDetailFilter : public QLMAddOnDetailFilter_T<QLMUserAffaireFilterAddOn, QLMUserModuleDetailFilter> {
public:
    QLMUserAffaireDetailFilter(QLMUserPreferences& group, bool splitTva, int16_t states, uint8_t sign,
                               uint8_t vatLabel, ResID affaire, CPBroadcaster* application = QLMDetailApplication());
};

// Every deal in one month, or from a first to a last month.
class QLMUserAffairesMonthDetailFilter
    : public QLMAddOnDetailFilter_T<QLMUserAffaireFilterAddOn, QLMUserMonthDetailFilter> {
public:
    QLMUserAffairesMonthDetailFilter(QLMUserPreferences& group, bool splitTva, int16_t states, uint8_t sign,
                                     uint8_t vatLabel, bool acceptNoAffaire, int16_t month, int16_t year,
                                     CPBroadcaster* application = QLMDetailApplication());
};

class QLMUserAffairesMonthsDetailFilter
    : public QLMAddOnDetailFilter_T<QLMUserAffaireFilterAddOn, QLMUserMonthsDetailFilter> {
public:
    QLMUserAffairesMonthsDetailFilter(QLMUserPreferences& group, bool splitTva, int16_t states, uint8_t sign,
                                      uint8_t vatLabel, bool acceptNoAffaire, int16_t firstMonth, int16_t firstYear,
                                      int16_t lastMonth, int16_t lastYear,
                                      CPBroadcaster* application = QLMDetailApplication());
};

// One deal in one month, or from a first to a last month.
class QLMUserAffairesAffaireMonthDetailFilter
    : public QLMAddOnDetailFilter_T<QLMUserAffaireFilterAddOn, QLMUserMonthDetailFilter> {
public:
    QLMUserAffairesAffaireMonthDetailFilter(QLMUserPreferences& group, bool splitTva, int16_t states, uint8_t sign,
                                            uint8_t vatLabel, ResID affaire, int16_t month, int16_t year,
                                            CPBroadcaster* application = QLMDetailApplication());
};

class QLMUserAffairesAffaireMonthsDetailFilter
    : public QLMAddOnDetailFilter_T<QLMUserAffaireFilterAddOn, QLMUserMonthsDetailFilter> {
public:
    QLMUserAffairesAffaireMonthsDetailFilter(QLMUserPreferences& group, bool splitTva, int16_t states, uint8_t sign,
                                             uint8_t vatLabel, ResID affaire, int16_t firstMonth, int16_t firstYear,
                                             int16_t lastMonth, int16_t lastYear,
                                             CPBroadcaster* application = QLMDetailApplication());
};

// A deal's operations in every state, both signs and with VAT, with the
// running balance: what opening a line of the deals list shows.
QLMDetailFilter* QLMNewUserAffaireDetail(QLMUserPreferences& group, ResID affaire);
