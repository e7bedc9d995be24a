// The detail filters of one account: its sums, totals and balances, months
// and ranges of months, stored selections and filters, payment modes,
// automatic operations, destinations, cheque books, statements, modules, the
// operation list as shown, the treasury at a date, securities and allocations.
#pragma once

#include "account/QLMCompteModule.h"
#include "analyses/QLMAddOnDetailFilter_T.h"
#include "analyses/QLMBalanceDetailFilter_T.h"
#include "analyses/QLMBilanRecordDetailFilter_T.h"
#include "analyses/QLMDetailFilter.h"
#include "analyses/QLMDetailFilterAddOns.h"
#include "analyses/QLMMonthsDetailFilter_T.h"
#include "records/Categorie.h"
#include "records/MontantSet.h"

// 'CMOD' (kQLMCompteModuleMessage): a module's messages to its views and detail lists.
enum : int32_t { kModuleCleared = 1, kModuleReloaded = 2, kModuleOperationAdded = 5 };

// Base of the account's detail filters. It holds the account, loads rows from it, and answers one
// accept test per kind of row: the whole operation, its Tva row, a sub-operation, and the
// sub-operation's Tva row. Subclasses narrow a detail by overriding some of these tests or by
// adding a criterion through a template.
class QLMCompteDetailFilter : public QLMDetailFilter {
public:
    // The flags, states, sign and basis convert to one another silently, so arguments in the wrong
    // order still compile. Check the order for each class, as several derived constructors place
    // basis elsewhere. The default for application is evaluated at each call that leaves it out.
    QLMCompteDetailFilter(QLMCompte& compte, bool splitTva, bool splitSousOps, int16_t states, uint8_t sign,
                          uint8_t basis, CPBroadcaster* application = QLMDetailApplication());

    // An override that calls ClosesOn must return at once when it gives true, without touching a
    // member, since the object may already be deleted.
    void ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t subCode, void* data) override;
    void GetTitle(StringPtr out) override;
    void Load() override { LoadCompte(fCompte); }
    // Subclasses that override this test alone, such as the record filters, keep the three tests
    // below as inherited.
    bool AcceptsOperation(QLMCompte& compte, uint32_t id, const Operation& op) override;
    bool AcceptsOperationTva(QLMCompte& compte, uint32_t id, const Operation& op) override;
    // Gets the parent operation along with the sub-operation, so a test may judge the part by
    // either one; the list filter needs this for its sign test.
    bool AcceptsSousOperation(QLMCompte& compte, uint32_t id, const Operation& op, uint32_t sousOpId,
                              const SousOperation& sousOp) override;
    bool AcceptsSousOperationTva(QLMCompte& compte, uint32_t id, const Operation& op, uint32_t sousOpId,
                                 const SousOperation& sousOp) override;

    // Const for the filter only: a caller holding a const filter still gets an account it can
    // change.
    QLMCompte& GetCompte() const { return fCompte; }

protected:
    // 'CONT' 7 for this account; true when the detail was closed (and this
    // filter may be gone).
    bool ClosesOn(OSType code, int32_t subCode, void* data);
    // The account, when it is the broadcaster.
    QLMCompte* SourceCompte(CPBroadcaster* broadcaster) const
    {
        // Compares addresses, then returns the typed account already held, so the broadcaster
        // needs no cast. A null or foreign broadcaster gives null.
        return broadcaster == &fCompte ? &fCompte : nullptr;
    }

    // Bound at construction and not owned, so the account has to outlive the filter's use of it.
    QLMCompte& fCompte;
};

// Sums (kind 2), totals with their carried-forward and unrealised-gain rows
// (kind 3) and balances (kind 4) of an account.
class QLMRudavaRumDetailFilter : public QLMCompteDetailFilter {
public:
    // Has no basis parameter although the base constructor requires one, so the value is settled
    // here and not by the caller. Totals, balances and the treasury are built on this class.
    QLMRudavaRumDetailFilter(QLMCompte& compte, bool splitTva, bool splitSousOps, int16_t states, uint8_t sign,
                             CPBroadcaster* application = QLMDetailApplication());
};

// Built on the sums class through the template, so a total starts from the same account and accept
// tests as a sum.
class QLMCompteTotalDetailFilter : public QLMTotalDetailFilter_T<QLMRudavaRumDetailFilter, true> {
public:
    QLMCompteTotalDetailFilter(QLMCompte& compte, bool splitTva, bool splitSousOps, int16_t states, uint8_t sign,
                               CPBroadcaster* application = QLMDetailApplication());
};

// Declares no override but the description, so a change to the total's loading or tests reaches
// the balance too.
class QLMRudavaRoldeDetailFilter : public QLMCompteTotalDetailFilter {
public:
    QLMRudavaRoldeDetailFilter(QLMCompte& compte, bool splitTva, bool splitSousOps, int16_t states, uint8_t sign,
                               CPBroadcaster* application = QLMDetailApplication());
    void GetDescription(StringPtr out) override;
};

// The operations attributed to a month (kind 5), or to a range of months
// (kind 6), by the year of the month nearest to their date; sub-operations
// by their own month.
class QLMComptePeriodDetailFilter : public QLMMonthsDetailFilter_T<QLMCompteDetailFilter> {
protected:
    // Protected, so a period filter is built through the one-month or the range class. It needs
    // both ends as month and year pairs, so the one-month class has to fill two pairs from the
    // single month it receives. There is no default for application here; the subclasses pass
    // theirs on.
    QLMComptePeriodDetailFilter(QLMCompte& compte, bool splitTva, bool splitSousOps, int16_t states, uint8_t sign,
                                uint8_t basis, int16_t firstMonth, int16_t firstYear, int16_t lastMonth,
                                int16_t lastYear, CPBroadcaster* application);
};

class QLMCompteMonthDetailFilter : public QLMComptePeriodDetailFilter {
public:
    // Here basis comes before the month, while the balance table's class takes it after the year.
    QLMCompteMonthDetailFilter(QLMCompte& compte, bool splitTva, bool splitSousOps, int16_t states, uint8_t sign,
                               uint8_t basis, int16_t month, int16_t year,
                               CPBroadcaster* application = QLMDetailApplication());
    void GetDescription(StringPtr out) override;
};

class QLMCompteMonthsDetailFilter : public QLMComptePeriodDetailFilter {
public:
    // Each end is a month followed by its year: 11, 2023, 2, 2024 stands for November 2023 to
    // February 2024.
    QLMCompteMonthsDetailFilter(QLMCompte& compte, bool splitTva, bool splitSousOps, int16_t states, uint8_t sign,
                                uint8_t basis, int16_t firstMonth, int16_t firstYear, int16_t lastMonth,
                                int16_t lastYear, CPBroadcaster* application = QLMDetailApplication());
    void GetDescription(StringPtr out) override;
};

// A stored selection of the account (kind 12), alone or by month(s).
class QLMRudavaRelectionDetailFilter : public QLMAddOnDetailFilter_T<QLMSelectionFilterAddOn, QLMCompteDetailFilter> {
public:
    // The caller gives neither a basis nor a flag for splitting sub-operations, though the base
    // constructor asks for both, so this class supplies them. The add-on carries the criterion and
    // the base class the scope: the three selection classes share one criterion and differ by
    // period.
    QLMRudavaRelectionDetailFilter(QLMCompte& compte, bool splitTva, int16_t states, uint8_t sign, Handle selection,
                                   const CPDataFormat& format, ConstStringPtr name,
                                   CPBroadcaster* application = QLMDetailApplication());
};

// The same add-on over the one-month base, so the stored selection and the month both restrict the
// rows.
class QLMRudavaRelectionMonthDetailFilter
    : public QLMAddOnDetailFilter_T<QLMSelectionFilterAddOn, QLMCompteMonthDetailFilter> {
public:
    QLMRudavaRelectionMonthDetailFilter(QLMCompte& compte, bool splitTva, int16_t states, uint8_t sign,
                                        Handle selection, const CPDataFormat& format, ConstStringPtr name,
                                        int16_t month, int16_t year,
                                        CPBroadcaster* application = QLMDetailApplication());
};

class QLMRudavaRelectionMonthsDetailFilter
    : public QLMAddOnDetailFilter_T<QLMSelectionFilterAddOn, QLMCompteMonthsDetailFilter> {
public:
    // The period follows the name as four int16_t values; a swapped month and year would compile
    // and ask for another period.
    QLMRudavaRelectionMonthsDetailFilter(QLMCompte& compte, bool splitTva, int16_t states, uint8_t sign,
                                         Handle selection, const CPDataFormat& format, ConstStringPtr name,
                                         int16_t firstMonth, int16_t firstYear, int16_t lastMonth, int16_t lastYear,
                                         CPBroadcaster* application = QLMDetailApplication());
};

// The operations of one record of the account, by one field of theirs; the
// description is the record's name.
class QLMCompteRecordDetailFilter : public QLMCompteDetailFilter {
public:
    // The field is passed as a descriptor, so one test can serve several kinds of record: the
    // operation's value in that field is matched with id. The caller is offered no split flags,
    // states or sign.
    QLMCompteRecordDetailFilter(QLMCompte& compte, CPResourceSet* set, ResID id, CPField<int16_t> field,
                                CPBroadcaster* application = QLMDetailApplication());
    void GetDescription(StringPtr out) override;
    // The cheque book filter overrides this again, because a cheque belongs to its book by prefix
    // and number.
    bool AcceptsOperation(QLMCompte& compte, uint32_t id, const Operation& op) override;

protected:
    // Set and id together designate the record that gives the description. Subclasses can reach
    // them, whereas fField stays private to this class's own test.
    CPResourceSet* fSet;
    ResID fId;

private:
    CPField<int16_t> fField;
};

// Adds no test of its own: its constructor has just to give the base a set, an id and the
// operation field to match.
class QLMCompteModeDetailFilter : public QLMCompteRecordDetailFilter {
public:
    QLMCompteModeDetailFilter(QLMCompte& compte, ResID mode, CPBroadcaster* application = QLMDetailApplication());
};

class QLMCompteAutomatiqueDetailFilter : public QLMCompteRecordDetailFilter {
public:
    // Takes the id alone, so the set and the field cannot be mismatched by a caller.
    QLMCompteAutomatiqueDetailFilter(QLMCompte& compte, ResID automatique,
                                     CPBroadcaster* application = QLMDetailApplication());
};

// Same pattern as the payment mode. Another kind of record needs no more than a constructor, as
// long as one int16_t field of the operation holds the record's id.
class QLMCompteDestinationDetailFilter : public QLMCompteRecordDetailFilter {
public:
    QLMCompteDestinationDetailFilter(QLMCompte& compte, ResID destination,
                                     CPBroadcaster* application = QLMDetailApplication());
};

// The cheques of a cheque book: its prefix, then a number from first for number cheques.
class QLMCompteChequierDetailFilter : public QLMCompteRecordDetailFilter {
public:
    // A book with first 101 and number 25 covers 101 to 125: the last cheque is first + number -
    // 1, and first + number already lies outside.
    QLMCompteChequierDetailFilter(QLMCompte& compte, ResID chequier,
                                  CPBroadcaster* application = QLMDetailApplication());
    bool AcceptsOperation(QLMCompte& compte, uint32_t id, const Operation& op) override;

private:
    // Held by value, so the test can run on each operation without reading the set again.
    Chequier fChequier;
};

// The cleared, real operations of a statement, spelt exactly.
class QLMCompteReleveDetailFilter : public QLMCompteDetailFilter {
public:
    // The second parameter is an int32_t where the protected constructor has a uint8_t sign. In a
    // call with four arguments a uint8_t selects the protected one, which outside code cannot use.
    QLMCompteReleveDetailFilter(QLMCompte& compte, int32_t ignored, ConstStringPtr releve,
                                CPBroadcaster* application = QLMDetailApplication());
    void GetDescription(StringPtr out) override;
    bool AcceptsOperation(QLMCompte& compte, uint32_t id, const Operation& op) override;

protected:
    // Lets the dated subclass choose a sign, which the public constructor does not offer.
    QLMCompteReleveDetailFilter(QLMCompte& compte, uint8_t sign, ConstStringPtr releve, CPBroadcaster* application);
    // Shared with the dated subclass, so that both can agree on what belongs to a statement.
    bool IsOfReleve(const Operation& op) const;

    CPPString fReleve;
};

// ... cleared between two dates (time included), of one payment mode or any.
class QLMCompteReleveDateDetailFilter : public QLMCompteReleveDetailFilter {
public:
    // sign takes second place, before the statement. The dates and the mode narrow the statement's
    // operations further; they do not replace the statement test.
    QLMCompteReleveDateDetailFilter(QLMCompte& compte, uint8_t sign, ConstStringPtr releve, CPDate first,
                                    CPDate last, ResID mode, CPBroadcaster* application = QLMDetailApplication());
    void GetDescription(StringPtr out) override;
    bool AcceptsOperation(QLMCompte& compte, uint32_t id, const Operation& op) override;

private:
    CPDate fFirst, fLast;
    // One field serves both cases, so one ResID value has to stand for any mode and cannot be the
    // id of a real one.
    ResID fMode;
};

// The rows follow a module's 'CMOD' messages instead of the account's.
class QLMCompteModuleDetailFilter : public QLMCompteDetailFilter {
public:
    // The module is taken by reference and has no default, so a caller must name the one whose
    // rows are followed.
    QLMCompteModuleDetailFilter(QLMCompte& compte, CPBroadcaster& module, bool splitTva, bool splitSousOps,
                                int16_t states, uint8_t sign, uint8_t basis,
                                CPBroadcaster* application = QLMDetailApplication());
    // The values 1, 2 and 5 have their module meaning under 'CMOD' only. Other codes such as
    // 'CONT' number their messages separately, so code has to be tested before subCode.
    void ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t subCode, void* data) override;

protected:
    // Not owned, and known only as a broadcaster: it can identify the sender of a message but
    // gives no access to the module's rows.
    CPBroadcaster& fModule;
};

// The operations the list shows, in its order (kind 9); the sign is tested
// on the whole operation's amount.
class QLMCompteListDetailFilter : public QLMCompteModuleDetailFilter {
public:
    // There is no account parameter; the base needs one, so it has to come from the list. The
    // int32_t stands where other classes have the flag for splitting sub-operations, and a bool
    // given there converts silently.
    QLMCompteListDetailFilter(QLMShownOperations& list, CPBroadcaster& module, bool splitTva, int32_t ignored,
                              int16_t states, uint8_t sign, uint8_t basis,
                              CPBroadcaster* application = QLMDetailApplication());
    // Going through the list keeps its order and its choice of operations; loading from the
    // account would lose both.
    void Load() override { LoadFromList(fList); }
    // The four tests are overridden together so that an operation and its parts get the same sign
    // verdict. An operation of -100 split into -120 and +20 is judged at -100, so its +20 part is
    // not dropped from a detail of negative amounts.
    bool AcceptsOperation(QLMCompte& compte, uint32_t id, const Operation& op) override;
    bool AcceptsOperationTva(QLMCompte& compte, uint32_t id, const Operation& op) override;
    bool AcceptsSousOperation(QLMCompte& compte, uint32_t id, const Operation& op, uint32_t sousOpId,
                              const SousOperation& sousOp) override;
    bool AcceptsSousOperationTva(QLMCompte& compte, uint32_t id, const Operation& op, uint32_t sousOpId,
                                 const SousOperation& sousOp) override;

private:
    // Receives no sub-operation, so its answer cannot differ between the parts of one operation;
    // tva tells the two Tva tests from the other two.
    bool AcceptsWhole(QLMCompte& compte, const Operation& op, bool tva);
    // Read at each Load and not owned, so the list has to stay alive as long as the filter may
    // load.
    QLMShownOperations& fList;
};

// The balance table's months (kind 10, sub-operations on rows of their own).
class QLMCompteBilanMonthDetailFilter : public QLMCompteMonthDetailFilter {
public:
    // basis comes after the year here but before the month in the base class. Forwarding the
    // arguments in the order received would compile and give a wrong month.
    QLMCompteBilanMonthDetailFilter(QLMCompte& compte, bool splitTva, int16_t states, uint8_t sign, int16_t month,
                                    int16_t year, uint8_t basis, CPBroadcaster* application = QLMDetailApplication());
};

class QLMCompteBilanMonthsDetailFilter : public QLMCompteMonthsDetailFilter {
public:
    // Same order as the one-month class: the period first, then basis, so it also has to be
    // reordered for the base.
    QLMCompteBilanMonthsDetailFilter(QLMCompte& compte, bool splitTva, int16_t states, uint8_t sign,
                                     int16_t firstMonth, int16_t firstYear, int16_t lastMonth, int16_t lastYear,
                                     uint8_t basis, CPBroadcaster* application = QLMDetailApplication());
};

// Takes its constructors from the template. The last template argument is the type of the key,
// here a category's id.
class QLMCompteBilanCatMonthDetailFilter
    : public QLMBilanRecordMonthDetailFilter_T<QLMCompteCategorieFilterAddOn, QLMCompteBilanMonthDetailFilter,
                                              QLMCompte, ResID> {
public:
    using QLMBilanRecordMonthDetailFilter_T::QLMBilanRecordMonthDetailFilter_T;
};

// The range counterpart: add-on and key type stay the same and only the period base changes.
class QLMCompteBilanCatMonthsDetailFilter
    : public QLMBilanRecordMonthsDetailFilter_T<QLMCompteCategorieFilterAddOn, QLMCompteBilanMonthsDetailFilter,
                                               QLMCompte, ResID> {
public:
    using QLMBilanRecordMonthsDetailFilter_T::QLMBilanRecordMonthsDetailFilter_T;
};

// Keyed by a uint8_t category type instead of an id, so one filter covers the categories of that
// type. An id passed here by mistake would be cut to 8 bits: 300 would become 44.
class QLMCompteBilanCatsMonthDetailFilter
    : public QLMBilanRecordMonthDetailFilter_T<QLMCompteTypeOfCategorieFilterAddOn, QLMCompteBilanMonthDetailFilter,
                                              QLMCompte, uint8_t> {
public:
    using QLMBilanRecordMonthDetailFilter_T::QLMBilanRecordMonthDetailFilter_T;
};

// Combines the type key with the range base; a change to the template's constructors reaches it
// through the using line.
class QLMCompteBilanCatsMonthsDetailFilter
    : public QLMBilanRecordMonthsDetailFilter_T<QLMCompteTypeOfCategorieFilterAddOn, QLMCompteBilanMonthsDetailFilter,
                                               QLMCompte, uint8_t> {
public:
    using QLMBilanRecordMonthsDetailFilter_T::QLMBilanRecordMonthsDetailFilter_T;
};

// A stored filter of the account (kind 11), alone or by month(s).
class QLMCompteFiltresFiltreDetailFilter
    : public QLMAddOnDetailFilter_T<QLMCompteFiltreFilterAddOn, QLMCompteDetailFilter> {
public:
    // The stored filter is given by its id, with basis after it. Splitting of sub-operations is
    // not left to the caller.
    QLMCompteFiltresFiltreDetailFilter(QLMCompte& compte, bool splitTva, int16_t states, uint8_t sign, ResID filter,
                                       uint8_t basis, CPBroadcaster* application = QLMDetailApplication());
};

class QLMCompteFiltresFiltreMonthDetailFilter
    : public QLMAddOnDetailFilter_T<QLMCompteFiltreFilterAddOn, QLMCompteMonthDetailFilter> {
public:
    // QLMCompteFiltres::NewFiltreDetail builds this for a single month, with splitTva true and
    // basis 0.
    QLMCompteFiltresFiltreMonthDetailFilter(QLMCompte& compte, bool splitTva, int16_t states, uint8_t sign,
                                            ResID filter, int16_t month, int16_t year, uint8_t basis,
                                            CPBroadcaster* application = QLMDetailApplication());
};

class QLMCompteFiltresFiltreMonthsDetailFilter
    : public QLMAddOnDetailFilter_T<QLMCompteFiltreFilterAddOn, QLMCompteMonthsDetailFilter> {
public:
    // The same method builds this for a range. The trailing 0 in its call is basis, and
    // application keeps its default.
    QLMCompteFiltresFiltreMonthsDetailFilter(QLMCompte& compte, bool splitTva, int16_t states, uint8_t sign,
                                             ResID filter, int16_t firstMonth, int16_t firstYear, int16_t lastMonth,
                                             int16_t lastYear, uint8_t basis,
                                             CPBroadcaster* application = QLMDetailApplication());
};

// The treasury up to a day (with the carried-forward rows) or of one day or
// a range of days (kind 7).
class QLMCompteTresorDetailFilter : public QLMTresorDetailFilter_T<QLMRudavaRumDetailFilter, true> {
public:
    // singleDay chooses how date is read: false takes the rows up to that day, true those of the
    // day itself.
    QLMCompteTresorDetailFilter(QLMCompte& compte, bool splitTva, bool splitSousOps, int16_t states, uint8_t sign,
                                CPDate date, bool singleDay, CPBroadcaster* application = QLMDetailApplication());
    // Told apart from the constructor above by the seventh argument, a CPDate instead of a bool,
    // so give that argument its exact type.
    QLMCompteTresorDetailFilter(QLMCompte& compte, bool splitTva, bool splitSousOps, int16_t states, uint8_t sign,
                                CPDate first, CPDate last, CPBroadcaster* application = QLMDetailApplication());
};

// The securities operations of the account, of one security or all (kind 8).
class QLMCompteTitresDetailFilter : public QLMCompteDetailFilter {
public:
    // The int32_t again stands in the place of the flag for splitting sub-operations. The
    // security's id comes last, after sign.
    QLMCompteTitresDetailFilter(QLMCompte& compte, bool splitTva, int32_t ignored, int16_t states, uint8_t sign,
                                ResID titre, CPBroadcaster* application = QLMDetailApplication());
    void GetDescription(StringPtr out) override;
    bool AcceptsOperation(QLMCompte& compte, uint32_t id, const Operation& op) override;
    // The two Tva tests are not overridden, so Tva rows are judged by the inherited ones.
    bool AcceptsSousOperation(QLMCompte& compte, uint32_t id, const Operation& op, uint32_t sousOpId,
                              const SousOperation& sousOp) override;
    // Replaces the usual sign test for this detail, so a change to the inherited test does not
    // reach securities.
    bool AcceptsSign(double amount) override;
    // Zero passes as well, so a securities operation with an amount of 0.00 is not refused by this
    // test.
    bool IsNonZero(double) override { return true; }

private:
    // Looks at the operation alone; a sub-operation can be matched to a security here only through
    // its parent.
    bool IsOfTitre(const Operation& op) const;
    // Covers both one security and all of them, so one value has to be reserved for all.
    ResID fTitre;
};

// The allocation filters: one allocation (kind 15, sorted on column 2),
// every allocation by month(s), one allocation by month(s) (kind 10).
class QLMCompteAffectationDetailFilter
    : public QLMAddOnDetailFilter_T<QLMCompteAffectationFilterAddOn, QLMCompteDetailFilter> {
public:
    // Splitting of sub-operations is a caller's choice here, unlike in the stored filter classes.
    // The allocation's id follows basis.
    QLMCompteAffectationDetailFilter(QLMCompte& compte, bool splitTva, bool splitSousOps, int16_t states,
                                     uint8_t sign, uint8_t basis, ResID affectation,
                                     CPBroadcaster* application = QLMDetailApplication());
};

// One category of the account (kind 16, sorted on column 2).
class QLMCompteCategorieDetailFilter
    : public QLMAddOnDetailFilter_T<QLMCompteCategorieFilterAddOn, QLMCompteDetailFilter> {
public:
    // Built by QLMCompteCategoriesListe::MakeFilter with Tva not split and sub-operations split.
    QLMCompteCategorieDetailFilter(QLMCompte& compte, bool splitTva, bool splitSousOps, int16_t states, uint8_t sign,
                                   uint8_t basis, ResID categorie,
                                   CPBroadcaster* application = QLMDetailApplication());
};

class QLMCompteAffectationsMonthDetailFilter
    : public QLMAddOnDetailFilter_T<QLMCompteAffectationFilterAddOn, QLMCompteMonthDetailFilter> {
public:
    // Asks for no allocation id, because it covers them together; the constructor has to tell the
    // add-on so.
    QLMCompteAffectationsMonthDetailFilter(QLMCompte& compte, bool splitTva, bool splitSousOps, int16_t states,
                                           uint8_t sign, uint8_t basis, int16_t month, int16_t year,
                                           CPBroadcaster* application = QLMDetailApplication());
};

class QLMCompteAffectationsMonthsDetailFilter
    : public QLMAddOnDetailFilter_T<QLMCompteAffectationFilterAddOn, QLMCompteMonthsDetailFilter> {
public:
    // Range form of the class above, with the same add-on and again no id.
    QLMCompteAffectationsMonthsDetailFilter(QLMCompte& compte, bool splitTva, bool splitSousOps, int16_t states,
                                            uint8_t sign, uint8_t basis, int16_t firstMonth, int16_t firstYear,
                                            int16_t lastMonth, int16_t lastYear,
                                            CPBroadcaster* application = QLMDetailApplication());
};

class QLMCompteAffectationsAffectationMonthDetailFilter
    : public QLMAddOnDetailFilter_T<QLMCompteAffectationFilterAddOn, QLMCompteMonthDetailFilter> {
public:
    // The id comes between basis and the month. ResID and the month may convert silently, so keep
    // this order when changing a call from the class without an id.
    QLMCompteAffectationsAffectationMonthDetailFilter(QLMCompte& compte, bool splitTva, bool splitSousOps,
                                                      int16_t states, uint8_t sign, uint8_t basis, ResID affectation,
                                                      int16_t month, int16_t year,
                                                      CPBroadcaster* application = QLMDetailApplication());
};

class QLMCompteAffectationsAffectationMonthsDetailFilter
    : public QLMAddOnDetailFilter_T<QLMCompteAffectationFilterAddOn, QLMCompteMonthsDetailFilter> {
public:
    // Differs from the one-month form by its base and its second month and year pair.
    QLMCompteAffectationsAffectationMonthsDetailFilter(QLMCompte& compte, bool splitTva, bool splitSousOps,
                                                       int16_t states, uint8_t sign, uint8_t basis,
                                                       ResID affectation, int16_t firstMonth, int16_t firstYear,
                                                       int16_t lastMonth, int16_t lastYear,
                                                       CPBroadcaster* application = QLMDetailApplication());
};
