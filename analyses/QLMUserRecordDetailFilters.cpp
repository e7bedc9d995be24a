/*
 * Builds the group's detail filters by joining a criterion add-on to a group filter for any date,
 * one month or a range of months. In each constructor the tuple feeds the add-on, and the
 * remaining arguments feed the group filter. While operations are filtered, the allocation add-on
 * compares an account's record with the group's by name, through that account's own set. The last
 * functions make the window titles from the group's file name.
 */
#include "analyses/QLMUserRecordDetailFilters.h"

#include "account/QLMCompte.h"
#include "analyses/QLMDetailFilterAddOns.h"
#include "core/CPStringLists.h"
#include "group/QLMUserPreferences.h"
#include "storage/CPResourceSet.h"

#include <string>

namespace {
// Choose which accounts a filter covers, in the argument that follows the group. The outstanding
// filters take this value from their caller instead.
constexpr uint8_t kEveryCompte = 1, kComptesPro = 12, kComptesAffectations = 23;
// The kind identifies the sort of detail. All the allocation filters share 37, whether for one
// allocation or any, and whatever their dates.
constexpr int16_t kKindEncours = 32, kKindAffectations = 37, kKindCategorie = 38, kKindFamille = 44;
constexpr int16_t kColumnDate = 2, kColumnCategorie = 8;
constexpr int16_t kEncoursTitles = 627;
} // namespace

// ---------------------------------------------------------------------------
// One record, one allocation

QLMUserRecordFilterAddOn::QLMUserRecordFilterAddOn(CPResourceSet* set, Fields fields, bool withoutRecord)
    : QLMRecordFilterAddOn(set, fields.op, fields.sousOp, withoutRecord), fAccountSet(fields.accountSet)
{
}

// The type of the last argument picks the constructor: a bool means any record, a ResID means that
// one. Keep ids typed as ResID so that the right one is chosen.
QLMUserRecordFilterAddOn::QLMUserRecordFilterAddOn(CPResourceSet* set, Fields fields, ResID id)
    : QLMRecordFilterAddOn(set, fields.op, fields.sousOp, id), fAccountSet(fields.accountSet)
{
}

// The record id comes from a line of the account, so it is looked up in that account's set,
// reached through the member pointer. Comparing the ids directly would fail: the group's record 4
// may be number 9 in the account.
bool QLMUserRecordFilterAddOn::IsRecord(QLMCompte& compte, ResID record) const
{
    return QLMIsRecordNamed((compte.*fAccountSet)(), record, GetRecordId(), GetName());
}

namespace {
// The getter and both fields must concern the same sort of record; otherwise a line's id would be
// looked up in the wrong set.
const QLMUserRecordFilterAddOn::Fields kAffectationFields{&QLMCompte::GetAffectationsSet, Operation::affectation,
                                                          SousOperation::affectation};
} // namespace

QLMUserAffectationFilterAddOn::QLMUserAffectationFilterAddOn(QLMUserPreferences& group, bool withoutAffectation)
    : QLMUserRecordFilterAddOn(group.GetAffectationsSet(), kAffectationFields, withoutAffectation)
{
}

QLMUserAffectationFilterAddOn::QLMUserAffectationFilterAddOn(QLMUserPreferences& group, ResID affectation)
    : QLMUserRecordFilterAddOn(group.GetAffectationsSet(), kAffectationFields, affectation)
{
}

// The tuple holds references to the constructor's parameters, so the base must use it during
// construction and not keep it. The ResID in it selects the add-on for one allocation.
QLMUserAffectationDetailFilter::QLMUserAffectationDetailFilter(QLMUserPreferences& group, bool splitTva,
                                                               int16_t states, uint8_t sign, uint8_t basis,
                                                               ResID affectation, CPBroadcaster* application)
    : QLMAddOnDetailFilter_T(std::forward_as_tuple(group, affectation), kKindAffectations, group, kComptesAffectations,
                             splitTva, true, states, sign, basis, application)
{
}

// The bool in the tuple selects the add-on for any allocation, where false leaves out the lines
// without one.
QLMUserAffectationsMonthDetailFilter::QLMUserAffectationsMonthDetailFilter(
    QLMUserPreferences& group, bool splitTva, int16_t states, uint8_t sign, uint8_t basis, bool withoutAffectation,
    int16_t month, int16_t year, CPBroadcaster* application)
    : QLMAddOnDetailFilter_T(std::forward_as_tuple(group, withoutAffectation), kKindAffectations, group,
                             kComptesAffectations, splitTva, true, states, sign, month, year, basis, application)
{
}

// Same criterion as for one month. The range goes first month, first year, last month, last year;
// all four are integers of one type, so the compiler would not notice a swap.
QLMUserAffectationsMonthsDetailFilter::QLMUserAffectationsMonthsDetailFilter(
    QLMUserPreferences& group, bool splitTva, int16_t states, uint8_t sign, uint8_t basis, bool withoutAffectation,
    int16_t firstMonth, int16_t firstYear, int16_t lastMonth, int16_t lastYear, CPBroadcaster* application)
    : QLMAddOnDetailFilter_T(std::forward_as_tuple(group, withoutAffectation), kKindAffectations, group,
                             kComptesAffectations, splitTva, true, states, sign, firstMonth, firstYear, lastMonth,
                             lastYear, basis, application)
{
}

// Here the tuple carries an id and not a bool, which limits the month to a single allocation.
QLMUserAffectationsAffectationMonthDetailFilter::QLMUserAffectationsAffectationMonthDetailFilter(
    QLMUserPreferences& group, bool splitTva, int16_t states, uint8_t sign, uint8_t basis, ResID affectation,
    int16_t month, int16_t year, CPBroadcaster* application)
    : QLMAddOnDetailFilter_T(std::forward_as_tuple(group, affectation), kKindAffectations, group, kComptesAffectations,
                             splitTva, true, states, sign, month, year, basis, application)
{
}

// Joins the single allocation criterion to the range of months, with the bounds in the same order
// as above.
QLMUserAffectationsAffectationMonthsDetailFilter::QLMUserAffectationsAffectationMonthsDetailFilter(
    QLMUserPreferences& group, bool splitTva, int16_t states, uint8_t sign, uint8_t basis, ResID affectation,
    int16_t firstMonth, int16_t firstYear, int16_t lastMonth, int16_t lastYear, CPBroadcaster* application)
    : QLMAddOnDetailFilter_T(std::forward_as_tuple(group, affectation), kKindAffectations, group, kComptesAffectations,
                             splitTva, true, states, sign, firstMonth, firstYear, lastMonth, lastYear, basis,
                             application)
{
}

// ---------------------------------------------------------------------------
// Categories

QLMUserCategorieDetailFilter::QLMUserCategorieDetailFilter(QLMUserPreferences& group, ResID categorie,
                                                           CPBroadcaster* application)
    : QLMAddOnDetailFilter_T(std::forward_as_tuple(group, categorie), kKindCategorie, group, kComptesPro, false, true,
                             kDetailAllStates, kDetailBothSides, kDetailTTC, application)
{
    // Set in the body because the filter base must be constructed first. The caller chooses only
    // the category: states, sides and amounts are fixed to all states, both sides and kDetailTTC.
    SetSortColumn(kColumnDate);
}

// Unlike the category filter, leaves the states, sign and basis to the caller and sets no sort
// column here.
QLMUserFamilleDetailFilter::QLMUserFamilleDetailFilter(QLMUserPreferences& group, bool splitTva, int16_t states,
                                                       uint8_t sign, uint8_t basis, ResID famille,
                                                       CPBroadcaster* application)
    : QLMAddOnDetailFilter_T(std::forward_as_tuple(group, famille), kKindFamille, group, kEveryCompte, splitTva, true,
                             states, sign, basis, application)
{
}

// Limited to kDetailStatePrevu, on both sides. The type is used twice: the add-on selects the
// categories with it, and fType keeps it for the title.
QLMUserEncoursDetailFilter::QLMUserEncoursDetailFilter(QLMUserPreferences& group, uint8_t type, uint8_t moduleKind,
                                                       CPBroadcaster* application)
    : QLMAddOnDetailFilter_T(std::forward_as_tuple(group, type), kKindEncours, group, moduleKind, false, true,
                             kDetailStatePrevu, kDetailBothSides, kDetailTTC, application),
      fType(type)
{
    SetExtraColumn(kColumnCategorie);
    SetSortColumn(kColumnDate);
}

StringPtr QLMUserDetailGroupName(QLMUserPreferences& group, StringPtr out)
{
    group.GetFileName(out);
    std::string base(CPPStringView(out));
    // Cuts at the last dot only, and not when that dot comes first: "Budget.old.dat" gives
    // "Budget.old", while ".dat" and "Budget" stay whole. The name was copied into base
    // beforehand, so out can be overwritten.
    if (const size_t dot = base.rfind('.'); dot != std::string::npos && dot > 0)
        base.resize(dot);
    return CPSetPString(out, base);
}

void QLMUserEncoursDetailFilter::GetLongDescription(StringPtr out)
{
    Str255 name, text;
    QLMUserDetailGroupName(*fGroup, name);
    // Type 2 (receipts) takes string 3, type 1 (expenses) string 5, and any other value string 7,
    // which serves savings.
    CPGetIndString(kEncoursTitles, int16_t(fType == 2 ? 3 : fType == 1 ? 5 : 7), text);
    // Puts the group's name in place of parameter 1 of the title. The work is done in a local
    // buffer and copied at the end, so out must have room for the whole title.
    CPReplaceParam(text, '1', name);
    CPCopyPString(text, out);
}
