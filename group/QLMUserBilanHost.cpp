#include "group/QLMUserBilanHost.h"

#include "group/QLMUserModule.h"
#include "group/QLMUserPreferences.h"

namespace {

QLMUserBilanHost* gBilanHost = nullptr;
// The accounts of the analyses, and "Souhaitez-vous ouvrir tous les comptes cochés pour les Suivis globaux ?".
constexpr uint8_t kAnalysesUse = 5;
constexpr int16_t kOpenQuestion = 67;

} // namespace

QLMUserBilanHost* QLMSetUserBilanHost(QLMUserBilanHost* host)
{
    QLMUserBilanHost* previous = gBilanHost;
    gBilanHost = host;
    return previous;
}

QLMUserModule* QLMOpenUserBilan(QLMUserPreferences& group, uint8_t kind)
{
    if (kind > 3)
        return nullptr;
    return QLMOpenUserModuleOf(group, QLMUserModuleSlot(int(QLMUserModuleSlot::kBilan) + kind), kAnalysesUse,
                               kOpenQuestion, [&group, kind] {
                                   return gBilanHost ? gBilanHost->OpenBilan(group, kind) : nullptr;
                               });
}
