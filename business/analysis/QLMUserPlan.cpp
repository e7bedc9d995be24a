#include "business/analysis/QLMUserPlan.h"

#include "records/UserTiersRecords.h"
#include "storage/CPResourceSet.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr size_t kPlanNumberLength = 14;

void PlanNumberPass(CPResourceSet* set, uint8_t type, std::string prefix)
{
    std::vector<ResID> pending;
    uint64_t highest = 0;
    int count = 0;
    float lengths = 0;
    for (int16_t i = 1, n = set->CountResources(); i <= n; ++i) {
        const ResID id = set->GetIdAtIndex(i);
        UserTiers t;
        if (!set->TryReadResource(id, &t, int32_t(sizeof t)) || t.Get(UserTiers::type) != type)
            continue;
        const std::string number(t.TextView(UserTiers::noCompte));
        if (number.size() < 4) {
            pending.push_back(id);
            continue;
        }
        prefix = number.substr(0, 3);
        ++count;
        lengths += float(number.size());
        const std::string rest = number.substr(3);
        if (rest.find_first_not_of('9') == std::string::npos)
            continue; // a catch-all account
        uint64_t value = 0;
        for (char c : rest) {
            if (c < '0' || c > '9' || value > (UINT64_MAX - 9) / 10)
                break;
            value = value * 10 + uint64_t(c - '0');
        }
        highest = std::max(highest, value);
    }
    size_t target = 6;
    if (count > 0)
        target = std::min(kPlanNumberLength, size_t(std::floor(lengths / float(count) + 0.5f)));
    for (ResID id : pending) {
        UserTiers t;
        if (!set->TryReadResource(id, &t, int32_t(sizeof t)))
            continue;
        const std::string digits = std::to_string(++highest);
        std::string number = prefix;
        if (prefix.size() + digits.size() < target)
            number.append(target - prefix.size() - digits.size(), '0');
        number += digits;
        if (number.size() > kPlanNumberLength)
            number.resize(kPlanNumberLength);
        t.SetText(UserTiers::noCompte, std::string_view(number));
        set->WriteResource(id, &t, int32_t(sizeof t));
    }
}

} // namespace

void QLMUserPlan::NumberThirdParties(CPResourceSet* tiers)
{
    if (!tiers)
        return;
    PlanNumberPass(tiers, 1, "411");
    PlanNumberPass(tiers, 2, "401");
    PlanNumberPass(tiers, 3, "421");
}
