/*
 * Ties the generic record add-on and the group's detail filters to deals. Each filter constructor
 * passes two sets of arguments to its template base: a tuple for the add-on, which picks the lines
 * by deal, and the rest for the joined filter, which covers accounts, dates, states, sign and VAT.
 * The filters differ only in whether the tuple holds one deal or a yes/no choice, and in how many
 * month and year values follow.
 */
#include "business/analysis/QLMUserAffaireDetailFilter.h"

#include "account/QLMCompte.h"
#include "group/QLMUserPreferences.h"
#include "records/OperationRecords.h"

namespace {

// The group's accounts the deals module walks.
constexpr uint8_t kAffairesModuleKind = 17;
// "Affaires".
constexpr int16_t kAffairesFilterKind = 36;
// An operation counts its own part; its sub-operations are listed on their own.
constexpr bool kSplitSousOps = true;
// Tells the add-on where a deal is found: the set comes through a member pointer, so it can be
// asked of whichever account is being examined, and operations and sub-operations each have their
// own deal field.
const QLMUserRecordFilterAddOn::Fields kAffaireFields{&QLMCompte::GetAffairesSet, Operation::affaire,
                                                      SousOperation::affaire};

} // namespace

QLMUserAffaireFilterAddOn::QLMUserAffaireFilterAddOn(QLMUserPreferences& group, bool acceptNoAffaire)
    : QLMUserRecordFilterAddOn(group.GetAffairesSet(), kAffaireFields, acceptNoAffaire)
{
}

// The type of the second argument selects the constructor, so it must stay a ResID here: a ResID
// of 0 asks for the lines without a deal, while a bool false asks for every line that has one.
QLMUserAffaireFilterAddOn::QLMUserAffaireFilterAddOn(QLMUserPreferences& group, ResID affaire)
    : QLMUserRecordFilterAddOn(group.GetAffairesSet(), kAffaireFields, affaire)
{
}

// ---------------------------------------------------------------------------

QLMUserAffaireDetailFilter::QLMUserAffaireDetailFilter(QLMUserPreferences& group, bool splitTva, int16_t states,
                                                       uint8_t sign, uint8_t vatLabel, ResID affaire,
                                                       CPBroadcaster* application)
    : QLMAddOnDetailFilter_T(std::forward_as_tuple(group, affaire), kAffairesFilterKind, group, kAffairesModuleKind,
                             splitTva, kSplitSousOps, states, sign, vatLabel, application)
{
}

// The month and year go between sign and vatLabel in the base call, though vatLabel comes earlier
// in this parameter list. These are all integers that convert implicitly, so the compiler may not
// report a swap.
QLMUserAffairesMonthDetailFilter::QLMUserAffairesMonthDetailFilter(QLMUserPreferences& group, bool splitTva,
                                                                   int16_t states, uint8_t sign, uint8_t vatLabel,
                                                                   bool acceptNoAffaire, int16_t month, int16_t year,
                                                                   CPBroadcaster* application)
    : QLMAddOnDetailFilter_T(std::forward_as_tuple(group, acceptNoAffaire), kAffairesFilterKind, group,
                             kAffairesModuleKind, splitTva, kSplitSousOps, states, sign, month, year, vatLabel,
                             application)
{
}

// The range is passed as first month, first year, last month, last year: November 2023 to February
// 2024 is 11, 2023, 2, 2024.
QLMUserAffairesMonthsDetailFilter::QLMUserAffairesMonthsDetailFilter(QLMUserPreferences& group, bool splitTva,
                                                                     int16_t states, uint8_t sign, uint8_t vatLabel,
                                                                     bool acceptNoAffaire, int16_t firstMonth,
                                                                     int16_t firstYear, int16_t lastMonth,
                                                                     int16_t lastYear, CPBroadcaster* application)
    : QLMAddOnDetailFilter_T(std::forward_as_tuple(group, acceptNoAffaire), kAffairesFilterKind, group,
                             kAffairesModuleKind, splitTva, kSplitSousOps, states, sign, firstMonth, firstYear,
                             lastMonth, lastYear, vatLabel, application)
{
}

// The tuple holds references to the parameters, which are valid only while this constructor runs.
QLMUserAffairesAffaireMonthDetailFilter::QLMUserAffairesAffaireMonthDetailFilter(
    QLMUserPreferences& group, bool splitTva, int16_t states, uint8_t sign, uint8_t vatLabel, ResID affaire,
    int16_t month, int16_t year, CPBroadcaster* application)
    : QLMAddOnDetailFilter_T(std::forward_as_tuple(group, affaire), kAffairesFilterKind, group, kAffairesModuleKind,
                             splitTva, kSplitSousOps, states, sign, month, year, vatLabel, application)
{
}

QLMUserAffairesAffaireMonthsDetailFilter::QLMUserAffairesAffaireMonthsDetailFilter(
    QLMUserPreferences& group, bool splitTva, int16_t states, uint8_t sign, uint8_t vatLabel, ResID affaire,
    int16_t firstMonth, int16_t firstYear, int16_t lastMonth, int16_t lastYear, CPBroadcaster* application)
    : QLMAddOnDetailFilter_T(std::forward_as_tuple(group, affaire), kAffairesFilterKind, group, kAffairesModuleKind,
                             splitTva, kSplitSousOps, states, sign, firstMonth, firstYear, lastMonth, lastYear,
                             vatLabel, application)
{
}

// The filter is created with new and handed to the caller, with nothing here keeping a pointer to
// it. A deal of 0 gives the lines without a deal.
QLMDetailFilter* QLMNewUserAffaireDetail(QLMUserPreferences& group, ResID affaire)
{
    constexpr int16_t kAllStates = 7;
    constexpr uint8_t kBothSigns = 2, kWithVat = 2;
    auto* filter = new QLMUserAffaireDetailFilter(group, false, kAllStates, kBothSigns, kWithVat, affaire);
    // The running balance is not a constructor argument, so it is switched on before the filter is
    // returned.
    filter->SetShowsSolde(true);
    return filter;
}
