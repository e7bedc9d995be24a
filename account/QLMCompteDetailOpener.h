// The detail windows that the treasury and the securities modules open on
// what the user points at; the analyses install the opener. Without one, no
// detail opens.
#pragma once

#include "core/CPPeriod.h"
#include "core/CPTypes.h"

class QLMCompte;
class QLMModule;

class QLMCompteDetailOpener {
public:
    virtual ~QLMCompteDetailOpener() = default;
    // The operations of the states (4, 6 or 7) at one date (last 0) or over a range.
    virtual void OpenTresorDetail(QLMCompte& compte, QLMModule& module, int16_t states, CPDate first,
                                  CPDate last) = 0;
    // The operations of one security over the period: kind 0 sales, 1 purchases, 2 all.
    virtual void OpenTitreDetail(QLMCompte& compte, QLMModule& module, ResID titre, int16_t kind,
                                 const CPPeriod& period) = 0;
};

// Not owned; null removes it. Returns the previous one.
QLMCompteDetailOpener* QLMSetCompteDetailOpener(QLMCompteDetailOpener* opener);
QLMCompteDetailOpener* QLMGetCompteDetailOpener();
