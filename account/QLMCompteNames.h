// The account's operations under the names the file, totals and group code
// use for them. Each pair is (name used there -> the account's own name);
// the account's name holds, these only forward.
#pragma once

#include "account/QLMCompte.h"

namespace QLMCompteCalls {

// AddModule -> RegisterModule, RemoveModule -> UnregisterModule.
inline void AddModule(QLMCompte& compte, QLMCompteModuleLink* module) { compte.RegisterModule(module); }
inline void RemoveModule(QLMCompte& compte, QLMCompteModuleLink* module) { compte.UnregisterModule(module); }
// FirstOperation -> GetFirstOperation, NextOperation -> GetNextOperation.
inline bool FirstOperation(QLMCompte& compte, Operation& op, uint32_t& position)
{
    return compte.GetFirstOperation(op, position);
}
inline bool NextOperation(QLMCompte& compte, Operation& op, uint32_t& position)
{
    return compte.GetNextOperation(op, position);
}
// BringToFront -> Show.
inline void BringToFront(QLMCompte& compte) { compte.Show(); }
// GetTypeOfCompte -> GetType.
inline uint8_t GetTypeOfCompte(const QLMCompte& compte) { return compte.GetType(); }
// GetDeviseCode -> GetDevise (the group's main currency when the account has none).
inline DeviseCode GetDeviseCode(const QLMCompte& compte) { return compte.GetDevise(); }
// GetTotal -> GetSoldes (the movement balances by state).
inline void GetTotal(const QLMCompte& compte, MontantSet& out) { compte.GetSoldes(out); }
// GetSoldes (final, real, bank) -> GetSoldesCumules.
inline void GetSoldes(QLMCompte& compte, MontantSet& out) { compte.GetSoldesCumules(out); }
// GetEncoursCartes -> GetEncours.
inline double GetEncoursCartes(QLMCompte& compte) { return compte.GetEncours(); }

} // namespace QLMCompteCalls
