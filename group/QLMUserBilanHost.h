// The host of the group's balances by category in windows of their own,
// which the entry installs; the group's openers of the elements 'eBil',
// 'eBiD', 'eBiR' and 'eBiE' ask it. Without one they open nowhere.
#pragma once

#include <cstdint>

class QLMUserModule;
class QLMUserPreferences;

class QLMUserBilanHost {
public:
    virtual ~QLMUserBilanHost() = default;
    // The group's balance of the kind index (0 the result, 1 the expenses,
    // 2 the receipts, 3 the savings) shown; null when none could be.
    virtual QLMUserModule* OpenBilan(QLMUserPreferences& group, uint8_t kind) = 0;
};
// Not owned; null removes it. Returns the previous one.
QLMUserBilanHost* QLMSetUserBilanHost(QLMUserBilanHost* host);
// The group's balance of the kind brought to the front when it is open,
// else opened by the host once the accounts the analyses take are open
// (asked first); null when none is.
QLMUserModule* QLMOpenUserBilan(QLMUserPreferences& group, uint8_t kind);
