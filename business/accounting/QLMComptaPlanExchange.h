// The group's chart of accounts exchanged with the accounting program: the
// accounts the export writes (third parties, VAT rates, open accounts' bank
// accounts, categories) and what an imported account becomes (a category
// for classes 6, 7 and 2, a client or supplier for 411 and 401, a VAT rate
// for 445 when asked), matched by number without regard to case and accents.
#pragma once

#include "business/accounting/CPComptaPlan.h"

#include <functional>
#include <string>
#include <vector>

class QLMUserPreferences;

class QLMComptaPlanExchange {
public:
    static std::vector<CPComptaCompte> Gather(QLMUserPreferences& group);
    // The file's bytes in the layout given.
    static std::string Write(const std::vector<CPComptaCompte>& comptes, uint8_t code, const CPComptaColumns* columns);
    // Written to a temporary renamed into place: false when it could not be written.
    static bool Export(QLMUserPreferences& group, uint8_t code, const CPComptaColumns* columns,
                       const std::string& utf8Path);
    // False, with nothing applied, when the file is not of the layout.
    static bool Read(uint8_t code, const std::string& bytes, const CPComptaColumns* columns,
                     std::vector<CPComptaCompte>& out);
    static void Apply(QLMUserPreferences& group, const CPComptaCompte& compte, bool update, bool createTva);
    // Reads the file's accounts and applies them in file order, step told
    // after each; a file not of the layout gets the format alert, changes
    // nothing and answers false.
    static bool Import(QLMUserPreferences& group, uint8_t code, const std::string& bytes, const CPComptaColumns* columns,
                       bool update, bool createTva, const std::function<void(size_t count)>& step = {});
};
