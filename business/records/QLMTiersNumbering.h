// The accounting numbers of the clients, suppliers and employees: under
// "411", "401" and "421" (or the prefix the numbers in use take), after the
// highest number in use, at the usual length of those numbers.
#pragma once

#include <cstdint>
#include <string>

class CPResourceSet;

// Every third party of the type whose number is shorter than four characters gets the next one.
void QLMNumberTiersOfType(CPResourceSet& set, uint8_t type);
// The number the next third party of the type takes; empty for the types not numbered (others, partners).
std::string QLMNextTiersNumber(CPResourceSet& set, uint8_t type);
