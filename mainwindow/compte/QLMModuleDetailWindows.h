// The detail windows the treasury curve and the securities portfolio open on
// what the user points at: the operations of a date or a range of dates, or
// those of one security over the period, each in a detail list of its own
// window. The entry installs it as the accounts' detail opener.
#pragma once

#include "account/QLMCompteDetailOpener.h"

class QLMDetailFilter;

// The operations of those states on one date (last 0) or between two dates.
QLMDetailFilter* QLMNewTresorDetailFilter(QLMCompte& compte, int16_t states, CPDate first, CPDate last);
// One security's operations over the period, of the states the module shows
// (all when none): kind 0 sales, 1 purchases, 2 all.
QLMDetailFilter* QLMNewTitreDetailFilter(QLMCompte& compte, const QLMModule& module, ResID titre, int16_t kind,
                                         const CPPeriod& period);

class QLMModuleDetailWindows : public QLMCompteDetailOpener {
public:
    void OpenTresorDetail(QLMCompte& compte, QLMModule& module, int16_t states, CPDate first, CPDate last) override;
    void OpenTitreDetail(QLMCompte& compte, QLMModule& module, ResID titre, int16_t kind,
                         const CPPeriod& period) override;
};
