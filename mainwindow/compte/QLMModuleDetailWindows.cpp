/*
 * Builds the filters that choose which operations a detail lists, and opens detail windows on
 * them. Each opener takes the same path: a QLMNew function allocates the filter, then Open gives
 * it to NewDetail with the account's currency, the module's currency and the account's group. The
 * QLMNew functions can also be called alone; the caller then holds the raw pointer and has to pass
 * it on.
 */
#include "mainwindow/compte/QLMModuleDetailWindows.h"

#include "account/QLMCompte.h"
#include "account/QLMModule.h"
#include "analyses/QLMCompteDetailFilter.h"
#include "analyses/QLMDetail.h"
#include "analyses/QLMDetailFilterAddOns.h"

namespace {

// One security's operations within the period's dates.
class TitrePeriodFilter : public QLMDatesFilterAddOn, public QLMCompteTitresDetailFilter {
public:
    TitrePeriodFilter(QLMCompte& compte, int16_t states, uint8_t sign, ResID titre, const CPPeriod& period)
        : QLMDatesFilterAddOn(period.GetStart(), period.GetEnd()),
          QLMCompteTitresDetailFilter(compte, false, 0, states, sign, titre)
    {
        // The object is its own add-on: its dates part reaches the securities part through this
        // pointer. Without the call the period's start and end would be stored but never consulted
        // by the filter.
        SetAddOn(this);
    }
};

void Open(QLMCompte& compte, QLMModule& module, QLMDetailFilter* filter)
{
    NewDetail(nullptr, &module, filter, compte.GetDevise(), module.GetCurrency(), kDetailTotalsBySign,
              compte.GetGroup(), nullptr, true);
}

} // namespace

QLMDetailFilter* QLMNewTresorDetailFilter(QLMCompte& compte, int16_t states, CPDate first, CPDate last)
{
    // A last date of 0 means a single date, so the constructor ending with a flag is chosen.
    // Passed on as a range, 0 would be taken for an end date lying before first.
    if (last == 0)
        return new QLMCompteTresorDetailFilter(compte, false, false, states, kDetailBothSides, first, true);
    return new QLMCompteTresorDetailFilter(compte, false, false, states, kDetailBothSides, first, last);
}

void QLMModuleDetailWindows::OpenTresorDetail(QLMCompte& compte, QLMModule& module, int16_t states, CPDate first,
                                              CPDate last)
{
    Open(compte, module, QLMNewTresorDetailFilter(compte, states, first, last));
}

QLMDetailFilter* QLMNewTitreDetailFilter(QLMCompte& compte, const QLMModule& module, ResID titre, int16_t kind,
                                         const CPPeriod& period)
{
    // Sales bring money in, purchases take it out.
    const uint8_t sign = kind == 0 ? kDetailReceipts : kind == 1 ? kDetailExpenses : kDetailBothSides;
    // The mask gathers one flag per state the module shows: planned and cleared shown with
    // committed hidden gives kDetailStatePrevu | kDetailStatePointe.
    int16_t states = 0;
    if (module.IsPlannedShown())
        states |= kDetailStatePrevu;
    if (module.IsCommittedShown())
        states |= kDetailStateEngage;
    if (module.IsClearedShown())
        states |= kDetailStatePointe;
    // An empty mask would select no state at all, so it is widened to all of them.
    if (states == 0)
        states = kDetailAllStates;
    return new TitrePeriodFilter(compte, states, sign, titre, period);
}

void QLMModuleDetailWindows::OpenTitreDetail(QLMCompte& compte, QLMModule& module, ResID titre, int16_t kind,
                                             const CPPeriod& period)
{
    Open(compte, module, QLMNewTitreDetailFilter(compte, module, titre, kind, period));
}
