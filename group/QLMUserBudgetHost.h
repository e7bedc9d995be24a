// The host of the group's budget in a window of its own, which the entry
// installs; the group's opener of the element 'eBud' asks it. Without one
// the budget opens nowhere.
#pragma once

class QLMUserModule;
class QLMUserPreferences;

class QLMUserBudgetHost {
public:
    virtual ~QLMUserBudgetHost() = default;
    // The group's budget shown; null when it could not be.
    virtual QLMUserModule* OpenBudget(QLMUserPreferences& group) = 0;
};
// Not owned; null removes it. Returns the previous one.
QLMUserBudgetHost* QLMSetUserBudgetHost(QLMUserBudgetHost* host);
// The group's budget brought to the front when it is open (in the main
// window or its own), else opened by the host once the accounts taking part
// in the budget are open (asked first); null when none is.
QLMUserModule* QLMOpenUserBudget(QLMUserPreferences& group);
