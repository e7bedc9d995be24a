/*
 * Gathers the operations of a group's open accounts of one module kind and hands them to the
 * detail in the group's main currency. Loading walks those accounts, sets the currency of each,
 * then lets the base filter read it; the operation hooks convert the amounts before they reach the
 * base. Afterwards messages from the accounts, the group and its currency set update, reload or
 * close the detail. The current currency is shared state, so it must be set for an account before
 * its amounts are converted. The later classes fix constructor arguments, kind numbers and
 * descriptions.
 */
#include "analyses/QLMUserDetailFilter.h"

#include "account/QLMCompte.h"
#include "account/QLMCompteMessages.h"
#include "group/QLMUserPreferences.h"
#include "storage/CPResourceSet.h"

// Registers the new filter as a listener of the application and, through FollowGroup, of the
// group. A null application is accepted and is simply not listened to.
QLMUserDetailFilter::QLMUserDetailFilter(QLMUserPreferences& group, bool splitTva, bool splitSousOps, int16_t states,
                                         uint8_t sign, uint8_t basis, CPBroadcaster* application)
    : QLMDetailFilter(splitTva, splitSousOps, states, sign, basis), fGroup(&group)
{
    // A first value only: base constructors run before derived ones, so a later SetKind replaces
    // it. A QLMUserMonthDetailFilter, for example, is given 17 here, then 22, and ends with 26.
    SetKind(17);
    SetShowsCompte(true);
    if (application)
        application->AddListener(this, true);
    FollowGroup(group);
}

// Points the filter at a group and listens to it and to its currency set. The constructor calls it
// for the first group, ListenToMessage for another one opened later. Group and currency messages
// are compared with fGroup, so after a switch those of the former group no longer match.
void QLMUserDetailFilter::FollowGroup(QLMUserPreferences& group)
{
    fGroup = &group;
    group.AddListener(this, true);
    // A group can be without a currency set; then only the group itself is listened to.
    if (CPResourceSet* devises = group.GetDevisesSet())
        devises->AddListener(this, true);
}

// ---------------------------------------------------------------------------

QLMUserModuleDetailFilter::QLMUserModuleDetailFilter(QLMUserPreferences& group, uint8_t moduleKind, bool splitTva,
                                                     bool splitSousOps, int16_t states, uint8_t sign, uint8_t basis,
                                                     CPBroadcaster* application)
    : QLMUserDetailFilter(group, splitTva, splitSousOps, states, sign, basis, application), fModuleKind(moduleKind)
{
}

// Sorts messages by code and sender: a group opening, a change in an account, a change of
// currencies, and last the group's own messages. Every branch that recognises its message returns,
// so one message has one effect.
void QLMUserModuleDetailFilter::ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t subCode, void* data)
{
    if (code == kQLMContainerMessage && subCode == kContGroupOpened) {
        // The same group opening again changes nothing, which avoids registering with it a second
        // time. Without a current group the filter keeps the one it has.
        if (gUserPreferences && gUserPreferences != fGroup)
            FollowGroup(*gUserPreferences);
        return;
    }
    if (code == kQLMCompteMessage) {
        QLMCompte* compte = dynamic_cast<QLMCompte*>(broadcaster);
        // Accounts of other modules and closed accounts are dropped here, before they can replace
        // the current currency.
        if (!compte || compte->IsClosed() || !IsModuleCompte(*compte))
            return;
        // Must come before the message is applied: the operation hooks convert with fDevise, which
        // still holds the currency of whichever account was handled last.
        SetCurrentDevise(*compte);
        ApplyCompteMessage(*compte, subCode, data);
        return;
    }
    if (code == kCPResourceMessage && broadcaster == fGroup->GetDevisesSet()) {
        // The rows were converted with the currencies as they stood when read, so a written,
        // renamed or deleted currency calls for reading everything again. Before a detail is
        // attached there is nothing to rebuild.
        if ((subCode == kRsrcMsgWritten || subCode == kRsrcMsgRenamed || subCode == kRsrcMsgDeleted) && GetDetail()) {
            GetDetail()->Clear();
            GetDetail()->Reload();
        }
        return;
    }
    // From here on only messages of the followed group count.
    if (code != kQLMUserMessage || broadcaster != fGroup)
        return;
    // The detail shows accounts that belong to the group, so it cannot outlive it.
    if (subCode == kUserClosing) {
        CloseDetail();
        return;
    }
    // Only 7 and 8 carry an account that opens or closes (24 one whose history goes).
    if (subCode != kUserCompteOpened && subCode != kUserCompteClosing)
        return;
    QLMCompte* compte = QLMUserMessageData(subCode, data).Compte();
    // Done before the module test, so the balance rows of a closing account are forgotten whatever
    // its module kind.
    if (compte && subCode == kUserCompteClosing)
        ForgetBalanceRows(*compte);
    if (!compte || !IsModuleCompte(*compte))
        return;
    // An account opened after the first load joins the detail here, in the way Load would have
    // taken it in.
    if (subCode == kUserCompteOpened)
        LoadCompte(*compte);
    else if (subCode == kUserCompteClosing)
        OnCompteClosed(*compte);
}

void QLMUserModuleDetailFilter::GetTitle(StringPtr out) { fGroup->GetFileName(out); }

// Gives the account's own currency, the one its amounts have before Convert.
DeviseCode QLMUserModuleDetailFilter::GetCompteDevise(QLMCompte& compte) { return compte.GetDevise(); }

// Reads the open accounts of the module kind one after the other. Accounts that are not open are
// passed over without an error and come in later through kUserCompteOpened.
void QLMUserModuleDetailFilter::Load()
{
    const int16_t count = fGroup->CountRudavarOfKind(fModuleKind);
    // The rank counts from 1 within the module kind and is first turned into a position in the
    // group, which then finds the account. With a count of 3, ranks 1, 2 and 3 are tried; with 0,
    // none.
    for (int16_t n = 1; n <= count; ++n) {
        int16_t position = 0;
        QLMCompte* compte = nullptr;
        // The order of the tests matters: position is only meaningful once GetCompteOfKind has
        // succeeded, and the pointer is tested before it is used.
        if (fGroup->GetCompteOfKind(n, fModuleKind, position) && fGroup->FindOpenCompte(position, compte, false) &&
            compte && !compte->IsClosed())
            LoadCompte(*compte);
    }
}

// Finding the account among the group's files costs far more than reading one of its operations.
class QLMUserModuleDetailFilter::Reading {
public:
    // Asks the group once and keeps the answer for the lifetime of the object, during which
    // IsModuleCompte answers for this account without a search. With 5000 operations in an
    // account, that is one search in place of one or more for each operation.
    Reading(QLMUserModuleDetailFilter& filter, QLMCompte& compte) : fFilter(filter)
    {
        // The answer is stored before the account, so IsModuleCompte cannot pair this account with
        // the answer for an earlier one.
        fFilter.fReadingIsModule = fFilter.fGroup->IsOpenCompteOfKind(compte, fFilter.fModuleKind);
        fFilter.fReading = &compte;
    }
    // Ends the shortcut even when the reading leaves by an exception. It sets null and does not
    // restore an enclosing reading; IsModuleCompte then asks the group again, which is slower but
    // gives the current answer.
    ~Reading() { fFilter.fReading = nullptr; }
    // A copy would clear fReading when destroyed, while the first object still counts on it.
    Reading(const Reading&) = delete;
    Reading& operator=(const Reading&) = delete;

private:
    QLMUserModuleDetailFilter& fFilter;
};

// Prepares the currency and the module answer, lets the base read the account, then listens to it
// so that later changes arrive in ListenToMessage.
void QLMUserModuleDetailFilter::LoadCompte(QLMCompte& compte)
{
    // The base hands the operations back to the hooks of this class, which convert with this
    // currency.
    SetCurrentDevise(compte);
    {
        // The inner block limits the kept answer to the reading itself; once the block ends, the
        // group is asked again and a change in its accounts is seen.
        const Reading reading(*this, compte);
        QLMDetailFilter::LoadCompte(compte);
    }
    compte.AddListener(this, true);
}

// Takes the operations from a list already shown in place of the whole account. It needs the same
// currency and module answer as LoadCompte, but adds no listener to the account.
void QLMUserModuleDetailFilter::LoadFromList(QLMShownOperations& list)
{
    SetCurrentDevise(list.GetCompte());
    const Reading reading(*this, list.GetCompte());
    QLMDetailFilter::LoadFromList(list);
}

// Tells whether the account is an open one of this filter's module kind. The test by address
// applies only during a Reading; otherwise fReading is null and can match no account.
bool QLMUserModuleDetailFilter::IsModuleCompte(QLMCompte& compte)
{
    if (&compte == fReading)
        return fReadingIsModule;
    return fGroup->IsOpenCompteOfKind(compte, fModuleKind);
}

// Stops listening to the account, then rebuilds the whole detail from the accounts that remain,
// rather than searching for the rows of this one.
void QLMUserModuleDetailFilter::OnCompteClosed(QLMCompte& compte)
{
    compte.RemoveListener(this);
    if (GetDetail()) {
        GetDetail()->Clear();
        GetDetail()->Reload();
    }
}

// This test and the three after it put the module condition before the base conditions. The &&
// stops at the first false, so an operation of another module's account never reaches the base
// test.
bool QLMUserModuleDetailFilter::AcceptsOperation(QLMCompte& compte, uint32_t id, const Operation& op)
{
    return IsModuleCompte(compte) && QLMDetailFilter::AcceptsOperation(compte, id, op);
}

bool QLMUserModuleDetailFilter::AcceptsOperationTva(QLMCompte& compte, uint32_t id, const Operation& op)
{
    return IsModuleCompte(compte) && QLMDetailFilter::AcceptsOperationTva(compte, id, op);
}

// The account decides for the sub-operation as well; neither the operation nor the sub-operation
// can bring in an account of another module.
bool QLMUserModuleDetailFilter::AcceptsSousOperation(QLMCompte& compte, uint32_t id, const Operation& op,
                                                     uint32_t sousOpId, const SousOperation& sousOp)
{
    return IsModuleCompte(compte) && QLMDetailFilter::AcceptsSousOperation(compte, id, op, sousOpId, sousOp);
}

bool QLMUserModuleDetailFilter::AcceptsSousOperationTva(QLMCompte& compte, uint32_t id, const Operation& op,
                                                        uint32_t sousOpId, const SousOperation& sousOp)
{
    return IsModuleCompte(compte) && QLMDetailFilter::AcceptsSousOperationTva(compte, id, op, sousOpId, sousOp);
}

// Returns null both for a sender that is not an account, such as the group, and for an account of
// another module.
QLMCompte* QLMUserModuleDetailFilter::SourceCompte(CPBroadcaster* broadcaster)
{
    QLMCompte* compte = dynamic_cast<QLMCompte*>(broadcaster);
    return compte && IsModuleCompte(*compte) ? compte : nullptr;
}

// Makes the account's currency the one that Convert and Converted use. It stays set until the next
// call, so a caller that moves to another account must call it again.
void QLMUserModuleDetailFilter::SetCurrentDevise(QLMCompte& compte)
{
    fDevise = compte.GetDevise();
    // An account without a currency gets 0 and the group is not asked.
    fDeviseId = fDevise.IsNone() ? 0 : fGroup->GetDeviseIdByCode(fDevise);
}

// Leaves the amount alone for an account without a currency or with currency id 1, and otherwise
// asks the group. With id 1, 100 stays 100; with id 3 and a rate of 0.92, 100 becomes 92.
double QLMUserModuleDetailFilter::Convert(double amount) const
{
    if (fDevise.IsNone() || fDeviseId == 1)
        return amount;
    return fGroup->ConvertToMainDevise(fDevise, amount);
}

MontantSet QLMUserModuleDetailFilter::Convert(const MontantSet& amounts) const
{
    // Starts from a copy, so whatever the set holds besides the three amounts is kept as it was.
    MontantSet out = amounts;
    out.prevu = Convert(amounts.prevu);
    out.engage = Convert(amounts.engage);
    out.pointe = Convert(amounts.pointe);
    return out;
}

// Sets the currency itself, since the account asked about need not be the last one read. It leaves
// that currency in place, so code that converts for another account afterwards has to set its own.
MontantSet QLMUserModuleDetailFilter::BalancesOf(QLMCompte& compte, bool gains)
{
    SetCurrentDevise(compte);
    return Convert(QLMDetailFilter::BalancesOf(compte, gains));
}

// Returns a copy with its four amounts converted; the account's own operation stays untouched. The
// argument must be in the account's currency: a copy passed through twice at 0.92 would turn 100
// into 92 and then 84.64.
Operation QLMUserModuleDetailFilter::Converted(const Operation& op) const
{
    Operation copy = op;
    // An amount field added to Operation has to be listed here too, or it would reach the detail
    // in the account's currency beside converted ones.
    for (CPField<double> f : {Operation::montant, Operation::montantTva, Operation::montantSousOp,
                              Operation::montantTvaSousOp})
        copy.Set(f, Convert(op.Get(f)));
    return copy;
}

// The same for a sub-operation, which carries two amounts. It uses the current currency, so it
// must belong to the same account as the operation it goes with.
SousOperation QLMUserModuleDetailFilter::Converted(const SousOperation& sousOp) const
{
    SousOperation copy = sousOp;
    copy.Set(SousOperation::montant, Convert(sousOp.Get(SousOperation::montant)));
    copy.Set(SousOperation::montantTva, Convert(sousOp.Get(SousOperation::montantTva)));
    return copy;
}

// The pattern of the six hooks: convert what the account reports, then let the base do its usual
// work on the copy. The account, the ids and the quiet flag pass through unchanged.
void QLMUserModuleDetailFilter::OperationAdded(QLMCompte& compte, uint32_t id, const Operation& op, bool quiet)
{
    QLMDetailFilter::OperationAdded(compte, id, Converted(op), quiet);
}

// Both states are converted, so the base compares like with like. At 0.92 a change from 100 to 150
// arrives as 92 to 138, a difference of 46; converting only the new state would give 38.
void QLMUserModuleDetailFilter::OperationChanged(QLMCompte& compte, uint32_t id, const Operation& oldOp,
                                                 const Operation& newOp)
{
    QLMDetailFilter::OperationChanged(compte, id, Converted(oldOp), Converted(newOp));
}

// The deleted operation is converted as it was when added, so the amounts agree. A change of
// currencies in between has already reloaded the detail through ListenToMessage.
void QLMUserModuleDetailFilter::OperationDeleted(QLMCompte& compte, uint32_t id, const Operation& op)
{
    QLMDetailFilter::OperationDeleted(compte, id, Converted(op));
}

// The operation is converted along with its sub-operation; otherwise the base would receive the
// two in different currencies.
void QLMUserModuleDetailFilter::SousOperationAdded(QLMCompte& compte, uint32_t id, const Operation& op,
                                                   uint32_t sousOpId, const SousOperation& sousOp, bool quiet)
{
    QLMDetailFilter::SousOperationAdded(compte, id, Converted(op), sousOpId, Converted(sousOp), quiet);
}

// Three conversions in one call, all in the current currency: the parent operation and both states
// of the sub-operation.
void QLMUserModuleDetailFilter::SousOperationChanged(QLMCompte& compte, uint32_t id, const Operation& op,
                                                     uint32_t sousOpId, const SousOperation& oldSousOp,
                                                     const SousOperation& newSousOp)
{
    QLMDetailFilter::SousOperationChanged(compte, id, Converted(op), sousOpId, Converted(oldSousOp),
                                          Converted(newSousOp));
}

void QLMUserModuleDetailFilter::SousOperationDeleted(QLMCompte& compte, uint32_t id, const Operation& op,
                                                     uint32_t sousOpId, const SousOperation& sousOp)
{
    QLMDetailFilter::SousOperationDeleted(compte, id, Converted(op), sousOpId, Converted(sousOp));
}

// ---------------------------------------------------------------------------
// Months

QLMUserMonthsDetailFilter::QLMUserMonthsDetailFilter(QLMUserPreferences& group, uint8_t moduleKind, bool splitTva,
                                                     bool splitSousOps, int16_t states, uint8_t sign,
                                                     int16_t firstMonth, int16_t firstYear, int16_t lastMonth,
                                                     int16_t lastYear, uint8_t basis, CPBroadcaster* application)
    : QLMMonthsDetailFilter_T(firstMonth, firstYear, lastMonth, lastYear, group, moduleKind, splitTva, splitSousOps,
                              states, sign, basis, application)
{
    // Runs after the base constructors, so 22 replaces the 17 set there.
    SetKind(22);
}

void QLMUserMonthsDetailFilter::GetDescription(StringPtr out)
{
    QLMUserModuleDetailFilter::GetDescription(out);
    AppendMonthRange(out, fFirstMonth, fFirstYear, fLastMonth, fLastYear);
}

// One month is a range whose first and last month are the same: month 3 of 2024 becomes 3/2024 to
// 3/2024. The month test is therefore shared with the ranges.
QLMUserMonthDetailFilter::QLMUserMonthDetailFilter(QLMUserPreferences& group, uint8_t moduleKind, bool splitTva,
                                                   bool splitSousOps, int16_t states, uint8_t sign, int16_t month,
                                                   int16_t year, uint8_t basis, CPBroadcaster* application)
    : QLMUserMonthsDetailFilter(group, moduleKind, splitTva, splitSousOps, states, sign, month, year, month, year,
                                basis, application)
{
    SetKind(26);
}

void QLMUserMonthDetailFilter::GetDescription(StringPtr out)
{
    // Passes over QLMUserMonthsDetailFilter::GetDescription on purpose: calling it would append
    // the range, and the month would then be named again.
    QLMUserModuleDetailFilter::GetDescription(out);
    AppendMonth(out, fFirstMonth, fFirstYear);
}

// ---------------------------------------------------------------------------
// Sums, totals, balances

QLMUserSumDetailFilter::QLMUserSumDetailFilter(QLMUserPreferences& group, bool splitTva, int16_t states, uint8_t sign,
                                               CPBroadcaster* application)
    : QLMUserModuleDetailFilter(group, 3, splitTva, false, states, sign, kDetailTTC, application)
{
    // The module kind is fixed at 3, whole operations are read and the basis is kDetailTTC, so
    // callers choose only states, sign and the tax split.
    SetKind(18);
}

QLMUserTotalDetailFilter::QLMUserTotalDetailFilter(QLMUserPreferences& group, bool splitTva, int16_t states,
                                                   uint8_t sign, CPBroadcaster* application)
    : QLMTotalDetailFilter_T(group, splitTva, states, sign, application)
{
    // Replaces the 18 that the sum constructor has just set.
    SetKind(19);
}

QLMUserSoldeDetailFilter::QLMUserSoldeDetailFilter(QLMUserPreferences& group, bool splitTva, int16_t states,
                                                   uint8_t sign, CPBroadcaster* application)
    : QLMUserTotalDetailFilter(group, splitTva, states, sign, application)
{
    SetKind(20);
}

// The description is the balance's name alone, chosen by the states, without the text of the base.
void QLMUserSoldeDetailFilter::GetDescription(StringPtr out)
{
    // The length byte of the Pascal string must be zero first, because the name is appended to
    // whatever the buffer holds.
    out[0] = 0;
    QLMAppendBalanceName(out, GetStates());
}

// ---------------------------------------------------------------------------
// Treasury

QLMUserTresorDetailFilter::QLMUserTresorDetailFilter(QLMUserPreferences& group, bool splitTva, int32_t,
                                                     int16_t states, uint8_t sign, CPDate date, bool singleDay,
                                                     CPBroadcaster* application)
    : QLMTresorDetailFilter_T(singleDay ? date : 0, date, group, splitTva, states, sign, application)
{
}

// Takes the two days as given, both handed on unchanged, where the constructor above works out the
// first one from singleDay.
QLMUserTresorDetailFilter::QLMUserTresorDetailFilter(QLMUserPreferences& group, bool splitTva, int32_t,
                                                     int16_t states, uint8_t sign, CPDate first, CPDate last,
                                                     CPBroadcaster* application)
    : QLMTresorDetailFilter_T(first, last, group, splitTva, states, sign, application)
{
}

// ---------------------------------------------------------------------------
// The balance table's months

QLMUserBilanMonthDetailFilter::QLMUserBilanMonthDetailFilter(QLMUserPreferences& group, bool splitTva, int16_t states,
                                                             uint8_t sign, int16_t month, int16_t year, uint8_t basis,
                                                             CPBroadcaster* application)
    : QLMUserMonthDetailFilter(group, 5, splitTva, true, states, sign, month, year, basis, application)
{
}

QLMUserBilanMonthsDetailFilter::QLMUserBilanMonthsDetailFilter(QLMUserPreferences& group, bool splitTva,
                                                               int16_t states, uint8_t sign, int16_t firstMonth,
                                                               int16_t firstYear, int16_t lastMonth, int16_t lastYear,
                                                               uint8_t basis, CPBroadcaster* application)
    : QLMUserMonthsDetailFilter(group, 5, splitTva, true, states, sign, firstMonth, firstYear, lastMonth, lastYear,
                                basis, application)
{
    // The months base leaves 22; the balance table uses 26 for a range as well as for a single
    // month.
    SetKind(26);
}

// The tuple holds the arguments of the category add-on, the 0 stands where other filters give a
// kind number, and the rest goes to QLMUserBilanMonthsDetailFilter, which sets 26. The tuple only
// refers to the parameters, which live until the constructor ends.
QLMUserBilanCatMonthsDetailFilter::QLMUserBilanCatMonthsDetailFilter(
    QLMUserPreferences& group, bool splitTva, int16_t states, uint8_t sign, ResID categorie, int16_t firstMonth,
    int16_t firstYear, int16_t lastMonth, int16_t lastYear, uint8_t basis, CPBroadcaster* application)
    : QLMAddOnDetailFilter_T(std::forward_as_tuple(group, categorie), 0, group, splitTva, states, sign, firstMonth,
                             firstYear, lastMonth, lastYear, basis, application)
{
}

// ---------------------------------------------------------------------------
// Stored filters and selections

QLMUserFiltresMonthDetailFilter::QLMUserFiltresMonthDetailFilter(QLMUserPreferences& group, int32_t, bool splitTva,
                                                                 bool splitSousOps, int16_t states, uint8_t sign,
                                                                 int16_t month, int16_t year, uint8_t basis,
                                                                 CPBroadcaster* application)
    : QLMUserMonthDetailFilter(group, 6, splitTva, splitSousOps, states, sign, month, year, basis, application)
{
    // Replaces the 26 of the single month, so that month and range share one number in the filters
    // module.
    SetKind(27);
}

QLMUserFiltresMonthsDetailFilter::QLMUserFiltresMonthsDetailFilter(QLMUserPreferences& group, int32_t, bool splitTva,
                                                                   bool splitSousOps, int16_t states, uint8_t sign,
                                                                   int16_t firstMonth, int16_t firstYear,
                                                                   int16_t lastMonth, int16_t lastYear, uint8_t basis,
                                                                   CPBroadcaster* application)
    : QLMUserMonthsDetailFilter(group, 6, splitTva, splitSousOps, states, sign, firstMonth, firstYear, lastMonth,
                                lastYear, basis, application)
{
    SetKind(27);
}

// Module kind 6 is given here because the base is the plain month filter. QLMAddOnSousOps{} takes
// the place of the splitSousOps flag, so callers have no such choice to make.
QLMUserFiltresFiltreMonthDetailFilter::QLMUserFiltresFiltreMonthDetailFilter(
    QLMUserPreferences& group, bool splitTva, int16_t states, uint8_t sign, ResID filter, int16_t month, int16_t year,
    uint8_t basis, CPBroadcaster* application)
    : QLMAddOnDetailFilter_T(std::forward_as_tuple(group, filter), 27, group, 6, splitTva, QLMAddOnSousOps{}, states,
                             sign, month, year, basis, application)
{
}

QLMUserFiltresFiltreMonthsDetailFilter::QLMUserFiltresFiltreMonthsDetailFilter(
    QLMUserPreferences& group, bool splitTva, int16_t states, uint8_t sign, ResID filter, int16_t firstMonth,
    int16_t firstYear, int16_t lastMonth, int16_t lastYear, uint8_t basis, CPBroadcaster* application)
    : QLMAddOnDetailFilter_T(std::forward_as_tuple(group, filter), 27, group, 6, splitTva, QLMAddOnSousOps{}, states,
                             sign, firstMonth, firstYear, lastMonth, lastYear, basis, application)
{
}

// The add-on takes the name first, then the selection and its format, unlike the parameter order
// here. The basis is fixed at kDetailTTC.
QLMUserSelectionDetailFilter::QLMUserSelectionDetailFilter(QLMUserPreferences& group, uint8_t moduleKind,
                                                           bool splitTva, int16_t states, uint8_t sign,
                                                           Handle selection, const CPDataFormat& format,
                                                           ConstStringPtr name, CPBroadcaster* application)
    : QLMAddOnDetailFilter_T(std::forward_as_tuple(name, selection, format), 23, group, moduleKind, splitTva,
                             QLMAddOnSousOps{}, states, sign, kDetailTTC, application)
{
}

QLMUserSelectionMonthDetailFilter::QLMUserSelectionMonthDetailFilter(
    QLMUserPreferences& group, uint8_t moduleKind, bool splitTva, int16_t states, uint8_t sign, Handle selection,
    const CPDataFormat& format, ConstStringPtr name, int16_t month, int16_t year, CPBroadcaster* application)
    : QLMAddOnDetailFilter_T(std::forward_as_tuple(name, selection, format), 23, group, moduleKind, splitTva,
                             QLMAddOnSousOps{}, states, sign, month, year, kDetailTTC, application)
{
}

// The same arguments as for the selection alone, with the range placed before the basis, as the
// months filter expects them.
QLMUserSelectionMonthsDetailFilter::QLMUserSelectionMonthsDetailFilter(
    QLMUserPreferences& group, uint8_t moduleKind, bool splitTva, int16_t states, uint8_t sign, Handle selection,
    const CPDataFormat& format, ConstStringPtr name, int16_t firstMonth, int16_t firstYear, int16_t lastMonth,
    int16_t lastYear, CPBroadcaster* application)
    : QLMAddOnDetailFilter_T(std::forward_as_tuple(name, selection, format), 23, group, moduleKind, splitTva,
                             QLMAddOnSousOps{}, states, sign, firstMonth, firstYear, lastMonth, lastYear, kDetailTTC,
                             application)
{
}

// ---------------------------------------------------------------------------
// Budget items

QLMUserPosteDetailFilter::QLMUserPosteDetailFilter(QLMUserPreferences& group, bool splitTva, int16_t states,
                                                   uint8_t sign, uint8_t basis, ResID poste,
                                                   CPBroadcaster* application)
    : QLMAddOnDetailFilter_T(std::forward_as_tuple(group, poste), 28, group, 1, splitTva, true, states, sign, basis,
                             application)
{
}

// Sub-operations are always split in this module, since true is passed for them whatever the
// caller asks. The int32_t is accepted and not used.
QLMUserBudgetMonthDetailFilter::QLMUserBudgetMonthDetailFilter(QLMUserPreferences& group, int32_t, bool splitTva,
                                                               int16_t states, uint8_t sign, int16_t month,
                                                               int16_t year, uint8_t basis, CPBroadcaster* application)
    : QLMUserMonthDetailFilter(group, 8, splitTva, true, states, sign, month, year, basis, application)
{
    SetKind(28);
}

QLMUserBudgetMonthsDetailFilter::QLMUserBudgetMonthsDetailFilter(QLMUserPreferences& group, int32_t, bool splitTva,
                                                                 int16_t states, uint8_t sign, int16_t firstMonth,
                                                                 int16_t firstYear, int16_t lastMonth,
                                                                 int16_t lastYear, uint8_t basis,
                                                                 CPBroadcaster* application)
    : QLMUserMonthsDetailFilter(group, 8, splitTva, true, states, sign, firstMonth, firstYear, lastMonth, lastYear,
                                basis, application)
{
    SetKind(28);
}

// The two zeros differ: the first is in the place of the kind number, the second fills the unused
// int32_t of QLMUserBudgetMonthDetailFilter. Neither is a module kind; that constructor supplies
// 8.
QLMUserBudgetPosteMonthDetailFilter::QLMUserBudgetPosteMonthDetailFilter(QLMUserPreferences& group, bool splitTva,
                                                                         int16_t states, uint8_t sign, ResID poste,
                                                                         int16_t month, int16_t year, uint8_t basis,
                                                                         CPBroadcaster* application)
    : QLMAddOnDetailFilter_T(std::forward_as_tuple(group, poste), 0, group, 0, splitTva, states, sign, month, year,
                             basis, application)
{
}

QLMUserBudgetPosteMonthsDetailFilter::QLMUserBudgetPosteMonthsDetailFilter(
    QLMUserPreferences& group, bool splitTva, int16_t states, uint8_t sign, ResID poste, int16_t firstMonth,
    int16_t firstYear, int16_t lastMonth, int16_t lastYear, uint8_t basis, CPBroadcaster* application)
    : QLMAddOnDetailFilter_T(std::forward_as_tuple(group, poste), 0, group, 0, splitTva, states, sign, firstMonth,
                             firstYear, lastMonth, lastYear, basis, application)
{
}

// Passes budget item 0, which stands for any item, and leaves all the testing to the base class.
QLMUserBudgetPostesMonthDetailFilter::QLMUserBudgetPostesMonthDetailFilter(QLMUserPreferences& group, bool splitTva,
                                                                           int16_t states, uint8_t sign,
                                                                           int16_t month, int16_t year, uint8_t basis,
                                                                           CPBroadcaster* application)
    : QLMUserBudgetPosteMonthDetailFilter(group, splitTva, states, sign, 0, month, year, basis, application)
{
}

QLMUserBudgetPostesMonthsDetailFilter::QLMUserBudgetPostesMonthsDetailFilter(
    QLMUserPreferences& group, bool splitTva, int16_t states, uint8_t sign, int16_t firstMonth, int16_t firstYear,
    int16_t lastMonth, int16_t lastYear, uint8_t basis, CPBroadcaster* application)
    : QLMUserBudgetPosteMonthsDetailFilter(group, splitTva, states, sign, 0, firstMonth, firstYear, lastMonth,
                                           lastYear, basis, application)
{
}

// ---------------------------------------------------------------------------
// The global detail and search

QLMUserDetailDetailFilter::QLMUserDetailDetailFilter(QLMUserPreferences& group, uint8_t moduleKind, Handle selection,
                                                     const CPDataFormat& format, ConstStringPtr name,
                                                     bool splitSousOps, CPBroadcaster* application)
    : QLMAddOnDetailFilter_T(std::forward_as_tuple(name, selection, format), 23, group, moduleKind, false, splitSousOps,
                             kDetailAllStates, kDetailBothSides, kDetailTTC, application)
{
}

// Fixes splitSousOps at false, so a sub-operation that matches does not get a row of its own.
QLMUserFindDetailFilter::QLMUserFindDetailFilter(QLMUserPreferences& group, uint8_t moduleKind, Handle selection,
                                                 const CPDataFormat& format, ConstStringPtr name,
                                                 CPBroadcaster* application)
    : QLMUserDetailDetailFilter(group, moduleKind, selection, format, name, false, application)
{
}
