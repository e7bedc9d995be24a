#include "group/QLMUserBudgetHost.h"

#include "group/QLMUserModule.h"

namespace {

QLMUserBudgetHost* gBudgetHost = nullptr;
// The budget's accounts, and "Souhaitez-vous ouvrir tous les comptes cochés pour le Budget ?".
constexpr uint8_t kBudgetAccountsKind = 8;
constexpr int16_t kBudgetOpenQuestion = 70;

} // namespace

QLMUserBudgetHost* QLMSetUserBudgetHost(QLMUserBudgetHost* host)
{
    QLMUserBudgetHost* previous = gBudgetHost;
    gBudgetHost = host;
    return previous;
}

QLMUserModule* QLMOpenUserBudget(QLMUserPreferences& group)
{
    return QLMOpenUserModuleOf(group, QLMUserModuleSlot::kBudget, kBudgetAccountsKind, kBudgetOpenQuestion,
                               [&group] { return gBudgetHost ? gBudgetHost->OpenBudget(group) : nullptr; });
}
