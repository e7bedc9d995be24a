// The group's detail filters of one record of its lists: one category, one
// family, the outstanding (planned) operations of one kind of categories,
// and one allocation, each a criterion add-on over a group module filter.
#pragma once

#include "analyses/QLMDetailFilterAddOns.h"
#include "analyses/QLMUserDetailFilter.h"
#include "core/CPPString.h"

// The group's name in the detail windows' titles: its file's, without the extension (256 bytes).
StringPtr QLMUserDetailGroupName(QLMUserPreferences& group, StringPtr out);

// One record of a group's set in the accounts, matched by name (case and
// accents ignored: each account numbers its own), or any record; id 0 takes
// the lines without one.
class QLMUserRecordFilterAddOn : public QLMRecordFilterAddOn {
public:
    // The account's own set of the records and the lines' fields holding them.
    using AccountSet = CPResourceSet* (QLMCompte::*)();
    struct Fields {
        AccountSet accountSet;
        CPField<int16_t> op, sousOp;
    };

protected:
    // Any record; with withoutRecord every line.
    QLMUserRecordFilterAddOn(CPResourceSet* set, Fields fields, bool withoutRecord);
    QLMUserRecordFilterAddOn(CPResourceSet* set, Fields fields, ResID id);

    bool IsRecord(QLMCompte& compte, ResID record) const override;

private:
    AccountSet fAccountSet;
};

// One group allocation in the accounts, or any allocation.
class QLMUserAffectationFilterAddOn : public QLMUserRecordFilterAddOn {
public:
    // Any allocation; with withoutAffectation every operation.
    QLMUserAffectationFilterAddOn(QLMUserPreferences& group, bool withoutAffectation);
    QLMUserAffectationFilterAddOn(QLMUserPreferences& group, ResID affectation);
};

// Kind 37: one allocation in the accounts of the analyses, any date.
class QLMUserAffectationDetailFilter
    : public QLMAddOnDetailFilter_T<QLMUserAffectationFilterAddOn, QLMUserModuleDetailFilter> {
public:
    QLMUserAffectationDetailFilter(QLMUserPreferences& group, bool splitTva, int16_t states, uint8_t sign,
                                   uint8_t basis, ResID affectation,
                                   CPBroadcaster* application = QLMDetailApplication());
};

// Kind 37 by month: the operations with an allocation (every operation with
// withoutAffectation) in one month or a range of months.
class QLMUserAffectationsMonthDetailFilter
    : public QLMAddOnDetailFilter_T<QLMUserAffectationFilterAddOn, QLMUserMonthDetailFilter> {
public:
    QLMUserAffectationsMonthDetailFilter(QLMUserPreferences& group, bool splitTva, int16_t states, uint8_t sign,
                                         uint8_t basis, bool withoutAffectation, int16_t month, int16_t year,
                                         CPBroadcaster* application = QLMDetailApplication());
};

class QLMUserAffectationsMonthsDetailFilter
    : public QLMAddOnDetailFilter_T<QLMUserAffectationFilterAddOn, QLMUserMonthsDetailFilter> {
public:
    QLMUserAffectationsMonthsDetailFilter(QLMUserPreferences& group, bool splitTva, int16_t states, uint8_t sign,
                                          uint8_t basis, bool withoutAffectation, int16_t firstMonth,
                                          int16_t firstYear, int16_t lastMonth, int16_t lastYear,
                                          CPBroadcaster* application = QLMDetailApplication());
};

// One allocation in one month or a range of months.
class QLMUserAffectationsAffectationMonthDetailFilter
    : public QLMAddOnDetailFilter_T<QLMUserAffectationFilterAddOn, QLMUserMonthDetailFilter> {
public:
    QLMUserAffectationsAffectationMonthDetailFilter(QLMUserPreferences& group, bool splitTva, int16_t states,
                                                    uint8_t sign, uint8_t basis, ResID affectation, int16_t month,
                                                    int16_t year, CPBroadcaster* application = QLMDetailApplication());
};

class QLMUserAffectationsAffectationMonthsDetailFilter
    : public QLMAddOnDetailFilter_T<QLMUserAffectationFilterAddOn, QLMUserMonthsDetailFilter> {
public:
    QLMUserAffectationsAffectationMonthsDetailFilter(QLMUserPreferences& group, bool splitTva, int16_t states,
                                                     uint8_t sign, uint8_t basis, ResID affectation,
                                                     int16_t firstMonth, int16_t firstYear, int16_t lastMonth,
                                                     int16_t lastYear,
                                                     CPBroadcaster* application = QLMDetailApplication());
};

// Kind 38: one group category in the accounts of the business edition, sorted by date.
class QLMUserCategorieDetailFilter
    : public QLMAddOnDetailFilter_T<QLMUserCategorieFilterAddOn, QLMUserModuleDetailFilter> {
public:
    QLMUserCategorieDetailFilter(QLMUserPreferences& group, ResID categorie,
                                 CPBroadcaster* application = QLMDetailApplication());
};

// Kind 44: the categories of one family, in every account.
class QLMUserFamilleDetailFilter : public QLMAddOnDetailFilter_T<QLMUserFamilleAddOn, QLMUserModuleDetailFilter> {
public:
    QLMUserFamilleDetailFilter(QLMUserPreferences& group, bool splitTva, int16_t states, uint8_t sign, uint8_t basis,
                               ResID famille, CPBroadcaster* application = QLMDetailApplication());
};

// Kind 32: the planned operations of the categories of one kind (1 expenses,
// 2 receipts, 3 savings), whatever their date, with their category column.
class QLMUserEncoursDetailFilter
    : public QLMAddOnDetailFilter_T<QLMUserTypeOfCategorieFilterAddOn, QLMUserModuleDetailFilter> {
public:
    // "<group> (Encours des recettes)" and the like.
    void GetLongDescription(StringPtr out) override;

protected:
    QLMUserEncoursDetailFilter(QLMUserPreferences& group, uint8_t type, uint8_t moduleKind,
                               CPBroadcaster* application);

private:
    uint8_t fType;
};

class QLMUserEncoursRecettesDetailFilter : public QLMUserEncoursDetailFilter {
public:
    QLMUserEncoursRecettesDetailFilter(QLMUserPreferences& group, uint8_t moduleKind,
                                       CPBroadcaster* application = QLMDetailApplication())
        : QLMUserEncoursDetailFilter(group, 2, moduleKind, application)
    {
    }
};

class QLMUserEncoursDepensesDetailFilter : public QLMUserEncoursDetailFilter {
public:
    QLMUserEncoursDepensesDetailFilter(QLMUserPreferences& group, uint8_t moduleKind,
                                       CPBroadcaster* application = QLMDetailApplication())
        : QLMUserEncoursDetailFilter(group, 1, moduleKind, application)
    {
    }
};

class QLMUserEncoursEpargneDetailFilter : public QLMUserEncoursDetailFilter {
public:
    QLMUserEncoursEpargneDetailFilter(QLMUserPreferences& group, uint8_t moduleKind,
                                      CPBroadcaster* application = QLMDetailApplication())
        : QLMUserEncoursDetailFilter(group, 3, moduleKind, application)
    {
    }
};
