// Business records: third parties, addresses, deals, articles, VAT rates,
// VAT returns, links to outside address books.
#pragma once

#include "records/UserTiersRecords.h"

#include <string>
#include <string_view>

// The extern identifiers set (records QLMExternID), as the third parties use it.
class QLMExternIDStore {
public:
    virtual ~QLMExternIDStore() = default;
    virtual bool HasID(ResID id) const = 0;
    virtual void Get(ResID id, QLMExternID& out) const = 0;
    virtual void Put(ResID id, const QLMExternID& record) = 0;
    virtual void Remove(ResID id) = 0;
    // Adds a new record under a new unique id and returns that id.
    virtual ResID Add(ConstStringPtr name, const QLMExternID& record) = 0;
};

void ClearFactureAddress(FactureAddress& address);
bool IsFactureAddressEmpty(const FactureAddress& address);
bool FactureAddressesEqual(const FactureAddress& a, const FactureAddress& b);
bool FactureAddressesDiffer(const FactureAddress& a, const FactureAddress& b);
bool GetFactureAddressLine(const FactureAddress& address, int n, StringPtr out);
// A person's full name and a postal code with its town: the space only
// between two texts.
std::string JoinWithSpace(std::string_view a, std::string_view b);
// The French intra-community VAT number of a SIREN: "FR", its two-digit key
// ((12 + 3 × (SIREN mod 97)) mod 97), the nine digits; empty unless the SIREN
// is nine digits (blanks between them allowed).
std::string QLMFrenchVATNumber(std::string_view siren);

bool GetUserTiersPersonExternId(const UserTiers& tiers, const QLMExternIDStore& set, StringPtr out);
bool GetUserTiersCompanyExternId(const UserTiers& tiers, const QLMExternIDStore& set, StringPtr out);
bool SetUserTiersPersonExternId(UserTiers& tiers, QLMExternIDStore& set, ConstStringPtr text);
bool SetUserTiersCompanyExternId(UserTiers& tiers, QLMExternIDStore& set, ConstStringPtr text);
// The sort of third parties: by kind (employees, clients, suppliers,
// partners, others, no kind; an unknown kind with the employees), then name.
int16_t CompareUserTiersByKind(ConstStringPtr nameA, const UserTiers& a, ConstStringPtr nameB, const UserTiers& b);
void GetUserTiersSiren(const UserTiers& tiers, StringPtr out);
void GetUserTiersSiret(const UserTiers& tiers, StringPtr out);
void GetUserTiersRIB(const UserTiers& tiers, StringPtr out);
void GetUserTiersIBAN(const UserTiers& tiers, StringPtr out);

bool IsTauxTVARated(const TauxTVA& rate);
double GetTauxTVAEffectiveRate(const TauxTVA& rate);
int GetTauxTVAKind(const TauxTVA& rate);
void SetTauxTVAKind(TauxTVA& rate, int kind);

// Fills tvaDue, tvaCreditAReporter and tvaAReverser. With a credit, a refund
// asked beyond it is refused: false, and the return is left as it was. With
// VAT due the refund asked plays no part.
bool ComputeDeclarationTVA(DeclarationTVA& declaration, bool roundToUnits, Montant* tvaDue = nullptr,
                           Montant* creditAReporter = nullptr);
