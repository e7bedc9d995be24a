// The bank settings of an account that sends SEPA files and a third party's
// bank details read from an IBAN, for the tests that write payment files.
#pragma once

#include "records/UserCompteRecords.h"
#include "records/UserTiersRecords.h"

#include <string>
#include <string_view>

inline std::string_view QLMTrimmed(std::string_view text) { return text.substr(0, text.find_last_not_of(' ') + 1); }

// A French account, its BIC and a SEPA creditor identifier as emitter number.
inline QLMCompteBanqueInfos QLMTestSEPABanque()
{
    QLMCompteBanqueInfos banque{};
    banque.SetText(QLMCompteBanqueInfos::banque, std::string_view("Banque de test"));
    banque.SetText(QLMCompteBanqueInfos::prefixIBAN, std::string_view("FR76"));
    banque.SetText(QLMCompteBanqueInfos::etablissement, std::string_view("30006"));
    banque.SetText(QLMCompteBanqueInfos::guichet, std::string_view("00001"));
    banque.SetText(QLMCompteBanqueInfos::numeroCompte, std::string_view("12345678901"));
    banque.SetText(QLMCompteBanqueInfos::cleRIB, std::string_view("89"));
    banque.SetText(QLMCompteBanqueInfos::bic, std::string_view("AGRIFRPP"));
    banque.SetText(QLMCompteBanqueInfos::noEmetteur, std::string_view("FR72ZZZ123456"));
    return banque;
}

// The IBAN (blanks allowed) and the BIC in the record.
inline void QLMSetTestTiersBank(UserTiers& t, std::string_view iban, std::string_view bic)
{
    std::string text;
    for (char c : iban)
        if (c != ' ')
            text += c;
    // Country and key, bank, branch, account, RIB key, as the record keeps them.
    // An IBAN of another country, shorter, leaves the last parts short or empty.
    text.resize(27, ' ');
    const std::string_view v(text);
    t.SetText(UserTiers::banquePrefixIBAN, v.substr(0, 4));
    t.SetText(UserTiers::banqueEtablissement, QLMTrimmed(v.substr(4, 5)));
    t.SetText(UserTiers::banqueGuichet, QLMTrimmed(v.substr(9, 5)));
    t.SetText(UserTiers::banqueNoCompte, QLMTrimmed(v.substr(14, 11)));
    t.SetText(UserTiers::banqueCleRIB, QLMTrimmed(v.substr(25, 2)));
    t.SetText(UserTiers::banqueBIC, bic);
}
