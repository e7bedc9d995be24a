/*
 * Builds the filters that decide which operations of one account a detail window lists, and keeps
 * that window in step with the account. A constructor registers the filter as listener of the
 * account and, when one is given, of the application; messages then close the detail or update it.
 * The Accepts methods answer for an operation, its VAT line, a sub-operation and the VAT line of a
 * sub-operation, and derived filters add their test to the base one or replace it. Periods, stored
 * selections, stored filters and allocations are assembled from templates, with constructors here
 * that mostly arrange arguments.
 */
#include "analyses/QLMCompteDetailFilter.h"

#include "account/QLMCompte.h"
#include "account/QLMCompteMessages.h"
#include "core/CPMoney.h"
#include "core/CPStringLists.h"
#include "group/QLMUserPreferences.h"
#include "records/CPRecordDates.h"
#include "storage/CPResourceSet.h"

#include <cmath>
#include <string>

// Null as long as no user preferences exist. The filter constructor accepts that null and then
// listens to the account alone.
CPBroadcaster* QLMDetailApplication()
{
    return gUserPreferences ? gUserPreferences->GetServices().container : nullptr;
}

// ---------------------------------------------------------------------------
// One account

QLMCompteDetailFilter::QLMCompteDetailFilter(QLMCompte& compte, bool splitTva, bool splitSousOps, int16_t states,
                                             uint8_t sign, uint8_t basis, CPBroadcaster* application)
    : QLMDetailFilter(splitTva, splitSousOps, states, sign, basis), fCompte(compte)
{
    // The kind is a default that derived constructors overwrite, since base constructors run first
    // and the last call wins. A QLMRudavaRoldeDetailFilter passes through
    // QLMCompteTotalDetailFilter, which sets 3, and ends with 4. Setting the kind in a member
    // initialiser or earlier would be undone the same way.
    SetKind(1);
    compte.AddListener(this, true);
    if (application)
        application->AddListener(this, true);
}

// True means the message was the closing of this very account and has been used up, so a caller
// must return at once and not treat it as an update too. The account is recognised by address in
// data; the closing of another account gives false and leaves the detail open. The broadcaster is
// not looked at, so the message counts whoever relays it.
bool QLMCompteDetailFilter::ClosesOn(OSType code, int32_t subCode, void* data)
{
    if (code != kQLMContainerMessage || subCode != kContCompteClosing || data != &fCompte)
        return false;
    CloseDetail();
    return true;
}

// Closing is tested before anything else because its code differs from the account messages and
// may come from another broadcaster. Operation messages are applied only when they come from the
// filter's own account.
void QLMCompteDetailFilter::ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t subCode, void* data)
{
    if (ClosesOn(code, subCode, data))
        return;
    if (code == kQLMCompteMessage && broadcaster == &fCompte)
        ApplyCompteMessage(fCompte, subCode, data);
}

void QLMCompteDetailFilter::GetTitle(StringPtr out) { fCompte.GetName(out); }

// The account is compared by address first, so an operation with the same id in another account is
// refused before the state, sign and basis tests of the base class. The three methods that follow
// keep the same order.
bool QLMCompteDetailFilter::AcceptsOperation(QLMCompte& compte, uint32_t id, const Operation& op)
{
    return &compte == &fCompte && QLMDetailFilter::AcceptsOperation(compte, id, op);
}

bool QLMCompteDetailFilter::AcceptsOperationTva(QLMCompte& compte, uint32_t id, const Operation& op)
{
    return &compte == &fCompte && QLMDetailFilter::AcceptsOperationTva(compte, id, op);
}

// Both the parent operation and the part are handed on, since a part is identified by its own id
// together with that of its operation.
bool QLMCompteDetailFilter::AcceptsSousOperation(QLMCompte& compte, uint32_t id, const Operation& op,
                                                 uint32_t sousOpId, const SousOperation& sousOp)
{
    return &compte == &fCompte && QLMDetailFilter::AcceptsSousOperation(compte, id, op, sousOpId, sousOp);
}

bool QLMCompteDetailFilter::AcceptsSousOperationTva(QLMCompte& compte, uint32_t id, const Operation& op,
                                                    uint32_t sousOpId, const SousOperation& sousOp)
{
    return &compte == &fCompte && QLMDetailFilter::AcceptsSousOperationTva(compte, id, op, sousOpId, sousOp);
}

// ---------------------------------------------------------------------------
// Sums, totals, balances

QLMRudavaRumDetailFilter::QLMRudavaRumDetailFilter(QLMCompte& compte, bool splitTva, bool splitSousOps,
                                                   int16_t states, uint8_t sign, CPBroadcaster* application)
    : QLMCompteDetailFilter(compte, splitTva, splitSousOps, states, sign, kDetailTTC, application)
{
    SetKind(2);
}

QLMCompteTotalDetailFilter::QLMCompteTotalDetailFilter(QLMCompte& compte, bool splitTva, bool splitSousOps,
                                                       int16_t states, uint8_t sign, CPBroadcaster* application)
    : QLMTotalDetailFilter_T(compte, splitTva, splitSousOps, states, sign, application)
{
    SetKind(3);
}

QLMRudavaRoldeDetailFilter::QLMRudavaRoldeDetailFilter(QLMCompte& compte, bool splitTva, bool splitSousOps,
                                                       int16_t states, uint8_t sign, CPBroadcaster* application)
    : QLMCompteTotalDetailFilter(compte, splitTva, splitSousOps, states, sign, application)
{
    SetKind(4);
}

// The states are compared as a whole value, not bit by bit: 4, 6 and 7 each have a name in string
// list 350, at items 37, 34 and 31. Another value, such as 5, adds nothing and leaves text as it
// was. Text must already be a valid Pascal string, because the name is appended to it.
void QLMAppendBalanceName(StringPtr text, int16_t states)
{
    const int16_t item = states == 4 ? 37 : states == 6 ? 34 : states == 7 ? 31 : 0;
    if (item == 0)
        return;
    Str255 name;
    CPGetIndString(350, item, name);
    QLMAppendDescriptionPart(text, CPPStringView(name));
}

void QLMRudavaRoldeDetailFilter::GetDescription(StringPtr out)
{
    // Emptied first because the helper only appends. With states that have no balance name the
    // description therefore stays empty; the base description is not used here.
    out[0] = 0;
    QLMAppendBalanceName(out, GetStates());
}

// ---------------------------------------------------------------------------
// Months

QLMComptePeriodDetailFilter::QLMComptePeriodDetailFilter(QLMCompte& compte, bool splitTva, bool splitSousOps,
                                                         int16_t states, uint8_t sign, uint8_t basis,
                                                         int16_t firstMonth, int16_t firstYear, int16_t lastMonth,
                                                         int16_t lastYear, CPBroadcaster* application)
    : QLMMonthsDetailFilter_T(firstMonth, firstYear, lastMonth, lastYear, compte, splitTva, splitSousOps, states, sign,
                              basis, application)
{
}

// A single month is a period whose first and last month are the same, so the period base does the
// selecting. January 2026 is passed on as 1, 2026, 1, 2026.
QLMCompteMonthDetailFilter::QLMCompteMonthDetailFilter(QLMCompte& compte, bool splitTva, bool splitSousOps,
                                                       int16_t states, uint8_t sign, uint8_t basis, int16_t month,
                                                       int16_t year, CPBroadcaster* application)
    : QLMComptePeriodDetailFilter(compte, splitTva, splitSousOps, states, sign, basis, month, year, month, year,
                                  application)
{
    SetKind(5);
}

namespace {
// The base description, then the months, then the add-on's part ("HT, Janvier 26, Loyer").
template <class Filter, class Months>
void DescribeMonthsFirst(Filter& filter, StringPtr out, Months appendMonths)
{
    // The add-on is kept aside here because the base description is written with it detached. The
    // calls are qualified with the class name to bypass virtual dispatch: an unqualified
    // GetDescription would come straight back to this helper through the override and never end.
    QLMDetailFilterAddOn* addOn = filter.GetAddOn();
    filter.QLMDetailFilter::SetAddOn(nullptr);
    filter.QLMCompteDetailFilter::GetDescription(out);
    // The add-on must be back before the method returns, since it belongs to the filter's lasting
    // state. A return placed between the two SetAddOn calls would leave the filter without it.
    filter.QLMDetailFilter::SetAddOn(addOn);
    appendMonths(out);
    // The saved pointer is used, and it is null for a filter without an add-on; the description
    // then ends with the months.
    if (addOn)
        addOn->AppendDescription(out);
}
} // namespace

void QLMCompteMonthDetailFilter::GetDescription(StringPtr out)
{
    // The first month is enough here, since the constructor gave the same month and year for both
    // ends of the period.
    DescribeMonthsFirst(*this, out, [this](StringPtr text) { AppendMonth(text, fFirstMonth, fFirstYear); });
}

QLMCompteMonthsDetailFilter::QLMCompteMonthsDetailFilter(QLMCompte& compte, bool splitTva, bool splitSousOps,
                                                         int16_t states, uint8_t sign, uint8_t basis,
                                                         int16_t firstMonth, int16_t firstYear, int16_t lastMonth,
                                                         int16_t lastYear, CPBroadcaster* application)
    : QLMComptePeriodDetailFilter(compte, splitTva, splitSousOps, states, sign, basis, firstMonth, firstYear,
                                  lastMonth, lastYear, application)
{
    // Replaces the kind set further down the constructor chain and tells a range of months from
    // the single month, which uses 5.
    SetKind(6);
}

void QLMCompteMonthsDetailFilter::GetDescription(StringPtr out)
{
    // Both ends are passed even if the range covers one month; how such a range is worded is left
    // to AppendMonthRange.
    DescribeMonthsFirst(*this, out, [this](StringPtr text) {
        AppendMonthRange(text, fFirstMonth, fFirstYear, fLastMonth, fLastYear);
    });
}

// ---------------------------------------------------------------------------
// Stored selections

QLMRudavaRelectionDetailFilter::QLMRudavaRelectionDetailFilter(QLMCompte& compte, bool splitTva, int16_t states,
                                                               uint8_t sign, Handle selection,
                                                               const CPDataFormat& format, ConstStringPtr name,
                                                               CPBroadcaster* application)
    : QLMAddOnDetailFilter_T(std::forward_as_tuple(name, selection, format), 12, compte, splitTva, QLMAddOnSousOps{},
                             states, sign, kDetailTTC, application)
{
}

// The tuple carries the arguments from which the add-on is built, in the order name, selection,
// format. It holds references to the constructor's parameters, so it may be used only while the
// base is being constructed and must not be stored. QLMAddOnSousOps{} takes the place where other
// filters pass splitSousOps: the caller has no say in that here. The basis is fixed at kDetailTTC.
QLMRudavaRelectionMonthDetailFilter::QLMRudavaRelectionMonthDetailFilter(
    QLMCompte& compte, bool splitTva, int16_t states, uint8_t sign, Handle selection, const CPDataFormat& format,
    ConstStringPtr name, int16_t month, int16_t year, CPBroadcaster* application)
    : QLMAddOnDetailFilter_T(std::forward_as_tuple(name, selection, format), 12, compte, splitTva, QLMAddOnSousOps{},
                             states, sign, kDetailTTC, month, year, application)
{
}

// Differs from the single month version by the four trailing values, first month and year, then
// last month and year. They are all int16_t, so a swapped pair compiles without complaint.
QLMRudavaRelectionMonthsDetailFilter::QLMRudavaRelectionMonthsDetailFilter(
    QLMCompte& compte, bool splitTva, int16_t states, uint8_t sign, Handle selection, const CPDataFormat& format,
    ConstStringPtr name, int16_t firstMonth, int16_t firstYear, int16_t lastMonth, int16_t lastYear,
    CPBroadcaster* application)
    : QLMAddOnDetailFilter_T(std::forward_as_tuple(name, selection, format), 12, compte, splitTva, QLMAddOnSousOps{},
                             states, sign, kDetailTTC, firstMonth, firstYear, lastMonth, lastYear, application)
{
}

// ---------------------------------------------------------------------------
// One record

QLMCompteRecordDetailFilter::QLMCompteRecordDetailFilter(QLMCompte& compte, CPResourceSet* set, ResID id,
                                                         CPField<int16_t> field, CPBroadcaster* application)
    : QLMCompteDetailFilter(compte, false, false, kDetailAllStates, kDetailBothSides, kDetailTTC, application),
      fSet(set), fId(id), fField(field)
{
}

// Names the record instead of describing states or basis, so the base description is not called.
// Without a set the result is an empty string.
void QLMCompteRecordDetailFilter::GetDescription(StringPtr out)
{
    out[0] = 0;
    if (fSet)
        fSet->GetResourceName(fId, out);
}

// The field alone decides. The states and sign tests of the base are not called, which agrees with
// the constructor: it passes all states and both sides.
bool QLMCompteRecordDetailFilter::AcceptsOperation(QLMCompte&, uint32_t, const Operation& op)
{
    return op.Get(fField) == fId;
}

// The set and the field must belong together: the set gives the record's name for the description,
// and the field holds the id that is compared. A mismatched pair would show one record's name
// above the operations of another.
QLMCompteModeDetailFilter::QLMCompteModeDetailFilter(QLMCompte& compte, ResID mode, CPBroadcaster* application)
    : QLMCompteRecordDetailFilter(compte, compte.GetModesSet(), mode, Operation::mode, application)
{
}

QLMCompteAutomatiqueDetailFilter::QLMCompteAutomatiqueDetailFilter(QLMCompte& compte, ResID automatique,
                                                                   CPBroadcaster* application)
    : QLMCompteRecordDetailFilter(compte, compte.GetOpAutosSet(), automatique, Operation::automatique, application)
{
}

// Here the id comes from the targets set and is looked for in Operation::virementId.
QLMCompteDestinationDetailFilter::QLMCompteDestinationDetailFilter(QLMCompte& compte, ResID destination,
                                                                   CPBroadcaster* application)
    : QLMCompteRecordDetailFilter(compte, compte.GetTargetsSet(), destination, Operation::virementId, application)
{
}

// The base needs a field, but the match is made on cheque numbers: AcceptsOperation is overridden
// below and does not compare the field.
QLMCompteChequierDetailFilter::QLMCompteChequierDetailFilter(QLMCompte& compte, ResID chequier,
                                                             CPBroadcaster* application)
    : QLMCompteRecordDetailFilter(compte, compte.GetChequiersSet(), chequier, Operation::mode, application)
{
    // The record is initialised before the read, so it holds defined values when the set is null
    // or no longer has this chequebook. AcceptsOperation then works from this copy and does not go
    // back to the set for each operation.
    InitChequier(fChequier);
    if (fSet && fSet->HasResource(chequier))
        fSet->ReadResource(chequier, &fChequier, int32_t(sizeof(fChequier)));
}

// Matches an operation by its cheque number. The chequebook's prefix, if any, must open the number
// and is taken off; what remains is read as an integer and compared with the chequebook's range.
// With prefix "AB", first 100 and 25 cheques, "AB124" gives 124 and is accepted, "AB125" is
// refused, and so is "124" for want of the prefix.
bool QLMCompteChequierDetailFilter::AcceptsOperation(QLMCompte&, uint32_t, const Operation& op)
{
    Str255 number, prefix;
    CPSetPString(number, op.TextView(Operation::noCheque));
    CPSetPString(prefix, fChequier.TextView(Chequier::prefix));
    // An operation without a cheque number is refused here; otherwise the empty text would go on
    // to be read as a number.
    if (number[0] == 0)
        return false;
    int64_t n = 0;
    if (prefix[0] != 0) {
        // Must come before the cuts below. It guarantees that the head can be read in full and
        // that number[0] - prefix[0] is not negative, which as a size_t would become a huge
        // length.
        if (number[0] < prefix[0])
            return false;
        Str255 head, rest;
        // Byte 0 of a Pascal string is its length and the text starts at byte 1, hence number + 1.
        CPSetPString(head, std::string_view(reinterpret_cast<const char*>(number + 1), prefix[0]));
        if (!CPEqualPStrings(head, prefix, false))
            return false;
        // Skips the length byte and the prefix. For "AB124" with prefix "AB" it starts at number +
        // 3 and takes 5 - 2 = 3 characters, "124". A number equal to the prefix leaves an empty
        // rest.
        CPSetPString(rest, std::string_view(reinterpret_cast<const char*>(number + 1 + prefix[0]),
                                            size_t(number[0] - prefix[0])));
        n = CPPStringToInt(rest);
    } else {
        n = CPPStringToInt(number);
    }
    // Held in 64 bits so that the sum with the count below is computed in 64 bits as well.
    // Chequier::number is the count of cheques, unlike the local number, which is the text of the
    // operation's cheque number.
    const int64_t first = fChequier.Get(Chequier::first);
    // The upper bound is exclusive: 25 cheques from 100 on cover 100 to 124. A count of 0 accepts
    // nothing.
    return first <= n && n < first + fChequier.Get(Chequier::number);
}

// ---------------------------------------------------------------------------
// Statements

QLMCompteReleveDetailFilter::QLMCompteReleveDetailFilter(QLMCompte& compte, int32_t, ConstStringPtr releve,
                                                         CPBroadcaster* application)
    : QLMCompteReleveDetailFilter(compte, kDetailBothSides, releve, application)
{
}

// The two constructors differ only in the type of the second argument. A plain int picks the other
// one, which ignores the value and takes both sides; a sign has to arrive as uint8_t to reach this
// one. Operations and VAT lines are not split here, and the states are limited to
// kDetailStatePointe.
QLMCompteReleveDetailFilter::QLMCompteReleveDetailFilter(QLMCompte& compte, uint8_t sign, ConstStringPtr releve,
                                                         CPBroadcaster* application)
    : QLMCompteDetailFilter(compte, false, false, kDetailStatePointe, sign, kDetailTTC, application),
      fReleve(releve, 5)
{
}

// Three conditions hold together: status 2, not fictive, and a statement text equal to the
// filter's in full, so "12" does not match "120".
bool QLMCompteReleveDetailFilter::IsOfReleve(const Operation& op) const
{
    return op.Get(Operation::status) == 2 && op.Get(Operation::fictive) == 0 &&
           op.TextView(Operation::releve) == fReleve.View();
}

void QLMCompteReleveDetailFilter::GetDescription(StringPtr out) { CPCopyPString(fReleve, out); }

// The statement test only narrows the choice; account, states and sign are still checked by the
// base.
bool QLMCompteReleveDetailFilter::AcceptsOperation(QLMCompte& compte, uint32_t id, const Operation& op)
{
    return IsOfReleve(op) && QLMCompteDetailFilter::AcceptsOperation(compte, id, op);
}

QLMCompteReleveDateDetailFilter::QLMCompteReleveDateDetailFilter(QLMCompte& compte, uint8_t sign,
                                                                 ConstStringPtr releve, CPDate first, CPDate last,
                                                                 ResID mode, CPBroadcaster* application)
    : QLMCompteReleveDetailFilter(compte, sign, releve, application), fFirst(first), fLast(last), fMode(mode)
{
}

// Gives the statement, followed by a space and the mode's name when the filter is limited to one
// mode. Statement "12" with a mode named "Carte" reads "12 Carte"; with mode 0, or no modes set,
// it reads "12".
void QLMCompteReleveDateDetailFilter::GetDescription(StringPtr out)
{
    std::string text(fReleve.View());
    if (fMode != 0 && fCompte.GetModesSet()) {
        Str255 name;
        fCompte.GetModesSet()->GetResourceName(fMode, name);
        text += ' ';
        text += CPPStringView(name);
    }
    CPSetPString(out, text);
}

bool QLMCompteReleveDateDetailFilter::AcceptsOperation(QLMCompte& compte, uint32_t id, const Operation& op)
{
    const CPDate cleared = op.Get(Operation::datePointe);
    // Mode 0 stands for any mode, and both dates are inclusive: an operation cleared on fLast
    // itself is accepted. IsOfReleve tests status and fictive again, so a change to either
    // condition has to be made in both places.
    return op.Get(Operation::status) == 2 && op.Get(Operation::fictive) == 0 &&
           (fMode == 0 || op.Get(Operation::mode) == fMode) && fFirst <= cleared && cleared <= fLast &&
           IsOfReleve(op) && QLMCompteDetailFilter::AcceptsOperation(compte, id, op);
}

// ---------------------------------------------------------------------------
// Modules and the operation list

QLMCompteModuleDetailFilter::QLMCompteModuleDetailFilter(QLMCompte& compte, CPBroadcaster& module, bool splitTva,
                                                         bool splitSousOps, int16_t states, uint8_t sign,
                                                         uint8_t basis, CPBroadcaster* application)
    : QLMCompteDetailFilter(compte, splitTva, splitSousOps, states, sign, basis, application), fModule(module)
{
    // The base constructor has already registered the filter with the account and perhaps the
    // application, so messages can come from three sources. The override of ListenToMessage sorts
    // them.
    module.AddListener(this, true);
}

// Replaces the base handling: the account's own operation messages are ignored and the module's
// are followed instead. Passing on both could apply the same change twice. Closing is still
// recognised, whichever source announces it.
void QLMCompteModuleDetailFilter::ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t subCode,
                                                  void* data)
{
    if (ClosesOn(code, subCode, data))
        return;
    // Messages can arrive while no detail is attached; there is nothing to update then, and the
    // calls below need the pointer.
    if (code != kQLMCompteModuleMessage || broadcaster != &fModule || !GetDetail())
        return;
    // Clearing and reloading act on the whole detail. The six operation codes starting at
    // kModuleOperationAdded are turned into account codes by their offset: kModuleOperationAdded +
    // 2 becomes kCpteOperationAdded + 2. Both series must therefore keep the same order and stay
    // consecutive.
    if (subCode == kModuleCleared)
        GetDetail()->Clear();
    else if (subCode == kModuleReloaded)
        GetDetail()->Reload();
    else if (subCode >= kModuleOperationAdded && subCode <= kModuleOperationAdded + 5)
        ApplyCompteMessage(fCompte, subCode - kModuleOperationAdded + kCpteOperationAdded, data);
}

// The account is taken from the list, so the two cannot disagree. Sub-operations are always split,
// and the unnamed int32_t has no effect.
QLMCompteListDetailFilter::QLMCompteListDetailFilter(QLMShownOperations& list, CPBroadcaster& module, bool splitTva,
                                                     int32_t, int16_t states, uint8_t sign, uint8_t basis,
                                                     CPBroadcaster* application)
    : QLMCompteModuleDetailFilter(list.GetCompte(), module, splitTva, true, states, sign, basis, application),
      fList(list)
{
    SetKind(9);
}

// Judges the operation as a whole, by its total amount and by the basis, even when the line in
// question is only a part of it. The callers combine it with the base test, so a line needs both.
bool QLMCompteListDetailFilter::AcceptsWhole(QLMCompte& compte, const Operation& op, bool tva)
{
    if (&compte != &fCompte)
        return false;
    const double montant = op.Get(Operation::montant);
    // Zero is refused for every sign, including both sides. An amount of -100 passes for expenses,
    // is refused for receipts and passes for both sides.
    const bool sign = GetSign() == kDetailExpenses ? montant < 0.0
                      : GetSign() == kDetailReceipts ? montant > 0.0
                                                     : montant != 0.0;
    // The basis decides between the main line and the VAT line: kDetailHT drops the VAT line,
    // kDetailTVA drops the main line, and any other basis lets both through.
    return sign && (tva ? GetBasis() != kDetailHT : GetBasis() != kDetailTVA);
}

bool QLMCompteListDetailFilter::AcceptsOperation(QLMCompte& compte, uint32_t id, const Operation& op)
{
    return QLMCompteDetailFilter::AcceptsOperation(compte, id, op) && AcceptsWhole(compte, op, false);
}

bool QLMCompteListDetailFilter::AcceptsOperationTva(QLMCompte& compte, uint32_t id, const Operation& op)
{
    return QLMCompteDetailFilter::AcceptsOperationTva(compte, id, op) && AcceptsWhole(compte, op, true);
}

// The part goes through the base test, its operation through AcceptsWhole. With an operation of
// amount 0 whose parts are +50 and -50, neither part is listed. With expenses, parts of an
// operation of +100 are refused even if one of them is negative.
bool QLMCompteListDetailFilter::AcceptsSousOperation(QLMCompte& compte, uint32_t id, const Operation& op,
                                                     uint32_t sousOpId, const SousOperation& sousOp)
{
    return QLMCompteDetailFilter::AcceptsSousOperation(compte, id, op, sousOpId, sousOp) &&
           AcceptsWhole(compte, op, false);
}

bool QLMCompteListDetailFilter::AcceptsSousOperationTva(QLMCompte& compte, uint32_t id, const Operation& op,
                                                        uint32_t sousOpId, const SousOperation& sousOp)
{
    return QLMCompteDetailFilter::AcceptsSousOperationTva(compte, id, op, sousOpId, sousOp) &&
           AcceptsWhole(compte, op, true);
}

// ---------------------------------------------------------------------------
// The balance table's months, by category and by type of category

QLMCompteBilanMonthDetailFilter::QLMCompteBilanMonthDetailFilter(QLMCompte& compte, bool splitTva, int16_t states,
                                                                 uint8_t sign, int16_t month, int16_t year,
                                                                 uint8_t basis, CPBroadcaster* application)
    : QLMCompteMonthDetailFilter(compte, splitTva, true, states, sign, basis, month, year, application)
{
    // The range version below uses the same kind, so kind 10 does not tell one month from several.
    // It overwrites the 5 set by the month base, and the 6 in the range version.
    SetKind(10);
}

QLMCompteBilanMonthsDetailFilter::QLMCompteBilanMonthsDetailFilter(QLMCompte& compte, bool splitTva,
                                                                   int16_t states, uint8_t sign, int16_t firstMonth,
                                                                   int16_t firstYear, int16_t lastMonth,
                                                                   int16_t lastYear, uint8_t basis,
                                                                   CPBroadcaster* application)
    : QLMCompteMonthsDetailFilter(compte, splitTva, true, states, sign, basis, firstMonth, firstYear, lastMonth,
                                  lastYear, application)
{
    SetKind(10);
}

// ---------------------------------------------------------------------------
// Stored filters

QLMCompteFiltresFiltreDetailFilter::QLMCompteFiltresFiltreDetailFilter(QLMCompte& compte, bool splitTva,
                                                                       int16_t states, uint8_t sign, ResID filter,
                                                                       uint8_t basis, CPBroadcaster* application)
    : QLMAddOnDetailFilter_T(std::forward_as_tuple(compte, filter), 11, compte, splitTva, QLMAddOnSousOps{}, states,
                             sign, basis, application)
{
}

// The basis comes after the month and year here, whereas the allocation filters further down take
// it before them. All are integers that convert silently, so arguments in the wrong order still
// compile. The add-on is built from the account and the stored filter's id.
QLMCompteFiltresFiltreMonthDetailFilter::QLMCompteFiltresFiltreMonthDetailFilter(
    QLMCompte& compte, bool splitTva, int16_t states, uint8_t sign, ResID filter, int16_t month, int16_t year,
    uint8_t basis, CPBroadcaster* application)
    : QLMAddOnDetailFilter_T(std::forward_as_tuple(compte, filter), 11, compte, splitTva, QLMAddOnSousOps{}, states,
                             sign, basis, month, year, application)
{
}

// The parameters end with the basis, but the base receives it before the four period values; the
// initialiser does the reordering.
QLMCompteFiltresFiltreMonthsDetailFilter::QLMCompteFiltresFiltreMonthsDetailFilter(
    QLMCompte& compte, bool splitTva, int16_t states, uint8_t sign, ResID filter, int16_t firstMonth,
    int16_t firstYear, int16_t lastMonth, int16_t lastYear, uint8_t basis, CPBroadcaster* application)
    : QLMAddOnDetailFilter_T(std::forward_as_tuple(compte, filter), 11, compte, splitTva, QLMAddOnSousOps{}, states,
                             sign, basis, firstMonth, firstYear, lastMonth, lastYear, application)
{
}

// ---------------------------------------------------------------------------
// Treasury

QLMCompteTresorDetailFilter::QLMCompteTresorDetailFilter(QLMCompte& compte, bool splitTva, bool splitSousOps,
                                                         int16_t states, uint8_t sign, CPDate date, bool singleDay,
                                                         CPBroadcaster* application)
    : QLMTresorDetailFilter_T(singleDay ? date : 0, date, compte, splitTva, splitSousOps, states, sign, application)
{
}

// Takes both ends of the range. The other constructor derives them from one date: for a date of
// 500 it passes 500 to 500 when singleDay is true, otherwise 0 to 500. The type of the last
// argument before application, bool or CPDate, selects between them.
QLMCompteTresorDetailFilter::QLMCompteTresorDetailFilter(QLMCompte& compte, bool splitTva, bool splitSousOps,
                                                         int16_t states, uint8_t sign, CPDate first, CPDate last,
                                                         CPBroadcaster* application)
    : QLMTresorDetailFilter_T(first, last, compte, splitTva, splitSousOps, states, sign, application)
{
}

// ---------------------------------------------------------------------------
// Securities

QLMCompteTitresDetailFilter::QLMCompteTitresDetailFilter(QLMCompte& compte, bool splitTva, int32_t, int16_t states,
                                                         uint8_t sign, ResID titre, CPBroadcaster* application)
    : QLMCompteDetailFilter(compte, splitTva, true, states, sign, kDetailTTC, application), fTitre(titre)
{
    // Sub-operations are always split for securities, and the unnamed int32_t has no effect.
    SetKind(8);
}

// An amount of zero counts as a receipt here, so it passes for receipts and both sides but not for
// expenses. The operation list above differs: it refuses zero altogether.
bool QLMCompteTitresDetailFilter::AcceptsSign(double amount)
{
    if (GetSign() == kDetailReceipts)
        return amount >= 0.0;
    if (GetSign() == kDetailExpenses)
        return amount < 0.0;
    return true;
}

bool QLMCompteTitresDetailFilter::IsOfTitre(const Operation& op) const
{
    // The operation must be marked as a security operation; fTitre 0 then stands for any security.
    if (!op.Get(Operation::isATitre) || (fTitre != 0 && op.Get(Operation::titre) != fTitre))
        return false;
    const double montant = op.Get(Operation::montant);
    // A negative amount passes this test too when a quantity is involved: -500 with a quantity of
    // 10 or -10 is let through, -500 with quantity 0 is not. The tolerance treats tiny rounding
    // remainders as no quantity. The base test must still accept the line afterwards.
    if (GetSign() == kDetailReceipts)
        return montant >= 0.0 || std::fabs(op.Get(Operation::quantity)) >= kCPAmountTolerance;
    if (GetSign() == kDetailExpenses)
        return montant < 0.0;
    return true;
}

bool QLMCompteTitresDetailFilter::AcceptsOperation(QLMCompte& compte, uint32_t id, const Operation& op)
{
    return IsOfTitre(op) && QLMCompteDetailFilter::AcceptsOperation(compte, id, op);
}

// The security and its quantity are read from the parent operation, so a part is considered only
// if its operation passes; the part itself is then judged by the base.
bool QLMCompteTitresDetailFilter::AcceptsSousOperation(QLMCompte& compte, uint32_t id, const Operation& op,
                                                       uint32_t sousOpId, const SousOperation& sousOp)
{
    return IsOfTitre(op) && QLMCompteDetailFilter::AcceptsSousOperation(compte, id, op, sousOpId, sousOp);
}

void QLMCompteTitresDetailFilter::GetDescription(StringPtr out)
{
    QLMCompteDetailFilter::GetDescription(out);
    CPResourceSet* titres = fCompte.GetTitresSet();
    // With no set, or when the id is not in it, the base description written above stays as the
    // result.
    if (!titres || !titres->HasResource(fTitre))
        return;
    Str255 name;
    titres->GetResourceName(fTitre, name);
    std::string text(CPPStringView(out));
    // The comma is added only between two texts, and not when the base description already fills
    // the 255 characters a Pascal string can hold. "HT" and a security named "Alpha" give
    // "HT,Alpha"; an empty base gives "Alpha".
    if (!text.empty() && text.size() < 255)
        text += ',';
    text += CPPStringView(name);
    // The result is built in a separate string because out is both the source of the first part
    // and the destination.
    CPSetPString(out, text);
}

// ---------------------------------------------------------------------------
// Allocations

QLMCompteCategorieDetailFilter::QLMCompteCategorieDetailFilter(QLMCompte& compte, bool splitTva, bool splitSousOps,
                                                               int16_t states, uint8_t sign, uint8_t basis,
                                                               ResID categorie, CPBroadcaster* application)
    : QLMAddOnDetailFilter_T(std::forward_as_tuple(compte, categorie), 16, compte, splitTva, splitSousOps, states, sign,
                             basis, application)
{
    // Set in the body, once the bases are constructed, so that it replaces their choice of column.
    // Among the allocation filters here, the month and range versions do not change it.
    SetSortColumn(2);
}

QLMCompteAffectationDetailFilter::QLMCompteAffectationDetailFilter(QLMCompte& compte, bool splitTva,
                                                                   bool splitSousOps, int16_t states, uint8_t sign,
                                                                   uint8_t basis, ResID affectation,
                                                                   CPBroadcaster* application)
    : QLMAddOnDetailFilter_T(std::forward_as_tuple(compte, affectation), 15, compte, splitTva, splitSousOps, states,
                             sign, basis, application)
{
    SetSortColumn(2);
}

// The add-on receives the account alone, without an allocation id, so the filter is not tied to
// one allocation. The versions further down add the id to the tuple; the rest of the arguments is
// the same.
QLMCompteAffectationsMonthDetailFilter::QLMCompteAffectationsMonthDetailFilter(
    QLMCompte& compte, bool splitTva, bool splitSousOps, int16_t states, uint8_t sign, uint8_t basis, int16_t month,
    int16_t year, CPBroadcaster* application)
    : QLMAddOnDetailFilter_T(std::forward_as_tuple(compte), 10, compte, splitTva, splitSousOps, states, sign, basis,
                             month, year, application)
{
}

QLMCompteAffectationsMonthsDetailFilter::QLMCompteAffectationsMonthsDetailFilter(
    QLMCompte& compte, bool splitTva, bool splitSousOps, int16_t states, uint8_t sign, uint8_t basis,
    int16_t firstMonth, int16_t firstYear, int16_t lastMonth, int16_t lastYear, CPBroadcaster* application)
    : QLMAddOnDetailFilter_T(std::forward_as_tuple(compte), 10, compte, splitTva, splitSousOps, states, sign, basis,
                             firstMonth, firstYear, lastMonth, lastYear, application)
{
}

// The id sits before the month and year in the parameters, yet goes into the tuple for the add-on
// and not to the month base. The number 10 is the same as in the versions without an id.
QLMCompteAffectationsAffectationMonthDetailFilter::QLMCompteAffectationsAffectationMonthDetailFilter(
    QLMCompte& compte, bool splitTva, bool splitSousOps, int16_t states, uint8_t sign, uint8_t basis,
    ResID affectation, int16_t month, int16_t year, CPBroadcaster* application)
    : QLMAddOnDetailFilter_T(std::forward_as_tuple(compte, affectation), 10, compte, splitTva, splitSousOps, states,
                             sign, basis, month, year, application)
{
}

// Combines the allocation id in the add-on's tuple with the four period values, which must stay in
// the order first month, first year, last month, last year.
QLMCompteAffectationsAffectationMonthsDetailFilter::QLMCompteAffectationsAffectationMonthsDetailFilter(
    QLMCompte& compte, bool splitTva, bool splitSousOps, int16_t states, uint8_t sign, uint8_t basis,
    ResID affectation, int16_t firstMonth, int16_t firstYear, int16_t lastMonth, int16_t lastYear,
    CPBroadcaster* application)
    : QLMAddOnDetailFilter_T(std::forward_as_tuple(compte, affectation), 10, compte, splitTva, splitSousOps, states,
                             sign, basis, firstMonth, firstYear, lastMonth, lastYear, application)
{
}
