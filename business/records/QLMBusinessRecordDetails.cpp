/*
 * Picks the detail filter class that answers a group command and allocates it with new, leaving
 * its deletion to the caller.
 */
#include "business/records/QLMBusinessRecordDetails.h"

#include "business/analysis/QLMUserAffaireDetailFilter.h"
#include "business/records/QLMUserTiersDetailFilters.h"

namespace {
// The professional accounts, and those that follow what is owed.
constexpr uint8_t kUsePro = 12;
constexpr uint8_t kUseOutstanding = 16;
} // namespace

QLMDetailFilter* QLMNewBusinessRecordDetailFilter(QLMUserPreferences& group, int64_t command, ResID chosen,
                                                  bool optionKey)
{
    switch (command) {
    // The option key has no effect on the current account; the client and supplier accounts below
    // pass it on.
    case 2116: return new QLMUserCompteCourantDetailFilter(group, kUsePro, chosen);
    // The option key held splits the sub-operations.
    case 2119: return new QLMUserCompteClientDetailFilter(group, kUsePro, chosen, optionKey);
    case 2122: return new QLMUserCompteFournisseurDetailFilter(group, kUsePro, chosen, optionKey);
    case 2128: return new QLMUserAffaireDetailFilter(group, false, kDetailAllStates, kDetailBothSides, kDetailTTC, chosen);
    // The two outstanding filters take neither the chosen record nor the option key, so whatever
    // the caller passes for those is ignored.
    case 2118: return new QLMUserEncoursClientsDetailFilter(group, kUseOutstanding);
    case 2121: return new QLMUserEncoursFournisseursDetailFilter(group, kUseOutstanding);
    default: return nullptr;
    }
}
