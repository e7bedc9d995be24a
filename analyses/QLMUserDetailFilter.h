// The group's detail filters: the operations of every open account of a
// module kind, converted into the group's main currency before they are
// tested and shown, for sums, totals, balances, months, group categories,
// stored filters and selections, budget items, the global detail and search,
// and the treasury.
#pragma once

#include "analyses/QLMBilanRecordDetailFilter_T.h"
#include "analyses/QLMCompteDetailFilter.h"
#include "analyses/QLMMonthsDetailFilter_T.h"
#include "group/QLMUserFilterAddOns.h"

class QLMUserPreferences;

// Common base of the group's filters: it keeps the group and the registrations with it, and leaves
// the choice of accounts and the conversion to QLMUserModuleDetailFilter.
class QLMUserDetailFilter : public QLMDetailFilter {
public:
    // The group must be alive when this is called, since the filter registers with it at once.
    // Leaving out the application uses the one from QLMDetailApplication(); passing null uses
    // none.
    QLMUserDetailFilter(QLMUserPreferences& group, bool splitTva, bool splitSousOps, int16_t states, uint8_t sign,
                        uint8_t basis, CPBroadcaster* application = QLMDetailApplication());

    // Returns the group followed at the moment of the call, which can be another than the one
    // given to the constructor.
    QLMUserPreferences& GetGroup() const { return *fGroup; }

protected:
    // Changes fGroup and registers with the new group in one step; setting fGroup by hand would
    // leave the filter deaf to that group.
    void FollowGroup(QLMUserPreferences& group);

    // A pointer and not a reference, because it moves to another group when one is opened. It is
    // set in the constructor and not owned.
    QLMUserPreferences* fGroup;
};

// Chooses accounts by module kind and converts their amounts. Derived filters narrow the
// operations further by month, category, selection or budget item and inherit the conversion, so
// they must not convert again.
class QLMUserModuleDetailFilter : public QLMUserDetailFilter {
public:
    // The module kind decides which accounts are read; it is separate from the kind number given
    // to SetKind, which is 17 until a derived class changes it.
    QLMUserModuleDetailFilter(QLMUserPreferences& group, uint8_t moduleKind, bool splitTva, bool splitSousOps,
                              int16_t states, uint8_t sign, uint8_t basis,
                              CPBroadcaster* application = QLMDetailApplication());

    void ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t subCode, void* data) override;
    void GetTitle(StringPtr out) override;
    void Load() override;
    // Also sets the current currency and adds the filter as a listener, so it can serve an account
    // that opens while the detail is shown.
    void LoadCompte(QLMCompte& compte) override;
    void LoadFromList(QLMShownOperations& list) override;
    // The detail's amounts are in the main currency, yet this answers with the account's own.
    DeviseCode GetCompteDevise(QLMCompte& compte) override;
    // The four tests share one extra condition, IsModuleCompte, so an override in a derived class
    // should call these versions and not those of QLMDetailFilter.
    bool AcceptsOperation(QLMCompte& compte, uint32_t id, const Operation& op) override;
    bool AcceptsOperationTva(QLMCompte& compte, uint32_t id, const Operation& op) override;
    bool AcceptsSousOperation(QLMCompte& compte, uint32_t id, const Operation& op, uint32_t sousOpId,
                              const SousOperation& sousOp) override;
    bool AcceptsSousOperationTva(QLMCompte& compte, uint32_t id, const Operation& op, uint32_t sousOpId,
                                 const SousOperation& sousOp) override;
    // The six hooks expect operations in the account's currency, with that currency already
    // current. An override that calls them must pass the operation as received, or its amounts are
    // converted twice.
    void OperationAdded(QLMCompte& compte, uint32_t id, const Operation& op, bool quiet) override;
    // The old and the new state must belong to the same account, as one currency serves both.
    void OperationChanged(QLMCompte& compte, uint32_t id, const Operation& oldOp, const Operation& newOp) override;
    void OperationDeleted(QLMCompte& compte, uint32_t id, const Operation& op) override;
    void SousOperationAdded(QLMCompte& compte, uint32_t id, const Operation& op, uint32_t sousOpId,
                            const SousOperation& sousOp, bool quiet) override;
    void SousOperationChanged(QLMCompte& compte, uint32_t id, const Operation& op, uint32_t sousOpId,
                              const SousOperation& oldSousOp, const SousOperation& newSousOp) override;
    void SousOperationDeleted(QLMCompte& compte, uint32_t id, const Operation& op, uint32_t sousOpId,
                              const SousOperation& sousOp) override;
    // Called for a closing account of the module, after its balance rows are forgotten. An
    // override has to stop listening to the account itself or call this version.
    virtual void OnCompteClosed(QLMCompte& compte);
    // Virtual, so a derived filter can choose its accounts by another rule; the tests, the
    // messages and SourceCompte all go through it. Load does not: it lists accounts by fModuleKind
    // directly.
    virtual bool IsModuleCompte(QLMCompte& compte);

protected:
    // The broadcaster, when it is one of the module's accounts.
    QLMCompte* SourceCompte(CPBroadcaster* broadcaster);
    // Has to come before Convert and Converted whenever the account changes; LoadCompte,
    // LoadFromList, BalancesOf and the account messages call it.
    void SetCurrentDevise(QLMCompte& compte);
    // Relies on the current currency and not on an argument, so a call made for the wrong account
    // gives a plausible but different amount, with no error.
    double Convert(double amount) const;
    MontantSet Convert(const MontantSet& amounts) const;
    // Works on a copy, as the account's own data must stay in its currency.
    Operation Converted(const Operation& op) const;
    SousOperation Converted(const SousOperation& sousOp) const;
    // Converted into the group's main currency.
    MontantSet BalancesOf(QLMCompte& compte, bool gains) override;

    // Given once by the constructor. Here it takes the values 1, 3, 5, 6 and 8 from the classes
    // below, or the caller's own choice.
    uint8_t fModuleKind;
    // Currency of the account last prepared by SetCurrentDevise, not of the detail.
    DeviseCode fDevise;
    // Id of fDevise in the group: 0 without a currency, while 1 lets Convert return the amount
    // unchanged. It is kept so that the lookup is done once for an account and not for each
    // amount.
    ResID fDeviseId = 0;

private:
    // The account being read and whether it is the module's, asked once for all its operations.
    QLMCompte* fReading = nullptr;
    // Has a meaning only while fReading is set.
    bool fReadingIsModule = false;
    // Nested so that it can reach the two private fields above; it sets them for the length of one
    // reading.
    class Reading;
};

// Months of the group (kinds 26 and 22), by the year of the month nearest the date.
class QLMUserMonthsDetailFilter : public QLMMonthsDetailFilter_T<QLMUserModuleDetailFilter> {
public:
    // The range is given as month and year pairs and goes to the months template, while the other
    // arguments go on to the module filter.
    QLMUserMonthsDetailFilter(QLMUserPreferences& group, uint8_t moduleKind, bool splitTva, bool splitSousOps,
                              int16_t states, uint8_t sign, int16_t firstMonth, int16_t firstYear, int16_t lastMonth,
                              int16_t lastYear, uint8_t basis, CPBroadcaster* application = QLMDetailApplication());
    // Appends the range to the description inherited by the module filter.
    void GetDescription(StringPtr out) override;
};

// A range of one month, so it inherits the month test and changes only the kind number and the
// description.
class QLMUserMonthDetailFilter : public QLMUserMonthsDetailFilter {
public:
    QLMUserMonthDetailFilter(QLMUserPreferences& group, uint8_t moduleKind, bool splitTva, bool splitSousOps,
                             int16_t states, uint8_t sign, int16_t month, int16_t year, uint8_t basis,
                             CPBroadcaster* application = QLMDetailApplication());
    // Names one month, where the inherited version would name a range with equal ends.
    void GetDescription(StringPtr out) override;
};

// Sums (18), totals with their balance rows (19) and balances (20) of the group's balances module.
class QLMUserSumDetailFilter : public QLMUserModuleDetailFilter {
public:
    // Takes no module kind, basis or sub-operation flag, as the three are fixed for the balances.
    QLMUserSumDetailFilter(QLMUserPreferences& group, bool splitTva, int16_t states, uint8_t sign,
                           CPBroadcaster* application = QLMDetailApplication());
};

// Built on the sum filter, so it reads the same accounts and operations; the template brings what
// a total has besides.
class QLMUserTotalDetailFilter : public QLMTotalDetailFilter_T<QLMUserSumDetailFilter, false> {
public:
    QLMUserTotalDetailFilter(QLMUserPreferences& group, bool splitTva, int16_t states, uint8_t sign,
                             CPBroadcaster* application = QLMDetailApplication());
};

// Selects exactly as the total does; only the kind number and the description differ.
class QLMUserSoldeDetailFilter : public QLMUserTotalDetailFilter {
public:
    QLMUserSoldeDetailFilter(QLMUserPreferences& group, bool splitTva, int16_t states, uint8_t sign,
                             CPBroadcaster* application = QLMDetailApplication());
    // Replaces the inherited text with the balance's name for the filter's states.
    void GetDescription(StringPtr out) override;
};

// The group's treasury up to a day (with the carried-forward rows) or of one
// day or a range of days (kind 7).
class QLMUserTresorDetailFilter : public QLMTresorDetailFilter_T<QLMUserSumDetailFilter, false> {
public:
    // With singleDay the range runs from date to date; without it, from 0 to date. For day 500
    // that is 500 to 500, or 0 to 500.
    QLMUserTresorDetailFilter(QLMUserPreferences& group, bool splitTva, int32_t ignored, int16_t states, uint8_t sign,
                              CPDate date, bool singleDay, CPBroadcaster* application = QLMDetailApplication());
    // For two chosen days. A bool in the last place but one selects the constructor above, a date
    // this one, so the argument types need care at the call.
    QLMUserTresorDetailFilter(QLMUserPreferences& group, bool splitTva, int32_t ignored, int16_t states, uint8_t sign,
                              CPDate first, CPDate last, CPBroadcaster* application = QLMDetailApplication());
};

// The group balance table's months (module kind 5), by group category or type of category.
class QLMUserBilanMonthDetailFilter : public QLMUserMonthDetailFilter {
public:
    // Sub-operations are split without asking the caller, and the kind number stays at the 26 of
    // the month filter.
    QLMUserBilanMonthDetailFilter(QLMUserPreferences& group, bool splitTva, int16_t states, uint8_t sign,
                                  int16_t month, int16_t year, uint8_t basis,
                                  CPBroadcaster* application = QLMDetailApplication());
};

// Derives from the months filter and not from the single month above, so it sets its kind number
// itself.
class QLMUserBilanMonthsDetailFilter : public QLMUserMonthsDetailFilter {
public:
    QLMUserBilanMonthsDetailFilter(QLMUserPreferences& group, bool splitTva, int16_t states, uint8_t sign,
                                   int16_t firstMonth, int16_t firstYear, int16_t lastMonth, int16_t lastYear,
                                   uint8_t basis, CPBroadcaster* application = QLMDetailApplication());
};

// Declares no constructor of its own: the using line takes over those of the template, whose last
// parameter here makes the record a ResID.
class QLMUserBilanCatMonthDetailFilter
    : public QLMBilanRecordMonthDetailFilter_T<QLMUserCategorieFilterAddOn, QLMUserBilanMonthDetailFilter,
                                              QLMUserPreferences, ResID> {
public:
    using QLMBilanRecordMonthDetailFilter_T::QLMBilanRecordMonthDetailFilter_T;
};

// The add-on tests the group category and the base the months and the module, so each condition
// stays in its own class.
class QLMUserBilanCatMonthsDetailFilter
    : public QLMAddOnDetailFilter_T<QLMUserCategorieFilterAddOn, QLMUserBilanMonthsDetailFilter> {
public:
    QLMUserBilanCatMonthsDetailFilter(QLMUserPreferences& group, bool splitTva, int16_t states, uint8_t sign,
                                      ResID categorie, int16_t firstMonth, int16_t firstYear, int16_t lastMonth,
                                      int16_t lastYear, uint8_t basis,
                                      CPBroadcaster* application = QLMDetailApplication());
};

// Differs from the category version in its add-on and in the record, a uint8_t for the type where
// that one has a ResID.
class QLMUserBilanCatsMonthDetailFilter
    : public QLMBilanRecordMonthDetailFilter_T<QLMUserTypeOfCategorieFilterAddOn, QLMUserBilanMonthDetailFilter,
                                              QLMUserPreferences, uint8_t> {
public:
    using QLMBilanRecordMonthDetailFilter_T::QLMBilanRecordMonthDetailFilter_T;
};

// The range version for a type of category; it also takes its constructors from the template.
class QLMUserBilanCatsMonthsDetailFilter
    : public QLMBilanRecordMonthsDetailFilter_T<QLMUserTypeOfCategorieFilterAddOn, QLMUserBilanMonthsDetailFilter,
                                               QLMUserPreferences, uint8_t> {
public:
    using QLMBilanRecordMonthsDetailFilter_T::QLMBilanRecordMonthsDetailFilter_T;
};

// The filters module's months (kind 27, module kind 6), and one stored filter of the group by month(s).
class QLMUserFiltresMonthDetailFilter : public QLMUserMonthDetailFilter {
public:
    // The ignored argument keeps its place in the call but has no effect; splitSousOps is still
    // the caller's choice here.
    QLMUserFiltresMonthDetailFilter(QLMUserPreferences& group, int32_t ignored, bool splitTva, bool splitSousOps,
                                    int16_t states, uint8_t sign, int16_t month, int16_t year, uint8_t basis,
                                    CPBroadcaster* application = QLMDetailApplication());
};

class QLMUserFiltresMonthsDetailFilter : public QLMUserMonthsDetailFilter {
public:
    QLMUserFiltresMonthsDetailFilter(QLMUserPreferences& group, int32_t ignored, bool splitTva, bool splitSousOps,
                                     int16_t states, uint8_t sign, int16_t firstMonth, int16_t firstYear,
                                     int16_t lastMonth, int16_t lastYear, uint8_t basis,
                                     CPBroadcaster* application = QLMDetailApplication());
};

// Built on the plain month filter and not on QLMUserFiltresMonthDetailFilter, so module kind 6 and
// kind 27 are passed again by its constructor.
class QLMUserFiltresFiltreMonthDetailFilter
    : public QLMAddOnDetailFilter_T<QLMUserFiltresFilterAddOn, QLMUserMonthDetailFilter> {
public:
    QLMUserFiltresFiltreMonthDetailFilter(QLMUserPreferences& group, bool splitTva, int16_t states, uint8_t sign,
                                          ResID filter, int16_t month, int16_t year, uint8_t basis,
                                          CPBroadcaster* application = QLMDetailApplication());
};

class QLMUserFiltresFiltreMonthsDetailFilter
    : public QLMAddOnDetailFilter_T<QLMUserFiltresFilterAddOn, QLMUserMonthsDetailFilter> {
public:
    // No splitSousOps parameter, unlike the filters module's own months above.
    QLMUserFiltresFiltreMonthsDetailFilter(QLMUserPreferences& group, bool splitTva, int16_t states, uint8_t sign,
                                           ResID filter, int16_t firstMonth, int16_t firstYear, int16_t lastMonth,
                                           int16_t lastYear, uint8_t basis,
                                           CPBroadcaster* application = QLMDetailApplication());
};

// Budget items (kind 28): one budget item of every account, the budget
// module's months, and one budget item (0: any) by month(s).
class QLMUserPosteDetailFilter : public QLMAddOnDetailFilter_T<QLMUserPosteAddOn, QLMUserModuleDetailFilter> {
public:
    // Not limited to any month; the budget item is the last condition before the application,
    // after the basis.
    QLMUserPosteDetailFilter(QLMUserPreferences& group, bool splitTva, int16_t states, uint8_t sign, uint8_t basis,
                             ResID poste, CPBroadcaster* application = QLMDetailApplication());
};

// Shows the module's month without a budget item of its own; the classes with Poste in their name
// add that condition through an add-on.
class QLMUserBudgetMonthDetailFilter : public QLMUserMonthDetailFilter {
public:
    QLMUserBudgetMonthDetailFilter(QLMUserPreferences& group, int32_t ignored, bool splitTva, int16_t states,
                                   uint8_t sign, int16_t month, int16_t year, uint8_t basis,
                                   CPBroadcaster* application = QLMDetailApplication());
};

class QLMUserBudgetMonthsDetailFilter : public QLMUserMonthsDetailFilter {
public:
    QLMUserBudgetMonthsDetailFilter(QLMUserPreferences& group, int32_t ignored, bool splitTva, int16_t states,
                                    uint8_t sign, int16_t firstMonth, int16_t firstYear, int16_t lastMonth,
                                    int16_t lastYear, uint8_t basis,
                                    CPBroadcaster* application = QLMDetailApplication());
};

// Takes the module kind, the sub-operation split and kind 28 from its base, and adds only the
// budget item.
class QLMUserBudgetPosteMonthDetailFilter
    : public QLMAddOnDetailFilter_T<QLMUserPosteAddOn, QLMUserBudgetMonthDetailFilter> {
public:
    QLMUserBudgetPosteMonthDetailFilter(QLMUserPreferences& group, bool splitTva, int16_t states, uint8_t sign,
                                        ResID poste, int16_t month, int16_t year, uint8_t basis,
                                        CPBroadcaster* application = QLMDetailApplication());
};

class QLMUserBudgetPosteMonthsDetailFilter
    : public QLMAddOnDetailFilter_T<QLMUserPosteAddOn, QLMUserBudgetMonthsDetailFilter> {
public:
    QLMUserBudgetPosteMonthsDetailFilter(QLMUserPreferences& group, bool splitTva, int16_t states, uint8_t sign,
                                         ResID poste, int16_t firstMonth, int16_t firstYear, int16_t lastMonth,
                                         int16_t lastYear, uint8_t basis,
                                         CPBroadcaster* application = QLMDetailApplication());
};

// Saves callers from passing the 0 that means any budget item; everything else is inherited.
class QLMUserBudgetPostesMonthDetailFilter : public QLMUserBudgetPosteMonthDetailFilter {
public:
    QLMUserBudgetPostesMonthDetailFilter(QLMUserPreferences& group, bool splitTva, int16_t states, uint8_t sign,
                                         int16_t month, int16_t year, uint8_t basis,
                                         CPBroadcaster* application = QLMDetailApplication());
};

// The same for a range of months.
class QLMUserBudgetPostesMonthsDetailFilter : public QLMUserBudgetPosteMonthsDetailFilter {
public:
    QLMUserBudgetPostesMonthsDetailFilter(QLMUserPreferences& group, bool splitTva, int16_t states, uint8_t sign,
                                          int16_t firstMonth, int16_t firstYear, int16_t lastMonth, int16_t lastYear,
                                          uint8_t basis, CPBroadcaster* application = QLMDetailApplication());
};

// A group selection (kind 23), alone or by month(s); the global detail shows
// sub-operations on their own rows, the global search whole operations.
class QLMUserSelectionDetailFilter : public QLMAddOnDetailFilter_T<QLMSelectionFilterAddOn, QLMUserModuleDetailFilter> {
public:
    // The selection travels as a handle with the format that describes its data, so the two must
    // belong together.
    QLMUserSelectionDetailFilter(QLMUserPreferences& group, uint8_t moduleKind, bool splitTva, int16_t states,
                                 uint8_t sign, Handle selection, const CPDataFormat& format, ConstStringPtr name,
                                 CPBroadcaster* application = QLMDetailApplication());
};

// Both conditions must hold, the month from the base and the selection from the add-on. Like the
// selection alone, it takes no basis.
class QLMUserSelectionMonthDetailFilter
    : public QLMAddOnDetailFilter_T<QLMSelectionFilterAddOn, QLMUserMonthDetailFilter> {
public:
    QLMUserSelectionMonthDetailFilter(QLMUserPreferences& group, uint8_t moduleKind, bool splitTva, int16_t states,
                                      uint8_t sign, Handle selection, const CPDataFormat& format, ConstStringPtr name,
                                      int16_t month, int16_t year, CPBroadcaster* application = QLMDetailApplication());
};

class QLMUserSelectionMonthsDetailFilter
    : public QLMAddOnDetailFilter_T<QLMSelectionFilterAddOn, QLMUserMonthsDetailFilter> {
public:
    QLMUserSelectionMonthsDetailFilter(QLMUserPreferences& group, uint8_t moduleKind, bool splitTva, int16_t states,
                                       uint8_t sign, Handle selection, const CPDataFormat& format, ConstStringPtr name,
                                       int16_t firstMonth, int16_t firstYear, int16_t lastMonth, int16_t lastYear,
                                       CPBroadcaster* application = QLMDetailApplication());
};

// Passes all states, both sides and no tax split, so within the module's accounts the selection
// alone decides what is shown.
class QLMUserDetailDetailFilter : public QLMAddOnDetailFilter_T<QLMSelectionFilterAddOn, QLMUserModuleDetailFilter> {
public:
    // The flag stands before the application, so a caller that names an application has to give
    // the flag as well.
    QLMUserDetailDetailFilter(QLMUserPreferences& group, uint8_t moduleKind, Handle selection,
                              const CPDataFormat& format, ConstStringPtr name, bool splitSousOps = true,
                              CPBroadcaster* application = QLMDetailApplication());
};

// Differs from its base only in the fixed false for splitSousOps, which is why that parameter is
// absent here.
class QLMUserFindDetailFilter : public QLMUserDetailDetailFilter {
public:
    QLMUserFindDetailFilter(QLMUserPreferences& group, uint8_t moduleKind, Handle selection,
                            const CPDataFormat& format, ConstStringPtr name,
                            CPBroadcaster* application = QLMDetailApplication());
};
